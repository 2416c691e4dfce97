/*
 * Turns a controller's newly pressed inputs into list events in the view's Run, and those into a
 * cursor step or a notice to the view's owner. ListController is such an owner: it answers with
 * feedback, copies the view's cursor on a move or a confirm, and passes confirms and cancels on to
 * its derived class. Both sides hold a cursor, the view's leading while input is on, so
 * SetListCursor writes both. A list is opened first, which binds the view with input off, and
 * takes input once ListControllerState2 has been called.
 */
#include "ui/list_controller.h"

#include "engine/core/heap_object.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/logical_input.h"
#include "engine/indexed_registry.h"

FeedbackMixin::~FeedbackMixin() = default;
void FeedbackMixin::OnListCursorMoved(ListCursorInput*) {}
void FeedbackMixin::OnListConfirmRefused(ListCursorInput*) {}
void FeedbackMixin::OnListConfirmed(ListCursorInput*) {}
void FeedbackMixin::OnListCancelled(ListCursorInput*) {}
void FeedbackMixin::EmitMixinFeedback(int32_t) {}

// The enabled word is tested here and in the two functions below, so an EmitMixinFeedback override
// need not test it for these kinds.
void MixinFeedbackConfirm(FeedbackMixin* mixin) {
  if (mixin->enabled != 0) mixin->EmitMixinFeedback(0);
}
void MixinFeedbackCancel(FeedbackMixin* mixin) {
  if (mixin->enabled != 0) mixin->EmitMixinFeedback(1);
}
void MixinFeedbackMove(FeedbackMixin* mixin) {
  if (mixin->enabled != 0) mixin->EmitMixinFeedback(2);
}

ListCursorInput::ListCursorInput(HandlerGroup group, int32_t controller, FeedbackMixin* owner,
                                 ListItemRecord* items, int32_t itemCount, int32_t wrap)
    : FrameHandler(group),
      controller(controller),
      owner(owner),
      items(items),
      itemCount(itemCount),
      wrap(wrap) {}

ListCursorInput::~ListCursorInput() = default;

namespace {

// The list events of a controller's newly pressed logical inputs.
uint32_t ListEventsOf(uint32_t pressed) {
  struct Map {
    LogicalInputCode code;
    uint32_t event;
  };
  // The d-pad and the left stick have separate bits that the direction masks join: kListEventUp is
  // 0x4001, 0x1 from the d-pad and 0x4000 from the stick.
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
  // Cleared ahead of the state tests, so no events of an earlier frame remain while input is off
  // or turning on.
  events = 0;
  if (inputState == 0) return;
  // Presses of this frame are not read; the next Run is the first to dispatch.
  if (inputState == 1) {
    inputState = 2;
    return;
  }
  // Without a controller or a registry entry the events stay 0, but DispatchListInput is still
  // called.
  const ButtonState* entry = controller >= 0 ? GetRegistryEntry(static_cast<uint32_t>(controller)) : nullptr;
  if (entry != nullptr) events = ListEventsOf(entry->PressedMask());
  DispatchListInput();
}

void ListCursorInput::DispatchListInput() {
  // Confirm ends the dispatch before cancel and movement are looked at: events of 0x31 (confirm,
  // cancel, up) only confirm, and the cursor stays.
  if ((events & kListEventConfirm) != 0) {
    // An item outside the table is no selectable item.
    const bool selectable =
        items != nullptr && cursor >= 0 && cursor < itemCount && items[cursor].words[0] != 0;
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
  // StepCursor comes first in the test, so the cursor moves even when there is no owner to tell.
  if (StepCursor() != 0 && owner != nullptr) owner->OnListCursorMoved(this);
}

namespace {

int32_t Step(ListCursorInput* view, bool previous, int32_t direction) {
  // Recorded even when the cursor is stopped at an end of the list.
  view->lastDirection = direction;
  if (previous) {
    if (view->wrap != 0) {
      // With five items, a previous step from 0 gives -1 and then 4. In an empty list it leaves
      // -1, which the range tests before an item is read turn away.
      if (--view->cursor < 0) view->cursor = view->itemCount - 1;
      return 1;
    }
    if (view->cursor <= 0) return 0;
    --view->cursor;
    return 1;
  }
  if (view->wrap != 0) {
    if (++view->cursor >= view->itemCount) view->cursor = 0;
    return 1;
  }
  if (view->cursor >= view->itemCount - 1) return 0;
  ++view->cursor;
  return 1;
}

}  // namespace

int32_t ListCursorInputA::StepCursor() {
  // Up is tested first, so up and down pressed together step up.
  if ((events & kListEventUp) != 0) return Step(this, true, 1);
  if ((events & kListEventDown) != 0) return Step(this, false, 2);
  return 0;
}

int32_t ListCursorInputB::StepCursor() {
  if ((events & kListEventLeft) != 0) return Step(this, true, 4);
  if ((events & kListEventRight) != 0) return Step(this, false, 8);
  return 0;
}

ListController::ListController(ListItemRecord* items, int32_t itemCount, HandlerGroup group)
    : StateObject(group), items(items), itemCount(itemCount) {}

ListController::~ListController() {
  // The controller owns its view, so CreateListView must return a heap object that nothing else
  // frees.
  if (view != nullptr) DeleteHeapObject(view, 1);
  view = nullptr;
}

ListCursorInput* ListController::CreateListView() { return nullptr; }

int32_t ListController::GetCurrentItemId() {
  // Only items inside the table are read.
  return items != nullptr && cursor >= 0 && cursor < itemCount ? items[cursor].itemId : -1;
}

void ListController::OnListCursorMoved(ListCursorInput* v) {
  // Notices from a view other than the controller's own are ignored.
  if (v != view) return;
  MixinFeedbackMove(this);
  cursor = v->cursor;
}

void ListController::OnListConfirmed(ListCursorInput* v) {
  if (v != view) return;
  MixinFeedbackConfirm(this);
  // Copied before OnListConfirm, so that a derived class asking GetCurrentItemId there gets the
  // confirmed item.
  cursor = v->cursor;
  OnListConfirm();
}

void ListController::OnListCancelled(ListCursorInput* v) {
  if (v != view) return;
  MixinFeedbackCancel(this);
  OnListCancel();
}

void OpenListController(ListController* list) {
  // Opening again keeps the existing view and binds it anew; a factory that returns null leaves
  // the list without one.
  if (list->view == nullptr) list->view = list->CreateListView();
  if (ListCursorInput* view = list->view) {
    view->owner = list;
    view->items = list->items;
    view->itemCount = list->itemCount;
    view->SetCursor(list->cursor);
    view->inputState = 0;
  }
}

void SetListCursor(ListController* list, int32_t index) {
  list->cursor = index;
  if (list->view != nullptr) list->view->SetCursor(index);
}

namespace {

void SetViewInput(ListController* list, int32_t state) {
  if (list->view != nullptr) list->view->inputState = state;
}

}  // namespace

void ListControllerState1(ListController* list) {
  SetViewInput(list, 0);
  SetObjectState1(list);
}
void ListControllerState2(ListController* list) {
  // Calling this while input is already on brings another quiet frame.
  SetViewInput(list, 1);
  SetObjectState2(list);
}
void ListControllerState3(ListController* list) {
  SetViewInput(list, 0);
  SetObjectState3(list);
}
void ListControllerState4(ListController* list) {
  SetViewInput(list, 0);
  SetObjectState4(list);
}
void ListControllerState5(ListController* list) {
  SetViewInput(list, 0);
  SetObjectState5(list);
}
