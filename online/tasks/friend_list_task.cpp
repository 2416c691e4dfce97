/*
 * Fetches a friend list through the platform's asynchronous enumerator and turns the raw entries
 * into a reply. Validate checks and caps the parameters, Start creates the enumerator and issues
 * the request, Process polls it, Finish records how many entries arrived and GetResults decodes
 * them. The steps share buffer, request and enumHandle, which the task owns and releases at the
 * latest in its destructor. Start, Process and Finish answer 2 to end the task early and 1 to let
 * it move on.
 */
#include "online/tasks/friend_list_task.h"

#include <cstring>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/root/online_alloc.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xprofile.h"

FriendListTask::FriendListTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

FriendListTask::~FriendListTask() {
  // The worker is handed this object's request, so it is stopped before the handle and the buffer
  // go.
  StopTaskWorkItem(&cancelWorker);
  CloseEnumerator();  // a task deleted while its request was pending
  if (buffer != nullptr) OnlineFreeAlt(buffer);
  buffer = nullptr;
}

void FriendListTask::CloseEnumerator() {
  if (enumHandle != nullptr) CloseHandle(enumHandle);
  enumHandle = nullptr;
}

uint32_t FriendListTask::Validate() {
  auto* params = dynamic_cast<FriendListMessage*>(GetParams());
  if (params == nullptr || ParamsKind() != kFriendListTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  // The cap is written back into the message, where Start reads it. The type check above is what
  // lets Start and GetResults use static_cast.
  if (params->wordB > kFriendListMaxEntries) params->wordB = kFriendListMaxEntries;
  return 1;
}

uint32_t FriendListTask::Start() {
  const auto* params = static_cast<const FriendListMessage*>(GetParams());
  bufferSize = 0;
  DWORD size = 0;
  uint32_t r = CreateFriendEnumerator(params->flag, params->wordA, params->wordB, &size, &enumHandle);
  if (r == ERROR_NO_MORE_FILES) return 2;  // nothing to enumerate: done, result 0
  if (r != 0) {
    // A failed creation must not leave a handle value that the destructor would close.
    enumHandle = nullptr;
    SetResult(TranslateError(r), r);
    return 2;
  }
  bufferSize = size;
  buffer = size != 0 ? AllocTaskBuffer(size) : nullptr;
  if (buffer == nullptr) {
    bufferSize = 0;
    SetResult(kTaskResultNoMemory, 0);
    CloseEnumerator();
    return 2;
  }
  request = OVERLAPPED{};
  // The count parameter is null because the request is overlapped; Finish takes the count from
  // InternalHigh. ERROR_IO_PENDING is the normal answer, not a failure.
  r = XEnumerate(enumHandle, buffer, bufferSize, nullptr, &request);
  if (r != 0 && r != ERROR_IO_PENDING) {
    SetResult(TranslateError(r), r);
    CloseEnumerator();
    return 2;
  }
  StartTimer();
  return 1;
}

uint32_t FriendListTask::Process() {
  // Only the time-out shortens the request; a cancel message does not.
  switch (CancelOnTimeOut(this, &cancelWorker, &request, false)) {
    case CancelState::Running:
      return 0;
    case CancelState::Ended:
      CloseEnumerator();
      return 2;
    case CancelState::None:
      break;
  }
  return request.Internal == ERROR_IO_PENDING ? 0 : 1;
}

uint32_t FriendListTask::Finish() {
  DWORD transferred = 0;
  const uint32_t r = XGetOverlappedResult(&request, &transferred, FALSE);
  CloseEnumerator();
  if (r == 0 || IsEnumerationEnd(r)) {
    entryCount = uint32_t(request.InternalHigh);
    // GetResults walks entryCount entries through the buffer, so the count is held to what fits: a
    // reported 12 with room for 10 becomes 10.
    if (entryCount > bufferSize / kFriendEntryBytes) entryCount = bufferSize / kFriendEntryBytes;
    return 1;
  }
  SetResult(TranslateError(r), r);
  return 2;
}

uint32_t FriendListTask::GetResults(void* results) {
  auto* reply = ReplyOfKind<FriendListReply>(results, kFriendListTaskKind);
  if (reply == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  const auto* params = static_cast<const FriendListMessage*>(GetParams());
  for (uint32_t i = 0; i < entryCount; ++i) {
    const uint8_t* entry = buffer + size_t(i) * kFriendEntryBytes;
    const uint32_t state = LoadBE32(entry + 24);
    // Hidden entries are passed over, so the reply can gain fewer records than entryCount.
    if ((state & kFriendEntryHidden) != 0) continue;
    IdNameEntry record;
    record.id.value = LoadBE64(entry);
    char name[17] = {};
    std::memcpy(name, entry + 8, 16);  // terminated here even when the platform's is not
    record.word = (state & 1) != 0 ? 1 : 0;
    record.flag = LoadBE32(entry + 36) == params->value.value ? 1 : 0;
    if (!OnlineStringAssign(&record.name, name) || !OnlineArrayAppend(&reply->entries, &record)) {
      SetResult(kTaskResultFailed, 0);
      return 0;
    }
  }
  return 1;
}
