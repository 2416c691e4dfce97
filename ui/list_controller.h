// Least form of the front end's list controller and its list view, as the
// in-game menus use them: `ListController` (a state object with a feedback
// part, the item table, the cursor and the list view it creates through
// CreateListView) and `ListCursorInput` (the frame handler that reads one
// controller's newly pressed inputs, moves the cursor over the items with
// wrap-around and reports cursor moves, confirms and cancels to its owner).
// The state changes switch the view's input: on (after one quiet frame) in
// state 2, off in every other state. Game thread only.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "ui/float_param.h"

class ListCursorInput;

// `ListItemRecord`: five words; the first is the item's selectable flag
// (non-zero: selectable), the fifth its id.
struct ListItemRecord {
  int32_t words[4];
  int32_t itemId;
};

// The owner side of a list view: its list events and its feedback.
class FeedbackMixin {
 public:
  FeedbackMixin() = default;
  virtual ~FeedbackMixin();
  virtual void OnListCursorMoved(ListCursorInput* view);
  virtual void OnListConfirmRefused(ListCursorInput* view);
  virtual void OnListConfirmed(ListCursorInput* view);
  virtual void OnListCancelled(ListCursorInput* view);
  // The feedback of a kind (0 confirm, 1 cancel, 2 move, 3 refused); the
  // least form has no feedback sink to give it to.
  virtual void EmitMixinFeedback(int32_t kind);

  int32_t enabled = 1;
};
// Feedback of kind 0, 1, 2 through the mix-in while it is enabled.
void MixinFeedbackConfirm(FeedbackMixin* mixin);
void MixinFeedbackCancel(FeedbackMixin* mixin);
void MixinFeedbackMove(FeedbackMixin* mixin);

// Event bits of a frame.
inline constexpr uint32_t kListEventConfirm = 0x10;
inline constexpr uint32_t kListEventCancel = 0x20;
inline constexpr uint32_t kListEventUp = 0x4001;
inline constexpr uint32_t kListEventDown = 0x8002;
inline constexpr uint32_t kListEventLeft = 0x10004;
inline constexpr uint32_t kListEventRight = 0x20008;

class ListCursorInput : public FrameHandler {
 public:
  // ListCursorInputInit: registered in the group, cursor 0, input on.
  ListCursorInput(HandlerGroup group, int32_t controller, FeedbackMixin* owner, ListItemRecord* items,
                  int32_t itemCount, int32_t wrap);
  ~ListCursorInput() override;
  // PadInputUpdate: the frame's events from the controller's newly pressed
  // inputs, then DispatchListInput.
  void Run() override;
  virtual void SetCursor(int32_t index) { cursor = index; }
  // The first of: confirm (refused for an item that is not selectable),
  // cancel, a cursor step.
  virtual void DispatchListInput();
  // Up/down (or left/right) by one item; 1 when the cursor moved.
  virtual int32_t StepCursor() = 0;

  int32_t controller;  // 0..7, or -1 for none
  FeedbackMixin* owner;
  ListItemRecord* items;
  int32_t itemCount;
  int32_t cursor = 0;
  int32_t lastDirection = -1;  // 1 up, 2 down, 4 left, 8 right
  uint32_t events = 0;
  int32_t inputState = 2;  // 0 off, 1 turning on (one quiet frame), 2 on
  int32_t wrap;
};

// `ListCursorInputA` steps vertically, `ListCursorInputB` horizontally.
class ListCursorInputA final : public ListCursorInput {
 public:
  using ListCursorInput::ListCursorInput;
  int32_t StepCursor() override;
};
class ListCursorInputB final : public ListCursorInput {
 public:
  using ListCursorInput::ListCursorInput;
  int32_t StepCursor() override;
};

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
