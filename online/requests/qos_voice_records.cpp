/*
 * Clones the records that go to and from the quality-of-service and voice tasks, allocating each
 * copy under the request tag and returning null when that fails. Records that own lists free them
 * in their destructors, and a copy whose list cannot be filled is deleted, so a caller gets a
 * complete clone or null.
 */
#include "online/requests/qos_voice_records.h"

#include "online/root/online_alloc.h"
#include "online/root/online_object.h"

TaskMessage* QosLookupStartMessage::Clone() const {
  auto* copy = OnlineNew<QosLookupStartMessage>(kOnlineTagRequests);
  if (copy == nullptr) return nullptr;
  copy->typeCode = typeCode;
  // Both records now point at the same entries, which must outlive the clone as well.
  copy->entries = entries;
  copy->entryCount = entryCount;
  return copy;
}

TaskMessage* TaskKindRecord::Clone() const { return OnlineNew<TaskKindRecord>(kOnlineTagRequests, typeCode); }

TaskMessage* QosCheckRecord::Clone() const {
  auto* copy = OnlineNew<QosCheckRecord>(kOnlineTagRequests);
  // The type code needs no copy, as the constructor sets the fixed kind.
  if (copy != nullptr) copy->userIndex = userIndex;
  return copy;
}

TaskMessage* QosListenDataMessage::Clone() const {
  auto* copy = OnlineNew<QosListenDataMessage>(kOnlineTagRequests);
  if (copy == nullptr) return nullptr;
  copy->typeCode = typeCode;
  copy->data = data;
  copy->length = length;
  return copy;
}

VoiceMembersRecord::~VoiceMembersRecord() {
  RefVectorRelease(&members);
  PtrVectorFree(&values);
}

TaskMessage* VoiceMembersRecord::Clone() const {
  auto* copy = OnlineNew<VoiceMembersRecord>(kOnlineTagRequests, typeCode);
  if (copy == nullptr) return nullptr;
  copy->allSources = allSources;
  for (uint32_t i = 0; i < members.count; ++i) {
    if (!RefVectorPushBack(&copy->members, &members.data[i])) {
      OnlineDelete(copy, 1);
      return nullptr;
    }
  }
  if (!WordArrayAssign(&copy->values, &values)) {
    OnlineDelete(copy, 1);
    return nullptr;
  }
  return copy;
}

// Entry i of both lists belongs together. The member goes in first, so when only the value finds
// no storage the member stays and the lists differ in length after the 0.
uint32_t VoiceMembersRecordAdd(VoiceMembersRecord* record, const Id64& id, uint32_t value) {
  if (!RefVectorPushBack(&record->members, &id)) return 0;
  return PtrVectorPushBack(&record->values, &value);
}

TaskMessage* VoiceWordResult::Clone() const {
  auto* copy = OnlineNew<VoiceWordResult>(kOnlineTagRequests, typeCode);
  if (copy != nullptr) copy->word = word;
  return copy;
}

VoiceWordsResult::~VoiceWordsResult() { PtrVectorFree(&words); }

TaskMessage* VoiceWordsResult::Clone() const {
  auto* copy = OnlineNew<VoiceWordsResult>(kOnlineTagRequests, typeCode);
  if (copy == nullptr) return nullptr;
  if (!WordArrayAssign(&copy->words, &words)) {
    OnlineDelete(copy, 1);
    return nullptr;
  }
  return copy;
}
