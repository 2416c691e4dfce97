// Engine threads: every long-lived engine thread is created suspended from
// its ThreadParams record, so that its creator can register it (frame
// barrier, job workers) before it runs; ResumeEngineThread starts it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "runtime/xapi/xthread.h"

class EngineThread;

struct ThreadParams {
  uint32_t stackSize;
  LPTHREAD_START_ROUTINE entry;  // receives the EngineThread object
  uint32_t processor;            // hardware thread 0 to 5
  int32_t priority;
  const char* eventName;
};

// Bytes of thread stack engine threads may still take; bookkeeping only.
extern std::atomic<int32_t> ThreadStackBudget;
int32_t SetThreadStackBudget(int32_t bytes);

class EngineThread {
 public:
  // An object with no thread yet (for CreateThreadObject by its owner).
  EngineThread();
  // StartThread: creates the console thread, suspended.
  explicit EngineThread(const ThreadParams* params);
  // CloseEngineThread: closes the event and the thread handle; the thread
  // itself is neither waited for nor ended.
  virtual ~EngineThread();

  EngineThread(const EngineThread&) = delete;
  EngineThread& operator=(const EngineThread&) = delete;

  HANDLE threadHandle = nullptr;
  uint32_t threadId = 0;
  HANDLE eventHandle = nullptr;
};

void CreateThreadObject(EngineThread* thread, const ThreadParams* params);
void ResumeEngineThread(EngineThread* thread);
EngineThread* DeleteEngineThread(EngineThread* thread, uint32_t flags);
