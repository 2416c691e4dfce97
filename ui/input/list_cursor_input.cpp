#include "ui/input/list_cursor_input.h"

#include "engine/foundation/button_state.h"
#include "engine/foundation/logical_input.h"
#include "engine/indexed_registry.h"
#include "ui/feedback_table.h"

ListCursorInput::ListCursorInput(HandlerGroup group, int32_t controller, FeedbackMixin* owner,
                                 ListItemRecord* items, int32_t itemCount)
    : FrameHandler(group), controller(controller), owner(owner), items(items), itemCount(itemCount) {}

ListCursorInput::~ListCursorInput() = default;

namespace {

// The list events of a controller's newly pressed logical inputs.
uint32_t ListEventsOf(uint32_t pressed) {
  struct Map {
    LogicalInputCode code;
    uint32_t event;
  };
  static constexpr Map kMap[] = {
      {kInputDpadUp, 0x1},
      {kInputDpadDown, 0x2},
      {kInputDpadLeft, 0x4},
      {kInputDpadRight, 0x8},
      {kInputFaceBottom, 0x10},
      {kInputFaceRight, 0x20},
      {kInputFaceLeft, 0x40},
      {kInputFaceTop, 0x80},
      {kInputStart, 0x1000},
      {kInputBack, 0x2000},
      {kInputLeftStickUp, 0x4000},
      {kInputLeftStickDown, 0x8000},
      {kInputLeftStickLeft, 0x10000},
      {kInputLeftStickRight, 0x20000},
  };
  uint32_t events = 0;
  for (const Map& m : kMap)
    if ((pressed & InputMask(m.code)) != 0) events |= m.event;
  return events;
}

}  // namespace

void ListCursorInput::Run() {
  events = 0;
  if (inputState == 0) return;
  if (inputState == 1) {
    inputState = 2;
    return;
  }
  const ButtonState* entry = controller >= 0 ? GetRegistryEntry(static_cast<uint32_t>(controller)) : nullptr;
  if (entry != nullptr) events = ListEventsOf(entry->PressedMask());
  DispatchListInput();
}

void ListCursorInput::DispatchListInput() {
  if ((events & kListEventConfirm) != 0) {
    // An item outside the table is no selectable item.
    const bool selectable =
        items != nullptr && cursor >= 0 && cursor < itemCount && items[cursor].selectable != 0;
    if (owner != nullptr) {
      if (selectable) {
        owner->OnListConfirmed(this);
      } else {
        owner->OnListConfirmRefused(this);
      }
    }
    return;
  }
  if ((events & kListEventCancel) != 0) {
    if (owner != nullptr) owner->OnListCancelled(this);
    return;
  }
  if (StepListCursor() != 0 && owner != nullptr) owner->OnListCursorMoved(this);
}

namespace {

int32_t Step(ListCursorInput* view, int32_t wrap, bool previous, int32_t direction) {
  view->lastDirection = direction;
  if (previous) {
    if (wrap != 0) {
      if (--view->cursor < 0) view->cursor = view->itemCount - 1;
      return 1;
    }
    if (view->cursor <= 0) return 0;
    --view->cursor;
    return 1;
  }
  if (wrap != 0) {
    if (++view->cursor >= view->itemCount) view->cursor = 0;
    return 1;
  }
  if (view->cursor >= view->itemCount - 1) return 0;
  ++view->cursor;
  return 1;
}

}  // namespace

int32_t ListCursorInputA::StepListCursor() {
  if ((events & kListEventUp) != 0) return Step(this, wrap, true, 1);
  if ((events & kListEventDown) != 0) return Step(this, wrap, false, 2);
  return 0;
}

int32_t ListCursorInputB::StepListCursor() {
  if ((events & kListEventLeft) != 0) return Step(this, wrap, true, 4);
  if ((events & kListEventRight) != 0) return Step(this, wrap, false, 8);
  return 0;
}
