// The mode set-up with the boot's screen factory: its states open the front
// end's screens (the three-choice menu, the entry search with the chosen
// session kind, the record selection, the online session screen, the
// session join screen), they share one status panel and mode set-up
// context, and the owner walks its states on the real screens' done test,
// exit codes and selections; the online scene's screen is the session
// exchange screen; without the factory the least forms stand in.
#include "ui/frontend/screens/front_end_screen_factory.h"

#include <gtest/gtest.h>

#include "engine/core/heap_indices.h"
#include "flow/manager/display_slot_hub.h"
#include "flow/manager/hmcl_root.h"
#include "flow/manager/hmcl_task.h"
#include "flow/manager/manager_data.h"
#include "flow/manager/request_hub.h"
#include "flow/match/match_data.h"
#include "flow/match/match_hub.h"
#include "flow/match/modesetup/online_sequences.h"
#include "flow/match/tests/match_test_support.h"
#include "match/ring/front_end_link.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/online_layer.h"
#include "runtime/xapi/xnet.h"
#include "ui/frontend/frontend_command_object.h"
#include "ui/frontend/frontend_data.h"
#include "ui/frontend/frontend_screen.h"
#include "ui/frontend/list_state_panel.h"
#include "ui/frontend/mode_setup_context.h"
#include "ui/frontend/player_record_session.h"
#include "ui/frontend/screens/choice_menu_screen.h"
#include "ui/frontend/screens/entry_search_screen.h"
#include "ui/frontend/screens/online_session_screen.h"
#include "ui/frontend/screens/record_select_screen.h"
#include "ui/frontend/screens/session_exchange_screen.h"
#include "ui/frontend/screens/session_join_screen.h"

namespace {

namespace fds = frontend_data;

class ScreenFactoryTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    HmclRootParams params{int32_t(HeapIndex44()), 0, 1};
    CreateHmclRoot(1, &params);
    AttachHmclTask(params.heapIndex, manager_data::kTaskFrameGroup, manager_data::kTaskJobGroup, 1);
    CreateDisplaySlotHub(44);
    zorn::xapi::ResetNetForTests();
    ResetOnlineScreenLogForTests();
    gFrontEndLinkHolder = &holder_;
    OnlineLayerCreate();
    EnsureRequestHub(0, match_data::kHubJobGroup);
    gFrontEndState = &frontEnd_;
    InstallFrontEndScreenFactory();
  }
  void TearDown() override {
    if (SequenceTrackerRef != nullptr && SequenceTrackerRef->current != nullptr)
      SequenceDelete(SequenceTrackerRef->current, 1);
    RemoveFrontEndScreenFactory();
    FreeOnlineSideObject();
    DestroyPlayerRecordSession();
    DestroyOperationWatcher();
    gFrontEndState = nullptr;
    DestroyOnlineRecordHolder();
    OnlineLayerDestroy(1);
    gFrontEndLinkHolder = nullptr;
    zorn::xapi::ResetNetForTests();
    MatchFixture::TearDown();
  }

  OnlineMenuSequence* MakeMenu(int32_t entry) {
    return CreateSequence10(AllocHeapBlock(uint32_t(sizeof(OnlineMenuSequence)), kAllocObject), entry);
  }
  static FrontEndScreen* Current(OnlineMenuSequence* s) {
    return dynamic_cast<FrontEndScreen*>(s->screens[s->state].screen);
  }
  // The screen reaches its done test the way the base does: state 5, its
  // first parameter finished, an idle step code and settled frames.
  static void Finish(FrontEndScreen* screen, int32_t exitCode, int32_t selection) {
    ASSERT_NE(screen, nullptr);
    SetObjectState5(screen);
    screen->params.elements[0].finished = 1;
    screen->stepCode = fds::kStepIdle;
    screen->frameCounter = fds::kScreenSettledFrames + 1;
    screen->exitCode = exitCode;
    screen->SetScreenParam(selection);
  }

  FrontEndLink stage_;
  FrontEndState frontEnd_{0};
  FrontEndLinkHolder holder_{0, &stage_};
};

TEST_F(ScreenFactoryTest, TheModeSetUpWalksTheFrontEndsScreens) {
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->state, 2);
  auto* menu = dynamic_cast<ChoiceMenuScreen*>(s->screens[2].screen);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->statusPanel, FrontEndStatusPanel());
  // Not done yet: the owner waits.
  OnlineMenuStep(s);
  EXPECT_EQ(s->state, 2);

  // Choice 1 of the menu: session kind 2, the entry search in that mode.
  Finish(Current(s), screen_exit::kChoice, 1);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, 3);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kSessionKind], 2u);
  auto* search = dynamic_cast<EntrySearchScreen*>(s->screens[3].screen);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->screenVariant, 2);
  EXPECT_EQ(search->statusPanel, FrontEndStatusPanel());
  EXPECT_EQ(search->selectionBlock, FrontEndSetupContext()->selection);

  // Its item 2 goes on to the record selection.
  Finish(Current(s), screen_exit::kChoice, 2);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, 4);
  ASSERT_NE(dynamic_cast<RecordSelectScreen*>(s->screens[4].screen), nullptr);

  // Back: the entry search again, given the item chosen before.
  Finish(Current(s), screen_exit::kBack, 0);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, 3);
  search = dynamic_cast<EntrySearchScreen*>(s->screens[3].screen);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->GetSelection(), 2);

  // Item 0 goes to state 5: the online session screen in the session kind,
  // on the shared panel and context.
  Finish(Current(s), screen_exit::kChoice, 0);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, 5);
  auto* session = dynamic_cast<OnlineSessionScreen*>(s->screens[5].screen);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->screenVariant, 2);
  EXPECT_EQ(session->statusPanel, FrontEndStatusPanel());
  EXPECT_EQ(session->ownerContext, FrontEndSetupContext());
  // Its choice starts the match.
  Finish(Current(s), screen_exit::kChoice, 0);
  OnlineMenuStep(s);
  EXPECT_EQ(s->state, 9);
  EXPECT_EQ(s->screens[5].screen, nullptr);
}

TEST_F(ScreenFactoryTest, TheMenusBackExitLeavesTheModeSetUp) {
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  Finish(Current(s), screen_exit::kBack, 0);
  OnlineMenuStep(s);
  EXPECT_EQ(s->state, 10);
  EXPECT_EQ(s->screens[2].screen, nullptr);
}

TEST_F(ScreenFactoryTest, TheSixthStateIsTheSessionJoinScreen) {
  OnlineMenuSequence* s = MakeMenu(2);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->state, 6);
  auto* join = dynamic_cast<SessionJoinScreen*>(s->screens[6].screen);
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->statusPanel, FrontEndStatusPanel());
  // Its back exit returns to the three-choice menu.
  Finish(join, screen_exit::kBack, 0);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, 2);
  EXPECT_NE(dynamic_cast<ChoiceMenuScreen*>(s->screens[2].screen), nullptr);
}

TEST_F(ScreenFactoryTest, TheOnlineScenesScreenIsTheSessionExchangeScreen) {
  OnlineScreenArgs args;
  args.sessionKind = 2;
  OnlineScreenBase* screen = BuildOnlineScreen(kOnlineSceneScreenKind, args);
  ASSERT_NE(dynamic_cast<SessionExchangeScreen*>(screen), nullptr);
  EXPECT_EQ(LastOnlineScreen(), screen);
  DeleteHeapObject(screen, 1);
}

TEST_F(ScreenFactoryTest, WithoutTheFactoryTheLeastFormsStandIn) {
  RemoveFrontEndScreenFactory();
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->screens[2].screen, nullptr);
  EXPECT_EQ(Current(s), nullptr);
  EXPECT_EQ(s->screens[2].screen->screenKind, 2);
}

}  // namespace
