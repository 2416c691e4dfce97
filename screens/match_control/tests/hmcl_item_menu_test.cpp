/*
 * Drives the nine-item menu one frame at a time and checks its choices, questions, notices and
 * drawing. A menu goes from state 1 (opening) to 2 (active), then to 3 when it closes with a
 * choice or 4 when it is backed out of; within state 2 its step tells whether it listens or waits
 * for an answer, a sub-screen or the system UI. The tests set the outside conditions first, on the
 * scripted profile, the system task manager and the game root, and then rebuild the menu so that
 * it starts under them.
 */
#include "screens/manager/states/hmcl_item_menu.h"

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/records/root_parts.h"
#include "render/views/draw_manager.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/front_end_helpers_data.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/ready_notice_panel.h"
#include "screens/manager/states/tests/menu_scene_support.h"
#include "screens/manager/states/tests/signed_in_support.h"
#include "screens/match_control/modesetup/leaderboard_screen.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_task_manager.h"

namespace {

namespace hd = hmcl_data;
using menu_test::kNext;
using menu_test::kPrevious;

// Stands in for the profile service with answers the tests can change between frames. The
// startedFor value begins at 99, so a call that was never made cannot pass for one made for user
// 0.
class ScriptedProfile final : public ProfileHandler {
 public:
  ScriptedProfile() = default;
  uint32_t IsUserSignedInToLive(int32_t) override { return ready; }
  uint32_t ShowAchievementsUI(int32_t user) override {
    ++started;
    startedFor = uint32_t(user);
    return 1;
  }
  int32_t IsSystemUIShowing() override { return int32_t(up); }
  uint32_t ready = 1;
  uint32_t up = 0;
  int32_t started = 0;
  uint32_t startedFor = 99;
};

class HmclItemMenuTest : public menu_test::MenuSceneFixture {
 protected:
  void SetUp() override {
    MenuSceneFixture::SetUp();
    // A fatal failure inside the helper would return from the helper alone; the wrapper makes it
    // end SetUp as well.
    ASSERT_NO_FATAL_FAILURE(menu_test::CreateSignedInManagers(&profile_));
    // Item 3's sub-screen is match control's leaderboard, as the boot has it.
    MenuSideScreens screens;
    screens.makeModeSetupStep = &MakeModeSetupStep;
    screens.isModeSetupStepDone = &IsModeSetupStepDone;
    screens.drawModeSetupStep = &DrawModeSetupStep;
    screens.deleteModeSetupStep = &DeleteLeaderboardScreen;
    SetMenuSideScreens(screens);
  }
  // The menu is deleted before the managers and the scene fixture it was built on. Clearing
  // gDrawManager matters because tests point it at a DrawManager on their own stack.
  void TearDown() override {
    zorn::xapi::ResetTestFramesForTests();
    if (menu_ != nullptr) DeleteHmclItemMenu(menu_, 1);
    menu_ = nullptr;
    SetMenuSideScreens(MenuSideScreens{});
    gDrawManager = nullptr;
    menu_test::DestroySignedInManagers();
    MenuSceneFixture::TearDown();
  }
  HmclItemMenu* Make(int32_t start = 0) {
    menu_ = NewHeapObject<HmclItemMenu>(start);
    EXPECT_NE(menu_, nullptr);
    return menu_;
  }
  // Replaces the menu with a fresh, fully opened one. Tests that loop over conditions change them
  // first and then call this, so no state carries over from the previous case.
  void Remake(int32_t start = 0) {
    if (menu_ != nullptr) DeleteHmclItemMenu(menu_, 1);
    menu_ = nullptr;
    Make(start);
    OpenFully();
  }
  // Runs one frame with the given buttons pressed. The press is cleared afterwards so that it
  // counts for this frame alone, and the fade advances before the state code runs.
  void Frame(uint32_t buttons = 0) {
    menu_->pressed = buttons;
    menu_->fade.Run();
    menu_->StateObject::Run();
    menu_->pressed = 0;
  }
  // Runs frames until the menu leaves state 1; the bound of 40 makes a menu that never opens fail
  // instead of looping forever.
  void OpenFully() {
    for (int32_t i = 0; i < 40 && menu_->state == 1; ++i) Frame();
    ASSERT_EQ(menu_->state, 2);
  }
  void FinishClosing() {
    for (int32_t i = 0; i < 40 && menu_->Finished() == 0; ++i) Frame();
    ASSERT_EQ(menu_->Finished(), 1u);
  }
  // Sets the cursor directly instead of moving it with the pad, so a test reaches its item without
  // depending on the navigation rules.
  void Accept(int32_t item) {
    menu_->cursor = item;
    Frame(hd::kMenuAcceptButton);
  }

  ScriptedProfile profile_;
  HmclItemMenu* menu_ = nullptr;
};

// A pad script's "wait screen mode_menu" ends on the frame after the menu
// begins to take presses, each time it does: when it has opened, and when
// it takes them again after a sub-screen.
TEST_F(HmclItemMenuTest, APadScriptsWaitForTheMenuEndsWhenTheMenuBeginsToTakePresses) {
  std::vector<zorn::xapi::PadScriptEntry> entries;
  std::string error;
  ASSERT_TRUE(zorn::xapi::ParsePadScript(
      "wait screen mode_menu\n+0 0 A\n+1 0\nwait screen mode_menu\n+0 0 B\n", &entries, &error))
      << error;
  // The script is armed before the menu exists, so its first wait is already in force when the
  // menu starts to take presses.
  zorn::xapi::ArmPadScript(std::move(entries));
  Make();
  // Reads pad 0 through the input call, which shows what the script holds down, apart from the
  // buttons Frame gives the menu.
  auto held = [] {
    XINPUT_STATE state{};
    EXPECT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
    return state.Gamepad.wButtons;
  };
  uint64_t frame = 0;
  int32_t takingFrom = -1;
  for (; frame < 40 && held() == 0; ++frame) {
    zorn::xapi::BeginTestFrame(frame);
    if (held() != 0) break;
    // The first frame whose active state runs with the list listening.
    if (takingFrom < 0 && menu_->state == 2 && menu_->listenState != 0) takingFrom = int32_t(frame);
    Frame();
    zorn::xapi::EndTestFrame(frame);
  }
  ASSERT_GE(takingFrom, 0);
  // If the menu first takes presses in frame 12, the loop breaks at frame 13 with A already held.
  EXPECT_EQ(int32_t(frame), takingFrom + 1);
  EXPECT_EQ(held(), XINPUT_GAMEPAD_A);
  // A sub-screen takes the presses; when the menu takes them again the
  // second wait ends.
  DimItemsForSubScreen(menu_);
  // Runs four frames and leaves the counter on the fifth: from 13, frames 14 to 17 run and 18 is
  // left for the restore below. By then the script's "+1 0" has released A, and the dimmed menu
  // keeps the second wait from ending.
  for (uint64_t end = frame + 5; ++frame < end;) {
    zorn::xapi::BeginTestFrame(frame);
    Frame();
    zorn::xapi::EndTestFrame(frame);
  }
  EXPECT_EQ(held(), 0);
  RestoreItemsAfterSubScreen(menu_);
  zorn::xapi::BeginTestFrame(frame);
  Frame();
  zorn::xapi::EndTestFrame(frame);
  // The restored menu takes presses during the frame just run, so B shows in the next one.
  zorn::xapi::BeginTestFrame(++frame);
  EXPECT_EQ(held(), XINPUT_GAMEPAD_B);
}

TEST_F(HmclItemMenuTest, ItemStatesFollowTheSystemConditions) {
  struct Case {
    uint32_t enable, ready;
    int32_t taskWord;
    int32_t states[9];
  };
  // Services off puts items 1, 2 and 7 in state 2, a profile that is not ready does so to 2, 3 and
  // 7, and a nonzero task word to 7 alone. The conditions add up: the last row has all three,
  // giving 1, 2, 3 and 7. Item 6 stays at 3 throughout.
  const Case cases[] = {
      {1, 1, 0, {0, 0, 0, 0, 0, 0, 3, 0, 0}}, {0, 1, 0, {0, 2, 2, 0, 0, 0, 3, 2, 0}},
      {1, 0, 0, {0, 0, 2, 2, 0, 0, 3, 2, 0}}, {1, 1, 5, {0, 0, 0, 0, 0, 0, 3, 2, 0}},
      {0, 0, 1, {0, 2, 2, 2, 0, 0, 3, 2, 0}},
  };
  for (const Case& c : cases) {
    if (c.enable == 0) DisableSystemServices(GetGameRoot());
    profile_.ready = c.ready;
    gSystemTaskManager->downloadFailed = c.taskWord;
    Remake();
    for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(menu_->itemStates[k], c.states[k]) << k;
    for (int32_t k = 0; k < 9; ++k) {
      // State 0 alone gets the available colour; states 2 and 3 share the unavailable one.
      const int32_t record = c.states[k] == 0 ? hd::kMenuColourAvailable : hd::kMenuColourUnavailable;
      EXPECT_EQ(Tint(Part(hd::kItemHighlightParts + k, 2)), Colour(record, hd::kMenuColourScale)) << k;
      EXPECT_EQ(Tint(Part(hd::kItemPartnerParts + k, 1)), Colour(record, hd::kMenuColourScale)) << k;
    }
    // The setting lives on the game root and outlasts the menu, so it is put back before the next
    // case.
    EnableSystemServices(GetGameRoot());
  }
}

TEST_F(HmclItemMenuTest, UnavailableItemsExplainThemselvesWithTheLaterRuleWinning) {
  struct Case {
    uint32_t enable, ready;
    int32_t taskWord;
    int32_t item;
    int32_t text;
  };
  // The rules apply in the order services, profile, system task, and the last one that fits gives
  // the text. Item 2 with services off and the profile not ready shows the profile text; item 7
  // with the profile not ready and a task word of 1 shows the task text.
  const Case cases[] = {
      {0, 1, 0, 1, hd::kMenuServicesOffText}, {0, 0, 0, 2, hd::kProfileNotReadyText},
      {1, 0, 0, 3, hd::kProfileNotReadyText}, {1, 0, 1, 7, hd::kSystemTaskBusyText},
      {1, 1, 1, 7, hd::kSystemTaskBusyText},  {0, 1, 0, 7, hd::kMenuServicesOffText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    if (c.enable == 0) DisableSystemServices(GetGameRoot());
    profile_.ready = c.ready;
    gSystemTaskManager->downloadFailed = c.taskWord;
    Remake();
    Accept(c.item);
    EXPECT_EQ(menu_->step, HmclItemMenu::kStepAwaitNotice);
    EXPECT_EQ(menu_->listenState, 0);
    EXPECT_TRUE(HubShows(0, c.text));
    Answer(0);
    Frame();
    EXPECT_EQ(menu_->step, HmclItemMenu::kStepListening);
    EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
    EXPECT_EQ(menu_->state, 2);
    EnableSystemServices(GetGameRoot());
  }
}

TEST_F(HmclItemMenuTest, ItemSixIsAlwaysHiddenAndTheLayoutClosesUp) {
  // Starting on the hidden item 6 moves the cursor on to 7.
  Make(hd::kItemHiddenItem);
  EXPECT_EQ(menu_->CurrentItem(), 7);
  EXPECT_EQ(GetHmclStateId(), hd::kItemMenuState);
  EXPECT_EQ(GetHmclTask()->targetSet.targetTextId, hd::kItemTargetIds[7]);
  EXPECT_EQ(menu_->panelElement, 375);
  // The expected position of slot k, taken from run B. Both runs are laid out from these values:
  // with item 6 gone, item 7 moves up to slot 6 and item 8 to slot 7.
  const auto slot = [](int32_t k) { return float(1000 + hd::kItemLayoutRunB + k); };
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(menu_->savedLayout[k], slot(k));
    const uint32_t hidden = k == 6 ? 1u : 0u;
    EXPECT_EQ(Element(hd::kItemLayoutRunA + k).hidden, hidden);
    EXPECT_EQ(Element(hd::kItemLayoutRunB + k).hidden, hidden);
  }
  EXPECT_EQ(Element(hd::kItemLayoutRunB + 7).positionY, slot(6));
  EXPECT_EQ(Element(hd::kItemLayoutRunA + 8).positionY, slot(7));
  EXPECT_EQ(Element(hd::kItemLayoutRunB + 6).positionY, slot(6));  // item 6 keeps its value
  // The destructor writes the saved values back before the menu was active.
  DeleteHmclItemMenu(menu_, 1);
  menu_ = nullptr;
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(Element(hd::kItemLayoutRunA + k).positionY, slot(k));
    EXPECT_EQ(Element(hd::kItemLayoutRunB + k).positionY, slot(k));
  }
}

TEST_F(HmclItemMenuTest, StartItemsOutsideTheNineBeginAtTheFirst) {
  // One start below the range, the first one past its end, and one far beyond.
  for (int32_t start : {-3, 9, 40}) {
    Remake(start);
    EXPECT_EQ(menu_->CurrentItem(), 0) << start;
  }
}

TEST_F(HmclItemMenuTest, ThePadWrapsOverTheNineItemsSkippingItemSix) {
  Make();
  OpenFully();
  struct Step {
    uint32_t buttons;
    int32_t item;
  };
  // From item 0, previous wraps to 8 and next wraps back to 0. Going down again gives 8, then 7,
  // then 5 because 6 is skipped; next from 5 skips it the other way to 7.
  const Step steps[] = {{kPrevious, 8}, {kNext, 0},     {kPrevious, 8},
                        {kPrevious, 7}, {kPrevious, 5}, {kNext, 7}};
  for (const Step& s : steps) {
    Frame(s.buttons);
    EXPECT_EQ(menu_->CurrentItem(), s.item);
    EXPECT_EQ(GetHmclTask()->targetSet.targetTextId, hd::kItemTargetIds[s.item]);
    EXPECT_EQ(Part(hd::kItemHighlightParts + s.item, 3).hidden, 0u);
  }
}

TEST_F(HmclItemMenuTest, PlainItemsCloseTheMenuWithTheirChoice) {
  for (int32_t item : {0, 1, 5, 8}) {
    Remake();
    Accept(item);
    EXPECT_EQ(menu_->state, 3);
    FinishClosing();
    EXPECT_EQ(menu_->Accepted(), 1u);
    EXPECT_EQ(menu_->Choice(), item);
    // The chosen flag stays 0 for these items, although the menu was accepted; item 7 is the one
    // that raises it.
    EXPECT_EQ(GetItemMenuChosenFlag(menu_), 0u);
  }
}

TEST_F(HmclItemMenuTest, ItemSevensFinishQuestionGivesTheModeSwitchThreeOrTwo) {
  struct Case {
    uint32_t counter;
    int32_t ready;
    int32_t answer;  // -1: no question
    uint32_t chosen, confirmed;
    int32_t state;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 1, 3},   // confirmed: both flags, mode 3
      {1, 1, 0, 0, 0, 2},   // declined: the menu takes input again
      {0, 1, -1, 1, 0, 3},  // the counter has not reached: chosen at once, mode 2
      {1, 0, -1, 1, 0, 3},  // the notice panel not ready: the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // A nonzero counter in the table becomes data version 2 and zero becomes 1. The question comes
    // up only with version 2 and a ready notice panel.
    gSystemTaskManager->dataVersion = c.counter != 0 ? 2 : 1;
    Remake();
    ASSERT_NE(menu_->companion, nullptr);
    menu_->companion->ready = c.ready;
    Accept(7);
    if (c.answer >= 0) {
      EXPECT_EQ(menu_->step, HmclItemMenu::kStepAwaitFinishAnswer);
      EXPECT_TRUE(HubShows(2, hd::kFinishQuestionText));
      menu_->companion->done = 1;
      Frame();
      EXPECT_EQ(menu_->step, HmclItemMenu::kStepAwaitFinishAnswer);  // no answer yet
      Answer(c.answer);
      Frame();
    }
    EXPECT_EQ(menu_->state, c.state);
    EXPECT_EQ(GetItemMenuChosenFlag(menu_), c.chosen);
    EXPECT_EQ(GetItemMenuConfirmedFlag(menu_), c.confirmed);
    if (c.answer == 1) {
      EXPECT_EQ(menu_->lastSignal, hd::kFinishSignal);
      EXPECT_EQ(GetHmclStateId(), 1);
    }
    if (c.answer == 0) {
      // Declining must clear the panel's finish request, because a listening menu that finds it
      // set asks the question again.
      EXPECT_EQ(menu_->companion->done, 0);
      EXPECT_EQ(menu_->step, HmclItemMenu::kStepListening);
      EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
    }
  }
}

TEST_F(HmclItemMenuTest, TheNoticePanelsFinishRequestAsksTheQuestion) {
  Make();
  OpenFully();
  // The panel's request alone raises the question, without item 7 being accepted.
  menu_->companion->done = 1;
  Frame();
  EXPECT_EQ(menu_->step, HmclItemMenu::kStepAwaitFinishAnswer);
  EXPECT_EQ(menu_->listenState, 0);
  EXPECT_TRUE(HubShows(2, hd::kFinishQuestionText));
}

TEST_F(HmclItemMenuTest, ItemTwosProfileQuestion) {
  for (uint32_t ready : {1u, 0u}) {
    Remake();
    menu_->companion->ready = 1;
    Accept(2);
    ASSERT_EQ(menu_->step, HmclItemMenu::kStepAwaitProfileAnswer);
    EXPECT_TRUE(HubShows(0, hd::kProfileQuestionText));
    // Readiness changes after the question is up, so the outcome shows that the menu checks the
    // profile again when the answer arrives.
    profile_.ready = ready;
    Answer(0);
    Frame();
    if (ready == 1) {
      EXPECT_EQ(menu_->state, 3);
      EXPECT_EQ(GetHmclStateId(), 1);
    } else {
      EXPECT_EQ(menu_->step, HmclItemMenu::kStepAwaitNotice);
      EXPECT_TRUE(HubShows(0, hd::kProfileNotReadyText));
    }
    // Left at 0, this would make item 2 unavailable in the menu rebuilt below, and accepting it
    // would show a notice instead of closing.
    profile_.ready = 1;
  }
  // Without the notice panel's confirmation item 2 closes at once.
  Remake();
  Accept(2);
  EXPECT_EQ(menu_->state, 3);
}

TEST_F(HmclItemMenuTest, ItemThreeRunsTheSubScreenUntilItIsDone) {
  Make();
  OpenFully();
  Accept(3);
  EXPECT_EQ(menu_->step, HmclItemMenu::kStepSubScreen);
  LeaderboardScreen* sub = menu_->subScreen;
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->group, hd::kSubScreenHeapArg);
  EXPECT_EQ(menu_->companion->visible, 0);
  EXPECT_EQ(menu_->listenState, 0);
  EXPECT_EQ(Part(hd::kItemHighlightParts + 3, 0).hidden, 1u);
  DrawManager manager;
  gDrawManager = &manager;
  menu_->JobRun();
  // Each JobRun with a draw manager shows the sub-screen once; the two further runs bring the
  // count to three.
  EXPECT_EQ(sub->shownCount, 1);
  // Opened and shown three times: ready, but not yet closed.
  sub->opened = 1;
  menu_->JobRun();
  menu_->JobRun();
  Frame();
  EXPECT_EQ(menu_->step, HmclItemMenu::kStepSubScreen);
  // The finished flag is what ends the sub-screen step; the frame before, opened and shown three
  // times without it, left the menu waiting.
  sub->finished = 1;
  Frame();
  EXPECT_EQ(menu_->step, HmclItemMenu::kStepListening);
  EXPECT_EQ(menu_->subScreen, nullptr);
  EXPECT_EQ(menu_->companion->visible, 1);
  EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
  EXPECT_EQ(Part(hd::kItemHighlightParts + 3, 0).hidden, 0u);
}

TEST_F(HmclItemMenuTest, ItemFourWaitsForTheProfilesSystemOperation) {
  Make();
  OpenFully();
  // Set before the item is accepted, so the system UI already counts as showing when the menu
  // begins to wait for it to go away.
  profile_.up = 1;
  Accept(4);
  EXPECT_EQ(profile_.started, 1);
  EXPECT_EQ(profile_.startedFor, 0u);
  EXPECT_EQ(menu_->step, HmclItemMenu::kStepAwaitProfileUi);
  Frame();
  EXPECT_EQ(menu_->step, HmclItemMenu::kStepAwaitProfileUi);
  profile_.up = 0;
  Frame();
  EXPECT_EQ(menu_->step, HmclItemMenu::kStepListening);
  EXPECT_EQ(menu_->state, 2);
  EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
}

TEST_F(HmclItemMenuTest, BackingOutAsksFirstWhenTheServicesAreOn) {
  struct Case {
    uint32_t enable;
    int32_t answer;
    int32_t state;
  };
  // With services on the menu asks, and answer 1 leaves while 0 returns to the active state. With
  // services off it goes straight to state 4; -1 marks that no question is expected.
  for (const Case c : {Case{1, 1, 4}, Case{1, 0, 2}, Case{0, -1, 4}}) {
    if (c.enable == 0) DisableSystemServices(GetGameRoot());
    Remake();
    Frame(hd::kMenuBackButton);
    if (c.answer >= 0) {
      EXPECT_EQ(menu_->step, HmclItemMenu::kStepAwaitBackAnswer);
      EXPECT_TRUE(HubShows(2, hd::kItemBackText));
      Answer(c.answer);
      Frame();
    }
    EXPECT_EQ(menu_->state, c.state);
    if (c.state == 4) {
      EXPECT_EQ(GetHmclStateId(), 0);
      FinishClosing();
      // Backing out also finishes the menu, so Accepted is what tells it from a closing with a
      // choice.
      EXPECT_EQ(menu_->Accepted(), 0u);
    }
    EnableSystemServices(GetGameRoot());
  }
}

TEST_F(HmclItemMenuTest, DrawingNeedsTheDrawManager) {
  Make();
  OpenFully();
  // No draw manager is set yet, so this run must leave the panel's draw count at 0.
  menu_->JobRun();
  EXPECT_EQ(menu_->companion->draws, 0u);
  DrawManager manager;
  gDrawManager = &manager;
  menu_->JobRun();
  const float opacity = menu_->fade.Current() * hd::kMenuOpacityScale;
  EXPECT_EQ(menu_->companion->draws, 1u);
  EXPECT_EQ(Node(menu_->panelElement).colourFactors[3], opacity);
  EXPECT_EQ(Node(hd::kItemTitleElement).colourFactors[3], opacity);
}

TEST_F(HmclItemMenuTest, WithoutItsNoticePanelOrSubScreenTheMenuStillRuns) {
  // The heap is used up before the menu is made, so its notice panel cannot be allocated, nor the
  // sub-screen later on.
  ExhaustLastHeap();
  Make();
  EXPECT_EQ(menu_->companion, nullptr);
  OpenFully();
  DrawManager manager;
  gDrawManager = &manager;
  menu_->JobRun();
  Frame();
  EXPECT_EQ(menu_->step, HmclItemMenu::kStepListening);  // no finish request without the panel
  // Item 3's sub-screen cannot be had: it counts as ended at once.
  Accept(3);
  EXPECT_EQ(menu_->subScreen, nullptr);
  Frame();
  EXPECT_EQ(menu_->step, HmclItemMenu::kStepListening);
  EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
  // Item 7 takes its direct path.
  Accept(7);
  EXPECT_EQ(menu_->state, 3);
  EXPECT_EQ(GetItemMenuChosenFlag(menu_), 1u);
  EXPECT_EQ(GetItemMenuConfirmedFlag(menu_), 0u);
  // Asking for the flag without a menu gives 0.
  EXPECT_EQ(GetItemMenuChosenFlag(nullptr), 0u);
}

}  // namespace

namespace {

TEST_F(HmclItemMenuTest, AMenuWithoutASceneStillRuns) {
  DropScene();
  Make(2);
  EXPECT_EQ(menu_->sceneObject, nullptr);
  OpenFully();
  // Moves from item 2 to 3, so navigation also runs with no scene parts to update.
  Frame(kNext);
  DrawManager manager;
  gDrawManager = &manager;
  menu_->JobRun();
  Accept(3);
  menu_->subScreen->opened = menu_->subScreen->finished = 1;
  // Written directly in place of three drawing runs, so the next frame can end the sub-screen.
  menu_->subScreen->shownCount = 3;
  Frame();
  EXPECT_EQ(menu_->step, HmclItemMenu::kStepListening);
  // Deleted inside the test so that the destructor, which writes layout values back, also runs
  // without a scene; the pointer is then cleared so TearDown does not delete the menu twice.
  DeleteHmclItemMenu(menu_, 1);
  menu_ = nullptr;
}

}  // namespace
