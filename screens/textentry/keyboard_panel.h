// The on-screen keyboard of the text entry (`KeyboardPanel`): the keyboard
// scene of 42 keys, the line of entered text, the highlighted key the pad
// moves over the key grid, the flash of the key last used, the edit of the
// line (insert, delete, caret) and the commit of the line into the owner's
// output buffer. A state object for its states (1..4 while the keyboard is
// shown, 5 closed) and a job handler for its drawing on the job workers.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "screens/textentry/text_entry_data.h"

class Object2D;
struct Scene2DElement;
class TextEntryContainer;

inline constexpr HandlerGroup kKeyboardPanelGroup = 2;
inline constexpr HandlerGroup kKeyboardDrawGroup = 82;

// The drawing part: its job run is the panel's drawing.
class KeyboardPanelDraw : public JobHandler {
 public:
  KeyboardPanelDraw() : JobHandler(kKeyboardDrawGroup, 1) {}
  void Run() final { DrawJob(); }
  virtual void DrawJob() = 0;
};

class KeyboardPanel : public StateObject, public KeyboardPanelDraw {
 public:
  // ConstructKeyboardPanel (panel, owner, heap category).
  KeyboardPanel(TextEntryContainer* owner, int32_t heapCategory);
  // DestroyKeyboardPanel.
  ~KeyboardPanel() override;

  // States 1..4 run the panel's per-frame update (UpdateKeyboardPanel).
  void OnOpeningState() override;
  void OnActiveState() override;
  void OnClosingConfirmedState() override;
  void OnClosingDismissedState() override;
  // DrawKeyboardPanel (the job handler's run).
  void DrawJob() override;

  // The panel's table. A closed panel is ready for a new open; its close
  // reason says how it closed (1 accepted, 2 left).
  virtual int32_t OnKeyboardSceneReady();
  virtual void OnKeyboardSubmit() {}
  virtual void AcceptKeyboardPanel();
  virtual void BackKeyboardPanel();
  virtual void CloseKeyboardPanel();
  virtual int32_t IsKeyboardSceneReady();
  virtual int32_t KeyboardStatusFirst();
  virtual int32_t KeyboardStatusSecond();
  virtual bool IsKeyboardPanelClosed();
  virtual int32_t PrepareKeyboardScene();

  TextEntryContainer* owner;
  const void* hubWord = nullptr;  // the second word of the display slot hub's entry 0
  Object2D* scene = nullptr;
  uint32_t reserved[3] = {};
  ParamTable animation;
  // The open's mode; the single-line mode also sets singleLineFlag.
  enum : int32_t { kSingleLineMode = 1 };
  int32_t mode = kSingleLineMode;
  int32_t singleLineFlag = 1;
  int32_t shift = 1;
  int32_t caps = 0;
  int32_t currentKey = text_entry_data::kInitialKey;
  int32_t flashedKey = 0;
  int8_t gridRow = 0;
  int8_t gridColumn = 0;
  int32_t cursor = 0;
  std::atomic<int32_t> closingCountdown{0};  // read and counted down by the drawing job
  char labelBuffers[5][text_entry_data::kLabelBufferBytes] = {};
  char* textBuffer = nullptr;
  int32_t lineIndex = 0;
  uint32_t reservedB = 0;
  int32_t flashTimer = 0;
  uint32_t reservedC = 0;
  int32_t savedManagerState = 0;
  int32_t closeReason = 0;  // 0 open (or never closed), 1 accepted, 2 left
  int32_t heapCategory;
};

// A scene element by number; null without a scene or outside it.
Scene2DElement* PanelElement(KeyboardPanel* panel, int32_t element);
// Sets an element's text (the word after it cleared); a missing element is
// skipped.
void SetElementText(KeyboardPanel* panel, int32_t element, const char* text);
void SetElementVisible(KeyboardPanel* panel, int32_t element, int32_t visible);

void DrawKeyboardPanel(KeyboardPanel* panel);
bool IsKeyboardTextEmpty(KeyboardPanel* panel);
void SubmitKeyboardText(KeyboardPanel* panel);
void CommitKeyboardText(KeyboardPanel* panel);
void InvokeKeyboardBack(KeyboardPanel* panel);
// The first record of the key id, the first record for an unknown id.
const text_entry_data::KeyRecord& FindKeyRecord(int32_t keyId);
void MapCharacterToKey(KeyboardPanel* panel, const char* text);
void RefreshKeyLabels(KeyboardPanel* panel);
void UpdateKeyFlash(KeyboardPanel* panel);
void ResetKeyFlash(KeyboardPanel* panel);
// Flashes the key when no key is flashing.
void FlashKeyIfIdle(KeyboardPanel* panel, int32_t keyId);

// The edit of the line.
int32_t InsertText(KeyboardPanel* panel, const char* text);
int32_t DeleteChar(KeyboardPanel* panel, int32_t backward);
void PressBackspace(KeyboardPanel* panel);
void PressSpace(KeyboardPanel* panel);
void MoveCursorByKey(KeyboardPanel* panel, int32_t direction);
void PressKey(KeyboardPanel* panel, int32_t keyId);
void SetTextCursor(KeyboardPanel* panel, int32_t position);

// The key grid.
void MoveKeySelection(KeyboardPanel* panel, int32_t targetRow, int32_t targetColumn);
void HighlightKey(KeyboardPanel* panel, int32_t keyId);
// The key of a grid cell (0 outside the grid).
int32_t KeyAtCell(int32_t row, int32_t column);

// The feedback cue of the text entry (FacadePlayCue).
void TextEntryCue(uint16_t cue);
