/*
 * Runs a state machine over `step` that starts the network and a sign-on task for one kind, or
 * runs a stop task and takes the network down for the other. RequestStart picks the entry step
 * from `kindWord`, and each RequestUpdate call then runs a single step function, which moves
 * `step` on or leaves it to be polled again. A start passes through steps 1, 2, 3, 7, 8, 9 and 13;
 * a stop through 10, 11, 12, 4, 5, 6 and 13. A sign-on that fails at step 9 joins the stop path at
 * step 4. The task handle in `task` and the record behind `operation` carry state between the
 * steps.
 */
#include "online/requests/network_voice_request.h"

#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/net/network_config.h"
#include "online/request_payloads.h"
#include "online/requests/search_task_records.h"
#include "online/session_operation.h"
#include "online/session_services.h"

namespace {

SignOnPayload* NetworkVoiceArgument(RequestBase* request) {
  return TaskArgumentOf<SignOnPayload>(request, kSignOnPayloadType);
}

// The network is gone: nothing more can be asked of it.
void NetworkVoiceEnd(OnlineStartRequest* request, uint32_t status, uint32_t value) {
  CompleteRequest(request, status, value);
  request->step = kOnlineStartFinished;
}

// A task that ended without a reply: its mapped result, then `next`.
void NetworkVoiceTaskFailed(OnlineStartRequest* request, OnlineStartStep next) {
  CompleteWithTaskResult(request, &request->task);
  request->step = next;
}

}  // namespace

// Kind 2 gives `kindWord` 1 and any other kind gives 0, so an unexpected kind runs as a start.
OnlineStartRequest::OnlineStartRequest(void* argument, uint32_t kind)
    : TaskRequest(argument, kind, kind == 2 ? 1 : 0), kindWord(kind == 2 ? 1 : 0) {}

uint32_t OnlineStartRequest::RequestStart() {
  SignOnPayload* record = NetworkVoiceArgument(this);
  // Both kinds need the sign-on record to begin, though the steps of kind 2 don't read it.
  if (record == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  if (kindWord == 1) {
    step = kOnlineStartReset;
    return 1;
  }
  if (kindWord != 0) return RefuseStart(this, kOnlineStartNoNetwork);
  // The limit is inclusive: 30 users pass, 31 are refused before the network is touched.
  if (record->configuration.userLimit > kKind1MaxUsers) return RefuseStart(this, kRequestStatusUnusable);
  step = kOnlineStartNetwork;
  return 1;
}

// Returns 1 only when called with `step` already at kOnlineStartFinished, so a step that sets it
// is followed by one more call before the request ends.
uint32_t OnlineStartRequest::RequestUpdate() {
  switch (step) {
    case kOnlineStartNetwork:
      if (kindWord == 0) OnlineStartStartNetwork(this);
      break;
    case kOnlineStartNetworkWait:
      OnlineStartAwaitNetworkStart(this);
      break;
    // This step, like kOnlineStartStopped and kOnlineStartResetDone, only moves on and so takes up
    // one update call.
    case kOnlineStartNetworkUp:
      step = kOnlineStartVoice;
      break;
    case kOnlineStartStop:
      OnlineStartRequestStop(this);
      break;
    case kOnlineStartStopWait:
      OnlineStartAwaitStop(this);
      break;
    case kOnlineStartStopped:
      step = kOnlineStartFinished;
      break;
    case kOnlineStartVoice:
      OnlineStartStartVoiceTask(this);
      break;
    case kOnlineStartVoiceWait:
      OnlineStartAwaitVoiceTask(this);
      break;
    case kOnlineStartTakeUser:
      OnlineStartTakeUser(this);
      break;
    case kOnlineStartReset:
      OnlineStartStartReset(this);
      break;
    case kOnlineStartResetWait:
      OnlineStartAwaitReset(this);
      break;
    case kOnlineStartResetDone:
      step = kOnlineStartStop;
      break;
    case kOnlineStartFinished:
      return 1;
    default:
      break;
  }
  return 0;
}

void OnlineStartStartNetwork(OnlineStartRequest* request) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) {
    NetworkVoiceEnd(request, kRequestManagerGone, 0);
    return;
  }
  // The cast checks nothing here; it relies on RequestStart having refused a request without a
  // sign-on record.
  const OnlineConfig& settings = static_cast<SignOnPayload*>(request->operation)->configuration;
  NetworkStartConfig config;
  config.wordC = 0;
  config.threadSwitch = settings.threadSwitch;
  config.threadInterval = settings.threadInterval;
  config.threadPriority = int32_t(settings.threadPriority);
  // A reason left from an earlier change has to go before the start, because
  // OnlineStartAwaitNetworkStart takes any reason it finds as the failure of this one.
  ClearNetworkFailureReason(core);
  if (NetworkCoreStartWithConfig(core, &config) != 0) {
    NetworkVoiceEnd(request, kRequestGenericFailure, 0);
    return;
  }
  request->step = kOnlineStartNetworkWait;
}

void OnlineStartAwaitNetworkStart(OnlineStartRequest* request) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) {
    NetworkVoiceEnd(request, kRequestManagerGone, 0);
    return;
  }
  // While the change is pending `step` stays as it is, so the next update asks again. The failure
  // reason and the running state are judged only after it has settled.
  if (IsNetworkChangePending(core)) return;
  if (HasNetworkFailureReason(core)) {
    const uint32_t value = NetworkCoreLastError(core);
    CompleteRequest(request, kRequestGenericFailure, value);
    // Error word 13 is reported as 0x40000009, a status that FilterOnlineStartStatus lets through
    // for kind 1 but not for kind 2.
    if (NetworkPlatformAccessor(core) == kKind1NetworkLostWord)
      CompleteRequest(request, kKind1NetworkLostStatus, value);
    request->step = kOnlineStartFinished;
    ClearNetworkFailureReason(core);
    return;
  }
  if (!NetworkCoreIsRunning(core)) {
    // A stack that did not come up was taken down again without an error
    // word: the start failed all the same.
    NetworkVoiceEnd(request, kRequestGenericFailure, NetworkCoreLastError(core));
    return;
  }
  UserManager* users = GetUserManager();
  if (users == nullptr) {
    NetworkVoiceEnd(request, kRequestManagerGone, 0);
    return;
  }
  NetworkCoreSetNetSessionValueA(core, SessionTimeLimitMs(users->floatB));
  request->step = kOnlineStartNetworkUp;
}

void OnlineStartRequestStop(OnlineStartRequest* request) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) {
    NetworkVoiceEnd(request, kOnlineStartNoNetwork, 0);
    return;
  }
  // A stop is not asked for while another change is under way; the step repeats until that has
  // settled.
  if (IsNetworkChangePending(core)) return;
  if (NetworkCoreIsStopped(core)) {
    // A platform that is not up has nothing to stop.
    request->step = kOnlineStartStopped;
    return;
  }
  ClearNetworkFailureReason(core);
  if (NetworkCoreStopNetwork(core) != 0) {
    NetworkVoiceEnd(request, kOnlineStartNoNetwork, 0);
    return;
  }
  request->step = kOnlineStartStopWait;
}

void OnlineStartAwaitStop(OnlineStartRequest* request) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) {
    NetworkVoiceEnd(request, kOnlineStartNoNetwork, 0);
    return;
  }
  if (IsNetworkChangePending(core)) return;
  // Unlike a failed start, a failed stop reports no error word: the reason is dropped and the
  // value is 0.
  if (HasNetworkFailureReason(core)) {
    ClearNetworkFailureReason(core);
    NetworkVoiceEnd(request, kOnlineStartNoNetwork, 0);
    return;
  }
  request->step = kOnlineStartStopped;
}

void OnlineStartStartVoiceTask(OnlineStartRequest* request) {
  const auto* record = static_cast<SignOnPayload*>(request->operation);
  const OnlineConfig& settings = record->configuration;
  OnlineStartMessage message;
  message.userByte = record->userIndex;
  message.id.value = settings.titleId.value;
  message.words[0] = settings.userLimit;
  message.words[2] = settings.workerProcessor;
  message.words[3] = settings.recordHostValue;
  request->task =
      request->taskService->StartTask(kOnlineStartTaskKind, &message, GetRequestTimeLimit(request));
  // A task that could not be listed is seen as a task without a reply.
  request->step = kOnlineStartVoiceWait;
}

// Only waits for the task to end, well or badly; OnlineStartTakeUser tells the two apart by
// whether a reply can be fetched.
void OnlineStartAwaitVoiceTask(OnlineStartRequest* request) {
  if (!request->taskService->IsTaskRunning(&request->task)) request->step = kOnlineStartTakeUser;
}

// Both failures here record their result first and then go to kOnlineStartStop, since the network
// is already up. The stop steps record a status of their own only when they fail themselves.
void OnlineStartTakeUser(OnlineStartRequest* request) {
  auto* record = static_cast<SignOnPayload*>(request->operation);
  OnlineStartReply reply;
  if (request->taskService->FetchTaskReply(&request->task, &reply)) {
    if (!SignOnPayloadSetName(record, &reply.name)) {
      // The user's name could not be kept: the sign-on is not whole.
      CompleteRequest(request, kRequestStatusNoStorage, 0);
      request->step = kOnlineStartStop;
      return;
    }
    // The id is set only once the name has been kept, so a failed name leaves the record's id
    // untouched.
    SignOnPayloadSetUserId(record, &reply.id);
    request->step = kOnlineStartFinished;
    return;
  }
  NetworkVoiceTaskFailed(request, kOnlineStartStop);
}

void OnlineStartStartReset(OnlineStartRequest* request) {
  OnlineStopMessage message;
  request->task =
      request->taskService->StartTask(kOnlineStopTaskKind, &message, GetRequestTimeLimit(request));
  request->step = kOnlineStartResetWait;
}

// The reply's content isn't used; that it can be fetched is what marks success. Without one the
// request finishes at once and the network stop is skipped.
void OnlineStartAwaitReset(OnlineStartRequest* request) {
  if (request->taskService->IsTaskRunning(&request->task)) return;
  EmptyTaskReply reply(kOnlineStopTaskKind);
  if (request->taskService->FetchTaskReply(&request->task, &reply)) {
    request->step = kOnlineStartResetDone;
    return;
  }
  NetworkVoiceTaskFailed(request, kOnlineStartFinished);
}

uint32_t OnlineStartRequest::FilterFinalStatus(uint32_t status) {
  return FilterOnlineStartStatus(this, status);
}

// Passes a status on only if it is in the list for the request's kind and turns the rest into
// kRequestGenericFailure. For example, 0x10000004 survives for kind 1 but not for kind 2, and
// kOnlineStartNoNetwork (0x10000007) is in neither list. A new status must be added here to reach
// the caller unchanged.
uint32_t FilterOnlineStartStatus(const OnlineStartRequest* request, uint32_t status) {
  static constexpr uint32_t kKind1Kept[] = {0x10000001, 0x10000003, 0x10000004, 0x10000005, 0x10000006,
                                            0x10000008, 0x1000000A, 0x40000001, 0x40000009};
  static constexpr uint32_t kKind2Kept[] = {0x10000001, 0x10000003, 0x10000005,
                                            0x10000008, 0x1000000A, 0x40000001};
  if (request->kindWord == 0) {
    for (uint32_t kept : kKind1Kept)
      if (status == kept) return status;
  } else {
    for (uint32_t kept : kKind2Kept)
      if (status == kept) return status;
  }
  return kRequestGenericFailure;
}
