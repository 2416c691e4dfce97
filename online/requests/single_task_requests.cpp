/*
 * Each request here turns its argument record into one message in RequestStart, starts a task with
 * it, and answers 0 from RequestUpdate while that task runs. The two lookups, for friends and for
 * peer sessions, fetch the reply themselves and copy its entries into the result list of the
 * argument record, so that record must outlive the request's updates. The other requests take
 * nothing from the reply but its arrival. VoiceLocalFlagRequest starts its task from the first
 * update instead and moves through a step field. The status functions at the end of three of the
 * requests narrow a final status to a fixed list.
 */
#include "online/requests/single_task_requests.h"

#include "engine/core/log_lines.h"
#include "online/managers/user_manager.h"
#include "online/request_payloads.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/task_records.h"
#include "online/root/online_log.h"
#include "online/service/operation_params.h"
#include "online/session_payloads.h"
#include "online/session_services.h"

namespace {

// The type-6 argument record, or null when the request cannot use it.
SessionElementsPayload* SingleTaskSessionElementsArgument(RequestBase* request) {
  return TaskArgumentOf<SessionElementsPayload>(request, kSessionElementsPayloadType);
}

}  // namespace

uint32_t FlagByteRequest::RequestStart() {
  SessionElementsPayload* record = SingleTaskSessionElementsArgument(this);
  if (record == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  FlagByteMessage message;
  message.flag = record->userIndex;
  return StartRequestTask(this, kFlagByteTaskKind, &message);
}

uint32_t FlagByteRequest::RequestUpdate() {
  // The block the task answers is fetched and dropped.
  FlagByteReply reply;
  return TaskRequestPoll(this, &reply);
}

uint32_t FlagByteRequest::FilterFinalStatus(uint32_t status) { return FlagByteMapStatus(status); }

// Keeps only the listed codes. 0x40000005 lies inside the second range but is left out, so it
// becomes the generic failure, while 0x40000004 and 0x40000006 pass unchanged.
uint32_t FlagByteMapStatus(uint32_t status) {
  if (status >= 0x10000001 && status <= 0x1000000A) return status;
  if (status >= 0x40000001 && status <= 0x40000009 && status != 0x40000005) return status;
  if (status == 0x20000002 || status == 0x2000000C) return status;
  return kRequestGenericFailure;
}

uint32_t GameInviteRequest::RequestStart() {
  SessionElementsPayload* record = SingleTaskSessionElementsArgument(this);
  if (record == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  GameInviteMessage message;
  message.flag = record->userIndex;
  message.wordA = record->word;
  message.wordB = record->body.word;
  // The texts are copied into the message one after the other, and a failed first copy skips the
  // second. Either failure completes the request before any task exists.
  if (!OnlineStringCopy(&message.firstText, &record->body.textA) ||
      !OnlineStringCopy(&message.secondText, &record->body.textB)) {
    CompleteRequest(this, kRequestStatusUnusable, 0);
    return 0;
  }
  // An empty list is accepted: the loop does not run and the message goes out without ids.
  for (uint32_t i = 0; i < record->body.elements.count; ++i) {
    if (!RefVectorPushBack(&message.ids, &record->body.elements.data[i]))
      return RefuseStart(this, kRequestStatusUnusable);
  }
  return StartRequestTask(this, kGameInviteTaskKind, &message);
}

uint32_t GameInviteRequest::RequestUpdate() {
  PlainTaskMessage reply(kGameInviteTaskKind);
  return TaskRequestPoll(this, &reply);
}

uint32_t FriendListRequest::RequestStart() {
  auto* record = TaskArgumentOf<IdWordsPayload>(this, kIdWordsPayloadType);
  if (record == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  // The record's third word is not sent.
  FriendListMessage message;
  message.flag = record->userIndex;
  message.wordA = record->words[0];
  message.wordB = record->words[1];
  message.value.value = record->id.value;
  return StartRequestTask(this, kFriendListTaskKind, &message);
}

// Returns 0 only while the task runs. A missing service or a reply that cannot be fetched is left
// to TaskRequestPoll, called without a reply record.
uint32_t FriendListRequest::RequestUpdate() {
  if (taskService == nullptr) return TaskRequestPoll(this, nullptr);
  if (taskService->IsTaskRunning(&task)) return 0;
  FriendListReply reply;
  if (!taskService->FetchTaskReply(&task, &reply)) return TaskRequestPoll(this, nullptr);
  OnlineLog().debug(LOGLINE_USER_LIST_GAVE({}), reply.entries.entries.count);
  // The cast needs no check of its own because RequestStart refused every argument that was not an
  // IdWordsPayload. Without a result list the reply is dropped and the request still ends.
  OnlineArray* results = static_cast<IdWordsPayload*>(operation)->results;
  if (results == nullptr) return 1;
  for (uint32_t i = 0; i < reply.entries.entries.count; ++i) {
    const IdNameEntry& found = reply.entries.entries.data[i];
    IdNameEntry entry;
    entry.id.value = found.id.value;
    // The name is copied into a local entry first, so a failed copy leaves no half-filled entry in
    // the caller's list. The break leads to the same return of 1 as success; only the completed
    // status tells them apart.
    if (!OnlineStringCopy(&entry.name, &found.name)) {
      CompleteRequest(this, kRequestGenericFailure, 0);
      break;
    }
    entry.word = found.word;
    entry.flag = found.flag;
    // The entries appended before stay.
    if (!OnlineArrayAppend(results, &entry)) {
      CompleteRequest(this, kRequestGenericFailure, 0);
      break;
    }
  }
  return 1;
}

uint32_t FriendListRequest::FilterFinalStatus(uint32_t status) { return FriendListMapStatus(status); }

// The 0x4000000x codes are picked one by one: 0x40000003 and 0x40000007 pass, but 0x40000004 to
// 0x40000006 and 0x40000008 turn into the generic failure.
uint32_t FriendListMapStatus(uint32_t status) {
  if (status >= 0x10000001 && status <= 0x1000000A) return status;
  if (status == 0x2000000C) return status;
  if ((status >= 0x40000001 && status <= 0x40000003) || status == 0x40000007 || status == 0x40000009)
    return status;
  return kRequestGenericFailure;
}

uint32_t PeerSessionLookupRequest::RequestStart() {
  if (cancelRequested) return RefuseStart(this, kRequestStatusCancelled);
  auto* record = TaskArgumentOf<IdListPayload>(this, kIdListPayloadType);
  // Unlike the invitation, this lookup refuses an empty list. The null test must stay first, as
  // the other two read through the record.
  if (record == nullptr || record->elements.count == 0 || record->elements.data == nullptr)
    return RefuseStart(this, kRequestStatusUnusable);
  UserManager* users = GetUserManager();
  if (users == nullptr) return RefuseStart(this, kRequestManagerGone);
  PeerSessionLookupMessage message;
  PeerSessionLookupMessageClearIds(&message);
  for (uint32_t i = 0; i < record->elements.count; ++i) {
    // An id left out would change whom the enumeration asks about.
    if (!RefVectorPushBack(&message.ids, &record->elements.data[i]))
      return RefuseStart(this, kRequestStatusNoStorage);
  }
  message.flag = users->activeUserIndex;
  // The session's address, id and key are sent only in states 1 to 3. In another state, such as 0
  // or 4, these fields keep the values the message was constructed with.
  if (users->sessionState >= 1 && users->sessionState <= 3) {
    const SessionInfo& session = users->sessionInfo;
    PeerAddressCopy(&message.address.address, &session.address.address);
    message.value8 = session.sessionId;
    message.value16 = session.sessionKey;
  }
  return StartRequestTask(this, kPeerSessionLookupTaskKind, &message);
}

uint32_t PeerSessionLookupRequest::RequestUpdate() {
  if (taskService == nullptr) return TaskRequestPoll(this, nullptr);
  if (taskService->IsTaskRunning(&task)) return 0;
  PeerSessionLookupReply reply;
  if (!taskService->FetchTaskReply(&task, &reply)) return TaskRequestPoll(this, nullptr);
  OnlineArrayHead<PeerIdRecord>* results = static_cast<IdListPayload*>(operation)->results;
  // The list is optional; with none given, the fetched records are dropped and the request ends.
  if (results == nullptr) return 1;
  for (uint32_t i = 0; i < reply.records.count; ++i) {
    const PeerIdRecord& found = reply.records.data[i];
    PeerIdRecord record;
    record.id.value = found.id.value;
    PeerAddressCopy(&record.address.address, &found.address.address);
    record.value8 = found.value8;
    record.value16 = found.value16;
    if (!PeerIdRecordVectorAppend(results, &record)) {
      // The records appended before stay.
      CompleteRequest(this, kRequestStatusNoStorage, 0);
      break;
    }
  }
  return 1;
}

// Only sets the step. The argument and the service are first looked at in the send step, so a bad
// argument shows up during an update and not as a refused start.
uint32_t VoiceLocalFlagRequest::RequestStart() {
  step = kVoiceLocalFlagSend;
  return 1;
}

// One step runs per call, and the end is reported on the call after it was reached. A normal run
// therefore takes at least three updates: send, wait, over. Before RequestStart the step is 0,
// which falls to the default and never ends.
uint32_t VoiceLocalFlagRequest::RequestUpdate() {
  switch (step) {
    case kVoiceLocalFlagSend:
      VoiceLocalFlagSendStep(this);
      return 0;
    case kVoiceLocalFlagWait:
      VoiceLocalFlagWait(this);
      return 0;
    case kVoiceLocalFlagOver:
      return 1;
    default:
      return 0;
  }
}

void VoiceLocalFlagSendStep(VoiceLocalFlagRequest* request) {
  const auto* record = static_cast<const VoiceLocalFlagParams*>(request->operation);
  if (record == nullptr || request->taskService == nullptr) {
    // Nothing to send, or nobody to send it to.
    CompleteRequest(request, kRequestStatusUnusable, 0);
    request->step = kVoiceLocalFlagOver;
    return;
  }
  VoiceLocalFlagSetMessage message;
  message.word = record->sendWord;
  // When no task was started there is nothing to wait for, so the wait step is skipped and the
  // next update returns 1.
  if (!StartRequestTask(request, kVoiceLocalFlagSetTaskKind, &message)) {
    request->step = kVoiceLocalFlagOver;
    return;
  }
  request->step = kVoiceLocalFlagWait;
}

// Relies on the send step, which moves on to the wait only after finding a service, so the pointer
// is used without a test.
void VoiceLocalFlagWait(VoiceLocalFlagRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  PlainTaskMessage reply(kVoiceLocalFlagReplyType);
  // A fetched reply needs no further handling. Without one, the status is taken from the task's
  // own result, and the step ends in both cases.
  if (!service->FetchTaskReply(&request->task, &reply)) {
    CompleteWithTaskResult(request, &request->task);
  }
  request->step = kVoiceLocalFlagOver;
}

uint32_t VoiceLocalFlagRequest::FilterFinalStatus(uint32_t status) {
  return FilterVoiceLocalFlagStatus(status);
}

// The codes are listed singly because they have gaps: 0x40000003 to 0x40000006 are not among them.
uint32_t FilterVoiceLocalFlagStatus(uint32_t status) {
  return MapListedStatus(status, {0x2000000B, 0x2000000C, 0x40000001, 0x40000002, 0x40000007, 0x40000008});
}
