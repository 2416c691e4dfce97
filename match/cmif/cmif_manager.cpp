#include "match/cmif/cmif_manager.h"

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/core/thread_update_queue.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/cmif/cmif_brain.h"
#include "match/cmif/cmif_content.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_random.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"
#include "match/cmif/task_cmif.h"
#include "match/cmif/task_cmwo.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"

CmifManagerThread* CmifManager = nullptr;

namespace {

// The online-session word of the game root part, read where it lies.
uint32_t SyncMode() { return GetGameRoot() != nullptr ? GetGameRootPart()->onlineSessionWord : 0; }

// The pass reads the content the deciders are bound to while holding the
// content set's lock, so a rebuild or a refill never changes it under the
// pass.
class PassDataLock {
 public:
  PassDataLock() {
    CmifService* service = gCmifSnapshot.service;
    set_ = service != nullptr ? service->contentSet : nullptr;
    if (set_ != nullptr) EnterCmifLock(&set_->lock);
  }
  ~PassDataLock() {
    if (set_ != nullptr) LeaveCmifLock(&set_->lock);
  }
  PassDataLock(const PassDataLock&) = delete;
  PassDataLock& operator=(const PassDataLock&) = delete;

 private:
  CmifContentSet* set_;
};

}  // namespace

void CmifKickHandler::Run() { CmifManagerKick(owner_); }
void CmifJoinHandler::Run() { CmifManagerJoin(owner_); }

CmifManagerThread::CmifManagerThread(const ThreadParams* params) : kickHandler(this), joinHandler(this) {
  if (params == nullptr) {
    EngineLog().error(LOGLINE_CMIF_MANAGER_THREAD " has no thread parameters; no thread is made");
  } else {
    // The worker always runs the manager's own loop: its argument is the manager.
    ThreadParams p = *params;
    p.entry = &CmifWorkerLoop;
    CreateThreadObject(this, &p);
  }
  startEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  doneEvent = CreateEvent(nullptr, TRUE, TRUE, nullptr);
  CmifManager = this;
}

CmifManagerThread::~CmifManagerThread() {
  stopRequested.store(1, std::memory_order_release);
  if (threadHandle != nullptr) {
    // A worker never resumed is let run so that it can see the stop.
    ResumeThread(threadHandle);
    SetEvent(startEvent);
    WaitForSingleObject(threadHandle, INFINITE);
  }
  // Writes of a pass never joined are dropped: the actors may be gone by now.
  writesPending.store(0);
  CloseHandle(doneEvent);
  CloseHandle(startEvent);
  doneEvent = nullptr;
  startEvent = nullptr;
  if (CmifManager == this) CmifManager = nullptr;
  // The handlers leave the dispatcher, then the thread base closes its handles.
}

void CmifManagerKick(CmifManagerThread* manager) {
  if (manager->threadHandle != nullptr) {
    // A pass that was never joined ends before its snapshot is replaced.
    WaitForSingleObject(manager->doneEvent, INFINITE);
  }
  if (manager->writesPending.exchange(0) != 0) CmifApplySnapshotWrites();
  CmifTakeSnapshot();
  if (manager->threadHandle == nullptr) return;
  manager->writesPending.store(1);
  ResetEvent(manager->doneEvent);
  manager->pass.Post();
  SetEvent(manager->startEvent);
}

void CmifManagerJoin(CmifManagerThread* manager) {
  if (manager->takeLatePasses != 0 && manager->threadHandle != nullptr && manager->pass.Claim()) {
    // The worker has not begun the pass: waiting for the host to wake it
    // would cost more than the pass. The pass reads only its snapshot, so
    // it decides the same here; a worker waking late finds nothing to do.
    if (SyncMode() == 0) CmifRunPass();
    manager->pass.Finish();
    SetEvent(manager->doneEvent);
  }
  WaitForSingleObject(manager->doneEvent, INFINITE);
  if (manager->writesPending.exchange(0) != 0) CmifApplySnapshotWrites();
  NameCmifMoves();
}

void NameCmifMoves() {
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    const CmifActorSnapshot& snap = gCmifSnapshot.actors[k];
    // The snapshot's actor may have left its slot and been deleted since
    // the kick (the fighters placed again): only an actor still in its
    // table slot is read, and only its current task.
    if (snap.actor == nullptr || GetActorTableEntry(k) != snap.actor) continue;
    TaskCMIF* task = FindActorCmifTask(snap.actor);
    if (task == nullptr || task != snap.cmifTask || task->brain == nullptr || task->brain->profile == nullptr)
      continue;
    const CmifInputRecord* record = task->brain->profile->profileBlock;
    if (record == nullptr || record->issueCount == task->namedIssues) continue;
    task->namedIssues = record->issueCount;
    // The distance is the pass's own, from the situation it decided on.
    const CmifSituation* situation = task->brain->situation;
    if (record->moveCode != 0)
      EngineLog().debug(LOGLINE_CMIF_ISSUES_MOVE({}) "{}" LOGLINE_CMIF_COMMAND
                                                     "{}){}" LOGLINE_CMIF_OPPONENT_AWAY
                                                     "{:.1f}" LOGLINE_CMIF_AWAY,
                        snap.cmifSide, record->moveCode, record->commandIndex, ScriptFrameNote(),
                        situation != nullptr ? situation->distance : kOriginValue);
  }
}

DWORD CmifWorkerLoop(void* manager) {
  RegisterHeapThread(GetCurrentThreadId());
  CmifWorkerRun(static_cast<CmifManagerThread*>(static_cast<EngineThread*>(manager)));
  return 0;
}

thread_local bool tCmifInPass = false;

void CmifRunPass() {
  PassDataLock lock;
  // Mended: the pass drew the shared byte table wherever the game thread's
  // own draws of the frame had taken its index, so a frame came out one way
  // or another by which thread ran first; it draws from the snapshot's.
  tCmifInPass = true;
  for (CmifActorSnapshot& snap : gCmifSnapshot.actors) {
    if (snap.actor == nullptr || snap.cmifTask == nullptr) continue;
    CmifProcessActor(snap.cmifTask);
  }
  tCmifInPass = false;
}

void CmifWorkerRun(CmifManagerThread* manager) {
  SetThreadHeap(0);
  // Handlers built by a pass wait here for the game thread's next merge.
  ThreadUpdateQueue* queue = NewHeapObject<ThreadUpdateQueue>(kCmifUpdateQueueSlot);
  for (;;) {
    WaitForSingleObject(manager->startEvent, INFINITE);
    if (manager->stopRequested.load(std::memory_order_acquire) != 0) break;
    if (!manager->pass.Claim()) continue;  // the game thread ran it
    if (SyncMode() == 0) CmifRunPass();
    manager->pass.Finish();
    SetEvent(manager->doneEvent);
  }
  // A join still waiting must not hang on a worker that has gone.
  SetEvent(manager->doneEvent);
  DeleteThreadUpdateQueue(queue, 1);
}

CmifManagerThread* DeleteCmifManagerThread(CmifManagerThread* manager, uint32_t flags) {
  return DeleteHeapObject(manager, flags);
}

void CmifWaitForPass() {
  CmifManagerThread* manager = CmifManager;
  if (manager == nullptr || manager->threadHandle == nullptr || manager->doneEvent == nullptr) return;
  if (GetCurrentThreadId() == manager->threadId) return;
  WaitForSingleObject(manager->doneEvent, INFINITE);
}

void MarkBrainStarted(CmifBrain* brain) {
  if (brain->situation != nullptr) MarkCmifSituationStarted(brain->situation);
}

void CmifAnalyseStep(CmifBrain* brain) {
  if (brain->situation == nullptr) return;
  LatchActorEventFlag(brain->situation);
  RefreshCmifSituation(brain->situation);
}

void CmifProcessActor(TaskCMIF* task) {
  if (task == nullptr) return;
  CmifActorSnapshot* snap = CmifSnapshotOf(task->actor);
  if (snap == nullptr || snap->cmifControl == 0) return;
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(task->heapIndex);
  const CmifFrameSnapshot& frame = gCmifSnapshot;
  const bool mode = frame.gameMode == kCmifGameModeA || frame.gameMode == kCmifGameModeB;
  // The introduction, the round break and a ground engagement hold the
  // fighter (its embedded hold word): the computer leaves it alone then as
  // it does while the actor's blocking word is set, or its presses would
  // pick the break's choices for it and walk it about between the rounds.
  if (mode && frame.interruptCode == 0 && snap->controlLock == 0 && snap->matchHold == 0) {
    if (frame.matchFrame == 1 && task->brain != nullptr) MarkBrainStarted(task->brain);
    if (frame.cmwo != nullptr) frame.cmwo->pendingWord = 0;
    if (task->holdWord == 0 && task->brain != nullptr) {
      CmifAnalyseStep(task->brain);
      if (task->decisionEnabled != 0) CmifDecisionStep(task->brain);
    }
  }
  SetThreadHeap(previous);
}

void CmifInlineRun(TaskCMIF* task) {
  if (SyncMode() == 0) return;
  {
    PassDataLock lock;
    CmifProcessActor(task);
  }
  // On the game thread the pass's writes reach the actor at once.
  if (CmifActorSnapshot* snap = CmifSnapshotOf(task->actor)) CmifApplyActorWrites(snap);
}
