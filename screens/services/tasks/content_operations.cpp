// The task manager's content operations: enumerate the user's packages,
// open and close one at a time, and the names of their roots and files.
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/text/string_utils.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xdevice.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_task_manager.h"

namespace {

// A begin the platform answered at once without taking the record leaves
// the record completed with that answer, so its poll ends (as failed)
// instead of reading a stale status.
void FailContentRecordAtOnce(OVERLAPPED* overlapped, DWORD answer) {
  // With no bytes or items reported, nothing from the record's previous use can pass for this
  // operation's result.
  overlapped->InternalHigh = 0;
  overlapped->dwExtendedError = answer;
  // The polls compare Internal with kOperationPending. An immediate answer of 0 becomes
  // ERROR_FUNCTION_FAILED here, so it does not read as success, while any other answer is kept as
  // it is.
  overlapped->Internal = answer != 0 ? answer : ERROR_FUNCTION_FAILED;
}

}  // namespace

int32_t SystemTaskManager::BeginContentEnumeration() {
  // Without a profile manager the sign-in check is skipped. A refusal returns before any member
  // changes, so the previous listing stays usable.
  if (gProfileManager != nullptr &&
      IsProfileUserOnLive(gProfileManager, static_cast<int32_t>(userIndex)) == 0) {
    EngineLog().debug("content enumeration refused: user {} is not signed in online", userIndex);
    return 0;
  }
  contentIdle = 0;
  if (XamContentCreateEnumerator(userIndex, 0, kContentTypePackage, 0, kContentListRecords,
                                 &enumerationBufferSize, &enumerationHandle) != 0)
    return 0;
  itemCount = 0;
  const DWORD answer =
      XamEnumerate(enumerationHandle, 0, contentList, kContentListBytes, nullptr, &contentOverlapped);
  // An immediate refusal still returns 1. The caller polls as usual, and that poll closes the
  // enumerator handle and leaves itemCount at 0.
  if (answer != kOperationPending) FailContentRecordAtOnce(&contentOverlapped, answer);
  return 1;
}

int32_t SystemTaskManager::PollContentEnumeration() {
  // Once an enumeration has ended, further polls stop here, so the handle is closed only once.
  if (contentIdle == 1) return 0;
  if (contentOverlapped.Internal == kOperationPending) return 1;
  if (XGetOverlappedResult(&contentOverlapped, nullptr, TRUE) == 0) {
    // The platform's count is trusted no further than the list it filled.
    const uintptr_t written = contentOverlapped.InternalHigh;
    itemCount = written < kContentListRecords ? static_cast<uint32_t>(written) : kContentListRecords;
  }
  CloseHandle(enumerationHandle);
  enumerationHandle = nullptr;
  contentIdle = 1;
  EngineLog().debug(LOGLINE_CONTENT_LISTED({}), itemCount);
  return 0;
}

int32_t SystemTaskManager::BeginOpenContent(int32_t index) {
  currentItem = static_cast<uint32_t>(index);
  // Cleared before the attempt, so a failed open cannot inherit the success of the package opened
  // before it.
  contentOpen = 0;
  char rootName[kContentRootNameBytes];
  std::snprintf(rootName, sizeof(rootName), kContentRootNamePattern, index);
  // An index outside the list names no record: refused at once.
  if (index < 0 || static_cast<uint32_t>(index) >= kContentListRecords) {
    // The bound is the capacity of contentList, not itemCount. The failed record lets
    // PollOpenContent end with contentOpen still 0, even for a caller that ignores the 0 returned
    // here.
    FailContentRecordAtOnce(&contentOverlapped, ERROR_INVALID_PARAMETER);
    return 0;
  }
  const DWORD answer = XamContentCreateEx(userIndex, rootName, &contentList[index], kContentOpenExisting,
                                          nullptr, nullptr, 0, 0, &contentOverlapped);
  if (answer == kOperationPending) return 1;
  FailContentRecordAtOnce(&contentOverlapped, answer);
  return 0;
}

int32_t SystemTaskManager::PollOpenContent() {
  if (contentOverlapped.Internal == kOperationPending) return 1;
  if (XGetOverlappedResult(&contentOverlapped, nullptr, TRUE) == 0) contentOpen = 1;
  return 0;
}

uint32_t SystemTaskManager::IsContentOpen() { return contentOpen; }

// Enumerating, opening and closing share contentOverlapped, so each must be polled to its end
// before the next begins. The result is 1 even for a refused close, which the next poll then ends.
int32_t SystemTaskManager::BeginCloseContent(int32_t index) {
  currentItem = static_cast<uint32_t>(index);
  char rootName[kContentRootNameBytes];
  FormatContentRootName(index, rootName);
  const DWORD answer = XamContentClose(rootName, &contentOverlapped);
  if (answer != kOperationPending) FailContentRecordAtOnce(&contentOverlapped, answer);
  return 1;
}

int32_t SystemTaskManager::PollCloseContent() {
  if (contentOverlapped.Internal == kOperationPending) return 1;
  // The result is dropped: a failed close counts as finished, just like a successful one.
  XGetOverlappedResult(&contentOverlapped, nullptr, TRUE);
  return 0;
}

uint32_t SystemTaskManager::GetContentCount() { return itemCount; }

// The buffer must hold kContentRootNameBytes. The pattern is the one BeginOpenContent uses, so a
// close names the same root the open created.
void SystemTaskManager::FormatContentRootName(int32_t index, char* buffer) {
  std::snprintf(buffer, kContentRootNameBytes, kContentRootNamePattern, index);
}

void SystemTaskManager::FormatContentFilePath(int32_t index, char* buffer, uint32_t size,
                                              const char* fileName) {
  if (size == 0) return;
  buffer[0] = 0;
  FormatString(buffer, size, kContentFilePathPattern, index, fileName != nullptr ? fileName : "");
  // Together with the leading zero above, this keeps the buffer terminated even when the formatted
  // path fills it.
  buffer[size - 1] = 0;
  for (char* c = buffer; *c != 0; ++c)
    if (*c == '/') *c = '\\';
}

uint32_t SystemTaskManager::GetContentDeviceId(int32_t index) const {
  // Here the bound is the listed count: with itemCount 3, indexes 0 to 2 give their device and 3
  // gives 0.
  if (index < 0 || static_cast<uint32_t>(index) >= itemCount) return 0;
  return contentList[index].DeviceID;
}
