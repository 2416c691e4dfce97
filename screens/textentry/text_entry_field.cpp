/*
 * Turns pad and keyboard input into edits on the keyboard panel. While the panel is in states 1 to
 * 4, ListenerFrame refreshes the listener, and listenState then picks the step: 2 reads keystrokes
 * as text, other values throw them away. Grid moves and button presses go to the panel held by the
 * owner. UpdateKeyboardPanel works from the panel's side and comes back to the field for buttons
 * that are held down. The selected cell exists twice, in the field's axes and in the panel, and
 * the two are brought level after a grid move.
 */
#include "screens/textentry/text_entry_field.h"

#include "engine/text/utf8_walk.h"
#include "runtime/xapi/xinput.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/textentry/keyboard_panel.h"
#include "screens/textentry/text_entry_container.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/input/feedback_table.h"
#include "ui/input/listener_input.h"

namespace td = text_entry_data;

namespace {

constexpr HandlerGroup kFieldGroup = 2;
constexpr uint32_t kKeystrokeUsers = 4;

// Bit n of a button word.
bool Button(uint32_t word, int n) { return (word >> n) & 1u; }

// A dialog of the request hub is in flight: its pending operation, not its
// state, which stays at "closed" until the dialog's issuer collects it.
bool HubBusy(const RequestHub*) { return IsServiceMessageShowing() != 0; }

}  // namespace

// axisA is the grid's row and axisB its column, here and in the move functions below. The owner is
// a plain back pointer: the container deletes the field, not the other way round.
TextEntryField::TextEntryField(TextEntryContainer* owner)
    : NamedParamBlock(kFieldGroup, -1), repeatDelay(td::kBackspaceRepeatDelay), owner(owner) {
  cursorSet = td::kFieldCursorSet;
  mappingMode = 1;
  axisA = ListenerAxis{0, td::kGridRows, 1, 1};
  axisB = ListenerAxis{0, td::kGridColumns, 1, 1};
  buttonMask = 0;
  listenState = 0;
}

TextEntryField::~TextEntryField() = default;

// Looked up at each use, so that a panel the owner has released reads as null.
KeyboardPanel* TextEntryField::Panel() const { return owner != nullptr ? owner->panel : nullptr; }

void TextEntryField::ListenerFrame() {
  // Only an open text entry reads the pads and the keystrokes: a closed one
  // leaves the keyboard to the game's pad.
  KeyboardPanel* panel = Panel();
  if (panel == nullptr || panel->state < 1 || panel->state > 4) return;
  UpdateTextEntryFieldInput(this);
}

void UpdateTextEntryFieldInput(TextEntryField* field) {
  if (field == nullptr) return;
  field->changeWord = 0;
  // Saved before UpdateListenerInput can move the axes; FilterGridMove puts these values back when
  // a button was meant for the caret.
  field->savedRow = field->axisA.cursor;
  field->savedColumn = field->axisB.cursor;
  UpdateListenerInput(field);
  NamedParamBlockUpdate(field);
  if (field->listenState == 2) {
    field->StepFieldKeyboardInput();
  } else {
    field->StepFieldPadInput();
  }
}

// Gives the lowest user index that has a keyboard, or -1 when there is none: with keyboards at
// users 1 and 3 the answer is 1, and the other one is not read.
int32_t FindKeyboardUser() {
  for (DWORD user = 0; user < kKeystrokeUsers; ++user) {
    XINPUT_CAPABILITIES caps;
    if (XamInputGetCapabilities(user, XINPUT_FLAG_KEYBOARD, &caps) == ERROR_SUCCESS &&
        caps.Type == XINPUT_DEVTYPE_KEYBOARD)
      return int32_t(user);
  }
  return -1;
}

void TextEntryField::StepFieldPadInput() {
  listenState = 1;
  // Everything typed meanwhile is dropped: every user's queue is read empty.
  XINPUT_KEYSTROKE k;
  // Passes over the four users repeat until one whole pass finds nothing, so a keystroke that
  // reaches user 0 while user 3 is being read is dropped as well.
  bool any = true;
  while (any) {
    any = false;
    for (DWORD user = 0; user < kKeystrokeUsers; ++user) {
      while (XamInputGetKeystrokeEx(user, XINPUT_FLAG_KEYBOARD, &k) == ERROR_SUCCESS) any = true;
    }
  }
}

void TextEntryField::DiscardKeystrokes() {
  if (listenState != 2 || FindKeyboardUser() == -1) return;
  XINPUT_KEYSTROKE k;
  for (DWORD user = 0; user < kKeystrokeUsers; ++user)
    if (XamInputGetKeystrokeEx(user, XINPUT_FLAG_KEYBOARD, &k) != ERROR_SUCCESS) break;
}

void TextEntryField::StepFieldKeyboardInput() {
  if (listenState != 2 || gRequestHub == nullptr) return;
  // Keystrokes made while a dialog is up must not land in the text. The pad step also sets
  // listenState to 1, so keyboard reading stays off after the dialog until the state is set to 2
  // again.
  if (HubBusy(gRequestHub)) {
    StepFieldPadInput();
    return;
  }
  const int32_t user = FindKeyboardUser();
  if (user == -1) return;
  KeyboardPanel* panel = Panel();
  XINPUT_KEYSTROKE k;
  while (XamInputGetKeystrokeEx(DWORD(user), XINPUT_FLAG_KEYBOARD, &k) == ERROR_SUCCESS) {
    // Without a panel the loop still reads on, which empties the queue.
    if (panel == nullptr) continue;
    if ((k.Flags & XINPUT_KEYSTROKE_KEYDOWN) != 0) {
      // These are Windows virtual-key codes: 0x20 space, 0x0D Enter, 0x1B escape, 0x08 backspace,
      // 0x25 left, 0x27 right. Enter commits whichever key is selected on the grid.
      switch (k.VirtualKey) {
        case 0x20:
          PressSpace(panel);
          break;
        case 0x0D:
          CommitKeyboardText(panel);
          break;
        case 0x03:
        case 0x1B:
          InvokeKeyboardBack(panel);
          break;
        case 0x08:
          PressBackspace(panel);
          break;
        case 0x25:
          TextEntryCue(td::kCueKey);
          MoveCursorByKey(panel, 3);
          break;
        case 0x27:
          MoveCursorByKey(panel, 1);
          TextEntryCue(td::kCueKey);
          break;
        // Up and down give a cue and leave the caret where it is.
        case 0x26:
        case 0x28:
          TextEntryCue(td::kCueKey);
          break;
        default:
          TypeCharacter(panel, k.Unicode);
          break;
      }
    } else if ((k.Flags & XINPUT_KEYSTROKE_REPEAT) != 0) {
      // A repeat without the key-down flag can type but not command: for a held backspace or Enter
      // the character lies below 0x20, so TypeCharacter ignores it.
      TypeCharacter(panel, k.Unicode);
    }
    // The panel closes on Enter or escape: the rest of the queue is the
    // next open's to discard.
    if (panel->textBuffer == nullptr) break;
  }
}

void TypeCharacter(KeyboardPanel* panel, uint16_t ch) {
  if (panel == nullptr || ch == 0) return;
  // Handled apart because the range test below ends at 0x7D; a tilde skips the key mapping and the
  // cue.
  if (ch == 0x7E) {
    InsertText(panel, td::kTildeText);
    return;
  }
  // Lets through printable ASCII except the backslash, 0x5C. Control codes and characters beyond
  // ASCII are dropped, so the UTF-8 conversion below yields a single byte.
  if (!((ch >= 0x20 && ch <= 0x5B) || (ch >= 0x5D && ch <= 0x7D))) return;
  // Letters take the on-screen keyboard's case.
  const bool upper = (panel->shift != 0) != (panel->caps != 0);
  // Shift and caps cancel each other. With both off a typed 'Q' becomes 'q' (0x51 + 32 = 0x71);
  // with one of them on, 'q' becomes 'Q'.
  if (ch >= 'a' && ch <= 'z' && upper) ch = uint16_t(ch - 32);
  if (ch >= 'A' && ch <= 'Z' && !upper) ch = uint16_t(ch + 32);
  char utf8[5] = {};
  const int32_t n = WideCharToMultiByte(kCodePageUtf8, 0, &ch, 1, utf8, 4, nullptr, nullptr);
  if (n <= 0) return;
  utf8[n] = 0;
  MapCharacterToKey(panel, utf8);
  TextEntryCue(td::kCueKey);
  InsertText(panel, utf8);
}

void TextEntryField::OnMovedThisFrame() {
  // A nonzero result means the buttons moved the caret or were swallowed, so the key selection
  // must not follow.
  if (FilterGridMove(this) != 0) return;
  ApplyFieldCursorMove(this);
}

// Separates caret moves from grid moves, as the listener may have shifted the axes for both. Bits
// 23 and 21 of buttonsB step the caret left and right, bits 20 and 22 are swallowed, and in each
// case the axes return to the saved cell. If bit 21 came with a move from cell (1, 3) to (1, 4),
// the cell is (1, 3) again and the caret is asked to go one character on.
int32_t FilterGridMove(TextEntryField* field) {
  if (field == nullptr) return 0;
  KeyboardPanel* panel = field->Panel();
  const uint32_t b = field->buttonsB;
  auto restore = [field] {
    field->axisB.cursor = field->savedColumn;
    field->axisA.cursor = field->savedRow;
  };
  if (Button(b, 20) || Button(b, 22)) {
    restore();
    return 1;
  }
  if (Button(b, 23)) {
    TextEntryCue(td::kCueKey);
    if (panel != nullptr) SetTextCursor(panel, panel->cursor - 1);
    restore();
    return 1;
  }
  if (Button(b, 21)) {
    TextEntryCue(td::kCueKey);
    if (panel != nullptr) SetTextCursor(panel, panel->cursor + 1);
    restore();
    return 1;
  }
  return 0;
}

void ApplyFieldCursorMove(TextEntryField* field) {
  if (field == nullptr) return;
  KeyboardPanel* panel = field->Panel();
  TextEntryCue(td::kCueMove);
  if (panel == nullptr) return;
  // A key can cover several cells, as space covers columns 2 to 11 of row 3, so the panel settles
  // where the move ends. Its cell is copied back, or the next move would start from one the panel
  // is not on.
  MoveKeySelection(panel, field->axisA.cursor, field->axisB.cursor);
  field->axisB.cursor = panel->gridColumn;
  field->axisA.cursor = panel->gridRow;
}

// Gives one caret step per press. Bit 8 of `pressed` arms the left step; the same bit in buttonsB
// fires and disarms it, so holding the button does not step again until a new press. Bit 9 does
// the same for the right.
void HandleCursorButtons(TextEntryField* field) {
  if (field == nullptr) return;
  KeyboardPanel* panel = field->Panel();
  if (Button(field->pressed, 8)) field->leftArmed = 1;
  if (Button(field->buttonsB, 8) && field->leftArmed == 1) {
    TextEntryCue(td::kCueKey);
    if (field->owner != nullptr) field->owner->pristine = 0;
    if (panel != nullptr) {
      SetTextCursor(panel, panel->cursor - 1);
      FlashKeyIfIdle(panel, td::kKeyCursorLeft);
    }
    field->leftArmed = 0;
  }
  if (Button(field->pressed, 9)) field->rightArmed = 1;
  if (Button(field->buttonsB, 9) && field->rightArmed == 1) {
    TextEntryCue(td::kCueKey);
    if (field->owner != nullptr) field->owner->pristine = 0;
    if (panel != nullptr) {
      SetTextCursor(panel, panel->cursor + 1);
      FlashKeyIfIdle(panel, td::kKeyCursorRight);
    }
    field->rightArmed = 0;
  }
}

void RepeatHeldBackspace(TextEntryField* field) {
  if (field == nullptr) return;
  KeyboardPanel* panel = field->Panel();
  if (Button(field->buttonsB, 5)) {
    if (field->backspaceRepeatOn != 0) field->backspaceHeldFrames += 1;
    // The count has to pass the delay, not just reach it: with a delay of 100, frames 1 to 100
    // delete nothing here, and from frame 101 on each frame presses backspace until the button is
    // let go.
    if (field->backspaceHeldFrames > field->repeatDelay && panel != nullptr) PressBackspace(panel);
  } else {
    field->backspaceHeldFrames = 0;
  }
  // Holding this button repeats in the same way, but just while backspace is the selected key;
  // moving to another key resets the count.
  if (Button(field->buttonsB, 4) && panel != nullptr && panel->currentKey == td::kKeyBackspace) {
    if (field->confirmRepeatOn != 0) field->confirmHeldFrames += 1;
    if (field->confirmHeldFrames > field->repeatDelay) PressBackspace(panel);
  } else {
    field->confirmHeldFrames = 0;
  }
}

void TextEntryField::PressBack() {
  KeyboardPanel* panel = Panel();
  if (panel == nullptr) return;
  // One button does both: it deletes while there is text and leaves the entry once the text is
  // empty.
  if (IsKeyboardTextEmpty(panel)) {
    InvokeKeyboardBack(panel);
  } else {
    PressBackspace(panel);
  }
}

// Types a space whichever key is selected on the grid.
void TextEntryField::PressSpaceButton() {
  KeyboardPanel* panel = Panel();
  if (panel == nullptr) return;
  FlashKeyIfIdle(panel, td::kKeySpace);
  InsertText(panel, td::kSpaceText);
  TextEntryCue(td::kCueKey);
}

void TextEntryField::PressSelectedKey() {
  KeyboardPanel* panel = Panel();
  if (panel != nullptr) PressKey(panel, panel->currentKey);
}

void TextEntryField::OnInputAccepted(int32_t code) {
  // A confirm gives its own cue (the key's); every other button its
  // feedback kind.
  if (code != 16) EmitPadButtonFeedback(this, uint32_t(code), 0);
}

void UpdateKeyboardPanel(KeyboardPanel* panel) {
  if (panel == nullptr || panel->owner == nullptr) return;
  TextEntryField* field = panel->owner->field;
  // The field may be null here; this helper and HandleCursorButtons return at once in that case.
  RepeatHeldBackspace(field);
  UpdateKeyFlash(panel);
  if (panel->owner->lineCount == 1) {
    // The caret takes its alpha from animation value 1 and the selected key from value 0, so each
    // follows its own value. With a line count other than 1 the caret is left alone.
    if (Scene2DElement* caret = PanelElement(panel, td::kCaretElement))
      caret->alphaOverride = GetFloatParamKeyFloat(&panel->animation, 1);
  }
  HandleCursorButtons(field);
  // Looked up after the button handling, so the alpha goes to the key that is selected by then.
  if (Scene2DElement* key = PanelElement(panel, FindKeyRecord(panel->currentKey).normalElement))
    key->alphaOverride = GetFloatParamKeyFloat(&panel->animation, 0);
}
