/*
 * Keeps a list screen's cursor in step with the view it owns and lets the view take input only in
 * the active state. OpenListController makes and binds the view, the state functions then switch
 * its input, and its events come back to the three handlers, which ignore any other view. The
 * cursor is held on both sides: a move or a confirm copies it from the view, while opening and
 * SetListCursor copy it to the view.
 */
#include "screens/frontend/list_controller.h"

#include "engine/core/heap_object.h"

namespace {
constexpr HandlerGroup kListViewGroup = 4;
}  // namespace

ListController::ListController(ListItemRecord* items, int32_t itemCount, HandlerGroup group)
    : StateObject(group), items(items), itemCount(itemCount) {}

ListController::~ListController() {
  if (view != nullptr) DeleteHeapObject(view, 1);
  view = nullptr;
}

int32_t ListController::GetCurrentItemId() {
  // Only a record inside the table is read.
  if (items == nullptr || cursor < 0 || cursor >= itemCount) return 0;
  return items[cursor].itemId;
}

void ListController::OnListCursorMoved(ListCursorInput* reporting) {
  // The null test counts while no view exists: a null argument would then equal `view`, and the
  // cursor read below would go through it.
  if (reporting == nullptr || reporting != view) return;
  MixinFeedbackMove(this);
  cursor = reporting->cursor;
}

void ListController::OnListConfirmed(ListCursorInput* reporting) {
  if (reporting == nullptr || reporting != view) return;
  MixinFeedbackConfirm(this);
  // The cursor is stored before OnListConfirm, so a derived class that calls GetCurrentItemId
  // there gets the confirmed item.
  cursor = reporting->cursor;
  OnListConfirm();
}

void ListController::OnListCancelled(ListCursorInput* reporting) {
  if (reporting == nullptr || reporting != view) return;
  MixinFeedbackCancel(this);
  OnListCancel();
}

void OpenListController(ListController* controller) {
  if (controller == nullptr) return;
  // A view from an earlier opening is reused, but it is bound again below so that a changed table,
  // count or cursor reaches it.
  if (controller->view == nullptr) controller->view = controller->CreateListView();
  ListCursorInput* view = controller->view;
  if (view == nullptr) return;
  view->owner = controller;
  view->items = controller->items;
  view->itemCount = controller->itemCount;
  view->SetCursor(controller->cursor);
  view->inputState = 0;
}

void SetListCursor(ListController* controller, int32_t index) {
  if (controller == nullptr) return;
  controller->cursor = index;
  // Without a view the index waits in the controller until OpenListController hands it on.
  if (controller->view != nullptr) controller->view->SetCursor(index);
}

namespace {

void SetViewInput(ListController* controller, int32_t state) {
  if (controller->view != nullptr) controller->view->inputState = state;
}

}  // namespace

void ListControllerOpening(ListController* controller) {
  if (controller == nullptr) return;
  SetViewInput(controller, 0);
  SetObjectOpening(controller);
}

void ListControllerActive(ListController* controller) {
  if (controller == nullptr) return;
  SetViewInput(controller, 1);
  SetObjectActive(controller);
}

void ListControllerClosingConfirmed(ListController* controller) {
  if (controller == nullptr) return;
  SetViewInput(controller, 0);
  SetObjectClosingConfirmed(controller);
}

void ListControllerClosingDismissed(ListController* controller) {
  if (controller == nullptr) return;
  SetViewInput(controller, 0);
  SetObjectClosingDismissed(controller);
}

void ListControllerClosed(ListController* controller) {
  if (controller == nullptr) return;
  SetViewInput(controller, 0);
  SetObjectClosed(controller);
}

// The view is returned, not stored: when CreateListView returns it, OpenListController keeps it
// and the controller's destructor deletes it.
ListCursorInput* NewListView(ListController* controller, int32_t vertical, int32_t controllerIndex) {
  if (controller == nullptr) return nullptr;
  if (vertical != 0)
    return NewHeapObject<ListCursorInputA>(kListViewGroup, controllerIndex, controller, controller->items,
                                           controller->itemCount, 1);
  return NewHeapObject<ListCursorInputB>(kListViewGroup, controllerIndex, controller, controller->items,
                                         controller->itemCount, 1);
}
