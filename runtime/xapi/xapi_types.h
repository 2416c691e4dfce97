// Basic types, constants and shared machinery of the console system API
// stand-in. The game calls the console functions by their own names in the
// global namespace; the stand-in's inner helpers live in zorn::xapi.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/host_roots.h"

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using HANDLE = void*;
using X_STATUS = uint32_t;  // console status value; >= 0x40000000 (unsigned) is a failure
using X_RESULT = uint32_t;  // Win32-style error code returned by the system UI / content calls
using HRESULT_T = int32_t;  // HRESULT-style result; negative is a failure

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t(0));
inline constexpr DWORD INFINITE = 0xFFFFFFFFu;

inline constexpr bool XFailed(X_STATUS status) { return status >= 0x40000000u; }

// Win32 error codes the stand-in reports through GetLastError and results.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_CRC = 23;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_HANDLE_EOF = 38;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_IO_INCOMPLETE = 996;
inline constexpr DWORD ERROR_IO_PENDING = 997;
inline constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;
inline constexpr DWORD ERROR_NOT_FOUND = 1168;
inline constexpr DWORD ERROR_CANCELLED = 1223;
inline constexpr DWORD ERROR_FUNCTION_FAILED = 1627;

// Wait results.
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_IO_COMPLETION = 0xC0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

struct LARGE_INTEGER {
  LONGLONG QuadPart = 0;
};

// Asynchronous I/O record, in the console's field order.
struct OVERLAPPED {
  uintptr_t Internal = 0;      // status of the operation
  uintptr_t InternalHigh = 0;  // bytes transferred
  DWORD Offset = 0;
  DWORD OffsetHigh = 0;
  HANDLE hEvent = nullptr;
  DWORD dwExtendedError = 0;  // the extended error of a completed operation
};
using LPOVERLAPPED_COMPLETION_ROUTINE = void (*)(DWORD errorCode, DWORD bytesTransferred,
                                                 OVERLAPPED* overlapped);

DWORD GetLastError();
void SetLastError(DWORD error);

namespace zorn::xapi {

// The host folders behind the console's volumes; set by the runtime's Setup,
// read by the file, content and cache stand-ins.
void SetRoots(const HostRoots& roots);
HostRoots Roots();

// Test scripting: after `skip` calls of the named API that do their work,
// the next `count` calls fail with `error` instead. TakeInjectedError
// answers 0 when nothing is armed for the name (or the call is skipped).
void InjectError(std::string_view api, DWORD error, int count = 1, int skip = 0);
DWORD TakeInjectedError(std::string_view api);
void ClearInjectedErrors();

// Test hook for tests that run the program as a process: the variable
// ZORN_TEST_INJECT_ERRORS, read once at the first TakeInjectedError, arms
// errors as InjectError does. Entries are separated by ',' and read
// "api:error[:count[:skip]]" (numbers in decimal); a malformed entry is
// ignored here, and the start-up refuses a text that holds one
// (InjectErrorsFault).
inline constexpr const char* kInjectErrorsVariable = "ZORN_TEST_INJECT_ERRORS";
// Arms the entries of such a text; answers how many were armed.
int InjectErrorsFromText(std::string_view text);
// What is wrong with such a text (its first malformed entry named), or
// empty when every entry is one.
std::string InjectErrorsFault(std::string_view text);

// The calling host thread's console thread id: non-zero, fixed for the
// thread's life and unique among live threads (GetCurrentThreadId answers it).
uint32_t CurrentThreadId();

// Completion routines queued for a thread run on that thread during its next
// alertable wait (SleepEx with alertable set), in queue order.
void QueueApc(uint32_t threadId, std::function<void()> routine);
// Runs the calling thread's queued routines; answers how many ran.
int RunPendingApcs();
// Waits up to `ms` milliseconds for a routine to be queued for the calling
// thread (INFINITE: no limit) and runs all that are queued; answers how
// many ran (0 on time-out).
int WaitForApcs(DWORD ms);

}  // namespace zorn::xapi
