// The I/O service thread: every 2 ms it lets the file request service work,
// runs at most one queued asynchronous job, and switches the file cache to
// its idle setting once no file work has been done for three seconds.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

inline constexpr uint32_t kIoServiceStackBytes = 0x20000;
inline constexpr uint32_t kIoServiceProcessor = 4;
inline constexpr DWORD kIoServicePassMs = 2;
inline constexpr uint32_t kFileCacheIdleAfterMs = 3000;
inline constexpr uint32_t kNoFileWorkYet = 0xFFFFFFFFu;

class IoServiceThread {
 public:
  IoServiceThread();           // ConstructIoServiceThread
  virtual ~IoServiceThread();  // DestroyIoServiceThread

  HANDLE threadHandle = nullptr;
  DWORD threadId = 0;
  HANDLE eventHandle = nullptr;
};

extern IoServiceThread* gIoServiceThread;

IoServiceThread* DeleteIoServiceThread(IoServiceThread* thread, uint32_t flags);
DWORD IoServiceLoop(void* parameter);
// When the title ends: the (quiet) thread ends and is waited for.
void EndIoServiceThread();
// The idle test of one pass: 1 when the cache may go idle.
uint32_t FileCacheMayIdle(uint32_t now, uint32_t lastIo, bool busy);
// The busy test: a user record in state 2, or a loading memory layout.
bool IoServiceBusy();
// 1 while the thread waits for the game thread's next merge of its update
// queue: it does no more work before that frame.
uint32_t IoServiceAwaitsMerge();
// 1 while the thread parks after every pass of its loop (its queue and the
// async job queue exist and it was not told to go quiet): it then always
// comes to wait for the next merge, with or without work.
uint32_t IoServiceParksEachPass();
