// The scrolling list of a screen-set panel (`ListState`): a page of visible
// rows over a longer list, the cursor row within the page and the scroll
// offset. Loading normalises it; the cursor moves one row or one page; the
// list's input step drives it from the pressed word of the panel's input
// block (the listener's pads of the frame, the directions with their
// repeat). Moves are reported through the block: OnInputAccepted (moved: 1
// up, 2 down), OnInputRefused (blocked at an end without wrap: 1 top, 2
// bottom) and bits 0 (up) and 1 (down) of its moved word.
#pragma once

#include <cstdint>

class NamedParamBlock;

struct ListState {
  int32_t enabled = 1;
  int32_t wrap = 1;
  int32_t itemCount = 0;
  int32_t pageSize = 0;
  int32_t cursorRow = 0;
  int32_t scrollOffset = 0;
  int32_t scrollTop = 0;
  int32_t scrollBottom = 0;

  // The item under the cursor.
  int32_t Selected() const { return cursorRow + scrollOffset; }
};

// Copies the eight words (in field order), then ClampListState.
void SetListState(ListState* list, const ListState& words);
// A page no larger than the list; the item under the cursor kept where it
// exists, else the nearest one; the cursor row inside the page and the
// offset inside 0..count - page.
void ClampListState(ListState* list);
// Only the first non-zero of up, down, pageUp and pageDown is acted on;
// nothing while the list is disabled or empty. With notify the input block
// hears of the move (input may be null without notify).
void ListCursorStep(ListState* list, NamedParamBlock* input, uint32_t up, uint32_t down, uint32_t pageUp,
                    uint32_t pageDown, uint32_t notify);
inline void StepListCursor(ListState* list, NamedParamBlock* input, uint32_t up, uint32_t down) {
  ListCursorStep(list, input, up, down, 0, 0, 0);
}
void ListPageUp(ListState* list, NamedParamBlock* input, uint32_t notify);
void ListPageDown(ListState* list, NamedParamBlock* input, uint32_t notify);
// The list's input step: the cursor from the block's pressed word with the
// masks of its cursor set (up mask 0, down mask 2, page up mask 3, page down
// mask 1), then the block's own cursor update (NamedParamBlockUpdate).
void ListInputStep(ListState* list, NamedParamBlock* input);
