#include "screens/frontend/screens/choice_menu_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_indices.h"
#include "engine/core/thread_heap.h"
#include "engine/files/resource_handle.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/frontend/front_end_controller.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/selectable_item_list.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/tests/manager_test_support.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/input/feedback_table.h"

namespace {

namespace md = manager_data;
namespace fdc = frontend_data;
namespace xapi = zorn::xapi;

std::vector<int32_t> gChoiceFeedback;
void RecordChoiceFeedback(int32_t id, int32_t) { gChoiceFeedback.push_back(id); }

class ChoiceMenuTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    manager_test::CreateHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    xapi::ResetConfigForTests();
    gGameRoot->head.words[RootHeadWord::kActiveUser] = 0;
    xapi::SetSigninState(0, eXUserSigninState_SignedInToLive);
    Grant(true, true);
    gChoiceFeedback.clear();
    SetUpFeedback(RecordChoiceFeedback);
  }
  void TearDown() override {
    RemoveFeedback();
    xapi::ResetConfigForTests();
    ManagerFixture::TearDown();
  }
  static void Grant(bool multiplayer, bool content) {
    xapi::SetUserPrivilege(0, XPRIVILEGE_MULTIPLAYER_SESSIONS, multiplayer);
    xapi::SetUserPrivilege(0, XPRIVILEGE_USER_CREATED_CONTENT, content);
  }
  // Runs the screen from its first step to active.
  static void Open(ChoiceMenuScreen& s) {
    s.ObjectFrameRun();  // code 1: idle, opening
    ASSERT_EQ(s.state, 1);
    s.params.elements[0].finished = 1;
    s.ObjectFrameRun();
    ASSERT_EQ(s.state, 2);
  }
  ListStatePanel panel_{3};
};

TEST_F(ChoiceMenuTest, AConstructedMenuWaitsClosedAtItsFirstStep) {
  SetListStateArg(&panel_, 16001);
  ChoiceMenuScreen s(&panel_, 0);
  EXPECT_EQ(s.state, 0);
  EXPECT_EQ(s.stepCode, fdc::kStepFirst);
  EXPECT_EQ(s.stepHeld, 1);
  EXPECT_EQ(panel_.state, ListStatePanel::kClosed);
  EXPECT_EQ(s.buttonMask, fdc::kChoiceMenuButtons);
  EXPECT_EQ(s.closePanelOnBack, 1);
  EXPECT_EQ(s.attachedList, nullptr);
  Open(s);
  ASSERT_NE(s.attachedList, nullptr);
  EXPECT_EQ(s.attachedList->count, 3);
  EXPECT_EQ(s.stepCode, fdc::kStepIdle);
}

// A pad script's wait for the online menu ends on the frame after its fade
// has run, the first frame its choices answer, and not while it fades in;
// the menu opened again (a refused search or a failed look-up brings it
// back) ends the next wait alike.
TEST_F(ChoiceMenuTest, APadScriptsWaitForTheMenuEndsOnceItTakesPresses) {
  xapi::ResetTestFramesForTests();
  xapi::ResetInputForTests();
  std::vector<xapi::PadScriptEntry> entries;
  std::string error;
  ASSERT_TRUE(
      xapi::ParsePadScript("wait event online_menu_opened\n+0 0 A\n+4 0\n"
                           "wait event online_menu_opened\n+0 0 B\n+4 0\n",
                           &entries, &error))
      << error;
  xapi::ArmPadScript(std::move(entries));
  const auto held = [](uint16_t button) {
    XINPUT_STATE pad{};
    XamInputGetState(0, &pad);
    return (pad.Gamepad.wButtons & button) != 0;
  };
  std::vector<int> activeOn, aOn, bOn;
  for (int opening = 0; opening < 2; ++opening) {
    ChoiceMenuScreen s(&panel_, 0);
    for (uint64_t f = 0; f < 8; ++f) {
      const uint64_t frame = 8 * opening + f;
      xapi::BeginTestFrame(frame);
      if (held(XINPUT_GAMEPAD_A)) aOn.push_back(int(frame));
      if (held(XINPUT_GAMEPAD_B)) bOn.push_back(int(frame));
      // The fade has run from the third frame of each opening on.
      if (f == 2) s.params.elements[0].finished = 1;
      const int32_t before = s.state;
      s.ObjectFrameRun();
      if (before == 1 && s.state == 2) activeOn.push_back(int(frame));
      xapi::EndTestFrame(frame);
    }
  }
  ASSERT_EQ(activeOn, (std::vector<int>{2, 10}));
  EXPECT_EQ(aOn, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(bOn, (std::vector<int>{11, 12, 13, 14}));
  xapi::ResetTestFramesForTests();
  xapi::ResetInputForTests();
}

TEST_F(ChoiceMenuTest, WithBothPrivilegesEveryChoiceIsFree) {
  ChoiceMenuScreen s(&panel_, 1);
  Open(s);
  s.ObjectFrameRun();
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(s.ItemState(k), 0) << k;
  s.ConfirmChoice();
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(s.exitCode, 2);
  EXPECT_EQ(s.GetSelection(), 1);
}

TEST_F(ChoiceMenuTest, LockedChoicesRefuseWithTheirNotice) {
  struct Case {
    bool multiplayer, content;
    int32_t notice;
  };
  for (const Case& c :
       {Case{false, true, fdc::kChoiceNoticeMultiplayer}, Case{true, false, fdc::kChoiceNoticeContent},
        Case{false, false, fdc::kChoiceNoticeMultiplayer}}) {
    Grant(c.multiplayer, c.content);
    ChoiceMenuScreen s(&panel_, 0);
    Open(s);
    EXPECT_EQ(s.ItemState(0), fdc::kItemLocked);
    EXPECT_EQ(s.ItemState(1), fdc::kItemLocked);
    EXPECT_EQ(s.ItemState(2), 0);
    gChoiceFeedback.clear();
    s.ConfirmChoice();
    EXPECT_EQ(s.state, 2);  // neither leaves nor opens anything
    EXPECT_EQ(s.stepCode, fdc::kStepServiceMessage);
    EXPECT_EQ(gRequestHub->textId, c.notice);
    EXPECT_EQ(gChoiceFeedback, std::vector<int32_t>{FeedbackIdTable[fdc::kErrorFeedback]});
    ResetRequestHub(gRequestHub);
  }
  // A locked choice whose privileges are back is confirmed normally.
  Grant(false, true);
  ChoiceMenuScreen s(&panel_, 0);
  Open(s);
  Grant(true, true);
  s.ConfirmChoice();
  EXPECT_EQ(s.state, 3);
}

TEST_F(ChoiceMenuTest, Choice2OpensTheChildAndWaitsForItsAcceptance) {
  Grant(false, false);
  ChoiceMenuScreen s(&panel_, 2);
  Open(s);
  s.ConfirmChoice();  // choice 2 is never locked
  ASSERT_NE(s.childController, nullptr);
  EXPECT_EQ(s.childState, 1);
  EXPECT_EQ(s.state, 2);
  FrontEndController* child = s.childController;
  // Closed, with fewer than three closes counted: the menu keeps waiting.
  child->Leave();
  child->fade.finished = 1;
  child->ObjectFrameRun();
  ASSERT_EQ(child->state, 5);
  child->ObjectFrameRun();
  child->ObjectFrameRun();
  s.ObjectFrameRun();
  EXPECT_EQ(s.childState, 1);
  child->ObjectFrameRun();
  s.ObjectFrameRun();
  EXPECT_EQ(s.childState, 0);
  EXPECT_EQ(s.childController, nullptr);
  EXPECT_EQ(s.modeWord, 1);
}

TEST_F(ChoiceMenuTest, SelectionChangesAreStoredBeforeRetargeting) {
  ChoiceMenuScreen s(&panel_, 0);
  Open(s);
  s.SelectionChanged(2);
  EXPECT_EQ(s.screenParam, 2);
  EXPECT_EQ(s.GetSelection(), 2);
  // Moving down through the three choices wraps.
  s.moved = 0x2;
  EXPECT_EQ(s.ValidateSelection(2), 0);
}

TEST_F(ChoiceMenuTest, LeavingAsksTheChildToLeaveFirst) {
  ChoiceMenuScreen s(&panel_, 2);
  Open(s);
  s.ConfirmChoice();
  ASSERT_NE(s.childController, nullptr);
  EXPECT_EQ(s.IsReadyToLeave(), 1);  // the child is told to leave
  EXPECT_EQ(s.childController->state, 4);
  EXPECT_EQ(s.IsReadyToLeave(), 0);  // and leaving
  s.childController->state = 5;
  EXPECT_EQ(s.IsReadyToLeave(), 1);
}

// The cancel button backs out of the idle menu with its feedback and the
// back exit; while the child is open the child has it.
TEST_F(ChoiceMenuTest, TheCancelButtonBacksOutOfTheMenu) {
  {
    ChoiceMenuScreen s(&panel_, 2);
    Open(s);
    s.ConfirmChoice();
    ASSERT_EQ(s.childState, 1);
    gChoiceFeedback.clear();
    s.OnCancelPressed();
    EXPECT_EQ(s.state, 2);
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_TRUE(gChoiceFeedback.empty());
  }
  SetListStateArg(&panel_, 16001);
  ChoiceMenuScreen s(&panel_, 1);
  Open(s);
  gChoiceFeedback.clear();
  s.OnCancelPressed();
  EXPECT_EQ(s.state, 4);
  EXPECT_EQ(s.exitCode, screen_exit::kBack);
  EXPECT_EQ(panel_.state, ListStatePanel::kClosed);
  EXPECT_EQ(gChoiceFeedback, std::vector<int32_t>{FeedbackIdTable[PadButtonFeedbackKind(0x20)]});
  // Pressed again while leaving: nothing more.
  s.OnCancelPressed();
  EXPECT_EQ(gChoiceFeedback.size(), 1u);
  // The leave fades the menu out (each frame's fade taken as run) and the
  // screen is done with the back exit.
  for (int frame = 0; frame < 64 && IsScreenDone(&s) == 0; ++frame) {
    s.ObjectFrameRun();
    s.params.elements[0].finished = 1;
  }
  EXPECT_EQ(IsScreenDone(&s), 1);
  EXPECT_EQ(s.exitCode, screen_exit::kBack);
}

TEST_F(ChoiceMenuTest, TheProfileButtonNeedsTheRequest) {
  ChoiceMenuScreen s(&panel_, 0);
  Open(s);
  gChoiceFeedback.clear();
  s.OpenPlayerProfileButton();  // no profile manager: refused
  EXPECT_EQ(gChoiceFeedback, std::vector<int32_t>{FeedbackIdTable[fdc::kErrorFeedback]});
  EXPECT_EQ(s.stepCode, fdc::kStepIdle);
}

// The menu's node groups on a display object of its own: groups 74..79
// with four nodes each, and the resource records of the two looks.
struct ChoiceScene : draw2d_test::SceneTables {
  static constexpr int32_t kGroups = 80;
  ResourceRecord records[3] = {};
  ChoiceScene() : SceneTables({.mainElements = kGroups * 4, .nodes = kGroups, .animated = false}) {
    for (int32_t g = 0; g < kGroups; ++g) {
      nodes[g].children = &elements[g * 4];
      nodes[g].childCount = 4;
    }
    StoreBE32(records[fdc::kChoiceRecordNormal].bytes, 255);  // normal: full red
    StoreBE32(records[fdc::kChoiceRecordDimmed].bytes, 51);   // dimmed
    SetResourceTable(records, 3);
  }
  ~ChoiceScene() { SetResourceTable(nullptr, 0); }
  float ButtonRed(int32_t choice) const { return elements[fdc::kChoiceButtonGroups[choice] * 4 + 1].tint[0]; }
  bool MarkerShown(int32_t choice) const {
    return elements[fdc::kChoiceMarkerGroups[choice] * 4].hidden == 0;
  }
};

TEST_F(ChoiceMenuTest, TheLooksFollowTheLocksAndTheChild) {
  ChoiceScene scene;
  const float normal = 255.0f * fdc::kDisplayScale;
  const float dimmed = 51.0f * fdc::kDisplayScale;
  Grant(false, true);
  ChoiceMenuScreen s(&panel_, 2);
  s.displayObject = &scene.object;
  Open(s);
  s.ObjectFrameRun();
  EXPECT_FLOAT_EQ(scene.ButtonRed(0), dimmed);
  EXPECT_FLOAT_EQ(scene.ButtonRed(1), dimmed);
  EXPECT_FLOAT_EQ(scene.ButtonRed(2), normal);
  EXPECT_TRUE(scene.MarkerShown(2));
  EXPECT_FALSE(scene.MarkerShown(0));
  // The child open: the selected button normal, the others dimmed, every
  // marker hidden.
  Grant(true, true);
  s.ConfirmChoice();
  ASSERT_EQ(s.childState, 1);
  EXPECT_FLOAT_EQ(scene.ButtonRed(2), normal);
  EXPECT_FLOAT_EQ(scene.ButtonRed(0), dimmed);
  EXPECT_FALSE(scene.MarkerShown(2));
  // Closed and accepted: all normal, then the locks again (none now; the
  // item states stay locked, so their looks stay dimmed).
  FrontEndController* child = s.childController;
  child->Leave();
  child->fade.finished = 1;
  for (int frame = 0; frame < 4; ++frame) child->ObjectFrameRun();  // closed, closes counted
  s.ObjectFrameRun();
  EXPECT_EQ(s.childState, 0);
  EXPECT_TRUE(scene.MarkerShown(2));
  EXPECT_FLOAT_EQ(scene.ButtonRed(2), normal);
  EXPECT_FLOAT_EQ(scene.ButtonRed(0), dimmed);
  s.displayObject = nullptr;
}

}  // namespace
