// Least form of the list cursor input of the in-game lists
// (`ListCursorInput`): the frame handler that reads one controller's newly
// pressed inputs, moves its cursor over the owner's items (vertically in
// variant A, horizontally in B, with or without wrap-around) and reports
// cursor moves, confirms (refused on an item that is not selectable) and
// cancels to its owner's feedback mix-in. Game thread only.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class FeedbackMixin;

// `ListItemRecord`: five words; the list cursor reads the first (non-zero:
// selectable), the list controller the fifth (the item id).
struct ListItemRecord {
  int32_t selectable;
  int32_t words[3];
  int32_t itemId;
};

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
                  int32_t itemCount);
  ~ListCursorInput() override;
  // PadInputUpdate: the frame's events from the controller's newly pressed
  // inputs, then DispatchListInput.
  void Run() override;
  virtual void SetCursor(int32_t index) { cursor = index; }
  // The first of: confirm (refused for an item that is not selectable),
  // cancel, a cursor step.
  virtual void DispatchListInput();
  // Up/down (or left/right) by one item; 1 when the cursor moved.
  virtual int32_t StepListCursor() { return 0; }

  int32_t controller;  // 0..7, or -1 for none
  FeedbackMixin* owner;
  ListItemRecord* items;
  int32_t itemCount;
  int32_t cursor = 0;
  int32_t lastDirection = -1;  // 1 up, 2 down, 4 left, 8 right
  uint32_t events = 0;
  int32_t inputState = 2;  // 0 off, 1 turning on (one quiet frame), 2 on
};

// `ListCursorInputA` steps vertically, `ListCursorInputB` horizontally.
class ListCursorInputA final : public ListCursorInput {
 public:
  ListCursorInputA(HandlerGroup group, int32_t controller, FeedbackMixin* owner, ListItemRecord* items,
                   int32_t itemCount, int32_t wrap)
      : ListCursorInput(group, controller, owner, items, itemCount), wrap(wrap) {}
  int32_t StepListCursor() override;
  int32_t wrap;
};
class ListCursorInputB final : public ListCursorInput {
 public:
  ListCursorInputB(HandlerGroup group, int32_t controller, FeedbackMixin* owner, ListItemRecord* items,
                   int32_t itemCount, int32_t wrap)
      : ListCursorInput(group, controller, owner, items, itemCount), wrap(wrap) {}
  int32_t StepListCursor() override;
  int32_t wrap;
};

// The other pieces' names: the list cursor and its two variants.
using ListCursor = ListCursorInput;
using ListCursorVariantA = ListCursorInputA;
using ListCursorVariantB = ListCursorInputB;
