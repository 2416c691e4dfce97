// Who joined or left the current session, as the session tasks report it:
// one MemberRecord per user (its 64-bit id, its local user index or 255 for a
// remote user, joined or left, local or remote), gathered in a
// MemberListEvent that the hub delivers to its listeners (type 0: no task
// sees it). The reporter builds the event, delivers it and destroys it;
// listeners copy what they keep.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/services/hub_events.h"
#include "online/values/id_values.h"

inline constexpr uint8_t kMemberRecordRemote = 255;
// The event code of a membership report.
inline constexpr uint32_t kHubEventMemberList = 3;

class MemberRecord {
 public:
  MemberRecord() = default;
  MemberRecord(const MemberRecord& from);
  MemberRecord& operator=(const MemberRecord& from);
  virtual ~MemberRecord() = default;

  uint8_t userIndex = 0;
  uint32_t left = 0;   // 1: the user left; 0: joined
  uint32_t local = 0;  // 1: signed in on this console
  Id64 userId;
};

using MemberRecordArray = OnlineArrayHead<MemberRecord>;

// Grows by `step` (0: the growth step), moving every record; 0 and no
// change when no storage is available.
uint32_t MemberRecordArrayGrow(MemberRecordArray* array, uint32_t step);
// Appends a copy (growing first when count + 1 reaches the capacity); 0
// when no storage is available.
uint32_t ArrayPushBack(MemberRecordArray* array, const MemberRecord& value);
// Destroys every record in place; the storage stays.
void ArrayDestroyElements(MemberRecordArray* array);
// Destroys every record and frees the storage.
void MemberRecordArrayRelease(MemberRecordArray* array);

class MemberListEvent : public HubEvent {
 public:
  MemberListEvent();
  ~MemberListEvent() override;
  // The records gone, the storage freed; type and code kept.
  void Reset() override;
  MemberRecordArray members;
};
