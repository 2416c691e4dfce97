#include "title/sequence_switch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/sequence.h"
#include "engine/files/memory_files.h"
#include "engine/foundation/routine_table.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/settled_result.h"
#include "engine/slots/category_ids.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/bout/settlement.h"
#include "match/arena/stage/stage_builder.h"
#include "match/cue_service.h"
#include "match/match_sequence.h"
#include "match/motion/sequence_part.h"
#include "runtime/log_capture_sink.h"
#include "runtime/logging.h"
#include "screens/flow_request/system_flow_steps.h"
#include "screens/frontend/flow_sequences.h"
#include "screens/frontend/front_end_sequence.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/modesetup/online_sequences.h"
#include "screens/services/service_data.h"
#include "screens/services/system_sequence.h"
#include "screens/set_a/screen_set_a_sequence.h"
#include "screens/set_b/screen_set_b_sequence.h"
#include "title/boot_seams.h"
#include "title/game_root_boot.h"
#include "title/screen_table_sequence.h"
#include "title/tests/title_test_support.h"
#include "title/title_screens.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_table_writer.h"
#include "tools/sample_data/sample_data.h"

namespace {

class Placeholder final : public Sequence {
 public:
  Placeholder() : Sequence(77) {}
};

// A fresh dispatcher, the core singletons with fresh game statics, and the
// player record store.
void FreshTitleWorld() {
  FreshDispatcher();
  CreateCoreSingletons();
  ASSERT_NE(gGameRoot, nullptr);
  *GetGameStatics() = GameStatics{};
  CreatePlayerRecordStore();
}

// The record-store statics' second word, which the restart path sets.
void SetRestartWord(uint32_t value) {
  StoreBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord, value);
}

constexpr ScreenTableEntry kOneEntry[1] = {{nullptr, 0, 0, nullptr}};

class SequenceSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FreshTitleWorld());
    SetRestartWord(0);
    previousTable_ = ScreenTable;
    previousLength_ = ScreenTableLength;
    ScreenTable = kOneEntry;
    ScreenTableLength = 1;
    ScreenIndex = 0;
  }
  void TearDown() override {
    for (Sequence* s : retired_) SequenceDelete(s, 1);
    DestroyEventDispatcher();  // deletes the sequence still current
    DestroyGameRoot();
    DestroyPlayerRecordStore();
    ScreenTable = previousTable_;
    ScreenTableLength = previousLength_;
    gScreenTableSequence = nullptr;
    // The front-end switches re-carve the last heaps.
    RestoreStartUpHeaps();
  }
  // Builds a placeholder, switches with the code and answers the id then
  // current; the placeholder (replaced or not) is kept for the tear-down.
  int32_t SwitchFrom77(uint32_t code) {
    auto* placeholder = NewHeapObject<Placeholder>();
    GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, code);
    NextSequenceSwitch();
    if (SequenceTrackerRef->current != placeholder) retired_.push_back(placeholder);
    return CurrentSequenceId();
  }
  void RetireCurrent() {
    Sequence* current = SequenceTrackerRef->current;
    retired_.push_back(current);
    NewHeapObject<Placeholder>();
  }
  // As RetireCurrent, but the sequence goes at once: a later switch may
  // re-carve the heaps its parts live on.
  void DropCurrent() {
    RetireCurrent();
    SequenceDelete(retired_.back(), 1);
    retired_.pop_back();
  }
  const ScreenTableEntry* previousTable_ = nullptr;
  uint32_t previousLength_ = 0;
  std::vector<Sequence*> retired_;
};

TEST_F(SequenceSwitchTest, CodesBuildTheirSequences) {
  const struct {
    uint32_t code;
    int32_t id;
  } cases[] = {{0, 4}, {3, 4}, {8, 2}, {10, 8}, {12, 4}, {13, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(SwitchFrom77(c.code), c.id) << "code " << c.code;
    EXPECT_EQ(SequenceTrackerRef->current->previousId, 77) << "code " << c.code;
    RetireCurrent();
  }
}

// The end of a match back to the front end: the result counted in sequence
// 12 marks the record-store statics changed; the fight sequence's hand-over
// the boot installs is the next-sequence switch, which builds the front end
// entered as kind 1; its service check then goes to the records step, which
// starts saving them.
TEST_F(SequenceSwitchTest, AMatchsEndBringsTheFrontEndBackToSaveTheRecords) {
  auto fighter = std::make_unique<Actor>();
  fighter->characterCode = 300;
  fighter->tableIndex = 0;
  SetActorTableEntry(0, fighter.get());
  GameStatics* statics = GetGameStatics();
  statics->SetU32(GameStaticsLayout::kNextSequenceCode, 12);
  SettledResult::SetWinner(0);
  SettledResult::SetHow(RoundEnd::kCounted);
  RecordMatchOutcome();
  EXPECT_EQ(LoadBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord), 1u);
  SetActorTableEntry(0, nullptr);

  InstallFightSceneHandOvers();
  ASSERT_EQ(gFightSceneHandOvers.nextSequenceSwitch, &NextSequenceSwitch);
  auto* placeholder = NewHeapObject<Placeholder>();
  gFightSceneHandOvers.nextSequenceSwitch();
  ASSERT_NE(SequenceTrackerRef->current, placeholder);
  retired_.push_back(placeholder);
  auto* front = dynamic_cast<FrontEndSequence*>(SequenceTrackerRef->current);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->entryKind, 1);
  GetRecordStoreStatics()[RecordStaticsLayout::kNewDataByte] = 0;
  front->step = 2;
  RunFrontEndStep(front);
  EXPECT_EQ(front->step, 4);
  RunFrontEndStep(front);
  EXPECT_EQ(front->step, 5);
  RetireCurrent();
  gFightSceneHandOvers = FightSceneHandOvers{};
}

// Every switch but the one to the screen-table sequence (code 8) sets cue
// state 16 on the cue-state service.
TEST_F(SequenceSwitchTest, ASwitchSetsCueState16) {
  CueStateService* saved = gCueService;
  gCueService = nullptr;
  CreateCueStateService(5);
  ASSERT_NE(GetCueService(), nullptr);
  const struct {
    uint32_t code;
    int32_t state;
  } cases[] = {{4, 16}, {9, 16}, {8, 0}};
  for (const auto& c : cases) {
    GetCueService()->code = 0;
    SwitchFrom77(c.code);
    EXPECT_EQ(GetCueService()->code, c.state) << "code " << c.code;
    RetireCurrent();
  }
  DestroyCueStateService();
  gCueService = saved;
}

TEST_F(SequenceSwitchTest, CodesWithoutASequenceBuildNothing) {
  for (uint32_t code : {4u, 5u, 6u, 7u, 9u, 11u, 14u, 1000u}) {
    EXPECT_EQ(SwitchFrom77(code), 77) << "code " << code;
    RetireCurrent();
  }
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), 0u);
}

TEST_F(SequenceSwitchTest, FrontEndLayoutIsEnteredOnce) {
  EXPECT_EQ(SwitchFrom77(0), 4);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), 1u);
  RetireCurrent();
  EXPECT_EQ(SwitchFrom77(1), 4);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), 1u);
  RetireCurrent();
  GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, 2);
  SetThreadHeap(5);
  EnterFrontEndMemoryLayout(0);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), 1u);
  EXPECT_EQ(GetThreadHeap(), 0u);
}

TEST_F(SequenceSwitchTest, RestartWordTakesTheTransitionToTheOnlineScene) {
  using Build = void (*)();
  const Build builds[] = {+[] { NextSequenceSwitch(); }, &CreateFrontEndSequenceC, &CreateFrontEndSequenceD};
  for (Build build : builds) {
    // The online scene sequence clears the restart word when it is made.
    GetGameRootPart()->onlineSessionWord = 1;
    SetRestartWord(0);
    GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, 8);
    build();
    EXPECT_EQ(CurrentSequenceId(), 11);
    EXPECT_EQ(SequenceTrackerRef->current->previousId, 3);
    EXPECT_EQ(TransitionHandOverValue, 6);
    EXPECT_EQ(LoadBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord), 1u);
    RetireCurrent();
  }
}

TEST_F(SequenceSwitchTest, TransitionsHandOverThroughTheirCallbacks) {
  CreateOnlineMenuTransitionOnDefaultHeap();
  EXPECT_EQ(CurrentSequenceId(), 10);
  // Without a game manager the online menu brings one up; its first screen
  // (entry 0's) waits for that manager's display hub.
  const auto* menu = static_cast<OnlineMenuSequence*>(SequenceTrackerRef->current);
  EXPECT_EQ(menu->broughtManagerUp, 1);
  EXPECT_EQ(menu->entryDeferred, 1);
  EXPECT_EQ(menu->deferredEntry, 0);
  EXPECT_EQ(GetGameRootPart()->sharedFrameMode, 1u);
  RetireCurrent();
  // The intro's hand-over starts the match from the committed slots.
  GetRootSlot(0)->SetU32(SlotDataLayout::kVariantCode, 41);
  GetRootSlot(32)->SetU32(SlotDataLayout::kVariantCode, 42);
  CreateIntroTransition();
  EXPECT_EQ(CurrentSequenceId(), 6);
  EXPECT_EQ(SequenceTrackerRef->current->previousId, 3);
  EXPECT_EQ(TransitionHandOverValue, 3);
  EXPECT_EQ(GetEntryB(GetRootTable(), 0)->U32(SlotDataLayout::kVariantCode), 41u);
  EXPECT_EQ(GetEntryB(GetRootTable(), 32)->U32(SlotDataLayout::kVariantCode), 42u);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), kMatchMemoryLayout);
}

TEST_F(SequenceSwitchTest, FrontEndVariantsPassTheirStartStates) {
  const struct {
    void (*build)();
    int32_t a, b;
  } cases[] = {{&CreateFrontEndSequence, 1, 0},
               {&CreateFrontEndSequenceB, 1, 1},
               {&CreateFrontEndSequenceC, 1, 3},
               {&CreateFrontEndSequenceD, 2, 6},
               {&CreateFrontEndSequenceE, 3, 0}};
  for (const auto& c : cases) {
    c.build();
    auto* front = static_cast<FrontEndSequence*>(SequenceTrackerRef->current);
    ASSERT_EQ(front->id, 4);
    EXPECT_EQ(front->entryKind, c.a);
    EXPECT_EQ(front->entryArg, c.b);
    RetireCurrent();
  }
}

// Each switch deletes the held id-2 sequence, clears the global and builds
// its sequence; the heap each leaves selected; the transition's hand-over.
TEST_F(SequenceSwitchTest, TheServiceSwitchesReplaceTheHeldSequence) {
  const struct {
    uint32_t (*sw)();
    int32_t id;
    int32_t previous;
    int32_t heapAfter;  // -1: the heap the front-end layout left
  } cases[] = {{&SwitchToFrontEnd, 4, 0, 5},
               {&SwitchToMatchSession, 22, 0, 0},
               {&SwitchToOnlineMenuTransition, 10, 3, 5},  // its creator restores the heap
               {&SwitchToMatchSessionTransition, 22, 3, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    for (bool held : {true, false}) {
      if (held) {
        CreateScreenTableSequence();
        ASSERT_NE(gScreenTableSequence, nullptr);
      }
      SetThreadHeap(5);
      EXPECT_EQ(c.sw(), 1u);
      EXPECT_EQ(gScreenTableSequence, nullptr);
      EXPECT_EQ(CurrentSequenceId(), c.id);
      if (c.previous != 0) {
        EXPECT_EQ(SequenceTrackerRef->current->previousId, c.previous);
      }
      if (c.heapAfter >= 0) {
        EXPECT_EQ(GetThreadHeap(), uint32_t(c.heapAfter));
      }
      DropCurrent();
    }
  }
  SwitchToMatchSessionTransition();
  EXPECT_EQ(TransitionHandOverValue, 1);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), 1u);
  DropCurrent();
}

// A new match session starts with no return selection of the last one: a
// pending selection is cleared and the next menu restores nothing.
TEST_F(SequenceSwitchTest, TheMatchSessionSwitchClearsTheReturnSelection) {
  ReturnValid = 1;
  ReturnSelectedId = 7;
  ReturnDepth = 2;
  ReturnEntryIds[1] = 5;
  EXPECT_EQ(SwitchToMatchSession(), 1u);
  EXPECT_EQ(CurrentSequenceId(), 22);
  EXPECT_EQ(ReturnValid, 0);
  EXPECT_EQ(ReturnSelectedId, 0);
  EXPECT_EQ(ReturnDepth, 0);
  EXPECT_EQ(ReturnEntryIds[1], 0);
  DropCurrent();
}

// The end of the start-up chain runs the routine the game data's routine
// table names for the launch kind: the sample's table (the match session
// once after the exhibition's restart, else the front end); a table that
// names nothing, or an unknown routine, still lets the player on to the
// front end and warns of it (the damage itself is named where it was read).
TEST_F(SequenceSwitchTest, TheLaunchRoutineComesFromTheGameDataRoutineTable) {
  auto sink = std::make_shared<zorn::LogCaptureSink>();
  zorn::AddSink(sink);
  auto warnings = [&] {
    size_t n = 0;
    for (const zorn::CapturedLogLine& line : sink->Snapshot())
      if (line.message.find("routine table: ") != std::string::npos && line.level >= 3) ++n;
    return n;
  };
  const std::vector<uint8_t> sample = sample_data::SampleBootPack();
  ASSERT_EQ(LoadRoutineTable(sample.data(), uint32_t(sample.size())), 1);
  LaunchRecord* launch = GetLaunchRecord();
  const LaunchRecord saved = *launch;
  const struct {
    uint32_t kind;
    int32_t id;
    uint32_t kindAfter;
  } cases[] = {{kLaunchKindNone, 4, kLaunchKindNone},
               {kLaunchKindUser, 22, kLaunchKindNone},  // once: the kind is spent
               {kLaunchKindOnline, 4, kLaunchKindOnline},
               {kLaunchKindNotice, 4, kLaunchKindNotice}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CreateScreenTableSequence();
    launch->kind = c.kind;
    EXPECT_EQ(RunLaunchRoutine(), 1u);
    EXPECT_EQ(gScreenTableSequence, nullptr);
    EXPECT_EQ(CurrentSequenceId(), c.id);
    EXPECT_EQ(launch->kind, c.kindAfter);
    DropCurrent();
  }
  EXPECT_EQ(warnings(), 0u);
  // A table that holds no routine for the kind, and one that names an
  // unknown routine: the front end, with a warning each.
  const std::vector<uint8_t> unknown = fixtures::WritePack(
      {{kRoutineTableEntryKey, fixtures::PackEntryKind::Plain, fixtures::WriteRoutineTableEntry({99})}});
  for (const std::vector<uint8_t>* pack : {&unknown, static_cast<const std::vector<uint8_t>*>(nullptr)}) {
    if (pack != nullptr) {
      ASSERT_EQ(LoadRoutineTable(pack->data(), uint32_t(pack->size())), 1);
    } else {
      ClearRoutineTable();
    }
    const size_t before = warnings();
    launch->kind = kLaunchKindNone;
    EXPECT_EQ(RunLaunchRoutine(), 1u);
    EXPECT_EQ(CurrentSequenceId(), 4);
    EXPECT_EQ(warnings(), before + 1);
    DropCurrent();
  }
  *launch = saved;
  ClearRoutineTable();
  zorn::RemoveSink(sink);
}

// A skipped start-up flow: the id-3 switch declines and leaves everything.
TEST_F(SequenceSwitchTest, TheTransitionSwitchDeclinesAfterASkippedStartUp) {
  CreateScreenTableSequence();
  ScreenTableSequence* held = gScreenTableSequence;
  StartupSkipFlag = 1;
  EXPECT_EQ(SwitchToOnlineMenuTransition(), 0u);
  StartupSkipFlag = 0;
  EXPECT_EQ(gScreenTableSequence, held);
  EXPECT_EQ(CurrentSequenceId(), 2);
}

}  // namespace

namespace {

TEST_F(SequenceSwitchTest, TheFrontEndsModeSwitchEntersTheScreenSetsAndSequenceEight) {
  InstallFightSceneHandOvers();
  struct Case {
    int32_t mode;
    int32_t id;
  };
  for (const Case c : {Case{2, 12}, Case{5, 13}, Case{7, 8}}) {
    auto* front = NewHeapObject<FrontEndSequence>(1, 0);
    ASSERT_NE(front, nullptr);
    SequencePartsStep(CurrentSequencePart);  // the part starts its (empty) job factory
    front->nextMode = c.mode;
    front->pick = PlayerPick{c.mode == 2 ? 1 : 4, 3};
    SelectModeSequence(front);  // deletes the front end
    ASSERT_EQ(CurrentSequenceId(), c.id) << c.mode;
    if (c.mode == 2) {
      auto* a = static_cast<ScreenSetAScene*>(SequenceTrackerRef->current);
      EXPECT_EQ(a->entryFlag, 0);
      EXPECT_EQ(a->playerIndex, 3);
    } else if (c.mode == 5) {
      auto* b = static_cast<ScreenSetBSequence*>(SequenceTrackerRef->current);
      EXPECT_EQ(b->playerIndex, 3);
      EXPECT_EQ(b->exitRoute, 2);  // pick mode 4 without an item menu
      EXPECT_EQ(b->variant, 1);
    }
    RetireCurrent();
  }
}

}  // namespace

namespace {

// The automatic match on memory files: stage files and fighter data files
// registered by name, the fighter-data table naming the fighters' files.
class AutomaticMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FreshTitleWorld());
    setup_ = NewHeapObject<MatchSetup>();
    ASSERT_NE(setup_, nullptr);
    ConstructMatchSetup(setup_);
    gMatchSetup = setup_;
    sink_ = std::make_shared<zorn::LogCaptureSink>();
    zorn::AddSink(sink_);
    gAutomaticMatchCounters = {
        {automatic_match_data::kFighterStart[0], automatic_match_data::kFighterStart[1]},
        automatic_match_data::kStageStart};
    AutomaticMatchWord = 0;
    FighterDataTable = FighterDataTableView{fighters_, 3};
  }
  void TearDown() override {
    FighterDataTable = FighterDataTableView{};
    if (firstFile_ != 0) UnregisterMemoryFiles(lastFile_, firstFile_);
    zorn::RemoveSink(sink_);
    gMatchSetup = nullptr;
    DestroyMatchSetup(setup_);
    DeleteHeapObject(setup_, 1);
    DestroyEventDispatcher();  // deletes the sequence still current
    DestroyGameRoot();
    DestroyPlayerRecordStore();
    gScreenTableSequence = nullptr;
    AutomaticMatchWord = 0;
  }
  void AddFile(const char* name) {
    const uint32_t id = RegisterMemoryFile(nullptr, kBytes, sizeof kBytes, name);
    ASSERT_NE(id, 0u);
    if (firstFile_ == 0) firstFile_ = id;
    lastFile_ = id;
  }
  size_t ErrorLines(const std::string& text) const {
    size_t n = 0;
    for (const zorn::CapturedLogLine& line : sink_->Snapshot())
      if (line.message.find(text) != std::string::npos) ++n;
    return n;
  }
  static std::string StageName(int32_t number) {
    char name[64];
    FormatStageFileName(name, sizeof name, number);
    return name;
  }
  int32_t SlotId(int32_t k) {
    return int32_t(LoadBE32(GetSlotRecord(setup_, k) + SlotRecordLayout::kAssignedId));
  }

  static constexpr uint8_t kBytes[4] = {1, 2, 3, 4};
  // Fighter 102's file is missing; 100, 104 and 105 have no entry.
  const FighterDataEntry fighters_[3] = {{101, "FT/F101.BIN"}, {102, "FT/F102.BIN"}, {103, "FT/F103.BIN"}};
  MatchSetup* setup_ = nullptr;
  std::shared_ptr<zorn::LogCaptureSink> sink_;
  uint32_t firstFile_ = 0;
  uint32_t lastFile_ = 0;
};

// The next stage with a file and the next two distinct fighters with data
// files go into the slot records (the four other slots empty), and the
// fight sequence replaces the held one.
TEST_F(AutomaticMatchTest, TheNextStageAndTwoDistinctFightersStartTheFight) {
  AddFile(StageName(3).c_str());
  AddFile("FT/F101.BIN");
  AddFile("FT/F103.BIN");
  CreateScreenTableSequence();
  ASSERT_NE(gScreenTableSequence, nullptr);
  SetThreadHeap(5);
  EXPECT_EQ(StartAutomaticMatch(), 1u);
  EXPECT_EQ(gAutomaticMatchCounters.stage, 3);         // 19 wraps to 1; 1 and 2 have no file
  EXPECT_EQ(gAutomaticMatchCounters.fighter[0], 101);  // 105 wraps to 100, which has no entry
  EXPECT_EQ(gAutomaticMatchCounters.fighter[1], 103);  // 101 is taken, 102's file is missing
  EXPECT_EQ(gScreenTableSequence, nullptr);
  EXPECT_EQ(CurrentSequenceId(), kFightSceneSequenceId);
  EXPECT_EQ(SlotId(0), 101);
  EXPECT_EQ(SlotId(1), 103);
  for (int32_t k = 2; k < automatic_match_data::kSlotCount; ++k)
    EXPECT_EQ(SlotId(k), automatic_match_data::kEmptySlotId) << k;
  EXPECT_EQ(setup_->U32(MatchSetupLayout::kModeNumber), automatic_match_data::kSetupMode);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), automatic_match_data::kMemoryWord);
  EXPECT_EQ(AutomaticMatchWord, 1);
}

// A search that finds nothing within one cycle answers 0, says so and
// leaves the held sequence running.
TEST_F(AutomaticMatchTest, ASearchThatFindsNothingKeepsTheSequence) {
  const struct {
    bool stage;
    int32_t fighters;
    const char* message;
  } cases[] = {{false, 2, "no stage file"}, {true, 1, "no two fighters"}, {true, 0, "no two fighters"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    if (firstFile_ != 0) UnregisterMemoryFiles(lastFile_, firstFile_);
    firstFile_ = lastFile_ = 0;
    if (c.stage) AddFile(StageName(7).c_str());
    if (c.fighters >= 1) AddFile("FT/F101.BIN");
    if (c.fighters >= 2) AddFile("FT/F103.BIN");
    if (!c.stage) AddFile("FT/NONE.BIN");  // no stage file at all
    CreateScreenTableSequence();
    ScreenTableSequence* held = gScreenTableSequence;
    ASSERT_NE(held, nullptr);
    const size_t before = ErrorLines(c.message);
    EXPECT_EQ(StartAutomaticMatch(), 0u);
    EXPECT_EQ(ErrorLines(c.message), before + 1);
    EXPECT_EQ(gScreenTableSequence, held);
    EXPECT_EQ(AutomaticMatchWord, 0);
    DeleteScreenTableSequence(held, 1);
    gScreenTableSequence = nullptr;
  }
}

// The counters wrap: 19 to 1 and 105 to 100.
TEST_F(AutomaticMatchTest, TheCountersWrap) {
  AddFile(StageName(1).c_str());
  const FighterDataEntry low[2] = {{100, "FT/F100.BIN"}, {101, "FT/F101.BIN"}};
  FighterDataTable = FighterDataTableView{low, 2};
  AddFile("FT/F100.BIN");
  AddFile("FT/F101.BIN");
  gAutomaticMatchCounters = {{105, 102}, 19};
  ASSERT_EQ(StartAutomaticMatch(), 1u);
  EXPECT_EQ(gAutomaticMatchCounters.stage, 1);
  EXPECT_EQ(gAutomaticMatchCounters.fighter[0], 100);
  EXPECT_EQ(gAutomaticMatchCounters.fighter[1], 101);  // 103..105 have no entry, 100 is taken
}

// After its results the automatic match goes back the way its mode number
// names: the committed set-up asks for no exit choice and no repeat, so the
// fight sequence, once its part chain has run dry, hands over through the
// next-sequence switch to code 8, the title's screen-table sequence.
TEST_F(AutomaticMatchTest, AfterItsResultsTheAutomaticMatchGoesBackToTheTitle) {
  AddFile(StageName(3).c_str());
  AddFile("FT/F101.BIN");
  AddFile("FT/F103.BIN");
  CreateScreenTableSequence();
  ASSERT_EQ(StartAutomaticMatch(), 1u);
  auto* fight = dynamic_cast<FightSceneSequence*>(SequenceTrackerRef->current);
  ASSERT_NE(fight, nullptr);
  const GameStatics* statics = GetGameStatics();
  EXPECT_EQ(statics->U32(GameStaticsLayout::kNextSequenceCode), automatic_match_data::kSetupMode);
  EXPECT_EQ(statics->U8(kStaticsExitChoice), 0);
  EXPECT_EQ(statics->U8(kStaticsRepeatFlag), 0);
  EXPECT_EQ(ChooseNextSequenceCode(fight), 4);

  InstallFightSceneHandOvers();
  DestroyCurrentSequencePart();  // the flow's end: the part chain is idle
  FightSceneFrameStep(fight);    // deletes itself and hands over
  gFightSceneHandOvers = FightSceneHandOvers{};
  EXPECT_EQ(CurrentSequenceId(), 2);
  ASSERT_NE(gScreenTableSequence, nullptr);
  EXPECT_EQ(SequenceTrackerRef->current, gScreenTableSequence);
  // Its screen goes while the dispatcher that runs it still exists.
  DeleteScreenTableSequence(gScreenTableSequence, 1);
  gScreenTableSequence = nullptr;
}

// The title's chain had run to the end of its chain before the automatic
// match (the sequence-select menu comes after it): the title's sequence
// built by the hand-over resumes there, and that entry's leave opens the
// front end.
TEST_F(AutomaticMatchTest, TheTitleResumedAfterTheAutomaticMatchOpensTheFrontEnd) {
  AddFile(StageName(3).c_str());
  AddFile("FT/F101.BIN");
  AddFile("FT/F103.BIN");
  const int32_t previousIndex = ScreenIndex;
  ScreenIndex = 0;
  while (uint32_t(ScreenIndex) < kTitleScreenTableLength &&
         kTitleScreenTable[ScreenIndex].leave != &RunLaunchRoutine)
    ++ScreenIndex;
  ASSERT_LT(uint32_t(ScreenIndex), kTitleScreenTableLength);
  ASSERT_EQ(kTitleScreenTable[ScreenIndex].create, nullptr);
  ASSERT_EQ(StartAutomaticMatch(), 1u);
  auto* fight = dynamic_cast<FightSceneSequence*>(SequenceTrackerRef->current);
  ASSERT_NE(fight, nullptr);
  InstallFightSceneHandOvers();
  DestroyCurrentSequencePart();
  FightSceneFrameStep(fight);
  gFightSceneHandOvers = FightSceneHandOvers{};
  ASSERT_NE(gScreenTableSequence, nullptr);
  ScreenTableStep(gScreenTableSequence);  // the last entry's leave
  EXPECT_EQ(gScreenTableSequence, nullptr);
  auto* front = dynamic_cast<FrontEndSequence*>(SequenceTrackerRef->current);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->entryKind, 0);
  SequenceDelete(front, 1);
  ScreenIndex = previousIndex;
}

// Any set-up committed after a rebuild asks for no repeat, whatever its
// byte 188 holds (255 after the rebuild): the repeat flag is not that byte.
TEST_F(AutomaticMatchTest, ARebuiltSetUpNeverAsksTheMatchToRepeat) {
  for (uint32_t mode : {0u, 8u, 12u}) {
    SCOPED_TRACE(mode);
    RebuildSlot(setup_, 0, nullptr);
    setup_->SetU32(MatchSetupLayout::kModeNumber, mode);
    CommitSlotChanges(setup_);
    EXPECT_EQ(setup_->U8(MatchSetupLayout::kPublishedByte), 255);
    EXPECT_EQ(ChooseNextSequenceCode(nullptr), 4);
    EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kNextSequenceCode), mode);
  }
}

// The automatic match is reached through the sequence-select menu's routine
// table, which the boot fills: its last entry starts it.
TEST_F(AutomaticMatchTest, TheSequenceSelectTablesLastEntryStartsTheAutomaticMatch) {
  AddFile(StageName(3).c_str());
  AddFile("FT/F101.BIN");
  AddFile("FT/F103.BIN");
  InstallScreenSeams();
  ASSERT_GE(SequenceSelectCount, 1u);
  const SequenceSelectEntry& entry = SequenceSelectTable[SequenceSelectCount - 1];
  EXPECT_EQ(entry.enabled, 1u);
  ASSERT_NE(entry.launch, nullptr);
  CreateScreenTableSequence();
  entry.launch(nullptr);
  RemoveScreenSeams();
  EXPECT_EQ(gScreenTableSequence, nullptr);
  EXPECT_EQ(CurrentSequenceId(), kFightSceneSequenceId);
  EXPECT_EQ(SlotId(0), 101);
  EXPECT_EQ(SlotId(1), 103);
  EXPECT_EQ(AutomaticMatchWord, 1);
}

}  // namespace
