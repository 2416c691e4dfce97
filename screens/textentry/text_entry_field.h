// The input side of the text entry (`TextEntryField`): a named parameter
// block with a grid cursor over the 4 x 14 key grid (rows on the first
// axis, columns on the second). Its handlers turn pad buttons into key
// selection moves, cursor moves, backspace, space and key presses on the
// panel; while a USB keyboard or chatpad is in use it turns the keystrokes
// of the console input into the same edits.
#pragma once

#include <cstdint>

#include "ui/input/named_param_block.h"

class KeyboardPanel;
class TextEntryContainer;

class TextEntryField final : public NamedParamBlock {
 public:
  // ConstructTextEntryField (field, owner): group 2, any controller, the
  // grid cursor.
  explicit TextEntryField(TextEntryContainer* owner);
  // DestroyTextEntryField.
  ~TextEntryField() override;

  // UpdateTextEntryFieldInput, run each frame by the ticker.
  void ListenerFrame() override;
  // The field's keyboard and pad steps.
  void StepFieldKeyboardInput();
  void StepFieldPadInput();
  // OnFieldCursorMove.
  void OnMovedThisFrame() override;
  // DiscardKeystrokes (also the end of the field's input, EndFieldInput).
  void DiscardKeystrokes();
  void EndFieldInput() { DiscardKeystrokes(); }
  // The field's operation that does nothing (also the submit of its input).
  void SubmitFieldInput() {}
  // OnTextEntryFieldButton: the feedback of an accepted button.
  void OnInputAccepted(int32_t code) override;

  // The button actions: confirm presses the selected key, cancel is back
  // (backspace, or leave an empty text), the left face button is space.
  void OnConfirmPressed() override { PressSelectedKey(); }
  void OnCancelPressed() override { PressBack(); }
  void OnLeftFacePressed() override { PressSpaceButton(); }
  int32_t AcceptsConfirm() override { return 1; }
  int32_t AcceptsCancel() override { return 1; }
  int32_t AcceptsLeftFace() override { return 1; }
  void PressBack();
  void PressSpaceButton();
  void PressSelectedKey();

  KeyboardPanel* Panel() const;

  int32_t savedColumn = 0;
  int32_t savedRow = 0;
  int32_t changeWord = 0;
  int32_t confirmRepeatOn = 1;
  int32_t backspaceRepeatOn = 1;
  int32_t spareC = 0;
  int32_t confirmHeldFrames = 0;
  int32_t backspaceHeldFrames = 0;
  int32_t spareD = 0;
  int32_t repeatDelay;
  TextEntryContainer* owner;
  int32_t unusedWords[4] = {0, 0, 1, 1};
  int32_t leftArmed = 0;
  int32_t rightArmed = 0;
};

// The field's name for its pad step.
inline void TextEntryInput(TextEntryField* field) { field->StepFieldPadInput(); }
void UpdateTextEntryFieldInput(TextEntryField* field);
// The user the keyboard belongs to, -1 without one.
int32_t FindKeyboardUser();
// Types a UTF-16 unit as the on-screen keyboard would (its case, printable
// ASCII without the backslash, a tilde as the fixed text).
void TypeCharacter(KeyboardPanel* panel, uint16_t ch);
int32_t FilterGridMove(TextEntryField* field);
void ApplyFieldCursorMove(TextEntryField* field);
void RepeatHeldBackspace(TextEntryField* field);
void HandleCursorButtons(TextEntryField* field);
// The panel's per-frame update: the field's repeat and cursor buttons, the
// flash, the caret's and the current key's pulse.
void UpdateKeyboardPanel(KeyboardPanel* panel);
