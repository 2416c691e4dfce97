/*
 * Keeps an item table, a cursor and a list view in step. OpenListController makes the view once
 * through CreateListView and copies the items, count and cursor into it; the view's notices bring
 * its cursor back. The state changes write the view's input word before the object's own state.
 * The controller owns the view and deletes it in its destructor.
 */
#include "ui/frontend/list_controller.h"

#include "engine/core/heap_object.h"

namespace {
// The in-game lists' views run in frame group 4.
constexpr HandlerGroup kListViewGroup = 4;
}  // namespace

ListController::ListController(ListItemRecord* items, int32_t itemCount, HandlerGroup group)
    : StateObject(group), items(items), itemCount(itemCount) {}

ListController::~ListController() {
  if (view != nullptr) DeleteHeapObject(view, 1);
  view = nullptr;
}

ListCursorInput* ListController::CreateListView() { return nullptr; }

int32_t ListController::GetCurrentItemId() {
  // Only items inside the table are read.
  return items != nullptr && cursor >= 0 && cursor < itemCount ? items[cursor].itemId : -1;
}

void ListController::OnListCursorMoved(ListCursorInput* v) {
  // Notices from another view than the bound one are dropped before any feedback plays or the
  // cursor changes.
  if (v != view) return;
  MixinFeedbackMove(this);
  cursor = v->cursor;
}

void ListController::OnListConfirmed(ListCursorInput* v) {
  if (v != view) return;
  MixinFeedbackConfirm(this);
  // Stored before OnListConfirm, so an override that calls GetCurrentItemId reads the confirmed
  // item.
  cursor = v->cursor;
  OnListConfirm();
}

void ListController::OnListCancelled(ListCursorInput* v) {
  if (v != view) return;
  MixinFeedbackCancel(this);
  OnListCancel();
}

void OpenListController(ListController* list) {
  // The base factory returns null: the binding below is then skipped, and the next open asks the
  // factory again.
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
  // The index is kept as given. With itemCount 5, index 5 makes GetCurrentItemId answer -1.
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

ListCursorInput* NewListView(ListController* controller, int32_t vertical, int32_t controllerIndex) {
  if (controller == nullptr) return nullptr;
  if (vertical != 0)
    return NewHeapObject<ListCursorInputA>(kListViewGroup, controllerIndex, controller, controller->items,
                                           controller->itemCount, 1);
  return NewHeapObject<ListCursorInputB>(kListViewGroup, controllerIndex, controller, controller->items,
                                         controller->itemCount, 1);
}
