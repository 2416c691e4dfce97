/*
 * Runs one platform enumeration as a small state machine: Process creates the enumerator and
 * issues the request (step 1), waits for it (2), collects the count (3) and reports the end (4).
 * The enumerator handle lives from step 1 until the request has ended, while the buffer stays
 * until the task is deleted, because GetResults reads the entries from it. A failure stores its
 * result and goes to step 4, so Process still ends with 1.
 */
#include "online/tasks/text_enumerate_task.h"

#include <cstring>

#include "online/online_data.h"
#include "online/root/online_alloc.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xprofile.h"

namespace {

constexpr uint32_t kTextEnumStepIssue = 1;
constexpr uint32_t kTextEnumStepWait = 2;
constexpr uint32_t kTextEnumStepCollect = 3;
constexpr uint32_t kTextEnumStepDone = 4;

}  // namespace

TextEnumerateTask::TextEnumerateTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

TextEnumerateTask::~TextEnumerateTask() {
  // The worker goes first because the request it cancels still refers to the enumerator and the
  // buffer released below.
  StopTaskWorkItem(&cancelWorker);
  // A task deleted while its request was pending still holds the enumerator.
  CloseEnumerator();
  if (buffer != nullptr) OnlineFreeAlt(buffer);
  buffer = nullptr;
}

uint32_t TextEnumerateTask::Validate() {
  if (GetParams() == nullptr || ParamsKind() != kTextEnumerateTaskKind ||
      dynamic_cast<const TextEnumerateParams*>(GetParams()) == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

uint32_t TextEnumerateTask::Start() { return StartAtStepOne(this); }

void TextEnumerateTask::CloseEnumerator() {
  // Both null and the all-ones value mean that nothing is open. Resetting to the latter makes a
  // second call harmless, which matters because the destructor calls this after the steps already
  // have.
  if (enumHandle != kNoTextEnumerator && enumHandle != nullptr) CloseHandle(enumHandle);
  enumHandle = kNoTextEnumerator;
}

void TextEnumerateTask::CreateAndIssue() {
  const auto* params = static_cast<const TextEnumerateParams*>(GetParams());
  // Set in advance so that every early return below ends the task; only a request that was taken
  // moves the step back to the wait.
  SetStep(kTextEnumStepDone);
  if (IsCancelled()) return SetResult(kTaskResultCancelled, 0);
  if (params->value.value == 0) return SetResult(kTaskResultBadParams, 0);
  enumHandle = nullptr;
  DWORD size = 0;
  uint32_t r = CreateTextEnumerator(params->text.data, kTextEnumerateEntries, &size, &enumHandle);
  if (r != 0) {
    enumHandle = kNoTextEnumerator;
    return SetResult(TranslateError(r), r);
  }
  bufferSize = size;
  // A size of 0 leaves the buffer null and is reported as no memory, just like a failed
  // allocation.
  buffer = size != 0 ? AllocTaskBuffer(size) : nullptr;
  if (buffer == nullptr) {
    bufferSize = 0;
    CloseEnumerator();
    return SetResult(kTaskResultNoMemory, 0);
  }
  request = OVERLAPPED{};
  r = XEnumerate(enumHandle, buffer, bufferSize, nullptr, &request);
  // An immediate 0 also goes through the wait step, which then finds the request no longer
  // pending.
  if (r != 0 && r != ERROR_IO_PENDING) {
    CloseEnumerator();
    return SetResult(TranslateError(r), r);
  }
  StartTimer();
  SetStep(kTextEnumStepWait);
}

void TextEnumerateTask::Wait() {
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, true);
  if (cancel == CancelState::Ended) {
    CloseEnumerator();
    SetStep(kTextEnumStepDone);
  }
  // While the cancel is running the step stays at the wait, so the next Process call comes back
  // here.
  if (cancel != CancelState::None) return;
  if (request.Internal != ERROR_IO_PENDING) SetStep(kTextEnumStepCollect);
}

uint32_t TextEnumerateTask::Process() {
  switch (GetStep()) {
    case kTextEnumStepIssue:
      CreateAndIssue();
      return 0;
    case kTextEnumStepWait:
      Wait();
      return 0;
    case kTextEnumStepCollect: {
      DWORD transferred = 0;
      const uint32_t r = XGetOverlappedResult(&request, &transferred, FALSE);
      CloseEnumerator();
      // Reaching the end of the enumeration is not an error: the entries delivered so far count.
      // On a real failure entryCount stays 0.
      if (r == 0 || IsEnumerationEnd(r)) {
        // The platform's count, no more than the buffer holds.
        entryCount = uint32_t(request.InternalHigh);
        // With 208-byte entries a 6656-byte buffer holds 32, so a reported 40 would be cut to 32.
        // GetResults relies on this bound when it indexes the buffer.
        if (entryCount > bufferSize / kEnumEntryBytes) entryCount = bufferSize / kEnumEntryBytes;
      } else {
        SetResult(TranslateError(r), r);
      }
      SetStep(kTextEnumStepDone);
      return 0;
    }
    case kTextEnumStepDone:
      return 1;
    default:
      return 0;
  }
}

uint32_t TextEnumerateTask::GetResults(void* results) {
  auto* out = static_cast<TaskMessage*>(results);
  auto* reply = out != nullptr && out->typeCode == kTextEnumerateTaskKind
                    ? dynamic_cast<TextEnumerateResult*>(out)
                    : nullptr;
  if (reply == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  for (uint32_t i = 0; i < entryCount; ++i) {
    EnumEntryRecord record(2);
    // Entry 3, for example, starts at byte 624. Records appended before a failure stay in the
    // reply.
    EnumEntryRecordSet(&record, buffer + size_t(i) * kEnumEntryBytes);
    if (!EnumEntryRecordAppend(&reply->entries, record)) {
      SetResult(kTaskResultNoMemory, 0);
      return 0;
    }
  }
  return 1;
}
