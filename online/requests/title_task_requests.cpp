/*
 * Runs three title requests, each a single task between the caller's payload and its result.
 * RequestStart checks the payload, copies it into a task message and starts the task; a refusal
 * completes the request with a status and starts nothing. RequestUpdate answers 0 while the task
 * runs, then fetches the reply, writes the result through the payload and answers 1. With no task
 * service or no reply, TaskRequestPoll decides the answer instead.
 */
#include "online/requests/title_task_requests.h"

#include "online/request_payloads.h"
#include "online/requests/title_task_records.h"
#include "online/session_services.h"
#include "online/transport_bridge.h"

namespace {

// Answers 0 so that a RequestStart can return the refusal directly once the request is completed
// with its status.
uint32_t TitleTaskRefuse(RequestBase* request, uint32_t status) {
  CompleteRequest(request, status, 0);
  return 0;
}

}  // namespace

uint32_t TextCheckRequest::RequestStart() {
  auto* record = TaskArgumentOf<TextListPayload>(this, kTextListPayloadType);
  if (record == nullptr) return TitleTaskRefuse(this, kRequestStatusUnusable);
  TextVerifyParams message;
  message.userIndex = record->userIndex;
  if (!OnlineStringCopy(&message.text, &record->body.text))
    return TitleTaskRefuse(this, kRequestStatusNoStorage);
  // A failed append ends the request before the task is started, so a partial list is never sent.
  for (uint32_t i = 0; i < record->body.texts.count; ++i) {
    OnlineString copy(message.texts.allocationTag);
    OnlineStringFromText(&copy, OnlineStringText(&record->body.texts.data[i]), message.texts.allocationTag);
    if (!TextVectorPushBack(&message.texts, &copy)) return TitleTaskRefuse(this, kRequestStatusNoStorage);
  }
  return StartRequestTask(this, kTextVerifyTaskKind, &message);
}

uint32_t TextCheckRequest::RequestUpdate() {
  if (taskService == nullptr) return TaskRequestPoll(this, nullptr);
  if (taskService->IsTaskRunning(&task)) return 0;
  TextVerifyResult reply;
  if (!taskService->FetchTaskReply(&task, &reply)) return TaskRequestPoll(this, nullptr);
  // The cast checks nothing itself and relies on RequestStart having accepted the operation under
  // kTextListPayloadType.
  WordArray* output = static_cast<TextListPayload*>(operation)->output;
  // The output is optional: without one the fetched words are dropped and the update still answers
  // 1.
  if (output == nullptr) return 1;
  for (uint32_t i = 0; i < reply.words.count; ++i) {
    // The words appended before stay.
    if (!PtrVectorPushBack(output, &reply.words.data[i])) {
      CompleteRequest(this, kRequestStatusNoStorage, 0);
      break;
    }
  }
  return 1;
}

uint32_t TextCheckRequest::FilterFinalStatus(uint32_t status) { return FilterTextCheckStatus(status); }

uint32_t FilterTextCheckStatus(uint32_t status) {
  if (status >= 0x10000001 && status <= 0x1000000A) return status;
  // For example, 0x40000003 and 0x40000007 pass unchanged, 0x40000004 becomes 0, and 0x40000005
  // becomes kRequestGenericFailure.
  if (status == 0x2000000C || (status >= 0x40000001 && status <= 0x40000003) || status == 0x40000007)
    return status;
  if (status == 0x40000004) return 0;
  return kRequestGenericFailure;
}

uint32_t QosServiceLookupRequest::RequestStart() {
  // Tested before the payload, so a cancelled request reports the cancel even when its payload is
  // unusable too.
  if (cancelRequested) return TitleTaskRefuse(this, kRequestStatusCancelled);
  auto* record = TaskArgumentOf<WordListPayload>(this, kWordListPayloadType);
  // RequestUpdate writes through resultWord without testing it, so a null one has to be refused
  // here.
  if (record == nullptr || record->resultWord == nullptr)
    return TitleTaskRefuse(this, kRequestStatusUnusable);
  QosServiceLookupParams message;
  message.userIndex = record->userIndex;
  return StartRequestTask(this, kQosServiceLookupTaskKind, &message);
}

uint32_t QosServiceLookupRequest::RequestUpdate() {
  if (taskService == nullptr) return TaskRequestPoll(this, nullptr);
  if (taskService->IsTaskRunning(&task)) return 0;
  // The word is set to 0 before the fetch, so a task that ends without a reply leaves 0 there;
  // while the task runs the word is untouched.
  uint32_t* result = static_cast<WordListPayload*>(operation)->resultWord;
  *result = 0;
  PlainTaskMessage reply(kQosServiceLookupReplyType);
  if (taskService->FetchTaskReply(&task, &reply)) {
    *result = 1;
    return 1;
  }
  return TaskRequestPoll(this, nullptr);
}

uint32_t QosServiceLookupRequest::RequestCancelHook(uint32_t code) {
  // 0x10000006 is passed on here but becomes 0 in TextEnumerateRequest's hook; 0x10000004 gives 0
  // in both.
  return code >= 0x10000001 && code <= 0x1000000A && code != 0x10000004 ? code : 0;
}

uint32_t QosServiceLookupRequest::OnPeerError(uint32_t peer, uint32_t code) {
  if (peer == GetPeerKeysLocalKey()) RequestFire(code);
  return 0;
}

uint32_t QosServiceLookupCancelEntry(QosServiceLookupRequest* request, uint32_t code) {
  request->Cancel(code);
  return 0;
}

uint32_t TextEnumerateRequest::RequestStart() {
  auto* record = TaskArgumentOf<HolderTextPayload>(this, kHolderTextPayloadType);
  if (record == nullptr) return TitleTaskRefuse(this, kRequestStatusUnusable);
  TextEnumerateParams message;
  message.userIndex = record->userIndex;
  message.value.value = record->body.holder.value;
  if (!OnlineStringCopy(&message.text, &record->body.text))
    return TitleTaskRefuse(this, kRequestStatusNoStorage);
  return StartRequestTask(this, kTextEnumerateTaskKind, &message);
}

uint32_t TextEnumerateRequest::RequestUpdate() {
  if (taskService == nullptr) return TaskRequestPoll(this, nullptr);
  if (taskService->IsTaskRunning(&task)) return 0;
  TextEnumerateResult reply;
  if (!taskService->FetchTaskReply(&task, &reply)) return TaskRequestPoll(this, nullptr);
  EnumEntryArray* output = static_cast<HolderTextPayload*>(operation)->output;
  if (output == nullptr) return 1;
  // Entries are added after those the output already holds, since nothing here clears it first.
  for (uint32_t i = 0; i < reply.entries.count; ++i) {
    // The entries appended before stay.
    if (!EnumEntryRecordAppend(output, reply.entries.data[i])) {
      CompleteRequest(this, kRequestStatusNoStorage, 0);
      break;
    }
  }
  return 1;
}

uint32_t TextEnumerateRequest::RequestCancelHook(uint32_t code) {
  switch (code) {
    case 0x10000001:
    case 0x10000002:
    case 0x10000003:
    case 0x10000005:
    case 0x10000007:
    case 0x10000008:
    case 0x10000009:
    case 0x1000000A:
      return code;
    default:
      return 0;
  }
}
