// The tables of the computer control: the trigger and response search and
// its bounds, the decision routine's take-over, the move codes, the pad
// codes and pad nodes, the actor-state test codes, the conditions and the
// elements of the action set.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "engine/random_data.h"
#include "match/cmif/cmif_action_set.h"
#include "match/cmif/cmif_conditions.h"
#include "match/cmif/cmif_elements.h"
#include "match/cmif/cmif_geometry.h"
#include "match/cmif/cmif_predicates.h"
#include "match/cmif/cmif_routine.h"
#include "match/cmif/cmif_script.h"
#include "match/cmif/tests/cmif_test_support.h"
#include "match/condition/task_chp.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using cmif_test::MakeTableAEntry;
using cmif_test::World;
using fixtures::CmifResponseSpec;
using fixtures::CmifRoutineSpec;
using fixtures::CmifScriptSpec;

// Sixteen response slots belong to each trigger, so a position sorts by trigger first and by
// response second: Pos(3, 4) is 52 and comes before Pos(6, 0), which is 96. Valid only for w from
// 0 to 15; a larger w would run into the next trigger.
uint32_t Pos(uint32_t t, uint32_t w) { return t * 16 + w; }

// The table index whose byte is b, so that the next draw yields b.
void NextDrawIs(uint8_t b) {
  // A draw reads the byte at the index and then moves the index on by one, so the store has to
  // come right before the call that draws. Any draw in between would use the byte up.
  const auto it = std::find(kRandomByteTable.begin(), kRandomByteTable.end(), b);
  RandomByteIndex.store(uint8_t(it - kRandomByteTable.begin()));
}

class CmifTablesTest : public World {
 protected:
  // The situation is built first with no profile, because each of the two needs the other. Both
  // pointers have to be joined here, since the tests create nodes, groups and waits from the
  // profile alone while changing the situation beside it.
  CmifTablesTest() {
    situation_ = NewHeapObject<CmifSituation>(nullptr, 0u);
    profile_ = NewHeapObject<CmifProfile>();
    profile_->situation = situation_;
    situation_->profile = profile_;
  }
  ~CmifTablesTest() override {
    // The routines were constructed in place on raw heap blocks, so their parts are destroyed
    // first and the block is freed separately. They were built over the situation and therefore go
    // before it. The packs are a member and outlive this whole body.
    for (CmifRoutine* r : routines_) {
      DestroyCmifRoutineParts(r);
      HeapFree(r, kAllocObject);
    }
    // The decider was built over the profile, so it is deleted while the profile and the situation
    // still exist.
    if (decider_ != nullptr) DeleteCmifDecider(decider_, 1);
    DeleteHeapObject(profile_, 1);
    DeleteHeapObject(situation_, 1);
  }

  // A routine over its own routine pack (kept alive by the test).
  CmifRoutine* Routine(const CmifRoutineSpec& recipe) {
    // The pack goes into the fixture before anything is bound, because the bind calls take raw
    // pointers into its bytes. A pack local to this function would be gone as soon as the routine
    // is returned.
    packs_.push_back(fixtures::WriteCmifRoutinePack(recipe));
    auto* r = ConstructCmifRoutine(AllocHeapBlock(sizeof(CmifRoutine), kAllocObject), situation_);
    const std::vector<uint8_t>& pack = packs_.back();
    BindTriggerTable(r, pack.data(), uint32_t(pack.size()));
    BindResponseTable(r, pack.data(), uint32_t(pack.size()));
    BindResponseIndex(r, pack.data(), uint32_t(pack.size()));
    routines_.push_back(r);
    return r;
  }

  // Triggers 0..63 always hold; record 0 holds, record 1 never does; the
  // given positions hold, every other position has no response.
  static CmifRoutineSpec Holding(std::vector<uint32_t> positions) {
    // Since all 64 triggers hold, the position list alone decides what a seek can find. Tests that
    // need a failing trigger or other conditions change the returned recipe before they bind it.
    CmifRoutineSpec recipe;
    for (uint32_t t = 0; t < 64; ++t) recipe.triggers[t].ids = {2};
    recipe.responses[0].conditions = {2};
    recipe.responses[1].conditions = {3};
    // The index maps a position to a record number, so all the given positions share record 0.
    // Record 1 is not mapped by this helper.
    for (uint32_t p : positions) recipe.index[p] = 0;
    return recipe;
  }

  // Binds one entry of the decider: the routine pack supplies triggers, responses and index, while
  // the script pack is bound twice, once for the routine's command lists and once for the slot
  // that runs the nodes. The decider must exist and j must be below its pair count, which is 2 in
  // the script table fixture.
  void BindPair(uint32_t j, const CmifRoutineSpec& routine, const CmifScriptSpec& script) {
    packs_.push_back(fixtures::WriteCmifRoutinePack(routine));
    // This reference has to survive the second push_back below. A deque keeps references to its
    // elements when it grows at the end; with a vector, r could dangle once the script pack is
    // added.
    const std::vector<uint8_t>& r = packs_.back();
    packs_.push_back(fixtures::WriteCmifScriptPack(script));
    const std::vector<uint8_t>& s = packs_.back();
    CmifDeciderPair& pair = decider_->pairs[j];
    BindTriggerTable(pair.routine, r.data(), uint32_t(r.size()));
    BindResponseTable(pair.routine, r.data(), uint32_t(r.size()));
    BindResponseIndex(pair.routine, r.data(), uint32_t(r.size()));
    BindCommandLists(pair.routine, s.data(), uint32_t(s.size()));
    BindScriptSlot(pair.slot, s.data(), uint32_t(s.size()));
  }

  CmifSituation* situation_;
  CmifProfile* profile_;
  // Stays null in the plain table tests; the script table fixture sets it, and the destructor here
  // deletes it for both.
  CmifDecider* decider_ = nullptr;
  std::vector<CmifRoutine*> routines_;
  std::deque<std::vector<uint8_t>> packs_;
};

// --- the seek and its bound ------------------------------------------------

TEST_F(CmifTablesTest, SeekFindsTheFirstHoldingPositionBeforeTheBound) {
  // Each row has one holding position and an exclusive bound. With bound (1, 5), slot (1, 3) is
  // found but (1, 5) itself is not, and (0, 15) is found because the response limit counts only on
  // the bound's own trigger. A response bound of -1 admits the whole row, so (1, 12) is found and
  // (2, 3) is not. A trigger bound of -1 means no limit.
  struct Case {
    uint32_t holding;
    int32_t boundTrigger, boundResponse;
    uint32_t found;
  } cases[] = {
      {Pos(1, 3), 1, 5, 1},   {Pos(1, 5), 1, 5, 0},  {Pos(1, 9), 1, 5, 0},   {Pos(0, 15), 1, 5, 1},
      {Pos(2, 0), 1, 5, 0},   {Pos(0, 4), 1, -1, 1}, {Pos(1, 12), 1, -1, 1}, {Pos(2, 3), 1, -1, 0},
      {Pos(2, 7), -1, -1, 1}, {Pos(0, 0), 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case gets a new routine, so no cursor or found position from the case before can
    // influence the seek.
    CmifRoutine* r = Routine(Holding({c.holding}));
    r->boundTrigger = c.boundTrigger;
    r->boundResponse = c.boundResponse;
    EXPECT_EQ(RestartSeekFirstGroup(r), c.found) << c.holding << " bound " << c.boundTrigger;
    if (c.found != 0) {
      EXPECT_EQ(uint32_t(r->foundTrigger * 16 + r->foundResponse), c.holding);
    } else {
      // A failed seek has to leave -1 here, so that a caller can't take an older find for the
      // result of this one.
      EXPECT_EQ(r->foundTrigger, -1);
    }
  }
}

TEST_F(CmifTablesTest, TheTwoTriggerGroupsNeverMeet) {
  // The first-group seek covers the low triggers and the second-group seek the later ones. Trigger
  // 1 is seen only by the first and trigger 5 only by the second; the other tests here place
  // triggers 0 and 2 in the first group and 3, 4 and 6 in the second.
  CmifRoutine* first = Routine(Holding({Pos(5, 2)}));
  EXPECT_EQ(RestartSeekFirstGroup(first), 0u);
  EXPECT_EQ(RestartSeekSecondGroup(first), 1u);
  EXPECT_EQ(first->foundTrigger, 5);
  EXPECT_EQ(first->foundResponse, 2);
  CmifRoutine* second = Routine(Holding({Pos(1, 0)}));
  EXPECT_EQ(RestartSeekSecondGroup(second), 0u);
  // A trigger record whose first id is 0 never holds.
  CmifRoutineSpec empty = Holding({Pos(4, 0)});
  // The response at (4, 0) still holds, so the failure comes from the trigger alone: a position
  // counts only when both its trigger and its response hold.
  empty.triggers[4].ids = {};
  EXPECT_EQ(RestartSeekSecondGroup(Routine(empty)), 0u);
}

TEST_F(CmifTablesTest, HighestPriorityFirstAndResumeAfterTheBound) {
  // The positions are listed out of order on purpose: priority comes from the lowest position, not
  // from the order of listing. (3, 1) is 49, (3, 4) is 52 and (6, 0) is 96, and they are found in
  // that order.
  CmifRoutine* r = Routine(Holding({Pos(3, 4), Pos(3, 1), Pos(6, 0)}));
  ASSERT_EQ(RestartSeekSecondGroup(r), 1u);
  EXPECT_EQ(r->foundTrigger, 3);
  EXPECT_EQ(r->foundResponse, 1);
  // Here the bound acts as a starting point instead of a limit: the resumed scan begins just
  // behind (3, 1), skips slots 2 and 3, which have no response, and stops at (3, 4).
  r->boundTrigger = 3;
  r->boundResponse = 1;
  ASSERT_EQ(ResumeSeekAfterBound(r), 1u);
  EXPECT_EQ(r->foundResponse, 4);
  // After (3, 4) the scan moves to the next trigger and starts at slot 0.
  r->boundTrigger = -1;
  r->boundResponse = -1;
  EXPECT_EQ(ResumeSeekAfterBound(r), 0u);  // no bound: nothing to resume after
  // The cursors are placed by hand because the bound was just cleared. With no bound there is also
  // no upper limit, so the seek runs on from (3, 4) until it meets (6, 0).
  CursorsAfterPosition(r->cursorPair, 3, 4);
  ASSERT_EQ(SeekBeforeBoundSecondGroup(r), 1u);
  EXPECT_EQ(r->foundTrigger, 6);
  EXPECT_EQ(r->foundResponse, 0);
}

TEST_F(CmifTablesTest, ResponsesNeedEveryConditionAndAtLeastOne) {
  CmifRoutineSpec recipe = Holding({});
  recipe.responses[2] = {};                  // nothing: never holds
  recipe.responses[3].conditions = {2, 13};  // 13 is unassigned
  // Id 2 holds in this record and in the one before, once in first and once in second place, so a
  // single failing id is enough to fail the record wherever it stands.
  recipe.responses[4].conditions = {400, 2};
  // A test is a pair of kind and parameter. The drawn percentage is (byte x 100) >> 8 and reaches
  // at most 99, for byte 255, so 100 passes for every byte. In the next record 0 passes for none,
  // because the comparison is strict.
  recipe.responses[5].tests[0] = {2, 100};  // a draw below 100 always passes
  recipe.responses[6].tests[0] = {2, 0};
  recipe.responses[7].tests[0] = {3, 50};  // distance below 50
  recipe.responses[8].conditions = {21};   // profile level 1
  // The loop starts at 2, so slots 0 and 1 of trigger 3 have no response at all. That is why the
  // first two expected values are 0 although record 0 would hold.
  for (uint32_t r = 2; r <= 8; ++r) recipe.index[Pos(3, r)] = uint16_t(r);
  recipe.index[Pos(3, 9)] = 600;  // past the table: no response
  CmifRoutine* r = Routine(recipe);
  CmifResponseCursor* cursor = r->cursorPair->responseCursor;
  situation_->distance = 40.0f;
  profile_->level = 1;
  // The ones are slot 5 (percentage below 100), slot 7 (distance 40 is below 50) and slot 8 (level
  // 1). Slots 5 and 7 have a test but no condition id, so a test by itself satisfies the need for
  // at least one entry.
  const uint32_t expected[] = {0, 0, 0, 0, 0, 1, 0, 1, 1};
  for (uint32_t w = 0; w <= 8; ++w) EXPECT_EQ(EvalResponse(cursor, 3, int32_t(w)), expected[w]) << w;
  EXPECT_EQ(EvalResponse(cursor, 3, 9), 0u);
  EXPECT_EQ(EvalResponse(cursor, 3, 10), 0u);  // 0xFFFF
}

TEST_F(CmifTablesTest, PercentTestDrawsOnlyWhenEverythingBeforeHeld) {
  CmifRoutineSpec recipe = Holding({});
  recipe.responses[2].conditions = {3};
  recipe.responses[2].tests[0] = {2, 50};
  recipe.responses[3].tests[0] = {2, 50};
  recipe.index[Pos(3, 0)] = 2;
  recipe.index[Pos(3, 1)] = 3;
  CmifResponseCursor* cursor = Routine(recipe)->cursorPair->responseCursor;
  // Slot 0 maps to record 2, whose condition 3 fails before its percentage test is reached. The
  // index must stay at 10: an extra draw would shift every later random choice, since all draws
  // share this one index.
  RandomByteIndex = 10;
  EXPECT_EQ(EvalResponse(cursor, 3, 0), 0u);
  EXPECT_EQ(RandomByteIndex.load(), 10);
  NextDrawIs(127);  // (127 x 100) >> 8 = 49
  EXPECT_EQ(EvalResponse(cursor, 3, 1), 1u);
  NextDrawIs(128);  // 50
  EXPECT_EQ(EvalResponse(cursor, 3, 1), 0u);
}

TEST_F(CmifTablesTest, TriggerIdsFourAndFiveFollowThePhase) {
  CmifRoutine* r = Routine(Holding({}));
  CmifTriggerCursor* cursor = r->cursorPair->triggerCursor;
  // The frame number changes between the two phases, so a stamp shows which call wrote it. Only an
  // id that holds stores the frame: at frame 43 the failing id 4 leaves 42 in place, and then id 5
  // writes 43.
  gCmifSnapshot.matchFrame = 42;
  situation_->fastTimer.phase = 0;
  EXPECT_EQ(EvalTriggerCondition(cursor, 4), 1u);
  EXPECT_EQ(situation_->markTime, 42u);
  EXPECT_EQ(EvalTriggerCondition(cursor, 5), 0u);
  situation_->fastTimer.phase = 1;
  gCmifSnapshot.matchFrame = 43;
  EXPECT_EQ(EvalTriggerCondition(cursor, 4), 0u);
  EXPECT_EQ(situation_->markTime, 42u);
  EXPECT_EQ(EvalTriggerCondition(cursor, 5), 1u);
  EXPECT_EQ(situation_->markTime, 43u);
  // These ids hold in phase 1 too. Id 2 is left out of the list because it is the id that holds in
  // every recipe here.
  for (uint32_t id : {0u, 1u, 3u, 6u, 255u}) EXPECT_EQ(EvalTriggerCondition(cursor, id), 0u) << id;
}

TEST_F(CmifTablesTest, CommandListsPlayOneCommandAtATime) {
  CmifRoutine* r = Routine(Holding({Pos(3, 0)}));
  CmifScriptSpec script;
  // Each argument ends up in the low 16 bits of one command word, which is why the checks below
  // mask with 0xFFFF.
  script.lists[Pos(3, 0)] = {10, 11, 12};
  const std::vector<uint8_t> pack = fixtures::WriteCmifScriptPack(script);
  BindCommandLists(r, pack.data(), uint32_t(pack.size()));
  ASSERT_EQ(RestartSeekSecondGroup(r), 1u);
  // Selecting turns the found position into the committed one, makes it the new bound and returns
  // the first command of its list. It needs a successful seek before it, because it works from the
  // found position.
  const uint8_t* first = SelectSituationCell(r);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CmifCommandWord(first) & 0xFFFF, 10u);
  EXPECT_EQ(r->committedTrigger, 3);
  EXPECT_EQ(r->boundTrigger, 3);
  EXPECT_EQ(CmifCommandWord(NextRoutineCommand(r)) & 0xFFFF, 11u);
  EXPECT_EQ(CmifCommandWord(NextRoutineCommand(r)) & 0xFFFF, 12u);
  // The end of the list is reported as null after the third command, so a caller has to test the
  // pointer before it reads a command word.
  EXPECT_EQ(NextRoutineCommand(r), nullptr);
  // Nothing committed: the bound goes too.
  r->committedTrigger = -1;
  EXPECT_EQ(NextRoutineCommand(r), nullptr);
  EXPECT_EQ(r->boundTrigger, -1);
}

TEST_F(CmifTablesTest, TablesThatDoNotHoldTheirRecordsBindAsAbsent) {
  CmifRoutine* r = Routine(Holding({Pos(3, 0)}));
  std::vector<uint8_t> pack = fixtures::WriteCmifRoutinePack(Holding({Pos(3, 0)}));
  BindTriggerTable(r, pack.data(), uint32_t(pack.size()) - 1);  // the last entry is cut
  // A single missing byte is enough to drop the whole index. The complete one bound by Routine
  // does not stay in use either: a failed bind replaces it with an absent table.
  BindResponseIndex(r, pack.data(), uint32_t(pack.size()) - 1);
  EXPECT_FALSE(r->tables->responseIndex.present());
  // Command lists naming more commands than the table holds.
  std::vector<uint8_t> lists = fixtures::WriteCmifCommandLists({{Pos(3, 0), {1, 2}}});
  // The word at byte 16 now claims 40 commands while the lists supply only two, 1 and 2. The size
  // check has to reject the table at bind time, before a list can be read past its end.
  StoreLE16(lists.data() + 16, 40);
  const std::vector<uint8_t> script = fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, lists}});
  BindCommandLists(r, script.data(), uint32_t(script.size()));
  EXPECT_FALSE(r->tables->commandLists.present());
  BindCommandLists(r, nullptr, 0);
  EXPECT_FALSE(r->tables->commandLists.present());
}

// --- the decision routine ---------------------------------------------------

class CmifScriptTableTest : public CmifTablesTest {
 protected:
  CmifScriptTableTest() {
    // Two pairs are enough for one entry to replace another. The tick is set because a pass
    // without it takes no new entry, as the last test of this fixture shows.
    decider_ = NewHeapObject<CmifDecider>(profile_, nullptr, 2u);
    situation_->fastTimer.tick = 1;
  }
  // A script whose node 0 waits (a wait node without branch groups, kind 4).
  static CmifScriptSpec Waiting(uint32_t position, std::vector<uint16_t> arguments) {
    CmifScriptSpec s;
    // An argument is the number of the node where the script starts: 0 starts the waiting node, so
    // the slot keeps running, 1 starts the finishing node, and 0xFFFF starts none.
    s.lists[position] = std::move(arguments);
    fixtures::CmifNodeSpec wait;
    wait.values[0] = 4;
    fixtures::CmifNodeSpec finish;
    finish.values[0] = 5;  // kind 5 with percentage 0: result 3 at once
    s.nodes = {wait, finish};
    return s;
  }
};

TEST_F(CmifScriptTableTest, AnEmptyTableOnlyStepsThePad) {
  // The fixture's decider with two pairs is deleted before the pointer is overwritten, because the
  // destructor deletes only the one that decider_ holds at the end.
  DeleteCmifDecider(decider_, 1);
  decider_ = NewHeapObject<CmifDecider>(profile_, nullptr, 0u);
  const uint32_t passes = profile_->command->passCount;
  RunCmifScriptTable(decider_);
  EXPECT_EQ(decider_->current, -1);
  EXPECT_EQ(profile_->command->passCount, passes + 1);
}

TEST_F(CmifScriptTableTest, TheFirstFiredEntryBecomesCurrentAndStartsInTheSamePass) {
  // Entry 0 has no holding position, so the pass has to go past it to entry 1. The script lists
  // are the same in both, which leaves the routine as the only reason for the choice.
  BindPair(0, Holding({}), Waiting(Pos(3, 0), {0}));
  BindPair(1, Holding({Pos(3, 0)}), Waiting(Pos(3, 0), {0}));
  situation_->flagB = 1;
  RunCmifScriptTable(decider_);
  EXPECT_EQ(decider_->current, 1);
  EXPECT_EQ(IsScriptSlotRunning(decider_->pairs[1].slot), 1u);
  EXPECT_EQ(decider_->pairs[1].routine->committedTrigger, 3);
  EXPECT_EQ(situation_->flagB, 0);  // taken over from no entry
}

TEST_F(CmifScriptTableTest, AForcedEntryBeforeTheCurrentOneReplacesIt) {
  CmifRoutineSpec forced = Holding({});
  // Condition 4 follows the situation's mark word, which lets the test switch entry 0 on between
  // two passes. Its response sits on trigger 0, in the first group; entry 1 holds on trigger 3, in
  // the second.
  forced.responses[2].conditions = {4};  // the mark word
  forced.index[Pos(0, 0)] = 2;
  BindPair(0, forced, Waiting(Pos(0, 0), {0}));
  BindPair(1, Holding({Pos(3, 0)}), Waiting(Pos(3, 0), {0}));
  RunCmifScriptTable(decider_);
  ASSERT_EQ(decider_->current, 1);
  // From here on entry 0 holds as well. The next pass must let it take over although entry 1's
  // script is still waiting and has not finished.
  situation_->markWord = 1;
  situation_->flagB = 1;
  RunCmifScriptTable(decider_);
  EXPECT_EQ(decider_->current, 0);
  EXPECT_EQ(decider_->pairs[0].routine->forcedTrigger, 0);
  EXPECT_EQ(decider_->pairs[0].routine->committedTrigger, 0);
  EXPECT_EQ(IsScriptSlotRunning(decider_->pairs[0].slot), 1u);
  EXPECT_EQ(IsScriptSlotIdle(decider_->pairs[1].slot), 1u);  // reset by the forced entry
  // The new current entry lies before the previous one: the select flag is cleared.
  EXPECT_EQ(situation_->flagB, 0);
}

TEST_F(CmifScriptTableTest, AFinishedEntryWithoutNextOrRetryLetsTheNextOneIn) {
  // The list has one command, and its argument 1 starts the finishing node. The first pass leaves
  // entry 0 current, the second sees the script end, finds no further command and no other
  // response to try, and then moves on to entry 1.
  BindPair(0, Holding({Pos(3, 0)}), Waiting(Pos(3, 0), {1}));
  BindPair(1, Holding({Pos(3, 0)}), Waiting(Pos(3, 0), {0}));
  RunCmifScriptTable(decider_);
  ASSERT_EQ(decider_->current, 0);
  RunCmifScriptTable(decider_);  // the script finishes (kind 5 at 0 %), the list is done
  EXPECT_EQ(decider_->current, 1);
  EXPECT_EQ(IsScriptSlotIdle(decider_->pairs[0].slot), 1u);
  EXPECT_EQ(IsScriptSlotRunning(decider_->pairs[1].slot), 1u);
}

TEST_F(CmifScriptTableTest, ANoScriptCommandKeepsTheEntryCurrent) {
  // Entry 0 stays current with an idle slot, so an idle slot alone does not mean that an entry has
  // given up its turn. Entry 1 stays out although its position holds.
  BindPair(0, Holding({Pos(3, 0)}), Waiting(Pos(3, 0), {0xFFFF}));
  BindPair(1, Holding({Pos(3, 0)}), Waiting(Pos(3, 0), {0}));
  RunCmifScriptTable(decider_);
  EXPECT_EQ(decider_->current, 0);
  EXPECT_EQ(IsScriptSlotIdle(decider_->pairs[0].slot), 1u);
  EXPECT_EQ(IsScriptSlotIdle(decider_->pairs[1].slot), 1u);
}

TEST_F(CmifScriptTableTest, WithoutTheFastTickOnlyTheRunningScriptSteps) {
  BindPair(0, Holding({Pos(3, 0)}), Waiting(Pos(3, 0), {0}));
  // Entry 0 could be taken at once, as the tests above show. With the tick at 0 the pass must not
  // search, so no entry becomes current.
  situation_->fastTimer.tick = 0;
  RunCmifScriptTable(decider_);
  EXPECT_EQ(decider_->current, -1);
}

// --- move codes ------------------------------------------------------------------

TEST_F(CmifTablesTest, MoveCodes) {
  // The view yaw whose octant offset is 0, and the heading 0: forward uses
  // octant 0, backward 4, heading - quarter 6, heading + quarter 2.
  gCmifSnapshot.referenceAngle = -kOctantAngleBias;
  struct Case {
    uint32_t code;
    int32_t index;  // -1: unchanged
    uint32_t bits;  // expected pad bits (0xDEAD: unchanged)
  } cases[] = {
      {10, 1, 0x00000010},  {12, 3, 0x00800010},  {14, 5, 0x00800010},   {17, 8, 0x00000040},
      {31, 22, 0x00801040}, {32, 23, 0x00801020}, {38, 29, 0x00000810},  {50, 30, 0x00001000},
      {52, 32, 0x00C01000}, {53, 33, 0x00E01000}, {54, 34, 0x00A01000},  {55, 35, 0x00000001 | 0},
      {63, 41, 0x00802000}, {66, 43, 0x00A02000}, {67, 44, 0x00802000},  {68, 45, 0x00002000},
      {100, 46, 0xDEAD},    {105, 47, 0xDEAD},    {106, 48, 0x00E00000}, {107, 48, 0x00A00000},
      {150, 49, 0xDEAD},    {9, -1, 0xDEAD},      {151, -1, 0xDEAD},     {39, -1, 0xDEAD},
      {69, -1, 0xDEAD},     {108, -1, 0xDEAD},
  };
  for (const Case& c : cases) {
    CmifInputRecord* record = profile_->profileBlock;
    // Both fields are set again for each case, as a value left by the case before would hide a
    // missing write. 77 is not an index that a listed code produces, so it marks an untouched
    // field just as 0xDEAD does.
    record->commandIndex = 77;
    record->padBits = 0xDEAD;
    CmifGateGroup group;
    ConstructCmifGateGroup(&group, profile_, c.code);
    NextDrawIs(0);  // code 55 draws its button set: byte 0 gives 0x1
    IssueMoveCode(&group);
    // These two checks hold for codes without a command too, such as 9 or 151: the group counts as
    // issued and the code is recorded even when neither the index nor the pad bits change.
    EXPECT_EQ(group.issued, 1u);
    EXPECT_EQ(record->moveCode, int32_t(c.code));
    EXPECT_EQ(record->commandIndex, c.index == -1 ? 77 : c.index) << c.code;
    EXPECT_EQ(record->padBits, c.bits) << c.code;
  }
}

TEST_F(CmifTablesTest, MoveCodeHeadingUsesItsLowTwelveBits) {
  gCmifSnapshot.referenceAngle = -kOctantAngleBias;
  // The low twelve bits of 0x1100 are 0x100, or 256 steps. An octant has 512 steps and is centred
  // on its direction, so 256 lies just on the edge and already counts as octant 1.
  situation_->facingSteps = 0x1100;
  CmifGateGroup group;
  ConstructCmifGateGroup(&group, profile_, 12);
  IssueMoveCode(&group);
  // Octant 1 -> direction code 2 -> direction 2.
  EXPECT_EQ(profile_->profileBlock->padBits, 0x00900010u);
}

// --- pad codes ---------------------------------------------------------------------

TEST_F(CmifTablesTest, PadButtonCodes) {
  // Codes 0 and 36 hand the mask back, while code 13 adds its own buttons to it: 0x40 with 0x1010
  // gives 0x1050.
  struct Case {
    int32_t code;
    uint32_t mask, expected;
  } cases[] = {{0, 0x40, 0x40}, {36, 0x40, 0x40},   {1, 0, 0x10},    {6, 0, 0x80},    {35, 0, 0x20},
               {34, 0, 0x40},   {13, 0x40, 0x1050}, {18, 0, 0x1080}, {23, 0, 0x1020}, {24, 0, 0x1040},
               {26, 0, 0x840},  {29, 0, 0x810},     {30, 0, 0x1000}, {32, 0, 0x400},  {33, 0, 0x2000}};
  for (const Case& c : cases) {
    RandomByteIndex = 3;
    EXPECT_EQ(PadButtonsFromCode(c.code, c.mask), c.expected) << c.code;
    // None of these codes may draw, so the index has to stay at 3. Only codes 25 and 31 below pick
    // their buttons at random.
    EXPECT_EQ(RandomByteIndex.load(), 3) << c.code;
  }
  const uint32_t code25[4] = {0x810, 0x840, 0x880, 0x820};
  const uint32_t code31[4] = {0x1, 0x4, 0x8, 0x2};
  for (uint8_t low = 0; low < 4; ++low) {
    // The high bits are set to show that only the lowest two bits of the draw select the buttons:
    // byte 0x42 gives entry 2, which is 0x880 for code 25 and 0x8 for code 31.
    NextDrawIs(uint8_t(0x40 | low));
    EXPECT_EQ(PadButtonsFromCode(25, 0), code25[low]);
    NextDrawIs(uint8_t(0x80 | low));
    EXPECT_EQ(PadButtonsFromCode(31, 0), code31[low]);
  }
}

TEST_F(CmifTablesTest, PadDirectionAndLevelCodes) {
  // Direction byte 0x80 + 16 (d - 1), level byte 0x80 + 32 (l - 1).
  auto dir = [](uint32_t d) { return d == 0 ? 0u : (0x80u + 16 * (d - 1)) << 16; };
  // Both helpers give an empty byte for 0. Direction 8 becomes 0xF0 in bits 16 to 23 and level 4
  // becomes 0xE0 in bits 24 to 31, so the two fields share a word without touching each other.
  auto lvl = [](uint32_t l) { return l == 0 ? 0u : (0x80u + 32 * (l - 1)) << 24; };
  struct Fixed {
    int32_t code;
    uint32_t direction;
  } fixedDirections[] = {{2, 2},  {3, 1}, {4, 8}, {10, 8}, {5, 3}, {6, 7}, {7, 4},
                         {11, 4}, {8, 5}, {9, 6}, {0, 0},  {1, 0}, {17, 0}};
  for (const Fixed& f : fixedDirections) {
    RandomByteIndex = 9;
    // Starting from all ones shows that only the direction byte is replaced. Codes 0, 1 and 17
    // give no direction and clear that byte; they do not leave the old one standing.
    EXPECT_EQ(PadDirectionFromCode(f.code, 0xFFFFFFFF), (0xFF00FFFFu | dir(f.direction))) << f.code;
    EXPECT_EQ(RandomByteIndex.load(), 9);
  }
  struct Drawn {
    int32_t code;
    uint8_t byte;
    uint32_t direction;
  } drawn[] = {{12, 0, 3},  {12, 1, 7},  {13, 2, 5}, {13, 7, 7}, {14, 4, 0}, {14, 9, 0},
               {14, 10, 5}, {14, 11, 1}, {15, 7, 8}, {15, 8, 1}, {16, 9, 0}, {16, 17, 8}};
  for (const Drawn& d : drawn) {
    NextDrawIs(d.byte);
    const uint8_t before = RandomByteIndex.load();
    EXPECT_EQ(PadDirectionFromCode(d.code, 0), dir(d.direction)) << d.code << "/" << int(d.byte);
    // One draw is spent even when the result is direction 0, as for code 14 with byte 4. The cast
    // lets the comparison wrap from 255 to 0 together with the index.
    EXPECT_EQ(RandomByteIndex.load(), uint8_t(before + 1));
  }
  struct Level {
    int32_t code;
    uint8_t byte;
    uint32_t level;  // 9: the word is left as it is
  } levels[] = {{1, 0, 1},  {2, 0, 2},  {3, 0, 4}, {4, 0, 3}, {5, 6, 3}, {10, 5, 4}, {10, 6, 2},
                {11, 4, 2}, {11, 5, 4}, {0, 0, 9}, {6, 0, 9}, {9, 0, 9}, {12, 0, 9}};
  for (const Level& l : levels) {
    NextDrawIs(l.byte);
    const uint32_t word = 0x12345678;
    // Only the top byte may change: code 2 gives level 2, so 0x12345678 becomes 0xA0345678. An
    // unknown code returns the word untouched, whereas an unknown direction code clears its byte.
    const uint32_t expected = l.level == 9 ? word : ((word & 0x00FFFFFF) | lvl(l.level));
    EXPECT_EQ(PadLevelFromCode(l.code, word), expected) << l.code;
  }
  CmifPadWord record;
  record.word = 0xFFFFFFFF;
  // Code 14 draws a direction in PadDirectionFromCode, but this setter knows just the fixed codes,
  // so the two are not interchangeable.
  SetPadDirectionFromCode(&record, 14);  // not one of 2..9: direction 0
  EXPECT_EQ(record.word, 0xFF00FFFFu);
  SetPadDirectionFromCode(&record, 9);
  EXPECT_EQ(record.word, 0xFF00FFFFu | dir(6));
}

// --- pad nodes and the driver ------------------------------------

TEST_F(CmifTablesTest, PadNodesByKind) {
  // Valid kinds run from 0 to 49. Both ends are tried because the kind is signed, so an upper
  // check alone would let -1 through.
  EXPECT_EQ(profile_->CreateCmifPadNode(50), nullptr);
  EXPECT_EQ(profile_->CreateCmifPadNode(-1), nullptr);
  struct Case {
    int32_t kind;
    // The lambdas capture nothing and so convert to plain function pointers. The cast checks the
    // dynamic type of the node, which the stored kind alone would not prove.
    bool (*is)(CmifPadNode*);
  } cases[] = {
      {0, [](CmifPadNode* n) { return dynamic_cast<PadNodeClear*>(n) != nullptr; }},
      {12, [](CmifPadNode* n) { return dynamic_cast<PadNodeValueOnce*>(n) != nullptr; }},
      {13, [](CmifPadNode* n) { return dynamic_cast<CmifPadCommandAlternate*>(n) != nullptr; }},
      {25, [](CmifPadNode* n) { return dynamic_cast<PadNodeValueOnce*>(n) != nullptr; }},
      {34, [](CmifPadNode* n) { return dynamic_cast<PadNodeValueHold*>(n) != nullptr; }},
      {35, [](CmifPadNode* n) { return dynamic_cast<PadNodeValueOnce*>(n) != nullptr; }},
      {48, [](CmifPadNode* n) { return dynamic_cast<PadNodeValueHold*>(n) != nullptr; }},
      {45, [](CmifPadNode* n) { return dynamic_cast<CmifPadCommandWaitThenHold*>(n) != nullptr; }},
      {46, [](CmifPadNode* n) { return dynamic_cast<PadNodeFacing*>(n) != nullptr; }},
      {47, [](CmifPadNode* n) { return dynamic_cast<PadNodeFacingAway*>(n) != nullptr; }},
      {49, [](CmifPadNode* n) { return dynamic_cast<CmifPadCommandTimedHold*>(n) != nullptr; }},
  };
  for (const Case& c : cases) {
    CmifPadNode* node = profile_->CreateCmifPadNode(c.kind);
    ASSERT_NE(node, nullptr) << c.kind;
    EXPECT_TRUE(c.is(node)) << c.kind;
    EXPECT_EQ(node->code, c.kind);
    EXPECT_EQ(node->heldOctant, -1);
    EXPECT_EQ(node->nodeWord, kCmifPadNodeWord);
    DeleteHeapObject(node, 1);
  }
}

TEST_F(CmifTablesTest, ValueNodesWriteAfterTheirDelay) {
  profile_->profileBlock->padBits = 0xABCD;
  auto* once = NewHeapObject<PadNodeValueOnce>(profile_, 3);
  once->Step();
  EXPECT_EQ(profile_->profileCell->word, 0xABCDu);
  EXPECT_EQ(once->code, 3);
  // Setting its code to 0 is how a node reports that it has finished; the driver test below relies
  // on this to bring in the neutral command.
  once->Step();  // the pad word is cleared, the node finishes
  EXPECT_EQ(profile_->profileCell->word, 0u);
  EXPECT_EQ(once->code, 0);
  EXPECT_EQ(once->passCount, 2u);
  DeleteHeapObject(once, 1);
  auto* hold = NewHeapObject<PadNodeValueHold>(profile_, 30);
  // Two steps leave the pad word empty, and from the third on the value is written at every step.
  // Unlike the node above, this one does not finish by itself.
  hold->delay = 2;
  const uint32_t expected[] = {0, 0, 0xABCD, 0xABCD, 0xABCD};
  for (uint32_t e : expected) {
    hold->Step();
    EXPECT_EQ(profile_->profileCell->word, e);
  }
  DeleteHeapObject(hold, 1);
}

TEST_F(CmifTablesTest, TheDriverReplacesAFinishedCommandByTheNeutralOne) {
  CmifInputRecord* record = profile_->profileBlock;
  record->padBits = 0x10;
  UpdateCmifPadDriver(profile_);
  EXPECT_EQ(record->idleCount, 1u);
  UpdateCmifPadDriver(profile_);
  EXPECT_EQ(record->idleCount, 2u);
  record->commandIndex = 5;
  // The value has to be stored again, because the neutral command of the passes before clears the
  // record's pad bits.
  record->padBits = 0x10;
  UpdateCmifPadDriver(profile_);  // the value is written once
  EXPECT_EQ(record->idleCount, 0u);
  EXPECT_EQ(profile_->profileCell->word, 0x10u);
  // The pass first finds the command finished, then builds the neutral one and steps it at once.
  // Without that step the old pad bits would remain in the record for another pass.
  UpdateCmifPadDriver(profile_);  // finished: replaced by the neutral command in the same pass
  EXPECT_EQ(record->commandIndex, 0);
  EXPECT_EQ(profile_->command->code, 0);
  EXPECT_EQ(record->padBits, 0u);  // the neutral command cleared the record's value
}

TEST_F(CmifTablesTest, FacingNodesHoldANeighbourOctantAgainstJitter) {
  gCmifSnapshot.referenceAngle = -kOctantAngleBias;
  gCmifSnapshot.frameStep = 1.0f;
  auto* node = NewHeapObject<PadNodeFacing>(profile_, 46);
  auto octantOf = [](uint32_t steps) { return uint16_t(steps * 512); };
  situation_->facingSteps = octantOf(3);
  // A new node holds octant -1, so its first step takes over octant 3 directly without waiting for
  // a count.
  node->Step();
  EXPECT_EQ(node->heldOctant, 3);
  // Octant 4 is next to 3, so the change waits: two steps bring the count from 2 to 0 with a frame
  // step of 1, and the third takes octant 4 and starts a new count. A heading that flickers at an
  // octant edge therefore doesn't flip the pad direction each frame.
  node->holdCount = 2;
  situation_->facingSteps = octantOf(4);
  node->Step();
  node->Step();
  EXPECT_EQ(node->heldOctant, 3);  // held while the count runs down
  EXPECT_EQ(node->holdCount, 0);
  node->Step();
  EXPECT_EQ(node->heldOctant, 4);
  EXPECT_EQ(node->holdCount, int32_t(kOctantHoldFrames));
  node->holdCount = 5;
  situation_->facingSteps = octantOf(6);  // not a neighbour: at once
  node->Step();
  EXPECT_EQ(node->heldOctant, 6);
  // The jump from octant 4 to 6 bypasses the count altogether and neither uses it up nor restarts
  // it.
  EXPECT_EQ(node->holdCount, 5);
  DeleteHeapObject(node, 1);
  // 4000 is only 96 steps short of the full circle of 4096, so it rounds to octant 0 and not to 7.
  // The node that faces away adds half a circle and gets octant 4.
  situation_->facingSteps = 4000;
  auto* facing = NewHeapObject<PadNodeFacing>(profile_, 46);
  auto* away = NewHeapObject<PadNodeFacingAway>(profile_, 47);
  facing->Step();
  away->Step();
  EXPECT_EQ(facing->heldOctant, 0);
  EXPECT_EQ(away->heldOctant, 4);
  DeleteHeapObject(facing, 1);
  DeleteHeapObject(away, 1);
}

TEST_F(CmifTablesTest, TimedHoldAlternatesItsTwoButtonSets) {
  gCmifSnapshot.frameStep = 1.0f;
  auto* hold = NewHeapObject<CmifPadCommandTimedHold>(profile_, 49);
  EXPECT_EQ(hold->randomPart, 0u);  // no delay table bound: no range, no draw
  // With a frame step of 1, the hold time of 2 gives two empty steps before each press. The press
  // lasts one step, then the wait starts again and the other button set follows.
  hold->holdTime = 2.0f;
  hold->randomPart = 5;
  const uint32_t pressed[] = {0, 0, 0x40, 0, 0, 0x20};
  for (uint32_t p : pressed) {
    hold->Step();
    EXPECT_EQ(profile_->profileCell->word, p);
  }
  DeleteHeapObject(hold, 1);
}

// --- actor-state test codes -------------------------------------------------------

TEST_F(CmifTablesTest, ActorStateTestCodes) {
  Actor own;
  Actor opponent;
  // The state tests find their snapshot through the actor pointer, so the situation and the
  // snapshot entries have to name the same two actors.
  situation_->actor = &own;
  situation_->snapshotOpponent = &opponent;
  CmifActorSnapshot& o = gCmifSnapshot.actors[1];
  gCmifSnapshot.actors[0].actor = &own;
  o.actor = &opponent;
  o.hasChp = 1;
  o.chpExhausted = 0;
  o.partGrades[4] = 2;
  o.partGrades[3] = 1;
  o.partGrades[2] = 3;
  o.slotStates[2] = 3;
  o.chpThreshold = 6;
  o.statusCountA = 2;
  o.statusCountB = 3;
  o.totalCurrent = 20.0f;
  o.totalMaximum = 100.0f;
  o.totalCeiling = 60.0f;
  o.gauge = 10.0f;
  o.gaugeMax = 100.0f;
  o.tests = kCmifTestRepeat | kCmifTestRecoveryHold;
  // The 26 values belong to codes 200 to 225. Several codes are opposites, for example 200 and 201
  // for the exhausted flag and 220 and 221 for the ratio of current to maximum, here 20 / 100.
  const int32_t expected[26] = {0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 0, 1};
  for (int32_t k = 0; k < 26; ++k) {
    EXPECT_EQ(TestOpponentStateCode(situation_, uint32_t(200 + k)), expected[k]) << k;
    // The controlled fighter's snapshot has no 'CHP ' task.
  }
  // The opponent codes end at 225 and the fighter's own at 325. A code on either side of its range
  // gives 0 and must not index past the tests.
  EXPECT_EQ(TestOpponentStateCode(situation_, 226), 0);
  EXPECT_EQ(TestOpponentStateCode(situation_, 199), 0);
  EXPECT_EQ(TestOwnStateCode(situation_, 326), 0);
  EXPECT_EQ(TestOwnStateCode(situation_, 299), 0);
  // Without a 'CHP ' task: not exhausted, every grade 3.
  for (int32_t k : {7, 11, 15}) EXPECT_EQ(TestOwnStateCode(situation_, uint32_t(300 + k)), 1) << k;
  for (int32_t k : {0, 5, 6, 9}) EXPECT_EQ(TestOwnStateCode(situation_, uint32_t(300 + k)), 0) << k;
  // A ratio that is not a number fails every greater-than test and passes every at-most test.
  o.totalMaximum = 0.0f;
  // 0 / 0 is not a number, and every ordered comparison with it is false. Code 221 still has to
  // give 1, so it can't be written as a plain <=; it has to be the negation of the greater-than
  // test.
  o.totalCurrent = 0.0f;
  EXPECT_EQ(TestOpponentStateCode(situation_, 220), 0);
  EXPECT_EQ(TestOpponentStateCode(situation_, 221), 1);
  o.chpExhausted = 1;
  EXPECT_EQ(TestOpponentStateCode(situation_, 200), 1);
  EXPECT_EQ(TestOpponentStateCode(situation_, 201), 0);
  // The snapshot is global and still points at the two local actors, so it is emptied before they
  // go out of scope.
  gCmifSnapshot = CmifFrameSnapshot{};
}

// --- elements and the action set ------------------------------------------

TEST_F(CmifTablesTest, GateWaitsByCode) {
  // Codes without a wait give null instead of a wait that could not finish, so a caller has to
  // check the result before it uses it.
  for (uint32_t code : {3u, 99u, 120u, 200u}) EXPECT_EQ(CreateGateWait(profile_, code), nullptr) << code;
  for (uint32_t code : {1u, 2u, 10u, 50u, 51u, 52u, 53u, 100u, 150u}) {
    CmifGateWait* w = CreateGateWait(profile_, code);
    ASSERT_NE(w, nullptr) << code;
    EXPECT_EQ(w->state, kGateWaitStart);
    EXPECT_EQ(w->code, code);
    DeleteHeapObject(w, 1);
  }
}

TEST_F(CmifTablesTest, GateWaitsAdvanceOnTheSnapshot) {
  Actor own;
  situation_->actor = &own;
  CmifActorSnapshot& a = gCmifSnapshot.actors[0];
  a.actor = &own;
  // This wait needs a change from zero to nonzero. A word that is already 1 does not count; it has
  // to be seen at 0 first, which arms the wait, and only the next nonzero value finishes it.
  CmifGateWait* toggle = CreateGateWait(profile_, 10);
  a.wordA = 1;
  toggle->Update();
  EXPECT_EQ(toggle->state, kGateWaitStart);
  a.wordA = 0;
  toggle->Update();
  EXPECT_EQ(toggle->state, kGateWaitArmed);
  a.wordA = 1;
  toggle->Update();
  EXPECT_EQ(toggle->Check(), 1u);
  // Code 100 works the other way round: it waits while the test bit is set and finishes as soon as
  // the bit is gone, without an armed state in between.
  CmifGateWait* leave = CreateGateWait(profile_, 100);
  a.tests = kCmifTestRepeat;
  leave->Update();
  EXPECT_EQ(leave->state, kGateWaitStart);
  a.tests = 0;
  leave->Update();
  EXPECT_EQ(leave->state, kGateWaitDone);
  CmifGateWait* empty = CreateGateWait(profile_, 1);
  // Code 1 waits for the pad to return to the neutral command, so any index other than 0 holds it
  // back.
  profile_->profileBlock->commandIndex = 3;
  empty->Update();
  EXPECT_EQ(empty->state, kGateWaitStart);
  profile_->profileBlock->commandIndex = 0;
  empty->Update();
  EXPECT_EQ(empty->state, kGateWaitDone);
  for (CmifGateWait* w : {toggle, leave, empty}) DeleteHeapObject(w, 1);
  gCmifSnapshot = CmifFrameSnapshot{};
}

// The waits of a hold: word A; the exchange (the fighter's own action in
// its ranges, then the opponent's event from it, then either 'CCBO' test);
// the opponent past its action mark once the fighter's test word B is 2,
// which can finish in the call that sees the word.
TEST_F(CmifTablesTest, TheWordAExchangeAndActionMarkWaitsFinishOnlyOnTheirConditions) {
  Actor* own = AddFighter(0, 1);
  Actor* other = AddFighter(1, 0);
  // The snapshot is taken once, after both fighters exist, so that each has an entry. The test
  // then edits those entries in place and takes no new snapshot, which would overwrite the edits.
  CmifTakeSnapshot();
  CmifSituation* s = FindActorCmifTask(own)->brain->situation;
  CmifProfile* p = s->profile;
  s->snapshotOpponent = other;
  CmifActorSnapshot* a = CmifSnapshotOf(own);
  CmifActorSnapshot* o = CmifSnapshotOf(other);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(o, nullptr);
  a->wordA = 0;
  a->wordB = 0;
  a->tests = 0;
  a->opponent = other;
  o->eventFlag = 0;

  CmifGateWait* wordA = CreateGateWait(p, 2);
  wordA->Update();
  EXPECT_EQ(wordA->Check(), 0u);
  a->wordA = 1;
  wordA->Update();
  EXPECT_EQ(wordA->Check(), 1u);
  a->wordA = 0;
  wordA->Update();
  EXPECT_EQ(wordA->state, kGateWaitDone);  // a finished wait stays finished

  CmifGateWait* byA = CreateGateWait(p, 50);
  // Two waits run side by side up to the exchanged state, because either of the two tests finishes
  // a wait and a finished one can't be used to try the other.
  CmifGateWait* byB = CreateGateWait(p, 50);
  o->eventFlag = 1;
  o->eventSource = a->assignedIndex;
  byA->Update();  // not in its ranges: the event alone does not count
  EXPECT_EQ(byA->state, kGateWaitStart);
  a->tests = kCmifTestInRanges;
  for (CmifGateWait* w : {byA, byB}) w->Update();
  EXPECT_EQ(byA->state, kGateWaitArmed);
  o->eventSource = a->assignedIndex + 1;  // an event from another actor
  for (CmifGateWait* w : {byA, byB}) w->Update();
  EXPECT_EQ(byA->state, kGateWaitArmed);
  o->eventSource = a->assignedIndex;
  for (CmifGateWait* w : {byA, byB}) w->Update();
  EXPECT_EQ(byA->state, kGateWaitExchanged);
  EXPECT_EQ(byB->state, kGateWaitExchanged);
  // The range bit is cleared together with the others, and the wait keeps its state: once the
  // exchange is seen, the earlier conditions are not asked for again.
  a->tests = 0;  // neither 'CCBO' test, nor word A or B
  byA->Update();
  EXPECT_EQ(byA->state, kGateWaitExchanged);
  a->tests = kCmifTestCcboA;
  byA->Update();
  EXPECT_EQ(byA->Check(), 1u);
  a->tests = kCmifTestCcboB;
  byB->Update();
  EXPECT_EQ(byB->Check(), 1u);

  // The mark: the opponent's action in its ranges, its frame at or past the
  // end mark of its situation's entry.
  CmifSituation* os = FindActorCmifTask(other)->brain->situation;
  // The entry ends at frame 10. The float frame is cut to a whole number before the comparison, so
  // 9.9 counts as 9 and is still before the mark, while 10.0 reaches it.
  os->actionEntry = MakeTableAEntry(2300, 0, 0, 0, 2, 10, 0);
  o->tests = kCmifTestInRanges;
  o->actionFrame = 9.9f;
  CmifGateWait* mark = CreateGateWait(p, 51);
  a->testWordB = 1;
  mark->Update();
  EXPECT_EQ(mark->state, kGateWaitStart);
  a->testWordB = 2;
  mark->Update();
  EXPECT_EQ(mark->state, kGateWaitArmed);  // 9.9 is frame 9
  a->testWordB = 0;                        // read only in the first state
  o->actionFrame = 10.0f;
  mark->Update();
  EXPECT_EQ(mark->Check(), 1u);
  // The opponent is already at frame 10, so a new wait goes from start through armed to done
  // within one update. A caller can't count on seeing the armed state.
  CmifGateWait* atOnce = CreateGateWait(p, 51);
  a->testWordB = 2;
  atOnce->Update();
  EXPECT_EQ(atOnce->state, kGateWaitDone);
  o->tests = 0;  // out of its ranges: never past the mark
  CmifGateWait* outOfRanges = CreateGateWait(p, 51);
  outOfRanges->Update();
  EXPECT_EQ(outOfRanges->state, kGateWaitArmed);
  for (CmifGateWait* w : {wordA, byA, byB, mark, atOnce, outOfRanges}) DeleteHeapObject(w, 1);
}

TEST_F(CmifTablesTest, CountersCountDownToZeroAndNoFurther) {
  gCmifSnapshot.frameStep = 1.0f;
  CmifGateCounter* c = CreateGateCounter(profile_, 1);
  ASSERT_NE(c, nullptr);
  c->SetParameter(1);
  EXPECT_EQ(c->counter, 1);
  EXPECT_EQ(c->Check(), 0u);
  c->Update();
  EXPECT_EQ(c->counter, 0);
  EXPECT_EQ(c->Check(), 1u);
  c->Update();
  EXPECT_EQ(c->counter, 0);
  // The update lowers only counters above zero. A negative value stays as it is instead of running
  // further down.
  c->counter = -3;
  c->Update();
  EXPECT_EQ(c->counter, -3);
  DeleteHeapObject(c, 1);
  // The bearing test with an arc of 0 fails for every bearing of 0 or more.
  CmifGateCounter* bearing = CreateGateCounter(profile_, 7);
  bearing->SetParameter(0);
  EXPECT_EQ(bearing->Check(), 0u);
  DeleteHeapObject(bearing, 1);
  EXPECT_EQ(CreateGateCounter(profile_, 10), nullptr);
}

TEST_F(CmifTablesTest, RandomSetPicksByWeight) {
  auto node = [](std::array<uint16_t, 4> weights) {
    fixtures::CmifNodeSpec n;
    n.values[0] = 7;
    // Each entry takes three words: its step code first, then its weight. Entry 0 therefore starts
    // at value 0 and entry 1 at value 3, which puts the four weights at values 1, 4, 7 and 10.
    for (int k = 0; k < 4; ++k) n.values[1 + 3 * k] = weights[k];
    n.values[3] = 12;  // entry 1's step code
    std::vector<uint8_t> bytes = fixtures::WriteCmifNodeTable({n});
    // The first 20 bytes of the table come before the node, and FillActionSet expects a pointer to
    // the node itself.
    return std::vector<uint8_t>(bytes.begin() + 20, bytes.end());
  };
  struct Case {
    std::array<uint16_t, 4> weights;
    uint8_t byte;    // the draw; the percentage is (byte x 100) >> 8
    // The weights add up in order. With 0, 30, 30, 40 the limits are 0, 30, 60 and 100: byte 74
    // gives 28 and picks entry 1, 77 gives 30 and picks entry 2, 154 gives 60 and picks entry 3.
    // With 10, 10, 0, 0, byte 52 gives 20, which is past the sum, so nothing is picked.
    int32_t picked;  // -1: none
  } cases[] = {{{0, 30, 30, 40}, 0, 1},   {{0, 30, 30, 40}, 74, 1},  {{0, 30, 30, 40}, 77, 2},
               {{0, 30, 30, 40}, 154, 3}, {{0, 30, 30, 40}, 255, 3}, {{10, 10, 0, 0}, 52, -1},
               {{10, 10, 0, 0}, 0, 0}};
  for (const Case& c : cases) {
    CmifActionSet set;
    ConstructCmifActionSet(&set, profile_);
    const std::vector<uint8_t> bytes = node(c.weights);
    NextDrawIs(c.byte);
    FillActionSet(&set, bytes.data());
    EXPECT_EQ(set.armed, kSequenceStart);
    if (c.picked < 0) {
      // Without a pick, entry 0 of the set keeps the node's first entry as it stands, so its
      // weight of 10 remains in the break code field.
      EXPECT_EQ(set.entries[0].gateKind, 7);
      EXPECT_EQ(set.entries[0].breakCode, c.weights[0]);
    } else {
      // A picked entry is moved to place 0 and its weight is cleared there, as it would otherwise
      // be taken for a break code.
      EXPECT_EQ(set.entries[0].breakCode, 0) << int(c.byte);
      EXPECT_EQ(set.entries[0].gateKind, c.picked == 1 ? 12 : (c.picked == 0 ? 7 : 0)) << int(c.byte);
    }
    for (int k = 1; k < 4; ++k) EXPECT_EQ(set.entries[k].gateKind, 0);
  }
}

TEST_F(CmifTablesTest, ActionDelayDrawsAboveStageTwoAndIsZeroForTimedSteps) {
  Actor own;
  situation_->actor = &own;
  gCmifSnapshot.actors[0].actor = &own;
  CmifActionSet set;
  ConstructCmifActionSet(&set, profile_);
  set.stage = 2;
  EXPECT_EQ(PickActionDelay(&set), 0);
  set.stage = 3;
  // Stage 3 alone would allow a drawn delay; gate kind 6 turns it back to 0, as such a step
  // already carries its own time.
  set.entries[0].gateKind = 6;
  EXPECT_EQ(PickActionDelay(&set), 0);
  gCmifSnapshot = CmifFrameSnapshot{};
}

TEST_F(CmifTablesTest, GroupKindsAndEmptyGroups) {
  for (uint32_t kind : {0u, 1u, 2u, 3u, 5u}) EXPECT_EQ(CreateGateGroup(kind, profile_), nullptr) << kind;
  // No element table is bound: no group for any other kind either.
  EXPECT_EQ(CreateGateGroup(4, profile_), nullptr);
  EXPECT_EQ(CreateBreakGroup(0, profile_, 4), nullptr);
  CmifGateGroup gate{};
  CmifBreakGroup branch{};
  // An empty gate group counts as passed, so a step without gates goes on at once, although no
  // single condition is true.
  EXPECT_EQ(GateGroupPassed(&gate), 1u);
  EXPECT_EQ(AnyConditionTrue(&gate), 0u);
  EXPECT_EQ(AllConditionsMet(&branch), 1u);
  // An empty break group meets all of its conditions in the formal sense, yet it must not count as
  // ended, or a step without break conditions would stop immediately.
  EXPECT_EQ(BreakGroupEnded(&branch), 0u);
}

}  // namespace
