// The pad side of an in-game list (`ListCursorInput`): a frame handler that
// polls one controller (or all four) through the input entries, keeps the
// frame's event and held words and four stick values, moves its cursor over
// the owner's items on direction presses and reports moves, confirm, cancel
// and four further buttons to its owner's feedback mix-in. Two derived
// classes step the cursor vertically (A) or horizontally (B).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class FeedbackMixin;
class ButtonState;

// An item of a list: five words; the list cursor reads the first (non-zero:
// selectable), the list controller the fifth (the item id).
struct ListItemRecord {
  int32_t selectable;
  int32_t words[3];
  int32_t itemId;
};

class ListCursorInput : public FrameHandler {
 public:
  // ListCursorInputInit.
  ListCursorInput(HandlerGroup group, int32_t controller, FeedbackMixin* owner, ListItemRecord* items,
                  int32_t itemCount);
  ~ListCursorInput() override;
  // PadInputUpdate.
  void Run() override;
  virtual void SetCursor(int32_t index) { cursor = index; }
  virtual void DispatchListInput();
  // The stepping operation: 1 when the cursor moved.
  virtual int32_t StepListCursor() { return 0; }
  virtual void ApplyDirectionMasks();

  int32_t controller;
  FeedbackMixin* owner;
  ListItemRecord* items;
  int32_t itemCount;
  int32_t cursor = 0;
  int32_t lastDirection = -1;
  const int32_t* controllerList = nullptr;
  int32_t controllerListCount = 0;
  int32_t confirmEnabled = 1;
  int32_t cancelEnabled = 1;
  int32_t button2Enabled = 1;
  int32_t button3Enabled = 1;
  int32_t startBackEnabled = 1;
  int32_t directionMode = 0;
  uint32_t events = 0;
  uint32_t held = 0;
  int32_t spareA = -1;
  int32_t spareB = -1;
  float leftStickX;
  float leftStickY;
  float rightStickX;
  float rightStickY;
  int32_t stickNavigation = 1;
  uint32_t upMask = 0x4001;
  uint32_t downMask = 0x8002;
  uint32_t leftMask = 0x10004;
  uint32_t rightMask = 0x20008;
  int32_t confirmController = -1;
  int32_t startController = -1;
  int32_t inputState = 2;
};

// Steps up and down (previous, next item).
class ListCursorInputA final : public ListCursorInput {
 public:
  // ListCursorInputInitA.
  ListCursorInputA(HandlerGroup group, int32_t controller, FeedbackMixin* owner, ListItemRecord* items,
                   int32_t itemCount, int32_t wrap);
  int32_t StepListCursor() override;
  int32_t wrap;
};

// Steps left and right.
class ListCursorInputB final : public ListCursorInput {
 public:
  // ListCursorInputInitB.
  ListCursorInputB(HandlerGroup group, int32_t controller, FeedbackMixin* owner, ListItemRecord* items,
                   int32_t itemCount, int32_t wrap);
  int32_t StepListCursor() override;
  int32_t wrap;
};

// The other pieces' names: the list cursor and its two variants.

void PadInputUpdate(ListCursorInput* input);
void DispatchListInput(ListCursorInput* input);
int32_t StepListCursorVertical(ListCursorInput* input, int32_t wrap);
int32_t StepListCursorHorizontal(ListCursorInput* input, int32_t wrap);
void ApplyDirectionMasks(ListCursorInput* input);
