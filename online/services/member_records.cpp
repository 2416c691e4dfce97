/*
 * Stores membership records in a growing array whose elements are built and destroyed by hand, and
 * ties that array's lifetime to MemberListEvent.
 */
#include "online/services/member_records.h"

#include <new>

MemberRecord::MemberRecord(const MemberRecord& from)
    : userIndex(from.userIndex), left(from.left), local(from.local), userId(from.userId) {}

MemberRecord& MemberRecord::operator=(const MemberRecord& from) {
  userIndex = from.userIndex;
  left = from.left;
  local = from.local;
  userId.value = from.userId.value;
  return *this;
}

uint32_t MemberRecordArrayGrow(MemberRecordArray* array, uint32_t step) {
  return CopyVectorGrow(array, step);
}

uint32_t ArrayPushBack(MemberRecordArray* array, const MemberRecord& value) {
  // One slot is kept spare: with capacity 16, the push that finds 15 records already grows the
  // array.
  if (array->count + 1 >= array->capacity && !MemberRecordArrayGrow(array, 0)) return 0;
  if (array->data == nullptr) return 0;
  // The slot is raw storage, so the record is constructed in place, not assigned.
  new (&array->data[array->count]) MemberRecord(value);
  ++array->count;
  return 1;
}

void ArrayDestroyElements(MemberRecordArray* array) {
  for (uint32_t i = 0; i < array->count; ++i) array->data[i].~MemberRecord();
  // A second call then destroys nothing.
  array->count = 0;
}

void MemberRecordArrayRelease(MemberRecordArray* array) {
  // Destructors must run before the storage goes. The tag and growth step are kept, so the array
  // can be filled again after Reset.
  ArrayDestroyElements(array);
  if (array->data != nullptr) OnlineFreeAlt(array->data);
  array->data = nullptr;
  array->capacity = 0;
}

MemberListEvent::MemberListEvent() : HubEvent(0, kHubEventMemberList) {
  members.allocationTag = 2;
  members.growthStep = 16;
}

MemberListEvent::~MemberListEvent() { MemberRecordArrayRelease(&members); }

void MemberListEvent::Reset() { MemberRecordArrayRelease(&members); }
