// The computer-control manager's thread: one worker that steps the 'CMIF'
// tasks once per frame, in parallel with the rest of the game thread's
// frame. A frame handler (group 27) takes the frame's snapshot and kicks it,
// a job handler (group 91) waits for its pass and copies the pass's writes to
// the actors, so everything after the job phase sees the results of the pass.
// When the game root's online-session word is set the worker steps nothing
// and each task's own frame handler steps it on the game thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/claimed_work.h"
#include "engine/core/engine_thread.h"
#include "engine/core/handlers.h"
#include "runtime/xapi/xapi_types.h"

class CmifManagerThread;
class TaskCMIF;
struct CmifBrain;

inline constexpr HandlerGroup kCmifKickGroup = 27;
inline constexpr HandlerGroup kCmifJoinGroup = 91;
// The worker's update queue slot.
inline constexpr uint32_t kCmifUpdateQueueSlot = 1;

class CmifKickHandler final : public FrameHandler {
 public:
  explicit CmifKickHandler(CmifManagerThread* owner) : FrameHandler(kCmifKickGroup, 1), owner_(owner) {}
  void Run() override;

 private:
  CmifManagerThread* owner_;
};

class CmifJoinHandler final : public JobHandler {
 public:
  explicit CmifJoinHandler(CmifManagerThread* owner) : JobHandler(kCmifJoinGroup, 1), owner_(owner) {}
  void Run() override;

 private:
  CmifManagerThread* owner_;
};

class CmifManagerThread final : public EngineThread {
 public:
  // The worker is created suspended from the given record, with
  // CmifWorkerLoop as its entry; the object becomes the CMIF manager global.
  explicit CmifManagerThread(const ThreadParams* params);
  // Stops the worker and waits for it before the events and handlers go, so
  // no pass can outlive the object; then clears the global.
  ~CmifManagerThread() override;

  CmifKickHandler kickHandler;
  CmifJoinHandler joinHandler;
  HANDLE startEvent = nullptr;  // auto-reset: one signal, one pass
  HANDLE doneEvent = nullptr;   // manual-reset, created signalled
  std::atomic<uint32_t> stopRequested{0};
  // 1 from a kick until the pass's writes reached the actors.
  std::atomic<uint32_t> writesPending{0};
  // The kicked pass: posted by the kick, then taken by the worker or, when
  // takeLatePasses is set and the worker has not begun it by the join, by
  // the game thread (the game sets it; zero keeps every pass on the worker).
  ClaimedWork pass;
  uint32_t takeLatePasses = 0;
};

// Null before the manager is made and after it is destroyed.
extern CmifManagerThread* CmifManager;

// Game thread, frame handler phase: waits for a previous pass that was not
// joined, takes the frame's snapshot, then a pass becomes due.
void CmifManagerKick(CmifManagerThread* manager);
// Job phase: waits until the frame's pass is done (or runs it here, with
// takeLatePasses, when the worker has not begun it), then copies its writes
// to the actors.
void CmifManagerJoin(CmifManagerThread* manager);
// Game thread, after a pass: a debug line for every actor whose brain
// issued a move since the last line (its decisions, as the log
// shows them), with how far its opponent stood when it decided.
void NameCmifMoves();
// The worker thread's entry; its argument is the manager.
DWORD CmifWorkerLoop(void* manager);
void CmifWorkerRun(CmifManagerThread* manager);
// One pass over the snapshot's slots 0..8 (the worker's work; also what a
// test runs in place of the worker).
void CmifRunPass();
// The deleting destructor: bit 0 of flags frees the object's block.
CmifManagerThread* DeleteCmifManagerThread(CmifManagerThread* manager, uint32_t flags);
// Waits until no pass runs (nothing without a manager or from the worker).
// Every change the game thread makes to a brain, its task or the data the
// brains point into waits here first.
void CmifWaitForPass();

// One step of one 'CMIF' task: reads the frame's snapshot only.
void CmifProcessActor(TaskCMIF* task);
void MarkBrainStarted(CmifBrain* brain);
void CmifAnalyseStep(CmifBrain* brain);
