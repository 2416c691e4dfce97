// OnlineThread: the library's worker thread. It calls its callback again
// and again, sleeping the interval after every call, until the callback
// answers 0; a stop request is a flag handed to every call, and the owner
// stops the thread by raising it and polling until the loop has ended.
#pragma once

#include <cstdint>

#include "online/fw_lock.h"
#include "runtime/xapi/xapi_types.h"

// (context, stop-request flag, exit-code word): non-zero to be called again.
using OnlineThreadCallback = uint32_t (*)(void* context, uint32_t stop, uint32_t* exitCode);

class OnlineThread {
 public:
  OnlineThread();           // OnlineThreadCtor
  virtual ~OnlineThread();  // OnlineThreadDtor: does not stop the thread
  OnlineThread(const OnlineThread&) = delete;
  OnlineThread& operator=(const OnlineThread&) = delete;

  uint32_t threadId = 0;
  OnlineThreadCallback callback = nullptr;
  void* context = nullptr;
  uint32_t stopRequested = 0;
  uint32_t running = 0;
  uint32_t created = 0;
  uint32_t interval = 0;
  FwLock lock;
  HANDLE handle = INVALID_HANDLE_VALUE;
};

// 1 when the thread was created; else 0 with the lock released and the
// callback, context and flags cleared. A null name is the default name.
uint32_t OnlineThreadStart(OnlineThread* thread, OnlineThreadCallback callback, void* context,
                           int32_t priority, uint32_t stackSize, const char* name, uint32_t interval);
void OnlineThreadRequestStop(OnlineThread* thread);
uint32_t OnlineThreadIsCreated(OnlineThread* thread);
uint32_t OnlineThreadIsRunning(OnlineThread* thread);
// Stops and joins a created thread (never from the worker itself), then
// clears the object.
void OnlineThreadStop(OnlineThread* thread);
uint32_t OnlineThreadLoop(OnlineThread* thread);
// 1 while the calling thread is this object's worker.
uint32_t OnlineThreadIsCurrent(const OnlineThread* thread);
void SetDebuggerThreadName(uint32_t threadId, const char* name);
