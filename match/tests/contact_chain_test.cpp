// The contact chain on two fighters: the attacker's 'CATA' task told of a
// contact with the other fighter's, through the deciders and the hit
// resolution, to the touched fighter's motion request and the attacker's
// scorecard.
#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/request_slots.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "engine/random_data.h"
#include "engine/records/settled_result.h"
#include "engine/slots/slot_data_tables.h"
#include "match/arena/bout/knock_down.h"
#include "match/condition/part_masks.h"
#include "match/condition_data.h"
#include "match/match_scene_data.h"
#include "match/steps/task_cdmr.h"
#include "match/task_tags.h"
#include "match/tasks/task_chpa.h"
#include "match/tasks/task_glms.h"
#include "match/tests/contact_test_support.h"

namespace {

using contact_test::ClearTraces;
using contact_test::ContactTasks;
using contact_test::GiveContactTasks;
using contact_test::InputWord;
using fighter_test::FighterTest;

class ContactChainTest : public FighterTest {
 protected:
  ContactChainTest() {
    ClearTraces();
    CurrentRoundIndex = 0;
    RandomByteIndex = 0;
    GetGameStatics()->SetU32(GameStaticsLayout::kSuspendContacts, 0);
    SettledResult::SetRound(0);
    ta_ = GiveContactTasks(&a_, 0);
    tb_ = GiveContactTasks(&b_, 1);
    // The touched fighter stands at the origin facing its heading 0; the
    // attacker stands straight ahead of it (heading 0 looks along -Z).
    PlaceAttackerAhead();
    a_.pairBlock.attackPower =
        PowerFor([this](uint32_t amount) { return ChpGradeValueA(tb_.chp, amount) == 10; });
  }
  // The damage the touched fighter's condition previews for an attack power
  // of the attacker (the mask plays no part while the attacker is in none of
  // the attack blocks).
  uint32_t Preview(uint32_t power) { return ChpPreviewDamage(tb_.chp, &a_, 0, int32_t(power)); }
  // The smallest attack power whose previewed damage satisfies the test.
  template <typename Test>
  uint16_t PowerFor(Test test) {
    for (uint32_t p = 0; p <= 0xFFFF; ++p)
      if (test(Preview(p))) return uint16_t(p);
    ADD_FAILURE() << "no attack power qualifies";
    return 0;
  }
  ~ContactChainTest() override {
    ClearTraces();
    if (gSlotDataTables == &gradeTables_) gSlotDataTables = nullptr;
  }

  // A blow of attack power 0 (previewed as 0) is a special hit only under a
  // first grade above 0: game data tables whose grade table A says so.
  void MakePowerlessBlowsSpecial() {
    a_.pairBlock.attackPower = 0;
    gradeTables_.gradeTableA = &gradeTableA_;
    gSlotDataTables = &gradeTables_;
    ASSERT_EQ(ChpGradeValueA(tb_.chp, Preview(0)), -1);
  }

  void PlaceAttackerAhead() {
    b_.position = {0.0f, 0.0f, 0.0f, 1.0f};
    a_.position = {0.0f, 0.0f, -100.0f, 1.0f};
    b_.orientation.y = 0.0f;
  }
  // Turns the touched fighter so that the attacker, straight ahead of its
  // heading 0, lies at angle12 target (the middle of that unit).
  void TurnTouchedTo(int32_t target) { b_.orientation.y = -(float(target) + 0.5f) / kHitAngleScale; }

  int32_t Contact(uint32_t input) { return ta_.cata->ContactBegin(0, tb_.cata, &input, nullptr); }

  Actor a_, b_;
  ContactTasks ta_{}, tb_{};
  float gradeShares_[3] = {0.025f, 0.1f, 0.2f};
  SlotDataTable<float> gradeTableA_{0, 3, gradeShares_};
  SlotDataTables gradeTables_;
};

// The whole road: the hit resolution picks the touched fighter's reaction
// by the side it was hit on, the reaction becomes its action, the hit is
// registered, and the reaction credits the attacker's scorecard.
TEST_F(ContactChainTest, ContactBeginReachesThePartnersRequestBySide) {
  struct Case {
    int32_t angle12;
    int32_t expected;
  };
  const int32_t block = 10;
  const Case cases[] = {
      {0, 2100 + block},     {511, 2100 + block},   {512, 2102 + block},  {1499, 2102 + block},
      {1500, kReactionBack}, {2596, kReactionBack}, {2597, 2101 + block}, {3584, 2101 + block},
      {3585, 2100 + block},  {4095, 2100 + block},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle12);
    b_.actionId = 0;
    TurnTouchedTo(c.angle12);
    ASSERT_EQ(HitAngle12(&b_, &a_), c.angle12);
    ClearTraces();
    EXPECT_EQ(Contact(InputWord(0, 4)), 0);
    EXPECT_EQ(ta_.cata->contactPartner, &b_);
    EXPECT_EQ(tb_.cata->contactPartner, &a_);
    EXPECT_EQ(ta_.cata->decision, c.expected);
    EXPECT_EQ(b_.actionId, c.expected);
    EXPECT_EQ(a_.contactPartnerIndex, 1);
    EXPECT_EQ(a_.frameBlock.contactOutcome, 9);
    EXPECT_EQ(gRegisteredHitTrace.count, 1u);
    EXPECT_EQ(gRegisteredHitTrace.attacker, &a_);
    EXPECT_EQ(gRegisteredHitTrace.defender, &b_);
    EXPECT_EQ(gRegisteredHitTrace.flags, PartMaskOfCodeA(4));
  }
}

TEST_F(ContactChainTest, TheReactionCreditsTheOpponentsCardNotTheHitFighters) {
  TurnTouchedTo(100);
  CurrentRoundIndex = 3;
  Contact(InputWord(0, 4));
  ASSERT_EQ(b_.actionId, 2110);
  AwardJudgePoints(&b_, &a_);
  EXPECT_EQ(ta_.card->rounds[3].classCount[2], 1);
  EXPECT_EQ(ta_.card->rounds[3].roundPoints, JudgePointsTable[2]);
  for (uint32_t r = 0; r < kJudgeRoundCount; ++r) {
    for (uint32_t k = 0; k < kJudgeClassCount; ++k) EXPECT_EQ(tb_.card->rounds[r].classCount[k], 0);
  }
  // Round 32 lies past the card: the credit is ignored.
  CurrentRoundIndex = 32;
  AwardJudgePoints(&b_, &a_);
  EXPECT_EQ(ta_.card->rounds[3].classCount[2], 1);
  SettledResult::SetRound(31);
  EXPECT_EQ(JudgeScoreTotal(ta_.card), JudgePointsTable[2]);
}

TEST_F(ContactChainTest, EqualTotalsGoToSlotOne) {
  SettledResult::SetWinner(7);
  SettledResult::SetLoser(7);
  CurrentRoundIndex = 0;
  DecideWinnerOnPoints();
  EXPECT_EQ(SettledResult::WinnerByte(), 1);
  EXPECT_EQ(SettledResult::LoserByte(), 0);
  EXPECT_EQ(tb_.card->rounds[0].classCount[0], 1);
  EXPECT_EQ(tb_.card->rounds[0].roundPoints, JudgePointsTable[0]);
  EXPECT_EQ(ta_.card->rounds[0].classCount[0], 0);
}

// A self contact that no decider decides posts nothing: no request reaches
// the actor, and nothing is applied.
TEST_F(ContactChainTest, AnUndecidedSelfContactPostsNothing) {
  MakePowerlessBlowsSpecial();  // a special hit: the hit resolution applies it otherwise (-1)
  a_.actionId = 77;
  a_.requestTime = 5.0f;
  const int32_t before = a_.contactPartnerIndex;
  uint32_t input = InputWord(0, 4);
  EXPECT_EQ(ta_.cata->ContactBegin(0, ta_.cata, &input, nullptr), 1);
  EXPECT_EQ(ta_.cata->contactPartner, &a_);
  EXPECT_EQ(ta_.cata->decision, -1);
  EXPECT_EQ(a_.actionId, 77);
  EXPECT_EQ(a_.requestTime, 5.0f);
  EXPECT_EQ(a_.contactPartnerIndex, before);
  EXPECT_EQ(a_.frameBlock.contactOutcome, 0);
}

TEST_F(ContactChainTest, ADecidedSelfContactIsApplied) {
  uint32_t input = InputWord(0, 4);
  EXPECT_EQ(ta_.cata->ContactBegin(0, ta_.cata, &input, nullptr), 1);
  EXPECT_NE(ta_.cata->decision, -1);
  EXPECT_EQ(a_.actionId, ta_.cata->decision);
  EXPECT_EQ(a_.contactPartnerIndex, 0);
  EXPECT_EQ(a_.frameBlock.contactOutcome, 9);
}

TEST_F(ContactChainTest, AnEmptyConditionFinishesTheReaction) {
  TurnTouchedTo(100);
  tb_.chp->totalCurrent = 0.0f;
  Contact(InputWord(0, 4));
  EXPECT_EQ(b_.actionId, kReactionFinishBase);  // 2110: the last digit 0
  EXPECT_EQ(b_.frameBlock.finishFlag, 1);
}

TEST_F(ContactChainTest, ThrowsAreDecidedBeforeHitsAndDrawTheirKindFromTheCoin) {
  b_.frameBlock.wordC = 1;  // the touched fighter takes throws from side 1
  struct Case {
    uint16_t stance;
    int32_t attackerAction;
    int32_t expected;
  };
  const Case cases[] = {{0, 0, 2000}, {1, 0, 2002}, {0, 2750, 2004}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    a_.pairBlock.pairStance = c.stance;
    a_.actionId = c.attackerAction;
    b_.actionId = 0;
    const uint8_t coin = kRandomByteTable[RandomByteIndex.load()];
    Contact(InputWord(0, 4));
    EXPECT_EQ(b_.actionId, c.expected);
    EXPECT_EQ(b_.frameBlock.contactReply, 4);
    EXPECT_EQ(ContactInputByte(*ta_.cata->inputPtr, kContactKindByte), (coin & 1) != 0 ? 12u : 9u);
  }
  // Each contact that falls through to the coin reads the next byte.
  EXPECT_EQ(int(RandomByteIndex.load()), 3);
}

// The guard: a blow from a stance the touched fighter's guard side meets is
// decided as its guarded motion and applied with a guard's contact kind,
// whose part mask names the guard's part; a blow from the other side beats
// the guard and lands as on an open fighter. With the guard's part better
// defended than the open one (as the sample's fighters are), the guard's
// mask takes less of the same blow.
TEST_F(ContactChainTest, AGuardMeetsTheBlowsOfItsSideAndTheGuardsPartTakesThemSoftened) {
  struct Case {
    int32_t side;
    uint16_t stance;
    int32_t expected;  // -1: a reaction, no guarded motion
  };
  const Case cases[] = {{1, 0, 2000}, {1, 1, 2002}, {1, 2, -1}, {2, 2, 2001}, {2, 3, 2003}, {2, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " stance " << c.stance);
    b_.frameBlock.wordC = c.side;
    a_.pairBlock.pairStance = c.stance;
    a_.actionId = 2300;
    b_.actionId = 0;
    ClearTraces();
    Contact(InputWord(0, 0));
    ASSERT_EQ(gRegisteredHitTrace.count, 1u);
    const bool onTheGuard = (gRegisteredHitTrace.flags & kGuardPartMask) != 0;
    if (c.expected >= 0) {
      EXPECT_EQ(b_.actionId, c.expected);
      EXPECT_TRUE(onTheGuard);
    } else {
      EXPECT_GE(b_.actionId, 2100);
      EXPECT_LE(b_.actionId, 2160);
      EXPECT_FALSE(onTheGuard);
      EXPECT_EQ(gRegisteredHitTrace.flags, PartMaskOfCodeA(0));
    }
  }
  // The attack values of a blow in the jab's block against an open part
  // and a guarding one.
  for (int32_t part : {3, 5}) ta_.chp->parts[part].valueA = 20.0f;
  for (int32_t part : {3, 5}) ta_.chp->parts[part].current = 1.0f;
  tb_.chp->parts[2].valueB = 10.0f;   // the open part
  tb_.chp->parts[0].valueB = 100.0f;  // the guard's part
  a_.actionId = 2300;
  for (uint32_t kind : kGuardedContactKinds) {
    SCOPED_TRACE(kind);
    EXPECT_LT(ChpComputeDamage(tb_.chp, &a_, PartMaskOfCodeA(kind)),
              ChpComputeDamage(tb_.chp, &a_, PartMaskOfCodeA(0)));
  }
}

TEST_F(ContactChainTest, AThrowOnALockedLimbTakesItsKindFromTheLock) {
  b_.frameBlock.wordC = 1;
  b_.frameBlock.pairLockB = 3;
  Contact(InputWord(0, 4));
  EXPECT_EQ(b_.actionId, 2000);
  EXPECT_EQ(ContactInputByte(*ta_.cata->inputPtr, kContactKindByte), 8u);
  EXPECT_EQ(int(RandomByteIndex.load()), 0);
}

TEST_F(ContactChainTest, APairedMotionEndsTheContactBeforeAnyDecider) {
  b_.frameBlock.holdTimer = 5;
  b_.frameBlock.heldValue = 1;
  a_.pairBlock.pairStance = 1;
  a_.pairBlock.pairMotionA = 2;
  a_.pairBlock.pairMotionB = 3;
  EXPECT_EQ(Contact(InputWord(0, 4)), 1);
  EXPECT_EQ(b_.actionId, int32_t(PairMotionTableA[1]));
  EXPECT_EQ(a_.actionId, int32_t(PairMotionTableB[2]));
  EXPECT_EQ(ta_.cata->decision, 0);
  EXPECT_EQ(gRegisteredHitTrace.count, 0u);
  // A stance that needs the other side, or a locked limb, is no pair.
  for (auto prepare :
       {+[](Actor* b) { b->frameBlock.heldValue = 2; }, +[](Actor* b) { b->frameBlock.pairLockA = 3; }}) {
    b_.frameBlock.heldValue = 1;
    b_.frameBlock.pairLockA = 0;
    prepare(&b_);
    a_.actionId = 0;
    Contact(InputWord(0, 4));
    EXPECT_NE(a_.actionId, int32_t(PairMotionTableB[2]));
  }
}

TEST_F(ContactChainTest, ASpecialHitStartsTheDamageReactionInsteadOfAReaction) {
  TurnTouchedTo(3000);  // the first side
  MakePowerlessBlowsSpecial();
  b_.actionId = 55;
  EXPECT_EQ(Contact(InputWord(0, 1)), 1);
  EXPECT_EQ(ta_.cata->decision, -1);
  EXPECT_EQ(b_.actionId, 55);
  // The hit actor's blend task plays the motion of kind 1 (the first side's
  // code), column 2 (kind 1 weighs 2).
  TaskBase* blend = FindTaskByTag(b_.auxTaskList, kTagCDmR);
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(static_cast<TaskCDmR*>(blend)->motionId, CDmRMotion(1, 2));
  EXPECT_EQ(FindTaskByTag(a_.auxTaskList, kTagCDmR), nullptr);
  EXPECT_EQ(gRegisteredHitTrace.attacker, &a_);
  EXPECT_EQ(gRegisteredHitTrace.defender, &b_);
  EXPECT_EQ(gRegisteredHitTrace.flags, PartMaskOfCodeA(1));
}

TEST_F(ContactChainTest, ContactKindsPickTheBaseReaction) {
  struct Case {
    uint32_t kind;
    bool attackerMarked;
    int32_t expected;
  };
  const Case cases[] = {
      {0, false, 2110}, {4, false, 2110}, {0, true, 2113},  {5, false, 2114},
      {1, false, 2117}, {6, false, 2117}, {8, false, 2114}, {12, false, 2114},
  };
  TurnTouchedTo(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    a_.pairBlock.markHalf = c.attackerMarked ? 1 : 0;
    b_.actionId = 0;
    Contact(InputWord(0, c.kind));
    EXPECT_EQ(b_.actionId, c.expected);
  }
}

TEST_F(ContactChainTest, AnAttackerIn2700sForcesTheTopBlock) {
  a_.actionId = 2750;
  Contact(InputWord(0, 4));
  EXPECT_EQ(b_.actionId, 2120);
}

TEST_F(ContactChainTest, ABackHitOnAnActorAlreadyInTheBackReactionDecidesNothing) {
  TurnTouchedTo(2000);
  b_.actionId = kReactionBack;
  EXPECT_EQ(Contact(InputWord(0, 4)), 1);
  EXPECT_EQ(ta_.cata->decision, -1);
  EXPECT_EQ(gRegisteredHitTrace.count, 0u);
}

// A fighter hit while attacking absorbs a hit below the finish ratio of its
// condition's share left; a harder hit is counted and resolved.
TEST_F(ContactChainTest, AHitTakenWhileAttackingIsAbsorbedBelowTheFinishRatio) {
  TaskGLMS* glms = NewHeapObject<TaskGLMS>(&a_);
  TaskAppend(&a_.taskRoot, glms);
  tb_.chp->totalCurrent = 50.0f;  // half left: absorbed below half the ratio
  const float threshold = kHitFinishRatio * 0.5f;
  b_.actionId = 2350;
  const uint16_t reaching = PowerFor([&](uint32_t amount) { return float(amount) >= threshold; });
  a_.pairBlock.attackPower = uint16_t(reaching - 1);
  Contact(InputWord(0, 4));
  EXPECT_EQ(b_.frameBlock.contactReply, 2);
  EXPECT_EQ(b_.frameBlock.hitFlagA, 1);
  EXPECT_EQ(b_.frameBlock.hitCount, 0);
  EXPECT_EQ(b_.actionId, 2350);
  EXPECT_EQ(glms->rows[0].currentState, 3u);
  EXPECT_EQ(gRegisteredHitTrace.attacker, &a_);
  EXPECT_EQ(gRegisteredHitTrace.defender, &b_);

  a_.pairBlock.attackPower = reaching;
  b_.actionId = 2350;
  const int32_t block = ChpGradeValueA(tb_.chp, Preview(reaching));
  Contact(InputWord(0, 4));
  EXPECT_EQ(b_.frameBlock.hitCount, 1);
  EXPECT_EQ(b_.frameBlock.finishArmed, 0);
  EXPECT_EQ(b_.actionId, 2100 + block);
}

TEST_F(ContactChainTest, SuspendedContactsOnlyKeepTheInputWord) {
  GetGameStatics()->SetU32(GameStaticsLayout::kSuspendContacts, 1);
  EXPECT_EQ(Contact(InputWord(3, 4)), 1);
  EXPECT_EQ(ta_.cata->inputStore, InputWord(3, 4));
  EXPECT_EQ(ta_.cata->contactPartner, nullptr);
  EXPECT_EQ(b_.actionId, 0);
  GetGameStatics()->SetU32(GameStaticsLayout::kSuspendContacts, 0);
}

TEST_F(ContactChainTest, ContactsThatMayNotBeResolvedNowAnswerWithoutAResolution) {
  struct Case {
    const char* name;
    void (*prepare)(Actor* a, Actor* b);
    int32_t answer;
    bool partnerRecorded;
  };
  const Case cases[] = {
      {"attacker out of control", [](Actor* a, Actor*) { a->controlRecord[kControlEnabled] = 0; }, 0, false},
      {"partner requested", [](Actor*, Actor* b) { b->controlRecord[kRequestWord] = 1; }, 1, true},
      {"attacker synchronised", [](Actor* a, Actor*) { a->syncRequest = 1; }, 1, true},
      {"attacker requested", [](Actor* a, Actor*) { a->controlRecord[kRequestWord] = 1; }, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetContactState(ta_.cata);
    a_.controlRecord[kControlEnabled] = 1;
    a_.controlRecord[kRequestWord] = 0;
    b_.controlRecord[kRequestWord] = 0;
    a_.syncRequest = 0;
    c.prepare(&a_, &b_);
    b_.actionId = 0;
    EXPECT_EQ(Contact(InputWord(0, 4)), c.answer);
    EXPECT_EQ(ta_.cata->contactPartner, c.partnerRecorded ? &b_ : nullptr);
    EXPECT_EQ(b_.actionId, 0);
  }
  // The partner's override lets a requested partner be resolved.
  ResetContactState(ta_.cata);
  a_.syncRequest = 0;
  b_.controlRecord[kRequestWord] = 1;
  b_.controlRecord[kRequestOverride] = 1;
  Contact(InputWord(0, 4));
  EXPECT_EQ(b_.actionId, 2110);
}

TEST_F(ContactChainTest, TheAttackersChpaTaskHearsItsContactValues) {
  TaskCHPA* chpa = NewHeapObject<TaskCHPA>(&a_);
  TaskAppend(&a_.taskRoot, chpa);
  // The rule of the contact's keys (7, 9): slot 0 only, identifier 30.
  SlotDataTables tables;
  const uint8_t rule[12] = {7, 9, 1, 0, 2, 0, 0, 5, 30, 0xFF, 0xFF, 0};
  tables.pairKeyRecords = {1, const_cast<uint8_t*>(rule), 12};
  gSlotDataTables = &tables;
  RequestSlotList requests;
  gRequestSlotList = &requests;
  a_.pairBlock.chpaArgA = 7;
  a_.pairBlock.chpaArgB = 9;
  Contact(InputWord(0, 4));
  EXPECT_EQ(RequestSlotCount(&requests), 1u);
  EXPECT_EQ(requests.requests[0][2], 30);
  tables.pairKeyRecords = {};
  gSlotDataTables = nullptr;
  gRequestSlotList = nullptr;
}

// A member outside any character's tree: a weapon task decides by its
// component; without one the contact is taken as handled.
TEST_F(ContactChainTest, WeaponContactsResolveNothing) {
  TaskBase weaponList(0);
  TaskBase* weapon = NewHeapObject<TaskBase>(kTagWPON);
  TaskAppend(&weaponList, weapon);
  uint32_t input = InputWord(0, 4);
  EXPECT_EQ(ta_.cata->ContactBegin(0, weapon, &input, nullptr), 0);
  EXPECT_EQ(ta_.cata->contactPartner, nullptr);
  TaskBase lone(0);
  EXPECT_EQ(ta_.cata->ContactBegin(0, &lone, &input, nullptr), 1);
  EXPECT_EQ(ta_.cata->ContactBegin(0, nullptr, &input, nullptr), 1);
}

// --- the contact state and the listeners -----------------------------------

std::vector<ContactNotice> gHeard;
void Listen(ContactNotice* notice) { gHeard.push_back(*notice); }

TEST_F(ContactChainTest, AFreshShapeSetHasAnEmptyContactStateAndKeepsItsInputStore) {
  ActorShapeSet* s = ta_.cata;
  EXPECT_EQ(s->tag, kTagCATA);
  EXPECT_EQ(s->payload, static_cast<TaskCATA*>(s));
  EXPECT_EQ(s->actor, &a_);
  EXPECT_EQ(s->owner, &a_);
  EXPECT_EQ(s->inputPtr, &s->inputStore);
  EXPECT_EQ(s->contactPartner, nullptr);
  EXPECT_EQ(s->listenerCount, 0);
  EXPECT_EQ(GetActorShapeSet(&a_.taskRoot), s);
  s->hitList[3] = 99;
  s->decision = 5;
  ResetContactState(s);
  EXPECT_EQ(s->hitList[3], 0u);
  EXPECT_EQ(s->decision, 0);
  EXPECT_EQ(s->inputPtr, &s->inputStore);
}

TEST_F(ContactChainTest, FiveListenersAtMostAndTheResetDropsThem) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AddContactListener(ta_.cata, Listen), 1);
  EXPECT_EQ(AddContactListener(ta_.cata, Listen), 0);
  EXPECT_EQ(ta_.cata->listenerCount, 5);
  ResetContactState(ta_.cata);
  EXPECT_EQ(AddContactListener(ta_.cata, Listen), 1);
}

TEST_F(ContactChainTest, ListenersHearTheAttackerAndTheTouchedCharacter) {
  gHeard.clear();
  AddContactListener(ta_.cata, nullptr);
  AddContactListener(ta_.cata, Listen);
  EXPECT_EQ(ta_.cata->NotifyContactListeners(tb_.cata), 1);
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].attacker, &a_);
  EXPECT_EQ(gHeard[0].touched, &b_);
  TaskBase lone(0);
  EXPECT_EQ(ta_.cata->NotifyContactListeners(&lone), 0);
  EXPECT_EQ(ta_.cata->NotifyContactListeners(nullptr), 0);
  EXPECT_EQ(gHeard.size(), 1u);
}

// The guard test of the hit resolution (`ActorShapeSetTest`).
TEST_F(ContactChainTest, TheGuardTestFollowsTheOverrideTheRangesAndThePartMasks) {
  // One bit per area code: code 10 is 0x400, code 7 0x080, code 2 0x004.
  ASSERT_EQ(PartMaskOfCodeA(10), 0x400u);
  ASSERT_EQ(PartMaskOfCodeA(7), 0x080u);
  // Pair stances 1 and 3 take the guard test, 0 and 2 never do.
  PairBlock testedStance{};
  testedStance.pairStance = 3;
  PairBlock untestedStance{};
  untestedStance.pairStance = 2;
  const uint32_t guarded = InputWord(10, 7);
  const uint32_t open = InputWord(10, 2);
  ActorShapeSet* s = ta_.cata;
  s->contactPartner = &b_;
  a_.actionId = 2350;
  EXPECT_EQ(ActorShapeSetTest(s, &testedStance, &guarded), 1);
  EXPECT_EQ(ActorShapeSetTest(s, &untestedStance, &guarded), 0);
  EXPECT_EQ(ActorShapeSetTest(s, &testedStance, &open), 0);
  a_.actionId = 2000;
  EXPECT_EQ(ActorShapeSetTest(s, &testedStance, &guarded), 0);
  // The override answers 1 whatever the kind, unless the partner is in the
  // 2700s.
  a_.frameBlock.finishArmed = 1;
  b_.actionId = 2650;
  EXPECT_EQ(ActorShapeSetTest(s, &untestedStance, &open), 1);
  b_.actionId = 2750;
  EXPECT_EQ(ActorShapeSetTest(s, &untestedStance, &open), 0);
  s->contactPartner = nullptr;
  EXPECT_EQ(ActorShapeSetTest(s, &untestedStance, &open), 1);
}

TEST_F(ContactChainTest, ClassifyHitGivesSideCodesAndKindWeights) {
  uint32_t input = InputWord(0, 5);
  ContactQuery q{};
  q.inputCopyPtr = &input;
  struct Case {
    int32_t angle12;
    int32_t side;
  };
  const Case cases[] = {{0, 0},    {511, 0},  {512, 2},  {1499, 2}, {1500, 0},
                        {2596, 0}, {2597, 1}, {3584, 1}, {3585, 0}};
  for (const Case& c : cases) {
    int32_t side = -1;
    int32_t weight = -1;
    ClassifyHit(&a_, &q, c.angle12, &side, &weight);
    EXPECT_EQ(side, c.side) << c.angle12;
    EXPECT_EQ(weight, 1);
  }
  a_.pairBlock.markHalf = 1;
  int32_t side = -1;
  int32_t weight = -1;
  ClassifyHit(&a_, &q, 100, &side, &weight);
  EXPECT_EQ(side, 3);
  const std::pair<uint32_t, int32_t> weights[] = {{5, 1}, {0, 0}, {4, 0}, {1, 2}, {6, 2}, {8, 1}, {12, 1}};
  for (auto [kind, expected] : weights) {
    input = InputWord(0, kind);
    ClassifyHit(&a_, &q, 0, &side, &weight);
    EXPECT_EQ(weight, expected) << kind;
  }
}

TEST_F(ContactChainTest, ResolveHitWithoutAnAttackerOrAConditionDecidesNothing) {
  uint32_t input = InputWord(0, 4);
  ContactQuery q{};
  q.inputCopyPtr = &input;
  q.ownerPairBlock = &a_.pairBlock;
  tb_.cata->contactPartner = nullptr;
  EXPECT_EQ(ResolveHit(tb_.cata, &q), -1);
  tb_.cata->contactPartner = &a_;
  b_.taskLinks[kTaskLinkCHP] = nullptr;
  EXPECT_EQ(ResolveHit(tb_.cata, &q), -1);
  EXPECT_EQ(gRegisteredHitTrace.count, 0u);
}

// The condition's finish check and gate: no rule arms a finish, nothing
// writes the gate.
TEST_F(ContactChainTest, TheConditionNeverArmsAFinishAndItsGateStaysZero) {
  EXPECT_EQ(tb_.chp->chpGate, 0u);
  EXPECT_EQ(tb_.chp->ChpFinishCheck(), 0);
  // Attacking, and hit at least as hard as the ratio of its full condition:
  // the hit is counted and the finish check asked.
  a_.pairBlock.attackPower = PowerFor([this](uint32_t amount) {
    return float(amount) >= kHitFinishRatio && ChpGradeValueA(tb_.chp, amount) == 20;
  });
  b_.actionId = 2350;
  Contact(InputWord(0, 4));
  EXPECT_EQ(b_.frameBlock.hitCount, 1);
  EXPECT_EQ(b_.frameBlock.finishArmed, 0);
  EXPECT_EQ(b_.frameBlock.hitFlagC, 0);
  EXPECT_EQ(tb_.chp->chpGate, 0u);
  EXPECT_EQ(ta_.chp->chpGate, 0u);
}

TEST_F(ContactChainTest, TheShapeSetIsDeletedWithItsList) {
  // The actors' lists are deleted with them at the end of the test; an
  // extra set deleted on its own leaves its list intact.
  ActorShapeSet* extra = ConstructActorShapeSet(AllocHeapBlock(sizeof(ActorShapeSet), kAllocObject), &a_);
  TaskAppend(&a_.taskRoot, extra);
  EXPECT_EQ(DestroyActorShapeSet(extra, 1), extra);
  EXPECT_EQ(GetActorShapeSet(&a_.taskRoot), ta_.cata);
}

// A blow on a spent fighter is answered with the finishing reaction; the
// fighter goes down once that reaction is over (no motion here: at once),
// into the down action's first state, where its engagement on the mat (and
// the count over it) begins.
TEST_F(ContactChainTest, ASpentFighterTakesTheFinishingReactionThenGoesDown) {
  TurnTouchedTo(100);
  tb_.chp->totalCurrent = 0.0f;
  SettledResult::SetHow(RoundEnd::kNone);
  Contact(InputWord(0, 4));
  EXPECT_EQ(b_.actionId, kReactionFinishBase);
  EXPECT_EQ(KnockDownWhenSpent(&b_), 1);
  EXPECT_EQ(int32_t(b_.actionId), int32_t(kKnockDownAction));
  EXPECT_EQ(int32_t(b_.actionSubState), kKnockDownFirstState);
  // The attacker, its condition whole, stays on its feet.
  EXPECT_EQ(KnockDownWhenSpent(&a_), 0);
}

// A blow on a fighter already down is registered, but its reaction does
// not stand the fighter up: the down action and its counted state stay, so
// the count over it goes on.
TEST_F(ContactChainTest, ABlowOnAFighterDownLeavesItDown) {
  TurnTouchedTo(100);
  for (uint32_t down : {kKnockDownAction, 2051u, 2089u}) {
    SCOPED_TRACE(down);
    b_.actionId = int32_t(down);
    b_.actionSubState = kActionKnockDownHeldSubState;
    ClearTraces();
    Contact(InputWord(0, 4));
    EXPECT_NE(ta_.cata->decision, -1);
    EXPECT_EQ(gRegisteredHitTrace.count, 1u);
    EXPECT_EQ(int32_t(b_.actionId), int32_t(down));
    EXPECT_EQ(int32_t(b_.actionSubState), kActionKnockDownHeldSubState);
  }
}

}  // namespace
