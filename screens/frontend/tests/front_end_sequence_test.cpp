// The front end's top-menu sequence: the top-menu choices, the player pick
// and the mode switch that hands over to the next top-level sequence.
#include "screens/frontend/front_end_sequence.h"

#include <gtest/gtest.h>

#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/sequence.h"
#include "engine/records/gated_word.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/root_parts.h"
#include "engine/records/unlock_notices.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/category_ids.h"
#include "match/fighter/facade_cues.h"
#include "match/flow_statics.h"
#include "match/motion/sequence_part.h"
#include "match/ring/front_end_link.h"
#include "match/steps/front_end_overlay_port.h"
#include "match/steps/front_end_services.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/front_end_helpers_data.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/front_end_overlay_provider.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/states/hmcl_category_menu.h"
#include "screens/manager/states/hmcl_item_menu.h"
#include "screens/manager/states/menu_state_object.h"
#include "screens/manager/states/player_record_chooser.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/record_screen/record_screen.h"
#include "screens/records/persistent_records.h"
#include "screens/services/entry_record_table.h"
#include "screens/unlock_notice_writer.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/fixtures/records_writer.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace {

struct Created {
  int kind = -1;  // 2, 6, 8 (sequences), 'A', 'B' (screen sets)
  int32_t a = 0, b = 0, c = 0;
};
std::vector<Created> gCreated;

class FrontEndSequenceTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    // The match's front-end services reach the overlay through its port.
    SetFrontEndOverlayPort(FrontEndOverlayProvider());
    CreatePlayerRecordStore();
    holder_.link = &link_;
    gFrontEndLinkHolder = &holder_;
    gCreated.clear();
    FrontEndSequenceCreators creators;
    creators.screenTable = [] { gCreated.push_back({2}); };
    creators.fightScene = [] { gCreated.push_back({6}); };
    creators.sequenceSelectMenu = [] { gCreated.push_back({8}); };
    creators.screenSetA = [](int32_t a, int32_t b, int32_t c) { gCreated.push_back({'A', a, b, c}); };
    creators.screenSetB = [](int32_t a, int32_t b, int32_t c) { gCreated.push_back({'B', a, b, c}); };
    SetFrontEndSequenceCreators(creators);
    for (int32_t r = 0; r < 7; ++r) GetPlayerRecord(r)[PlayerRecordLayout::kInUseByte] = 0;
    // A front end whose player's profile was read: the record store is
    // marked signed in.
    gKeyedRecordRoot = ConstructKeyedRecordRoot(keyedMemory_);
    SetKeyedRecordStoreFlag(1);
  }
  void TearDown() override {
    gKeyedRecordRoot = nullptr;
    if (Sequence* current = SequenceTrackerRef != nullptr ? SequenceTrackerRef->current : nullptr) {
      DeleteHeapObject(current, 1);
    }
    if (CurrentSequencePart != nullptr) DeleteHeapObject(CurrentSequencePart, 1);
    SetFrontEndSequenceCreators({});
    gFrontEndLinkHolder = nullptr;
    DestroyPlayerRecordStore();
    SetFrontEndOverlayPort(nullptr);
    ManagerFixture::TearDown();
  }

  // The records step run: it starts the save flow without its question
  // (flow 2 from its first step, through the request hub) and waits.
  static void ExpectTheQuietSaveStarts(FrontEndSequence* s) {
    s->step = kFrontEndStartRecords;
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, kFrontEndAwaitRecords);
    EXPECT_EQ(s->flow.flowCode, 2);
    EXPECT_EQ(s->flow.flowStep, 0);
    EXPECT_EQ(s->flow.hubMode, 1u);
    EXPECT_EQ(s->flow.settled, 0u);
  }
  FrontEndSequence* Make(int32_t entryKind, int32_t entryArg) {
    void* memory = AllocHeapBlock(uint32_t(sizeof(FrontEndSequence)), kAllocObject);
    return memory != nullptr ? new (memory) FrontEndSequence(entryKind, entryArg) : nullptr;
  }
  static Sequence* Current() { return SequenceTrackerRef != nullptr ? SequenceTrackerRef->current : nullptr; }
  // Frames of the current sequence while it is `s`.
  void Frames(FrontEndSequence* s, int n) {
    for (int i = 0; i < n && Current() == s; ++i) s->OnFrameStart();
  }

  // An open step opens its record screen; the screen then reaches the
  // ending `phase` and kFrontEndAwaitRecordScreen takes it.
  static RecordScreen* RecordScreenEnding(FrontEndSequence* s, int32_t openStep, int32_t phase) {
    s->step = openStep;
    RunFrontEndStep(s);
    auto* screen = dynamic_cast<RecordScreen*>(s->owned[3]);
    if (screen == nullptr) return nullptr;
    screen->phase = phase;
    RunFrontEndStep(s);
    return screen;
  }

  FrontEndLink link_;
  FrontEndLinkHolder holder_;
  alignas(KeyedRecordRoot) unsigned char keyedMemory_[sizeof(KeyedRecordRoot)] = {};
};

TEST_F(FrontEndSequenceTest, ConstructionSetsTheModeTheSequencePartAndTheStartValues) {
  FrontEndSequence* s = Make(1, 5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Current(), s);
  EXPECT_EQ(GameModeWord, 7u);
  EXPECT_EQ(s->step, kFrontEndAwaitLink);
  EXPECT_EQ(s->nextMode, kFrontEndNoNextMode);
  EXPECT_EQ(s->pick.mode, PlayerPick::kNone);
  EXPECT_EQ(s->pick.playerIndex, -1);
  for (int32_t c : s->choices) EXPECT_EQ(c, -1);
  EXPECT_NE(CurrentSequencePart, nullptr);
  // Entry kind 3 keeps the part that exists.
  SequencePart* part = CurrentSequencePart;
  FrontEndSequence* t = Make(3, 0);
  EXPECT_EQ(CurrentSequencePart, part);
  t->nextMode = kFrontEndToOnlineMenu;  // hands the part on
  DeleteHeapObject(t, 1);
  EXPECT_EQ(CurrentSequencePart, part);
}

TEST_F(FrontEndSequenceTest, EachTopMenuChoiceMakesTheRightSequence) {
  GetPlayerRecord(2)[PlayerRecordLayout::kInUseByte] = 1;
  struct Case {
    int32_t choice;
    int32_t nextMode;
    int32_t pickMode;
    Created made;
  };
  const Case cases[] = {
      {1, kFrontEndToScreenSetB, 4, {'B', 4, 2, 1}},  // set B, the variant pick with the menu's player
      {2, kFrontEndToScreenSetA, 2, {'A', 1, 4, 0}},  // set A with the menu's player
      {3, kFrontEndToScreenSetB, 3, {'B', 2, 0, 0}},  // set B, the player resolved from the records in use
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.choice);
    gCreated.clear();
    link_.linkFlag = 0;
    FrontEndSequence* s = Make(1, 5);
    s->step = kFrontEndBuildTopMenu;
    Frames(s, 1);
    ASSERT_EQ(s->step, kFrontEndTopMenu);
    auto* menu = dynamic_cast<PlayerRecordChooser*>(s->owned[5]);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->mode, 1);
    Frames(s, 3);
    EXPECT_EQ(s->step, kFrontEndTopMenu);  // not done yet
    menu->outcome = k.choice;
    menu->selectedRecord = 4;
    menu->EnterClosed();
    Frames(s, 1);
    ASSERT_EQ(Current(), s);
    EXPECT_EQ(s->step, kFrontEndModeSwitch);
    EXPECT_EQ(s->nextMode, k.nextMode);
    EXPECT_EQ(s->pick.mode, k.pickMode);
    EXPECT_EQ(s->owned[5], nullptr);
    EXPECT_EQ(link_.linkFlag, 1);
    Frames(s, 5);
    EXPECT_EQ(Current(), nullptr);  // deleted, the next one made by its creator
    ASSERT_EQ(gCreated.size(), 1u);
    EXPECT_EQ(gCreated[0].kind, k.made.kind);
    EXPECT_EQ(gCreated[0].a, k.made.a);
    EXPECT_EQ(gCreated[0].b, k.made.b);
    EXPECT_EQ(gCreated[0].c, k.made.c);
  }
}

TEST_F(FrontEndSequenceTest, ChoiceFourGoesToTheFlowsAndOtherChoicesBuildTheMenuAgain) {
  for (int32_t choice : {4, 5, 0, -1}) {
    SCOPED_TRACE(choice);
    FrontEndSequence* s = Make(2, 6);
    s->step = kFrontEndBuildTopMenu;
    Frames(s, 1);
    auto* menu = dynamic_cast<PlayerRecordChooser*>(s->owned[5]);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->mode, 2);  // entry argument 6
    menu->outcome = choice;
    menu->EnterClosed();
    Frames(s, 1);
    EXPECT_EQ(s->owned[5], nullptr);
    if (choice == 4) {
      EXPECT_EQ(s->step, kFrontEndBuildModeMenu);
    } else {
      EXPECT_EQ(s->step, kFrontEndBuildTopMenu);
      Frames(s, 2);
      EXPECT_EQ(s->step, kFrontEndTopMenu);
      EXPECT_NE(s->owned[5], nullptr);
    }
    EXPECT_EQ(s->nextMode, kFrontEndNoNextMode);
    DeleteHeapObject(s, 1);
  }
  // Without the front-end link a done menu waits.
  gFrontEndLinkHolder = nullptr;
  FrontEndSequence* s = Make(1, 5);
  s->step = kFrontEndBuildTopMenu;
  Frames(s, 1);
  static_cast<PlayerRecordChooser*>(s->owned[5])->outcome = 1;
  static_cast<PlayerRecordChooser*>(s->owned[5])->EnterClosed();
  Frames(s, 3);
  EXPECT_EQ(s->step, kFrontEndTopMenu);
  EXPECT_NE(s->owned[5], nullptr);
}

TEST_F(FrontEndSequenceTest, TheModeSwitchCreatesParksOrWaits) {
  struct Case {
    int32_t mode;
    int created;  // -1: none, 0: a new FrontEndSequence
    bool deleted;
  };
  const Case cases[] = {{kFrontEndToScreenTable, 2, true},    {kFrontEndToFightScene, 6, true},
                        {kFrontEndToSequenceSelect, 8, true}, {kFrontEndToFrontEnd, 0, true},
                        {kFrontEndToOnlineMenu, -1, false},   {kFrontEndToNothing, -1, false},
                        {kFrontEndNoNextMode, -1, false},     {kFrontEndToRelaunch, -1, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    gCreated.clear();
    GetGameRootPart()->relaunchModeWord = 0;
    FrontEndSequence* s = Make(1, 0);
    s->step = kFrontEndModeSwitch;
    s->nextMode = k.mode;
    Frames(s, 1);  // the part goes idle in its first step, then the switch runs
    if (k.deleted) {
      if (k.created == 0) {
        // A new sequence (perhaps in the same block) in its first step.
        auto* next = dynamic_cast<FrontEndSequence*>(Current());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->entryKind, 8);
        EXPECT_EQ(next->entryArg, 0);
        DeleteHeapObject(next, 1);
      } else {
        EXPECT_EQ(Current(), nullptr);
        ASSERT_EQ(gCreated.size(), 1u);
        EXPECT_EQ(gCreated[0].kind, k.created);
      }
      continue;
    }
    ASSERT_EQ(Current(), s);
    EXPECT_TRUE(gCreated.empty());
    if (k.mode == kFrontEndToRelaunch) {
      EXPECT_EQ(s->step, kFrontEndIdle);                   // parked
      EXPECT_EQ(GetGameRootPart()->relaunchModeWord, 1u);  // the pump's relaunch word
    } else {
      EXPECT_EQ(s->step, kFrontEndModeSwitch);
    }
    DeleteHeapObject(s, 1);
  }
}

TEST_F(FrontEndSequenceTest, ModeFiveTakesTheItemMenusFlags) {
  struct Case {
    uint32_t chosen, confirmed;
    int32_t pickMode;
    int32_t a, b;
  };
  const Case cases[] = {{1, 1, 4, 3, 3}, {1, 0, 4, 3, 2}, {0, 1, 4, 2, 1}, {0, 0, 3, 0, 0}};
  for (const Case& k : cases) {
    gCreated.clear();
    FrontEndSequence* s = Make(1, 0);
    auto* items = NewHeapObject<HmclItemMenu>();
    ASSERT_NE(items, nullptr);
    items->resultChosen = int32_t(k.chosen);
    items->resultConfirmed = int32_t(k.confirmed);
    s->owned[0] = items;
    s->pick = {k.pickMode, 6};
    s->step = kFrontEndModeSwitch;
    s->nextMode = kFrontEndToScreenSetB;
    Frames(s, 3);
    ASSERT_EQ(gCreated.size(), 1u);
    EXPECT_EQ(gCreated[0].kind, 'B');
    EXPECT_EQ(gCreated[0].a, 6);
    EXPECT_EQ(gCreated[0].b, k.a);
    EXPECT_EQ(gCreated[0].c, k.b);
  }
}

TEST_F(FrontEndSequenceTest, ABusySequencePartDelaysTheSwitch) {
  class LongJob final : public SceneJob {
   public:
    int32_t Step() override { return 0; }
  };
  class LongFactory final : public SceneJobFactory {
   public:
    SceneJob* Create(int32_t) override { return NewHeapObject<LongJob>(); }
  };
  FrontEndSequence* s = Make(1, 0);
  SetPendingFactory(CurrentSequencePart, NewHeapObject<LongFactory>());
  s->step = kFrontEndModeSwitch;
  s->nextMode = kFrontEndToRelaunch;
  Frames(s, 5);
  EXPECT_EQ(s->step, kFrontEndModeSwitch);
}

TEST_F(FrontEndSequenceTest, ThePlayerPickIsResolvedOnlyWhenUnset) {
  struct Case {
    std::vector<int32_t> inUse;
    PlayerPick pick;
    int32_t hint;
    int32_t current;
    int32_t expect;
  };
  const Case cases[] = {
      {{0, 1}, {1, -1}, 0, 0, 2}, {{0, 1, 2, 3, 4, 5, 6}, {1, -1}, 0, 0, 0},  // all in use
      {{3, 5}, {2, -1}, 0, 0, 3}, {{}, {2, -1}, 0, 0, 0},
      {{4}, {3, -1}, 4, 1, 4},  // the hint
      {{1}, {3, -1}, 4, 1, 1},  // the current player
      {{5}, {3, -1}, 9, 2, 5},  // the first in use
      {{}, {3, -1}, 9, 2, 2},   // the current player word
      {{}, {0, -1}, 0, 0, 0},     {{}, {7, -1}, 0, 0, 0},
      {{}, {1, 6}, 0, 0, 6},  // set: unchanged
  };
  for (const Case& k : cases) {
    for (int32_t r = 0; r < 7; ++r) GetPlayerRecord(r)[PlayerRecordLayout::kInUseByte] = 0;
    for (int32_t r : k.inUse) GetPlayerRecord(r)[PlayerRecordLayout::kInUseByte] = 1;
    root_->head.words[RootHeadWord::kCurrentPlayer] = uint32_t(k.current);
    PlayerPick pick = k.pick;
    ResolvePlayerIndex(&pick, k.hint);
    EXPECT_EQ(pick.playerIndex, k.expect) << k.pick.mode << " hint " << k.hint;
  }
}

TEST_F(FrontEndSequenceTest, TheMainMenuChoicesMoveTheSequence) {
  struct Case {
    int32_t choice;
    uint32_t accepted;
    int32_t step;
    int32_t nextMode;
  };
  const Case cases[] = {{0, 1, kFrontEndBuildSecondMenu, kFrontEndNoNextMode},
                        {1, 1, kFrontEndBuildTopMenu, kFrontEndNoNextMode},
                        {5, 1, kFrontEndBuildSettingsMenu, kFrontEndNoNextMode},
                        {8, 1, kFrontEndRelaunch, kFrontEndNoNextMode},
                        {3, 1, kFrontEndModeMenu, kFrontEndNoNextMode},
                        {9, 1, kFrontEndModeMenu, kFrontEndNoNextMode},
                        {7, 1, kFrontEndModeSwitch, kFrontEndToScreenSetB},
                        {0, 0, kFrontEndModeSwitch, kFrontEndToScreenTable}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.choice << " accepted " << k.accepted);
    link_.linkFlag = 0;
    FrontEndSequence* s = Make(1, 0);
    s->step = kFrontEndBuildModeMenu;
    Frames(s, 1);
    auto* menu = dynamic_cast<HmclItemMenu*>(s->owned[0]);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(s->step, kFrontEndModeMenu);
    Frames(s, 2);
    EXPECT_EQ(s->step, kFrontEndModeMenu);  // not finished
    menu->finishedWord = 1;
    menu->acceptedWord = k.accepted;
    menu->choice = k.choice;
    s->OnFrameStart();
    EXPECT_EQ(s->step, k.step);
    EXPECT_EQ(s->nextMode, k.nextMode);
    EXPECT_EQ(link_.linkFlag, k.step == kFrontEndModeSwitch ? 1 : 0);
    if (k.choice == 7) {
      EXPECT_EQ(s->pick.mode, PlayerPick::kHintIfUsable);
    }
    DeleteHeapObject(s, 1);
  }
  // Choice 2 hands over to sequence 3.
  gCreated.clear();
  FrontEndSequenceCreators creators;
  creators.onlineMenuTransition = [] { gCreated.push_back({3}); };
  SetFrontEndSequenceCreators(creators);
  FrontEndSequence* s = Make(1, 0);
  s->step = kFrontEndBuildModeMenu;
  Frames(s, 1);
  auto* menu = static_cast<HmclItemMenu*>(s->owned[0]);
  menu->finishedWord = menu->acceptedWord = 1;
  menu->choice = 2;
  SequencePart* part = CurrentSequencePart;
  s->OnFrameStart();
  EXPECT_EQ(Current(), nullptr);
  ASSERT_EQ(gCreated.size(), 1u);
  EXPECT_EQ(gCreated[0].kind, 3);
  EXPECT_EQ(CurrentSequencePart, part);  // handed on to sequence 3
}

TEST_F(FrontEndSequenceTest, TheModeMenuKindFollowsTheEntryAndTheLastChoice) {
  struct Case {
    int32_t entryKind, entryArg, choice0, kind;
  };
  const Case cases[] = {{2, 0, -1, 1}, {3, 0, -1, 2}, {5, 5, -1, 1}, {5, 6, -1, 1},
                        {5, 0, -1, 7}, {1, 0, -1, 0}, {8, 0, -1, 0}, {1, 0, 4, 4}};
  for (const Case& k : cases) {
    FrontEndSequence* s = Make(k.entryKind, k.entryArg);
    s->choices[0] = k.choice0;
    s->step = kFrontEndBuildModeMenu;
    RunFrontEndStep(s);
    auto* menu = dynamic_cast<HmclItemMenu*>(s->owned[0]);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->kind, k.kind) << k.entryKind << " " << k.entryArg << " " << k.choice0;
    s->nextMode = kFrontEndToOnlineMenu;
    DeleteHeapObject(s, 1);
  }
}

// The front end comes back from a screen set: the leaving front end set the
// link's flag and the set kept its closing overlay held. The new front end's
// scene brings the stage side down with its opening at the start, step 1
// finishes the held overlay and brings the link up, and once the overlay
// has played out a front end with a named record builds its mode menu. The
// first front end (a link never left) keeps the link and the overlay alone.
TEST_F(FrontEndSequenceTest, AFrontEndComingBackFinishesTheHeldOverlayThenOpensItsModeMenu) {
  namespace md = manager_data;
  CreateOverlayAnim(md::kOverlayFrameGroup, md::kOverlayJobGroup, int32_t(LastHeapIndex()));
  ASSERT_NE(gOverlayAnim, nullptr);
  GetPlayerRecord(0)[PlayerRecordLayout::kInUseByte] = 'Q';
  struct Case {
    int32_t entryKind, entryArg, linkFlag;
    int32_t overlayAfter;  // the overlay's state after step 1
    int32_t menuStep;      // where step 6 goes with a record in use
  };
  // Held (4) is finished into its outro (5); a first front end leaves it.
  const Case cases[] = {{4, 0, 1, 5, kFrontEndBuildModeMenu},
                        {5, 5, 1, 5, kFrontEndBuildTopMenu},
                        {0, 0, 0, 4, kFrontEndBuildModeMenu}};
  for (const Case& k : cases) {
    link_.linkState = 3;
    link_.linkFlag = k.linkFlag;
    gOverlayAnim->state = OverlayAnim::kOverlayCovering;
    FrontEndSequence* s = Make(k.entryKind, k.entryArg);
    s->OnFrameStart();  // the scene's first step, then step 0
    EXPECT_EQ(s->step, kFrontEndAwaitLinkReady);
    EXPECT_EQ(link_.linkState, k.linkFlag != 0 ? 0 : 3) << k.entryKind;
    EXPECT_EQ(link_.linkFlag, 0);
    s->OnFrameStart();  // step 1
    if (k.linkFlag != 0) {
      EXPECT_EQ(s->step, kFrontEndAwaitLinkReady) << "the stage side comes up first";
      s->OnFrameStart();
    }
    EXPECT_EQ(link_.linkState, 3);
    EXPECT_EQ(gOverlayAnim->state, k.overlayAfter) << k.entryKind;
    // The services' check (2) and the record count (6).
    for (int i = 0; i < 4 && s->step != k.menuStep; ++i) s->OnFrameStart();
    EXPECT_EQ(s->step, k.menuStep) << k.entryKind;
    if (k.menuStep == kFrontEndBuildModeMenu) {
      s->OnFrameStart();
      EXPECT_EQ(s->step, kFrontEndBuildModeMenu) << "the overlay still plays";
      gOverlayAnim->state = OverlayAnim::kOverlayIdle;
      s->OnFrameStart();
      EXPECT_EQ(s->step, kFrontEndModeMenu);
      EXPECT_NE(dynamic_cast<HmclItemMenu*>(s->owned[0]), nullptr);
    }
    s->nextMode = kFrontEndToOnlineMenu;
    DeleteHeapObject(s, 1);
  }
  gOverlayAnim->state = OverlayAnim::kOverlayIdle;
}

TEST_F(FrontEndSequenceTest, StepsPollingAnEmptyMenuSlotGoBackToTheirBuildStep) {
  FrontEndSequence* s = Make(1, 0);
  for (auto [poll, build] : {std::pair{kFrontEndModeMenu, kFrontEndBuildModeMenu},
                             std::pair{kFrontEndSecondMenu, kFrontEndBuildSecondMenu},
                             std::pair{kFrontEndListMenu, kFrontEndBuildListMenu}}) {
    s->step = poll;
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, build);
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, poll) << "built again";
  }
  ApplyTopMenuChoice(s);  // step 22 without its menu
  EXPECT_EQ(s->step, kFrontEndBuildTopMenu);
}

// The second menu's rows are rows of the base scene: each row's highlight
// is a part of display slot 0's 2D object, shown for the cursor's row
// alone, and a cursor move carries it to the next row.
TEST_F(FrontEndSequenceTest, TheSecondMenuShowsItsCursorRowOnTheBaseScene) {
  CreateDisplaySlotHub(ManagerHeapIndex());
  ASSERT_NE(gDisplaySlotHub, nullptr);
  manager_test::Deliver(gDisplaySlotHub, fixtures::WriteHubPack({}));
  Object2D* scene = GetDisplaySlotObject(gDisplaySlotHub, 0);
  ASSERT_NE(scene, nullptr);
  const auto hiddenParts = [scene] {
    std::vector<int32_t> hidden;
    for (int32_t part = 0; part < scene->nodeCount; ++part) {
      const Scene2DElement* state = Object2DPartState(scene, part, 0);
      if (state != nullptr && state->hidden != 0) hidden.push_back(part);
    }
    return hidden;
  };
  ASSERT_TRUE(hiddenParts().empty());
  FrontEndSequence* s = Make(1, 0);
  s->step = kFrontEndBuildSecondMenu;
  RunFrontEndStep(s);
  auto* menu = dynamic_cast<HmclCategoryMenu*>(s->owned[1]);
  ASSERT_NE(menu, nullptr);
  const std::vector<int32_t> first = hiddenParts();
  EXPECT_EQ(first.size(), size_t(manager_data::kSecondMenuRows - 1));
  EXPECT_GE(menu->setup.titleElement, 0);
  menu->state = 2;
  menu->listenState = 1;
  menu->enableB = 1;
  menu->pressed = front_end_helpers_data::kButtonMaskTable[0][2];  // down
  MoveCategoryCursor(menu);
  const std::vector<int32_t> second = hiddenParts();
  EXPECT_EQ(second.size(), first.size());
  EXPECT_NE(second, first);
  s->nextMode = kFrontEndToOnlineMenu;
  DeleteHeapObject(s, 1);
  DestroyDisplaySlotHub();
}

TEST_F(FrontEndSequenceTest, TheSecondAndListMenusAnswer) {
  FrontEndSequence* s = Make(1, 0);
  struct Case {
    uint32_t accepted;
    int32_t choice;
    int32_t step;
  };
  const Case second[] = {{1, 0, kFrontEndOpenListRecord}, {1, 4, kFrontEndOpenListRecord},
                         {1, 5, kFrontEndBuildListMenu},  {1, 6, kFrontEndOpenRecordList},
                         {1, 7, kFrontEndSecondMenu},     {0, 2, kFrontEndBuildModeMenu}};
  for (const Case& k : second) {
    s->step = kFrontEndBuildSecondMenu;
    RunFrontEndStep(s);
    auto* menu = dynamic_cast<HmclCategoryMenu*>(s->owned[1]);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->setup.rowCount, manager_data::kSecondMenuRows);
    menu->finishedWord = 1;
    menu->acceptedWord = k.accepted;
    menu->choice = k.choice;
    menu->resultValue = 1234;
    s->chosenEntryValue = 512;
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, k.step) << k.choice;
    EXPECT_EQ(s->choices[1], k.accepted ? k.choice : -1);
    EXPECT_EQ(s->chosenEntryValue, k.step == kFrontEndOpenListRecord ? 1234 : 512);
  }
  const Case list[] = {
      {1, 3, kFrontEndOpenListRecord}, {1, 9, kFrontEndListMenu}, {0, 1, kFrontEndBuildSecondMenu}};
  for (const Case& k : list) {
    s->step = kFrontEndBuildListMenu;
    RunFrontEndStep(s);
    auto* menu = dynamic_cast<HmclCategoryMenu*>(s->owned[2]);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->setup.rowCount, manager_data::kListMenuEntries);
    EXPECT_EQ(menu->setup.titleElement, manager_data::kListMenuHeader[1]);
    for (int32_t e = 0; e < manager_data::kListMenuEntries; ++e) {
      EXPECT_EQ(menu->setup.layoutRunA[e], manager_data::kListMenuBlockBase[0] + e);
      EXPECT_EQ(menu->setup.targetIds[e], manager_data::kListMenuBlockBase[4] + e);
      const int32_t state =
          TestIdFlag(manager_data::kListMenuIds[e], 1) == 0 ? manager_data::kListMenuUnavailable : 0;
      EXPECT_EQ(menu->setup.rowStates[e], state);
    }
    menu->finishedWord = 1;
    menu->acceptedWord = k.accepted;
    menu->choice = k.choice;
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, k.step) << k.choice;
    EXPECT_EQ(s->choices[2], k.accepted ? k.choice : -1);
  }
  // The list menu starts at the last choice.
  s->choices[2] = 4;
  s->step = kFrontEndBuildListMenu;
  RunFrontEndStep(s);
  EXPECT_EQ(static_cast<HmclCategoryMenu*>(s->owned[2])->setup.startRow, 4);
}

TEST_F(FrontEndSequenceTest, TheServiceCheckShowsANoticeOrGoesOnToTheRecords) {
  ClearFacadeRecords();
  CreateRequestHub(manager_data::kRequestHubJobGroup);
  ASSERT_NE(gRequestHub, nullptr);
  // The record store holds one unlocked id not yet announced: its notice
  // reaches the request hub.
  InstallUnlockNoticeWriter();
  std::vector<fixtures::UnlockIdSpec> ids(4);
  ids[2].messageId = 30510;
  ASSERT_TRUE(LoadUnlockIdTable(ByteView(fixtures::WriteUnlockIdTable(ids))));
  ASSERT_TRUE(LoadUnlockLinkTable(ByteView(fixtures::WriteUnlockLinkTable({}))));
  SetIdFlagBits(2, 1);
  FrontEndSequence* s = Make(1, 0);
  s->step = kFrontEndServiceCheck;
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndServiceNotice);
  EXPECT_EQ(gRequestHub->textId, 30510);
  EXPECT_EQ(gRequestHub->opKind, kUnlockNoticeKind);
  EXPECT_EQ(TestIdFlag(2, 2), 1);  // announced once
  ASSERT_FALSE(RecordedFacadeCues().empty());
  EXPECT_EQ(RecordedFacadeCues().back(), manager_data::kServiceNoticeCue);
  // The sequence waits while the notice is shown (its display time does not
  // run out: a notice is not timed) and checks again once it is closed.
  for (int frame = 0; frame < 2 * kServiceDefaultDisplayTime; ++frame) RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndServiceNotice);
  // Answered and closing (its time already 0), it is not done yet.
  gRequestHub->remainingTime = 0;
  SetObjectClosingConfirmed(gRequestHub);
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndServiceNotice);
  CloseRequestHubDialog(gRequestHub);
  ASSERT_NE(gRequestHub->Done(), 0u);
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndServiceCheck);
  RemoveUnlockNoticeWriter();
  DestroyUnlockStore();
  DestroyRequestHub();
  // No notice: the records start for entry kind 1 after a change, else the
  // sequence goes on after the flow.
  uint8_t* statics = GetRecordStoreStatics();
  for (auto [kind, changed, step] : {std::tuple{1, 1u, 4}, std::tuple{1, 0u, 6}, std::tuple{2, 1u, 6}}) {
    s->entryKind = kind;
    StoreBE32(statics + RecordStaticsLayout::kChangedWord, changed);
    s->step = kFrontEndServiceCheck;
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, step);
  }
  // The records' operation starts; with the services closed it settles at
  // once.
  statics[RecordStaticsLayout::kNewDataByte] = 0;
  const uint32_t gate = AreSystemServicesUsable(GetGameRoot());
  DisableSystemServices(GetGameRoot());
  s->step = kFrontEndStartRecords;
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndAwaitRecords);
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndChooseMenu);
  // With the services open the records step saves the game data: the save
  // flow without its question, through the request hub, and the step waits
  // for it.
  EnableSystemServices(GetGameRoot());
  ASSERT_NE(AreSystemServicesUsable(GetGameRoot()), 0u);
  ExpectTheQuietSaveStarts(s);
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndAwaitRecords);
  if (gate == 0) DisableSystemServices(GetGameRoot());
}

// On a console whose saved game was made here (the new-data byte set) the
// records step takes the records sign-in: with the stored options' records
// byte set and the records changed it saves them through the same quiet
// save flow, and the changed mark is cleared as it starts; with the records
// byte clear nothing is saved and the step settles at once.
TEST_F(FrontEndSequenceTest, TheRecordsStepSavesChangedRecordsWhenTheOptionsAskForIt) {
  FrontEndSequence* s = Make(1, 0);
  uint8_t* statics = GetRecordStoreStatics();
  ASSERT_NE(statics, nullptr);
  statics[RecordStaticsLayout::kNewDataByte] = 1;
  const uint32_t gate = AreSystemServicesUsable(GetGameRoot());
  EnableSystemServices(GetGameRoot());
  ASSERT_NE(AreSystemServicesUsable(GetGameRoot()), 0u);
  SetRecordStoreFlag(0);
  uint8_t& recordsByte =
      statics[RecordStaticsLayout::kDefaultSettings + manager_data::kStoredRulesRecordsByte];
  recordsByte = 0;
  StoreBE32(statics + RecordStaticsLayout::kChangedWord, 1);
  s->step = kFrontEndStartRecords;
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndAwaitRecords);
  EXPECT_EQ(s->flow.flowCode, 0);
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndChooseMenu);
  recordsByte = 1;
  ExpectTheQuietSaveStarts(s);
  EXPECT_EQ(LoadBE32(statics + RecordStaticsLayout::kChangedWord), 0u);
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndAwaitRecords);
  if (gate == 0) DisableSystemServices(GetGameRoot());
}

TEST_F(FrontEndSequenceTest, TheFourItemMenuIsMadeAndPolled) {
  FrontEndSequence* s = Make(1, 0);
  s->step = kFrontEndBuildSettingsMenu;
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndSettingsMenu);
  auto* menu = dynamic_cast<MenuStateObject*>(s->owned[7]);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->drawEnable, 1);
  EXPECT_EQ(menu->CurrentItem(), 0);
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndSettingsMenu);  // not finished
  EXPECT_EQ(s->owned[7], menu);
  // Made again at step 23: the old menu goes first.
  s->step = kFrontEndBuildSettingsMenu;
  RunFrontEndStep(s);
  ASSERT_NE(s->owned[7], nullptr);
}

TEST_F(FrontEndSequenceTest, TheFourItemMenuLeftGoesBackToTheModeMenu) {
  FrontEndSequence* s = Make(1, 0);
  s->step = kFrontEndBuildSettingsMenu;
  RunFrontEndStep(s);
  auto* menu = static_cast<MenuStateObject*>(s->owned[7]);
  menu->EnterClosingDismissed();
  menu->EnterClosed();
  RunFrontEndStep(s);
  EXPECT_EQ(s->owned[7], nullptr);
  EXPECT_EQ(s->step, kFrontEndBuildModeMenu);
}

TEST_F(FrontEndSequenceTest, TheFourItemMenuDoneLeavesForModeEightOnlyWithTheLink) {
  struct Case {
    bool link;
    int32_t step;
  } cases[] = {{false, kFrontEndSettingsMenu}, {true, kFrontEndModeSwitch}};
  for (const Case& c : cases) {
    gFrontEndLinkHolder = c.link ? &holder_ : nullptr;
    link_.linkFlag = 0;
    FrontEndSequence* s = Make(1, 0);
    s->step = kFrontEndBuildSettingsMenu;
    RunFrontEndStep(s);
    auto* menu = static_cast<MenuStateObject*>(s->owned[7]);
    menu->doneWord = 1;
    SetObjectClosingConfirmed(menu);
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, c.step);
    EXPECT_EQ(s->owned[7], menu);  // kept either way
    EXPECT_EQ(s->nextMode, c.link ? kFrontEndToFrontEnd : kFrontEndNoNextMode);
    EXPECT_EQ(link_.linkFlag, c.link ? 1 : 0);
    DeleteHeapObject(s, 1);
  }
}

TEST_F(FrontEndSequenceTest, AFourItemMenuThatCouldNotBeMadeIsMadeAgain) {
  FrontEndSequence* s = Make(1, 0);
  s->step = kFrontEndSettingsMenu;
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndBuildSettingsMenu);
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndSettingsMenu);
  EXPECT_NE(s->owned[7], nullptr);
}

TEST_F(FrontEndSequenceTest, TheWorkingBlockAndThePersistentOwnerLiveWithTheSequence) {
  ASSERT_EQ(gWorkingRecordBlock, nullptr);
  ASSERT_EQ(GetFighterSlotController(), nullptr);
  FrontEndSequence* s = Make(1, 0);
  ASSERT_NE(gWorkingRecordBlock, nullptr);
  // A fresh block: reset state words, no participant seated yet.
  EXPECT_EQ(gWorkingRecordBlock->slotModeWord, 12);
  EXPECT_EQ(gWorkingRecordBlock->variantSelector, 1);
  for (const PersistentRecord& record : gWorkingRecordBlock->records) EXPECT_EQ(record.participants[0].id, 0);
  ASSERT_NE(GetFighterSlotController(), nullptr);
  EXPECT_EQ(GetFighterSlotController()->group, 3);
  // A sequence made while the two exist keeps them.
  PersistentRecordBlock* block = gWorkingRecordBlock;
  FighterSlotController* owner = GetFighterSlotController();
  FrontEndSequence* t = Make(3, 0);
  EXPECT_EQ(gWorkingRecordBlock, block);
  EXPECT_EQ(GetFighterSlotController(), owner);
  t->nextMode = kFrontEndToOnlineMenu;
  DeleteHeapObject(t, 1);
  // The destruction frees the block and deletes the owner.
  EXPECT_EQ(gWorkingRecordBlock, nullptr);
  EXPECT_EQ(GetFighterSlotController(), nullptr);
  s->nextMode = kFrontEndToOnlineMenu;
  DeleteHeapObject(s, 1);
  EXPECT_EQ(gWorkingRecordBlock, nullptr);
}

// A record screen that backed out kept the front end's overlay covering the
// screen (its closing phases started it); the way back finishes it, so the
// menu that opens again is not held for good behind it.
TEST_F(FrontEndSequenceTest, TheWayBackFromABackedOutRecordScreenFinishesTheOverlayAndTheMenuOpens) {
  namespace md = manager_data;
  CreateOverlayAnim(md::kOverlayFrameGroup, md::kOverlayJobGroup, int32_t(LastHeapIndex()));
  ASSERT_NE(gOverlayAnim, nullptr);
  FrontEndSequence* s = Make(1, 0);
  s->choices[1] = 6;
  RecordScreen* screen = RecordScreenEnding(s, kFrontEndOpenRecordList, kRecordScreenReturnEnding);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(s->step, kFrontEndLeaveRecordScreen);
  gOverlayAnim->state =
      OverlayAnim::kOverlayCovering;  // the closing overlay has covered the screen and is held
  screen->tickCount = 3;
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndBuildSecondMenu);
  EXPECT_EQ(gOverlayAnim->state, OverlayAnim::kOverlayOutro);  // its outro plays
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndBuildSecondMenu) << "the outro still plays";
  gOverlayAnim->state = OverlayAnim::kOverlayIdle;
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndSecondMenu);
  auto* menu = dynamic_cast<HmclCategoryMenu*>(s->owned[1]);
  ASSERT_NE(menu, nullptr);
  s->nextMode = kFrontEndToOnlineMenu;
  DeleteHeapObject(s, 1);
  gOverlayAnim->state = OverlayAnim::kOverlayIdle;
}

TEST_F(FrontEndSequenceTest, TheRecordsListScreenOpensAndEndsBackAtTheMenus) {
  ClearFacadeRecords();
  FrontEndSequence* s = Make(1, 0);
  for (auto [status, choice2, result, cue, back] :
       {std::tuple{6, -1, 3, true, 10}, std::tuple{6, 2, 5, true, 12}}) {
    s->choices[2] = choice2;
    s->step = kFrontEndOpenRecordList;
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, kFrontEndAwaitRecordScreen);
    EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kNextSequenceCode),
              manager_data::kRecordListSequenceCode);
    auto* screen = dynamic_cast<RecordScreen*>(s->owned[3]);
    ASSERT_NE(screen, nullptr);
    const int32_t expected[kRecordScreenSetupWords] = {2,
                                                       0,
                                                       0,
                                                       manager_data::kRecordListScreenWords[0],
                                                       manager_data::kRecordListScreenWords[1],
                                                       1,
                                                       manager_data::kRecordListScreenWords[2],
                                                       manager_data::kRecordListScreenWords[3],
                                                       manager_data::kRecordListScreenWords[4],
                                                       -1,
                                                       -1,
                                                       -1,
                                                       -1,
                                                       -1};
    for (int32_t w = 0; w < kRecordScreenSetupWords; ++w)
      if (w != 1) {
        EXPECT_EQ(screen->params.words[w], expected[w]) << w;
      }
    RunFrontEndStep(s);  // no ending yet
    EXPECT_EQ(s->step, kFrontEndAwaitRecordScreen);
    screen->phase = status;
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, kFrontEndLeaveRecordScreen);
    // The screen backs out: its closing phases start.
    EXPECT_EQ(screen->state, StateObject::kObjectClosingConfirmed);
    EXPECT_EQ(screen->phase, kRecordScreenStartOverlay);
    EXPECT_EQ(RecordedFacadeCues().back(), manager_data::kRecordReturnCue);
    RunFrontEndStep(s);  // not done yet
    EXPECT_EQ(s->step, kFrontEndLeaveRecordScreen);
    // Closed and ticked three times: done, side 0's choice as the category.
    screen->tickCount = 3;
    screen->selection[0] = result;
    const uint32_t lookups = StageLookupsAndFlowCount();
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, back);
    EXPECT_EQ(s->savedCategory, result);
    EXPECT_EQ(s->owned[3], nullptr);
    EXPECT_EQ(StageLookupsAndFlowCount(), lookups + 1);
    EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kNextSequenceCode), 0u);
  }
  // The apply ending closes the screen for the apply step.
  RecordScreen* screen = RecordScreenEnding(s, kFrontEndOpenRecordList, kRecordScreenApplyEnding);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(s->step, kFrontEndApplyRecordScreen);
  EXPECT_EQ(screen->state, StateObject::kObjectClosingDismissed);  // accepted: its closing phases start
  EXPECT_EQ(screen->phase, kRecordScreenStartOverlay);
}

TEST_F(FrontEndSequenceTest, WithoutARecordScreenTheStepsReturnToTheMenus) {
  FrontEndSequence* s = Make(1, 0);
  for (int32_t step : {kFrontEndAwaitRecordScreen, kFrontEndLeaveRecordScreen}) {
    s->step = step;
    s->choices[2] = -1;
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, kFrontEndBuildSecondMenu) << step;
  }
}

class CountingJob final : public SceneJob {
 public:
  int32_t Step() override {
    ++steps;
    return 0;
  }
  void ForwardedB() override { ++forwardedB; }
  void ForwardedC() override { order.push_back(steps); }
  int steps = 0;
  int forwardedB = 0;
  std::vector<int> order;  // steps taken when the third operation ran
};

TEST_F(FrontEndSequenceTest, TheFrameRunsThePartsJobFirstAndTheForwardingAfterTheGroups) {
  FrontEndSequence* s = Make(1, 0);
  ASSERT_NE(CurrentSequencePart, nullptr);
  ASSERT_EQ(CurrentSequencePart->job, nullptr);
  auto* job = NewHeapObject<CountingJob>();  // the part deletes it as a heap object
  ASSERT_NE(job, nullptr);
  CurrentSequencePart->job = job;
  s->step = kFrontEndIdle;
  s->OnFrameStart();
  s->OnFrameStart();
  // The job's third operation runs before the part steps it, each frame.
  EXPECT_EQ(job->order, (std::vector<int>{0, 1}));
  EXPECT_EQ(job->steps, 2);
  EXPECT_EQ(job->forwardedB, 0);
  s->OnAfterFrameGroups();
  EXPECT_EQ(job->forwardedB, 1);
}

TEST_F(FrontEndSequenceTest, AListEntrysRecordScreenTakesTheEntrysWords) {
  // Without list widgets the menu words read 0: mode 0's entry supplies
  // words 3 and 4 (its third and fourth words).
  std::vector<fixtures::ModeSpec> modes(1);
  modes[0].words = {0, 0, 4321, 8765};
  ASSERT_TRUE(LoadModeEntries(ByteView(fixtures::WriteModeEntries(modes))));
  FrontEndSequence* s = Make(1, 0);
  s->chosenEntryValue = 77;
  s->recordStoreWord = 2;
  GetPlayerRecord(2)[PlayerRecordLayout::kInUseByte] = 1;
  s->step = kFrontEndOpenListRecord;
  RunFrontEndStep(s);
  DestroyModeTable();
  EXPECT_EQ(s->step, kFrontEndAwaitRecordScreen);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kNextSequenceCode),
            manager_data::kListRecordSequenceCode);
  auto* screen = dynamic_cast<RecordScreen*>(s->owned[3]);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->params.words[0], 1);
  EXPECT_EQ(screen->params.words[3], 4321);
  EXPECT_EQ(screen->params.words[4], 8765);
  EXPECT_EQ(screen->params.words[7], 2);  // the stored category's record is in use
  EXPECT_EQ(screen->params.words[8], 77);
  // A stored category whose record is not in use gives way to the first one
  // that is.
  GetPlayerRecord(2)[PlayerRecordLayout::kInUseByte] = 0;
  GetPlayerRecord(4)[PlayerRecordLayout::kInUseByte] = 1;
  s->step = kFrontEndOpenListRecord;
  RunFrontEndStep(s);
  EXPECT_EQ(dynamic_cast<RecordScreen*>(s->owned[3])->params.words[7], 4);
}

TEST_F(FrontEndSequenceTest, TheApplyEndingLeavesForTheMatchAndStoresTheEntryKindOnce) {
  FrontEndSequence* s = Make(1, 0);
  uint8_t* base = GetRecordStoreBase();
  uint8_t* statics = GetRecordStoreStatics();
  ASSERT_NE(base, nullptr);
  ASSERT_NE(statics, nullptr);
  StoreBE32(statics + RecordStaticsLayout::kChangedWord, 0);
  s->step = kFrontEndOpenRecordList;
  RunFrontEndStep(s);
  auto* screen = dynamic_cast<RecordScreen*>(s->owned[3]);
  ASSERT_NE(screen, nullptr);
  s->step = kFrontEndApplyRecordScreen;
  RunFrontEndStep(s);  // not done yet
  EXPECT_EQ(s->step, kFrontEndApplyRecordScreen);
  // Accepted, closed and ticked three times; a single local participant,
  // whose bout stores the entry kind.
  RecordScreenAccept(screen);
  screen->tickCount = 3;
  screen->params.words[record_screen_param::kParticipantCount] = 1;
  // Without the front-end link the step waits and keeps the screen.
  gFrontEndLinkHolder = nullptr;
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndApplyRecordScreen);
  EXPECT_EQ(s->owned[3], screen);
  gFrontEndLinkHolder = &holder_;
  link_.linkFlag = 0;
  const int32_t kind = CategoryEntryKind(nullptr);
  StoreBE32(base + 4, uint32_t(kind + 1));
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndModeSwitch);
  EXPECT_EQ(s->nextMode, kFrontEndToFightScene);
  EXPECT_EQ(link_.linkFlag, 1u);
  EXPECT_EQ(s->owned[3], nullptr);
  EXPECT_EQ(int32_t(LoadBE32(base + 4)), kind);
  EXPECT_EQ(LoadBE32(statics + RecordStaticsLayout::kChangedWord), 1u);
  // A kind that is already stored changes nothing.
  StoreBE32(statics + RecordStaticsLayout::kChangedWord, 0);
  s->step = kFrontEndOpenRecordList;
  RunFrontEndStep(s);
  screen = dynamic_cast<RecordScreen*>(s->owned[3]);
  ASSERT_NE(screen, nullptr);
  RecordScreenAccept(screen);
  screen->tickCount = 3;
  screen->params.words[record_screen_param::kParticipantCount] = 1;
  s->step = kFrontEndApplyRecordScreen;
  RunFrontEndStep(s);
  EXPECT_EQ(LoadBE32(statics + RecordStaticsLayout::kChangedWord), 0u);
}

}  // namespace
