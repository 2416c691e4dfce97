// The computer-control manager's thread: one worker that steps the 'CMIF'
// tasks once per frame, in parallel with the rest of the game thread's
// frame. A frame handler kicks it, a job handler waits for its pass, so
// everything after the job phase sees the pass's results.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/engine_thread.h"
#include "engine/core/handlers.h"
#include "runtime/xapi/xapi_types.h"

class CmifManagerThread;

inline constexpr HandlerGroup kCmifKickGroup = 27;
inline constexpr HandlerGroup kCmifJoinGroup = 91;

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
};

// Null before the manager is made and after it is destroyed.
extern CmifManagerThread* CmifManager;

// Game thread, frame handler phase: a pass becomes due.
void CmifManagerKick(CmifManagerThread* manager);
// Job phase: waits until the frame's pass is done.
void CmifManagerJoin(CmifManagerThread* manager);
// The worker thread's entry; its argument is the manager.
DWORD CmifWorkerLoop(void* manager);
void CmifWorkerRun(CmifManagerThread* manager);
// The deleting destructor: bit 0 of flags frees the object's block.
CmifManagerThread* DeleteCmifManagerThread(CmifManagerThread* manager, uint32_t flags);
