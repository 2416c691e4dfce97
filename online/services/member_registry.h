// MemberRegistry: the member registry, a passive store of the current
// platform session as the session tasks see it: its handle, creation flags,
// game type and mode, the ranked and in-play flags, the member entries (one
// per 64-bit user id), the pending member indices (`values`) that notices
// report, a queue of 64-bit user ids (`pendingIds`), an id of its own, the
// level setting and two switches. No per-frame work; game thread only.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/online_list.h"
#include "online/values/id_values.h"

class MemberEntry {
 public:
  MemberEntry() = default;
  MemberEntry(uint32_t k, const Id64& id, uint8_t f) : kind(k), flags(f), userId(id) {}
  MemberEntry(const MemberEntry&) = default;
  MemberEntry& operator=(const MemberEntry&) = default;
  virtual ~MemberEntry() = default;

  uint32_t kind = 0;
  uint8_t flags = 0xFF;  // 255 when the adder has none
  Id64 userId;
  uint32_t state = 0;
};

inline constexpr int32_t kNoSessionHandle = -1;

class MemberRegistry {
 public:
  MemberRegistry();
  virtual ~MemberRegistry();
  MemberRegistry(const MemberRegistry&) = delete;
  MemberRegistry& operator=(const MemberRegistry&) = delete;

  // 0 when the id is a member already (whatever kind and flags), else the
  // push's result.
  uint32_t AddMember(uint32_t kind, const Id64& userId, uint8_t flags);
  void RemoveMember(const Id64& userId);
  uint32_t MemberCount() const { return members.count; }
  uint32_t ContainsMember(const Id64& userId) const;
  // The first index with the id, or the member count when absent.
  uint32_t IndexOfMember(const Id64& userId) const;
  // By index; an index at or past the count answers 0 (null for the id) and
  // changes nothing.
  uint32_t GetMemberKind(uint32_t index) const;
  uint8_t GetMemberFlags(uint32_t index) const;
  const Id64* GetMemberUserId(uint32_t index) const;
  uint32_t GetMemberState(uint32_t index) const;
  void SetMemberState(uint32_t index, uint32_t value);
  void RemoveMembersOfKind(uint32_t kind);

  uint32_t PushPendingId(uint64_t id);
  // 1 and *out for an index below the count; 0 (out untouched) past it.
  uint32_t GetPendingId(uint32_t index, uint64_t* out) const;
  uint32_t RemovePendingIdAt(uint32_t index);
  uint32_t PendingIdCount() const { return pendingIds.count; }

  uint32_t AddValue(uint32_t value);
  uint32_t ContainsValue(uint32_t value) const;
  uint32_t ValueCount() const { return values.count; }
  uint32_t GetValueAt(uint32_t index, uint32_t* out) const;
  // Count 0, storage kept.
  void ClearValues() { values.count = 0; }

  // Stored unchanged at or below the off value (or NaN) and from the
  // shortest interval on; in between raised to the shortest interval.
  void SetLevel(float value);
  float GetLevel() const { return level; }
  void SetOwnId(const Id64& id) { ownId.value = id.value; }
  void SetInPlay(uint32_t value) { inPlay = value; }
  // which 0 writes switchA, any other value switchB.
  void SetSwitch(uint32_t value, uint32_t which);
  uint32_t BothSwitchesOn() const { return switchA != 0 && switchB != 0 ? 1 : 0; }

  uint32_t onlineActive = 0;
  float level;
  uint32_t inPlay = 0;
  uint32_t switchA = 1;
  uint32_t switchB = 1;
  int32_t sessionHandle = kNoSessionHandle;
  uint32_t sessionFlags = 0;
  uint32_t gameType = 0;
  uint32_t gameMode = 0;
  uint32_t ranked = 0;
  OnlineList<MemberEntry> members;
  uint32_t voiceArgCopy = 0;
  WordArray values;
  OnlineArrayHead<uint64_t> pendingIds;
  Id64 ownId;

 private:
  OnlineListNode<MemberEntry>* MemberAt(uint32_t index) const;
};

// Allocated under tag 2; an existing one is answered unchanged.
MemberRegistry* CreateMemberRegistry();
void DestroyMemberRegistry();
MemberRegistry* GetMemberRegistry();
