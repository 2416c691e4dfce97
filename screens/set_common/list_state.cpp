/*
 * Keeps a cursor on a list shown through a shorter page; the chosen item is not stored but is
 * cursorRow plus scrollOffset. A single step moves the row or, at the scrollTop and scrollBottom
 * margins, holds the row and moves the offset. Page moves repeat such steps and then lay out row
 * and offset again. ListInputStep feeds in the pressed buttons, and results go back to the same
 * input block.
 */
#include "screens/set_common/list_state.h"

#include <algorithm>

#include "screens/set_common/panel_input.h"

void SetListState(ListState* list, const ListState& words) {
  if (list == nullptr) return;
  *list = words;
  ClampListState(list);
}

void ClampListState(ListState* list) {
  if (list == nullptr) return;
  const int32_t n = list->itemCount;
  if (list->pageSize > n) list->pageSize = n;
  const int32_t p = list->pageSize;
  // The item is worked out before the row is corrected, so the offset can make up for a row
  // outside the page. With 20 items, a page of 5, row 7 and offset 3, item 10 becomes row 4 with
  // offset 6.
  int32_t a = list->cursorRow + list->scrollOffset;
  a = a < 0 ? 0 : std::min(a, std::max(n - 1, 0));
  if (list->cursorRow >= p) {
    list->cursorRow = std::max(p - 1, 0);
  } else if (list->cursorRow < 0) {
    list->cursorRow = 0;
  }
  const int32_t o = a - list->cursorRow;
  list->scrollOffset = o < 0 ? 0 : std::min(o, std::max(n - p, 0));
}

namespace {

void Notify(NamedParamBlock* input, uint32_t notify, int32_t slot, int32_t code) {
  if (notify == 0 || input == nullptr) return;
  if (slot == 6) {
    input->OnInputAccepted(code);
  } else {
    input->OnInputRefused(code);
  }
}

void StepUp(ListState* l, NamedParamBlock* input, uint32_t notify) {
  const int32_t n = l->itemCount, p = l->pageSize;
  if (notify != 0 && input != nullptr) input->moved |= 1u;
  int32_t r = l->cursorRow - 1;
  int32_t o = l->scrollOffset;
  if (r < l->scrollTop) {
    // With scrollTop 1, row 1 at offset 3 keeps its row and goes to offset 2, so item 4 gives way
    // to item 3. At offset 0 the row itself climbs into the margin, and the wrap or refusal comes
    // only from row 0.
    o = o - 1;
    if (o >= 0) {
      r = l->scrollTop;
    } else if (r >= 0) {
      o = 0;
    } else if (l->wrap != 0) {
      r = p - 1;
      o = n - p;
    } else {
      l->cursorRow = 0;
      l->scrollOffset = 0;
      if (notify != 0 && input != nullptr) {
        input->moved &= ~1u;
        input->OnInputRefused(1);
      }
      return;
    }
  }
  l->cursorRow = r;
  l->scrollOffset = o;
  Notify(input, notify, 6, 1);
}

void StepDown(ListState* l, NamedParamBlock* input, uint32_t notify) {
  const int32_t n = l->itemCount, p = l->pageSize;
  if (notify != 0 && input != nullptr) input->moved |= 2u;
  int32_t r = l->cursorRow + 1;
  int32_t o = l->scrollOffset;
  bool blocked = false;
  if (r > l->scrollBottom) {
    o = o + 1;
    // With 10 items, a page of 5 and scrollBottom 3, row 3 at offset 4 scrolls to offset 5. The
    // next step keeps offset 5 and moves to row 4, the last item; the one after wraps or is
    // blocked.
    if (p + o <= n) {
      r = l->scrollBottom;
    } else if (r < p) {
      o = n - p;
    } else if (l->wrap != 0) {
      r = 0;
      o = 0;
    } else {
      r = p - 1;
      o = n - p;
      blocked = true;
      if (notify != 0 && input != nullptr) input->moved &= ~2u;
    }
  }
  // A list shorter than its page.
  if (r >= n) r = l->wrap != 0 ? 0 : n - 1;
  l->cursorRow = r;
  l->scrollOffset = o;
  Notify(input, notify, blocked ? 7 : 6, 2);
}

}  // namespace

void ListCursorStep(ListState* list, NamedParamBlock* input, uint32_t up, uint32_t down, uint32_t pageUp,
                    uint32_t pageDown, uint32_t notify) {
  if (list == nullptr || list->enabled == 0 || list->itemCount == 0) return;
  if (up != 0) {
    StepUp(list, input, notify);
  } else if (down != 0) {
    StepDown(list, input, notify);
  } else if (pageUp != 0) {
    ListPageUp(list, input, notify);
  } else if (pageDown != 0) {
    ListPageDown(list, input, notify);
  }
}

void ListPageUp(ListState* list, NamedParamBlock* input, uint32_t notify) {
  if (list == nullptr || list->enabled == 0 || list->itemCount == 0) return;
  const int32_t p = list->pageSize;
  const int32_t start = list->cursorRow + list->scrollOffset;
  const int32_t target = std::max(start - p, 0);
  const int32_t startRow = list->cursorRow;
  bool nearTop = false;
  for (int32_t k = 0; k < p; ++k) {
    // Stopping at item 0 keeps a wrapping list from jumping to its end in mid-page.
    if (list->Selected() <= 0) {
      nearTop = true;
      break;
    }
    // Only the step that lands on the target notifies, so a page move is reported once: from item
    // 12 with a page of 5 the target is 7, reached at k = 4.
    ListCursorStep(list, input, 1, 0, 0, 0, (notify != 0 && start - 1 - k == target) ? 1 : 0);
    if (list->Selected() <= list->scrollBottom) nearTop = true;
  }
  const int32_t a = list->Selected();
  if (nearTop) {
    list->cursorRow = a;
    list->scrollOffset = 0;
  } else {
    list->cursorRow = std::min(startRow, list->scrollBottom);
    list->scrollOffset = a - list->cursorRow;
  }
}

void ListPageDown(ListState* list, NamedParamBlock* input, uint32_t notify) {
  if (list == nullptr || list->enabled == 0 || list->itemCount == 0) return;
  const int32_t n = list->itemCount, p = list->pageSize;
  const int32_t start = list->cursorRow + list->scrollOffset;
  const int32_t target = std::min(start + p, n - 1);
  // The item on row scrollTop of the last page: 20 items, a page of 5 and scrollTop 1 give 16.
  // From that item on the offset is fixed at 15, the last page.
  const int32_t threshold = n + list->scrollTop - p;
  const int32_t startRow = list->cursorRow;
  bool nearEnd = false;
  for (int32_t k = 0; k < p; ++k) {
    if (list->Selected() >= n - 1) {
      nearEnd = true;
      break;
    }
    ListCursorStep(list, input, 0, 1, 0, 0, (notify != 0 && start + 1 + k == target) ? 1 : 0);
    if (list->Selected() >= threshold) nearEnd = true;
  }
  const int32_t a = list->Selected();
  if (nearEnd) {
    list->scrollOffset = std::max(n - p, 0);
    list->cursorRow = a - list->scrollOffset;
  } else {
    list->cursorRow = std::max(startRow, list->scrollTop);
    list->scrollOffset = a - list->cursorRow;
  }
}

void ListInputStep(ListState* list, NamedParamBlock* input) {
  if (input == nullptr) return;
  const uint32_t nav = input->pressed;
  ListCursorStep(list, input, nav & PanelNavMask(input, 0), nav & PanelNavMask(input, 2),
                 nav & PanelNavMask(input, 3), nav & PanelNavMask(input, 1), 1);
  // Runs even when the list is disabled or empty, as ListCursorStep's guards end only the list's
  // part.
  NamedParamBlockUpdate(input);
}
