// The figure reactions: the random sources, the task's data and kind
// assignments, the dispatcher, the group state machine, the trigger and the
// per-frame update, over figures and instance groups made by the test and
// reaction data from the project's writer.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "engine/random_data.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/figures/figure_data.h"
#include "match/figures/figure_scene_data.h"
#include "match/figures/task_cmad.h"
#include "match/motion/element_set_record.h"
#include "match/motion/motion_data.h"
#include "match/motion/stage/reaction_random.h"
#include "match/motion/stage/task_auem.h"
#include "match/motion/stage/task_c3dd.h"
#include "tools/fixtures/reaction_pack_writer.h"

namespace {

using fixtures::ReactionRangeSpec;
using fixtures::WriteReactionRangeTable;
using fixtures::WriteReactionSettings;

using CountSets = std::array<std::array<int8_t, 5>, 5>;
// The groups' reaction state / next state / wait (b: busy) after updates
// 10, 20, 30 and 40 of the golden run.
constexpr const char* kGoldenTrace =
    "4/2/0 0/0/0 4/2/0 0/0/1 0/0/1 2/2/0 0/0/0 0/0/0 0/0/1 0/0/1 0/0/1 2/0/0 0/0/0 2/2/0 0/0/0 2/2/0 2/2/0 "
    "2/0/0 "
    "2/0/0 2/2/0 \n"
    "2/2/0 0/0/0 2/0/0 0/0/0 0/0/0 2/2/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/2 0/0/0 2/2/0 0/0/0 0/0/2 2/2/0 "
    "4/2/1 "
    "0/0/0 4/2/1 \n"
    "2/0/0 4/2/0 0/0/0 0/0/1 4/2/0 2/0/0 4/2/2 0/0/0 0/0/0 0/0/0 4/2/2 4/2/0 0/0/0 0/0/1 0/0/1 4/2/0 0/0/1 "
    "2/2/1 "
    "0/0/1 2/2/1 \n"
    "0/0/0 2/2/0 0/0/0 0/0/0 2/2/0 0/0/0 2/2/2 0/0/0 0/0/0 0/0/0 2/2/2 2/2/0 0/0/0 0/0/0 0/0/0 2/2/0 0/0/0 "
    "0/0/2 "
    "0/0/0 4/2/1 \n";

constexpr CountSets kCountSets = {
    {{3, 5, 4, 2, 6}, {20, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}};

// A stage: the root part with its first word set (seed 0), 20 primary
// figures and groups, a display and the reaction task with its settings.
class ReactionTest : public ::testing::Test {
 protected:
  ReactionTest() {
    gGameRoot = &root_;
    root_.lastPart.sharedFrameMode = 1;
    data_ = std::make_unique<FigureSceneData>();
    for (int32_t j = 0; j < kAuemGroups; ++j) {
      figures_.push_back(std::make_unique<TaskCMAD>(nullptr));
      data_->figures[j] = figures_.back().get();
      display_.slots[j] = NewHeapObject<ElementSetRecord>();
    }
    FigureSceneDataPtr = data_.get();
    auem_ = std::make_unique<TaskAUEM>(&display_);
    EXPECT_EQ(LoadAuemSettings(auem_.get(), WriteReactionSettings(kCountSets)), 1);
  }
  ~ReactionTest() override {
    auem_.reset();
    FigureSceneDataPtr = nullptr;
    ClearActorTable();
    gGameRoot = nullptr;
  }
  ElementSetRecord* Group(int32_t j) { return display_.slots[j]; }
  TaskCMAD* Fig(int32_t j) { return figures_[size_t(j)].get(); }
  // Marks the figure busy (its action after the last latch is not the
  // reaction action).
  void SetBusy(int32_t j, bool busy) { Fig(j)->lastActionId = busy ? 100 : kFigurePlainActionId; }
  // One figure event counted into the side the parity does not select.
  void CountEvent(int32_t j) {
    TaskCMAD* f = Fig(j);
    (f->actionWordD == 0 ? f->actionWordC : f->actionWordB) += 1;
  }
  std::string Trace() const {
    std::string s;
    for (int32_t j = 0; j < kAuemGroups; ++j) {
      const ElementSetRecord* g = display_.slots[j];
      s += std::to_string(g->reactionState) + "/" + std::to_string(g->nextState) + "/" +
           std::to_string(g->waitCount) + (g->reactionBusy ? "b" : "") + " ";
    }
    return s;
  }

  engine_test::ArenaHeaps heaps_{size_t(16) << 20, 14, 1024};
  GameRoot root_{};
  std::unique_ptr<FigureSceneData> data_;
  std::vector<std::unique_ptr<TaskCMAD>> figures_;
  TaskC3DD display_;
  std::unique_ptr<TaskAUEM> auem_;
};

// ---------------------------------------------------------------------------
// Random sources.

TEST_F(ReactionTest, SeedZeroFillsTheKnownTables) {
  EXPECT_EQ(ReactionDrawValue(2531011u), 2490330);
  const int8_t c[] = {6, 5, -1, 8};
  const uint8_t b[] = {119, 17, 55, 80};
  const uint8_t a[] = {145, 39, 18, 39};
  for (int32_t flag : {0, 1}) {
    const uint8_t seedCursor = ReactionSeedCursor;
    const uint8_t shared = RandomByteIndex.load();
    ReactionGeneratorState = 0xDEADBEEF;
    InitAuemRandomTables(flag);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(RandomTableC[i], c[i]) << i;
      EXPECT_EQ(RandomTableB[i], b[i]) << i;
      EXPECT_EQ(RandomTableA[i], a[i]) << i;
    }
    EXPECT_EQ(ReactionSeedCursor, seedCursor);  // no cursor moves with the root word set
    EXPECT_EQ(RandomByteIndex.load(), shared);
    EXPECT_EQ(RandomCursorA, 0);
  }
  for (int8_t v : RandomTableC) {
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 9);
  }
}

TEST_F(ReactionTest, TheSeedCursorDependsOnTheFlag) {
  root_.lastPart.sharedFrameMode = 0;
  ReactionSeedCursor = 7;
  RandomByteIndex = 40;
  InitAuemRandomTables(0);
  EXPECT_EQ(ReactionSeedCursor, 8);
  EXPECT_EQ(RandomByteIndex.load(), 40);
  const std::vector<uint8_t> fromSeedCursor(RandomTableA, RandomTableA + 256);
  InitAuemRandomTables(1);
  EXPECT_EQ(RandomByteIndex.load(), 41);
  EXPECT_EQ(ReactionSeedCursor, 8);
  // The same seed gives the same tables.
  RandomByteIndex = 7;
  InitAuemRandomTables(1);
  EXPECT_EQ(std::vector<uint8_t>(RandomTableA, RandomTableA + 256), fromSeedCursor);
  RandomCursorA = 255;
  EXPECT_EQ(NextReactionByteA(), RandomTableA[255]);
  EXPECT_EQ(RandomCursorA, 0);
  RandomByteIndex = 0;
}

// ---------------------------------------------------------------------------
// The task, its data and the kind assignments.

TEST_F(ReactionTest, ConstructionAndDestructionKeepTheSingleton) {
  EXPECT_EQ(AuemSingleton, auem_.get());
  EXPECT_EQ(auem_->stateWord, -1);
  EXPECT_EQ(auem_->payload, auem_.get());
  EXPECT_EQ(DominantKindCode, 0);
  EXPECT_EQ(LoadAuemRangeTable(auem_.get(), 0, WriteReactionRangeTable({{10, 19}, {30, 39}})), 1);
  auem_.reset();
  EXPECT_EQ(AuemSingleton, nullptr);
}

TEST_F(ReactionTest, KindAssignmentsFollowTheCountSets) {
  struct Case {
    std::array<int8_t, 5> counts;
    std::array<int32_t, 5> kinds;
    int32_t code;
  };
  const Case cases[] = {
      {{3, 5, 4, 2, 6}, {3, 5, 4, 2, 6}, 5},     {{25, 0, 0, 0, 0}, {20, 0, 0, 0, 0}, 1},
      {{10, 10, 0, 0, 0}, {10, 10, 0, 0, 0}, 1}, {{4, 4, 0, 0, 0}, {16, 4, 0, 0, 0}, 1},
      {{-3, 0, 0, 0, 0}, {20, 0, 0, 0, 0}, 1},   {{0, 0, 0, 0, 0}, {20, 0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    CountSets sets{};
    sets[2] = c.counts;
    LoadAuemSettings(auem_.get(), WriteReactionSettings(sets));
    AssignGroupKindsByTable(auem_.get(), 2);
    EXPECT_EQ(auem_->stateWord, 2);
    std::array<int32_t, 5> seen{};
    for (int32_t j = 0; j < kAuemGroups; ++j) {
      ++seen[size_t(auem_->groupKinds[j])];
      EXPECT_EQ(Group(j)->reactionState, auem_->groupKinds[j]);
      EXPECT_EQ(Group(j)->nextState, auem_->groupKinds[j]);
      EXPECT_LT(Group(j)->reactionDelay, kReactionDelayModulus);
      EXPECT_EQ(Fig(j)->pendingActionId, kFigurePlainActionId);
    }
    EXPECT_EQ(seen, c.kinds);
    EXPECT_EQ(DominantKindCode, c.code);
  }
}

TEST_F(ReactionTest, AnEmptySlotTakesNoDelayDraw) {
  InitAuemRandomTables(0);
  AssignGroupKindsByTable(auem_.get(), 0);
  InitAuemRandomTables(0);
  DeleteHeapObject(display_.slots[1], 1);
  display_.slots[1] = nullptr;
  AssignGroupKindsByTable(auem_.get(), 0);
  // 40 swap bytes, then the delays: group 0 takes byte 40, group 2 byte 41.
  EXPECT_EQ(Group(2)->reactionDelay, RandomTableA[41] % kReactionDelayModulus);
  EXPECT_EQ(Group(0)->reactionDelay, RandomTableA[40] % kReactionDelayModulus);
}

TEST_F(ReactionTest, ResetAssignsTwiceAndLeavesTheStateWordZero) {
  Fig(3)->actionWordB = 5;
  Fig(3)->actionWordD = 1;
  Group(4)->auxWordA = 9;
  Group(4)->enableWord = 0;
  auem_->dispatchCountdown = 3;
  ResetTaskAUEM(auem_.get());
  EXPECT_EQ(auem_->stateWord, 0);
  EXPECT_EQ(auem_->dispatchCountdown, 0);
  EXPECT_EQ(Fig(3)->actionWordB, 0);
  EXPECT_EQ(Fig(3)->actionWordD, 0);
  EXPECT_EQ(Group(4)->auxWordA, 0u);
  EXPECT_EQ(Group(4)->enableWord, 1u);
  EXPECT_EQ(DominantKindCode, 5);  // left by the assignment by table
  std::array<int32_t, 5> seen{};
  for (int32_t j = 0; j < kAuemGroups; ++j) ++seen[size_t(auem_->groupKinds[j])];
  EXPECT_EQ(seen, (std::array<int32_t, 5>{3, 5, 4, 2, 6}));
}

TEST_F(ReactionTest, RangeTablesLoadLittleEndianAndRefuseBadEntries) {
  ReactionRangeSpec a{10, 19, 50, 0, 0x0302, {}, 0};
  ReactionRangeSpec b{30, 39, 0, 0, 0, {}, 0};
  ReactionRangeSpec c{-300, 2900, 0, 0, 0, {}, 0};
  std::vector<uint8_t> entry = WriteReactionRangeTable({a, b, {1000, 2000}});
  EXPECT_EQ(entry.size(), 112u);
  ASSERT_EQ(LoadAuemRangeTable(auem_.get(), 1, entry), 1);
  EXPECT_EQ(auem_->rangeTables[1].count, 3);
  EXPECT_EQ(auem_->rangeTables[1].records[0].argument, 0x0302);
  EXPECT_EQ(auem_->rangeTables[1].records[2].lastId, 2000);
  struct Lookup {
    int32_t id;
    int32_t found;
  };
  ASSERT_EQ(LoadAuemRangeTable(auem_.get(), 0, WriteReactionRangeTable({a, b})), 1);
  for (Lookup l :
       {Lookup{20, -1}, Lookup{15, 0}, Lookup{39, 1}, Lookup{40, -1}, Lookup{9, -1}, Lookup{10, 0}}) {
    EXPECT_EQ(FindAuemRange(auem_.get(), l.id, 0), l.found) << l.id;
  }
  ASSERT_EQ(LoadAuemRangeTable(auem_.get(), 4, WriteReactionRangeTable({c})), 1);
  EXPECT_EQ(FindAuemRange(auem_.get(), -5, 4), 0);
  // Refused: k outside, short entries, unsorted or overlapping ranges, a
  // range whose last id is below its first. The table is then empty.
  std::vector<uint8_t> shortEntry = WriteReactionRangeTable({a, b});
  shortEntry.pop_back();
  const std::vector<std::vector<uint8_t>> bad = {shortEntry,
                                                 WriteReactionRangeTable({b, a}),
                                                 WriteReactionRangeTable({a, {15, 20}}),
                                                 WriteReactionRangeTable({{19, 10}}),
                                                 WriteReactionRangeTable({a}, 2),
                                                 std::vector<uint8_t>(15, 0)};
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(LoadAuemRangeTable(auem_.get(), 0, bad[i]), 0) << i;
    EXPECT_EQ(auem_->rangeTables[0].count, 0) << i;
    EXPECT_EQ(FindAuemRange(auem_.get(), 15, 0), -1) << i;
  }
  EXPECT_EQ(LoadAuemRangeTable(auem_.get(), 5, WriteReactionRangeTable({a})), 0);
  EXPECT_EQ(LoadAuemRangeTable(auem_.get(), -1, WriteReactionRangeTable({a})), 0);
  EXPECT_EQ(LoadAuemRangeTable(nullptr, 0, WriteReactionRangeTable({a})), 0);
  EXPECT_EQ(LoadAuemRangeTable(auem_.get(), 0, WriteReactionRangeTable({}, 0)), 1);
  EXPECT_EQ(LoadAuemRangeTable(auem_.get(), 0, WriteReactionRangeTable({}, 0xFFFF)), 1);  // -1: none
  EXPECT_EQ(auem_->rangeTables[0].count, 0);
  EXPECT_EQ(LoadAuemSettings(auem_.get(), std::vector<uint8_t>(73, 0)), 0);
  EXPECT_EQ(AuemCount(auem_.get(), 0, 4), 6);
  EXPECT_EQ(AuemCount(auem_.get(), 5, 0), 0);
}

// ---------------------------------------------------------------------------
// The dispatcher.

TEST_F(ReactionTest, TheDispatcherRunsOnEveryFifthCall) {
  Actor fighter;
  fighter.actionId = 15;
  SetActorTableEntry(0, &fighter);
  ReactionRangeSpec r{10, 19, 100, 0, 7, {}, 0};
  r.chance.fill(99);
  LoadAuemRangeTable(auem_.get(), 0, WriteReactionRangeTable({r}));
  auem_->dispatchCountdown = 0;
  DispatchAuemReactions(auem_.get());
  EXPECT_EQ(auem_->dispatchCountdown, kReactionDispatchReload);
  for (int32_t expected : {3, 2, 1, 0}) {
    const uint8_t cursor = RandomCursorA;
    DispatchAuemReactions(auem_.get());
    EXPECT_EQ(auem_->dispatchCountdown, expected);
    EXPECT_EQ(RandomCursorA, cursor);
  }
  DispatchAuemReactions(auem_.get());
  EXPECT_EQ(auem_->dispatchCountdown, kReactionDispatchReload);
  // An empty actor slot: the countdown still reloads.
  SetActorTableEntry(0, nullptr);
  auem_->dispatchCountdown = 0;
  DispatchAuemReactions(auem_.get());
  EXPECT_EQ(auem_->dispatchCountdown, kReactionDispatchReload);
}

TEST_F(ReactionTest, TheDispatcherHandsSharesOfTheIdleGroupsTheirStates) {
  Actor fighter;
  fighter.actionId = 15;
  SetActorTableEntry(0, &fighter);
  // Four idle groups of state 0 (0..3), two of state 1 (4, 5), the rest
  // busy or in states the dispatcher does not serve.
  for (int32_t j = 0; j < kAuemGroups; ++j) {
    Group(j)->reactionState = Group(j)->nextState = int16_t(j < 4 ? 0 : j < 6 ? 1 : 5);
  }
  Group(6)->reactionState = 0;
  Group(6)->reactionBusy = 1;
  ReactionRangeSpec zero{10, 19, 50, 0, 0x0103, {}, 0};
  zero.chance.fill(99);
  ReactionRangeSpec one{10, 19, 0, 0, 0x0002, {}, 0};
  one.chance.fill(-1);  // never passes
  LoadAuemRangeTable(auem_.get(), 0, WriteReactionRangeTable({zero}));
  LoadAuemRangeTable(auem_.get(), 1, WriteReactionRangeTable({one}));
  RandomCursorA = 0;
  auem_->dispatchCountdown = 0;
  DispatchAuemReactions(auem_.get());
  // List 0: 20 shuffle bytes, then per position a chance byte and a delay
  // byte; list 1: 20 shuffle bytes and a chance byte per position.
  EXPECT_EQ(RandomCursorA, 20 + 4 * 2 + 20 + 2);
  int32_t first = 0, last = 0;
  for (int32_t j = 0; j < 4; ++j) {
    EXPECT_EQ(Group(j)->reactionBusy, 1u);
    EXPECT_EQ(Group(j)->waitReload, 3);
    EXPECT_EQ(Group(j)->previousState, 0);
    first += Group(j)->nextState == 1;
    last += Group(j)->nextState == 4;
  }
  EXPECT_EQ(first, 2);  // 4 x 50 x F1: the first two positions
  EXPECT_EQ(last, 2);
  for (int32_t j : {4, 5, 6}) EXPECT_EQ(Group(j)->reactionBusy, j == 6 ? 1u : 0u);
  EXPECT_EQ(Group(4)->nextState, 1);
  // A record of condition 1 never stays but still counts as a match; one of
  // condition 2 stays only while the fighter's byte is set.
  for (int32_t j = 0; j < 4; ++j) Group(j)->reactionBusy = 0;
  zero.condition = 1;
  LoadAuemRangeTable(auem_.get(), 0, WriteReactionRangeTable({zero}));
  LoadAuemRangeTable(auem_.get(), 1, WriteReactionRangeTable({}));
  auem_->dispatchCountdown = 0;
  DispatchAuemReactions(auem_.get());
  for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(Group(j)->reactionBusy, 0u);
  zero.condition = 2;
  LoadAuemRangeTable(auem_.get(), 0, WriteReactionRangeTable({zero}));
  auem_->dispatchCountdown = 0;
  DispatchAuemReactions(auem_.get());
  for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(Group(j)->reactionBusy, 0u);
  fighter.conditionTwoByte = 1;
  auem_->dispatchCountdown = 0;
  DispatchAuemReactions(auem_.get());
  for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(Group(j)->reactionBusy, 1u);
}

// ---------------------------------------------------------------------------
// The state machine.

TEST_F(ReactionTest, CrossingChangesPassThroughTheBridgeStates) {
  for (int32_t j = 1; j < kAuemGroups; ++j) {
    DeleteHeapObject(display_.slots[j], 1);
    display_.slots[j] = nullptr;
  }
  ElementSetRecord* g = Group(0);
  g->reactionState = 0;
  g->nextState = 4;
  g->waitCount = 0;
  g->reactionDelay = 0;
  g->waitReload = 2;
  g->reactionBusy = 1;
  Fig(0)->pendingActionId = 0;
  StepGroupReactions(auem_.get());
  EXPECT_EQ(g->reactionState, kReactionBridgeUp);
  EXPECT_EQ(g->previousState, kReactionBridgeUp);
  EXPECT_EQ(g->nextState, 4);
  EXPECT_EQ(g->reactionBusy, 0u);
  EXPECT_EQ(Fig(0)->pendingActionId, kFigurePlainActionId);
  StepGroupReactions(auem_.get());  // no event: 11 does not count its delay
  EXPECT_EQ(g->reactionState, kReactionBridgeUp);
  CountEvent(0);
  StepGroupReactions(auem_.get());
  EXPECT_EQ(g->reactionState, 4);
  EXPECT_EQ(g->nextState, 2);
  EXPECT_EQ(g->waitCount, 2);
  EXPECT_EQ(g->previousState, kReactionBridgeUp);
  // State 2 toward 0 crosses through 10.
  g->reactionState = 2;
  g->nextState = 0;
  g->waitCount = -1;
  StepGroupReactions(auem_.get());
  EXPECT_EQ(g->reactionState, kReactionBridgeDown);
  g->waitCount = -1;
  StepGroupReactions(auem_.get());
  EXPECT_EQ(g->reactionState, 0);
  // State 1 settling: back to 0, then at once to 1 with next 0.
  g->reactionState = g->nextState = 1;
  g->waitCount = -1;
  g->waitReload = 0;
  Fig(0)->pendingActionId = 0;
  StepGroupReactions(auem_.get());
  EXPECT_EQ(g->reactionState, 1);
  EXPECT_EQ(g->nextState, 0);
  EXPECT_EQ(g->previousState, 0);
  EXPECT_EQ(Fig(0)->pendingActionId, kFigurePlainActionId);
  // The hold of state 2 counts down per application, then schedules 0.
  g->reactionState = g->nextState = 2;
  g->holdTimer = 0;
  g->waitCount = -1;
  RandomCursorC = 0;
  Fig(0)->pendingActionId = 0;
  StepGroupReactions(auem_.get());
  EXPECT_EQ(g->nextState, 0);
  EXPECT_EQ(g->previousState, 2);
  EXPECT_EQ(g->waitReload, 1);
  EXPECT_EQ(g->holdTimer, RandomTableC[0]);
  EXPECT_EQ(Fig(0)->pendingActionId, 0);  // no figure request
}

TEST_F(ReactionTest, OnlyTheUnselectedCounterShortensTheWait) {
  ElementSetRecord* g = Group(0);
  g->reactionState = 12;
  g->nextState = 0;
  g->waitCount = 1;
  TaskCMAD* f = Fig(0);
  f->actionWordD = 1;  // parity 1 counts into C; its read side is B
  f->actionWordC = 3;
  StepGroupReactions(auem_.get());
  EXPECT_EQ(g->waitCount, 1);
  EXPECT_EQ(f->actionWordC, 3);
  f->actionWordB = 1;
  StepGroupReactions(auem_.get());
  EXPECT_EQ(g->waitCount, 0);
  EXPECT_EQ(f->actionWordB, 1);  // the read side is not cleared
  EXPECT_EQ(f->actionWordC, 0);
}

// ---------------------------------------------------------------------------
// The trigger.

TEST_F(ReactionTest, TheTriggerInterruptsAShareOfTheBusyFigures) {
  struct Case {
    int32_t mode, waitEvents, percent;
    int32_t interrupted;
    int32_t bytes;
  };
  const Case cases[] = {
      {1, 3, 0, 20, 40 + 20}, {1, 3, 100, 20, 60}, {1, 3, 55, 10, 50}, {1, 3, 59, 10, 50},
      {1, 3, 5, 0, 0},        {7, 3, 0, 0, 40},    {-1, 3, 0, 0, 40},  {1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    for (int32_t j = 0; j < kAuemGroups; ++j) {
      Group(j)->reactionState = Group(j)->nextState = 0;
      SetBusy(j, true);
    }
    RandomCursorA = 0;
    TriggerAuemReaction(auem_.get(), c.mode, c.waitEvents, c.percent);
    int32_t interrupted = 0;
    for (int32_t j = 0; j < kAuemGroups; ++j) interrupted += Group(j)->reactionState == kReactionInterrupted;
    EXPECT_EQ(interrupted, c.interrupted) << c.mode << " " << c.percent;
    EXPECT_EQ(RandomCursorA, c.bytes) << c.mode << " " << c.percent;
  }
  // An interrupted group waits its events, then returns by a plain change.
  ElementSetRecord* g = Group(0);
  SetBusy(0, true);
  g->reactionState = g->nextState = 0;
  TriggerAuemReaction(auem_.get(), 2, 1, 0);
  ASSERT_EQ(g->reactionState, kReactionInterrupted);
  EXPECT_EQ(g->waitCount, 0);
  EXPECT_EQ(Fig(0)->pendingSubState, 5);      // from state 0 the figure is asked with 5
  TriggerAuemReaction(auem_.get(), 2, 1, 0);  // not interrupted again
  EXPECT_EQ(g->previousState, 0);
  CountEvent(0);
  StepGroupReactions(auem_.get());
  EXPECT_EQ(g->reactionState, 0);
  EXPECT_EQ(g->previousState, kReactionInterrupted);
  // Mode 0 ends every busy group's wait whatever the flags; idle figures
  // (playing the reaction action) are left alone.
  for (int32_t j = 0; j < kAuemGroups; ++j) {
    Group(j)->waitCount = 4;
    SetBusy(j, j % 2 == 0);
  }
  TriggerAuemReaction(auem_.get(), 0, 1, 0);
  for (int32_t j = 0; j < kAuemGroups; ++j) EXPECT_EQ(Group(j)->waitCount, j % 2 == 0 ? -1 : 4) << j;
  // No figure data: nothing.
  FigureSceneDataPtr = nullptr;
  RandomCursorA = 0;
  TriggerAuemReaction(auem_.get(), 1, 3, 0);
  EXPECT_EQ(RandomCursorA, 0);
  TriggerAuemReaction(nullptr, 1, 3, 0);
}

// ---------------------------------------------------------------------------
// The per-frame update.

TEST_F(ReactionTest, TheFirstUpdateSetsUpAndTheHoldWordSuspends) {
  Actor fighter;
  SetActorTableEntry(0, &fighter);
  auem_->Visit();
  EXPECT_EQ(auem_->stateWord, 0);
  EXPECT_EQ(auem_->updateCountdown, 0);  // only the set-up ran
  auem_->Visit();
  EXPECT_EQ(auem_->updateCountdown, kReactionUpdateReload);
  EXPECT_EQ(auem_->dispatchCountdown, kReactionDispatchReload);
  auem_->updateCountdown = 1;
  auem_->stepFlag = 1;
  auem_->Visit();
  EXPECT_EQ(auem_->updateCountdown, kReactionUpdateReload);
  EXPECT_EQ(auem_->stepFlag, 0u);
  data_->holdWordB = 1;
  const std::string before = Trace();
  auem_->Visit();
  EXPECT_EQ(auem_->updateCountdown, kReactionUpdateReload);
  EXPECT_EQ(Trace(), before);
  data_->holdWordB = 0;
  // Without a fighter the countdown moves, the dispatcher does not run.
  SetActorTableEntry(0, nullptr);
  const int32_t dispatch = auem_->dispatchCountdown;
  auem_->Visit();
  EXPECT_EQ(auem_->updateCountdown, kReactionUpdateReload - 1);
  EXPECT_EQ(auem_->dispatchCountdown, dispatch);
}

// Seed 0, count set 0, one range table per served state, the fighter
// walking through their ranges and the figures reporting an event every
// third frame: the states of the 20 groups every tenth of 40 updates,
// against the trace recorded once the cases above held.
TEST_F(ReactionTest, FortyUpdatesFollowTheGoldenTrace) {
  Actor fighter;
  SetActorTableEntry(0, &fighter);
  InitAuemRandomTables(0);
  for (int32_t k = 0; k < 4; ++k) {
    ReactionRangeSpec r{int16_t(100 * k), int16_t(100 * k + 49), 60, 20, uint16_t(1 + k), {}, 0};
    for (int32_t j = 0; j < kAuemGroups; ++j) r.chance[size_t(j)] = int8_t(40 + 3 * j);
    LoadAuemRangeTable(auem_.get(), k, WriteReactionRangeTable({r}));
  }
  std::string trace;
  for (int32_t frame = 0; frame < 40; ++frame) {
    fighter.actionId = (frame / 5) % 4 * 100 + 10;
    const bool event = frame % 3 == 2;
    if (event) {
      for (int32_t j = 0; j < kAuemGroups; ++j) CountEvent(j);
    }
    auem_->Visit();
    if (event) {
      for (auto& f : figures_) f->actionWordB = f->actionWordC = 0;
    }
    if (frame % 10 == 9) trace += Trace() + "\n";
  }
  EXPECT_EQ(trace, std::string(kGoldenTrace)) << trace;
}

}  // namespace
