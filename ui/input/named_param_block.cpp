/*
 * Turns a block's pressed word into virtual calls: buttons through a table of handlers, cursor
 * steps through two axes. The ticker supplies the frame call, but ListenerFrame does nothing by
 * default, so a derived class has to act on it. The poll must come before NamedParamBlockUpdate,
 * which reads the pressed word and adds to the moved word that the poll clears. Block and ticker
 * point at each other, and the destructors of both keep that link valid.
 */
#include "ui/input/named_param_block.h"

#include "engine/core/heap_object.h"
#include "ui/input/input_data.h"
#include "ui/input/listener_input.h"

namespace inp = input_data;

namespace {

// The code each button handler reports (handlers 8 and 9 both report 0x8000).
constexpr uint32_t kListenerButtonCodes[12] = {0x40,  0x80,   0x100,  0x400,  0x1000, 0x200,
                                               0x800, 0x2000, 0x8000, 0x8000, 0x10,   0x20};

}  // namespace

NamedParamBlockTicker::NamedParamBlockTicker(HandlerGroup group, NamedParamBlock* owner)
    : FrameHandler(group, 1), owner(owner) {}

NamedParamBlockTicker::~NamedParamBlockTicker() {
  // A ticker deleted before its block (the dispatcher's closing sweep deletes
  // every frame handler still registered, so a block owned by a handler of a
  // later group loses its ticker first) leaves the block without one, and
  // the block's destructor does not delete it again.
  if (owner != nullptr && owner->ticker == this) owner->ticker = nullptr;
}

void NamedParamBlockTicker::Run() {
  if (owner != nullptr) owner->ListenerFrame();
}

NamedParamBlock::NamedParamBlock(int32_t group, int32_t controllerIndex) {
  for (float& a : analog) a = inp::kStickRestValue;
  for (int32_t& s : sourceController) s = -1;
  // Bit n stands for controller n, so index 2 gives 0x4. The bit 5 test and the & 31 keep the
  // shift below 32, from where on C++ leaves it undefined.
  if (controllerIndex == -1) {
    controllerMask = 0xFFFFFFFFu;
  } else {
    // An index with bit 5 set names no controller.
    controllerMask = (uint32_t(controllerIndex) & 0x20u) != 0 ? 0u : 1u << (uint32_t(controllerIndex) & 31u);
  }
  ticker = NewHeapObject<NamedParamBlockTicker>(HandlerGroup(group), this);
}

NamedParamBlock::NamedParamBlock() : NamedParamBlock(0, 0) {}

NamedParamBlock::~NamedParamBlock() {
  // The ticker's destructor writes to this block's ticker field, so it has to go while the block's
  // members still exist.
  if (ticker != nullptr) DeleteHeapObject(ticker, 1);
  ticker = nullptr;
}

void NamedParamBlock::StopListening() { listenState = 0; }
void NamedParamBlock::StartListening() { listenState = 1; }

// The table order is the priority: with two buttons pressed in one frame, the entry found first
// runs and the other press is dropped, even if the handler refuses. CheckNoHandler is also asked
// on frames without a press.
void NamedParamBlock::DispatchListenerButtons() {
  for (const inp::ButtonHandlerEntry& entry : inp::kButtonHandlerTable) {
    if ((entry.mask & pressed) != 0) {
      ListenerButton(this, entry.handler);
      return;
    }
  }
  if (CheckNoHandler() != 0) OnNoHandler();
}

void NamedParamBlock::Update() {
  // The move is reported before the poll below, which resets the moved and pressed words, so
  // OnMovedThisFrame can still read the bits that caused it.
  if (moved != 0) OnMovedThisFrame();
  moved = 0;
  // The pads of the block's controllers for the owner's next frame.
  UpdateListenerInput(this);
}

uint32_t ListenerButtonCode(int32_t k) { return k >= 0 && k < 12 ? kListenerButtonCodes[k] : 0; }

void ListenerButton(NamedParamBlock* block, int32_t k) {
  if (block == nullptr || k < 0 || k >= 12) return;
  int32_t allowed = 0;
  switch (k) {
    case 0:
      allowed = block->AcceptsTopFace();
      if (allowed != 0) block->OnTopFacePressed();
      break;
    case 1:
      allowed = block->AcceptsLeftFace();
      if (allowed != 0) block->OnLeftFacePressed();
      break;
    case 2:
      allowed = block->AcceptsLeftShoulder();
      if (allowed != 0) block->OnLeftShoulderPressed();
      break;
    case 3:
      allowed = block->AcceptsLeftTrigger();
      if (allowed != 0) block->OnLeftTriggerPressed();
      break;
    case 4:
      allowed = block->AcceptsLeftStick();
      if (allowed != 0) block->OnLeftStickPressed();
      break;
    case 5:
      allowed = block->AcceptsRightShoulder();
      if (allowed != 0) block->OnRightShoulderPressed();
      break;
    case 6:
      allowed = block->AcceptsRightTrigger();
      if (allowed != 0) block->OnRightTriggerPressed();
      break;
    case 7:
      allowed = block->AcceptsRightStick();
      if (allowed != 0) block->OnRightStickPressed();
      break;
    case 8:
      allowed = block->AcceptsStart();
      if (allowed != 0) block->OnStartPressed();
      break;
    case 9:
      allowed = block->AcceptsBack();
      if (allowed != 0) block->OnBackPressed();
      break;
    case 10:
      allowed = block->AcceptsConfirm();
      if (allowed != 0) block->OnConfirmPressed();
      break;
    default:
      allowed = block->AcceptsCancel();
      if (allowed != 0) block->OnCancelPressed();
      break;
  }
  // Since handlers 8 and 9 share a code, its receiver can't tell start from back; the action
  // called before it can.
  const int32_t code = int32_t(kListenerButtonCodes[k]);
  if (allowed != 0) {
    block->OnInputAccepted(code);
  } else {
    block->OnInputRefused(code);
  }
}

namespace {

// One axis step: back (code `backCode`, moved bit `backBit`) or forward.
void StepAxis(NamedParamBlock* block, ListenerAxis& axis, uint32_t backMask, uint32_t forwardMask,
              int32_t backCode, int32_t forwardCode) {
  // A count of 0 has no valid cursor: with wrap, stepping back would leave it at -1.
  if (axis.enabled == 0 || axis.count == 0) return;
  if ((block->pressed & backMask) != 0) {
    axis.cursor -= 1;
    if (axis.cursor < 0) {
      // With count 5 and wrap, back from 0 gives 4 and sets the moved bit. Without wrap the cursor
      // returns to 0, the step is refused and moved is unchanged. OnInputAccepted runs before the
      // bit is set, so it doesn't see this step in moved yet.
      if (axis.wrap != 0) {
        axis.cursor = axis.count - 1;
        block->OnInputAccepted(backCode);
        block->moved |= uint32_t(backCode);
      } else {
        axis.cursor = 0;
        block->OnInputRefused(backCode);
      }
    } else {
      block->OnInputAccepted(backCode);
      block->moved |= uint32_t(backCode);
    }
  } else if ((block->pressed & forwardMask) != 0) {
    axis.cursor += 1;
    if (axis.cursor >= axis.count) {
      if (axis.wrap != 0) {
        axis.cursor = 0;
        block->OnInputAccepted(forwardCode);
        block->moved |= uint32_t(forwardCode);
      } else {
        axis.cursor = axis.count - 1;
        block->OnInputRefused(forwardCode);
      }
    } else {
      block->OnInputAccepted(forwardCode);
      block->moved |= uint32_t(forwardCode);
    }
  }
}

}  // namespace

void NamedParamBlockUpdate(NamedParamBlock* block) {
  if (block == nullptr) return;
  // A cursor set outside the table moves nothing.
  if (block->cursorSet >= 0 && block->cursorSet < inp::kCursorButtonSetCount) {
    const uint32_t* e = inp::kCursorButtonSets[block->cursorSet];
    // A row holds back and forward of axis A at 0 and 2, and of axis B at 3 and 1. Both axes can
    // step in one frame: codes 2 and 8 leave 0xA in moved, and OnMovedThisFrame runs once.
    StepAxis(block, block->axisA, e[0], e[2], 1, 2);
    StepAxis(block, block->axisB, e[3], e[1], 4, 8);
  }
  if (block->moved != 0) block->OnMovedThisFrame();
}

void SetListenerController(NamedParamBlock* block, int32_t n) {
  if (block == nullptr) return;
  if (n == -1) {
    block->controllerMask = 0xFFFFFFFFu;
  } else {
    block->controllerMask = n >= 0 && n < 32 ? 1u << n : 0u;
  }
}

void AddListenerController(NamedParamBlock* block, int32_t n) {
  if (block == nullptr) return;
  if (n == -1) {
    block->controllerMask = 0xFFFFFFFFu;
  } else if (n >= 0 && n < 32) {
    block->controllerMask |= 1u << n;
  }
}

int32_t IsListenerController(const NamedParamBlock* block, int32_t n) {
  if (block == nullptr) return 0;
  // -1 asks about the four pads the poll reads, so a mask of 0xF is enough and the higher bits
  // don't matter.
  if (n == -1) return (block->controllerMask & 0xFu) == 0xFu ? 1 : 0;
  if (n < 0 || n >= 32) return 0;
  return (block->controllerMask >> n) & 1u;
}
