#include "online/requests/session_query_request.h"

#include <cstring>

#include "online/requests/search_task_records.h"
#include "online/service/operation_bodies.h"
#include "online/service/operation_params.h"
#include "online/session_services.h"

namespace {

SessionSearchParams* SessionQueryArgument(RequestBase* request) {
  return TaskArgumentOf<SessionSearchParams>(request, kSessionSearchParamsType);
}

// The query's member entries and properties into the message; the status to
// complete with otherwise (0 when the message is whole).
uint32_t SessionQueryPackQuery(SessionSearchMessage* message, PropertyList* query) {
  for (uint32_t i = 0; i < query->items.count; ++i) {
    const PropertyListItem& item = query->items.data[i];
    SearchMemberEntry entry;
    entry.word = item.firstWord;
    entry.byte = item.byte;
    entry.firstWord = item.secondWord;
    entry.secondWord = item.thirdWord;
    if (!PtrVectorPushBack(&message->entries16, &entry)) return kRequestStatusNoStorage;
  }
  const uint32_t fields = PropertyRecordFieldCount(query);
  for (uint32_t i = 0; i < fields; ++i) {
    const Variant* value = PropertyRecordAt(query, i);
    const VariantValue empty;
    if (!KeyedValueSetSet(message, PropertyFieldWord(query, i), PropertyFieldType(query, i),
                          value != nullptr ? &value->value : &empty))
      return kRequestStatusNoStorage;
  }
  return 0;
}

// The fields every member gains, then member 0's schema as the descriptor
// list; the status to complete with otherwise (0 when done).
uint32_t SessionQueryPackSchema(SessionSearchMessage* message, RequestCountObject* members) {
  if (members == nullptr) return kRequestStatusUnusable;
  const uint32_t count = members->CountValue();
  if (count == 0) return kRequestStatusUnusable;
  const PropertyFieldArray* fields = members->FieldList();
  if (fields != nullptr && fields->count != 0 && fields->data != nullptr) {
    for (uint32_t m = 0; m < count; ++m) {
      SessionInfo* member = RequestCountObjectMemberAt(members, m);
      if (member == nullptr) return kRequestStatusUnusable;
      for (uint32_t j = 0; j < fields->count; ++j) {
        if (!PropertyRecordAddField(member, fields->data[j].type, fields->data[j].id))
          return kRequestStatusUnusable;
      }
    }
  }
  SessionInfo* first = RequestCountObjectMemberAt(members, 0);
  if (first == nullptr) return kRequestStatusUnusable;
  const uint32_t schema = PropertyRecordFieldCount(first);
  for (uint32_t i = 0; i < schema; ++i) {
    const PropertyFieldDescriptor descriptor{PropertyFieldType(first, i), PropertyFieldWord(first, i)};
    if (!PtrVectorPushBack(&message->descriptors, &descriptor)) return kRequestStatusUnusable;
  }
  return 0;
}

// One found session into a list element; 0 when a property could not be
// stored.
uint32_t SessionQueryCopyResult(SessionInfo* element, const SessionSearchEntry* found, uint32_t variant) {
  PropertyRecordResetValues(element);
  OnlineSetFieldA(element, found->counts[0]);
  OnlineSetFieldB(element, found->counts[2]);
  OnlineSetFieldC(element, found->counts[1]);
  OnlineSetFieldD(element, found->counts[3]);
  PeerAddressCopy(&element->address.address, &found->address.address);
  element->sessionId = found->sessionId;
  element->sessionKey = found->key;
  OnlineSetFieldE(element, variant == 1 ? 1 : 0);
  for (uint32_t i = 0; i < found->values.count; ++i) {
    const KeyedValue& v = found->values.data[i];
    if (!PropertyRecordSet(element, v.key, &v.value.value)) return 0;
  }
  return 1;
}

}  // namespace

SessionSearchRequest::SessionSearchRequest(void* argument, uint32_t kind)
    : TaskRequest(argument, kind, kind == 5 ? 1 : 0), variant(kind == 5 ? 1 : 0) {}

uint32_t SessionSearchRequest::RequestStart() {
  if (cancelRequested) return RefuseStart(this, kRequestStatusCancelled);
  SessionSearchParams* record = SessionQueryArgument(this);
  if (record == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  SessionSearchMessage message;
  message.words[2] = variant == 1 ? 1 : 0;  // the kind-5 flag
  message.byte = record->userIndex;
  message.words[0] = record->query.firstWord;           // query word A
  message.words[1] = SessionSearchParamsCount(record);  // the control word
  message.word = record->query.secondWord;              // query word B
  if (variant == 1) std::memcpy(message.block, record->block.bytes, sizeof(message.block));
  uint32_t failure = SessionQueryPackQuery(&message, &record->query);
  if (failure == 0) failure = SessionQueryPackSchema(&message, record->object);
  if (failure != 0) return RefuseStart(this, failure);
  task = taskService->StartTask(kSessionSearchTaskKind, &message, GetRequestTimeLimit(this));
  if (!TaskHandleIsSet(task)) {
    // Nothing would ever end a task that was not started.
    CompleteRequest(this, kRequestStatusNoStorage, 0);
    return 0;
  }
  return 1;
}

uint32_t SessionSearchRequest::RequestUpdate() { return SessionSearchFetchResults(this); }

uint32_t SessionSearchFetchResults(SessionSearchRequest* request) {
  SessionServices* service = request->taskService;
  if (service == nullptr) return TaskRequestPoll(request, nullptr);
  if (service->IsTaskRunning(&request->task)) return 0;
  SessionSearchReply reply;
  if (!service->FetchTaskReply(&request->task, &reply)) return TaskRequestPoll(request, nullptr);
  auto* record = static_cast<SessionSearchParams*>(request->operation);
  RequestCountObject* list = record->object;
  const uint32_t most = SessionSearchParamsCount(record);
  uint32_t written = 0;
  for (uint32_t i = 0; i < reply.results.count && written < most; ++i) {
    const SessionSearchEntry* found = &reply.results.data[i];
    if (found->counts[0] == 0 && found->counts[2] == 0) continue;
    // An element the list does not have drops the result.
    SessionInfo* element = list != nullptr ? list->ElementAt(written) : nullptr;
    if (element == nullptr) break;
    if (!SessionQueryCopyResult(element, found, request->variant)) {
      CompleteRequest(request, kRequestStatusNoStorage, 0);
      break;
    }
    ++written;
  }
  if (list != nullptr) list->SetCount(written);
  return 1;
}

uint32_t SessionSearchRequest::FilterFinalStatus(uint32_t status) {
  return FilterSessionSearchStatus(status);
}

uint32_t FilterSessionSearchStatus(uint32_t status) { return FilterSessionLookupStatus(status, 0x40000008); }

uint32_t FilterSessionLookupStatus(uint32_t status, uint32_t lookupFailure) {
  const uint32_t other = lookupFailure == 0x40000007 ? 0x40000008 : 0x40000007;
  return MapListedStatus(
      status,
      {0x20000007, 0x20000009, 0x40000001, 0x40000002, 0x40000003, 0x40000006, 0x40000009, lookupFailure},
      {{lookupFailure, {0x20000001, 0x20000002, 0x20000003, 0x20000005, 0x40000004, other}}});
}
