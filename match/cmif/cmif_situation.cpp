/*
 * Holds what one computer-controlled actor knows between passes and hands its decision to the game
 * thread through an embedded outbox. The refresh and evaluation steps read the actor through its
 * entry in the frame snapshot, and return early when it has none. Queueing fills one decision
 * record and a short cue list; the outbox handler later executes and empties both. Opponent and
 * event changes go into the snapshot with a write mark, for the copy back to the live actor.
 * Geometry depends on the fast timer's tick, so that timer has to be updated before the
 * evaluation.
 */
#include "match/cmif/cmif_situation.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/thread_heap.h"
#include "match/actors/actor.h"
#include "match/actors/task_cope.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_geometry.h"
#include "match/cmif/cmif_snapshot.h"
#include "match/cmif/task_cmwo.h"
#include "match/cue_service.h"
#include "match/fighter/action_request.h"
#include "match/motion/paired_action.h"

namespace {

constexpr Vector4 kRestVector{kOriginValue, kOriginValue, kOriginValue, kPointW};

// TestThroughA: the TableA entry of (id, second, third) into out; 1 when found.
int32_t TestThroughA(int32_t id, int32_t second, int32_t third, TableAEntry* out) {
  // The casts narrow the key to 16, 8 and 8 bits, so an unset id of -1 is looked up as 65535 and a
  // second or third word of -1 as 255.
  return CopyTableAEntryIdAB(uint16_t(id), uint8_t(second), uint8_t(third), out);
}

}  // namespace

CmifActionOutbox::CmifActionOutbox(uint32_t heap, Actor* owner)
    : FrameHandler(kCmifOutboxGroup, 1), heapIndex(heap), actor(owner) {
  ResetCmifDecisionRecord(&record);
  cueQueue.count = 0;
  for (int32_t& cue : cueQueue.cues) cue = -1;
}

void CmifActionOutbox::Run() { CmifOutboxRun(this); }

// The actor must be stored before the reset runs, because the reset reads the setup word through
// it. The profile, the two position references and the outbox are set here but not by the reset,
// so a later reset keeps them, including a request still pending.
CmifSituation::CmifSituation(Actor* owner, uint32_t heapIndex) : outbox(heapIndex, owner) {
  profile = nullptr;
  fastTimer = {1, 1, 0};
  slowTimer = {1, 1, 0};
  actorRotation = actorPosition = opponentRotation = opponentPosition = kRestVector;
  for (int i = 0; i < 3; ++i) actionTriple[i] = previousTriple[i] = -1;
  actorPositionRef = opponentPositionRef = nullptr;
  actor = owner;
  ResetCmifSituation(this);
}

uint16_t CmifEntryStartMark(const CmifSituation* s) {
  return LoadBE16(s->actionEntry.bytes + kCmifEntryStartMark);
}
uint16_t CmifEntryEndMark(const CmifSituation* s) {
  return LoadBE16(s->actionEntry.bytes + kCmifEntryEndMark);
}
uint16_t CmifEntryActionClass(const CmifSituation* s) {
  return LoadBE16(s->actionEntry.bytes + kCmifEntryActionClass);
}

void ResetCmifSituation(CmifSituation* s) {
  s->snapshotOpponent = nullptr;
  s->opponent = nullptr;
  s->setupWord = s->actor != nullptr ? s->actor->setupWord : 0;
  s->cmwoPayload = GetCmwoPayload();
  // This acts on the payload returned by the global getter, so resetting a situation has an effect
  // outside its own fields.
  if (s->cmwoPayload != nullptr) s->cmwoPayload->ResetHook();
  // With period 1 the timer ticks on every update that has a valid rank, and starting with the
  // tick set lets geometry run even before the first update. The slow timer's period of 10 gives
  // one tick in ten frames.
  s->fastTimer.phase = 0;
  s->fastTimer.period = 1;
  s->fastTimer.tick = 1;
  s->slowTimer = {10, 1, 0};
  s->distance = kOriginValue;
  s->facingSteps = s->referenceSteps = 0;
  s->facingWide = s->facedByOpponent = s->facingNarrowest = s->facingNarrow = s->inFrontOfOpponent = 0;
  s->actorThirdStateByte = s->opponentThirdStateByte = 0;
  s->wideWordA = s->wideWordB = 0;
  s->actorFirstStateByte = s->opponentFirstStateByte = s->actorSecondStateByte = s->opponentSecondStateByte =
      0;
  s->actorSide = s->opponentSide = s->actorCorner = s->opponentCorner = 0;
  s->actorSideRef = s->opponentSideRef = s->actorCornerRef = s->opponentCornerRef = 0;
  s->actorRotation = s->actorPosition = s->opponentRotation = s->opponentPosition = s->forwardProbe =
      kRestVector;
  s->eventLatch = 0;
  std::memset(s->actionEntry.bytes, 0, sizeof s->actionEntry.bytes);
  s->actorStopByte = s->previousStopByte = s->markTime = s->markWord = 0;
  s->opponentTargetIndex = -1;
  s->alwaysOn = 1;  // ReturnTrue
  for (int i = 0; i < 3; ++i) s->actionTriple[i] = s->previousTriple[i] = -1;
  s->targetIndex = -1;
  s->started = 0;
  s->tailWord = 0;
  s->flagA = 0;
  s->flagB = 0;
}

void DestroyCmifSituation(CmifSituation* situation) { situation->~CmifSituation(); }

void MarkCmifSituationStarted(CmifSituation* situation) { situation->started = 1; }

CmifActorSnapshot* CmifSituationSnap(const CmifSituation* situation) {
  return CmifSnapshotOf(situation->actor);
}

// An event lives for two calls. The first call that sees the flag only sets the latch; the next
// clears the latch and the event in the snapshot and marks it for the copy back. That second call
// returns before looking at the flag, so an event raised in between is cleared with the old one.
void LatchActorEventFlag(CmifSituation* s) {
  CmifActorSnapshot* snap = CmifSituationSnap(s);
  if (snap == nullptr) return;
  if (s->eventLatch != 0) {
    s->eventLatch = 0;
    snap->eventSource = -1;
    snap->eventFlag = 0;
    snap->wroteEvent = 1;
  }
  if (snap->eventFlag != 0) s->eventLatch = 1;
}

void SetCmifOpponent(CmifSituation* s, int32_t index) {
  // The index comes from actor words and targets: outside the table nothing changes.
  if (index < 0 || index >= kActorTableSize) return;
  // An empty slot gives a null entry, which is stored like any other and leaves the situation
  // without an opponent.
  Actor* entry = gCmifSnapshot.actors[index].actor;
  CmifActorSnapshot* snap = CmifSituationSnap(s);
  if (snap != nullptr) {
    snap->opponentIndex = index;
    snap->opponent = entry;
    snap->wroteOpponent = 1;
  }
  s->opponent = entry;
}

void ClearCmifTarget(CmifSituation* situation) { situation->targetIndex = -1; }

uint32_t CmifHasTarget(const CmifSituation* situation) { return situation->targetIndex != -1 ? 1u : 0u; }

uint32_t OpponentRetargeted(const CmifSituation* s) {
  if (s->opponent == nullptr) return 1;
  const CmifActorSnapshot* opponent = CmifSnapshotOf(s->opponent);
  // An opponent missing from the snapshot counts as targeting -1, which equals the reset value of
  // the remembered index and so reports no change. Having no opponent at all reports 1.
  const int32_t index = opponent != nullptr ? opponent->opponentIndex : -1;
  return index != s->opponentTargetIndex ? 1u : 0u;
}

uint32_t FlushCmifCueQueue(CmifCueQueue* queue) {
  for (int32_t i = 0; i < queue->count && i < kCmifCueQueueSize; ++i) {
    CueCallB(uint32_t(queue->cues[i]));
  }
  queue->count = 0;
  // Unused slots go back to -1, the state the constructor sets up.
  for (int32_t& cue : queue->cues) cue = -1;
  return 1;
}

void ResetCmifDecisionRecord(CmifDecisionRecord* r) {
  r->kind = kCmifDecisionNone;
  r->actor = nullptr;
  r->actionId = r->subState = r->param = 0;
  r->valueA = kCmifDefaultFloat;
  r->secondActor = 0;
  r->secondRequest = r->secondSubState = r->secondParam = 0;
  r->valueB = kCmifDefaultFloat;
  r->flag = 0;
}

// Each field is written, so nothing of an earlier two-actor or paired request survives in the
// record.
void QueueCmifActionRequest(CmifSituation* s, uint32_t actionId, uint32_t subState, uint32_t param,
                            uint32_t flag) {
  CmifDecisionRecord& r = s->outbox.record;
  r.kind = kCmifDecisionAction;
  r.actor = s->actor;
  r.actionId = actionId;
  r.subState = subState;
  r.param = param;
  r.valueA = kCmifDefaultFloat;
  r.secondActor = 0;
  r.secondRequest = r.secondSubState = r.secondParam = 0;
  r.valueB = kCmifDefaultFloat;
  r.flag = flag;
}

void QueueCmifCue(CmifSituation* s, int32_t cueId) {
  CmifCueQueue& q = s->outbox.cueQueue;
  // With a count of 4 the cue takes the last slot and the count becomes 5; from then on cues are
  // dropped until the flush.
  if (q.count < 0 || q.count >= kCmifCueQueueSize) return;
  q.cues[q.count++] = cueId;
}

void ExecuteCmifDecision(CmifDecisionRecord* r) {
  switch (r->kind) {
    case kCmifDecisionNavigate:
      ForwardToManageYNavTask(r->actor, 1);
      break;
    case kCmifDecisionAction:
      if (r->actor != nullptr)
        PostMotionRequest(r->actor, r->actionId, int32_t(r->subState), int32_t(r->param), r->valueA);
      break;
    case kCmifDecisionMotion:
      // A paired action: the actor starts it with the partner the record's
      // extra word names.
      StartPairedActionPlain(r->actor, reinterpret_cast<Actor*>(r->secondActor), r->actionId);
      break;
    case kCmifDecisionTwoActions: {
      if (r->actor != nullptr)
        PostMotionRequest(r->actor, r->actionId, int32_t(r->subState), int32_t(r->param), r->valueA);
      // The two halves are independent: a null first actor does not stop the second request.
      auto* second = reinterpret_cast<Actor*>(r->secondActor);
      if (second != nullptr)
        PostMotionRequest(second, r->secondRequest, int32_t(r->secondSubState), int32_t(r->secondParam),
                          r->valueB);
      break;
    }
    default:
      break;
  }
  // The reset follows every kind, even an unknown one or a request skipped for a null actor, so a
  // record is executed at most once.
  ResetCmifDecisionRecord(r);
}

void CmifOutboxRun(CmifActionOutbox* outbox) {
  // While the actor is missing or inactive the record and cues stay queued, and a later run
  // executes whatever is there by then.
  if (outbox->actor == nullptr || outbox->actor->active().load() == 0) return;
  const uint32_t previous = GetThreadHeap();
  // The requests and cues run with the outbox's heap selected for this thread; the previous one
  // must be put back for whatever runs next on it.
  SetThreadHeap(outbox->heapIndex);
  ExecuteCmifDecision(&outbox->record);
  FlushCmifCueQueue(&outbox->cueQueue);
  SetThreadHeap(previous);
}

void RefreshCmifSituation(CmifSituation* s) {
  // Clearing first keeps the data of an earlier action from lingering when the actor has no
  // snapshot; the mark readers then return 0.
  std::memset(s->actionEntry.bytes, 0, sizeof s->actionEntry.bytes);
  const CmifActorSnapshot* snap = CmifSituationSnap(s);
  if (snap == nullptr) return;
  TestThroughA(snap->actionId, snap->actionSubState, snap->actionParam, &s->actionEntry);
  // This is a one-way latch here: frame 0 does not set it, and a later return to frame 0 does not
  // clear it.
  if (s->started == 0 && gCmifSnapshot.matchFrame > 0) s->started = 1;
}

void CmifEvaluateGeometry(CmifSituation* s) {
  if (s->fastTimer.tick != 0) UpdateCmifGeometry(s);
  const CmifActorSnapshot* snap = CmifSituationSnap(s);
  if (snap == nullptr) return;
  const int32_t now[3] = {snap->actionId, snap->actionSubState, snap->actionParam};
  // The previous triple moves only on a change. Going from (100, 0, 0) to (200, 1, 0) stores (100,
  // 0, 0) as previous, and it stays so while the new action lasts. The first evaluation after a
  // reset leaves -1 in all three.
  if (now[0] != s->actionTriple[0] || now[1] != s->actionTriple[1] || now[2] != s->actionTriple[2]) {
    for (int i = 0; i < 3; ++i) s->previousTriple[i] = s->actionTriple[i];
  }
  for (int i = 0; i < 3; ++i) s->actionTriple[i] = now[i];
}

void UpdateCmifPeriodicTimer(CmifPeriodicTimer* timer, int32_t rank) {
  if (rank < 0) return;
  const int32_t p = timer->period;
  if (p < 1) return;  // a period below 1 is never set: the timer stays as it is
  const int32_t now = gCmifSnapshot.matchFrame;
  // The rank spreads actors over the period. With period 10 and rank 13 the offset is 3, so the
  // tick falls on frames 3, 13 and 23.
  const int32_t offset = rank % p;
  timer->tick = offset == now % p ? 1u : 0u;
  // In the same example the phase is 1 on frames 3 to 12, 0 on 13 to 22 and 1 again from 23.
  // Frames 0 to 2 give a negative remainder, which is below the period, so they read 1 as well.
  timer->phase = (now - offset) % (2 * p) < p ? 1u : 0u;
}
