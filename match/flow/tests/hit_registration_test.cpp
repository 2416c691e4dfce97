// Hit registration: the defender's last-hit words and count, the damage the
// defender's 'CHP ' task takes from the attacker's hit data, the hits dealt,
// the damage classes of the flags, the replay of the pending record and the
// refused calls.
#include "match/flow/hit_registration.h"

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/match_clock.h"
#include "match/condition/hit_record.h"
#include "match/condition/task_chp.h"
#include "match/condition/tests/condition_test_support.h"
#include "match/condition_data.h"

namespace {

using condition_test::ConditionTest;
using condition_test::Fighter;

// Sets only the total damage and the second part's damage; the other words stay zero.
HitRecord MakeRegisteredHit(uint16_t total, uint16_t part2) {
  HitRecord hit{};
  SetHitRecordWord(&hit, kHitTotalDamage, total);
  SetHitRecordWord(&hit, kHitDamagePart2, part2);
  return hit;
}

// Fighter a_ attacks and carries the hit data, b_ defends. The pending record and the trace are
// globals that outlive a test, so they are cleared before and after each one; otherwise one test's
// hit could show up in the next.
class HitRegistrationTest : public ConditionTest {
 protected:
  HitRegistrationTest() {
    gPendingHitRecord = {};
    gRegisteredHitTrace = {};
    // hit_ is declared further down but is already built here, since member initialisers run
    // before the constructor's body. The actor only borrows it.
    a_.actor.hitRecord = &hit_;
  }
  ~HitRegistrationTest() override {
    gPendingHitRecord = {};
    gRegisteredHitTrace = {};
  }
  HitRecord hit_ = MakeRegisteredHit(20, 10);
};

// 128 and 256 alone become classes 1 and 2. The other values listed are expected back unchanged,
// including 384, which is both bits together.
TEST(HitDamageClassTest, FlagsToClasses) {
  const struct { uint32_t flags, hitClass; } cases[] = {{128, 1}, {256, 2}, {64, 64}, {0, 0}, {384, 384}};
  for (const auto& c : cases) EXPECT_EQ(HitDamageClass(c.flags), c.hitClass) << c.flags;
}

TEST_F(HitRegistrationTest, TwoHitsCountTwiceAndTheDefenderTakesTheDamage) {
  // A twin defender takes the same hit through the damage routine directly.
  Fighter twin{2};
  twin.MakeChp();
  twin.actor.opponent = &a_.actor;
  const uint32_t mask = kChpEntryMaskBytes[0];
  ApplyHitDamage(twin.chp.get(), &hit_, mask, a_.actor.slotIndex);

  const uint32_t word = 0x11223344u;
  RegisterHit(&a_.actor, &b_.actor, mask, &word);
  EXPECT_EQ(b_.actor.lastHitSlotA, a_.actor.slotIndex);
  EXPECT_EQ(b_.actor.lastHitSlotB, a_.actor.slotIndex);
  EXPECT_EQ(b_.actor.hitCount, 1);
  EXPECT_EQ(a_.actor.hitsDealt, 1);
  EXPECT_EQ(gPendingHitRecord.registered, 1u);
  EXPECT_EQ(gRegisteredHitTrace.recordWord, word);
  // Comparing with the twin avoids fixing a damage figure here. The less-than check that follows
  // rules out a match in which neither fighter lost anything.
  EXPECT_FLOAT_EQ(b_.chp->totalCurrent, twin.chp->totalCurrent);
  EXPECT_LT(b_.chp->totalCurrent, b_.chp->totalMaximum);

  RegisterHit(&a_.actor, &b_.actor, mask, &word);
  EXPECT_EQ(b_.actor.hitCount, 2);
  EXPECT_EQ(a_.actor.hitsDealt, 2);
  // The attacker's own received-hit fields must keep their defaults, so a hit booked on the wrong
  // side would show here.
  EXPECT_EQ(a_.actor.hitCount, 0);
  EXPECT_EQ(a_.actor.lastHitSlotA, -1);
}

// Expects the counter to behave as a single byte: 255 + 1 = 256, which wraps to 0.
TEST_F(HitRegistrationTest, HitsDealtWrapsAt256) {
  a_.actor.hitsDealt = 255;
  RegisterHit(&a_.actor, &b_.actor, 64, nullptr);
  EXPECT_EQ(a_.actor.hitsDealt, 0);
}

// Null arguments ask for the hit held in the pending record. The attacker is expected to be
// credited and the damage taken, while the defender's hit count and last-hit slot stay as they
// were.
TEST_F(HitRegistrationTest, ReplayUsesThePendingRecordAndLeavesTheDefender) {
  gPendingHitRecord.attacker = &a_.actor;
  gPendingHitRecord.defender = &b_.actor;
  gPendingHitRecord.flags = kChpEntryMaskBytes[0];
  gPendingHitRecord.head[2] = 7;
  RegisterHit(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(b_.actor.hitCount, 0);
  EXPECT_EQ(b_.actor.lastHitSlotA, -1);
  EXPECT_EQ(a_.actor.hitsDealt, 1);
  EXPECT_EQ(gRegisteredHitTrace.defender, &b_.actor);
  EXPECT_EQ(gRegisteredHitTrace.flags, kChpEntryMaskBytes[0]);
  // Byte 2 of the head is expected in bits 8..15, its place in a big-endian word: 7 becomes 0x700.
  EXPECT_EQ(gRegisteredHitTrace.recordWord, 7u << 8);
  EXPECT_LT(b_.chp->totalCurrent, b_.chp->totalMaximum);
}

// Covers both actors missing, then each one alone. The first call has nothing to replay because
// the fixture cleared the pending record.
TEST_F(HitRegistrationTest, RefusedCallsChangeNothing) {
  RegisterHit(nullptr, nullptr, 0, nullptr);  // nothing pending
  RegisterHit(&a_.actor, nullptr, 64, nullptr);
  RegisterHit(nullptr, &b_.actor, 64, nullptr);
  EXPECT_EQ(gPendingHitRecord.registered, 0u);
  EXPECT_EQ(gRegisteredHitTrace.count, 0u);
  EXPECT_EQ(a_.actor.hitsDealt, 0);
  EXPECT_EQ(b_.actor.hitCount, 0);
}

// Removes first the hit data, then the defender's 'CHP ' task. Each must stop the damage but not
// the counting, so both counters still reach 2.
TEST_F(HitRegistrationTest, NoBlockerOrNoHitDataTakesNoDamage) {
  a_.actor.hitRecord = nullptr;
  RegisterHit(&a_.actor, &b_.actor, kChpEntryMaskBytes[0], nullptr);
  EXPECT_EQ(b_.chp->totalCurrent, b_.chp->totalMaximum);
  a_.actor.hitRecord = &hit_;
  b_.actor.taskLinks[kTaskLinkCHP] = nullptr;
  RegisterHit(&a_.actor, &b_.actor, kChpEntryMaskBytes[0], nullptr);
  EXPECT_EQ(b_.chp->totalCurrent, b_.chp->totalMaximum);
  EXPECT_EQ(b_.actor.hitCount, 2);
  EXPECT_EQ(a_.actor.hitsDealt, 2);
}

// Gives the attacker a judges' card, so that credited events can be counted, and names the
// attacker as damage source by table slot instead of by pointer.
class SlotDamageTest : public HitRegistrationTest {
 protected:
  SlotDamageTest() {
    // Events() reads round 0, so the current round has to match it.
    CurrentRoundIndex = 0;
    card_ = NewHeapObject<TaskJdgP>(&a_.actor);
    TaskAppend(a_.actor.auxTaskList, card_);
    b_.actor.damageData = &hit_;
    b_.actor.sourceSlot = 0;  // the attacker's table slot
  }
  // Runs before the base fixture is torn down, while the actor that holds the list still exists.
  // card_ is only a second pointer to the task in that list.
  ~SlotDamageTest() override { DeleteTaskList(a_.actor.auxTaskList); }
  int32_t Events() { return card_->rounds[0].classCount[kSlotDamageJudgeClass]; }
  TaskJdgP* card_ = nullptr;
};

TEST_F(SlotDamageTest, TheTableSourceIsCreditedAndTheActorDamaged) {
  RegisterSlotDamage(nullptr, &b_.actor);
  EXPECT_LT(b_.chp->totalCurrent, b_.chp->totalMaximum);
  EXPECT_EQ(Events(), 1);
  RegisterSlotDamage(&a_.actor, &b_.actor);  // a given source: still its event
  EXPECT_EQ(Events(), 2);
}

TEST_F(SlotDamageTest, GuardsOfTheSourceAndTheActor) {
  const float full = b_.chp->totalMaximum;
  for (int32_t slot : {-1, 9, 5}) {  // outside the table, or an empty slot
    b_.actor.sourceSlot = slot;
    b_.chp->Reset();
    RegisterSlotDamage(nullptr, &b_.actor);
    EXPECT_EQ(Events(), 0) << slot;
  }
  // A source without a 'CHP ' task gets no event.
  b_.actor.sourceSlot = 0;
  a_.actor.taskLinks[kTaskLinkCHP] = nullptr;
  RegisterSlotDamage(nullptr, &b_.actor);
  EXPECT_EQ(Events(), 0);
  // Put back so that the next case differs only by the missing 'CPRO' task.
  a_.actor.taskLinks[kTaskLinkCHP] = a_.chp.get();
  // No 'CPRO' task on the actor: nothing at all.
  b_.chp->Reset();
  b_.actor.taskLinks[kTaskLinkCPRO] = nullptr;
  RegisterSlotDamage(nullptr, &b_.actor);
  // Checks the damage as well as the event, unlike the source cases before it, which look at the
  // event alone.
  EXPECT_EQ(b_.chp->totalCurrent, full);
  EXPECT_EQ(Events(), 0);
  // Passes by returning: a null actor must be turned away before it is read.
  RegisterSlotDamage(nullptr, nullptr);
}

}  // namespace

namespace {

// A threshold is the lowest amount of its level: one less than the second still gives level 0, and
// amounts far past the last stay at 3. 0 and -5 reach no threshold and give -1.
TEST(HitLevelTest, TheAmountReachesTheLevelsThresholds) {
  struct Case {
    int32_t amount, level;
  };
  const Case cases[] = {{0, -1},
                        {kHitLevelThresholds[0], 0},
                        {kHitLevelThresholds[1] - 1, 0},
                        {kHitLevelThresholds[1], 1},
                        {kHitLevelThresholds[2], 2},
                        {kHitLevelThresholds[3], 3},
                        {100000, 3},
                        {-5, -1}};
  for (const Case& c : cases) EXPECT_EQ(HitLevelFromAmount(nullptr, nullptr, c.amount), c.level) << c.amount;
}

// Supplies the missing pieces one by one, so each call gets a step further than the one before.
// Nothing is compared; the test passes if no call crashes.
TEST(HitLevelTest, WithoutTheLevelTableOrAnOpponentNothingHappens) {
  Actor attacker;
  Actor opponent;
  // The global will point at a local table, so the old value must be restored before that table
  // goes out of scope, or later tests would read a dead object.
  SlotDataTables* saved = gSlotDataTables;
  gSlotDataTables = nullptr;
  TriggerHitLevelEffect(&attacker, 100);  // no rule set
  SlotDataTables tables;
  gSlotDataTables = &tables;
  TriggerHitLevelEffect(&attacker, 100);  // no level table
  const GameDataRecord0 rows[1] = {{1, 0.0f, 5, 2.0f, 0.0f}};
  SlotDataTable<GameDataRecord0> levels{0, 1, rows};
  tables.table0 = &levels;
  TriggerHitLevelEffect(&attacker, 100);  // no opponent
  attacker.opponent = &opponent;
  // Level 3 lies past the table's one entry: refused, no effect.
  TriggerHitLevelEffect(&attacker, 100);
  TriggerHitLevelEffect(&attacker, kHitLevelThresholds[0]);  // entry 0: the stage has no 'CMVB' task
  attacker.opponent = nullptr;
  gSlotDataTables = saved;
  SUCCEED();
}

}  // namespace
