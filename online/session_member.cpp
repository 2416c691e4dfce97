#include "online/session_member.h"

#include <new>

#include "online/managers/user_manager.h"
#include "online/root/online_alloc.h"
#include "online/values/online_string.h"

namespace {

// Moves a record into blank storage: the name's buffer changes hands (a copy
// could fail and lose it), the other fields are copied.
void MoveMemberRecord(SessionMemberRecord* target, SessionMemberRecord* old) {
  target->slotWord = old->slotWord;
  OnlineString& from = old->identity.name;
  OnlineString& to = target->identity.name;
  to.allocationTag = from.allocationTag;
  to.data = from.data;
  to.capacity = from.capacity;
  from.data = nullptr;
  from.capacity = 0;
  target->identity.id.value = old->identity.id.value;
  target->identity.flag = old->identity.flag;
  PeerAddressCopy(&target->address.address, &old->address.address);
  target->trailingWord = old->trailingWord;
}

}  // namespace

SessionMemberRecord::SessionMemberRecord(const uint32_t* slot, const NameAndId* from,
                                         const PeerAddressValue* at) {
  slotWord = *slot;
  NameAndIdAssign(&identity, from);
  PeerAddressCopy(&address.address, &at->address);
  trailingWord = 0;
}

void SessionMemberRecordCtor(SessionMemberRecord* record, const uint32_t* slot, const NameAndId* identity,
                             const PeerAddressValue* address) {
  new (record) SessionMemberRecord(slot, identity, address);
}

void SessionMemberRecordCopyCtor(SessionMemberRecord* record, const SessionMemberRecord* other) {
  if (record == other) {
    // A blank record in zero-filled storage.
    new (record) SessionMemberRecord();
    return;
  }
  new (record) SessionMemberRecord();
  SessionMemberRecordAssign(record, other);
}

uint32_t SessionMemberRecordAssign(SessionMemberRecord* record, const SessionMemberRecord* other) {
  if (record == other) return 1;
  record->slotWord = other->slotWord;
  const uint32_t named = OnlineStringAssign(&record->identity.name, other->identity.name.data);
  record->identity.id.value = other->identity.id.value;
  record->identity.flag = other->identity.flag;
  PeerAddressCopy(&record->address.address, &other->address.address);
  record->trailingWord = other->trailingWord;
  return named;
}

uint32_t SessionMemberListGrow(SessionMemberList* list, uint32_t amount) {
  uint32_t capacity = 0;
  SessionMemberRecord* records = AllocateGrownStorage(list, amount, &capacity);
  if (records == nullptr) return 0;
  for (uint32_t i = 0; i < list->count && list->data != nullptr; ++i) {
    SessionMemberRecord* moved = new (&records[i]) SessionMemberRecord();
    MoveMemberRecord(moved, &list->data[i]);
    list->data[i].~SessionMemberRecord();
  }
  AdoptGrownStorage(list, records, capacity);
  return 1;
}

uint32_t SessionMemberListPushBack(SessionMemberList* list, const SessionMemberRecord* record) {
  if (list->capacity <= list->count + 1 && !SessionMemberListGrow(list, 0)) return 0;
  if (list->data == nullptr) return 0;
  SessionMemberRecord* slot = new (&list->data[list->count]) SessionMemberRecord();
  if (!SessionMemberRecordAssign(slot, record)) {
    slot->~SessionMemberRecord();
    return 0;
  }
  ++list->count;
  return 1;
}

void SessionMemberListMove(SessionMemberList* list, uint32_t destination, uint32_t source, uint32_t n) {
  if (list->data == nullptr) return;
  for (uint32_t i = 0; i < n; ++i) {
    SessionMemberRecordAssign(&list->data[destination + i], &list->data[source + i]);
    if (source + i > destination + n) list->data[source + i].~SessionMemberRecord();
  }
}

void SessionMemberListClear(SessionMemberList* list) {
  for (uint32_t i = 0; i < list->count; ++i) list->data[i].~SessionMemberRecord();
  list->count = 0;
}

void SessionMemberListFree(SessionMemberList* list) {
  SessionMemberListClear(list);
  if (list->data != nullptr) OnlineFreeAlt(list->data);
  list->data = nullptr;
  list->capacity = 0;
}

void SessionMemberListRemoveAt(SessionMemberList* list, uint32_t index) {
  if (list->data == nullptr || index >= list->count) return;
  // The later records move down by assignment; the vacated last slot is
  // destroyed so that its name's buffer does not stay behind.
  SessionMemberListMove(list, index, index + 1, list->count - index - 1);
  list->data[list->count - 1].~SessionMemberRecord();
  --list->count;
}

int32_t SessionMemberListFindId(const SessionMemberList* list, const Id64* id) {
  for (uint32_t i = 0; i < list->count; ++i) {
    if (list->data[i].identity.id.value == id->value) return int32_t(i);
  }
  return -1;
}

void RemoveUserMemberId(UserManager* users, uint32_t value) {
  WordArray& ids = users->departedPeers;
  for (uint32_t i = 0; i < ids.count; ++i) {
    if (ids.data == nullptr) return;
    if (ids.data[i] == value) {
      PtrVectorRemoveAt(&ids, i);
      return;
    }
  }
}
