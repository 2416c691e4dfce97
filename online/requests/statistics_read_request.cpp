#include "online/requests/statistics_read_request.h"

#include "online/request_payloads.h"
#include "online/requests/task_records.h"
#include "online/session_services.h"

namespace {

ElementListPayload* StatisticsArgument(RequestBase* request) {
  return TaskArgumentOf<ElementListPayload>(request, kElementListPayloadType);
}

// The query type and the ids the mode asks for; the status to complete with
// otherwise (0 when the message is whole).
uint32_t StatisticsFillQuery(StatsReadMessage* message, const IdList* query) {
  // No mode reads an id that is not listed: a list without storage is empty.
  const uint32_t listed = query->ids.data != nullptr ? query->ids.count : 0;
  uint32_t toAppend = 0;
  switch (query->kind) {
    case 1:
    case 2:
      if (listed == 0) return kRequestStatusUnusable;
      message->wordA = 1;
      message->lastWord = listed;
      toAppend = query->kind == 1 ? 1 : listed;
      break;
    case 3:
      message->wordA = 2;
      message->value = query->pairValue;
      message->lastWord = query->pairWord;
      break;
    case 4:
      if (listed == 0) return kRequestStatusUnusable;
      message->wordA = 3;
      message->lastWord = query->pairWord;
      toAppend = 1;
      break;
    default:
      return kRequestStatusUnusable;
  }
  for (uint32_t i = 0; i < toAppend; ++i) {
    if (!RefVectorPushBack(&message->ids, &query->ids.data[i])) return kRequestStatusNoStorage;
  }
  return 0;
}

// The item's field a row's column fills. The platform names a column by
// the 16-bit column id only, the item's schema by the whole property id
// (type class and column): the schema's field with that column and the
// value's type, else the column's own id.
uint32_t StatisticsColumnField(const NamedPropertyRecord* item, const KeyedValue& column) {
  if ((column.key & 0xFFFF0000u) != 0) return column.key;
  const uint32_t fields = PropertyRecordFieldCount(item);
  for (uint32_t i = 0; i < fields; ++i) {
    const uint32_t word = PropertyFieldWord(item, i);
    if ((word & 0xFFFFu) == column.key && PropertyFieldType(item, i) == column.value.value.type) return word;
  }
  return column.key;
}

// The row's values into the item; 0 when a text or value could not be kept.
uint32_t StatisticsCopyRow(NamedPropertyRecord* item, IdPropertyItem* row) {
  item->signedValue = row->firstValue;
  item->unsignedValue = uint64_t(row->secondValue);
  item->id = Id64(row->ownerId);
  if (!OnlineStringCopy(&item->name, &row->ownerName)) return 0;
  for (uint32_t i = 0; i < row->values.count; ++i) {
    const KeyedValue& v = row->values.data[i];
    if (!PropertyRecordSet(item, StatisticsColumnField(item, v), &v.value.value)) return 0;
  }
  return 1;
}

}  // namespace

uint32_t StatsReadFillFields(StatsReadRequest* request, StatsReadMessage* message) {
  TypedValueTarget* reader = static_cast<ElementListPayload*>(request->operation)->target;
  if (reader == nullptr || reader->Capacity() == 0) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 0;
  }
  const NamedPropertyRecord* first = reader->ItemAt(0);
  const uint32_t fields = first != nullptr ? PropertyRecordFieldCount(first) : 0;
  for (uint32_t i = 0; i < fields; ++i) {
    KeyedValue entry;
    entry.key = PropertyFieldWord(first, i);
    entry.typeByte = PropertyFieldType(first, i);
    if (!KeyedValueSetPut(message, &entry)) {
      CompleteRequest(request, kRequestStatusNoStorage, 0);
      return 0;
    }
  }
  return 1;
}

uint32_t StatsReadRequest::RequestStart() {
  if (cancelRequested) return RefuseStart(this, kRequestStatusCancelled);
  ElementListPayload* record = StatisticsArgument(this);
  if (record == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  StatsReadMessage message;
  message.wordB = record->ownerWord;
  if (!StatsReadFillFields(this, &message)) return 0;
  if (const uint32_t failure = StatisticsFillQuery(&message, &record->value); failure != 0)
    return RefuseStart(this, failure);
  task = taskService->StartTask(kStatsReadTaskKind, &message, GetRequestTimeLimit(this));
  if (!TaskHandleIsSet(task)) {
    // Nothing would ever end a task that was not started.
    CompleteRequest(this, kRequestStatusNoStorage, 0);
    return 0;
  }
  return 1;
}

uint32_t StatsReadRequest::RequestUpdate() {
  if (taskService == nullptr) return TaskRequestPoll(this, nullptr);
  if (taskService->IsTaskRunning(&task)) return 0;
  StatsReadReply reply;
  if (!taskService->FetchTaskReply(&task, &reply)) return TaskRequestPoll(this, nullptr);
  TypedValueTarget* reader = static_cast<ElementListPayload*>(operation)->target;
  uint32_t accepted = 0;
  for (uint32_t r = 0; r < reply.rows.count && reader->Capacity() > accepted; ++r) {
    NamedPropertyRecord* item = reader->ItemAt(r);
    if (item == nullptr) continue;
    IdPropertyItem* row = &reply.rows.data[r];
    if (reader->filterEnabled != 0 &&
        RowFilterCompare(this, reader->filterOperator, reader->filterValue, row->firstValue) != 0)
      continue;
    if (!StatisticsCopyRow(item, row)) {
      CompleteRequest(this, kRequestStatusNoStorage, 0);
      return 1;
    }
    ++accepted;
  }
  reader->StoreCount(accepted);
  reader->StoreWord(reply.wordB);
  return 1;
}

uint32_t StatsReadRequest::FilterFinalStatus(uint32_t status) { return FilterStatsReadStatus(status); }

uint32_t FilterStatsReadStatus(uint32_t status) {
  if (status >= 0x10000001 && status <= 0x1000000A) return status;
  if (status == 0x20000007 || status == 0x20000009) return status;
  if ((status >= 0x40000001 && status <= 0x40000004) || status == 0x40000007 || status == 0x40000008)
    return status;
  if (status == 0x20000001 || status == 0x20000002 || status == 0x20000003 || status == 0x20000005)
    return 0x40000008;
  return kRequestGenericFailure;
}
