// The frame snapshot, the situation and its outbox: what the pass reads of
// the actors, what it writes back, and what the game thread executes.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "base/blob.h"
#include "engine/core/global_task_list.h"
#include "engine/math/angles.h"
#include "engine/random.h"
#include "engine/random_data.h"
#include "engine/slots/game_data_tables.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/setup_actor_tasks.h"
#include "match/cmif/cmif_geometry.h"
#include "match/cmif/cmif_manager.h"
#include "match/cmif/cmif_predicates.h"
#include "match/cmif/cmif_random.h"
#include "match/cmif/task_cmwo.h"
#include "match/cmif/tests/cmif_test_support.h"
#include "match/collision/shape_set.h"
#include "match/condition/task_chp.h"
#include "match/cue_service.h"
#include "match/fighter/action_request.h"
#include "match/fighter/task_cata.h"
#include "match/steps/match_step_data.h"

namespace {

using cmif_test::World;

class CmifSnapshotTest : public World {};

TEST_F(CmifSnapshotTest, CopiesTheWordsAndAnswersTheFighterPredicates) {
  Actor* a = AddFighter(0, 1);
  Actor* b = AddFighter(1, 0);
  PostMotionRequest(a, 2310, 0, 0, 0.0f);
  a->controlRecord[kWordA] = 7;
  a->stateBytes[3] = 9;
  a->facingAngle = 0.5f;
  a->eventFlag = 1;
  a->eventSource = 1;
  a->opponent = b;
  a->opponentSlot = 1;
  auto* chp = NewHeapObject<TaskCHP>(a, 0u);
  ASSERT_NE(chp, nullptr);
  chp->gauge = 25.0f;
  a->taskLinks[kTaskLinkCHP] = chp;
  CmifTakeSnapshot();
  const CmifActorSnapshot* s = CmifSnapshotAt(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->actor, a);
  EXPECT_EQ(s->cmifTask, FindActorCmifTask(a));
  EXPECT_EQ(s->cmifControl, 1u);
  EXPECT_EQ(s->actionId, 2310);
  EXPECT_EQ(s->wordA, 7);
  EXPECT_EQ(s->stateBytes[3], 9);
  EXPECT_EQ(s->opponent, b);
  EXPECT_EQ(s->opponentIndex, 1);
  EXPECT_NE(s->tests & kCmifTestInRanges, 0u);
  EXPECT_EQ(s->tests & kCmifTestLastAttackBlock, 0u);
  EXPECT_EQ(s->hasChp, 1u);
  EXPECT_FLOAT_EQ(s->gauge, 25.0f);
  EXPECT_EQ(CmifSnapshotOf(b), CmifSnapshotAt(1));
  EXPECT_EQ(CmifSnapshotAt(2), nullptr);
  a->taskLinks[kTaskLinkCHP] = nullptr;
  DeleteHeapObject(chp, 1);
}

// The pass reads only the snapshot: the live actor may change meanwhile.
// The kick copies the spheres of each actor's real 'CATA' task: the attack
// shapes are the probes, the hurt shapes the targets, each element's centre
// and radius in order; a list longer than the snapshot's room is cut there,
// and an actor without the task has none.
TEST_F(CmifSnapshotTest, TheKickCopiesTheCataSpheres) {
  Actor* a = AddFighter(0, 1);
  Actor* b = AddFighter(1, 0);
  std::vector<ShapeElement> attack(3), hurt(kCmifSnapshotSphereCount + 4);
  for (size_t i = 0; i < attack.size(); ++i) attack[i] = {{float(i), 1.0f, 2.0f, 1.0f}, 0.5f + float(i), 0};
  for (size_t i = 0; i < hurt.size(); ++i) hurt[i] = {{-float(i), 3.0f, 4.0f, 1.0f}, 2.0f * float(i), 0};
  ShapeSet attackSet{1.0f, int32_t(attack.size()), attack.data()};
  ShapeSet hurtSet{1.0f, int32_t(hurt.size()), hurt.data()};
  auto* cata = NewHeapObject<TaskCATA>(a);
  ASSERT_NE(cata, nullptr);
  cata->attackShapes = &attackSet;
  cata->hurtShapes = &hurtSet;
  TaskAppend(&a->taskRoot, cata);

  CmifTakeSnapshot();
  const CmifActorSnapshot& sa = gCmifSnapshot.actors[0];
  ASSERT_EQ(sa.hasCata, 1u);
  ASSERT_EQ(sa.probeCount, 3u);
  for (uint32_t i = 0; i < sa.probeCount; ++i) {
    EXPECT_EQ(sa.probes[i].centre.x, attack[i].centre.x) << i;
    EXPECT_EQ(sa.probes[i].centre.z, attack[i].centre.z) << i;
    EXPECT_EQ(sa.probes[i].radius, attack[i].size) << i;
  }
  ASSERT_EQ(sa.targetCount, kCmifSnapshotSphereCount);
  const uint32_t last = kCmifSnapshotSphereCount - 1;
  EXPECT_EQ(sa.targets[last].centre.x, hurt[last].centre.x);
  EXPECT_EQ(sa.targets[last].radius, hurt[last].size);
  EXPECT_EQ(gCmifSnapshot.actors[1].actor, b);
  EXPECT_EQ(gCmifSnapshot.actors[1].hasCata, 0u);

  // A task without shape sets takes part with empty lists.
  cata->attackShapes = nullptr;
  cata->hurtShapes = nullptr;
  CmifTakeSnapshot();
  EXPECT_EQ(gCmifSnapshot.actors[0].hasCata, 1u);
  EXPECT_EQ(gCmifSnapshot.actors[0].probeCount, 0u);
  EXPECT_EQ(gCmifSnapshot.actors[0].targetCount, 0u);
}

// The facing arcs measure a yaw as the game does (yaw 0 faces along -Z, the
// heading YawBetweenPoints gives): two fighters placed face to face on the
// Z axis each face the other in every arc; one turned about leaves its own
// arcs, and the other's arcs stay; a quarter turn aside is outside even the
// widest of them.
TEST_F(CmifSnapshotTest, TheFacingArcsHoldForFightersFaceToFace) {
  Actor* a = AddFighter(0, 1);
  Actor* b = AddFighter(1, 0);
  a->position = {0.0f, 0.0f, -150.0f, 1.0f};
  b->position = {0.0f, 0.0f, 150.0f, 1.0f};
  const auto face = [](Actor* x, const Actor* target) {
    x->orientation.y = YawBetweenPoints(Vector3{x->position.x, 0.0f, x->position.z},
                                        Vector3{target->position.x, 0.0f, target->position.z});
  };
  face(a, b);
  face(b, a);
  MatchFrameCounter = 20;
  struct Arcs {
    uint32_t wide, faced, narrow, narrowest;
  };
  const auto arcs = [a](Actor* x) {
    CmifTakeSnapshot();
    CmifSituation* s = GetCmifSituationOfTask(FindActorCmifTask(x));
    SetCmifOpponent(s, x == a ? 1 : 0);
    UpdateCmifGeometry(s);
    return Arcs{s->facingWide, s->facedByOpponent, s->facingNarrow, s->facingNarrowest};
  };
  for (Actor* x : {a, b}) {
    const Arcs r = arcs(x);
    EXPECT_EQ(r.wide, 1u) << (x == a);
    EXPECT_EQ(r.faced, 1u) << (x == a);
    EXPECT_EQ(r.narrow, 1u) << (x == a);
    EXPECT_EQ(r.narrowest, 1u) << (x == a);
  }
  a->orientation.y += kAngleWrap / 2.0f;  // turned about
  Arcs r = arcs(a);
  EXPECT_EQ(r.wide + r.narrow + r.narrowest, 0u);
  EXPECT_EQ(r.faced, 1u);
  r = arcs(b);
  EXPECT_EQ(r.wide, 1u);
  EXPECT_EQ(r.faced, 0u);
  a->orientation.y -= kAngleWrap / 4.0f;  // a quarter turn aside
  r = arcs(a);
  EXPECT_EQ(r.wide, 0u);
}

TEST_F(CmifSnapshotTest, ActorsChangedAfterTheKickLeaveThePassUnchanged) {
  Actor* a = AddFighter(0, 1);
  AddFighter(1, 0);
  MatchFrameCounter = 20;
  CmifTakeSnapshot();
  a->position = {555.0f, 0.0f, 555.0f, 1.0f};
  a->stateBytes[2] = 77;
  CmifSituation* s = GetCmifSituationOfTask(FindActorCmifTask(a));
  SetCmifOpponent(s, 1);
  UpdateCmifGeometry(s);
  EXPECT_FLOAT_EQ(s->actorPosition.x, 0.0f);
  EXPECT_EQ(s->actorThirdStateByte, 0u);
  EXPECT_FLOAT_EQ(s->distance, 100.0f);
}

TEST_F(CmifSnapshotTest, PassWritesReachTheActorOnlyWhenApplied) {
  Actor* a = AddFighter(0, 1);
  Actor* b = AddFighter(1, 0);
  a->eventFlag = 1;
  a->eventSource = 1;
  CmifTakeSnapshot();
  CmifSituation* s = GetCmifSituationOfTask(FindActorCmifTask(a));
  SetCmifOpponent(s, 1);
  LatchActorEventFlag(s);  // sets the latch
  LatchActorEventFlag(s);  // consumes the event
  EXPECT_EQ(s->opponent, b);
  EXPECT_EQ(CmifSnapshotAt(0)->opponentIndex, 1);
  EXPECT_EQ(a->opponent, nullptr);
  EXPECT_EQ(a->opponentSlot, -1);
  EXPECT_EQ(a->eventFlag, 1u);
  CmifApplySnapshotWrites();
  EXPECT_EQ(a->opponent, b);
  EXPECT_EQ(a->opponentSlot, 1);
  EXPECT_EQ(a->eventFlag, 0u);
  EXPECT_EQ(a->eventSource, -1);
  // Applied once: a second apply writes nothing.
  a->opponentSlot = 5;
  CmifApplySnapshotWrites();
  EXPECT_EQ(a->opponentSlot, 5);
}

TEST_F(CmifSnapshotTest, WritesForAnActorThatLeftItsSlotAreDropped) {
  Actor* a = AddFighter(0, 1);
  AddFighter(1, 0);
  CmifTakeSnapshot();
  SetCmifOpponent(GetCmifSituationOfTask(FindActorCmifTask(a)), 1);
  SetActorTableEntry(0, nullptr);
  CmifApplySnapshotWrites();
  EXPECT_EQ(a->opponentSlot, -1);
}

// The join names each move a fighter issued, a repeated one too; an actor that left its table
// slot after the kick (and may be deleted by then) is not read.
TEST_F(CmifSnapshotTest, TheJoinNamesMovesOnlyOfActorsStillInTheirSlots) {
  Actor* a = AddFighter(0, 1);
  AddFighter(1, 0);
  CmifTakeSnapshot();
  TaskCMIF* task = FindActorCmifTask(a);
  ASSERT_NE(task, nullptr);
  ASSERT_NE(task->brain, nullptr);
  ASSERT_NE(task->brain->profile, nullptr);
  CmifInputRecord* record = task->brain->profile->profileBlock;
  ASSERT_NE(record, nullptr);
  record->moveCode = 12;
  ++record->issueCount;
  SetActorTableEntry(0, nullptr);
  NameCmifMoves();
  EXPECT_EQ(task->namedIssues, 0u);
  SetActorTableEntry(0, a);
  NameCmifMoves();
  EXPECT_EQ(task->namedIssues, 1u);
  // The same move issued again is named again.
  ++record->issueCount;
  NameCmifMoves();
  EXPECT_EQ(task->namedIssues, 2u);
}

TEST_F(CmifSnapshotTest, EventLatchSeesAnEventForExactlyOnePass) {
  Actor* a = AddFighter(0, 1);
  CmifSituation* s = GetCmifSituationOfTask(FindActorCmifTask(a));
  a->eventFlag = 3;
  a->eventSource = 0;
  CmifTakeSnapshot();
  LatchActorEventFlag(s);
  EXPECT_EQ(s->eventLatch, 1u);
  CmifApplySnapshotWrites();
  // An event raised while the latch is set is cleared unseen.
  a->eventFlag = 5;
  CmifTakeSnapshot();
  LatchActorEventFlag(s);
  EXPECT_EQ(s->eventLatch, 0u);
  CmifApplySnapshotWrites();
  EXPECT_EQ(a->eventFlag, 0u);
  EXPECT_EQ(a->eventSource, -1);
}

// A fighter without a computer control (the player's) has no latch: the
// kick that takes its event in spends it, so the computer's pass sees the
// blow that landed on it once, as the opponent's event from the computer.
TEST_F(CmifSnapshotTest, AnEventOnAFighterWithoutAComputerControlIsSpentByTheKick) {
  Actor* a = AddFighter(0, 1);
  Actor* b = AddFighter(1, 0, 1, false);
  ASSERT_EQ(FindActorCmifTask(b), nullptr);
  a->opponent = b;
  a->opponentSlot = 1;
  a->assignedIndex = 1;
  b->eventFlag = 1;
  b->eventSource = 1;
  CmifTakeSnapshot();
  EXPECT_EQ(b->eventFlag, 0u);
  EXPECT_EQ(b->eventSource, -1);
  const CmifSituation* s = GetCmifSituationOfTask(FindActorCmifTask(a));
  EXPECT_EQ(CmifSnapshotAt(1)->eventFlag, 1u);
  EXPECT_EQ(OpponentEventFromActor(s, CmifSnapshotAt(0)), 1u);
  CmifTakeSnapshot();
  EXPECT_EQ(OpponentEventFromActor(s, CmifSnapshotAt(0)), 0u);
  // The computer's own fighter keeps its event for its latch.
  a->eventFlag = 1;
  CmifTakeSnapshot();
  EXPECT_EQ(a->eventFlag, 1u);
}

TEST_F(CmifSnapshotTest, SituationConstructionAndReset) {
  Actor* a = AddFighter(0, 1);
  a->setupWord = 0x1234;
  CmifSituation* s = GetCmifSituationOfTask(FindActorCmifTask(a));
  // The reset overrides the slow timer's period 1 of the construction.
  EXPECT_EQ(s->slowTimer.period, 10);
  EXPECT_EQ(s->fastTimer.period, 1);
  EXPECT_EQ(s->targetIndex, -1);
  EXPECT_EQ(s->actionTriple[0], -1);
  EXPECT_EQ(s->alwaysOn, 1u);
  EXPECT_EQ(s->cmwoPayload, nullptr);  // no 'CMWO' task: nothing called
  EXPECT_FLOAT_EQ(s->actorPosition.w, kPointW);
  s->started = 1;
  s->distance = 5.0f;
  ResetCmifSituation(s);
  EXPECT_EQ(s->setupWord, 0x1234u);
  EXPECT_EQ(s->started, 0u);
  EXPECT_FLOAT_EQ(s->distance, kOriginValue);
  // No opponent: counts as retargeted.
  EXPECT_EQ(OpponentRetargeted(s), 1u);
}

TEST_F(CmifSnapshotTest, ResetFindsTheSceneCmwoTask) {
  TaskBase root(0);
  GlobalTaskListHolder list{&root};
  GlobalTaskList = &list;
  TaskCMWO* cmwo = CreateTaskCMWO();
  ASSERT_NE(cmwo, nullptr);
  EXPECT_EQ(GetCmwoPayload(), cmwo);
  Actor* a = AddFighter(0, 1);
  EXPECT_EQ(GetCmifSituationOfTask(FindActorCmifTask(a))->cmwoPayload, cmwo);
  DeleteTaskCMWO(cmwo, 1);
  GlobalTaskList = nullptr;
  EXPECT_EQ(GetCmwoPayload(), nullptr);
  // Without the list no task is made that nobody would delete.
  EXPECT_EQ(CreateTaskCMWO(), nullptr);
}

TEST_F(CmifSnapshotTest, CmwoMarksTheFramesInWhichCmifRuns) {
  TaskCMWO* cmwo = NewHeapObject<TaskCMWO>();
  struct Case {
    uint32_t mode;
    int32_t frame;
    uint32_t pending;
  } cases[] = {{1, 0, 0}, {1, 1, 1}, {6, 5, 1}, {5, 5, 0}, {6, -3, 0}};
  for (const Case& c : cases) {
    GameModeWord = c.mode;
    MatchFrameCounter = c.frame;
    CmwoFrameRun(cmwo);
    EXPECT_EQ(cmwo->pendingWord, c.pending) << c.mode << " " << c.frame;
  }
  cmwo->cmwoWord = 4;
  cmwo->cmwoBlock[8] = 9;
  ResetTaskCMWO(cmwo);
  EXPECT_EQ(cmwo->pendingWord, 0u);
  EXPECT_EQ(cmwo->cmwoWord, 0u);
  EXPECT_EQ(cmwo->cmwoBlock[8], 0u);
  DeleteTaskCMWO(cmwo, 1);
}

// The cue service the cue flush reaches; it keeps the last request.
class CueServiceScope {
 public:
  CueServiceScope() : saved_(gCueService) { gCueService = &service; }
  ~CueServiceScope() { gCueService = saved_; }
  CueStateService service;

 private:
  CueStateService* saved_;
};

TEST_F(CmifSnapshotTest, OutboxExecutesByKindAndResetsTheRecord) {
  Actor* a = AddFighter(0, 1);
  Actor* b = AddFighter(1, 0);
  CueServiceScope cues;
  CmifSituation* s = GetCmifSituationOfTask(FindActorCmifTask(a));
  CmifDecisionRecord& r = s->outbox.record;

  QueueCmifActionRequest(s, 2305, 1, 2, 99);
  QueueCmifActionRequest(s, 2306, 3, 4, 98);  // the last post wins
  QueueCmifCue(s, 11);
  QueueCmifCue(s, 12);
  EngineUpdate();  // group 9 runs the outbox
  EXPECT_EQ(a->actionId, 2306);
  EXPECT_EQ(a->actionSubState, 3);
  // Both cues reached the cue service in order, each with option 0.
  EXPECT_EQ(cues.service.requestCount, 2u);
  EXPECT_EQ(cues.service.lastRequestId, 12u);
  EXPECT_EQ(cues.service.lastRequestOption, 0u);
  EXPECT_EQ(r.kind, 0u);
  EXPECT_FLOAT_EQ(r.valueA, kCmifDefaultFloat);
  EXPECT_EQ(s->outbox.cueQueue.count, 0);
  EXPECT_EQ(s->outbox.cueQueue.cues[4], -1);

  r.kind = kCmifDecisionTwoActions;
  r.actor = a;
  r.actionId = 2400;
  r.secondActor = reinterpret_cast<uintptr_t>(b);
  r.secondRequest = 2500;
  ExecuteCmifDecision(&r);
  EXPECT_EQ(a->actionId, 2400);
  EXPECT_EQ(b->actionId, 2500);

  // A paired action: the actor starts it with the partner in the record's
  // extra word, the initiator in role 0 and the partner in role 1.
  r.kind = kCmifDecisionMotion;
  r.actor = a;
  r.actionId = 2600;
  r.secondActor = reinterpret_cast<uintptr_t>(b);
  ExecuteCmifDecision(&r);
  EXPECT_EQ(a->actionId, 2600);
  EXPECT_EQ(b->actionId, 2600);
  EXPECT_EQ(a->actionParam.load(), 0);
  EXPECT_EQ(b->actionParam.load(), 1);
  EXPECT_EQ(a->partner, b);
  EXPECT_EQ(b->partner, a);
  EXPECT_EQ(r.kind, 0u);

  // A navigation request goes to the actor's 'YNav' manager, which keeps
  // nothing of it here; the record is cleared.
  r.kind = kCmifDecisionNavigate;
  r.actor = b;
  ExecuteCmifDecision(&r);
  EXPECT_EQ(r.kind, 0u);
  EXPECT_EQ(r.actor, nullptr);

  // A kind outside 1..4 is only cleared.
  r.kind = 0xFFFFFFFF;
  r.subState = 8;
  ExecuteCmifDecision(&r);
  EXPECT_EQ(r.kind, 0u);
  EXPECT_EQ(r.subState, 0u);

  // An actor no longer under computer control executes nothing.
  QueueCmifActionRequest(s, 2307, 0, 0, 0);
  SetActorCmifControl(a, 0);
  EngineUpdate();
  EXPECT_EQ(a->actionId, 2600);  // still the paired action
  EXPECT_EQ(r.kind, uint32_t(kCmifDecisionAction));
}

TEST_F(CmifSnapshotTest, FlushOnAnEmptyQueueCallsNothingAndRewritesTheSlots) {
  CmifCueQueue q{0, {7, 7, 7, 7, 7}};
  CueServiceScope cues;
  EXPECT_EQ(FlushCmifCueQueue(&q), 1u);
  EXPECT_EQ(cues.service.requestCount, 0u);
  for (int32_t cue : q.cues) EXPECT_EQ(cue, -1);
}

// The pacing timers: period 1 ticks every frame and its phase is 1 on even
// frames; period 4 with rank 1 ticks on 1, 5, 9 and its phase is 1 on 1-4.
TEST_F(CmifSnapshotTest, PacingTimers) {
  struct Case {
    int32_t period, rank, frame;
    uint32_t tick, phase;
  } cases[] = {
      {1, 0, 0, 1, 1},  {1, 0, 1, 1, 0},   {1, 3, 2, 1, 1},   {1, 3, 7, 1, 0},  {4, 1, 1, 1, 1},
      {4, 1, 2, 0, 1},  {4, 1, 4, 0, 1},   {4, 1, 5, 1, 0},   {4, 1, 8, 0, 0},  {4, 1, 9, 1, 1},
      {4, 1, 12, 0, 1}, {10, 3, 13, 1, 0}, {10, 3, 23, 1, 1}, {10, 3, 0, 0, 1},
  };
  for (const Case& c : cases) {
    CmifPeriodicTimer t{c.period, 9, 9};
    gCmifSnapshot.matchFrame = c.frame;
    UpdateCmifPeriodicTimer(&t, c.rank);
    EXPECT_EQ(t.tick, c.tick) << c.period << "/" << c.rank << "@" << c.frame;
    EXPECT_EQ(t.phase, c.phase) << c.period << "/" << c.rank << "@" << c.frame;
  }
  CmifPeriodicTimer kept{1, 7, 8};
  UpdateCmifPeriodicTimer(&kept, -1);
  EXPECT_EQ(kept.tick, 7u);
  EXPECT_EQ(kept.phase, 8u);
}

TEST_F(CmifSnapshotTest, StaggerRankSkipsActorsWithDecisionsOff) {
  Actor* a = AddFighter(0, 1, 0);
  Actor* b = AddFighter(1, 0);
  Actor* c = AddFighter(2, 0);
  Actor* plain = NewHeapObject<Actor>();
  actors_.push_back(plain);
  SetActorTableEntry(3, plain);
  Actor* d = AddFighter(4, 0);
  CmifTakeSnapshot();
  EXPECT_EQ(GetCmifStaggerRank(GetCmifSituationOfTask(FindActorCmifTask(a))), -1);
  EXPECT_EQ(GetCmifStaggerRank(GetCmifSituationOfTask(FindActorCmifTask(b))), 0);
  EXPECT_EQ(GetCmifStaggerRank(GetCmifSituationOfTask(FindActorCmifTask(c))), 1);
  // An actor without a 'CMIF' task is counted.
  EXPECT_EQ(GetCmifStaggerRank(GetCmifSituationOfTask(FindActorCmifTask(d))), 3);
}

TEST_F(CmifSnapshotTest, NearestTargetSearchesSlotsZeroToSix) {
  Actor* a = AddFighter(0, 1);
  Actor* far = AddFighter(1, 0);
  far->position = {900.0f, 0.0f, 0.0f, 1.0f};
  Actor* near = AddFighter(5, 0);
  near->position = {50.0f, 0.0f, 0.0f, 1.0f};
  Actor* same = AddFighter(2, 0);
  same->side = a->side;
  same->position = {1.0f, 0.0f, 0.0f, 1.0f};
  Actor* beyond = AddFighter(7, 0);
  beyond->position = {2.0f, 0.0f, 0.0f, 1.0f};
  CmifTakeSnapshot();
  CmifSituation* s = GetCmifSituationOfTask(FindActorCmifTask(a));
  EXPECT_EQ(FindNearestCmifTarget(s), 5);
  CmifSnapshotAt(5)->roleCode = 1;
  EXPECT_EQ(FindNearestCmifTarget(s), 1);
  CmifSnapshotAt(1)->position.x = 2000.0f;
  EXPECT_EQ(FindNearestCmifTarget(s), -1);
}

// A pass draws the byte table from the index its snapshot took, whatever
// the game thread draws meanwhile, and the writes move the shared index on
// by the pass's draws: the pass's bytes and the index after the join are
// the same whichever thread draws first.
TEST_F(CmifSnapshotTest, APassDrawsTheByteTableFromItsSnapshotsIndex) {
  struct Outcome {
    uint8_t passBytes[3];
    uint8_t gameByte;
    uint8_t indexAfter;
  };
  const auto frame = [](bool gameFirst) {
    RandomByteIndex.store(40);
    CmifTakeSnapshot();
    Outcome o{};
    const auto pass = [&o] {
      tCmifInPass = true;
      for (uint8_t& b : o.passBytes) b = CmifDrawByte();
      tCmifInPass = false;
    };
    if (!gameFirst) pass();
    o.gameByte = NextRandomByte();
    if (gameFirst) pass();
    CmifApplySnapshotWrites();
    o.indexAfter = RandomByteIndex.load();
    return o;
  };
  const Outcome a = frame(false), b = frame(true);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(a.passBytes[k], kRandomByteTable[40 + k]);
    EXPECT_EQ(b.passBytes[k], a.passBytes[k]);
  }
  EXPECT_EQ(a.gameByte, kRandomByteTable[40]);
  EXPECT_EQ(b.gameByte, a.gameByte);
  EXPECT_EQ(a.indexAfter, 44);
  EXPECT_EQ(b.indexAfter, a.indexAfter);
  // Outside a pass a draw takes the shared index's byte.
  RandomByteIndex.store(7);
  EXPECT_EQ(CmifDrawByte(), kRandomByteTable[7]);
  EXPECT_EQ(RandomByteIndex.load(), 8);
}

// In a ladder bout a computer fighter whose slot carries no setting plays
// at the level of its record's place on the ladder: the first record's the
// easiest, the last's the hardest, the others between; a fighter the ladder
// does not hold, no ladder, or another match than a ladder bout, the
// easiest.
TEST_F(CmifSnapshotTest, ActorSetUpGivesAFighterWithoutASettingItsLaddersPlacesLevel) {
  ASSERT_NE(CreateGameDataTables(), nullptr);
  GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, uint32_t(kUnlockSequence));
  constexpr uint32_t kCategories[] = {101, 103, 100};
  std::vector<uint8_t> records(std::size(kCategories) * kRecordTableRecordBytes, 0);
  for (size_t k = 0; k < std::size(kCategories); ++k)
    StoreBE32(records.data() + k * kRecordTableRecordBytes + 4, kCategories[k]);
  RecordTableEntry ladder{0, uint32_t(std::size(kCategories)), records.data()};
  gSlotDataTables->recordTableSet = RecordTableSet{1, &ladder, 0};
  struct Case {
    uint32_t characterCode;
    uint32_t level;
  };
  for (const Case& c :
       {Case{10100, 0}, Case{10300, (kCmifLevels - 1) / 2}, Case{10000, kCmifLevels - 1}, Case{10200, 0}}) {
    SCOPED_TRACE(c.characterCode);
    EXPECT_EQ(CmifLadderLevel(c.characterCode), c.level);
  }
  Actor* a = NewHeapObject<Actor>();
  actors_.push_back(a);
  a->computerControlled = 1;
  SlotData* slot = GetRootSlot(0);
  slot->SetU32(SlotDataLayout::kVariantCode, 10000);
  slot->SetU8(kRootSlotCmifSettingByte, 0);
  SetupActorTasks(&a->taskRoot);
  TaskCMIF* task = FindActorCmifTask(a);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->brain->profile->level, kCmifLevels - 1);
  // A setting of the slot's wins over the ladder.
  slot->SetU8(kRootSlotCmifSettingByte, 1);
  SetupActorTasks(&a->taskRoot);
  EXPECT_EQ(task->brain->profile->level, 1u);
  GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, 0);
  EXPECT_EQ(CmifLadderLevel(10000), 0u);
  GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, uint32_t(kUnlockSequence));
  gSlotDataTables->recordTableSet = RecordTableSet{};
  DeleteGameDataTables();
  EXPECT_EQ(CmifLadderLevel(10000), 0u);
  GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, 0);
}

TEST_F(CmifSnapshotTest, ActorSetUpMakesTheCmifTaskOnceAndHandsItTheSetting) {
  Actor* a = NewHeapObject<Actor>();
  actors_.push_back(a);
  a->rootSlot = 40;  // outside 0..32: root slot 0
  SlotData* slot = GetRootSlot(0);
  slot->SetU8(SlotDataLayout::kSlotByte, 1);
  slot->SetU8(kRootSlotCmifSettingByte, 3);
  SetupActorTasks(&a->taskRoot);  // not a computer actor: no 'CMIF' task
  EXPECT_EQ(FindActorCmifTask(a), nullptr);
  a->computerControlled = 1;
  SetupActorTasks(&a->taskRoot);
  TaskCMIF* task = FindActorCmifTask(a);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->decisionEnabled, 1u);
  EXPECT_EQ(a->taskLinks[kTaskLinkCMIF], task);
  EXPECT_EQ(task->brain->profile->level, 3u);
  slot->SetU8(kRootSlotCmifSettingByte, 1);
  SetupActorTasks(&a->taskRoot);
  EXPECT_EQ(FindActorCmifTask(a), task);  // a second set-up makes none
  EXPECT_EQ(task->brain->profile->level, 1u);
  EXPECT_EQ(a->slotByteWord, 1u);  // and hands the slot byte to the actor
  SetupActorTasks(nullptr);
}

}  // namespace
