// The record screen run frame by frame in the dispatcher's groups, over a
// begun bout, the overlay, display slot 1's scene and the fighter slot
// controller: the set-up's wait and its parts, two participants choosing
// and locking in, the 30-frame countdown, the accept and back-out closings,
// the ticks the creators wait for, the commit into the bout set-up and the
// slot records, a guest of the first user, the single local case and the
// drawing job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/logical_input.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/random.h"
#include "engine/records/id_records.h"
#include "engine/records/match_setup.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/stage_table.h"
#include "match/fighter/facade_cues.h"
#include "render/display_timing.h"
#include "render/views/draw_manager.h"
#include "render/views/scene_job_holder.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/overlay_anim.h"
#include "screens/record_screen/record_banner.h"
#include "screens/record_screen/record_entry.h"
#include "screens/record_screen/record_option_list.h"
#include "screens/record_screen/record_screen.h"
#include "screens/record_screen/record_screen_session.h"
#include "screens/record_screen/record_side_panel.h"
#include "screens/record_screen/side_selection_marker.h"
#include "screens/records/persistent_records.h"
#include "screens/records/tests/record_block_world.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

namespace rsp = record_screen_param;

constexpr int32_t kFlowDef = 9;
constexpr int kFlowMainElements = 200;
constexpr int kFlowGroups = 32;
constexpr int kFlowGroupElements = 16;
constexpr int kFlowElements = kFlowMainElements + kFlowGroups * kFlowGroupElements;
constexpr int kFlowNodes = 80;

// Display slot 1's scene: the main elements, then every group's sixteen,
// each element with an animation of its own.
struct FlowScene : draw2d_test::SceneTables {
  FlowScene()
      : SceneTables({.mainElements = kFlowMainElements,
                     .nodes = kFlowNodes,
                     .groups = kFlowGroups,
                     .groupElements = kFlowGroupElements}) {}
  void Finish(int32_t element) {
    if (Ag2dInstance* inst = LookupKeyedRecord(&object, element)) inst->finished = 1;
  }
};

// A side host whose boot slots settle when the test says so.
class SettlingHost final : public FighterSideHost {
 public:
  int32_t IsBootSlotSettled(int32_t) override { return settled; }
  int32_t GetRegistrySideState(int32_t) override { return 0; }
  int32_t PickEntryFe5c(int32_t) override { return 0; }
  int32_t GetSlotWordA(int32_t) override { return 0; }
  int32_t CheckRegistrySide(int32_t) override { return 0; }
  int32_t AreActorSlotsReady() override { return 0; }
  int32_t IsReleasePending(int32_t) override { return 0; }
  int32_t CueBusyWord(int32_t) override { return 0; }
  int32_t LoadsFighters() override { return loads; }
  void SpawnSide(int32_t, const SideIdRef&) override {}
  void BeginLoad(int32_t) override {}
  void Attach(int32_t) override {}
  void Enable(int32_t) override {}
  void Detach(int32_t) override {}
  void ReleaseSlot(int32_t) override {}
  void ResetParams(int32_t) override {}
  int32_t ActorDefaultMotion(int32_t) override { return -1; }
  int32_t SubmitMotion(int32_t, int32_t, int32_t, int32_t) override { return 0; }
  void ShowAgain(int32_t) override {}
  void RestoreSide(int32_t side, int32_t) override { restored.push_back(side); }
  void ShowFirst() override { ++shownFirst; }
  int32_t settled = 0;
  int32_t loads = 1;
  std::vector<int32_t> restored;
  int32_t shownFirst = 0;
};

// Screens live on the last heap: deleted through their deleting destructor.
struct ScreenDeleter {
  void operator()(RecordScreen* screen) const { RecordScreenDelete(screen, 1); }
};

class RecordScreenFlowTest : public ::testing::Test {
 protected:
  // Carved for each test: another suite's heaps, set up and withdrawn
  // before this test, leave none behind.
  engine_test::ArenaHeaps heaps_{24u << 20, 3, 2048};
  void SetUp() override {
    {
      const ScopedThreadHeap last(LastHeapIndex());
      engine_test::CreateBootEventDispatcher();
    }
    savedStep_ = gDisplayTiming.frameStep;
    gDisplayTiming.frameStep = 1.0f;
    world_.Set(5);
    // Three table records on offer, each of its own group.
    TableRecord(100, 1, 11);
    TableRecord(102, 2, 12);
    TableRecord(104, 3, 13);
    ASSERT_NO_FATAL_FAILURE(records_test::DefineTwoSides(kFlowDef));
    CreateDisplaySlotHub(0);
    ASSERT_NE(gDisplaySlotHub, nullptr);
    gDisplaySlotHub->slotObject[1] = &scene_.object;
    gDisplaySlotHub->slotTable[1] = NewHeapObject<Scene2DResource>(0, 1u);
    overlay_ = std::make_unique<OverlayAnim>(30, 92, 0);
    overlay_->ManagerFramePart::enabled = 0;  // the test moves its states
    overlay_->state = 4;
    gOverlayAnim = overlay_.get();
    CreateFighterSlotController(3, 1, 0);
    controller_ = GetFighterSlotController();
    ASSERT_NE(controller_, nullptr);
    controller_->runState = kRunRunning;
    controller_->enabled = 0;  // ready, and held there
    gMatchSetup = new MatchSetup();
    ConstructMatchSetup(gMatchSetup);
    ClearDraw2DObjectCalls();
  }
  void TearDown() override {
    screen_.reset();
    SetFighterSideHost(nullptr);
    if (GameStatics* statics = GetGameStatics()) statics->SetU32(GameStaticsLayout::kNextSequenceCode, 0);
    DestroyMatchSetup(gMatchSetup);
    delete gMatchSetup;
    gMatchSetup = nullptr;
    DestroyFighterSlotController();
    gOverlayAnim = nullptr;
    overlay_.reset();
    gDisplaySlotHub->slotObject[1] = nullptr;
    DestroyDisplaySlotHub();
    world_.Withdraw();
    gDisplayTiming.frameStep = savedStep_;
    gDrawManager = nullptr;
    DestroyEventDispatcher();
  }
  static void TableRecord(int32_t id, int16_t sortKey, uint16_t group) {
    uint8_t* r = LookupIdRecord(id);
    ASSERT_NE(r, nullptr) << id;
    StoreBE16(r + 398, uint16_t(sortKey));
    StoreBE16(r + 400, group);
    r[392] = 1;
  }
  static RecordScreenParams Params(int32_t participants) {
    RecordScreenParams p = DefaultRecordScreenParams();
    p.words[rsp::kParticipantCount] = participants;
    p.words[rsp::kFirstUser] = 0;
    p.words[rsp::kFirstSide] = 0;
    p.words[rsp::kDefinitionId] = kFlowDef;
    return p;
  }
  void Open(int32_t participants) {
    ScopedThreadHeap last(LastHeapIndex());
    screen_.reset(NewHeapObject<RecordScreen>(Params(participants)));
    ASSERT_NE(screen_, nullptr);
  }
  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) PumpEvents(gEventDispatcher);
  }
  RecordEntry* Entry(int32_t i) { return &screen_->entries[i]; }
  // Frames until the entry chooses (its fade in has run).
  void UntilChoosing(int32_t i) {
    for (int f = 0; f < 60 && Entry(i)->entryState != kRecordEntryChoosing; ++f) Frame();
    ASSERT_EQ(Entry(i)->entryState, kRecordEntryChoosing);
  }
  // The entry's choice confirmed and locked; its marker's animation ends.
  void Lock(int32_t i, int32_t position) {
    RecordEntry* e = Entry(i);
    e->axisA.cursor = position;
    ASSERT_EQ(ConfirmRecordEntryChoice(e), 1) << i;
    RecordEntryLock(e);
    scene_.Finish(SideMarkerElementTable[e->participantIndex][0]);
    for (int f = 0; f < 60 && e->entryState != kRecordEntryDone; ++f) Frame();
    ASSERT_EQ(e->entryState, kRecordEntryDone) << i;
  }
  // The parts' closing animations end.
  void FinishClosingAnimations() {
    scene_.Finish(BannerElementTable[1]);
    scene_.Finish(OptionCellTable[3 * screen_->optionList->currentRow + 1]);
  }
  PersistentSubRecord* Sub(int32_t j) { return GetCurrentSubRecord(world_.block(), j); }
  // Two participants chosen and locked in: the screen counts down.
  void ChooseBoth() {
    Open(2);
    Frame();
    ASSERT_EQ(screen_->state, 1);
    UntilChoosing(0);
    RecordScreenAddParticipant(screen_.get(), 1, 1, 0, 1);
    UntilChoosing(1);
    Lock(0, 0);
    Lock(1, 1);
    Frame(2);  // both confirmed (phase 3), then both markers done
  }

  FlowScene scene_;
  records_test::RecordBlockWorld world_;
  std::unique_ptr<OverlayAnim> overlay_;
  FighterSlotController* controller_ = nullptr;
  std::unique_ptr<RecordScreen, ScreenDeleter> screen_;
  float savedStep_ = 0.0f;
};

TEST_F(RecordScreenFlowTest, SetUpWaitsForTheOverlayThenBuildsItsPartsAndStarts) {
  overlay_->state = 3;
  Open(2);
  Frame(3);
  EXPECT_EQ(screen_->state, 0);
  EXPECT_EQ(screen_->panel, nullptr);
  overlay_->state = 4;
  Frame();
  EXPECT_EQ(screen_->state, 1);
  ASSERT_NE(screen_->entries, nullptr);
  EXPECT_EQ(RecordEntryArrayCount(screen_->entries), 2);
  EXPECT_NE(screen_->banner, nullptr);
  EXPECT_NE(screen_->panel, nullptr);
  EXPECT_NE(screen_->marker, nullptr);
  ASSERT_NE(screen_->optionList, nullptr);
  EXPECT_NE(screen_->confirmFlags, nullptr);
  // The first participant joined on side 0; side 1 shows its join prompt.
  EXPECT_EQ(screen_->joinedCount, 1);
  EXPECT_EQ(Entry(0)->participantIndex, 0);
  EXPECT_EQ(Entry(0)->entryState, kRecordEntryJoining);
  EXPECT_EQ(Entry(1)->entryState, kRecordEntryIdle);
  EXPECT_EQ(screen_->panel->pulseFlag[1], 1);
  EXPECT_EQ(screen_->banner->mode, 0);
  EXPECT_EQ(screen_->panel->fadeDirection, 1);
  EXPECT_EQ(screen_->optionList->currentColumn, 0);
  EXPECT_EQ(screen_->phase, kRecordScreenChoosing);
}

TEST_F(RecordScreenFlowTest, TwoParticipantsLockInCountDownThirtyFramesAndAreCommitted) {
  ChooseBoth();
  ASSERT_EQ(screen_->phase, kRecordScreenCountingDown);
  EXPECT_EQ(screen_->confirmFlags[0], 1);
  EXPECT_EQ(screen_->confirmFlags[1], 1);
  EXPECT_EQ(Entry(0)->listenState, 0);  // inputs off for the countdown
  int frames = 0;
  while (screen_->phase == kRecordScreenCountingDown && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, kRecordScreenCountdown);
  EXPECT_EQ(screen_->phase, kRecordScreenApplyEnding);
  EXPECT_EQ(screen_->marker->state[0], 1);
  EXPECT_EQ(screen_->optionList->listenState, 0);
  // The creator accepts: the closing overlay, then the parts close.
  RecordScreenAccept(screen_.get());
  EXPECT_EQ(screen_->state, 4);
  EXPECT_EQ(screen_->selection[0], Entry(0)->choices.ids[0]);
  EXPECT_EQ(screen_->selection[1], Entry(1)->choices.ids[1]);
  overlay_->state = 3;
  Frame();
  EXPECT_EQ(screen_->phase, kRecordScreenAwaitOverlay);
  overlay_->state = 4;
  Frame(2);
  EXPECT_EQ(screen_->phase, kRecordScreenFinishAccept);
  EXPECT_EQ(screen_->banner->mode, 1);
  EXPECT_EQ(screen_->panel->fadeDirection, 2);
  Frame(30);
  EXPECT_EQ(screen_->tickCount, 0);  // the banner's and the cell's animations still run
  EXPECT_EQ(RecordScreenEntry(screen_.get()), 0u);
  FinishClosingAnimations();
  Frame();
  EXPECT_EQ(screen_->tickCount, 1);  // closed: it ticks from now on
  Frame();
  EXPECT_EQ(RecordScreenEntry(screen_.get()), 0u);  // two ticks
  Frame();
  EXPECT_EQ(RecordScreenEntry(screen_.get()), 1u);
  // The commit writes the choices and hands the bout to the slot records.
  RecordScreenCommit(screen_.get());
  EXPECT_EQ(RecordScreenIsSingleLocal(screen_.get()), 0);
  EXPECT_STREQ(Sub(0)->name, GetSideName(screen_->panel, 0));
  EXPECT_EQ(Sub(1)->flagByte, 1);
  EXPECT_EQ(Sub(0)->id, screen_->selection[0]);
  EXPECT_EQ(Sub(1)->id, screen_->selection[1]);
  EXPECT_EQ(LoadBE32(GetSlotRecord(gMatchSetup, 0) + SlotRecordLayout::kAssignedId),
            uint32_t(screen_->selection[0]));
}

// Browsing: each cursor move sends the choice under the cursor to the
// side's fighter, and the last choice browsed is locked in. A list of
// three wraps; a list of one stays on its choice.
class RecordScreenBrowseTest : public RecordScreenFlowTest {
 protected:
  void Browse(bool single, const std::vector<int32_t>& moves) {
    // Records 102 and 104 may not be offered in the single case.
    LookupIdRecord(102)[392] = single ? 0 : 1;
    LookupIdRecord(104)[392] = single ? 0 : 1;
    Open(2);
    Frame();
    ASSERT_EQ(screen_->state, 1);
    UntilChoosing(0);
    RecordEntry* e = Entry(0);
    ASSERT_EQ(e->choices.count, single ? 1 : 3);
    for (int32_t position : moves) {
      e->axisA.cursor = position;
      e->moved = 2;
      OnRecordEntryCursorEvent(e);
      SideIdRef ref{};
      CopySideIdRef(&ref, controller_, 0);
      EXPECT_EQ(ref.participantId, e->choices.ids[position]);
      for (int f = 0; f < 20 && e->slideActive != 0; ++f) Frame();
      EXPECT_EQ(e->slideActive, 0);
    }
    Lock(0, moves.back());
    EXPECT_EQ(Sub(0)->id, e->choices.ids[moves.back()]);
    EXPECT_EQ(Sub(0)->taken, 1);
  }
};

TEST_F(RecordScreenBrowseTest, ThreeChoicesAreBrowsedWithWrapAndTheLastLockedIn) {
  Browse(false, {1, 2, 0, 2});
}

TEST_F(RecordScreenBrowseTest, OneChoiceStaysOnItsChoice) { Browse(true, {0, 0}); }

TEST_F(RecordScreenFlowTest, TheClosingWaitsForTheSidesSlotsUnlessTheNextSequenceIs14) {
  SettlingHost host;
  SetFighterSideHost(&host);
  EXPECT_EQ(RecordScreenSlotsLoaded(nullptr), 0);  // the host's slots are busy
  host.settled = 1;
  EXPECT_EQ(RecordScreenSlotsLoaded(nullptr), 1);  // no actor slot manager to ask
  host.settled = 0;
  ChooseBoth();
  for (int f = 0; f < 40 && screen_->phase == kRecordScreenCountingDown; ++f) Frame();
  RecordScreenAccept(screen_.get());
  Frame();
  overlay_->state = 4;
  Frame(2);
  ASSERT_EQ(screen_->phase, kRecordScreenFinishAccept);
  FinishClosingAnimations();
  Frame(30);
  EXPECT_EQ(screen_->tickCount, 0);  // the fighters' slots are still busy
  GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, kRecordScreenNoSlotWaitCode);
  Frame();
  EXPECT_EQ(screen_->tickCount, 1);
  EXPECT_EQ(host.restored, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(host.shownFirst, 1);  // local play: the first fighter shows
  // A host that cannot load fighters holds nothing up either.
  host.loads = 0;
  EXPECT_EQ(RecordScreenSlotsLoaded(nullptr), 1);
  SetFighterSideHost(nullptr);
  // Without the host that loads the fighters there is nothing to wait for.
  EXPECT_EQ(RecordScreenSlotsLoaded(nullptr), 1);
}

TEST_F(RecordScreenFlowTest, ABackingOutParticipantEndsInPhaseSixAndTheBackOutClosing) {
  Open(2);
  Frame();
  UntilChoosing(0);
  RecordScreenAddParticipant(screen_.get(), 1, 1, 0, 1);
  UntilChoosing(1);
  Lock(1, 1);
  Frame();
  // Participant 0 leaves; once it has faded out the screen gives up.
  RecordEntryBack(Entry(0));
  for (int f = 0; f < 60 && screen_->phase != kRecordScreenReturnEnding; ++f) Frame();
  ASSERT_EQ(screen_->phase, kRecordScreenReturnEnding);
  EXPECT_EQ(Sub(1)->taken, 0);  // the other's choice is released
  EXPECT_EQ(Entry(1)->state, 4);
  RecordScreenBackOut(screen_.get());
  EXPECT_EQ(screen_->state, 3);
  Frame();
  EXPECT_EQ(screen_->phase, kRecordScreenAwaitOverlay);  // the closing overlay plays its intro
  overlay_->state = 4;
  Frame(2);
  EXPECT_EQ(screen_->phase, kRecordScreenFinishBack);
  FinishClosingAnimations();
  Frame(30);
  EXPECT_GE(screen_->tickCount, 3);
  EXPECT_EQ(RecordScreenEntry(screen_.get()), 1u);
}

TEST_F(RecordScreenFlowTest, AnotherControllerJoinsWithItsStartButtonOnePerFrame) {
  CreateIndexedRegistry();
  RegistryConfig config{};
  InitIoParamBlock(&config);
  config.count = 4;
  ConfigureIndexedRegistry(gIndexedRegistry, config);
  Open(2);
  Frame();
  ASSERT_EQ(screen_->joinedCount, 1);
  ClearFacadeRecords();
  // The first user's own start button is no join; pads 1 and 3 press together.
  for (uint32_t pad : {0u, 1u, 3u}) GetRegistryEntry(pad)->pressed = 1u << kInputStart;
  RecordScreenPollJoin(screen_.get());
  EXPECT_EQ(screen_->joinedCount, 2);
  EXPECT_EQ(screen_->secondUser, 1);
  EXPECT_EQ(Entry(1)->participantIndex, 1);
  EXPECT_EQ(Entry(1)->controllerIndex, 1);
  EXPECT_EQ(screen_->panel->pulseFlag[1], 0);  // the join prompt goes
  EXPECT_NE(screen_->optionList->controllerMask & (1u << 1), 0u);
  EXPECT_EQ(RecordedFacadeCues(), std::vector<uint16_t>{10012});
  // Both sides taken: nobody else joins.
  RecordScreenPollJoin(screen_.get());
  EXPECT_EQ(screen_->secondUser, 1);
  EXPECT_EQ(RecordedFacadeCues().size(), 1u);
  DeleteIndexedRegistry(gIndexedRegistry, 1);
  gIndexedRegistry = nullptr;
}

TEST_F(RecordScreenFlowTest, TheFirstSideConfirmedAloneBringsTheFirstUsersGuest) {
  Open(2);
  Frame();
  UntilChoosing(0);
  Lock(0, 0);
  Frame();
  EXPECT_EQ(screen_->guestFlag, 1);
  EXPECT_EQ(screen_->joinedCount, 2);
  EXPECT_EQ(Entry(1)->participantIndex, 1);
  EXPECT_EQ(Entry(1)->controllerMask, 1u << 0);  // driven by the first user
  EXPECT_EQ(screen_->panel->pulseFlag[1], 0);
  EXPECT_EQ(Entry(0)->listenState, 0);
  EXPECT_EQ(screen_->phase, kRecordScreenChoosing);
}

// The guest's list has nothing left it may lock in (the one record on offer
// is the first side's): the guest cannot confirm "no choice", and the screen
// backs out instead of waiting for good, the first side's choice given back.
TEST_F(RecordScreenFlowTest, AGuestWithNothingLeftToChooseBacksTheScreenOut) {
  LookupIdRecord(102)[392] = 0;
  LookupIdRecord(104)[392] = 0;
  Open(2);
  Frame();
  UntilChoosing(0);
  ASSERT_EQ(Entry(0)->choices.count, 1);
  Lock(0, 0);
  ASSERT_EQ(Sub(0)->taken, 1);
  Frame();
  EXPECT_EQ(screen_->guestFlag, 1);
  EXPECT_EQ(RecordEntryHasSelectableChoice(Entry(1)), 0);
  EXPECT_EQ(GetRecordEntryChoiceId(Entry(1)), kRecordEntryNoId);
  EXPECT_EQ(ConfirmRecordEntryChoice(Entry(1)), 0);
  EXPECT_EQ(screen_->phase, kRecordScreenReturnEnding);
  EXPECT_EQ(Sub(0)->taken, 0);
  EXPECT_EQ(screen_->optionList->listenState, 0);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Entry(i)->state, 4) << i;  // both leave, deaf to the pads
    EXPECT_EQ(Entry(i)->listenState, 0) << i;
  }
  // The creator's return ending follows as for any participant that backs out.
  RecordScreenBackOut(screen_.get());
  EXPECT_EQ(screen_->state, 3);
}

// A participant with a choice it may take is not backed out: the first
// side's list of three keeps the screen choosing. Online the session's
// holder drives the screen: a side left nothing to take does not end it.
TEST_F(RecordScreenFlowTest, AParticipantWithAChoiceToTakeKeepsTheScreenChoosing) {
  Open(2);
  Frame();
  UntilChoosing(0);
  EXPECT_EQ(RecordEntryHasSelectableChoice(Entry(0)), 1);
  Frame(5);
  EXPECT_EQ(screen_->phase, kRecordScreenChoosing);
  Sub(0)->choosing = 0;  // nothing it may lock in from now on
  GetGameRootPart()->sharedFrameMode = 1;
  Frame(3);
  EXPECT_EQ(RecordEntryHasSelectableChoice(Entry(0)), 0);
  EXPECT_EQ(screen_->phase, kRecordScreenChoosing);
  GetGameRootPart()->sharedFrameMode = 0;
  Frame();
  EXPECT_EQ(screen_->phase, kRecordScreenReturnEnding);
}

TEST_F(RecordScreenFlowTest, ASingleLocalParticipantFacesTheComputerAndCommitsItsWords) {
  // Player record 0 is the one record a single participant may choose.
  uint8_t* own = LookupIdRecord(0);
  ASSERT_NE(own, nullptr);
  own[IdRecordLayout::kFlagC] = 1;
  own[IdRecordLayout::kState] = 1;
  RecordScreenParams p = Params(1);
  p.words[rsp::kPresetSecondSide] = 104;
  p.words[rsp::kSlotValueFirstSide] = 2;
  p.words[rsp::kSlotValueSecondSide] = 4;
  p.words[rsp::kFlagByteWord] = 0x1FE;
  p.words[rsp::kRecordWordA] = 31;
  p.words[rsp::kRecordWordB] = 32;
  {
    ScopedThreadHeap last(LastHeapIndex());
    screen_.reset(NewHeapObject<RecordScreen>(p));
  }
  EXPECT_EQ(screen_->phase, kRecordScreenRequest);
  EXPECT_EQ(Sub(1)->taken, 1);
  Frame();
  EXPECT_EQ(screen_->state, 1);
  Frame();
  EXPECT_EQ(screen_->phase, kRecordScreenChoosing);  // no service request to make
  EXPECT_EQ(screen_->optionList->choices.count, 1);
  EXPECT_EQ(screen_->optionList->choices.ids[0], p.singleOptionId());
  UntilChoosing(0);
  Lock(0, 0);
  Frame();
  EXPECT_EQ(screen_->phase, kRecordScreenAwaitReady);
  EXPECT_EQ(screen_->marker->state[1], 0);  // the computer's marker shows too
  RecordScreenCommit(screen_.get());
  EXPECT_EQ(RecordScreenIsSingleLocal(screen_.get()), 1);
  EXPECT_EQ(Sub(0)->slotValue, 2);
  EXPECT_EQ(Sub(1)->slotValue, 4);
  EXPECT_EQ(Sub(1)->flagByte, 0xFE);
  char expected[kSideNameBytes] = {};
  FormatString(expected, sizeof expected, "%s %s%d", LookupText(p.titleTextId()), LookupText(95), 5);
  EXPECT_STREQ(Sub(1)->secondName, expected);
}

TEST_F(RecordScreenFlowTest, PartsThatCouldNotBeMadeAreSkippedAndNotWaitedFor) {
  Open(2);
  Frame();
  UntilChoosing(0);
  // As if their allocations had failed: banner, panel, option list, marker.
  DeleteRecordBanner(screen_->banner, 1);
  screen_->banner = nullptr;
  DeleteRecordSidePanel(screen_->panel, 1);
  screen_->panel = nullptr;
  DeleteRecordOptionList(screen_->optionList, 1);
  screen_->optionList = nullptr;
  DeleteSideSelectionMarker(screen_->marker, 1);
  screen_->marker = nullptr;
  for (RecordEntry* e = Entry(0); e != Entry(0) + 2; ++e) e->selectionPart = nullptr;
  RecordScreenAddParticipant(screen_.get(), 1, 1, 0, 1);
  UntilChoosing(1);
  for (int32_t i = 0; i < 2; ++i) {
    Entry(i)->axisA.cursor = i;
    ASSERT_EQ(ConfirmRecordEntryChoice(Entry(i)), 1);
    RecordEntryLock(Entry(i));
  }
  for (int f = 0; f < 100 && screen_->phase != kRecordScreenApplyEnding; ++f) Frame();
  ASSERT_EQ(screen_->phase, kRecordScreenApplyEnding);
  EXPECT_EQ(RecordScreenOptionChoice(screen_.get()), 0);
  RecordScreenAccept(screen_.get());
  Frame();
  overlay_->state = 4;
  Frame(5);
  EXPECT_EQ(RecordScreenEntry(screen_.get()), 1u);
  RecordScreenCommit(screen_.get());  // no panel names, no option: the choices still go in
  EXPECT_EQ(Sub(0)->id, screen_->selection[0]);
}

TEST_F(RecordScreenFlowTest, ADestroyedScreenGivesTheSceneWordsBackOnlyOnceSaved) {
  SceneStateObject sceneState;
  sceneState.words[1] = 7;
  sceneState.words[92] = 9;
  gSceneStateObject = &sceneState;
  overlay_->state = 3;
  Open(2);
  Frame();
  sceneState.words[1] = 70;
  screen_.reset();  // never set up: nothing written back
  EXPECT_EQ(sceneState.words[1], 70u);
  sceneState.words[1] = 7;
  overlay_->state = 4;
  Open(2);
  Frame();
  EXPECT_EQ(sceneState.words[1], 0u);
  EXPECT_EQ(sceneState.words[92], 0u);
  screen_.reset();
  EXPECT_EQ(sceneState.words[1], 7u);
  EXPECT_EQ(sceneState.words[92], 9u);
  gSceneStateObject = nullptr;
}

TEST_F(RecordScreenFlowTest, TheDrawJobDrawsTheActiveEntriesAndEveryPart) {
  DrawManager manager;
  gDrawManager = &manager;
  Open(2);
  Frame();
  UntilChoosing(0);
  ClearDraw2DObjectCalls();
  RecordScreenDrawJob(screen_.get());
  std::vector<int32_t> nodes;
  for (const Draw2DCall& c : Draw2DObjectCalls()) nodes.push_back(c.nodeIndex);
  ASSERT_FALSE(nodes.empty());
  EXPECT_EQ(nodes.front(), kRecordEntryNodeBase);  // entry 0 only: entry 1 is idle
  EXPECT_EQ(nodes.back(), kOptionListNode);
  EXPECT_EQ(std::count(nodes.begin(), nodes.end(), kRecordEntryNodeBase + 1), 0);
  gDrawManager = nullptr;
  ClearDraw2DObjectCalls();
  RecordScreenDrawJob(screen_.get());
  EXPECT_TRUE(Draw2DObjectCalls().empty());
}

TEST_F(RecordScreenFlowTest, TheDrawJobRunsOnAWorkerAfterEachFramesHandlers) {
  // The frame order the screen relies on: the frame handlers of a frame on
  // the game thread, then its job on a worker, which only reads.
  DrawManager manager;
  gDrawManager = &manager;
  Open(2);
  ClearDraw2DObjectCalls();
  size_t drawn = 0;
  for (int f = 0; f < 40; ++f) {
    Frame();
    std::thread worker([this] { RecordScreenDrawJob(screen_.get()); });
    worker.join();
    const size_t now = Draw2DObjectCalls().size();
    if (screen_->state == 0) {
      EXPECT_EQ(now, drawn);  // nothing to draw before the set-up
    }
    drawn = now;
  }
  EXPECT_GT(drawn, 0u);
  EXPECT_EQ(screen_->state, 1);
  gDrawManager = nullptr;
}

TEST_F(RecordScreenFlowTest, SideOperationsFindTheEntryOfTheSide) {
  Open(2);
  Frame();
  UntilChoosing(0);
  EXPECT_EQ(RecordScreenSideEntry(screen_.get(), 0), Entry(0));
  EXPECT_EQ(RecordScreenSideEntry(screen_.get(), 1), nullptr);
  RecordScreenStopSideListening(screen_.get(), 0);
  EXPECT_EQ(Entry(0)->listenState, 0);
  RecordScreenStartSideListening(screen_.get(), 0);
  EXPECT_EQ(Entry(0)->listenState, 1);
  screen_->phase = kRecordScreenCountingDown;
  RecordScreenSideOp4Resume(screen_.get(), 1);  // no entry: still phase 2
  EXPECT_EQ(screen_->phase, kRecordScreenChoosing);
  EXPECT_EQ(RecordScreenIsSideConfirmed(screen_.get(), 0), 0);
  EXPECT_EQ(RecordScreenOptionChoice(screen_.get()), GetCurrentOptionId(screen_->optionList));
}

// Online the screen holds this console's own player only: it joins on the
// side the creator gave, chooses and locks in like a local player, and the
// front-end holder reads that side as done once its entry has locked; the
// screen itself goes no further (no countdown: the holder takes it on).
TEST_F(RecordScreenFlowTest, OnlineTheOwnPlayerJoinsOnItsSideAndItsLockIsTheHoldersDone) {
  uint8_t* own = LookupIdRecord(0);
  ASSERT_NE(own, nullptr);
  own[IdRecordLayout::kFlagC] = 1;
  own[IdRecordLayout::kState] = 1;
  GetGameRootPart()->sharedFrameMode = 1;
  Open(1);
  Frame();
  ASSERT_EQ(screen_->state, 1);
  EXPECT_EQ(screen_->joinedCount, 1);
  EXPECT_EQ(Entry(0)->participantIndex, 0);
  EXPECT_EQ(RecordScreenEntryDone(screen_.get(), 0), 0);
  EXPECT_EQ(RecordScreenEntryDone(screen_.get(), 1), 0);  // no participant on side 1
  UntilChoosing(0);
  EXPECT_EQ(screen_->HolderQuery(), 1);
  Lock(0, 0);
  EXPECT_EQ(RecordScreenEntryDone(screen_.get(), 0), 1);
  Frame(3);
  EXPECT_EQ(screen_->phase, kRecordScreenChoosing);
  GetGameRootPart()->sharedFrameMode = 0;
}

}  // namespace
