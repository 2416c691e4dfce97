// The members of a session: one record per member (its slot word, name and
// 64-bit id, network address) kept in growable lists. The user manager holds
// the current session's list and a plain list of the members' slot words;
// a member-update payload holds the members that left and those that
// joined.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/values/id_values.h"

class UserManager;

class SessionMemberRecord {
 public:
  // SessionMemberRecordCopyCtor with the record itself: a blank record.
  SessionMemberRecord() = default;
  // SessionMemberRecordCtor: from parts; the trailing word 0.
  SessionMemberRecord(const uint32_t* slot, const NameAndId* identity, const PeerAddressValue* address);
  SessionMemberRecord(const SessionMemberRecord&) = delete;
  SessionMemberRecord& operator=(const SessionMemberRecord&) = delete;
  // Destroyed in place by the lists (no free).
  virtual ~SessionMemberRecord() = default;

  uint32_t slotWord = 0;
  NameAndId identity;
  PeerAddressValue address;
  uint32_t trailingWord = 0;
};

// The user manager's former name of the record.
using SessionMemberList = OnlineArrayHead<SessionMemberRecord>;

// 1 when a record built from parts holds its name (a name that could not be
// copied leaves it without one).
inline uint32_t SessionMemberRecordHoldsName(const SessionMemberRecord* record, const NameAndId* from) {
  return from->name.data == nullptr || record->identity.name.data != nullptr ? 1 : 0;
}
void SessionMemberRecordCtor(SessionMemberRecord* record, const uint32_t* slot, const NameAndId* identity,
                             const PeerAddressValue* address);
void SessionMemberRecordCopyCtor(SessionMemberRecord* record, const SessionMemberRecord* other);
// Copies the four fields; 0 when the name could not be copied (the other
// fields are copied all the same).
uint32_t SessionMemberRecordAssign(SessionMemberRecord* record, const SessionMemberRecord* other);

// Grows by `amount` records (0: the growth step), moving each record into
// the new storage in order. 0 when the new capacity is 0, too large, or
// there is no storage (the list unchanged).
uint32_t SessionMemberListGrow(SessionMemberList* list, uint32_t amount);
// Appends a copy; grows first when the last slot would fill. 0 when there
// is no storage or the copy's name could not be stored (nothing appended).
uint32_t SessionMemberListPushBack(SessionMemberList* list, const SessionMemberRecord* record);
// Assigns records source + i to destination + i for i < n; a source record
// past destination + n is destroyed in place. The count is the caller's.
void SessionMemberListMove(SessionMemberList* list, uint32_t destination, uint32_t source, uint32_t n);
// Every record destroyed in place, count 0; the storage stays.
void SessionMemberListClear(SessionMemberList* list);
// SessionMemberListClear, then the storage freed (data, count, capacity 0).
void SessionMemberListFree(SessionMemberList* list);
// Removes the record at `index` (destroyed, the later ones moved down);
// nothing for an index not below the count.
void SessionMemberListRemoveAt(SessionMemberList* list, uint32_t index);
// The first record whose 64-bit id equals `id`, or -1.
int32_t SessionMemberListFindId(const SessionMemberList* list, const Id64* id);

// Removes the first occurrence of `value` from the user manager's member
// slot words; nothing when it is not there.
void RemoveUserMemberId(UserManager* users, uint32_t value);
