// The base of the in-game menu screens that show a list of items with a
// cursor (`ListController`): a state object that owns a list view (a list
// cursor input), keeps the item table and the cursor, switches the view's
// input on in state 2 and off in the others, and answers the view's cursor,
// confirm and cancel events, each after its feedback, through its feedback
// mix-in part.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "ui/input/feedback_table.h"
#include "ui/input/list_cursor_input.h"

class ListController : public StateObject, public FeedbackMixin {
 public:
  // ListControllerInit (controller, items, itemCount, group).
  ListController(ListItemRecord* items, int32_t itemCount, HandlerGroup group);
  // ListControllerDtor: deletes the view.
  ~ListController() override;

  // The view factory: derived classes make their list cursor input (the
  // base makes none).
  virtual ListCursorInput* CreateListView() { return nullptr; }
  // The item id of the current item; 0 when the cursor is outside the table.
  virtual int32_t GetCurrentItemId();
  // The derived class's notifications.
  virtual void OnListConfirm() {}
  virtual void OnListCancel() {}

  // The view's events (FeedbackMixin): only the controller's own view counts.
  void OnListCursorMoved(ListCursorInput* view) override;
  void OnListConfirmed(ListCursorInput* view) override;
  void OnListCancelled(ListCursorInput* view) override;

  ListCursorInput* view = nullptr;
  ListItemRecord* items;
  int32_t itemCount;
  int32_t cursor = 0;
  int32_t listMode = 2;
};

// The other pieces' name of the list base.

// Makes the view on first use and binds it: owner, items, count, cursor,
// input off.
void OpenListController(ListController* controller);
void SetListCursor(ListController* controller, int32_t index);
// The state changes with the view's input: on (1, a quiet frame first) in
// state 2, off in the others. Without a view only the state changes.
void ListControllerOpening(ListController* controller);
void ListControllerActive(ListController* controller);
void ListControllerClosingConfirmed(ListController* controller);
void ListControllerClosingDismissed(ListController* controller);
void ListControllerClosed(ListController* controller);
// The in-game list screens' view: a vertical (A) or horizontal (B) list
// cursor input in group 4 for the controller, wrapping, bound to the
// controller's items; null when there is no room.
ListCursorInput* NewListView(ListController* controller, int32_t vertical, int32_t controllerIndex);
