// The list (cursor) controller that menus, panels and the game manager's
// task embed: which users' input it takes, the cursor over its rows, the
// pressed buttons of the frame, and the two result words the request hub
// keeps its answer in. Its per-frame update runs with its owner's frame
// handler; the pad reading itself belongs to the input layer (owners and
// tests write the pressed-button word).
#pragma once

#include <cstdint>

class NamedParamBlock {
 public:
  // NamedParamBlockInit (block, group, selector): the selection bits from the
  // selector (SetButtonBit), input on, cursor 0.
  NamedParamBlock(int32_t group, int32_t selector);
  // NamedParamBlockDtor.
  virtual ~NamedParamBlock();

  // Operation 4: input off; operation 5: input on.
  virtual void InputOff();
  virtual void InputOn();
  // Operation 6: the cursor moved (1 previous, 2 next).
  virtual void CursorMoved(int32_t direction);
  // Operation 20: called by the update when the event bits are not 0.
  virtual void EventNotify();
  // The leave operation: input off.
  virtual void Leave();
  // The per-frame update: clears the event bits and, when they were raised
  // by the owner's handlers, notifies.
  virtual void Update();

  int32_t group;
  uint32_t selectionBits = 0;
  int32_t recordA[4] = {};
  int32_t recordB[4] = {};
  uint32_t buttonBits = 0;
  uint32_t optionWord = 0;
  int32_t modeWord = 0;
  int32_t flagWord = 0;
  int32_t cursor = 0;
  int32_t itemCount = 0;
  int32_t enableA = 1;
  int32_t enableB = 1;
  int32_t inputEnable = 1;
  int32_t inputScheme = 0;
  uint32_t pressedButtons = 0;
  uint32_t eventBits = 0;
  int32_t valueWord = 0;
  int32_t valueCount = 0;
  // The request hub's result words.
  int32_t resultValue = 0;
  int32_t selection = 0;

  // The two operations holders forward to in table order (the camera rig
  // calls them): the input layer gives them no effect yet; they answer
  // their argument and count their calls.
  int32_t ForwardA(int32_t argument) {
    ++forwardCalls[0];
    return argument;
  }
  int32_t ForwardB(int32_t argument) {
    ++forwardCalls[1];
    return argument;
  }
  int32_t forwardCalls[2] = {};
  // A button whose bit is clear here emits no feedback.
  uint32_t feedbackMask = 0xff003f;
  // The input-state word (2: the block asks its owner to react).
  int32_t inputState = 0;
};

// mask word := 1 << n for n below 32, all bits for n = -1, 0 for n of 32 or more.
void SetButtonBit(NamedParamBlock* block, int32_t n);
