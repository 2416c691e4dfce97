// Hit registration: the defender's last-hit words and count, the hit spark
// at the defender's struck point, the damage the defender's 'CHP ' task
// takes from the attacker's hit data and what the blow costs the attacker's
// own, the hits dealt, the damage classes of
// the flags, the replay of the pending record and the refused calls, and
// the timed value that the sample punch's level row starts.
#include "match/steps/hit_registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/foundation/table_a.h"
#include "engine/game_root.h"
#include "engine/math/math_data.h"
#include "engine/math/rotation.h"
#include "engine/records/settled_result.h"
#include "engine/slots/game_data_records.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/arena_object.h"
#include "match/arena/bout/knock_down.h"
#include "match/arena/bout/match_clock.h"
#include "match/arena/stage/task_cmvb.h"
#include "match/arena/stage/task_gstg.h"
#include "match/condition/hit_data.h"
#include "match/condition/hit_record.h"
#include "match/condition/task_chp.h"
#include "match/condition/tests/condition_test_support.h"
#include "match/condition_data.h"
#include "match/fighter/action_predicates.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_lmog.h"
#include "match/steps/break_sequence.h"
#include "match/steps/match_step_data.h"
#include "match/tasks/scene_object_manager.h"
#include "match/tests/motion_test_support.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_spawn.h"
#include "render/effects/tests/effects_test_support.h"
#include "sdk/crt/crt.h"
#include "tools/fixtures/game_data_writer.h"
#include "tools/fixtures/table_a_writer.h"
#include "tools/sample_data/sample_data.h"

namespace {

using condition_test::ConditionTest;
using condition_test::Fighter;

HitRecord MakeRegisteredHit(uint16_t total, uint16_t part2) {
  HitRecord hit{};
  SetHitRecordWord(&hit, kHitTotalDamage, total);
  SetHitRecordWord(&hit, HitPartDamage(2), part2);
  return hit;
}

class HitRegistrationTest : public ConditionTest {
 protected:
  HitRegistrationTest() {
    gPendingHitRecord = {};
    a_.actor.hitRecord = &hit_;
  }
  ~HitRegistrationTest() override { gPendingHitRecord = {}; }
  HitRecord hit_ = MakeRegisteredHit(20, 10);
};

// The common effect set in slot 0 (every item a plain effect) and a
// defender whose 'CMMD' task names the bones of a model: bone s sits at
// (s, 100 + s, 2s).
class HitEffectTest : public HitRegistrationTest {
 protected:
  HitEffectTest() {
    effects_test::SetUpEffectServices(files_, port_);
    sparks_ = effects_test::LoadPlainItemSet(files_, kBootEffectSlot, kSparkFirstItem + kSparkItemCount);
    for (int32_t s = 0; s < model_.BoneCount(); ++s) {
      Matrix4& m = model_.worldMatrices[s];
      m.at(3, 0) = float(s);
      m.at(3, 1) = 100.0f + float(s);
      m.at(3, 2) = 2.0f * float(s);
    }
    cmmd_ = NewHeapObject<TaskCMMD>(&model_);
    TaskAppend(&b_.actor.taskRoot, cmmd_);
    b_.actor.facingAngle = kHeadingOffset + 0.25f;
  }
  ~HitEffectTest() override {
    TaskUnlink(cmmd_);
    DeleteHeapObject(cmmd_, 1);
    effects_test::TakeDownEffectServices();
  }
  // The item the C runtime's next value picks.
  static uint32_t NextSpark(unsigned int seed) {
    crt::srand(seed);
    const uint32_t item = kSparkFirstItem + uint32_t(crt::rand()) % kSparkItemCount;
    crt::srand(seed);
    return item;
  }
  std::vector<uint32_t> Started() const {
    std::vector<uint32_t> items;
    for (uint32_t i = 0; i < sparks_->itemCount; ++i)
      if (sparks_->active[i] != 0) items.push_back(i);
    return items;
  }
  // The item is started and placed at bone `bone`, turned by the defender's
  // heading.
  void ExpectPlacedAt(uint32_t item, int32_t bone) const {
    const EffectFrameBlock& block = sparks_->items[item].GameBlock();
    EXPECT_EQ(block.command, kEffectCommandStart);
    Matrix4 turn;
    MatrixRotationY(&turn, b_.actor.facingAngle - kHeadingOffset);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(block.worldMatrix.at(r, c), turn.at(r, c)) << r << c;
    EXPECT_EQ(block.worldMatrix.at(3, 0), float(bone));
    EXPECT_EQ(block.worldMatrix.at(3, 1), 100.0f + float(bone));
    EXPECT_EQ(block.worldMatrix.at(3, 2), 2.0f * float(bone));
  }

  effects_test::FakeFiles files_;
  effects_test::RecordingPort port_;
  EffectSet* sparks_ = nullptr;
  motion_test::BoneModel model_{motion_test::AllBoneNames()};
  TaskCMMD* cmmd_ = nullptr;
};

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
  ChpApplyDamage(twin.chp.get(), &hit_, mask, a_.actor.slotIndex);

  const uint32_t word = 0x11223344u;
  RegisterHit(&a_.actor, &b_.actor, mask, &word);
  EXPECT_EQ(b_.actor.lastHitSlotA, a_.actor.slotIndex);
  EXPECT_EQ(b_.actor.lastHitSlotB, a_.actor.slotIndex);
  EXPECT_EQ(b_.actor.hitCount, 1);
  EXPECT_EQ(a_.actor.hitsDealt, 1);
  EXPECT_EQ(gPendingHitRecord.registered, 1u);
  EXPECT_FLOAT_EQ(b_.chp->totalCurrent, twin.chp->totalCurrent);
  EXPECT_LT(b_.chp->totalCurrent, b_.chp->totalMaximum);

  RegisterHit(&a_.actor, &b_.actor, mask, &word);
  EXPECT_EQ(b_.actor.hitCount, 2);
  EXPECT_EQ(a_.actor.hitsDealt, 2);
  EXPECT_EQ(a_.actor.hitCount, 0);
  EXPECT_EQ(a_.actor.lastHitSlotA, -1);
}

// Each landed blow signals its event on the defender, the attacker's
// index its source; the attacker's own event is left alone.
TEST_F(HitRegistrationTest, ALandedBlowSignalsItsEventOnTheDefender) {
  a_.actor.assignedIndex = 1;
  b_.actor.assignedIndex = 0;
  RegisterHit(&a_.actor, &b_.actor, kChpEntryMaskBytes[0], nullptr);
  EXPECT_EQ(b_.actor.eventFlag, 1u);
  EXPECT_EQ(b_.actor.eventSource, 1);
  EXPECT_EQ(a_.actor.eventFlag, 0u);
  EXPECT_EQ(a_.actor.eventSource, -1);
  // A replayed pending blow signals it too.
  b_.actor.eventFlag = 0;
  b_.actor.eventSource = -1;
  gPendingHitRecord.attacker = &a_.actor;
  gPendingHitRecord.defender = &b_.actor;
  gPendingHitRecord.flags = kChpEntryMaskBytes[0];
  RegisterHit(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(b_.actor.eventFlag, 1u);
  EXPECT_EQ(b_.actor.eventSource, 1);
  // Without a source nothing is signalled.
  b_.actor.eventFlag = 0;
  SignalActorEvent(&b_.actor, nullptr);
  SignalActorEvent(nullptr, &a_.actor);
  EXPECT_EQ(b_.actor.eventFlag, 0u);
}

// A landed blow costs the attacker its record's damages to parts 3 and 4 on
// its own condition (a part whose grade word is 3 is emptied), which keeps
// the record; the defender's parts 3 and 4 take only what its mask selects.
TEST_F(HitRegistrationTest, TheAttackersOwnPartsThreeAndFourPayTheRecordsDamages) {
  constexpr float kFull = 100.0f;  // the test data's parts 3 and 4
  ASSERT_EQ(a_.chp->parts[3].maximum, kFull);
  ASSERT_EQ(a_.chp->parts[4].maximum, kFull);
  const struct Case {
    uint16_t part3, part4;
    int32_t gradeA, gradeB;
    float left3, left4;
  } cases[] = {
      {6, 2, 0, 0, kFull - 6.0f, kFull - 2.0f},
      {0, 5, 0, 0, kFull, kFull - 5.0f},  // no damage: unchanged
      {500, 0, 0, 0, 1.0f, kFull},        // raised to 1
      {3, 3, 3, 0, 0.0f, kFull - 3.0f},   // a broken part is emptied
      {3, 3, 0, 3, kFull - 3.0f, 0.0f},
  };
  const uint32_t mask = kChpEntryMaskBytes[0];  // the defender's part 2 only
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.part3 << " " << c.part4 << " " << c.gradeA << c.gradeB);
    a_.chp->Reset();
    b_.chp->Reset();
    HitRecord hit = MakeRegisteredHit(20, 10);
    SetHitRecordWord(&hit, HitPartDamage(3), c.part3);
    SetHitRecordWord(&hit, HitPartDamage(4), c.part4);
    hit.bytes[kHitRecordBytes - 1] = 0x5A;
    a_.actor.hitRecord = &hit;
    a_.actor.gradeWordA = c.gradeA;
    a_.actor.gradeWordB = c.gradeB;
    RegisterHit(&a_.actor, &b_.actor, mask, nullptr);
    EXPECT_EQ(a_.chp->parts[3].current, c.left3);
    EXPECT_EQ(a_.chp->parts[4].current, c.left4);
    EXPECT_EQ(a_.chp->parts[3].maximum, kFull);
    EXPECT_EQ(a_.chp->lastHitRecord.bytes[kHitRecordBytes - 1], 0x5A);
    // The attacker's total is its blow's business no more than before.
    EXPECT_EQ(a_.chp->totalCurrent, a_.chp->totalMaximum);
    EXPECT_EQ(b_.chp->parts[3].current, kFull);
    EXPECT_EQ(b_.chp->parts[4].current, kFull);
  }
  a_.actor.gradeWordA = a_.actor.gradeWordB = 0;
  a_.actor.hitRecord = &hit_;
}

// Without hit data the attacker's condition keeps its parts.
TEST_F(HitRegistrationTest, ABlowWithoutHitDataCostsTheAttackerNothing) {
  constexpr float kFull = 100.0f;
  a_.actor.hitRecord = nullptr;
  RegisterHit(&a_.actor, &b_.actor, kChpEntryMaskBytes[0], nullptr);
  EXPECT_EQ(a_.chp->parts[3].current, kFull);
  EXPECT_EQ(a_.chp->parts[4].current, kFull);
  a_.actor.hitRecord = &hit_;
}

TEST_F(HitRegistrationTest, HitsDealtWrapsAt256) {
  a_.actor.hitsDealt = 255;
  RegisterHit(&a_.actor, &b_.actor, 64, nullptr);
  EXPECT_EQ(a_.actor.hitsDealt, 0);
}

// A landed blow starts one of the ten sparks, chosen by the C runtime's
// generator, at the defender's joint that the hit record's byte 2 names.
TEST_F(HitEffectTest, AHitStartsARandomSparkAtTheDefendersStruckJoint) {
  ASSERT_NE(sparks_, nullptr);
  ASSERT_EQ(sparks_->itemCount, kSparkFirstItem + kSparkItemCount);
  const struct {
    unsigned int seed;
    uint8_t partCode;
  } cases[] = {{1, 0}, {77, 3}, {4711, 15}};
  for (const auto& c : cases) {
    const uint32_t item = NextSpark(c.seed);
    const uint32_t word = 0x01000000u | uint32_t(c.partCode) << 8;
    RegisterHit(&a_.actor, &b_.actor, kChpEntryMaskBytes[0], &word);
    EXPECT_EQ(sparks_->active[item], 1) << c.seed;
    ExpectPlacedAt(item, PartCodeToJointSlot(c.partCode));
  }
}

// A part code without a joint, or a defender without its 'CMMD' task,
// starts the spark where it stands without placing it.
TEST_F(HitEffectTest, ASparkWithoutAJointIsStartedButNotPlaced) {
  const uint32_t item = NextSpark(9);
  const uint32_t noJoint = 16u << 8;
  RegisterHit(&a_.actor, &b_.actor, kChpEntryMaskBytes[0], &noJoint);
  EXPECT_EQ(Started(), std::vector<uint32_t>{item});
  EXPECT_EQ(sparks_->items[item].GameBlock().worldMatrix.at(3, 1), 0.0f);  // the identity base

  TaskUnlink(cmmd_);
  const uint32_t other = NextSpark(10);
  const uint32_t joint = 1u << 8;
  RegisterHit(&a_.actor, &b_.actor, kChpEntryMaskBytes[0], &joint);
  EXPECT_EQ(sparks_->active[other], 1);
  EXPECT_EQ(sparks_->items[other].GameBlock().worldMatrix.at(3, 1), 0.0f);
  TaskAppend(&b_.actor.taskRoot, cmmd_);
}

TEST_F(HitEffectTest, ReplayUsesThePendingRecordAndLeavesTheDefender) {
  gPendingHitRecord.attacker = &a_.actor;
  gPendingHitRecord.defender = &b_.actor;
  gPendingHitRecord.flags = kChpEntryMaskBytes[0];
  gPendingHitRecord.head[2] = 7;
  const uint32_t item = NextSpark(3);
  RegisterHit(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(b_.actor.hitCount, 0);
  EXPECT_EQ(b_.actor.lastHitSlotA, -1);
  EXPECT_EQ(a_.actor.hitsDealt, 1);
  // The spark at the pending record's point on its defender.
  EXPECT_EQ(Started(), std::vector<uint32_t>{item});
  ExpectPlacedAt(item, PartCodeToJointSlot(7));
  EXPECT_LT(b_.chp->totalCurrent, b_.chp->totalMaximum);
}

TEST_F(HitEffectTest, RefusedCallsChangeNothing) {
  RegisterHit(nullptr, nullptr, 0, nullptr);  // nothing pending
  RegisterHit(&a_.actor, nullptr, 64, nullptr);
  RegisterHit(nullptr, &b_.actor, 64, nullptr);
  EXPECT_EQ(gPendingHitRecord.registered, 0u);
  EXPECT_EQ(b_.actor.eventFlag, 0u);
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(a_.actor.hitsDealt, 0);
  EXPECT_EQ(b_.actor.hitCount, 0);
}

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

class SlotDamageTest : public HitRegistrationTest {
 protected:
  SlotDamageTest() {
    CurrentRoundIndex = 0;
    card_ = NewHeapObject<TaskJdgP>(&a_.actor);
    TaskAppend(a_.actor.auxTaskList, card_);
    b_.actor.damageData = &hit_;
    b_.actor.sourceSlot = 0;  // the attacker's table slot
  }
  ~SlotDamageTest() override { DeleteTaskList(a_.actor.auxTaskList); }
  int32_t Events() { return card_->rounds[0].classCount[kSlotDamageJudgeClass]; }
  TaskJdgP* card_ = nullptr;
};

TEST_F(SlotDamageTest, TheTableSourceIsCreditedAndTheActorDamaged) {
  constexpr float kFull = 100.0f;  // the test data's parts 3 and 4
  SetHitRecordWord(&hit_, HitPartDamage(3), 7);
  SetHitRecordWord(&hit_, HitPartDamage(4), 1);
  RegisterSlotDamage(nullptr, &b_.actor);
  EXPECT_LT(b_.chp->totalCurrent, b_.chp->totalMaximum);
  EXPECT_EQ(Events(), 1);
  // The source found by its slot takes the record's part damages.
  EXPECT_EQ(a_.chp->parts[3].current, kFull - 7.0f);
  EXPECT_EQ(a_.chp->parts[4].current, kFull - 1.0f);
  a_.chp->Reset();
  RegisterSlotDamage(&a_.actor, &b_.actor);  // a given source: still its event, not the damages
  EXPECT_EQ(Events(), 2);
  EXPECT_EQ(a_.chp->parts[3].current, kFull);
  EXPECT_EQ(a_.chp->parts[4].current, kFull);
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
  a_.actor.taskLinks[kTaskLinkCHP] = a_.chp.get();
  // No 'CPRO' task on the actor: nothing at all.
  b_.chp->Reset();
  b_.actor.taskLinks[kTaskLinkCPRO] = nullptr;
  RegisterSlotDamage(nullptr, &b_.actor);
  EXPECT_EQ(b_.chp->totalCurrent, full);
  EXPECT_EQ(Events(), 0);
  RegisterSlotDamage(nullptr, nullptr);
}

}  // namespace

namespace {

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

TEST(HitLevelTest, WithoutTheLevelTableOrAnOpponentNothingHappens) {
  Actor attacker;
  Actor opponent;
  SlotDataTables* saved = gSlotDataTables;
  gSlotDataTables = nullptr;
  TriggerHitLevelEffect(&attacker, 100);  // no rule set
  SlotDataTables tables;
  gSlotDataTables = &tables;
  TriggerHitLevelEffect(&attacker, 100);  // no level table
  const LevelTableRecord rows[1] = {{1, 0.0f, 5, 2.0f, 0.0f}};
  SlotDataTable<LevelTableRecord> levels{0, 1, rows};
  tables.levelTable = &levels;
  TriggerHitLevelEffect(&attacker, 100);  // no opponent
  attacker.opponent = &opponent;
  // Level 3 lies past the table's one entry: refused, no effect.
  TriggerHitLevelEffect(&attacker, 100);
  TriggerHitLevelEffect(&attacker, kHitLevelThresholds[0]);  // entry 0: the stage has no 'CMVB' task
  attacker.opponent = nullptr;
  gSlotDataTables = saved;
  SUCCEED();
}

// What a landed sample punch starts: the sample level table's row for the
// punch's level (2) starts the stage's timed value, which pushes the row's
// value and hold word to the scene's current object and counts down the
// row's frames.
class PushRecorder : public SceneObject {
 public:
  void SetValue(float value, uint32_t word) override { pushes.push_back({value, word}); }
  std::vector<std::pair<float, uint32_t>> pushes;
};

TEST_F(HitRegistrationTest, TheSamplePunchsLevelRowStartsTheStagesTimedValue) {
  const fixtures::GameDataPackSpec sample = fixtures::SampleGameDataSpec();
  std::vector<LevelTableRecord> rows;
  for (const fixtures::GameDataLevelTableRow& r : sample.levelTable)
    rows.push_back({r.valueA, r.float4, r.word8, r.strength, r.float16});
  ASSERT_GT(rows.size(), 2u);
  SlotDataTable<LevelTableRecord> levels{0, int32_t(rows.size()), rows.data()};
  SlotDataTable<LevelTableRecord>* savedLevels = data_.tables.levelTable;
  data_.tables.levelTable = &levels;
  SceneObjectManager manager;
  PushRecorder current;
  manager.currentObject = &current;
  gSceneObjectManager = &manager;
  const uintptr_t params[3] = {0, 0, 0};
  TaskgSTG* stage = NewHeapObject<TaskgSTG>(1u, params);
  ASSERT_NE(stage, nullptr);
  auto* timed = NewHeapObject<TaskCMVB>();
  ASSERT_NE(timed, nullptr);
  stage->Append(timed);
  ArenaObject = stage;

  TriggerHitLevelEffect(&a_.actor, kHitLevelThresholds[2]);
  EXPECT_EQ(timed->cmvbRemaining, int32_t(fixtures::kSamplePunchLevelFrames));
  EXPECT_EQ(timed->cmvbHold, rows[2].valueA);
  EXPECT_EQ(timed->cmvbValue, rows[2].strength);
  EXPECT_EQ(current.pushes, (std::vector<std::pair<float, uint32_t>>{{rows[2].strength, rows[2].valueA}}));
  // The row's hold word is set: the count-down pushes nothing more until
  // its last frame, which pushes the reset value only on a changed object.
  for (uint32_t f = 0; f < fixtures::kSamplePunchLevelFrames; ++f) timed->Visit();
  EXPECT_EQ(timed->cmvbRemaining, 0);
  EXPECT_EQ(current.pushes.size(), 1u);

  ArenaObject = nullptr;
  DeleteTaskgSTG(stage, 1);
  gSceneObjectManager = nullptr;
  data_.tables.levelTable = savedLevels;
}

}  // namespace

// --- the hit data of the move table and the knock-down ----------------------

namespace {

constexpr uint16_t kPunch = 2300;
constexpr uint16_t kBaseDamage = 40;
constexpr uint16_t kVariantDamage = 80;

fixtures::TableAEntrySpec Move(uint16_t id, uint8_t keyA, uint16_t damage) {
  fixtures::TableAEntrySpec move;
  move.id = id;
  move.keyA = keyA;
  move.listKind = 1;
  move.totalDamage = damage;
  return move;
}

// The hit registration with a move table: the punch's base entry and its
// variant 1.
class MoveTableHitTest : public HitRegistrationTest {
 protected:
  MoveTableHitTest() {
    CreateTableA();
    const auto file =
        fixtures::WriteTableAFile({Move(kPunch, 0, kBaseDamage), Move(kPunch, 1, kVariantDamage)});
    ReloadTableA(file.data(), uint32_t(file.size()));
    SettledResult::SetHow(RoundEnd::kNone);
  }
  ~MoveTableHitTest() override {
    DestroyTableA();
    SettledResult::SetHow(RoundEnd::kNone);
  }
  static uint16_t TotalDamageOf(const HitRecord* hit) { return HitRecordWord(hit, kHitTotalDamage); }
};

TEST(HitDataTest, AMoveEntrysDamageWordsBecomeTheHitRecordsAndTheRestIsCopied) {
  TableAEntry entry{};
  const uint32_t offsets[] = {kHitTotalDamage,  kHitCeilingDamage, HitPartDamage(0),
                              HitPartDamage(2), HitPartDamage(3),  HitPartDamage(4)};
  for (size_t i = 0; i < std::size(offsets); ++i)
    StoreBE16(entry.bytes + offsets[i], uint16_t(0x0102 + 0x1111 * i));
  entry.bytes[kTableAEntrySize - 1] = 0xAB;
  const HitRecord hit = HitRecordFromMoveEntry(entry);
  for (size_t i = 0; i < std::size(offsets); ++i)
    EXPECT_EQ(HitRecordWord(&hit, offsets[i]), uint16_t(0x0102 + 0x1111 * i)) << offsets[i];
  EXPECT_EQ(hit.bytes[kHitRecordBytes - 1], 0xAB);
}

TEST_F(MoveTableHitTest, TheAttackersActionPicksItsEntryOrTheMovesBaseEntry) {
  a_.actor.hitRecord = nullptr;
  const struct {
    int32_t subState;
    uint16_t damage;
  } cases[] = {{1, kVariantDamage}, {0, kBaseDamage}, {5, kBaseDamage}};
  for (const auto& c : cases) {
    a_.actor.actionId = kPunch;
    a_.actor.actionSubState = c.subState;
    const HitRecord* hit = RefreshActorHitData(&a_.actor);
    ASSERT_NE(hit, nullptr) << c.subState;
    EXPECT_EQ(a_.actor.hitRecord, hit);
    EXPECT_EQ(TotalDamageOf(hit), c.damage) << c.subState;
  }
  // An action the table does not hold keeps the hit data the actor has.
  const HitRecord* kept = a_.actor.hitRecord;
  a_.actor.actionId = kPunch + 1;
  EXPECT_EQ(RefreshActorHitData(&a_.actor), nullptr);
  EXPECT_EQ(a_.actor.hitRecord, kept);
  // An actor outside the actor table's slots keeps no copy.
  Fighter stray{-1};
  stray.actor.actionId = kPunch;
  EXPECT_EQ(RefreshActorHitData(&stray.actor), nullptr);
  EXPECT_EQ(stray.actor.hitRecord, nullptr);
  EXPECT_EQ(RefreshActorHitData(nullptr), nullptr);
}

TEST_F(MoveTableHitTest, ABlowInThePunchDealsThePunchsDamage) {
  a_.actor.hitRecord = nullptr;
  a_.actor.actionId = kPunch;
  a_.actor.actionSubState = 1;
  RegisterHit(&a_.actor, &b_.actor, 64, nullptr);
  const float fromTable = b_.chp->totalCurrent;
  EXPECT_LT(fromTable, b_.chp->totalMaximum);
  // The same blow with the punch's damage handed over by hand, on a fresh
  // condition, in an action the table does not hold.
  ResetTaskCHP(b_.chp.get());
  ASSERT_EQ(b_.chp->totalCurrent, b_.chp->totalMaximum);
  HitRecord byHand{};
  SetHitRecordWord(&byHand, kHitTotalDamage, kVariantDamage);
  a_.actor.hitRecord = &byHand;
  a_.actor.actionId = kPunch + 1;
  RegisterHit(&a_.actor, &b_.actor, 64, nullptr);
  EXPECT_FLOAT_EQ(b_.chp->totalCurrent, fromTable);
}

TEST_F(MoveTableHitTest, BlowsSpendTheConditionAndTheSpentFighterGoesDownOnce) {
  a_.actor.hitRecord = nullptr;
  a_.actor.actionId = kPunch;
  a_.actor.actionSubState = 1;
  int32_t blows = 0;
  float before = b_.chp->totalCurrent;
  // Each blow, then the bout's watch of the frame.
  while (IsKnockDownAction(&b_.actor) == 0 && blows < 100) {
    RegisterHit(&a_.actor, &b_.actor, 64, nullptr);
    ++blows;
    EXPECT_LT(b_.chp->totalCurrent, before) << blows;
    before = b_.chp->totalCurrent;
    EXPECT_EQ(KnockDownWhenSpent(&b_.actor), ConditionSpent(b_.chp.get()) ? 1 : 0) << blows;
  }
  EXPECT_GT(blows, 1);
  EXPECT_TRUE(ConditionSpent(b_.chp.get()));
  EXPECT_EQ(int32_t(b_.actor.actionId), int32_t(kKnockDownAction));
  EXPECT_EQ(int32_t(b_.actor.actionSubState), kKnockDownFirstState);
  // Not counted yet: the count runs once the engagement this state begins
  // holds the fighter in its held action.
  EXPECT_EQ(IsRepeatOrCountedKnockDown(&b_.actor), 0);
  // Down already (held, counted): the next watches leave it as it is.
  b_.actor.actionId = 2051;
  b_.actor.actionSubState = kActionKnockDownHeldSubState;
  EXPECT_NE(IsRepeatOrCountedKnockDown(&b_.actor), 0);
  RegisterHit(&a_.actor, &b_.actor, 64, nullptr);
  EXPECT_EQ(KnockDownWhenSpent(&b_.actor), 0);
  EXPECT_EQ(int32_t(b_.actor.actionSubState), kActionKnockDownHeldSubState);
  EXPECT_EQ(int32_t(a_.actor.actionId), int32_t(kPunch));  // the attacker stands
}

TEST_F(MoveTableHitTest, AFighterABlowSpendsGoesDownThoughItsConditionRegeneratesBeforeTheWatch) {
  // A motion of 30 keys on the fighter's first layer: its finishing reaction.
  uint8_t motion[16] = {};
  StoreBE16(motion + 8, 30);
  ChannelBlock& layer = b_.lmog->channels[0];
  a_.actor.hitRecord = nullptr;
  a_.actor.actionId = kPunch;
  a_.actor.actionSubState = 1;
  const struct {
    const char* name;
    bool spent;      // the blow takes what is left of the total
    int32_t stance;  // the struck fighter's action as the blow lands
    bool regenerates;
  } cases[] = {
      {"spent during its own punch", true, kPunch, false},
      {"spent in a neutral stance", true, 2000, true},
      {"not spent, neutral stance", false, 2000, true},
      {"not spent, during its own punch", false, kPunch, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetTaskCHP(b_.chp.get());
    if (c.spent) b_.chp->totalCurrent = 1.0f;
    b_.actor.actionId = c.stance;
    b_.actor.actionSubState = 0;
    RegisterHit(&a_.actor, &b_.actor, 64, nullptr);
    const float afterBlow = b_.chp->totalCurrent;
    EXPECT_EQ(afterBlow > kChpFloor, !c.spent);
    // The frame after the blow: the condition's update runs first, still in
    // the action the blow found.
    TaskCHPUpdate(b_.chp.get());
    EXPECT_EQ(b_.chp->totalCurrent > afterBlow, c.regenerates);
    // The contact's reaction plays; the watch waits for its end.
    b_.actor.actionId = 2130;
    layer.motionRef.entry = motion;
    layer.motionRef.entriesEnd = motion + sizeof motion;
    layer.position = 0.0f;
    EXPECT_EQ(KnockDownWhenSpent(&b_.actor), 0);
    EXPECT_EQ(int32_t(b_.actor.actionId), 2130);
    layer.position = 30.0f * kMotionEndFrameStep;
    const int32_t down = KnockDownWhenSpent(&b_.actor);
    EXPECT_EQ(down, c.spent ? 1 : 0);
    EXPECT_EQ(int32_t(b_.actor.actionId), c.spent ? int32_t(kKnockDownAction) : 2130);
    EXPECT_EQ(IsKnockDownAction(&b_.actor) != 0, c.spent);  // the bout's watch starts its count on it
    // Once down, the fighter is not put down again: it stands up to go on.
    b_.actor.actionId = 2000;
    b_.actor.actionSubState = 0;
    TaskCHPUpdate(b_.chp.get());
    EXPECT_EQ(KnockDownWhenSpent(&b_.actor), 0);
    EXPECT_EQ(int32_t(b_.actor.actionId), 2000);
  }
  layer.motionRef.entry = layer.motionRef.entriesEnd = nullptr;
}

TEST_F(MoveTableHitTest, OnlyASpentStandingFighterInARunningRoundGoesDown) {
  // A motion of 30 keys on the fighter's first layer.
  uint8_t motion[16] = {};
  StoreBE16(motion + 8, 30);
  ChannelBlock& layer = b_.lmog->channels[0];
  const struct {
    const char* name;
    bool spent;
    int32_t action;
    bool playing;  // its motion not at its end
    uint8_t skip;
    uint32_t roundEnd;
    int32_t down;
  } cases[] = {
      {"spent and standing", true, 2000, true, 0, 0, 1},
      {"not spent", false, 2000, false, 0, 0, 0},
      {"already down", true, 2051, false, 0, 0, 0},
      {"down on the ropes", true, 2089, false, 0, 0, 0},
      {"out of the bout", true, 2000, false, 1, 0, 0},
      {"the round has ended", true, 2000, false, 0, 5, 0},
      {"its finishing reaction plays", true, 2130, true, 0, 0, 0},
      {"its finishing reaction has ended", true, 2131, false, 0, 0, 1},
      {"a hit reaction plays", true, 2105, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    b_.chp->totalCurrent = c.spent ? kChpFloor : b_.chp->totalMaximum;
    b_.actor.actionId = c.action;
    b_.actor.actionSubState = 0;
    b_.actor.boutSkipByte = c.skip;
    layer.motionRef.entry = motion;
    layer.motionRef.entriesEnd = motion + sizeof motion;
    layer.position = c.playing ? 0.0f : 30.0f * kMotionEndFrameStep;
    SettledResult::SetHow(RoundEndOf(int32_t(c.roundEnd)));
    EXPECT_EQ(KnockDownWhenSpent(&b_.actor), c.down);
    EXPECT_EQ(int32_t(b_.actor.actionId), c.down != 0 ? int32_t(kKnockDownAction) : c.action);
  }
  layer.motionRef.entry = layer.motionRef.entriesEnd = nullptr;
  // Without a condition there is nothing to spend.
  b_.actor.boutSkipByte = 0;
  SettledResult::SetHow(RoundEnd::kNone);
  b_.actor.actionId = 2000;
  b_.actor.taskLinks[kTaskLinkCHP] = nullptr;
  EXPECT_EQ(KnockDownWhenSpent(&b_.actor), 0);
  b_.actor.taskLinks[kTaskLinkCHP] = b_.chp.get();
  EXPECT_EQ(KnockDownWhenSpent(nullptr), 0);
  EXPECT_FALSE(ConditionSpent(nullptr));
}

}  // namespace
