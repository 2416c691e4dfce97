#include "online/requests/service_requests.h"

#include "online/request_payloads.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/task_records.h"
#include "online/session_services.h"

namespace {

SystemServicePayload* ServiceArgument(RequestBase* request) {
  return TaskArgumentOf<SystemServicePayload>(request, kSystemServicePayloadType);
}

uint32_t ServiceRefuse(RequestBase* request, uint32_t status) {
  CompleteRequest(request, status, 0);
  return 0;
}

bool ServiceInRange(uint32_t status, uint32_t first, uint32_t last) {
  return status >= first && status <= last;
}

}  // namespace

uint32_t StorageEnumerateRequest::RequestStart() {
  SystemServicePayload* record = ServiceArgument(this);
  if (record == nullptr) return ServiceRefuse(this, kRequestStatusUnusable);
  StorageEnumerateMessage message;
  message.word = record->descriptor.firstWord;
  message.flag = record->userIndex;
  message.extraA = record->secondPair[0];
  message.extraB = record->secondPair[1];
  if (!OnlineStringCopy(&message.text, &record->descriptor.text))
    return ServiceRefuse(this, kRequestStatusNoStorage);
  return StartRequestTask(this, kStorageEnumerateTaskKind, &message);
}

uint32_t StorageEnumerateRequest::RequestUpdate() {
  if (taskService == nullptr) return TaskRequestPoll(this, nullptr);
  if (taskService->IsTaskRunning(&task)) return 0;
  StorageEnumerateReply reply;
  if (!taskService->FetchTaskReply(&task, &reply)) return TaskRequestPoll(this, nullptr);
  const auto* record = static_cast<SystemServicePayload*>(operation);
  ServiceOutputTable* table = record->outputTable;
  if (table == nullptr) return 1;
  uint32_t written = 0;
  for (uint32_t i = 0; i < reply.records.count; ++i) {
    // Records beyond the table's capacity are dropped.
    ServiceOutputEntry* entry = table->EntryAt(i);
    if (entry == nullptr) break;
    const StorageEnumerateReplyEntry& found = reply.records.data[i];
    entry->wordA = record->secondPair[0];
    entry->wordB = record->secondPair[1];
    entry->id.value = found.id.value;
    if (!OnlineStringCopy(&entry->name, &found.firstText)) {
      CompleteRequest(this, kRequestStatusNoStorage, 0);
      break;
    }
    ++written;
  }
  table->count = written;
  table->total = reply.total;
  return 1;
}

uint32_t StorageEnumerateRequest::FilterFinalStatus(uint32_t status) {
  return FilterStorageEnumerateStatus(status);
}

uint32_t StorageDownloadRequest::RequestStart() {
  SystemServicePayload* record = ServiceArgument(this);
  if (record == nullptr) return ServiceRefuse(this, kRequestStatusUnusable);
  StorageDownloadMessage message;
  message.word = record->descriptor.firstWord;
  message.flag = record->userIndex;
  message.descriptor = record->descriptor.secondWord;
  message.parameterA = record->thirdPair[0];
  message.parameterB = record->thirdPair[1];
  message.userId.value = record->descriptor.userId.value;
  if (!OnlineStringCopy(&message.text, &record->descriptor.text))
    return ServiceRefuse(this, kRequestStatusNoStorage);
  return StartRequestTask(this, kStorageDownloadTaskKind, &message);
}

uint32_t StorageDownloadRequest::RequestUpdate() {
  if (taskService == nullptr) return TaskRequestPoll(this, nullptr);
  if (taskService->IsTaskRunning(&task)) return 0;
  StorageDownloadReply reply;
  if (!taskService->FetchTaskReply(&task, &reply)) return TaskRequestPoll(this, nullptr);
  if (uint32_t* result = static_cast<SystemServicePayload*>(operation)->resultWord) *result = reply.word;
  return 1;
}

uint32_t StorageDownloadRequest::FilterFinalStatus(uint32_t status) {
  return StorageDownloadMapStatus(status);
}

uint32_t ServerPathRequest::RequestStart() {
  SystemServicePayload* record = ServiceArgument(this);
  if (record == nullptr) return ServiceRefuse(this, kRequestStatusUnusable);
  UserQueryTextMessage message;  // type code 40 for a task of kind 43
  message.word = record->descriptor.firstWord;
  message.flag = record->userIndex;
  if (!OnlineStringCopy(&message.text, &record->descriptor.text))
    return ServiceRefuse(this, kRequestStatusNoStorage);
  return StartRequestTask(this, kStoragePathRequestTaskKind, &message);
}

uint32_t ServerPathRequest::RequestUpdate() {
  PlainTaskMessage reply(kStoragePathRequestTaskKind);
  return TaskRequestPoll(this, &reply);
}

uint32_t ServerPathRequest::FilterFinalStatus(uint32_t status) { return FilterServerPathStatus(status); }

UserQueryRequest::UserQueryRequest(void* argument, uint32_t kind)
    : TaskRequest(argument, kind, kind - 34), variant(int32_t(kind) - 34) {}

uint32_t UserQueryRequest::RequestStart() {
  SystemServicePayload* record = ServiceArgument(this);
  if (record == nullptr) return ServiceRefuse(this, kUserQueryNoRecord);
  if (record->firstPair[0] == 0 && record->firstPair[1] == 0)
    return ServiceRefuse(this, kRequestStatusUnusable);
  UserQueryMessage message;
  message.word = record->descriptor.firstWord;
  message.flag = record->userIndex;
  message.extraA = record->firstPair[0];
  message.extraB = record->firstPair[1];
  message.descriptor = record->descriptor.secondWord;
  if (!OnlineStringCopy(&message.text, &record->descriptor.text))
    return ServiceRefuse(this, kRequestStatusNoStorage);
  return StartRequestTask(this, kUserQueryTaskKind, &message);
}

uint32_t UserQueryRequest::RequestUpdate() {
  PlainTaskMessage reply(kUserQueryTaskKind);
  return TaskRequestPoll(this, &reply);
}

uint32_t UserQueryRequest::FilterFinalStatus(uint32_t status) { return FilterUserQueryStatus(status); }

uint32_t UserQueryQueryProgress(UserQueryRequest* request, const void* query) {
  const auto* record = static_cast<const RequestPayload*>(query);
  if (record == nullptr || record->typeCode != kSystemServicePayloadType || request->taskService == nullptr)
    return 0;
  uint32_t* answer = static_cast<const ProgressQueryRecord*>(record)->answer;
  if (answer == nullptr) return 0;
  *answer = 0;
  if (!request->taskService->IsTaskRunning(&request->task)) return 0;
  TaskProgressQuery progress;
  if (!request->taskService->SendTaskMessage(&request->task, &progress)) return 0;
  *answer = progress.result;
  return 1;
}

uint32_t CancelUserQuery(UserQueryRequest* request) {
  request->Cancel(kUserQueryCancelCode);
  return 0;
}

uint32_t SessionSequenceRequest::RequestStart() {
  auto* record = static_cast<RequestPayload*>(operation);
  if (record == nullptr || record->typeCode != kElementListPayloadType || taskService == nullptr)
    return ServiceRefuse(this, kRequestStatusUnusable);
  UnsupportedMessage message;
  message.word = static_cast<ElementListPayload*>(record)->ownerWord;
  return StartRequestTask(this, kUnsupportedTaskKind, &message);
}

uint32_t SessionSequenceRequest::RequestUpdate() {
  PlainTaskMessage reply(kUnsupportedTaskKind);
  return TaskRequestPoll(this, &reply);
}

uint32_t SessionSequenceRequest::FilterFinalStatus(uint32_t status) {
  return FilterSessionSequenceStatus(status);
}

uint32_t FilterStorageEnumerateStatus(uint32_t status) {
  if (ServiceInRange(status, 0x10000001, 0x1000000B) || status == 0x2000000C ||
      ServiceInRange(status, 0x40000001, 0x40000004) || status == 0x40000007)
    return status;
  return kRequestGenericFailure;
}

uint32_t StorageDownloadMapStatus(uint32_t status) {
  if (ServiceInRange(status, 0x10000001, 0x1000000A) || status == 0x2000000C ||
      ServiceInRange(status, 0x40000001, 0x40000004) || status == 0x40000007)
    return status;
  return kRequestGenericFailure;
}

uint32_t FilterServerPathStatus(uint32_t status) {
  if (ServiceInRange(status, 0x10000001, 0x1000000A) || status == 0x2000000C ||
      ServiceInRange(status, 0x40000001, 0x40000007))
    return status;
  return kRequestGenericFailure;
}

uint32_t FilterUserQueryStatus(uint32_t status) {
  if (ServiceInRange(status, 0x10000001, 0x1000000A) || status == 0x20000007 || status == 0x20000009 ||
      ServiceInRange(status, 0x40000001, 0x40000003) || status == 0x40000007)
    return status;
  return kRequestGenericFailure;
}

uint32_t FilterSessionSequenceStatus(uint32_t status) {
  if (ServiceInRange(status, 0x10000001, 0x1000000A) || status == 0x20000007 || status == 0x20000009 ||
      ServiceInRange(status, 0x40000001, 0x40000008))
    return status;
  switch (status) {
    case 0x20000001:
    case 0x20000002:
    case 0x20000003:
    case 0x20000005:
    case 0x20000006:
      return 0x40000008;
    default:
      return kRequestGenericFailure;
  }
}
