// The panels' scrolling list: loading and clamping, one-row moves at the
// ends with and without wrap, scrolling at the scroll rows, pages, and what
// the input block hears of the moves.
#include "screens/set_common/list_state.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "screens/set_common/panel_input.h"
#include "ui/input/input_data.h"

namespace {

namespace inp = input_data;

// An input part that notes what the list tells it: (slot, argument); slot 6
// is OnInputAccepted, slot 7 OnInputRefused.
class NotedInput final : public ScreenSetPanelInput {
 public:
  NotedInput() : ScreenSetPanelInput(2, 0) {}
  void OnInputAccepted(int32_t d) override { calls.push_back({6, d}); }
  void OnInputRefused(int32_t d) override { calls.push_back({7, d}); }
  std::vector<std::pair<int32_t, int32_t>> calls;
};

using Calls = std::vector<std::pair<int32_t, int32_t>>;

ListState Make(int32_t wrap, int32_t count, int32_t page, int32_t row, int32_t offset, int32_t top,
               int32_t bottom) {
  ListState l;
  SetListState(&l, ListState{1, wrap, count, page, row, offset, top, bottom});
  return l;
}

TEST(ListStateTest, LoadingClampsThePageAndKeepsTheItemUnderTheCursor) {
  struct Case {
    ListState in;
    int32_t page, row, offset;
  };
  const Case cases[] = {
      {{1, 1, 20, 8, 10, 0, 2, 5}, 8, 7, 3},   // row past the page: item 10 kept
      {{1, 1, 3, 8, 0, 0, 2, 5}, 3, 0, 0},     // a page larger than the list
      {{1, 1, 20, 8, 2, 30, 2, 5}, 8, 2, 12},  // an item past the list: the last one, the offset in range
      {{1, 1, 20, 8, -3, 0, 2, 5}, 8, 0, 0},   // a negative row
      {{1, 1, 0, 8, 4, 4, 2, 5}, 0, 0, 0},     // an empty list
      {{1, 0, 12, 8, 3, 2, 2, 5}, 8, 3, 2},    // in range: unchanged
  };
  for (const Case& c : cases) {
    ListState l;
    SetListState(&l, c.in);
    EXPECT_EQ(l.pageSize, c.page) << c.in.itemCount << " " << c.in.cursorRow;
    EXPECT_EQ(l.cursorRow, c.row) << c.in.itemCount << " " << c.in.cursorRow;
    EXPECT_EQ(l.scrollOffset, c.offset) << c.in.itemCount << " " << c.in.cursorRow;
  }
}

TEST(ListStateTest, MovesAtTheEndsWithAndWithoutWrap) {
  struct Case {
    const char* name;
    int32_t wrap, row, offset;  // where the cursor starts
    int32_t up, down;
    int32_t rowAfter, offsetAfter;
    Calls calls;
  };
  const Case cases[] = {
      {"up from item 0", 0, 0, 0, 1, 0, 0, 0, {{7, 1}}},
      {"up from item 0, wrapping", 1, 0, 0, 1, 0, 7, 12, {{6, 1}}},
      {"down past the last item", 0, 7, 12, 0, 1, 7, 12, {{7, 2}}},
      {"down past the last item, wrapping", 1, 7, 12, 0, 1, 0, 0, {{6, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotedInput input;
    ListState l = Make(c.wrap, 20, 8, c.row, c.offset, 2, 5);
    ListCursorStep(&l, &input, c.up, c.down, 0, 0, 1);
    EXPECT_EQ(l.cursorRow, c.rowAfter);
    EXPECT_EQ(l.scrollOffset, c.offsetAfter);
    // A refused move sets no moved bit (0: up, 1: down).
    if (c.wrap == 0) {
      EXPECT_EQ(input.moved & (c.up != 0 ? 1u : 2u), 0u);
    }
    EXPECT_EQ(input.calls, c.calls);
  }
}

TEST(ListStateTest, TheScrollRowsScrollTheListInsteadOfTheCursor) {
  NotedInput input;
  // Up at the top scroll row with items above: the row stays, the offset drops.
  ListState l = Make(1, 20, 8, 2, 4, 2, 5);
  ListCursorStep(&l, &input, 1, 0, 0, 0, 1);
  EXPECT_EQ(l.cursorRow, 2);
  EXPECT_EQ(l.scrollOffset, 3);
  EXPECT_NE(input.moved & 1u, 0u);
  // Down past the bottom scroll row with items below.
  l = Make(1, 20, 8, 5, 4, 2, 5);
  ListCursorStep(&l, &input, 0, 1, 0, 0, 1);
  EXPECT_EQ(l.cursorRow, 5);
  EXPECT_EQ(l.scrollOffset, 5);
  // Near the end the cursor moves within the page.
  l = Make(1, 20, 8, 5, 12, 2, 5);
  ListCursorStep(&l, &input, 0, 1, 0, 0, 1);
  EXPECT_EQ(l.cursorRow, 6);
  EXPECT_EQ(l.scrollOffset, 12);
}

TEST(ListStateTest, AListShorterThanItsPageWrapsFromItsLastRow) {
  ListState l = Make(1, 3, 8, 2, 0, 2, 5);
  EXPECT_EQ(l.pageSize, 3);
  ListCursorStep(&l, nullptr, 0, 1, 0, 0, 0);
  EXPECT_EQ(l.cursorRow, 0);
  EXPECT_EQ(l.scrollOffset, 0);
  l = Make(0, 3, 8, 2, 0, 2, 5);
  ListCursorStep(&l, nullptr, 0, 1, 0, 0, 0);
  EXPECT_EQ(l.cursorRow, 2);
}

TEST(ListStateTest, PageDownAndUpNotifyOnlyOnTheStepThatReachesTheTarget) {
  NotedInput input;
  ListState l = Make(1, 20, 8, 0, 0, 2, 5);
  ListPageDown(&l, &input, 1);
  EXPECT_EQ(l.Selected(), 8);
  EXPECT_EQ(input.calls, (Calls{{6, 2}}));
  input.calls.clear();
  ListPageUp(&l, &input, 1);
  EXPECT_EQ(l.Selected(), 0);
  EXPECT_EQ(l.cursorRow, 0);
  EXPECT_EQ(input.calls, (Calls{{6, 1}}));
  // A page down near the end ends on the last item with the last page shown.
  input.calls.clear();
  l = Make(0, 20, 8, 3, 10, 2, 5);
  ListPageDown(&l, &input, 1);
  EXPECT_EQ(l.Selected(), 19);
  EXPECT_EQ(l.scrollOffset, 12);
  EXPECT_EQ(l.cursorRow, 7);
}

TEST(ListStateTest, WithoutNotifyTheInputHearsNothing) {
  NotedInput input;
  input.moved = 0x30;
  ListState l = Make(0, 20, 8, 0, 0, 2, 5);
  ListCursorStep(&l, &input, 1, 0, 0, 0, 0);
  ListCursorStep(&l, &input, 0, 1, 0, 0, 0);
  ListPageDown(&l, &input, 0);
  EXPECT_TRUE(input.calls.empty());
  EXPECT_EQ(input.moved, 0x30u);
}

TEST(ListStateTest, ADisabledOrEmptyListDoesNotMove) {
  NotedInput input;
  ListState l = Make(1, 20, 8, 3, 0, 2, 5);
  l.enabled = 0;
  ListCursorStep(&l, &input, 0, 1, 0, 0, 1);
  ListPageDown(&l, &input, 1);
  EXPECT_EQ(l.cursorRow, 3);
  ListState empty = Make(1, 0, 8, 0, 0, 2, 5);
  ListCursorStep(&empty, &input, 0, 1, 0, 0, 1);
  ListPageUp(&empty, &input, 1);
  EXPECT_EQ(empty.cursorRow, 0);
  EXPECT_TRUE(input.calls.empty());
}

TEST(ListStateTest, TheInputStepTakesTheFirstNavigationMaskOnly) {
  NotedInput input;
  ASSERT_EQ(input.cursorSet, 4);  // the block's own: D-pad and stick, both axes
  const uint32_t* masks = inp::kCursorButtonSets[4];
  ListState l = Make(1, 20, 8, 3, 0, 2, 5);
  input.pressed = masks[2] | masks[1];  // down and page down
  ListInputStep(&l, &input);
  EXPECT_EQ(l.Selected(), 4);
  input.pressed = masks[3];  // page up
  ListInputStep(&l, &input);
  EXPECT_EQ(l.Selected(), 0);
  // Set 0 (the D-pad up and down) has no page masks.
  input.cursorSet = 0;
  input.pressed = masks[1];
  ListInputStep(&l, &input);
  EXPECT_EQ(l.Selected(), 0);
}

}  // namespace
