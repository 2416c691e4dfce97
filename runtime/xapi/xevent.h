// Console events and the single-object wait.
#pragma once

#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xapi_types.h"

// Manual-reset events stay signalled until ResetEvent; auto-reset events
// release one waiter and clear themselves. The name is kept for debugging
// only; two events of one name are two events.
HANDLE CreateEvent(void* attributes, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits for a thread (to end) or an event. WAIT_OBJECT_0, WAIT_TIMEOUT, or
// WAIT_FAILED with ERROR_INVALID_HANDLE for an unknown handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
// The same; alertable waits also end with WAIT_IO_COMPLETION after running
// the calling thread's queued completion routines.
DWORD WaitForSingleObjectEx(HANDLE handle, DWORD ms, BOOL alertable);
