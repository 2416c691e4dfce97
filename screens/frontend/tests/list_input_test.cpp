// The list cursor input from a scripted pad to its owner: the list
// controller's confirm and the feedback id at the sink; the pad words, the
// stick values over several pads and the cursor steps.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "screens/front_end_helpers_data.h"
#include "screens/frontend/list_controller.h"
#include "ui/input/input_data.h"
#include "ui/input/list_cursor_input.h"
#include "ui/input/tests/input_test_support.h"

namespace inp = input_data;

namespace {
using input_test::InputFixture;
using input_test::SunkFeedback;

// A list screen: three items, the middle one not selectable; it counts its
// confirmations and cancels.
class ThreeItemList final : public ListController {
 public:
  ThreeItemList() : ListController(rows, 3, 4) {
    rows[0] = {1, {}, 501};
    rows[1] = {0, {}, 502};
    rows[2] = {1, {}, 503};
  }
  ListCursorInput* CreateListView() override { return NewListView(this, 1, 0); }
  void OnListConfirm() override { confirmedIds.push_back(GetCurrentItemId()); }
  void OnListCancel() override { ++cancels; }
  void OnListConfirmRefused(ListCursorInput*) override { ++refusals; }

  ListItemRecord rows[3];
  std::vector<int32_t> confirmedIds;
  int32_t cancels = 0;
  int32_t refusals = 0;
};

class ListInputTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    list_ = NewHeapObject<ThreeItemList>();
    ASSERT_NE(list_, nullptr);
    OpenListController(list_);
    ASSERT_NE(list_->view, nullptr);
    ListControllerActive(list_);
  }
  void TearDown() override {
    DeleteHeapObject(list_, 1);
    InputFixture::TearDown();
  }
  // One frame: the device maps the pads, then the view reads them.
  void Step(uint16_t buttons) {
    Pad(0, Buttons(buttons));
    Frame();
    list_->view->Run();
  }
  ThreeItemList* list_ = nullptr;
};

TEST_F(ListInputTest, ConfirmOnThePadReachesTheOwnerWithItsFeedbackId) {
  // The frame that switched the input on is quiet: the press is not taken.
  Step(0x1000);
  EXPECT_TRUE(list_->confirmedIds.empty());
  EXPECT_EQ(list_->view->inputState, 2);
  Step(0);
  Step(0x1000);  // A: assignment action 0
  ASSERT_EQ(list_->confirmedIds, std::vector<int32_t>{501});
  EXPECT_EQ(SunkFeedback(), std::vector<int32_t>{front_end_helpers_data::kFeedbackIds[0]});
  EXPECT_EQ(SunkFeedback()[0], 10000);
  EXPECT_EQ(list_->view->confirmController, 0);
}

TEST_F(ListInputTest, MovesRefusedConfirmAndCancelGiveTheirFeedback) {
  Step(0);
  Step(0x0002);  // D-pad down: the repeat condition holds on the press frame
  EXPECT_EQ(list_->cursor, 1);
  EXPECT_EQ(list_->view->lastDirection, 2);
  Step(0);
  Step(0x1000);  // item 1 is not selectable
  EXPECT_EQ(list_->refusals, 1);
  EXPECT_TRUE(list_->confirmedIds.empty());
  Step(0);
  Step(0x2000);  // B: cancel, the cursor stays
  EXPECT_EQ(list_->cancels, 1);
  EXPECT_EQ(list_->cursor, 1);
  EXPECT_EQ(SunkFeedback(), (std::vector<int32_t>{front_end_helpers_data::kFeedbackIds[2],
                                                  front_end_helpers_data::kFeedbackIds[1]}));
}

TEST_F(ListInputTest, InputOffAndTheFocusLevelKeepTheListQuiet) {
  Step(0);
  InputFocusLevel.store(1);
  Step(0x1000);
  EXPECT_TRUE(list_->confirmedIds.empty());
  EXPECT_EQ(list_->view->events, 0u);
  InputFocusLevel.store(0);
  ListControllerClosingConfirmed(list_);  // input off
  Step(0);
  Step(0x1000);
  EXPECT_TRUE(list_->confirmedIds.empty());
  EXPECT_EQ(list_->view->inputState, 0);
}

TEST_F(ListInputTest, StickValuesMergeOverPadsOutsideTheDeadZone) {
  static_assert(inp::kStickDeadZone < 0.3f, "the cases below need a dead zone under 0.3");
  ListCursorInputA all(4, -1, nullptr, nullptr, 0, 1);
  auto stick = [](float x) {
    XINPUT_GAMEPAD g;
    g.sThumbLX = int16_t(x * 32767.0f);
    return g;
  };
  struct Case {
    float first;
    float second;
    float expected;
  };
  for (const Case c : {Case{0.5f, 0.8f, 0.8f}, Case{0.8f, -0.3f, -0.3f}, Case{-0.8f, -0.5f, -0.8f}}) {
    Pad(0, stick(c.first));
    Pad(1, stick(c.second));
    Frame();
    PadInputUpdate(&all);
    EXPECT_NEAR(all.leftStickX, c.expected, 1e-4f) << c.first << " " << c.second;
  }
}

TEST_F(ListInputTest, ControllerListPollsOnlyItsValidEntries) {
  const int32_t list[2] = {2, -1};
  ListCursorInputA input(4, -1, nullptr, nullptr, 0, 1);
  input.controllerList = list;
  input.controllerListCount = 2;
  Pad(0, Buttons(0x1000));
  Pad(1, Buttons(0x1000));
  Frame();
  PadInputUpdate(&input);
  EXPECT_EQ(input.events & 0x10u, 0u);
  Pad(2, Buttons(0x1000));
  Frame();
  PadInputUpdate(&input);
  EXPECT_EQ(input.events & 0x10u, 0x10u);
  EXPECT_EQ(input.confirmController, 2);
}

TEST_F(ListInputTest, StepsWithAndWithoutWrap) {
  ListItemRecord items[3] = {};
  ListCursorInputA wrapping(4, 0, nullptr, items, 3, 1);
  ListCursorInputA clamped(4, 0, nullptr, items, 3, 0);
  wrapping.events = clamped.events = 0x1;  // up
  EXPECT_EQ(wrapping.StepListCursor(), 1);
  EXPECT_EQ(wrapping.cursor, 2);
  EXPECT_EQ(clamped.StepListCursor(), 0);
  EXPECT_EQ(clamped.cursor, 0);
  EXPECT_EQ(clamped.lastDirection, 1);
  ListCursorInputB sideways(4, 0, nullptr, items, 3, 0);
  sideways.events = 0x8 | 0x4;  // right and left: left wins
  EXPECT_EQ(sideways.StepListCursor(), 0);
  EXPECT_EQ(sideways.lastDirection, 4);
  // Over no items a wrapping step up leaves the cursor at -1, and a confirm
  // then reads no item: it is refused.
  ListCursorInputA empty(4, 0, nullptr, items, 0, 1);
  empty.events = 0x1;
  EXPECT_EQ(empty.StepListCursor(), 1);
  EXPECT_EQ(empty.cursor, -1);
  ThreeItemList owner;
  empty.owner = &owner;
  empty.events = 0x10;
  empty.DispatchListInput();
  EXPECT_EQ(owner.refusals, 1);
  ApplyDirectionMasks(&empty);
  EXPECT_EQ(empty.upMask, 0x4001u);
  empty.stickNavigation = 0;
  ApplyDirectionMasks(&empty);
  EXPECT_EQ(empty.upMask, 0x1u);
}

TEST_F(ListInputTest, ListWordsFromOneEntry) {
  XINPUT_GAMEPAD g = Buttons(0x0100 | 0x0010);  // left shoulder, START
  g.sThumbLX = -30000;                          // left stick left
  Pad(0, g);
  Frame();
  ListCursorInputA input(4, 0, nullptr, nullptr, 0, 1);
  PadInputUpdate(&input);
  EXPECT_EQ(input.held, 0x100u | 0x1000u | 0x10000u);
  EXPECT_EQ(input.events, 0x100u | 0x1000u | 0x10000u);
  EXPECT_EQ(input.startController, 0);
  // Face buttons reach the list words only through the assignment bits.
  Pad(0, Buttons(0x8000));  // Y: assignment action 2
  Frame();
  PadInputUpdate(&input);
  EXPECT_EQ(input.events, 0x40u);
}

TEST_F(ListInputTest, EventsFromAnotherViewAreIgnored) {
  ListCursorInputA stranger(4, 0, list_, list_->items, 3, 1);
  stranger.cursor = 2;
  list_->OnListCursorMoved(&stranger);
  list_->OnListConfirmed(&stranger);
  EXPECT_EQ(list_->cursor, 0);
  EXPECT_TRUE(list_->confirmedIds.empty());
  EXPECT_TRUE(SunkFeedback().empty());
  // A cursor set before the view exists is where the view starts.
  ThreeItemList later;
  SetListCursor(&later, 2);
  OpenListController(&later);
  OpenListController(&later);
  ASSERT_NE(later.view, nullptr);
  EXPECT_EQ(later.view->cursor, 2);
}

}  // namespace
