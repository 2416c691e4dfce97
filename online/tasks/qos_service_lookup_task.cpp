/*
 * Looks up the platform's quality-of-service host, with a limited number of tries. Issue starts a
 * lookup and Wait polls its flags; a try that times out or completes without contact is counted
 * and sent back to Issue. Success, cancel and failure all pass through the finished step, so the
 * result code alone tells them apart.
 */
#include "online/tasks/qos_service_lookup_task.h"

#include "online/online_data.h"
#include "online/requests/task_message.h"

namespace {
constexpr uint32_t kQosIssue = 1;
constexpr uint32_t kQosWait = 2;
constexpr uint32_t kQosFinished = 3;
constexpr uint32_t kQosDone = 4;
}  // namespace

QosServiceLookupTask::QosServiceLookupTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

// A task destroyed while it waits still gives its block back.
QosServiceLookupTask::~QosServiceLookupTask() { ReleaseLookup(); }

// Clearing the pointer makes a second call harmless, as when the destructor runs after Wait has
// released the block.
void QosServiceLookupTask::ReleaseLookup() {
  if (lookup != nullptr) XNetQosRelease(lookup);
  lookup = nullptr;
}

uint32_t QosServiceLookupTask::Validate() {
  if (GetParams() == nullptr || ParamsKind() != kQosServiceLookupParamsKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  SetTimeout(kBaseTimeoutSeconds);
  return 1;
}

uint32_t QosServiceLookupTask::Start() { return StartAtStepOne(this); }

uint32_t QosServiceLookupTask::GetResults(void* results) {
  // Without a record only the result code is read, and it stays.
  const auto* out = static_cast<const TaskMessage*>(results);
  if (out == nullptr) return 0;
  if (out->typeCode != kQosServiceLookupParamsKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

void QosServiceLookupTask::Issue() {
  // Once the tries are used up the result is a time-out, even if the last one completed without
  // reaching the host.
  if (attempts >= kQosServiceLookupAttempts) {
    SetResult(kTaskResultTimedOut, 0);
    SetStep(kQosFinished);
    return;
  }
  if (IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    SetStep(kQosFinished);
    return;
  }
  const uint32_t r = uint32_t(XNetQosServiceLookup(0, nullptr, &lookup));
  // A lookup that cannot be started ends the task at once and is not tried again.
  if (r != 0 || lookup == nullptr) {
    lookup = nullptr;
    SetResult(TranslateError(r), r);
    SetStep(kQosFinished);
    return;
  }
  StartTimer();
  SetStep(kQosWait);
}

void QosServiceLookupTask::Wait() {
  if (IsCancelled()) {
    ReleaseLookup();
    SetResult(kTaskResultCancelled, 0);
    SetStep(kQosFinished);
    return;
  }
  if (IsTimedOut()) {
    // The block is released before the step goes back, because Issue overwrites `lookup`.
    ReleaseLookup();
    ++attempts;
    SetStep(kQosIssue);
    return;
  }
  // The flags are copied because the block they lie in is released before they are tested for
  // contact.
  const uint8_t flags = lookup->axnqosinfo[0].bFlags;
  if ((flags & (XNET_XNQOSINFO_COMPLETE | XNET_XNQOSINFO_TARGET_CONTACTED)) == 0) return;
  ReleaseLookup();
  if ((flags & XNET_XNQOSINFO_TARGET_CONTACTED) != 0) {
    SetStep(kQosFinished);
  } else {
    ++attempts;
    SetStep(kQosIssue);
  }
}

uint32_t QosServiceLookupTask::Process() {
  switch (GetStep()) {
    case kQosIssue:
      Issue();
      return 0;
    case kQosWait:
      Wait();
      return 0;
    case kQosFinished:
      SetStep(kQosDone);
      return 0;
    case kQosDone:
      return 1;
    default:
      return 0;
  }
}
