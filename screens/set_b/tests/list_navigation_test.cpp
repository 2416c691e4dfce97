// The set-B panels' list window on the shared list state: the wrap and end
// cases, a short list under its margin, a page down through the margins,
// a load past the end, and what the panel hears (its move and end
// notifications and the scroll-indicator bits).
#include "screens/set_b/panels/list_navigation.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "screens/set_b/panels/screen_set_b_panel.h"
#include "screens/set_b/tests/set_b_world.h"

namespace {

using Calls = std::vector<std::pair<char, int32_t>>;  // 'm' moved, 'e' at the end

class NotedPanel final : public ScreenSetBPanel {
 public:
  explicit NotedPanel(const PanelDesc* desc) : ScreenSetBPanel(desc) {}
  void CursorMoved(int32_t code) override { calls.push_back({'m', code}); }
  void CursorAtEnd(int32_t code) override { calls.push_back({'e', code}); }
  Calls calls;
};

class SetBListTest : public set_b_test::SetBWorld {
 protected:
  NotedPanel* Panel() {
    PanelDesc desc;
    PanelDescInit(&desc);
    panel_ = std::make_unique<NotedPanel>(&desc);
    return panel_.get();
  }
  void TearDown() override {
    panel_.reset();
    SetBWorld::TearDown();
  }
  std::unique_ptr<NotedPanel> panel_;
};

TEST_F(SetBListTest, UpOnTheFirstItemWrapsOrStopsAtTheTop) {
  NotedPanel* p = Panel();
  SetListState(p, ListState{1, 1, 40, 14, 0, 0, 2, 11});
  MoveListCursor(p, 1, 0, 0, 0, 1);
  EXPECT_EQ(p->listState.cursorRow, 13);
  EXPECT_EQ(p->listState.scrollOffset, 26);
  EXPECT_EQ(p->calls, (Calls{{'m', 1}}));
  EXPECT_EQ(ScrollIndicatorBits(p) & 1u, 1u);
  p->calls.clear();
  SetListState(p, ListState{1, 0, 40, 14, 0, 0, 2, 11});
  MoveListCursor(p, 1, 0, 0, 0, 1);
  EXPECT_EQ(p->listState.Selected(), 0);
  EXPECT_EQ(p->calls, (Calls{{'e', 1}}));  // no move notification
  EXPECT_EQ(ScrollIndicatorBits(p) & 1u, 0u);
}

TEST_F(SetBListTest, DownOnTheLastItemWrapsToTheTop) {
  NotedPanel* p = Panel();
  SetListState(p, ListState{1, 1, 40, 14, 13, 26, 2, 11});
  MoveListCursor(p, 0, 1, 0, 0, 1);
  EXPECT_EQ(p->listState.cursorRow, 0);
  EXPECT_EQ(p->listState.scrollOffset, 0);
  EXPECT_EQ(p->calls, (Calls{{'m', 2}}));
}

TEST_F(SetBListTest, AShortListUnderItsMarginWrapsOrStays) {
  for (const int32_t wrap : {1, 0}) {
    SCOPED_TRACE(wrap);
    NotedPanel* p = Panel();
    SetListState(p, ListState{1, wrap, 5, 14, 4, 0, 2, 11});
    MoveListCursor(p, 0, 1, 0, 0, 1);
    EXPECT_EQ(p->listState.cursorRow, wrap != 0 ? 0 : 4);
  }
}

TEST_F(SetBListTest, PageDownStepsThroughTheMarginsAndKeepsTheRow) {
  NotedPanel* p = Panel();
  SetListState(p, ListState{1, 1, 40, 14, 0, 0, 2, 11});
  PageListDown(p);
  EXPECT_EQ(p->listState.Selected(), 14);
  EXPECT_EQ(p->listState.cursorRow, 2);  // max(2, the starting row)
  // One move notification, for the step that landed on the target.
  EXPECT_EQ(p->calls, (Calls{{'m', 2}}));
}

TEST_F(SetBListTest, ALoadPastTheEndClampsTheFirstItemAndKeepsTheRow) {
  NotedPanel* p = Panel();
  SetListState(p, ListState{1, 1, 20, 8, 3, 30, 2, 5});
  EXPECT_EQ(p->listState.scrollOffset, 12);
  EXPECT_EQ(p->listState.cursorRow, 3);
  // A disabled or empty list ignores every move.
  SetListState(p, ListState{0, 1, 20, 8, 3, 0, 2, 5});
  MoveListCursor(p, 0, 1, 0, 0, 1);
  EXPECT_EQ(p->listState.cursorRow, 3);
  EXPECT_TRUE(p->calls.empty());
}

}  // namespace
