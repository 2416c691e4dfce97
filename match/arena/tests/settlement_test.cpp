/*
 * Sets up small bouts and checks what settling them produces: result words per fighter, the match
 * summary, win and loss counters and grown parameter values. It also checks the motion filters
 * that rewrite a requested action. A bout is described through shared globals such as the event
 * statistics, the settled result and the actor table; one call then reads them and writes to the
 * game statics or the records. The fixtures put these globals into a known state before each test,
 * and replaced ports supply the control state and the match records.
 */
#include "match/arena/bout/settlement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/blob.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/settled_result.h"
#include "engine/records/slot_record_holder.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/motion_decision.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/tests/keyed_record_tables.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"

namespace {

using arena_test::ArenaTest;
using arena_test::ResultScoringImage;

// Starts each test with no winner, no way of ending and round index 0, so that a settlement finds
// only what the test itself adds. CurrentRoundIndex is a global and is cleared again on the way
// out.
class SettlementTest : public ArenaTest {
 protected:
  SettlementTest() {
    PlaceFighters();
    RestartMatchEventStats();
    SetWinner(-1);
    SettledResult::SetHow(RoundEnd::kNone);
    CurrentRoundIndex = 0;
  }
  ~SettlementTest() override { CurrentRoundIndex = 0; }
  static void SetWinner(int8_t w) { SettledResult::SetWinner(uint8_t(w)); }
  static int32_t Sum(int32_t fighter, int32_t category) {
    return FighterResultWord(fighter, int32_t(GameStaticsLayout::kFighterResultSums) + category);
  }
  static int32_t Total(int32_t fighter) {
    return FighterResultWord(fighter, int32_t(GameStaticsLayout::kFighterResultTotal));
  }
  void Raise(int32_t code, Actor* actor, int times) {
    for (int i = 0; i < times; ++i) RecordActorEvent(code, actor);
  }
};

TEST_F(SettlementTest, CapsAndWinnerOnlyEntries) {
  // Each row is event code, category, points per event, the most events counted, and a winner-only
  // flag. The two rows that are out of range do not make the load fail.
  ASSERT_TRUE(
      LoadResultScoringTable(&gameData_, ResultScoringImage({{3, 1, 3, 100, 0},
                                                             {4, 2, 5, 1000, 1},
                                                             {40, 0, 9, 9, 0},       // code outside 0..36
                                                             {3, 7, 1, 100, 0}})));  // category outside
  Raise(3, &a_, 500);
  Raise(3, &b_, 20);
  Raise(4, &a_, 2);
  Raise(4, &b_, 2);
  SetWinner(0);
  SettleFighterResults();
  // The cap limits the events, not the points: 500 events count as 100, times 3 points gives 300,
  // while fighter 1 keeps all 20 events for 60.
  EXPECT_EQ(Sum(0, 1), 300);  // capped at 100
  EXPECT_EQ(Sum(1, 1), 60);
  EXPECT_EQ(Sum(0, 2), 10);  // winner only
  EXPECT_EQ(Sum(1, 2), 0);
  EXPECT_EQ(Total(0), 310);
  EXPECT_EQ(FighterResultWord(0, int32_t(GameStaticsLayout::kFighterGrandTotal)), 310);
  // Settling ends the recording, so a test that settles again first calls RestartMatchEventStats.
  EXPECT_EQ(gMatchEventStats->recording, 0u);
}

TEST_F(SettlementTest, TheWinnerGetsItsResultEventAndTheRoundIsStored) {
  struct Case {
    int32_t kind;
    int32_t code;  // -1: none
  };
  // Kinds 1, 2 and 4 each give the winner their own event; 7 and 3 give none, and the -1 matches
  // none of the codes checked below.
  for (Case c : {Case{1, 25}, Case{2, 26}, Case{4, 27}, Case{7, -1}, Case{3, -1}}) {
    SCOPED_TRACE(c.kind);
    RestartMatchEventStats();
    SetWinner(1);
    SettledResult::SetHow(RoundEndOf(int32_t(c.kind)));
    CurrentRoundIndex = 2;
    SettleFighterResults();
    for (int32_t code : {25, 26, 27}) {
      EXPECT_EQ(GetActorEventCount(code, &b_), code == c.code ? 1 : 0) << code;
      EXPECT_EQ(GetActorEventCount(code, &a_), 0) << code;
    }
    // Event 28 is counted for both fighters, winner or not, once per round: round index 2 is the
    // third round, hence 3.
    EXPECT_EQ(GetActorEventCount(28, &a_), 3);
    EXPECT_EQ(GetActorEventCount(28, &b_), 3);
  }
}

TEST_F(SettlementTest, RatioAndCompareEvents) {
  Actor::CountersBlock counters{};
  counters.ratioNumerator = 3.0f;
  counters.ratioDenominator = 4.0f;
  a_.countersBlock = &counters;
  a_.compareFloat = 1.0f;
  b_.compareFloat = 2.0f;
  SettleFighterResults();
  // The ratio 3 / 4 is scaled, cut to a whole number and reduced to its low 16 bits.
  EXPECT_EQ(GetActorEventCount(30, &a_), int32_t(uint16_t(int64_t(0.75f * kSettlementRatioFactor))));
  EXPECT_EQ(GetActorEventCount(30, &b_), 0);  // its own zero block: 0 / 0 has no value
  // Event 29 goes to the fighter with the lower compareFloat, here 1 against 2.
  EXPECT_EQ(GetActorEventCount(29, &a_), 1);
  EXPECT_EQ(GetActorEventCount(29, &b_), 0);
  // A zero denominator gives an infinite ratio: the saturated value's low bits.
  RestartMatchEventStats();
  counters.ratioDenominator = 0.0f;
  SettleFighterResults();
  EXPECT_EQ(GetActorEventCount(30, &a_), int32_t(uint16_t(INT64_MAX)));
  // The local block ends with this test body but a_ lives on in the fixture, so the actor gets its
  // own block back.
  a_.countersBlock = &a_.counters;
}

TEST_F(SettlementTest, CategoryTotalsAreCopiedAndEmptyEntriesSkipped) {
  gMatchEventStats->categoryTotals[4][0] = 17;
  gMatchEventStats->categoryTotals[5][1] = -3;
  SetActorTableEntry(1, nullptr);
  // Plants 55 in the first word of fighter 1's block, one block length after fighter 0's, to show
  // whether settlement writes there.
  GetGameStatics()->SetS32(GameStaticsLayout::kFighterResults + GameStaticsLayout::kFighterResultBytes, 55);
  SettleFighterResults();
  EXPECT_EQ(FighterResultWord(0, 4), 17);
  EXPECT_EQ(FighterResultWord(1, 0), 55);  // empty entry: its block untouched
}

TEST_F(SettlementTest, NothingWithoutStatistics) {
  DestroyMatchEventStats();
  matchWord = 5;
  SettleFighterResults();
  EXPECT_EQ(GetGameStatics()->S32(GameStaticsLayout::kMatchWordCopy), 0);
  matchWord = 0;
}

TEST_F(SettlementTest, TheOnlineEntryJoinsTheGrandTotal) {
  GameRoot root{};
  gGameRoot = &root;
  root.lastPart.onlineSessionWord = 1;
  // No points are scored in this test, so the grand total is the online number alone: 100 + 1 for
  // fighter 1.
  gOnlineUserFirstInteger = [](int32_t fighter) { return 100 + fighter; };
  SettleFighterResults();
  EXPECT_EQ(FighterResultWord(1, int32_t(GameStaticsLayout::kFighterGrandTotal)), 101);
  gOnlineUserFirstInteger = nullptr;
  gGameRoot = nullptr;
}

// The finished match as the slot-record holder's summary of the players:
// the winner's entry of kind 1 and the loser's of kind 2, both active, each
// with its result total and its points (the grand total), and how the bout
// ended as the status word; without a winner both entries are of kind 0
// and not active.
TEST_F(SettlementTest, TheFinishedMatchIsTheHoldersSummaryOfThePlayers) {
  SlotRecordHolder holder{};
  SlotRecordHolder* saved = gSlotRecordHolder;
  gSlotRecordHolder = &holder;
  GameStatics* statics = GetGameStatics();
  for (int32_t i = 0; i < 2; ++i) {
    // GameStatics is addressed in bytes while the result constants count words, hence the times 4
    // below. The totals 200 and 201 and the grand totals 300 and 301 all differ, so a swapped
    // fighter or field is caught.
    const size_t block =
        GameStaticsLayout::kFighterResults + size_t(i) * GameStaticsLayout::kFighterResultBytes;
    statics->SetS32(block + GameStaticsLayout::kFighterResultTotal * 4, 200 + i);
    statics->SetS32(block + GameStaticsLayout::kFighterGrandTotal * 4, 300 + i);
  }
  SettledResult::SetHow(RoundEnd::kEarlyFinish);
  SetWinner(1);
  SettledResult::SetLoser(0);
  StoreMatchSummary();
  EXPECT_EQ(holder.summary.statusWord, RoundEnd::kEarlyFinish);
  const SlotSummaryEntry& loser = holder.summary.entries[0];
  const SlotSummaryEntry& winner = holder.summary.entries[1];
  EXPECT_EQ(winner.kind, SlotSummaryKind::kWinner);
  EXPECT_EQ(winner.active, 1u);
  EXPECT_EQ(winner.value, 201u);
  EXPECT_EQ(winner.grandTotal, 301u);
  EXPECT_EQ(loser.kind, SlotSummaryKind::kLoser);
  EXPECT_EQ(loser.active, 1u);
  EXPECT_EQ(loser.grandTotal, 300u);
  SetWinner(-1);
  StoreMatchSummary();
  for (const SlotSummaryEntry& entry : holder.summary.entries) {
    EXPECT_EQ(entry.kind, SlotSummaryKind::kNone);
    EXPECT_EQ(entry.active, 0u);
  }
  // A ladder bout the player gave up (ended locally) is the other side's,
  // as the player record counts it.
  statics->SetS32(GameStaticsLayout::kNextSequenceCode, 12);
  // The winner is still -1, so the sides come from the sequence code and the way of ending alone:
  // fighter 0 loses and fighter 1 wins.
  SettledResult::SetHow(RoundEnd::kEndedLocally);
  StoreMatchSummary();
  EXPECT_EQ(holder.summary.entries[0].kind, SlotSummaryKind::kLoser);
  EXPECT_EQ(holder.summary.entries[1].kind, SlotSummaryKind::kWinner);
  statics->SetS32(GameStaticsLayout::kNextSequenceCode, 0);
  gSlotRecordHolder = nullptr;
  StoreMatchSummary();  // no holder: nothing to write
  gSlotRecordHolder = saved;
}

TEST(GrowthBaseValueTest, ParametersPickTheirGroups) {
  GrowthRecord g{};
  for (int k = 0; k < 15; ++k) g.baseValues[k] = float(k);
  // First index of each parameter's group of three outcomes; parameters 3 and 4 share one, as do 5
  // and 6. Each base value equals its index, so parameter 1 with outcome 2 gives 12 + 2 = 14, the
  // last element.
  const int32_t base[7] = {3, 12, 0, 6, 6, 9, 9};
  for (int32_t p = 0; p < 7; ++p)
    for (int32_t outcome = 0; outcome < 3; ++outcome)
      EXPECT_EQ(GrowthBaseValue(&g, p, outcome), float(base[p] + outcome));
  EXPECT_EQ(GrowthBaseValue(&g, 7, 2), 2.0f);
  EXPECT_EQ(GrowthBaseValue(&g, 1, 3), 0.0f);  // past the record
  EXPECT_EQ(GrowthBaseValue(nullptr, 1, 0), 0.0f);
}

// --- the motion-request filters ------------------------------------------------------

struct DecisionState {
  int32_t kind = -1;
  int32_t state = 0;
  int32_t aux = 0;
};
// The port functions below capture nothing and so read this global; a test changes it between
// calls to change what the actor's control record seems to say.
DecisionState gDecision;

class MotionDecisionTest : public ArenaTest {
 protected:
  MotionDecisionTest() {
    gDecision = DecisionState{};
    gMotionDecisionPorts.controlKind = [](const Actor*) { return gDecision.kind; };
    gMotionDecisionPorts.controlState = [](const Actor*) { return gDecision.state; };
    gMotionDecisionPorts.auxWordSet = [](const Actor*) { return gDecision.aux; };
    set_.Publish();
  }
  ~MotionDecisionTest() override { gMotionDecisionPorts = MotionDecisionPorts{}; }
  void Keys(std::vector<test_support::RecordKey> keys) { set_.Set(std::move(keys)); }
  test_support::KeyedRecordTables set_;
};

TEST_F(MotionDecisionTest, VariantHundredNeedsTheRangeTheStateTheWordAndTheRecord) {
  struct Case {
    int32_t action, state, aux;
    int32_t variantA;
  };
  // Keys are action, variant and parameter. Records exist at 2299 and 2800 as well, so only the
  // range check can keep those two from variant 100.
  Keys({{2299, 100, 5}, {2300, 100, 5}, {2799, 100, 5}, {2800, 100, 5}});
  // Fields are action, state, aux word and the expected variant, where 7 means the request was
  // left alone. The range runs from 2300 to 2799 inclusive; state 14, an aux word of 0 and, for
  // 2400, a missing record each refuse the change.
  const Case cases[] = {{2299, 0, 1, 7},  {2300, 0, 1, 100},  {2799, 0, 1, 100}, {2800, 0, 1, 7},
                        {2300, 14, 1, 7}, {2300, 13, 1, 100}, {2300, 0, 0, 7},   {2400, 0, 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    gDecision.kind = 1;
    gDecision.state = c.state;
    gDecision.aux = c.aux;
    ActorMotionDecision(&a_, c.action, 7, 5, 1.0f);
    EXPECT_EQ(int32_t(a_.actionId), c.action);
    EXPECT_EQ(int32_t(a_.actionSubState), c.variantA);
    EXPECT_EQ(int32_t(a_.actionParam), 5);
  }
}

TEST_F(MotionDecisionTest, VariantTenLooksUpTheVariantStepTwoLeft) {
  // There is no record for 2300 with variant 7 and parameter 10. The parameter can only become 10
  // if the lookup uses variant 100, which the step before has just put in place.
  Keys({{2300, 100, 5}, {2300, 100, 10}, {2081, 0, 10}});
  gDecision.kind = 4;
  gDecision.aux = 1;
  ActorMotionDecision(&a_, 2300, 7, 5, 1.0f);
  EXPECT_EQ(int32_t(a_.actionSubState), 100);
  EXPECT_EQ(int32_t(a_.actionParam), 10);
  // The override replaces the request; step 3 still applies.
  a_.overrideWord = 1;
  ActorMotionDecision(&a_, 2300, 7, 5, 1.0f);
  // The override is used up by one request. Its action 2081 has a record for parameter 10 under
  // variant 0, so the parameter still goes from 5 to 10.
  EXPECT_EQ(a_.overrideWord, 0u);
  EXPECT_EQ(int32_t(a_.actionId), 2081);
  EXPECT_EQ(int32_t(a_.actionSubState), 0);
  EXPECT_EQ(int32_t(a_.actionParam), 10);
  // The check returns the parameter to use: 10 when the control kind and the record allow it, or
  // else the 3 passed in.
  EXPECT_EQ(ActorPackedRecordCheck(&a_, 2081, 0, 3), 10);
  gDecision.kind = -1;  // no control record
  EXPECT_EQ(ActorPackedRecordCheck(&a_, 2081, 0, 3), 3);
  PostMotionWithKindCheck(&a_, 2081, 0, 3, 1.0f);
  EXPECT_EQ(int32_t(a_.actionParam), 3);
  EXPECT_EQ(ActorActionStat(&a_, 0), 0);
}

}  // namespace

namespace {

// The match records' slot values as a plain array; the player records and
// the result counters are the store's.
struct OutcomeRecords {
  // Columns are parameter numbers counted from 1, so parameter index 1 is held in column 2.
  uint32_t matchSlots[9][7] = {};
};
OutcomeRecords gRecords;

class OutcomeTest : public SettlementTest {
 protected:
  OutcomeTest() {
    gRecords = OutcomeRecords{};
    CreatePlayerRecordStore();
    gOutcomeRecordPorts.matchSlotValue = [](int32_t index, int32_t p) {
      return gRecords.matchSlots[index][p];
    };
    gOutcomeRecordPorts.setMatchSlotValue = [](int32_t index, int32_t p, uint32_t v) {
      gRecords.matchSlots[index][p] = v;
    };
    a_.characterCode = 305;  // player record 3
  }
  ~OutcomeTest() override {
    gOutcomeRecordPorts = OutcomeRecordPorts{};
    SetGlobalContextEntry(nullptr);
    // One test destroys the store itself, so this call also runs when there is none.
    DestroyPlayerRecordStore();
  }
  static int32_t Counter(int32_t record, int32_t which) {
    return GetRecordCounter(GetPlayerRecord(record), which);
  }
  static int32_t StoreCounter(int32_t which) { return GetResultCounter(GetRecordStoreBase(), which); }
  // A fresh store: every record unused, every counter 0.
  static void FreshStore() {
    DestroyPlayerRecordStore();
    CreatePlayerRecordStore();
  }
};

TEST_F(OutcomeTest, AWinOrALossIsCountedInThePlayerRecordOfTheLocalFighter) {
  struct Case {
    int32_t sequence;
    int8_t winner;
    int32_t kind;
    int32_t wins, losses, special, storeWins, storeLosses;
  };
  // Fields follow Case: sequence, winner, kind, then the five counts. The local fighter is slot 0.
  // Sequence 12 counts in the player record and the store, 0 in the player record alone, and 5 in
  // neither; a win by kind 2 also adds to the special counter.
  const Case cases[] = {
      {12, 0, 1, 1, 0, 0, 1, 0},  {12, 1, 1, 0, 1, 0, 0, 1},  {0, 0, 2, 1, 0, 1, 0, 0},
      {12, 0, 2, 1, 0, 1, 1, 0},  {12, -1, 7, 0, 1, 0, 0, 1},  // kind 7 counts a win for slot 1
      {12, -1, 1, 0, 0, 0, 0, 0}, {5, 0, 1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sequence << " " << int(c.winner) << " " << c.kind);
    gRecords = OutcomeRecords{};
    FreshStore();
    SetSequenceCode(c.sequence);
    SetWinner(c.winner);
    SettledResult::SetHow(RoundEndOf(int32_t(c.kind)));
    RecordMatchOutcome();
    EXPECT_EQ(Counter(3, 0), c.wins);
    EXPECT_EQ(Counter(3, 1), c.losses);
    EXPECT_EQ(Counter(3, 2), c.special);
    EXPECT_EQ(StoreCounter(0), c.storeWins);
    EXPECT_EQ(StoreCounter(1), c.storeLosses);
    // Sequence 12 marks the record store statics changed (what the front
    // end's records step saves), not the store's own flag word.
    EXPECT_EQ(LoadBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord),
              c.sequence == 12 ? 1u : 0u);
    EXPECT_EQ(GetRecordStoreChangedFlag(), 0u);
  }
}

TEST_F(OutcomeTest, CountersSaturateAndBadRecordsStop) {
  SetRecordCounter(GetPlayerRecord(3), 0, kCounterSaturation);
  SetResultCounter(GetRecordStoreBase(), 0, kCounterSaturation);
  SetWinner(0);
  RecordMatchOutcome();
  EXPECT_EQ(Counter(3, 0), kCounterSaturation);
  EXPECT_EQ(StoreCounter(0), kCounterSaturation);
  for (int32_t code : {700, -100, 99999}) {
    a_.characterCode = code;
    SetResultCounter(GetRecordStoreBase(), 0, 0);
    RecordMatchOutcome();
    EXPECT_EQ(StoreCounter(0), 0) << code;
  }
  // The empty table entry is the only obstacle here, because the character code is made valid
  // again before the call.
  SetActorTableEntry(0, nullptr);
  a_.characterCode = 305;
  RecordMatchOutcome();
  EXPECT_EQ(StoreCounter(0), 0);
  // Without the store nothing is counted, and nothing fails.
  SetActorTableEntry(0, &a_);
  DestroyPlayerRecordStore();
  RecordMatchOutcome();
  EXPECT_EQ(GetRecordStoreBase(), nullptr);
}

TEST_F(OutcomeTest, OnlineTheLocalUsersSlotOfTheOnlineTableIsTheFighter) {
  GameRoot root{};
  gGameRoot = &root;
  root.lastPart.onlineSessionWord = 1;
  b_.characterCode = 105;
  online_test::InstalledLobby users;
  // Online, the local slot picks the fighter: slot 1 is b_, whose code 105 leads to player record
  // 1 instead of a_'s record 3.
  users.lobby.localUserSlot = 1;
  SetWinner(1);
  SetGlobalContextEntry(nullptr);
  RecordMatchOutcome();  // no online table: no fighter
  EXPECT_EQ(Counter(1, 0), 0);
  SetGlobalContextEntry(&users.lobby);
  RecordMatchOutcome();
  EXPECT_EQ(Counter(1, 0), 1);
  EXPECT_EQ(Counter(3, 0), 0);
  users.lobby.localUserSlot = 40;  // outside the table: no fighter
  RecordMatchOutcome();
  EXPECT_EQ(Counter(1, 0), 1);
  gGameRoot = nullptr;
}

TEST_F(OutcomeTest, GrowthAddsTheBaseValueOfTheOutcomeToBothRecords) {
  GrowthRecord g{};
  for (int k = 0; k < 15; ++k) g.baseValues[k] = float(10 * k);
  gameData_.growth = {g};
  Actor::CountersBlock counters{};
  for (int p = 0; p < 6; ++p) counters.parameters[p] = {0.0f, 0.0f, 1};
  a_.countersBlock = &counters;
  // Starts from 5 so that adding the growth can be told from overwriting the slot.
  gRecords.matchSlots[0][2] = 5;
  SetWinner(-1);
  ApplyParameterGrowth();
  // Parameter 2 (index 1) uses base group 12, outcome 2 (no winner): 140.
  EXPECT_EQ(gRecords.matchSlots[0][2],
            uint32_t(5 + int32_t(GrowthBaseValue(&g, 1, 2) + kGrowthDefaultValue)));
  // The player record's slot entry 2 holds the same value, at most the
  // slot value limit of the records.
  EXPECT_EQ(GetSlotEntryValue(GetPlayerRecord(3), 1, 2), std::min(gRecords.matchSlots[0][2], 100u));
  // Under sequence code 4 no growth is applied; the slot is set to 0 first so that any would show.
  SetSequenceCode(4);
  gRecords.matchSlots[0][2] = 0;
  ApplyParameterGrowth();
  EXPECT_EQ(gRecords.matchSlots[0][2], 0u);
  a_.countersBlock = &a_.counters;
}

TEST_F(OutcomeTest, AFighterAsBuiltGrowsFromItsOwnZeroCountersAndTheFirstGrowthRecord) {
  // Its counters block is its own and zero: every parameter takes the
  // default ratio and growth record id 0, the table's first record.
  GrowthRecord first{}, second{};
  for (int k = 0; k < 15; ++k) {
    first.baseValues[k] = float(10 * k);
    second.baseValues[k] = float(1000 + k);
  }
  gameData_.growth = {first, second};
  Actor fighter;
  fighter.characterCode = 305;
  fighter.tableIndex = 0;
  SetActorTableEntry(0, &fighter);
  // Its own index as winner selects outcome 0, so parameter index 0, whose group starts at 3,
  // reads element 3 + 0.
  SetWinner(int8_t(fighter.tableIndex));
  ApplyParameterGrowth();
  // Parameter 1 won: value 3 of the first record's base values, 30 (its
  // grade bonuses are 0); the second record's would give 1003.
  const uint32_t grown = 30;
  EXPECT_EQ(GetSlotEntryValue(GetPlayerRecord(3), 1, 1), grown);
  EXPECT_EQ(gRecords.matchSlots[0][1], grown);
  // The local fighter is about to go out of scope, so the table entry is pointed back at the
  // fixture's actor.
  SetActorTableEntry(0, &a_);
}

}  // namespace
