// Paired actions: the start binds two actors and copies their records; the
// decision asks the tables, the partner's condition task (the real choosers,
// set up to answer by its state), the zones, the heights and the front
// sector, and changes nothing when it answers 0. A contact whose stance
// misses the touched actor's guard side asks the decision, and a started
// pair takes the place of the hit.
#include "match/motion/paired_action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "match/collision/shape_set.h"
#include "match/condition/hit_record.h"
#include "match/condition/task_chp.h"
#include "match/condition/task_cpro.h"
#include "match/contacts/actor_shape_set.h"
#include "match/fighter/control_record.h"
#include "match/motion/contact_guard.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_data.h"
#include "match/tests/fighter_test_support.h"
#include "match/tests/keyed_record_tables.h"

namespace {

using fighter_test::RecordingLmog;

constexpr int32_t kAction = 1000;
constexpr uint8_t kCategoryByte = 1;  // category code kPairCategoryTable[1]

// The condition's part reaction chooses the id 22 for the fixture's category
// (1, part 2) and the id 20 for category 4 (part 3).
constexpr uint8_t kCategoryChoosing20 = 4;

int32_t KeyIndexOf(int32_t category) {
  for (int32_t i = 0; i < kPairTableSize; ++i)
    if (kPairKeyTable[i] == category) return i;
  return -1;
}

class PairedActionTest : public fighter_test::FighterTest {
 public:
  PairedActionTest()
      : shapes_(&a_), lmogA_(&a_), lmogB_(&b_), cproA_(&a_, nullptr, nullptr), cproB_(&b_, nullptr, nullptr) {
    TaskAppend(&a_.taskRoot, &shapes_);
    TaskAppend(&a_.taskRoot, &lmogA_);
    TaskAppend(&b_.taskRoot, &lmogB_);
    a_.taskLinks[kTaskLinklMoG] = &lmogA_;
    b_.taskLinks[kTaskLinklMoG] = &lmogB_;
    a_.auxTaskList = &anchorA_;
    b_.auxTaskList = &anchorB_;
    TaskAppend(&anchorA_, &cproA_);
    TaskAppend(&anchorB_, &cproB_);
    *shapes_.inputPtr = uint32_t(kCategoryByte) << 8;
    for (int i = 0; i < 16; ++i) {
      cproA_.pairBytes[i] = uint8_t(i);
      cproB_.pairBytes[i] = uint8_t(0x10 + i);
    }
    a_.actionId = kAction;
    a_.motionRecord.actionId = kAction;
    a_.motionRecord.words[0] = 77;
    b_.motionRecord.words[0] = 88;
    a_.wordA = 5;
    b_.wordA = 6;
    b_.actionId = 1;
    b_.position = Vector4{0.0f, 0.0f, 100.0f, 1.0f};
    // A faces B: its turn is the yaw toward B.
    a_.orientation.y = 0.0f;
    a_.orientation.y = TurnFacing();
    records_.Publish();
    // B's condition decides for the pair: half its whole condition left.
    b_.taskLinks[kTaskLinkCHP] = &chpB_;
    b_.taskLinks[kTaskLinkCPRO] = &cproB_;
    chpB_.totalCurrent = 50.0f;
    chpB_.totalMaximum = 100.0f;
    // A within B's first reach band, with a heavy hit.
    a_.bandAMin = 0;
    a_.bandAMax = 100;
    a_.reachValue = 50.0f;
    SetHitRecordWord(&hit_, kHitTotalDamage, 1000);
    a_.hitRecord = &hit_;
    ChoosersAnswer(true, true);
  }
  ~PairedActionTest() override {
    TaskUnlink(&cproA_);
    TaskUnlink(&cproB_);
    TaskUnlink(&shapes_);
    TaskUnlink(&lmogA_);
    TaskUnlink(&lmogB_);
    // The anchors are the fixture's own: the actors must not delete them.
    a_.auxTaskList = nullptr;
    b_.auxTaskList = nullptr;
    a_.hitRecord = nullptr;
    b_.taskLinks[kTaskLinkCHP] = nullptr;
    b_.taskLinks[kTaskLinkCPRO] = nullptr;
  }
  // How B's condition answers the two choosers. The whole-condition check
  // (the pairing of an initiator in the 2750s) needs A's chance gate open;
  // with a negative chance rate its chance passes every draw. The part
  // reaction (the id of kinds 20 and 22) needs a worn part: with the heavy
  // hit its chance passes every draw; a healthy part answers 0 after naming
  // its id.
  void ChoosersAnswer(bool allow, bool choose) {
    a_.chanceGate = allow ? 1 : 0;
    chpB_.rate[5] = -1.0f;
    for (int32_t part : {2, 3}) {
      chpB_.parts[part].maximum = 100.0f;
      chpB_.parts[part].current = choose ? 10.0f : 100.0f;
    }
  }
  void SetCategory(uint8_t byte) { *shapes_.inputPtr = uint32_t(byte) << 8; }
  // The turn that puts B in A's sector 0.
  float TurnFacing() {
    const float saved = a_.orientation.y;
    a_.orientation.y = 0.0f;
    const float u = float(PairFrontSector(&a_, &b_));
    a_.orientation.y = saved;
    return u / kPairAngleScale;
  }
  void Allow(std::vector<uint32_t> kinds) {
    std::vector<test_support::RecordKey> keys;
    for (uint32_t kind : kinds) keys.push_back({uint16_t(kAction), uint8_t(kind), 0});
    records_.Set(keys);
  }
  uint32_t KeyId(uint8_t byte = kCategoryByte) {
    return uint32_t(kPairIdTable[KeyIndexOf(kPairCategoryTable[byte])]);
  }

  Actor a_;
  Actor b_;
  ActorShapeSet shapes_;
  RecordingLmog lmogA_;
  RecordingLmog lmogB_;
  TaskBase anchorA_{0};
  TaskBase anchorB_{0};
  TaskCPRO cproA_;
  TaskCPRO cproB_;
  test_support::KeyedRecordTables records_;
  TaskCHP chpB_{&b_, 0};
  HitRecord hit_{};
};

TEST_F(PairedActionTest, StartBindsBothActorsAndCopiesTheirRecords) {
  lmogA_.channels[kFrozenChannel].weight.value = lmogB_.channels[kFrozenChannel].weight.rate = 3.0f;
  StartPairedAction(&a_, &b_, 0x8123, 22);
  EXPECT_EQ(a_.partner, &b_);
  EXPECT_EQ(b_.partner, &a_);
  EXPECT_EQ(int32_t(a_.actionId), 0x123);
  EXPECT_EQ(int32_t(b_.actionId), 0x123);
  EXPECT_EQ(int32_t(a_.actionSubState), 22);
  EXPECT_EQ(int32_t(a_.actionParam), 0);  // the initiator's role
  EXPECT_EQ(int32_t(b_.actionParam), 1);  // the partner's
  EXPECT_EQ(lmogA_.requestTimerA, FrameTimeScale());
  EXPECT_EQ(lmogB_.requestTimerB, FrameTimeScale());
  EXPECT_EQ(lmogA_.channels[kFrozenChannel].weight.value, 0.0f);
  EXPECT_EQ(lmogB_.channels[kFrozenChannel].weight.rate, 0.0f);
  EXPECT_EQ(b_.partnerMotionRecord.words[0], 77u);
  EXPECT_EQ(a_.partnerMotionRecord.words[0], 88u);
  EXPECT_EQ(a_.wordB, 6u);
  EXPECT_EQ(a_.wordE, 6u);
  EXPECT_EQ(b_.wordB, 5u);
  EXPECT_EQ(b_.wordE, 5u);
  // The partner's pair bytes with their halves exchanged.
  EXPECT_EQ(a_.partnerCproBytes[0], 0x18);
  EXPECT_EQ(a_.partnerCproBytes[8], 0x10);
  EXPECT_EQ(b_.partnerCproBytes[0], 0x08);
  EXPECT_EQ(b_.partnerCproBytes[15], 0x07);
  EXPECT_EQ(int32_t(a_.controlRecord[kRequestWord]), 1);
  EXPECT_EQ(int32_t(b_.controlRecord[9]), 1);
  // The plain start passes 0 as the second word.
  StartPairedActionPlain(&b_, &a_, 0x44);
  EXPECT_EQ(int32_t(a_.actionSubState), 0);
  EXPECT_EQ(int32_t(a_.actionParam), 1);
  StartPairedAction(nullptr, &a_, 1, 1);
}

TEST(PairFront, TheFrontSectorBounds) {
  struct Case {
    uint32_t u;
    bool front;
  };
  for (Case c : {Case{0, true}, Case{767, true}, Case{768, false}, Case{2048, false}, Case{3328, false},
                 Case{3329, true}, Case{4095, true}}) {
    EXPECT_EQ(IsPairFrontSector(c.u), c.front) << c.u;
  }
}

TEST_F(PairedActionTest, TheDecisionTable) {
  const uint32_t keyId = KeyId();
  struct Case {
    const char* name;
    std::function<void(PairedActionTest*)> setUp;
    int32_t blocking;
    int32_t result;
    int32_t second;  // the second request word when started
  };
  const float behind = std::numbers::pi_v<float>;
  const std::vector<Case> cases = {
      {"table entry", [&](PairedActionTest* t) { t->Allow({keyId}); }, 0, 1, int32_t(keyId)},
      {"nothing allowed", [](PairedActionTest* t) { t->Allow({}); }, 0, 0, 0},
      // A contact of kind 0 is category 0: no table key and no part
      // reaction takes it, whatever the action allows.
      {"category 0, every kind allowed",
       [](PairedActionTest* t) {
         t->SetCategory(0);
         t->Allow({20, 22, 30, 31, 32, 33, 34, 35});
       },
       0, 0, 0},
      {"kind 20, the chooser names 22", [](PairedActionTest* t) { t->Allow({20}); }, 0, 0, 0},
      {"kind 20, the chooser names 22 and fails",
       [](PairedActionTest* t) {
         t->Allow({20});
         t->ChoosersAnswer(true, false);
       },
       0, 0, 0},
      {"kind 20, the chooser picks 20",
       [](PairedActionTest* t) {
         t->SetCategory(kCategoryChoosing20);
         t->Allow({20});
       },
       0, 1, 20},
      {"kind 20, the chooser names 20 and fails",
       [](PairedActionTest* t) {
         t->SetCategory(kCategoryChoosing20);
         t->Allow({20});
         t->ChoosersAnswer(true, false);
       },
       0, 0, 0},
      {"only kind 22, the chooser picks 22", [](PairedActionTest* t) { t->Allow({22}); }, 0, 1, 22},
      {"only kind 22, the chooser picks 20",
       [](PairedActionTest* t) {
         t->SetCategory(kCategoryChoosing20);
         t->Allow({22});
       },
       0, 0, 0},
      {"kind 20 overrides the table",
       [&](PairedActionTest* t) {
         t->SetCategory(kCategoryChoosing20);
         t->Allow({t->KeyId(kCategoryChoosing20), 20});
       },
       0, 1, 20},
      {"a partner without a condition task",
       [](PairedActionTest* t) {
         t->Allow({22});
         t->b_.taskLinks[kTaskLinkCHP] = nullptr;
       },
       0, 0, 0},
      {"zones differ",
       [&](PairedActionTest* t) {
         t->Allow({keyId});
         t->b_.heightMode = 1;
       },
       0, 0, 0},
      {"record of another action",
       [&](PairedActionTest* t) {
         t->Allow({keyId});
         t->a_.motionRecord.actionId = 1;
       },
       0, 0, 0},
      {"height gap above",
       [&](PairedActionTest* t) {
         t->Allow({keyId});
         t->b_.position.y = kPairHeightGapLimit + 1;
       },
       0, 0, 0},
      {"height gap at the limit",
       [&](PairedActionTest* t) {
         t->Allow({keyId});
         t->b_.position.y = kPairHeightGapLimit;
       },
       0, 1, int32_t(keyId)},
      {"blocking word", [&](PairedActionTest* t) { t->Allow({keyId}); }, 1, 0, 0},
      {"behind",
       [&](PairedActionTest* t) {
         t->Allow({keyId});
         t->a_.orientation.y += behind;
       },
       0, 0, 0},
      {"partner in 2050",
       [&](PairedActionTest* t) {
         t->Allow({keyId});
         t->b_.actionId = 2050;
       },
       0, 0, 0},
      {"no 'CATA'",
       [&](PairedActionTest* t) {
         t->Allow({keyId});
         TaskUnlink(&t->shapes_);
       },
       0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a_.partner = nullptr;
    b_.actionId = 1;
    b_.actionSubState = -1;
    b_.heightMode = 0;
    b_.position.y = 0.0f;
    a_.motionRecord.actionId = kAction;
    a_.orientation.y = TurnFacing();
    SetCategory(kCategoryByte);
    ChoosersAnswer(true, true);
    b_.taskLinks[kTaskLinkCHP] = &chpB_;
    if (shapes_.previous == nullptr && shapes_.next == nullptr) TaskAppend(&a_.taskRoot, &shapes_);
    c.setUp(this);
    EXPECT_EQ(TryStartPairedAction(&a_, &b_, c.blocking), c.result);
    if (c.result == 1) {
      EXPECT_EQ(b_.partner, &a_);
      EXPECT_EQ(int32_t(b_.actionId), kAction);
      EXPECT_EQ(int32_t(b_.actionSubState), c.second);
      EXPECT_EQ(int32_t(b_.actionParam), 1);
    } else {
      EXPECT_EQ(a_.partner, nullptr);
      EXPECT_EQ(int32_t(b_.actionSubState), -1);
    }
    a_.actionId = kAction;
  }
  if (shapes_.previous == nullptr && shapes_.next == nullptr) TaskAppend(&a_.taskRoot, &shapes_);
}

TEST_F(PairedActionTest, AnInitiatorInThe2750sNeedsItsDraw) {
  const int32_t action = 2760;
  records_.Set({{uint16_t(action), uint8_t(KeyId()), 0}, {uint16_t(action), 22, 0}});
  a_.actionId = action;
  a_.motionRecord.actionId = action;
  // The whole-condition check refuses (A's chance gate is closed): no pair,
  // and the kind-22 chooser is never asked (B's part reaction counted no
  // chance).
  ChoosersAnswer(false, true);
  EXPECT_EQ(TryStartPairedAction(&a_, &b_, 0), 0);
  EXPECT_EQ(chpB_.chanceCounter, 0);
  // The check passes on its draw, and the part reaction picks 22.
  ChoosersAnswer(true, true);
  EXPECT_EQ(TryStartPairedAction(&a_, &b_, 0), 1);
  EXPECT_EQ(chpB_.chanceCounter, 1);
  EXPECT_EQ(int32_t(b_.actionSubState), 22);
}

TEST_F(PairedActionTest, AMirroredInitiatorAsksForTheMirroredVariant) {
  Allow({KeyId()});
  a_.requestFlag = 1;
  ASSERT_EQ(TryStartPairedAction(&a_, &b_, 0), 1);
  EXPECT_EQ(int32_t(b_.actionId), kAction);  // bits 0..14 of the request
  EXPECT_EQ(int32_t(b_.requestFlag), 1);
  EXPECT_EQ(TryStartPairedAction(nullptr, &b_, 0), 0);
}

// A's attack touches B while B's guard side does not meet A's stance: the
// guard asks for the pair. Started, it cancels the hit (B plays the pair, not
// the decided reaction, and A's mark word is -1); with A on B's front side
// the guard blocks the start and the hit lands as decided.
TEST_F(PairedActionTest, AGuardedContactTurnsIntoThePair) {
  constexpr int32_t kDecided = 2120;
  struct Case {
    const char* name;
    float ownerZ;  // A's place on the z axis
    int32_t guard;
    int32_t partnerAction;
  };
  // B's body frame: unturned, at B's place; B faces +z, away from A.
  Matrix4 bodyB{};
  for (int i = 0; i < 4; ++i) bodyB.at(i, i) = 1.0f;
  bodyB.at(3, 2) = b_.position.z;
  b_.bodyTransform = &bodyB;
  // B's condition stays out of it: the hit's finishing roll would rewrite
  // the decided reaction.
  b_.taskLinks[kTaskLinkCHP] = nullptr;
  for (const Case& c : {Case{"behind B: the pair", 0.0f, kGuardCancelled, kAction},
                        Case{"on B's front side: the hit", b_.position.z + 10.0f, 0, kDecided}}) {
    SCOPED_TRACE(c.name);
    Allow({KeyId()});
    a_.partner = nullptr;
    a_.actionId = kAction;
    a_.position.z = c.ownerZ;
    a_.frameBlock.frameIndex = 0;
    b_.actionId = 1;
    b_.actionSubState = -1;
    // B guards side 1 while A's stance is 2: the stance misses the guard.
    b_.frameBlock.wordC = 1;
    a_.pairBlock.pairStance = 2;
    a_.orientation.y = TurnFacing();
    shapes_.contactPartner = &b_;
    shapes_.decision = kDecided;
    EXPECT_EQ(GuardOrApply(&shapes_), c.guard);
    EXPECT_EQ(int32_t(b_.actionId), c.partnerAction);
    if (c.guard == kGuardCancelled) {
      EXPECT_EQ(b_.partner, &a_);
      EXPECT_EQ(int32_t(b_.actionParam), 1);  // the partner's role
      EXPECT_EQ(a_.frameBlock.frameIndex, -1);
    } else {
      EXPECT_EQ(a_.partner, nullptr);
      EXPECT_EQ(a_.frameBlock.frameIndex, 0);
    }
  }
  b_.bodyTransform = nullptr;
  EXPECT_EQ(ContactGuardTest(nullptr, &b_, 0, kDecided, 0, 0), 0);
  EXPECT_EQ(ContactGuardTest(&a_, nullptr, 0, kDecided, 0, 0), 0);
}

}  // namespace
