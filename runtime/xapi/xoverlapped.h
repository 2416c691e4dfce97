// Overlapped operations that stay pending for a number of polls. A stand-in
// that issues an operation with an overlapped record may leave it pending
// (status ERROR_IO_PENDING) when a test scripted polls for its call name;
// every poll of the system's clock (XNotifyGetNext, or a test calling
// PollPendingOperations) counts one down, and the last one stores the
// result: status and extended error = the error, second word = the count.
// The owner of a record still pending cancels it (XCancelOverlapped) before
// the record goes away.
#pragma once

#include <string_view>

#include "runtime/xapi/xapi_types.h"

namespace zorn::xapi {

// The next operations of the named call stay pending for `polls` polls
// (0: they complete when issued). Kept until changed or reset.
void SetPendingPolls(std::string_view api, int polls);
int PendingPollsFor(std::string_view api);

// Completes the record now, or after the call's scripted polls.
void CompleteOverlapped(std::string_view api, OVERLAPPED* overlapped, DWORD error, DWORD count);
// One poll: pending operations count down; those at 0 complete.
void PollPendingOperations();
// Forgets a pending operation of the record; false when none was pending.
bool CancelPendingOperation(const OVERLAPPED* overlapped);
size_t PendingOperationCount();
// Drops every script and pending operation (tests).
void ResetPendingOperations();

}  // namespace zorn::xapi
