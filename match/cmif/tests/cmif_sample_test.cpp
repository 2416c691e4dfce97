// The sample's computer-control data read through the game's own loaders:
// the data object's loads (the content table and the data pack from the
// disc index), each fighter side's behaviour request and its files, and the
// computer fighters' passes on that behaviour pressing their pads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/files/pach.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/model_slot.h"
#include "match/cmif/cmif_brain.h"
#include "match/cmif/cmif_content.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_data_object.h"
#include "match/cmif/cmif_decider.h"
#include "match/cmif/cmif_elements.h"
#include "match/cmif/cmif_fighter_content.h"
#include "match/cmif/cmif_manager.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_routine.h"
#include "match/cmif/cmif_service.h"
#include "match/cmif/cmif_snapshot.h"
#include "match/cmif/task_cmif.h"
#include "match/condition/task_chp.h"
#include "match/flow_statics.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/cmif_writer.h"
#include "tools/sample_data/mounted_sample.h"
#include "tools/sample_data/sample_data.h"

namespace fs = std::filesystem;

namespace {

// The key's plain entry of a pack, as bytes.
std::vector<uint8_t> PackEntryBytes(const std::vector<uint8_t>& pack, uint32_t key) {
  PachHandle handle;
  PachOpen(&handle, pack.data(), uint32_t(pack.size()), 0);
  std::vector<uint8_t> bytes;
  const int32_t index = PachFindEntry(&handle, key);
  if (index >= 0) {
    const uint8_t* data = PachEntryData(&handle, index);
    bytes.assign(data, data + PachEntrySize(&handle, index));
  }
  PachRelease(&handle);
  return bytes;
}

class CmifSampleTest : public ::testing::Test {
 protected:
  // Heaps 0..12 sized (12 takes the fighters' behaviour copies), the last
  // one the rest.
  CmifSampleTest() : heaps_(size_t(96) << 20, 13, 4096) {}

  void SetUp() override {
    sample_.emplace("cmif_sample");
    ASSERT_TRUE(sample_->written()) << sample_->error();
    engine_test::CreateBootEventDispatcher();
    game_ = std::make_unique<GameRoot>();
    gGameRoot = game_.get();
    GameModeWord = kCmifGameModeA;
    MatchFrameCounter = 0;
    ClearActorTable();
    ResetRandomForTests();
    gCmifSnapshot = CmifFrameSnapshot{};
  }
  void TearDown() override {
    for (Actor* a : conditioned_) a->taskLinks[kTaskLinkCHP] = nullptr;
    conditions_.clear();
    for (Actor* a : actors_) DeleteActor(a, 1);
    ClearActorTable();
    DestroyCmifDataObject();
    if (CmifService* service = GetCmifService()) DeleteCmifService(service, 1);
    gCmifSnapshot = CmifFrameSnapshot{};
    gGameRoot = nullptr;
    GameModeWord = 0;
    MatchFrameCounter = 0;
    DestroyEventDispatcher();
    sample_.reset();
  }

  static void Pump() {
    for (int i = 0; i < 400 && FileRequestsPending(); ++i) FileRequestServicePump();
  }

  // The boot's loads, to their end.
  void BootLoads() {
    gCmifDataObject = CreateCmifDataObject(AllocHeapBlock(uint32_t(sizeof(CmifDataObject)), kAllocObject), 0);
    ASSERT_NE(gCmifDataObject, nullptr);
    StartCmifDataLoad(gCmifDataObject);
    Pump();
    ASSERT_EQ(IsCmifDataLoaded(gCmifDataObject), 1u);
  }

  // Each fighter its condition task, in full condition and wind (the
  // tasks in that order in conditions_), let go as the test ends.
  void GiveConditions(std::initializer_list<Actor*> fighters) {
    for (Actor* a : fighters) {
      conditions_.push_back(std::make_unique<TaskCHP>(a, 0u));
      TaskCHP* chp = conditions_.back().get();
      chp->totalCurrent = chp->totalCeiling = chp->totalMaximum = 400.0f;
      a->taskLinks[kTaskLinkCHP] = chp;
      conditioned_.push_back(a);
    }
  }

  // A computer-controlled fighter in table slot k, its side's behaviour
  // requested as the slot assignment asks for it.
  Actor* AddComputerFighter(int32_t k) {
    Actor* a = NewHeapObject<Actor>();
    EXPECT_NE(a, nullptr);
    actors_.push_back(a);
    a->computerControlled = 1;
    a->statusRecord.recordPresent = 1;
    a->statusRecord.bodyPresent = 1;
    a->side = uint32_t(k);
    a->position = {float(k) * 100.0f, 0.0f, 0.0f, 1.0f};
    SetActorTableEntry(k, a);
    EXPECT_EQ(RequestFighterCmifContent(a, k, uint32_t(sample_data::kSampleOpponentCategory) * 100u), 1u);
    return a;
  }

  // The player's fighter at table entry 0, present: a fighter no computer
  // controls asks for no content.
  Actor* AddPlayerFighter() {
    Actor* a = NewHeapObject<Actor>();
    if (a == nullptr) return nullptr;
    actors_.push_back(a);
    a->statusRecord.recordPresent = 1;
    a->statusRecord.bodyPresent = 1;
    SetActorTableEntry(0, a);
    EXPECT_EQ(RequestFighterCmifContent(a, 0, 0), 0u);
    return a;
  }

  // One pass of the computer at `frame`: the snapshot taken, the pass run
  // and its writes applied.
  static void RunCmifPass(int32_t frame) {
    MatchFrameCounter = frame;
    CmifTakeSnapshot();
    CmifRunPass();
    CmifApplySnapshotWrites();
  }

  // The actor's 'CMIF' task as the actor set-up makes it.
  static TaskCMIF* AddTask(Actor* a) {
    auto* task = NewHeapObject<TaskCMIF>(a, 0u, kCmifSetupDecisionFlag, 0u);
    EXPECT_NE(task, nullptr);
    AddToAuxList(a, task);
    SetActorCmifControl(a, 1);
    return task;
  }

  engine_test::ArenaHeaps heaps_;
  std::optional<sample_data::MountedSample> sample_;
  std::unique_ptr<GameRoot> game_;
  std::vector<Actor*> actors_;
  std::vector<std::unique_ptr<TaskCHP>> conditions_;
  std::vector<Actor*> conditioned_;
};

// The data object's loads read the content table and the data pack the
// sample puts on the disc: one row of two items a fighter.
TEST_F(CmifSampleTest, TheBootLoadsReadTheContentTableAndTheDataPack) {
  gCmifDataObject = CreateCmifDataObject(AllocHeapBlock(uint32_t(sizeof(CmifDataObject)), kAllocObject), 0);
  StartCmifDataLoad(gCmifDataObject);
  ASSERT_NE(GetCmifService(), nullptr);
  Pump();
  EXPECT_EQ(IsCmifDataLoaded(gCmifDataObject), 1u);
  const CmifService* service = GetCmifService();
  EXPECT_EQ(IsCmifDataReady(service), 1u);
  ASSERT_NE(service->contentSet->table, nullptr);
  EXPECT_EQ(service->contentSet->table->width, 2u);
  EXPECT_EQ(service->contentSet->table->height, 1u);
  for (int32_t side = 0; side < 2; ++side) {
    ASSERT_NE(service->contentSet->sides[side], nullptr);
    EXPECT_EQ(service->contentSet->sides[side]->count, 2u);
  }
  // The delivered copy holds the pack (the read rounds it up to whole sectors).
  const std::vector<uint8_t> pack = sample_data::SampleCmifDataPack();
  ASSERT_GE(service->dataStore->size, uint32_t(pack.size()));
  EXPECT_EQ(std::memcmp(service->dataStore->data, pack.data(), pack.size()), 0);
  // Its destruction takes the service it made with it.
  DestroyCmifDataObject();
  EXPECT_EQ(GetCmifService(), nullptr);
}

// Deliveries that come back unread settle the load all the same, with an
// empty table and no data pack: the control runs without behaviour.
TEST_F(CmifSampleTest, UnreadFilesSettleWithAnEmptyTable) {
  gCmifDataObject = CreateCmifDataObject(AllocHeapBlock(uint32_t(sizeof(CmifDataObject)), kAllocObject), 0);
  StartCmifDataLoad(gCmifDataObject);
  CmifService* service = GetCmifService();
  ASSERT_NE(service, nullptr);
  ASSERT_NE(gCmifDataObject->tableLoad, nullptr);
  ASSERT_NE(service->dataStore->resource, nullptr);
  EXPECT_EQ(IsCmifDataLoaded(gCmifDataObject), 0u);
  ResourceHandleOnLoaded(nullptr, 0, gCmifDataObject->tableLoad);
  EXPECT_EQ(IsCmifDataLoaded(gCmifDataObject), 0u);  // the data pack is still out
  ResourceHandleOnLoaded(nullptr, 0, service->dataStore->resource);
  EXPECT_EQ(IsCmifDataLoaded(gCmifDataObject), 1u);
  EXPECT_EQ(IsCmifDataReady(service), 0u);
  ASSERT_NE(service->contentSet->table, nullptr);
  EXPECT_EQ(service->contentSet->table->width, 0u);
  DestroyCmifDataObject();
  Pump();
}

// Both fighter sides take the sample's row: item 0's routine and script
// come from the behaviour files (the second side shares the first side's
// copies), item 1's from the data pack once a decider binds.
TEST_F(CmifSampleTest, EachFighterSideTakesTheSampleBehaviour) {
  BootLoads();
  Actor* first = AddComputerFighter(0);
  Actor* second = AddComputerFighter(1);
  EXPECT_EQ(first->cmifSide, 0);
  EXPECT_EQ(second->cmifSide, 1);
  EXPECT_EQ(first->assignedIndex, 1);
  EXPECT_EQ(second->assignedIndex, 0);
  Pump();
  const fixtures::CmifSampleSet behaviour = sample_data::SampleCmifBehaviour();
  const std::vector<uint8_t> routine =
      PackEntryBytes(fixtures::WriteCmifRoutineFile(behaviour.routine), kCmifKeyRoutine);
  const std::vector<uint8_t> script =
      PackEntryBytes(fixtures::WriteCmifScriptFile(behaviour.script), kCmifKeyScript);
  ASSERT_FALSE(routine.empty());
  CmifContentSet* set = GetCmifService()->contentSet;
  for (int32_t side = 0; side < 2; ++side) {
    EXPECT_EQ(IsFighterCmifContentSettled(side), 1u) << side;
    const CmifContentEntry* r = GetSetSideEntry(set, side, 0, 0);
    const CmifContentEntry* s = GetSetSideEntry(set, side, 1, 0);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(r->size, routine.size()) << side;
    EXPECT_EQ(std::memcmp(r->data, routine.data(), routine.size()), 0) << side;
    ASSERT_EQ(s->size, script.size()) << side;
    EXPECT_EQ(std::memcmp(s->data, script.data(), script.size()), 0) << side;
  }
  // The deciders bind item 1 to the data pack's routine and script.
  AddTask(first);
  AddTask(second);
  for (int32_t side = 0; side < 2; ++side) {
    const CmifContentEntry* r = GetSetSideEntry(set, side, 0, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->size, routine.size()) << side;
  }
}

// On the sample behaviour the two computer fighters of an automatic match
// press their pads again and again once the match has run a few frames.
TEST_F(CmifSampleTest, BothComputerFightersPressTheirPads) {
  BootLoads();
  Actor* fighters[2] = {AddComputerFighter(0), AddComputerFighter(1)};
  Pump();
  TaskCMIF* tasks[2] = {AddTask(fighters[0]), AddTask(fighters[1])};
  int32_t pressed[2] = {};
  for (int32_t frame = 1; frame <= 600; ++frame) {
    RunCmifPass(frame);
    for (int32_t k = 0; k < 2; ++k) {
      CmifPadWord* pad = tasks[k]->brain->profile->profileCell;
      if (pad->word != 0) ++pressed[k];
      ApplyCmifPadWord(tasks[k]);
      EXPECT_EQ(pad->word, 0u);
    }
  }
  EXPECT_GT(pressed[0], 10) << pressed[0];
  EXPECT_GT(pressed[1], 10) << pressed[1];
}

// The sample's fight chooses by the distance: from afar the computer's
// fighter walks at its opponent, once close it closes in with shorter
// steps, and within reach it attacks, the punch first among its moves; an
// opponent it has hurt it goes on punching (now and then easing off), and
// one that has got away it walks at again.
TEST_F(CmifSampleTest, TheFightWalksInFromAfarClosesInWhenCloseAndPunchesWithinReach) {
  BootLoads();
  Actor* player = AddPlayerFighter();
  ASSERT_NE(player, nullptr);
  Actor* computer = AddComputerFighter(1);
  Pump();
  TaskCMIF* task = AddTask(computer);
  GiveConditions({player, computer});
  const CmifInputRecord* record = task->brain->profile->profileBlock;
  int32_t frame = 0;
  // The computer `distance` away from the player; the moves it issues in
  // `frames` passes.
  const auto movesAt = [&](float distance, int32_t frames) {
    computer->position = {0.0f, 0.0f, distance, 1.0f};
    std::vector<int32_t> moves;
    uint32_t issued = record->issueCount;
    for (int32_t f = 0; f < frames; ++f) {
      RunCmifPass(++frame);
      ApplyCmifPadWord(task);
      if (record->issueCount != issued) moves.push_back(record->moveCode);
      issued = record->issueCount;
    }
    return moves;
  };
  const auto has = [](const std::vector<int32_t>& moves, int32_t move) {
    return std::find(moves.begin(), moves.end(), move) != moves.end();
  };
  constexpr int32_t kPasses = 120;
  const float farAway = float(sample_data::kSampleCmifCloseRange) + 100.0f;
  const float close = float(sample_data::kSampleCmifCloseRange + sample_data::kSampleCmifPunchReach) / 2.0f;
  const float reach = float(sample_data::kSampleCmifPunchReach) / 2.0f;
  std::vector<int32_t> moves = movesAt(farAway, kPasses);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.front(), sample_data::kSampleCmifWalkInMove);
  moves = movesAt(close, kPasses);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.front(), sample_data::kSampleCmifCloseInMove);
  // Within reach: it punches, and mixes its repertoire (it neither walks in
  // nor closes in at that distance).
  moves = movesAt(reach, 4 * kPasses);
  EXPECT_TRUE(has(moves, sample_data::kSampleCmifPunchMove));
  std::set<int32_t> distinct(moves.begin(), moves.end());
  EXPECT_GE(distinct.size(), 4u);
  EXPECT_FALSE(has(moves, sample_data::kSampleCmifWalkInMove));
  // Hurt, the player is still punched.
  conditions_[0]->totalCurrent = 250.0f;
  moves = movesAt(reach, 4 * kPasses);
  EXPECT_TRUE(has(moves, sample_data::kSampleCmifPunchMove));
  moves = movesAt(farAway, 2 * kPasses);
  EXPECT_TRUE(has(moves, sample_data::kSampleCmifWalkInMove));
}

// Every script of the fight within reach has steps after its first: a new
// round drops the running one, and the fighter, placed afar again, walks
// in at once instead of playing the rest of the blows it began before.
TEST_F(CmifSampleTest, ANewRoundDropsTheScriptBegunBeforeIt) {
  BootLoads();
  Actor* player = AddPlayerFighter();
  ASSERT_NE(player, nullptr);
  Actor* computer = AddComputerFighter(1);
  Pump();
  TaskCMIF* task = AddTask(computer);
  GiveConditions({player, computer});
  const CmifInputRecord* record = task->brain->profile->profileBlock;
  computer->position = {0.0f, 0.0f, float(sample_data::kSampleCmifPunchReach) / 2.0f, 1.0f};
  int32_t frame = 0;
  for (int32_t f = 0; f < 240 && record->issueCount == 0; ++f) RunCmifPass(++frame);
  ASSERT_NE(record->issueCount, 0u);
  const int32_t begun = record->moveCode;
  EXPECT_NE(begun, sample_data::kSampleCmifWalkInMove);
  computer->position = {0.0f, 0.0f, float(sample_data::kSampleCmifCloseRange) + 100.0f, 1.0f};
  RestartActorCmifDecisions(computer);
  const uint32_t issued = record->issueCount;
  for (int32_t f = 0; f < 120 && record->issueCount == issued; ++f) RunCmifPass(++frame);
  EXPECT_EQ(record->moveCode, sample_data::kSampleCmifWalkInMove) << "after " << begun;
}

// The computer minds the wind: within reach of the player, with its own
// wind low it backs off rather than throw, and it meets a winded player
// (who can throw nothing) with its heaviest blows, the D-pad's mix and the
// kick.
TEST_F(CmifSampleTest, TheComputerBacksOffOnItsOwnLowWindAndPressesAWindedPlayer) {
  BootLoads();
  Actor* player = AddPlayerFighter();
  ASSERT_NE(player, nullptr);
  Actor* computer = AddComputerFighter(1);
  Pump();
  TaskCMIF* task = AddTask(computer);
  GiveConditions({player, computer});
  TaskCHP* playerWind = conditions_[0].get();
  TaskCHP* computerWind = conditions_[1].get();
  const CmifInputRecord* record = task->brain->profile->profileBlock;
  int32_t frame = 0;
  const auto firstMove = [&] {
    computer->position = {0.0f, 0.0f, float(sample_data::kSampleCmifPunchReach) / 2.0f, 1.0f};
    RestartActorCmifDecisions(computer);
    const uint32_t issued = record->issueCount;
    for (int32_t f = 0; f < 240 && record->issueCount == issued; ++f) RunCmifPass(++frame);
    return record->issueCount != issued ? int32_t(record->moveCode) : -1;
  };
  // Its own wind at a tenth: it backs off.
  computerWind->gauge = computerWind->gaugeMax / 10.0f;
  EXPECT_EQ(firstMove(), sample_data::kSampleCmifBackOffMove);
  // Its wind back, the player winded: the mix first.
  computerWind->gauge = computerWind->gaugeMax;
  ChpAddGauge(playerWind, -playerWind->gaugeMax);
  ASSERT_EQ(playerWind->exhausted, 1u);
  EXPECT_EQ(firstMove(), sample_data::kSampleCmifMixMove);
}

// While the match holds the computer's fighter (the round break sets its
// hold word) the computer leaves it alone: no pass decides or presses its
// pad. Let go, it presses again.
TEST_F(CmifSampleTest, AFighterTheMatchHoldsPressesNothingUntilItIsLetGo) {
  BootLoads();
  Actor* fighters[2] = {AddComputerFighter(0), AddComputerFighter(1)};
  fighters[1]->position = {0.0f, 0.0f, 300.0f, 1.0f};
  Pump();
  TaskCMIF* task = AddTask(fighters[1]);
  AddTask(fighters[0]);
  int32_t frame = 0;
  // Passes over `frames` frames; how many pressed the fighter's pad.
  const auto run = [&](int32_t frames) {
    int32_t pressed = 0;
    for (int32_t f = 0; f < frames; ++f) {
      RunCmifPass(++frame);
      if (task->brain->profile->profileCell->word != 0) ++pressed;
      ApplyCmifPadWord(task);
    }
    return pressed;
  };
  EXPECT_GT(run(60), 0);
  fighters[1]->recordR1Word = 1;
  const int32_t passes = task->brain->passCount;
  EXPECT_EQ(run(200), 0);
  EXPECT_EQ(task->brain->passCount, passes);
  fighters[1]->recordR1Word = 0;
  EXPECT_GT(run(60), 0);
}

// The sample's second routine answers the player's stance command only in
// the bank the stick held down gives, its third routine (the hold) only in
// the bank the stick held up gives: while the player's fighter stands in
// the command's other banks (the forward one is the pad road's) the
// computer keeps to its first routine; in the up bank its decision takes
// the hold's slot of the answer's trigger and its move is the hold's, which
// lasts once the command is over; in the down bank the answer's slots,
// before the hold's, take over, and its next move is the first step of an
// answer.
TEST_F(CmifSampleTest, TheAnswerTakesOnlyTheStanceCommandsDownBankAndTheHoldOnlyItsUpBank) {
  BootLoads();
  Actor* player = AddPlayerFighter();
  ASSERT_NE(player, nullptr);
  Actor* computer = AddComputerFighter(1);
  computer->position = {0.0f, 0.0f, 150.0f, 1.0f};
  Pump();
  TaskCMIF* task = AddTask(computer);
  const CmifDecider* decider = task->brain->decider;
  const CmifInputRecord* record = task->brain->profile->profileBlock;
  // The slot of the answer's trigger the current decision took; -1 when it
  // took another trigger.
  const auto answerSlot = [decider] {
    const CmifRoutine* routine = GetCmifCurrentTrigger(decider);
    if (routine == nullptr || routine->committedTrigger != int32_t(sample_data::kSampleCmifAnswerTrigger))
      return -1;
    return int32_t(routine->committedResponse);
  };
  const auto answering = [&answerSlot] {
    return answerSlot() >= 0 && answerSlot() < int32_t(sample_data::kSampleCmifHoldSlot);
  };
  const auto holding = [&answerSlot] { return answerSlot() == int32_t(sample_data::kSampleCmifHoldSlot); };
  const auto answerMove = [](int32_t move) {
    for (const auto& step : sample_data::kSampleCmifAnswerNear)
      if (step.moveCode == move) return true;
    for (const auto& step : sample_data::kSampleCmifAnswerFar)
      if (step.moveCode == move) return true;
    return false;
  };
  int32_t frame = 0;
  // `frames` passes with the player in `action`, bank `bank`: whether the
  // current decision answered the command (`answered`) and held
  // (`held`) on one of them.
  bool answered = false, held = false;
  const auto run = [&](uint16_t action, int32_t bank, int32_t frames) {
    player->actionId = action;
    player->actionSubState = bank;
    answered = held = false;
    for (int32_t f = 0; f < frames; ++f) {
      RunCmifPass(++frame);
      ApplyCmifPadWord(task);
      answered = answered || answering();
      held = held || holding();
    }
  };
  // The fight runs a while on the first routine.
  run(sample_data::kSampleStanceAction, 0, 120);
  EXPECT_FALSE(answered || held);
  EXPECT_NE(record->moveCode, 0);
  for (int32_t bank : {1, 3}) {
    run(sample_data::kSampleCommandAction, bank, 60);
    EXPECT_FALSE(answered || held) << bank;
    run(sample_data::kSampleStanceAction, 0, 60);
    EXPECT_FALSE(answered || held) << bank;
  }
  run(sample_data::kSampleCommandAction, 0, 30);
  EXPECT_TRUE(held);
  EXPECT_FALSE(answered);
  run(sample_data::kSampleStanceAction, 0, 60);
  EXPECT_TRUE(holding());
  EXPECT_EQ(record->moveCode, sample_data::kSampleCmifHoldMove);
  run(sample_data::kSampleCommandAction, 2, 30);
  EXPECT_TRUE(answered);
  run(sample_data::kSampleStanceAction, 0, 10);
  EXPECT_TRUE(answering());
  EXPECT_TRUE(answerMove(record->moveCode)) << record->moveCode;
}

// The model builds' request for a built fighter's slot takes the sample's
// row for that side; the slot is idle once its files are in. Slots other
// than 0 and 1 post nothing and are always idle.
TEST_F(CmifSampleTest, AModelBuildsRequestFillsItsSlotsContent) {
  BootLoads();
  ModelRequestRecord record;
  record.id = uint32_t(sample_data::kSampleOpponentCategory) * 100u;
  record.requestSlot = 1;
  EXPECT_EQ(PostModelCmifRequest(&record), 1);
  EXPECT_EQ(IsModelCmifSlotIdle(1), 0);  // its behaviour files are on their way
  Pump();
  EXPECT_EQ(IsModelCmifSlotIdle(1), 1);
  const CmifContentEntry* routine = GetSetSideEntry(GetCmifService()->contentSet, 1, 0, 0);
  ASSERT_NE(routine, nullptr);
  EXPECT_NE(routine->data, nullptr);
  record.requestSlot = 2;
  EXPECT_EQ(PostModelCmifRequest(&record), 0);
  EXPECT_EQ(IsModelCmifSlotIdle(2), 1);
  EXPECT_EQ(PostModelCmifRequest(nullptr), 0);
}

// A fighter under pad control takes its side and its default opponent but
// asks for no behaviour: its side's entries stay empty. Sides other than 0
// and 1 are no fighter's.
// Every code of the sample's element records makes an element: a code
// without a class would leave its group a member short, and the step would
// pass or break on the others alone. The kick's step gives up by its count
// and watches its exchange; the hold waits on every facing wait too.
TEST_F(CmifSampleTest, EveryElementCodeOfTheRecordsHasItsClass) {
  const fixtures::CmifDataPackSpec data = sample_data::SampleCmifBehaviour().dataSpec;
  const auto made = [](auto* element) {
    if (element == nullptr) return false;
    DeleteHeapObject(element, 1);
    return true;
  };
  for (const auto& [kind, record] : data.gates) {
    for (const auto& [code, value] : record.pairs)
      if (code != 0) EXPECT_TRUE(made(CreateGateCounter(nullptr, code))) << kind << " " << code;
    for (const uint8_t code : record.codes)
      if (code != 0) EXPECT_TRUE(made(CreateGateWait(nullptr, code))) << kind << " " << int(code);
  }
  for (const auto& [code, record] : data.breaks) {
    for (const auto& [test, value] : record.pairs)
      if (test != 0) EXPECT_TRUE(made(CreateBreakTest(nullptr, test))) << code << " " << test;
    for (const uint8_t task : record.codes)
      if (task != 0) EXPECT_TRUE(made(CreateBreakTask(nullptr, task))) << code << " " << int(task);
  }
  const fixtures::CmifElementRecordSpec& kick = data.gates.at(sample_data::kSampleCmifKickMove);
  EXPECT_EQ(kick.pairs[0], std::make_pair(sample_data::kSampleCmifGiveUpCounter, uint16_t(44 + 1)));
  EXPECT_EQ(kick.pairs[1].first, 0);
  EXPECT_EQ(kick.codes[0], sample_data::kSampleCmifExchangeWait);
  EXPECT_EQ(kick.codes[1], 0);
  const fixtures::CmifElementRecordSpec& hold = data.gates.at(sample_data::kSampleCmifHoldMove);
  for (const uint8_t code :
       {sample_data::kSampleCmifNeitherFacesWait, sample_data::kSampleCmifNotFacingNarrowWait})
    EXPECT_NE(std::find(hold.codes.begin(), hold.codes.end(), code), hold.codes.end()) << int(code);
}

TEST_F(CmifSampleTest, APadFighterTakesItsSideButNoBehaviour) {
  BootLoads();
  Actor* a = NewHeapObject<Actor>();
  ASSERT_NE(a, nullptr);
  actors_.push_back(a);
  EXPECT_EQ(RequestFighterCmifContent(a, 0, 0), 0u);
  EXPECT_EQ(a->cmifSide, 0);
  EXPECT_EQ(a->evaluationEnable, 1u);
  EXPECT_EQ(a->assignedIndex, 1);
  Pump();
  const CmifContentEntry* e = GetSetSideEntry(GetCmifService()->contentSet, 0, 0, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->data, nullptr);
  EXPECT_EQ(e->source.contentId, kCmifSourceDefaultContent);
  a->computerControlled = 1;
  EXPECT_EQ(RequestFighterCmifContent(a, 2, 0), 0u);
  EXPECT_EQ(a->cmifSide, 0);
}

}  // namespace
