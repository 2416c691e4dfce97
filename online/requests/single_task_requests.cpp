#include "online/requests/single_task_requests.h"

#include "online/requests/plain_task_records.h"
#include "online/service_manager_d0c.h"
#include "online/session_payloads.h"

namespace {

// The type-6 argument record, or null when the request cannot use it.
Type6Payload* SingleTaskType6Argument(RequestBase* request) {
  auto* record = static_cast<RequestPayload*>(request->operation);
  if (record == nullptr || record->typeCode != kType6PayloadType || request->taskService == nullptr)
    return nullptr;
  return static_cast<Type6Payload*>(record);
}

// The started task's handle kept; a full task table completes the request
// (nothing would ever end a task that was not started).
uint32_t SingleTaskStart(TaskRequest* request, uint32_t kind, const TaskMessage* message) {
  request->task = request->taskService->StartTask(kind, message, OnlineGetFloat28(request));
  if (!TaskHandleIsSet(request->task)) {
    CompleteRequest(request, kRequestStatusNoStorage, 0);
    return 0;
  }
  return 1;
}

}  // namespace

uint32_t RequestKind17::RequestStart() {
  Type6Payload* record = SingleTaskType6Argument(this);
  if (record == nullptr) {
    CompleteRequest(this, kRequestStatusUnusable, 0);
    return 0;
  }
  TaskMessage24 message;
  message.flag = record->userIndex;
  return SingleTaskStart(this, kKind17TaskKind, &message);
}

uint32_t RequestKind17::RequestUpdate() {
  // The block the task answers is fetched and dropped.
  TaskReply24 reply;
  return TaskRequestPoll(this, &reply);
}

uint32_t RequestKind17::FilterFinalStatus(uint32_t status) { return RequestKind17MapStatus(status); }

uint32_t RequestKind17MapStatus(uint32_t status) {
  if (status >= 0x10000001 && status <= 0x1000000A) return status;
  if (status >= 0x40000001 && status <= 0x40000009 && status != 0x40000005) return status;
  if (status == 0x20000002 || status == 0x2000000C) return status;
  return kRequestGenericFailure;
}

uint32_t RequestKind16::RequestStart() {
  Type6Payload* record = SingleTaskType6Argument(this);
  if (record == nullptr) {
    CompleteRequest(this, kRequestStatusUnusable, 0);
    return 0;
  }
  TaskMessage23 message;
  message.flag = record->userIndex;
  message.wordA = record->word;
  message.wordB = record->body.word;
  if (!OnlineStringCopy(&message.firstText, &record->body.textA) ||
      !OnlineStringCopy(&message.secondText, &record->body.textB)) {
    CompleteRequest(this, kRequestStatusUnusable, 0);
    return 0;
  }
  for (uint32_t i = 0; i < record->body.elements.count; ++i) {
    if (!RefVectorPushBack(&message.ids, &record->body.elements.data[i])) {
      CompleteRequest(this, kRequestStatusUnusable, 0);
      return 0;
    }
  }
  return SingleTaskStart(this, kKind16TaskKind, &message);
}

uint32_t RequestKind16::RequestUpdate() {
  PlainTaskMessage reply(kKind16TaskKind);
  return TaskRequestPoll(this, &reply);
}
