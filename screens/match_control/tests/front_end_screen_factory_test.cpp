// The mode set-up with the boot's screen factory: its states open the front
// end's screens (the three-choice menu, the entry search with the chosen
// session kind, the record selection, the online session screen, the
// session join screen), they share one status panel and mode set-up
// context, and the owner walks its states on the real screens' done test,
// exit codes and selections; the online scene's screen is the session
// exchange screen; without the factory the least forms stand in.
#include "screens/frontend/screens/front_end_screen_factory.h"

#include <gtest/gtest.h>

#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/indexed_registry.h"
#include "match/ring/front_end_link.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/online_layer.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xnet.h"
#include "screens/controller_registry_item.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_screen.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/player_record_session.h"
#include "screens/frontend/screens/choice_menu_screen.h"
#include "screens/frontend/screens/entry_search_screen.h"
#include "screens/frontend/screens/online_session_screen.h"
#include "screens/frontend/screens/record_select_screen.h"
#include "screens/frontend/screens/session_exchange_screen.h"
#include "screens/frontend/screens/session_join_screen.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/modesetup/online_sequences.h"
#include "screens/match_control/tests/online_layer_fixture.h"
#include "screens/records/persistent_records.h"
#include "ui/input/controller_device.h"
#include "ui/input/input_focus.h"
#include "ui/input/pad_input_boot.h"

namespace {

namespace fds = frontend_data;

class ScreenFactoryTest : public match_test::OnlineLayerFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    manager_test::CreateHmclTask();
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
    DeleteCurrentSequence();
    RemoveFrontEndScreenFactory();
    FreeOnlineSideObject();
    DestroyPlayerRecordSession();
    TakeDownOnlineLayer();
    MatchFixture::TearDown();
  }

  static FrontEndScreen* Current(OnlineMenuSequence* s) {
    return dynamic_cast<FrontEndScreen*>(s->screens[s->state].screen);
  }
  // The screen reaches its done test the way the base does: state 5, its
  // first parameter finished, an idle step code and settled frames.
  static void Finish(FrontEndScreen* screen, int32_t exitCode, int32_t selection) {
    ASSERT_NE(screen, nullptr);
    SetObjectClosed(screen);
    screen->params.elements[0].finished = 1;
    screen->stepCode = fds::kStepIdle;
    screen->frameCounter = fds::kScreenSettledFrames + 1;
    screen->exitCode = exitCode;
    screen->SetScreenParam(selection);
  }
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

// The online screens' record screens work on the current persistent
// record: the online menu makes the working block when the front end has
// freed its own, and leaves it for the front end that comes back; a block
// that is there is kept.
// The online menu makes a working record block for its record screens and
// frees it with the mode, so each menu (the one after a match too) has one
// of its own.
TEST_F(ScreenFactoryTest, TheOnlineMenuHasAWorkingRecordBlockForItsRecordScreens) {
  PersistentRecordBlock* const saved = gWorkingRecordBlock;
  gWorkingRecordBlock = nullptr;
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(gWorkingRecordBlock, nullptr);
  SequenceDelete(s, 1);
  EXPECT_EQ(gWorkingRecordBlock, nullptr);
  OnlineMenuSequence* again = MakeMenu(0);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(gWorkingRecordBlock, nullptr);
  SequenceDelete(again, 1);
  EXPECT_EQ(gWorkingRecordBlock, nullptr);
  gWorkingRecordBlock = saved;
}

// The screens' set-up context lives across the online mode's sequences and
// the matches between them, which re-carve the last heap: its selection is
// not on that heap, so a host's record selection after a match reads the
// mode and player count the screens wrote, not what the match left there.
TEST_F(ScreenFactoryTest, TheSetUpContextsSelectionIsNotOnTheLastHeap) {
  ModeSetupContext* context = FrontEndSetupContext();
  ASSERT_NE(context, nullptr);
  ASSERT_NE(context->selection, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(context->selection), 0u);
  EXPECT_EQ(GetSelectionMode(context->selection), fds::kSelectionModeDefault);
  EXPECT_EQ(FrontEndSetupContext(), context);
}

TEST_F(ScreenFactoryTest, WithoutTheFactoryTheLeastFormsStandIn) {
  RemoveFrontEndScreenFactory();
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->screens[2].screen, nullptr);
  EXPECT_EQ(Current(s), nullptr);
  EXPECT_EQ(s->screens[2].screen->screenKind, 2);
}

// A player's pad drives the online menu's screens as the game runs them:
// the pad input's registry polls the scripted pad each frame, the screens'
// navigation parts read it once their screen is active, and the owner
// follows their exits.
// The console pad's button bits.
constexpr uint16_t kPadUp = 0x0001;
constexpr uint16_t kPadDown = 0x0002;
constexpr uint16_t kPadA = 0x1000;
constexpr uint16_t kPadB = 0x2000;

class ScreenPadTest : public ScreenFactoryTest {
 protected:
  void SetUp() override {
    ScreenFactoryTest::SetUp();
    zorn::xapi::ResetInputForTests();
    // The player's profile has an online account unless a test says not.
    zorn::xapi::ResetConfigForTests();
    zorn::xapi::SetSigninStateSilently(0, eXUserSigninState_SignedInToLive);
    InputFocusLevel.store(0);
    InstallRegistryItem();
    BootPadInput();
    ASSERT_NE(gIndexedRegistry, nullptr);
  }
  void TearDown() override {
    DeleteCurrentSequence();
    ReleasePadHolders();
    if (gIndexedRegistry != nullptr) DeleteIndexedRegistry(gIndexedRegistry, 1);
    SetRegistryItemType(nullptr);
    zorn::xapi::ResetInputForTests();
    zorn::xapi::ResetConfigForTests();
    ScreenFactoryTest::TearDown();
  }
  // One game frame with pad 0 holding `buttons`.
  static void Frame(uint16_t buttons = 0) {
    XINPUT_GAMEPAD pad;
    pad.wButtons = buttons;
    zorn::xapi::SetScriptedPad(0, pad);
    EngineUpdate();
  }
  // A press: one frame down, one frame up.
  static void Press(uint16_t buttons) {
    Frame(buttons);
    Frame();
  }
  // Frames until `done` holds; false when it did not within the bound.
  template <typename Done>
  static bool FramesUntil(Done done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
};

TEST_F(ScreenPadTest, ThePadMovesTheChoiceMenuAndItsConfirmationOpensTheEntrySearch) {
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  auto* menu = dynamic_cast<ChoiceMenuScreen*>(s->screens[2].screen);
  ASSERT_NE(menu, nullptr);
  // A press while the menu still opens is not read.
  Press(kPadDown);
  EXPECT_EQ(menu->GetSelection(), 0);
  ASSERT_TRUE(FramesUntil([&] { return menu->state == 2 && menu->listenState == 2; }));
  // Down twice moves to the last choice and wraps to the first, up goes
  // back to the last, then down to choice 0 and 1.
  Press(kPadDown);
  EXPECT_EQ(menu->GetSelection(), 1);
  Press(kPadDown);
  EXPECT_EQ(menu->GetSelection(), 2);
  Press(kPadUp);
  EXPECT_EQ(menu->GetSelection(), 1);
  // A confirms choice 1: the menu leaves with it, takes no further press,
  // and the owner opens the entry search in session kind 2.
  Press(kPadA);
  EXPECT_EQ(menu->exitCode, screen_exit::kChoice);
  EXPECT_EQ(menu->listenState, 0);
  Press(kPadDown);
  EXPECT_EQ(menu->GetSelection(), 1);
  ASSERT_TRUE(FramesUntil([&] { return s->state == 3; }));
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kSessionKind], 2u);
  auto* search = dynamic_cast<EntrySearchScreen*>(s->screens[3].screen);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->screenVariant, 2);
  ASSERT_TRUE(FramesUntil([&] { return search->state == 2; }));
  Frame();
  Frame();
  EXPECT_EQ(search->listenState, 2);
}

// A profile signed in locally only lacks the online privileges: the online
// choices refuse A with their notice, the menu stays and answers, and B
// backs out of it.
TEST_F(ScreenPadTest, WithoutAnOnlineAccountTheOnlineChoicesRefuseAAndBLeaves) {
  zorn::xapi::SetSigninStateSilently(0, eXUserSigninState_SignedInLocally);
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  auto* menu = dynamic_cast<ChoiceMenuScreen*>(s->screens[2].screen);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return menu->state == 2 && menu->listenState == 2; }));
  for (int32_t choice = 0; choice < 2; ++choice) {
    EXPECT_EQ(menu->GetSelection(), choice);
    Press(kPadA);
    EXPECT_EQ(menu->exitCode, screen_exit::kNone) << choice;
    Frame();
    EXPECT_EQ(s->state, 2) << choice;
    EXPECT_EQ(s->screens[3].screen, nullptr) << choice;
    ASSERT_TRUE(FramesUntil([&] { return menu->listenState == 2 && menu->stepCode == fds::kStepIdle; }));
    Press(kPadDown);
  }
  Press(kPadB);
  EXPECT_EQ(menu->exitCode, screen_exit::kBack);
}

}  // namespace
