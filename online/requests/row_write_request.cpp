#include "online/requests/row_write_request.h"

#include "online/managers/user_manager.h"
#include "online/request_payloads.h"
#include "online/requests/task_records.h"
#include "online/session_services.h"
#include "online/values/named_property_record.h"

namespace {

// The status the library reports when a manager it needs is gone.
constexpr uint32_t kRowWriteManagerGone = 0x10000003;

// The row for one element: owner, values, key word, flag byte and every
// schema field except the one the key word names (that one travels in the
// key word). 0 when a text or value could not be copied.
uint32_t FillRowFromElement(IdPropertyItem* row, PayloadElement* element, bool ownOwner) {
  if (ownOwner) {
    row->ownerId = element->id;
    if (!OnlineStringCopy(&row->ownerName, &element->name)) return 0;
  } else {
    row->ownerId = GetActiveUserId();
    if (!OnlineStringCopy(&row->ownerName, GetActiveUserName())) return 0;
  }
  row->firstValue = OnlineGetQword32(element);
  row->secondValue = int64_t(PropertyRecordUnsigned(element));
  row->keyWord = PropertyRecordExtraWord(element);
  row->flagByte = PropertyRecordByte(element);
  const uint32_t fields = PropertyRecordFieldCount(element);
  for (uint32_t j = 0; j < fields; ++j) {
    const uint32_t key = PropertyFieldWord(element, j);
    if (key == row->keyWord) continue;
    // A field whose value slot the element cannot supply, or whose slot was
    // never given a value, is skipped: there is no value to send for it (the
    // write would refuse the whole row for a value of no type).
    Variant* slot = PropertyRecordAt(element, j);
    if (slot == nullptr || slot->value.type == 0) continue;
    KeyedValue value;
    value.key = key;
    value.typeByte = PropertyFieldType(element, j);
    if (!VariantAssign(&value.value, slot)) return 0;
    if (!KeyedValueSetPut(row, &value)) return 0;
  }
  return 1;
}

}  // namespace

StatsWriteRequest::StatsWriteRequest(void* argument, uint32_t kind)
    : TaskRequest(argument, kind), kindWord(kind == 31 ? 1 : 0) {}

uint32_t StatsWriteRequest::RequestStart() { return StatsWriteStart(this); }

uint32_t StatsWriteStart(StatsWriteRequest* request) {
  auto* record = static_cast<RequestPayload*>(request->operation);
  if (record == nullptr || record->typeCode != kElementListPayloadType || request->taskService == nullptr) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 0;
  }
  // Kind 30 names the active user as every row's owner.
  if (request->kindWord != 1 && GetUserManager() == nullptr) {
    CompleteRequest(request, kRowWriteManagerGone, 0);
    return 0;
  }
  auto* payload = static_cast<ElementListPayload*>(record);
  StatsWriteMessage list;
  list.flagByte = payload->userIndex;
  list.ownOwners = request->kindWord == 1 ? 1 : 0;
  for (uint32_t i = 0; i < payload->elements.count; ++i) {
    IdPropertyEntry entry;
    entry.word = PropertyRecordLocalWord(ElementListPayloadElement(payload, i));
    if (!FillRowFromElement(&entry.row, ElementListPayloadElement(payload, i), request->kindWord == 1) ||
        !RowEntryVectorAppend(&list.rows, &entry)) {
      CompleteRequest(request, kRequestStatusUnusable, 0);
      return 0;
    }
  }
  request->task = request->taskService->StartTask(kStatsWriteTaskKind, &list, GetRequestTimeLimit(request));
  if (!TaskHandleIsSet(request->task)) {
    // A full task table: nothing was started, so nothing would ever end it.
    CompleteRequest(request, kRequestStatusNoStorage, 0);
    return 0;
  }
  return 1;
}

uint32_t StatsWriteRequest::RequestUpdate() {
  PlainTaskMessage reply(kStatsWriteTaskKind);
  return TaskRequestPoll(this, &reply);
}

uint32_t StatsWriteRequest::FilterFinalStatus(uint32_t status) { return FilterStatsWriteStatus(status); }

uint32_t FilterStatsWriteStatus(uint32_t status) {
  return MapListedStatus(status, {0x2000000C, 0x40000001, 0x40000002, 0x40000003, 0x40000007, 0x40000009},
                         {{0, {0x40000004}}});
}
