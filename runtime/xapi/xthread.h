// Console threads: real host threads behind console handles, with the
// console's ids, suspended creation, processor numbers, alertable sleeps and
// one thread-local word per thread.
#pragma once

#include <cstddef>
#include <string>

#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xapi_types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

inline constexpr DWORD CREATE_SUSPENDED = 4;

inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// The console has six hardware threads, numbered 0 to 5.
inline constexpr DWORD kHardwareThreadCount = 6;

// Creates a thread that runs entry(parameter). With CREATE_SUSPENDED in
// flags the thread runs nothing until ResumeThread; its id (non-zero) is
// valid and written to *threadId at once either way. The handle is signalled
// when the thread ends. Attributes and stack size are accepted and ignored.
// When the host cannot make the thread (or a test injected an error for
// "CreateThread"), the answer is a null handle and GetLastError tells why
// (ERROR_NOT_ENOUGH_MEMORY from the host); nothing is thrown.
HANDLE CreateThread(void* attributes, size_t stackSize, LPTHREAD_START_ROUTINE entry, void* parameter,
                    DWORD flags, DWORD* threadId);
// Lowers the suspend count by one; the thread starts when it reaches 0.
// Answers the previous count, or 0xFFFFFFFF for a handle that is no thread.
DWORD ResumeThread(HANDLE thread);
// Records the priority (the host scheduler is left alone); FALSE for a
// handle that is no thread.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// Records the hardware thread the thread is pinned to. Answers the previous
// processor; a processor above 5 or a handle that is no thread fails with
// 0xFFFFFFFF and changes nothing. Host threads are not pinned.
DWORD SetThreadProcessor(HANDLE thread, DWORD processor);
DWORD GetThreadProcessor(HANDLE thread);
// Ends the calling thread (created by CreateThread) with the exit code; it
// unwinds the thread's stack and does not return.
[[noreturn]] void ExitThread(DWORD exitCode);
// FALSE for a handle that is no thread; STILL_ACTIVE while it runs.
inline constexpr DWORD STILL_ACTIVE = 0x103;
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

DWORD GetCurrentThreadId();

void Sleep(DWORD ms);
// Alertable sleeps run the completion routines queued for the calling
// thread (asynchronous read completions) and then return
// WAIT_IO_COMPLETION at once; otherwise 0 after the full time.
DWORD SleepEx(DWORD ms, BOOL alertable);

// The calling thread's own thread-local word; null until set.
void* GetThreadLocalWord();
void SetThreadLocalWord(void* value);

// The debugger's thread-naming convention (the console raises exception
// 0x406D1388 with {0x1000, name, thread id, 0}): the host call records the
// name for the thread id and names the host thread when it is the caller.
inline constexpr DWORD kThreadNameException = 0x406D1388;
void SetThreadDebuggerName(DWORD threadId, const char* name);

namespace zorn::xapi {
// The last name given to the thread id ("" when none).
std::string ThreadDebuggerName(DWORD threadId);
}  // namespace zorn::xapi
