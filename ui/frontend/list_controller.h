// Least form of the front end's list controller (`ListController`, also
// `SelectionList`), as the in-game menus use it: a state object with a
// feedback part, the item table, the cursor and the list view (a list
// cursor input) it creates through CreateListView. The state changes switch
// the view's input: on (after one quiet frame) in state 2, off in every
// other state. Game thread only.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "ui/feedback_table.h"
#include "ui/float_param.h"
#include "ui/input/list_cursor_input.h"

class ListController : public StateObject, public FeedbackMixin {
 public:
  // ListControllerInit: no view, the items, cursor 0, list mode 2.
  ListController(ListItemRecord* items, int32_t itemCount, HandlerGroup group);
  // ListControllerDtor: the view deleted.
  ~ListController() override;
  // The factory of the list view; the base makes none.
  virtual ListCursorInput* CreateListView();
  virtual int32_t GetCurrentItemId();
  // The derived class's notices of a confirm and a cancel.
  virtual void OnListConfirm() {}
  virtual void OnListCancel() {}

  void OnListCursorMoved(ListCursorInput* view) override;
  void OnListConfirmed(ListCursorInput* view) override;
  void OnListCancelled(ListCursorInput* view) override;

  ListCursorInput* view = nullptr;
  ListItemRecord* items;
  int32_t itemCount;
  int32_t cursor = 0;
  int32_t listMode = 2;
};

// The view made on first use, then bound to the items, count and cursor,
// its input off.
void OpenListController(ListController* list);
void SetListCursor(ListController* list, int32_t index);
// The state changes: the view's input word, then the state object's setter
// (state 2 turns the input on after a quiet frame, the others off).
void ListControllerState1(ListController* list);
void ListControllerState2(ListController* list);
void ListControllerState3(ListController* list);
void ListControllerState4(ListController* list);
void ListControllerState5(ListController* list);
// The in-game lists' view: a vertical (A) or horizontal (B) wrapping list
// cursor input in group 4 for the controller, bound to the controller's
// items; null when there is no room.
ListCursorInput* NewListView(ListController* controller, int32_t vertical, int32_t controllerIndex);

// The other pieces' name of the list base.
using SelectionList = ListController;
