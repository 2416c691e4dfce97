/*
 * Checks the action predicates against tables of expected answers. Two tests sweep one shared list
 * of ids over tables that pair a predicate with its true ranges, so a wrong edge shows up as a
 * mismatch. The others walk hand-written cases through predicates, some of which also read the
 * sub-state, control record words, frame and pair blocks, task links or the packed record tables.
 * Inputs are written straight into the fixture's actor before a predicate is asked, and cases in
 * one test share that actor, so what one leaves behind is still there for the next.
 */
#include "match/fighter/action_predicates.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "match/fighter/control_record.h"
#include "match/tests/fighter_test_support.h"
#include "match/tests/keyed_record_tables.h"

namespace {

using fighter_test::FighterTest;

struct Range {
  int32_t low, high;
};

// A predicate on the action id alone and the ids for which it is true, as
// ranges inclusive at both ends.
struct IdMember {
  const char* name;
  // A plain function pointer, so the lambdas in the table below can capture nothing.
  int32_t (*test)(const Actor*);
  // Left empty when the predicate must answer 0 for each swept id, as with IsActionFlagged.
  std::vector<Range> trueFor;
};

const std::vector<IdMember>& IdMembers() {
  // Built on the first call and reused after that, since the sweep asks for the table once per id
  // and state. Entries may overlap: 2160 is in IsHitReactionOrFromBehind but lies just past the
  // reactions, which run from 2100 to 2159.
  static const std::vector<IdMember> members = {
      {"IsThrowAction first side",
       [](const Actor* a) { return IsThrowAction(a, ThrowSide::kFirst); },
       {{2000, 2000}, {2002, 2002}, {2004, 2004}}},
      {"IsThrowAction second side",
       [](const Actor* a) { return IsThrowAction(a, ThrowSide::kSecond); },
       {{2001, 2001}, {2003, 2003}, {2005, 2005}}},
      {"IsActionInRange idle",
       [](const Actor* a) { return IsActionInRange(a, kActionIdleFirst, kActionIdleLast); },
       {{2010, 2014}}},
      {"IsActionId combo", [](const Actor* a) { return IsActionId(a, kActionCombo); }, {{2020, 2020}}},
      {"IsActionInRange knock-down pair",
       [](const Actor* a) { return IsActionInRange(a, kActionKnockDownFirst, kActionKnockDownLast); },
       {{2050, 2051}}},
      {"IsKnockDownAction", IsKnockDownAction, {{2050, 2051}, {2089, 2089}}},
      {"IsActionInRange recovery hold",
       [](const Actor* a) { return IsActionInRange(a, kActionRecoveryHoldFirst, kActionRecoveryHoldLast); },
       {{2070, 2077}}},
      {"IsActionId repeat", [](const Actor* a) { return IsActionId(a, kActionRepeat); }, {{2080, 2080}}},
      {"IsActionId repeat second",
       [](const Actor* a) { return IsActionId(a, kActionRepeatSecond); },
       {{2081, 2081}}},
      {"IsHitReactionOfClass 1", [](const Actor* a) { return IsHitReactionOfClass(a, 1); }, {{2100, 2109}}},
      {"IsHitReactionOfClass 2", [](const Actor* a) { return IsHitReactionOfClass(a, 2); }, {{2110, 2119}}},
      {"IsHitReactionOfClass 3", [](const Actor* a) { return IsHitReactionOfClass(a, 3); }, {{2120, 2129}}},
      {"IsHitReactionOfClass 4", [](const Actor* a) { return IsHitReactionOfClass(a, 4); }, {{2130, 2139}}},
      {"IsHitReactionOrFromBehind", IsHitReactionOrFromBehind, {{2100, 2139}, {2160, 2160}}},
      {"IsActionInRange reactions",
       [](const Actor* a) { return IsActionInRange(a, kActionHitReactionFirst, kActionReactionsLast); },
       {{2100, 2159}}},
      {"IsActionInRange reactions and the hit from behind",
       [](const Actor* a) { return IsActionInRange(a, kActionHitReactionFirst, kActionHitFromBehind); },
       {{2100, 2160}}},
      {"IsActionInRange guard to the reactions' end",
       [](const Actor* a) { return IsActionInRange(a, kActionGuardFirst, kActionReactionsLast); },
       {{2150, 2159}}},
      {"IsActionId the hit from behind",
       [](const Actor* a) { return IsActionId(a, kActionHitFromBehind); },
       {{2160, 2160}}},
      {"IsComboOrListedMove", IsComboOrListedMove, {{2020, 2020}, {2500, 2699}}},
      {"IsActionIn2300Or2500Block", IsActionIn2300Or2500Block, {{2300, 2399}, {2500, 2599}}},
      {"IsActionIn2400Or2600Block", IsActionIn2400Or2600Block, {{2400, 2499}, {2600, 2699}}},
      {"IsActionInRanges", IsActionInRanges, {{2300, 2799}}},
      {"IsActionIn2300To2499Or27xx", IsActionIn2300To2499Or27xx, {{2300, 2499}, {2700, 2799}}},
      {"IsActionId27xx", IsActionId27xx, {{2700, 2799}}},
      {"IsActionInRange paired attacks",
       [](const Actor* a) { return IsActionInRange(a, kActionPairedAttackFirst, kActionAttackBlocksLast); },
       {{2750, 2799}}},
      {"IsActionInRange turns",
       [](const Actor* a) { return IsActionInRange(a, kActionTurnFirst, kActionTurnCountedLast); },
       {{2800, 2850}}},
      {"IsBreakPlacementAction", IsBreakPlacementAction, {{9200, 9201}}},
      {"IsActionFlagged", IsActionFlagged, {}},
  };
  return members;
}

// A predicate on a plain value and the values for which it is true.
struct ValueMember {
  const char* name;
  // Takes the id itself, so no actor has to be set up for these.
  int32_t (*test)(int32_t);
  std::vector<Range> trueFor;
};

const std::vector<ValueMember>& ValueMembers() {
  // The navigation motions stop at 20523, while the 16-bit band tested further down runs on to
  // 21499; the two ranges share a start but not an end.
  static const std::vector<ValueMember> members = {
      {"IsActionIdValueInRange throws",
       [](int32_t v) { return IsActionIdValueInRange(v, kActionThrowFirst, kActionThrowLast); },
       {{2000, 2005}}},
      {"IsActionIdValueInRange reactions",
       [](int32_t v) { return IsActionIdValueInRange(v, kActionHitReactionFirst, kActionReactionsLast); },
       {{2100, 2159}}},
      {"IsActionIdValueInRange attack blocks",
       [](int32_t v) { return IsActionIdValueInRange(v, kActionAttackBlocksFirst, kActionAttackBlocksLast); },
       {{2300, 2799}}},
      {"IsActionIdValueInRange navigation motions",
       [](int32_t v) { return IsActionIdValueInRange(v, kActionNavMotionFirst, kActionNavMotionLast); },
       {{20500, 20523}}},
  };
  return members;
}

// Gives the expected answer for the sweeps; an empty list gives false for any id.
bool InRanges(int32_t id, const std::vector<Range>& ranges) {
  for (const Range& r : ranges)
    if (id >= r.low && id <= r.high) return true;
  return false;
}

// Every id of the vocabulary's neighbourhood, the range edges of the 16-bit
// forms and values that only a sign or a high half would bring in.
std::vector<int32_t> SweptIds() {
  std::vector<int32_t> ids;
  // Ten ids are kept on either side of the ranges between 2000 and 2850, so that an edge off by
  // one is seen.
  for (int32_t id = 1990; id <= 2860; ++id) ids.push_back(id);
  for (int32_t id = 9190; id <= 9210; ++id) ids.push_back(id);
  for (int32_t id = 20490; id <= 20530; ++id) ids.push_back(id);
  // 65536 + 2100 has 2100 as its low half but lies in no listed range, so a predicate that
  // compared just 16 bits would fail here. -65536 + 2750 and 2100 - 65536 try the same from the
  // negative side, and INT32_MIN and INT32_MAX try the ends of the type.
  for (int32_t id : {0, -1, -2100, -2300, INT32_MIN, INT32_MAX, 21499, 21500, 65536 + 2100, 65536 + 2300,
                     -65536 + 2750, 2100 - 65536})
    ids.push_back(id);
  return ids;
}

// GoogleTest makes a new fixture, and with it a new actor, for each test, so nothing set on the
// actor carries over from one test to another.
class ActionPredicatesTest : public FighterTest {
 protected:
  // Writes two fields and leaves the rest of the actor alone, so marks, words and links set
  // earlier in a test stay in force.
  void Set(int32_t id, int32_t state) {
    actor_.actionId = id;
    actor_.actionSubState = state;
  }
  Actor actor_;
};

// One table over every member that reads the id alone: each answers 1
// exactly on its ranges, whatever the second state word holds.
TEST_F(ActionPredicatesTest, IdMembersAnswerExactlyOnTheirRanges) {
  int mismatches = 0;
  // The states include 2, 7 and 20 to 22, which change answers in the StateMembers test; here they
  // must make no difference. With 945 swept ids, each predicate is called 5670 times.
  for (int32_t state : {0, 2, 7, 20, 21, 22}) {
    for (int32_t id : SweptIds()) {
      Set(id, state);
      for (const IdMember& m : IdMembers()) {
        const int32_t expected = InRanges(id, m.trueFor) ? 1 : 0;
        const int32_t got = m.test(&actor_);
        // The count goes up on each mismatch but just the first 20 are printed, so one broken
        // range does not flood the log. The check after the loops still reports the total.
        if (got != expected && ++mismatches <= 20)
          ADD_FAILURE() << m.name << "(" << id << ", state " << state << ") = " << got << ", want "
                        << expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(ActionPredicatesTest, ValueMembersAnswerExactlyOnTheirRanges) {
  int mismatches = 0;
  // No state loop is needed, as the value is the only input; the cap on printed failures works as
  // in the test above.
  for (int32_t value : SweptIds()) {
    for (const ValueMember& m : ValueMembers()) {
      const int32_t expected = InRanges(value, m.trueFor) ? 1 : 0;
      const int32_t got = m.test(value);
      if (got != expected && ++mismatches <= 20)
        ADD_FAILURE() << m.name << "(" << value << ") = " << got << ", want " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The edges the judges, the rope test and the computer control depend on.
TEST_F(ActionPredicatesTest, RangeEdges) {
  struct Case {
    int32_t id;
    // Expected answers, one for each call in the loop below except the guard range, which has no
    // column and is worked out from the id there.
    int32_t ranges, attackBlocks, in2300Or2500, in2130To2139, reactions, hitReactionOrFromBehind;
  };
  // Ids sit on both sides of an edge: 2139 and 2140 separate class 4 from the wider reactions, and
  // 2159 and 2160 separate the reactions from the hit from behind. So 2140 answers 1 for the
  // reactions alone, and 2160 for IsHitReactionOrFromBehind alone.
  const Case cases[] = {
      {2299, 0, 0, 0, 0, 0, 0}, {2300, 1, 1, 1, 0, 0, 0}, {2450, 1, 1, 0, 0, 0, 0}, {2550, 1, 1, 1, 0, 0, 0},
      {2650, 1, 1, 0, 0, 0, 0}, {2799, 1, 1, 0, 0, 0, 0}, {2800, 0, 0, 0, 0, 0, 0}, {2129, 0, 0, 0, 0, 1, 1},
      {2130, 0, 0, 0, 1, 1, 1}, {2139, 0, 0, 0, 1, 1, 1}, {2140, 0, 0, 0, 0, 1, 0}, {2159, 0, 0, 0, 0, 1, 0},
      {2160, 0, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    Set(c.id, 0);
    EXPECT_EQ(IsActionInRanges(&actor_), c.ranges) << c.id;
    EXPECT_EQ(IsActionIdValueInRange(c.id, kActionAttackBlocksFirst, kActionAttackBlocksLast), c.attackBlocks)
        << c.id;
    EXPECT_EQ(IsActionIn2300Or2500Block(&actor_), c.in2300Or2500) << c.id;
    EXPECT_EQ(IsHitReactionOfClass(&actor_, 4), c.in2130To2139) << c.id;
    EXPECT_EQ(IsActionInRange(&actor_, kActionHitReactionFirst, kActionReactionsLast), c.reactions) << c.id;
    EXPECT_EQ(IsActionInRange(&actor_, kActionGuardFirst, kActionReactionsLast),
              c.id >= 2150 && c.id <= 2159 ? 1 : 0)
        << c.id;
    EXPECT_EQ(IsHitReactionOrFromBehind(&actor_), c.hitReactionOrFromBehind) << c.id;
  }
}

// The members that read the second state word too, case by case.
TEST_F(ActionPredicatesTest, StateMembers) {
  using Fn = int32_t (*)(const Actor*);
  struct Case {
    // Goes into the failure message together with the id and state, since many rows share one
    // predicate.
    const char* name;
    Fn test;
    int32_t id, state, expected;
  };
  // These wrappers fix the second argument, so that all rows fit the one-argument form of Fn.
  const Fn withState0 = [](const Actor* a) { return IsComboOrListedMoveWithState(a, 0); };
  const Fn withState1 = [](const Actor* a) { return IsComboOrListedMoveWithState(a, 1); };
  const Fn withState2 = [](const Actor* a) { return IsComboOrListedMoveWithState(a, 2); };
  const Fn withState3 = [](const Actor* a) { return IsComboOrListedMoveWithState(a, 3); };
  const Fn guardFirst = [](const Actor* a) { return IsInGuardGroupOrSubState(a, GuardGroup::kFirst); };
  const Fn guardSecond = [](const Actor* a) { return IsInGuardGroupOrSubState(a, GuardGroup::kSecond); };
  const Fn guardThird = [](const Actor* a) { return IsInGuardGroupOrSubState(a, GuardGroup::kThird); };
  // The WithState rows need both parts to match: 2599 passes with state 1, but 2700 fails because
  // the listed moves stop at 2699. Among the knock-downs, 2051 with sub-state 7 counts as held and
  // 2050 with 7 does not. 2089 with 7 is refused by IsRepeatOrCountedKnockDown, though
  // IsKnockDownAction takes 2089. A guard group passes by sub-state (22, 20 and 21 for the first,
  // second and third) even with id 0 or 9, or by id: 2153, 2155 and 2157 pass, and the id just
  // after each fails.
  const Case cases[] = {
      {"WithState0", withState0, 2020, 0, 1},
      {"WithState0", withState0, 2020, 1, 0},
      {"WithState0", withState0, 2700, 0, 0},
      {"WithState1", withState1, 2020, 0, 0},
      {"WithState1", withState1, 2700, 1, 0},
      {"WithState1", withState1, 2599, 1, 1},
      {"WithState2", withState2, 2020, 1, 0},
      {"WithState2", withState2, 2700, 2, 0},
      {"WithState2", withState2, 2600, 2, 1},
      {"WithState2", withState2, 2499, 2, 0},
      {"WithState3", withState3, 2699, 3, 1},
      {"WithState3", withState3, 2500, 2, 0},
      {"KnockDownNotHeld", IsKnockDownNotHeld, 2050, 7, 1},
      {"KnockDownNotHeld", IsKnockDownNotHeld, 2051, 7, 0},
      {"KnockDownNotHeld", IsKnockDownNotHeld, 2051, 0, 1},
      {"KnockDownNotHeld", IsKnockDownNotHeld, 2052, 0, 0},
      {"2080OrState7", IsRepeatOrCountedKnockDown, 2080, 0, 1},
      {"2080OrState7", IsRepeatOrCountedKnockDown, 2050, 7, 1},
      {"2080OrState7", IsRepeatOrCountedKnockDown, 2051, 7, 1},
      {"2080OrState7", IsRepeatOrCountedKnockDown, 2051, 0, 0},
      {"2080OrState7", IsRepeatOrCountedKnockDown, 2089, 7, 0},
      {"GuardGroup first", guardFirst, 0, 22, 1},
      {"GuardGroup first", guardFirst, 2151, 5, 1},
      {"GuardGroup first", guardFirst, 2153, 0, 1},
      {"GuardGroup first", guardFirst, 2154, 21, 0},
      {"GuardGroup first", guardFirst, 2149, 0, 0},
      {"GuardGroup second", guardSecond, 0, 20, 1},
      {"GuardGroup second", guardSecond, 2155, 0, 1},
      {"GuardGroup second", guardSecond, 2153, 22, 0},
      {"GuardGroup second", guardSecond, 2156, 0, 0},
      {"GuardGroup third", guardThird, 9, 21, 1},
      {"GuardGroup third", guardThird, 2157, 0, 1},
      {"GuardGroup third", guardThird, 2155, 20, 0},
      {"GuardGroup third", guardThird, 2158, 0, 0},
      {"GuardBlockOrSubState", IsInGuardBlockOrSubState, 4, 21, 1},
      {"GuardBlockOrSubState", IsInGuardBlockOrSubState, 4, 20, 1},
      {"GuardBlockOrSubState", IsInGuardBlockOrSubState, 4, 22, 1},
      {"GuardBlockOrSubState", IsInGuardBlockOrSubState, 4, 19, 0},
      {"GuardBlockOrSubState", IsInGuardBlockOrSubState, 4, 23, 0},
      {"GuardBlockOrSubState", IsInGuardBlockOrSubState, 2150, 0, 1},
      {"GuardBlockOrSubState", IsInGuardBlockOrSubState, 2157, 0, 1},
      {"GuardBlockOrSubState", IsInGuardBlockOrSubState, 2158, 0, 0},
      {"GuardBlockOrSubState", IsInGuardBlockOrSubState, 2149, 0, 0},
  };
  for (const Case& c : cases) {
    Set(c.id, c.state);
    EXPECT_EQ(c.test(&actor_), c.expected) << c.name << " id " << c.id << " state " << c.state;
  }
}

// The 16-bit form takes the id's low half, read signed.
TEST_F(ActionPredicatesTest, TwentyFiveHundredBandReadsTheLowHalf) {
  struct Case {
    int32_t id, expected;
  };
  // 65536 + 20500 is 86036, whose low half is 20500, so it passes; -65536 + 21499 is -44037, whose
  // low half is 21499. The band includes both 20500 and 21499.
  const Case cases[] = {{20499, 0},         {20500, 1},          {21000, 1}, {21499, 1}, {21500, 0},
                        {65536 + 20500, 1}, {-65536 + 21499, 1}, {0, 0},     {2100, 0}};
  for (const Case& c : cases) {
    Set(c.id, 0);
    // The first argument is null in each call, so the answer has to come from the actor's id.
    EXPECT_EQ(IsActionIn20500Band(nullptr, &actor_), c.expected) << c.id;
  }
}

TEST_F(ActionPredicatesTest, WordAccessors) {
  // Both words start at zero so that each can then be set alone; the two combined checks must
  // agree whichever one is set.
  actor_.controlRecord[kWordA] = 0;
  actor_.controlRecord[kWordB] = 0;
  EXPECT_EQ(HasActorWordBOrA(&actor_), 0);
  EXPECT_EQ(HasActorWordAOrB(&actor_), 0);
  // A negative word counts as set: the combined checks ask for non-zero, not for above zero.
  actor_.controlRecord[kWordA] = -5;
  EXPECT_EQ(GetActorWordA(&actor_), -5);
  EXPECT_EQ(GetActorWordB(&actor_), 0);
  EXPECT_EQ(HasActorWordBOrA(&actor_), 1);
  EXPECT_EQ(HasActorWordAOrB(&actor_), 1);
  actor_.controlRecord[kWordA] = 0;
  actor_.controlRecord[kWordB] = 3;
  EXPECT_EQ(GetActorWordB(&actor_), 3);
  EXPECT_EQ(HasActorWordBOrA(&actor_), 1);
  EXPECT_EQ(HasActorWordAOrB(&actor_), 1);

  struct Case {
    int32_t wordC, test, one, two;
  };
  // -7 tells the checks apart: it is non-zero, so TestActorWordC gives 1, but it is neither 1 nor
  // 2.
  for (const Case c : {Case{0, 0, 0, 0}, Case{1, 1, 1, 0}, Case{2, 1, 0, 1}, Case{-7, 1, 0, 0}}) {
    actor_.frameBlock.wordC = c.wordC;
    // The value comes from the frame block's wordC, whatever the name suggests: the control
    // record's word A is 0 by now, yet 1, 2 and -7 are expected back.
    EXPECT_EQ(TestActorWordA(&actor_), c.wordC);
    EXPECT_EQ(TestActorWordC(&actor_), c.test) << c.wordC;
    EXPECT_EQ(IsActorWordCOne(&actor_), c.one) << c.wordC;
    EXPECT_EQ(IsActorWordCTwo(&actor_), c.two) << c.wordC;
  }
  for (int32_t wordD : {0, 1, 2, -1}) {
    actor_.frameBlock.wordD = wordD;
    // Hands back wordD whole, so -1 stays -1, whereas TestActorWordD folds a non-zero value to 1.
    // The control record's word B still holds 3 here and must not show through.
    EXPECT_EQ(TestActorWordB(&actor_), wordD);
    EXPECT_EQ(TestActorWordD(&actor_), wordD != 0 ? 1 : 0) << wordD;
  }
}

TEST_F(ActionPredicatesTest, MarkedOrInSpecialSet) {
  struct Case {
    int16_t mark;
    int32_t id, expected;
  };
  // With mark 0 the id decides, and close ids such as 2603 and 2306 fail. Mark 1 passes even with
  // id 0 but mark 2 does not, so a non-zero mark is not enough.
  const Case cases[] = {{0, 2602, 1}, {0, 2603, 0}, {0, 2305, 1}, {0, 2405, 1}, {0, 2502, 1},
                        {0, 2505, 1}, {0, 2605, 1}, {0, 2306, 0}, {1, 0, 1},    {2, 0, 0}};
  for (const Case& c : cases) {
    actor_.pairBlock.markHalf = c.mark;
    Set(c.id, 0);
    EXPECT_EQ(IsActionMarkedOrInSpecialSet(&actor_), c.expected) << c.mark << " " << c.id;
  }
}

TEST_F(ActionPredicatesTest, LinkedKindsNeedWordBAndReadBothKinds) {
  // A local task: the link to it is set to null further down, before it goes out of scope.
  TasklMoG lmog(&actor_);
  actor_.taskLinks[kTaskLinklMoG] = &lmog;
  for (const uint8_t kind : {11, 13, 15, 17}) {
    const auto test = [kind](const Actor* a) { return HasLinkedKind(a, kind); };
    lmog.kindFirst = kind;
    // The other kind is zeroed, so that a match can come from one place at a time.
    lmog.kindSecond = 0;
    // The first kind already matches here, so the 0 expected next is due to word B alone.
    actor_.controlRecord[kWordB] = 0;
    EXPECT_EQ(test(&actor_), 0) << int(kind);
    actor_.controlRecord[kWordB] = 1;
    EXPECT_EQ(test(&actor_), 1) << int(kind);
    lmog.kindFirst = 0;
    lmog.kindSecond = kind;
    EXPECT_EQ(test(&actor_), 1) << int(kind);
    // A near miss, such as 12 when 11 is asked for, must give 0.
    lmog.kindSecond = uint8_t(kind + 1);
    EXPECT_EQ(test(&actor_), 0) << int(kind);
  }
  // With wordB 0 the link is not read at all, so it may be null; with wordB
  // set and no link the answer is 0 rather than a read through null.
  actor_.taskLinks[kTaskLinklMoG] = nullptr;
  actor_.controlRecord[kWordB] = 0;
  EXPECT_EQ(HasLinkedKind(&actor_, 11), 0);
  actor_.controlRecord[kWordB] = 1;
  EXPECT_EQ(HasLinkedKind(&actor_, 11), 0);
}

TEST_F(ActionPredicatesTest, TwentySevenHundredsWithAnEntryAskThePackedRecordSet) {
  // The second and third numbers matter as well as the key: 20 or 22 with a 0 passes, while 21
  // with a 0 and 20 with a 1 fail.
  test_support::KeyedRecordTables set({{2710, 20, 0}, {2750, 22, 0}, {2760, 21, 0}, {2770, 20, 1}});
  struct Case {
    int32_t value, expected;
  };
  // 2720 is in range but has no record; 2699 and 2800 fall on either side of the range.
  const Case cases[] = {{2710, 1}, {2750, 1}, {2760, 0}, {2770, 0}, {2699, 0}, {2800, 0}, {2720, 0}};
  // With no tables set, even 2710 must answer 0 and nothing may be read through the null pointer.
  gPackedRecordTables = nullptr;
  for (const Case& c : cases) EXPECT_EQ(IsActionIdValueIn2700To2799WithEntry(c.value), 0) << c.value;
  set.Publish();
  // The values are the same as in the pass before, so the new answers for 2710 and 2750 come from
  // the published records.
  for (const Case& c : cases) EXPECT_EQ(IsActionIdValueIn2700To2799WithEntry(c.value), c.expected) << c.value;
  // A value outside the range makes no look-up: a set that holds the key of
  // 2699 is not asked.
  test_support::KeyedRecordTables outside({{2699, 20, 0}});
  outside.Publish();
  EXPECT_EQ(IsActionIdValueIn2700To2799WithEntry(2699), 0);
}

}  // namespace
