/*
 * Holds the members in a linked list, with pending ids, plain values, a level and two switches
 * beside it. Members are found either by user id or by position, and IndexOfMember leads from the
 * first to the second for the calls that take an index. Positions shift when an earlier member is
 * removed, so an index should not be kept across removals.
 */
#include "online/services/member_registry.h"

#include "online/online_data.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"

namespace {
OnlineSingletonSlot<MemberRegistry> gMemberRegistry;
}  // namespace

MemberRegistry::MemberRegistry() : level(kRegistryLevelOff) {
  members.allocTag = kOnlineTagRequests;
  values.allocationTag = kOnlineTagRequests;
  values.growthStep = kRegistryArrayStep;
  pendingIds.allocationTag = kOnlineTagRequests;
  pendingIds.growthStep = kRegistryArrayStep;
}

MemberRegistry::~MemberRegistry() {
  PtrVectorFree(&pendingIds);
  PtrVectorFree(&values);
  ListClear(&members);
}

// Walks from the head, so index 2 takes two steps, and any index past the end gives null. The
// indexed getters turn that null into 0 or a null pointer, and SetMemberState then does nothing.
OnlineListNode<MemberEntry>* MemberRegistry::MemberAt(uint32_t index) const {
  auto* node = members.head;
  for (uint32_t i = 0; node != nullptr && i < index; ++i) node = node->next;
  return node;
}

uint32_t MemberRegistry::AddMember(uint32_t kind, const Id64& userId, uint8_t flags) {
  // Uniqueness goes by user id alone: the same id with another kind or other flags is refused, and
  // the stored entry stays unchanged.
  if (ContainsMember(userId)) return 0;
  return ListPushBack(&members, MemberEntry(kind, userId, flags));
}

void MemberRegistry::RemoveMember(const Id64& userId) {
  for (auto* node = members.head; node != nullptr; node = node->next) {
    if (node->value.userId.value == userId.value) {
      ListRemoveNode(&members, node);
      // Leaves at once, because the loop's next step would read the removed node. AddMember keeps
      // ids unique, so no second match is left behind.
      return;
    }
  }
}

uint32_t MemberRegistry::ContainsMember(const Id64& userId) const {
  for (auto* node = members.head; node != nullptr; node = node->next) {
    if (node->value.userId.value == userId.value) return 1;
  }
  return 0;
}

uint32_t MemberRegistry::IndexOfMember(const Id64& userId) const {
  uint32_t i = 0;
  for (auto* node = members.head; node != nullptr; node = node->next, ++i) {
    if (node->value.userId.value == userId.value) return i;
  }
  // Not found is the member count, not 0: with three members the answer is 3, an index at which
  // MemberAt finds nothing.
  return members.count;
}

uint32_t MemberRegistry::GetMemberKind(uint32_t index) const {
  auto* node = MemberAt(index);
  return node != nullptr ? node->value.kind : 0;
}

uint8_t MemberRegistry::GetMemberFlags(uint32_t index) const {
  auto* node = MemberAt(index);
  return node != nullptr ? node->value.flags : 0;
}

const Id64* MemberRegistry::GetMemberUserId(uint32_t index) const {
  auto* node = MemberAt(index);
  // Points into the list node, so it is valid only until that member is removed.
  return node != nullptr ? &node->value.userId : nullptr;
}

uint32_t MemberRegistry::GetMemberState(uint32_t index) const {
  auto* node = MemberAt(index);
  return node != nullptr ? node->value.state : 0;
}

void MemberRegistry::SetMemberState(uint32_t index, uint32_t value) {
  if (auto* node = MemberAt(index)) node->value.state = value;
}

void MemberRegistry::RemoveMembersOfKind(uint32_t kind) {
  for (auto* node = members.head; node != nullptr;) {
    // Fetched before the node may be removed, so the walk can go on through several matches.
    auto* next = node->next;
    if (node->value.kind == kind) ListRemoveNode(&members, node);
    node = next;
  }
}

// Unlike AddMember, makes no search for an equal id first.
uint32_t MemberRegistry::PushPendingId(uint64_t id) { return PtrVectorPushBack(&pendingIds, &id); }

uint32_t MemberRegistry::GetPendingId(uint32_t index, uint64_t* out) const {
  // On a refusal the caller's variable is left untouched, so the return value must be checked
  // before it is used.
  if (index >= pendingIds.count || pendingIds.data == nullptr || out == nullptr) return 0;
  *out = pendingIds.data[index];
  return 1;
}

uint32_t MemberRegistry::RemovePendingIdAt(uint32_t index) {
  if (index >= pendingIds.count) return 0;
  PtrVectorRemoveAt(&pendingIds, index);
  return 1;
}

uint32_t MemberRegistry::AddValue(uint32_t value) { return PtrVectorPushBack(&values, &value); }

uint32_t MemberRegistry::ContainsValue(uint32_t value) const {
  // The search gives a position, and 0 is a hit on the first value, hence the comparison with >=
  // 0.
  return PtrVectorFind(&values, value) >= 0 ? 1 : 0;
}

uint32_t MemberRegistry::GetValueAt(uint32_t index, uint32_t* out) const {
  if (index >= values.count || values.data == nullptr || out == nullptr) return 0;
  *out = values.data[index];
  return 1;
}

// Values at or below the off level are stored as they are. Those above it but under the shortest
// level are raised to the shortest, and the rest are kept.
void MemberRegistry::SetLevel(float value) {
  // A NaN compares unordered and is stored as given.
  if (!(value > kRegistryLevelOff))
    level = value;
  else if (value < kRegistryLevelShortest)
    level = kRegistryLevelShortest;
  else
    level = value;
}

void MemberRegistry::SetSwitch(uint32_t value, uint32_t which) {
  // Any nonzero selector means switchB, not just 1.
  if (which == 0)
    switchA = value;
  else
    switchB = value;
}

MemberRegistry* CreateMemberRegistry() {
  // If the allocation fails the slot stays null, so a later call tries again.
  if (gMemberRegistry.value == nullptr) gMemberRegistry.value = OnlineNew<MemberRegistry>(kOnlineTagRequests);
  return gMemberRegistry.value;
}

void DestroyMemberRegistry() { OnlineDestroySingleton(gMemberRegistry.value); }

MemberRegistry* GetMemberRegistry() { return gMemberRegistry.value; }
