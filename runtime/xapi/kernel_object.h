// Kernel objects behind console handles. Threads, events, files, content
// and enumerators all live in one handle table, so CloseHandle and the wait
// functions work on any of them.
#pragma once

#include <memory>

#include "runtime/xapi/xapi_types.h"

namespace zorn::xapi {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Waits until the object is signalled or `ms` pass (INFINITE: no limit);
  // alertable waits also return WAIT_IO_COMPLETION after running queued
  // completion routines. Objects that cannot be waited on answer WAIT_FAILED.
  virtual DWORD Wait(DWORD ms, bool alertable);
  // Told as CloseHandle begins on the object's handle.
  virtual void BeforeClose() {}
};

// Adds the object to the table and answers its new handle (never null and
// never INVALID_HANDLE_VALUE).
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null for an unknown or closed handle.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}
// Removes the handle; the object lives on while others still hold it.
bool RemoveHandle(HANDLE handle);
size_t OpenHandleCount();

}  // namespace zorn::xapi

// Closes any handle of the table; FALSE with ERROR_INVALID_HANDLE when unknown.
// An error armed with InjectError("CloseHandle", ...) fails the call with that
// error and leaves the handle open.
BOOL CloseHandle(HANDLE handle);
