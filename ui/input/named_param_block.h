// The menu input listener of the front end (`NamedParamBlock`): embedded in
// or derived by menu states, the game manager's task, front-end controllers
// and the text entry field. Once per frame its owner runs the input update
// (UpdateListenerInput, ui/input/listener_input.h), which reads the pads of
// the controllers in controllerMask into the pressed and held words, the
// per-button source controllers and four analog values, and ends with
// DispatchListenerButtons: the first entry of the button handler table
// whose mask is pressed runs its handler, which asks its check and runs its
// action (OnInputAccepted) or refuses (OnInputRefused). NamedParamBlockUpdate
// moves the two cursor axes from the pressed word. The block is not a frame
// handler itself: its ticker, a frame handler in the owner's group, calls the
// block's per-frame operation.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

// One cursor axis: all four words 0 after construction (the axis is inert
// until its owner sets a count and enables it).
struct ListenerAxis {
  int32_t cursor = 0;
  int32_t count = 0;
  int32_t wrap = 0;
  int32_t enabled = 0;
};

class NamedParamBlock;

class NamedParamBlockTicker final : public FrameHandler {
 public:
  NamedParamBlockTicker(HandlerGroup group, NamedParamBlock* owner);
  // The ticker's deleting destructor's body; the owner's ticker pointer is
  // cleared when the ticker goes first.
  ~NamedParamBlockTicker() override;
  // Calls the owner's per-frame operation.
  void Run() override;

  NamedParamBlock* owner;
};

class NamedParamBlock {
 public:
  // NamedParamBlockInit (block, group, controllerIndex): controllerMask all
  // bits for -1, else 1 << index; the ticker in the current heap (null when
  // it cannot be had: the per-frame operation is then never called).
  NamedParamBlock(int32_t group, int32_t controllerIndex);
  // NamedParamBlockInitB: group 0, controller 0.
  NamedParamBlock();
  // NamedParamBlockDtor: deletes the ticker.
  virtual ~NamedParamBlock();
  NamedParamBlock(const NamedParamBlock&) = delete;
  NamedParamBlock& operator=(const NamedParamBlock&) = delete;

  // Called by the ticker once per frame; the default does nothing.
  virtual void ListenerFrame() {}
  // Called by the input update at its end.
  virtual void DispatchListenerButtons();
  virtual void OnNoHandler() {}
  // Input off and on: listenState 0 and 1 (one quiet frame, then listening).
  virtual void StopListening();
  virtual void StartListening();
  // A button or cursor code that was taken or refused (cursor codes 1, 2, 4
  // and 8; handler codes 0x10 to 0x8000).
  virtual void OnInputAccepted(int32_t /*code*/) {}
  virtual void OnInputRefused(int32_t /*code*/) {}
  // The twelve button actions and their checks; the checks refuse by
  // default.
  virtual void OnTopFacePressed() {}
  virtual void OnLeftFacePressed() {}
  virtual void OnLeftShoulderPressed() {}
  virtual void OnLeftTriggerPressed() {}
  virtual void OnLeftStickPressed() {}
  virtual void OnRightShoulderPressed() {}
  virtual void OnRightTriggerPressed() {}
  virtual void OnRightStickPressed() {}
  virtual void OnStartPressed() {}
  virtual void OnBackPressed() {}
  virtual void OnConfirmPressed() {}
  virtual void OnCancelPressed() {}
  // Called by NamedParamBlockUpdate when a cursor moved this frame.
  virtual void OnMovedThisFrame() {}
  virtual int32_t AcceptsTopFace() { return 0; }
  virtual int32_t AcceptsLeftFace() { return 0; }
  virtual int32_t AcceptsLeftShoulder() { return 0; }
  virtual int32_t AcceptsLeftTrigger() { return 0; }
  virtual int32_t AcceptsLeftStick() { return 0; }
  virtual int32_t AcceptsRightShoulder() { return 0; }
  virtual int32_t AcceptsRightTrigger() { return 0; }
  virtual int32_t AcceptsRightStick() { return 0; }
  virtual int32_t AcceptsStart() { return 0; }
  virtual int32_t AcceptsBack() { return 0; }
  virtual int32_t AcceptsConfirm() { return 0; }
  virtual int32_t AcceptsCancel() { return 0; }
  virtual int32_t CheckNoHandler() { return 0; }

  // The game manager's names for input off and on.
  void InputOff() { StopListening(); }
  void InputOn() { StartListening(); }
  // The game manager's classes move their cursors themselves: at the end of
  // their frame they notify a move of the frame, clear the moved word and
  // read the pads for their next frame (UpdateListenerInput).
  void Update();

  NamedParamBlockTicker* ticker = nullptr;
  uint32_t controllerMask = 0;
  int32_t spareA = -1;
  int32_t spareB = -1;
  int32_t cursorSet = 4;
  int32_t mappingMode = 1;
  ListenerAxis axisA;
  ListenerAxis axisB;
  uint32_t buttonMask = 0x00FF003Fu;
  uint32_t pressed = 0;
  uint32_t buttonsB = 0;
  float analog[4];
  uint32_t moved = 0;
  int32_t sourceController[32];
  int32_t inputLevel = 0;
  int32_t listenState = 0;

  // Words the game manager's classes keep in their block besides the
  // listener's own: their own cursor words, result words and options.
  int32_t cursor = 0;
  int32_t itemCount = 0;
  int32_t enableA = 1;
  int32_t enableB = 1;
  uint32_t buttonBits = 0;
  uint32_t optionWord = 0;
  int32_t modeWord = 0;
  int32_t flagWord = 0;
  int32_t valueWord = 0;
  int32_t valueCount = 0;
  int32_t resultValue = 0;
  int32_t selection = 0;
  int32_t inputState = 0;
};

// Moves the cursors from the pressed word (NamedParamBlockUpdate).
void NamedParamBlockUpdate(NamedParamBlock* block);
// Runs button handler k (0..11): its check, then its action and
// OnInputAccepted(code k), or OnInputRefused(code k).
void ListenerButton(NamedParamBlock* block, int32_t k);
// The code handler k reports.
uint32_t ListenerButtonCode(int32_t k);

// The controller mask: -1 all bits, else 1 << n (n outside 0..31: mask 0).
void SetListenerController(NamedParamBlock* block, int32_t n);
// -1 all bits, else the mask | 1 << n (n outside 0..31: unchanged).
void AddListenerController(NamedParamBlock* block, int32_t n);
// -1: 1 when bits 0..3 are all set; else bit n (0 outside 0..31).
int32_t IsListenerController(const NamedParamBlock* block, int32_t n);
