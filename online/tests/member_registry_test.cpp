// The member registry: members unique by user id, lookups by index, the
// pending ids and values, the level rule and the switches.
#include "online/services/member_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "online/online_data.h"
#include "online/tests/online_test_support.h"

namespace {

// The registry is created in the constructor body, after fixture_ has set up the heap, and
// destroyed in the destructor body, before fixture_ goes away. Keep both calls in those bodies so
// that the registry never outlives its heap.
class MemberRegistryTest : public ::testing::Test {
 protected:
  MemberRegistryTest() { registry_ = CreateMemberRegistry(); }
  ~MemberRegistryTest() override { DestroyMemberRegistry(); }
  // Walks from head along the next links, so it shows order and forward linking but says nothing
  // about tail.
  std::vector<uint64_t> Ids() const {
    std::vector<uint64_t> out;
    for (auto* n = registry_->members.head; n != nullptr; n = n->next) out.push_back(n->value.userId.value);
    return out;
  }
  online_test::OnlineHeapFixture fixture_{1u << 20};
  MemberRegistry* registry_ = nullptr;
};

TEST_F(MemberRegistryTest, StartsWithNoSessionAndBothSwitchesOn) {
  ASSERT_NE(registry_, nullptr);
  EXPECT_EQ(GetMemberRegistry(), registry_);
  // A second create hands back the existing registry instead of building another.
  EXPECT_EQ(CreateMemberRegistry(), registry_);
  EXPECT_EQ(registry_->sessionHandle, kNoSessionHandle);
  EXPECT_EQ(registry_->onlineActive | registry_->inPlay | registry_->ranked, 0u);
  EXPECT_EQ(registry_->GetLevel(), kRegistryLevelOff);
  EXPECT_EQ(registry_->BothSwitchesOn(), 1u);
  // The second argument picks the switch and the first is its new value: 5 reaches switchB, 0
  // reaches switchA.
  registry_->SetSwitch(0, 5);
  EXPECT_EQ(registry_->switchB, 0u);
  EXPECT_EQ(registry_->BothSwitchesOn(), 0u);
  registry_->SetSwitch(1, 5);
  registry_->SetSwitch(0, 0);
  EXPECT_EQ(registry_->switchA, 0u);
  EXPECT_EQ(registry_->BothSwitchesOn(), 0u);
}

TEST_F(MemberRegistryTest, MembersAreUniqueByUserId) {
  EXPECT_EQ(registry_->AddMember(0, Id64(11), 3), 1u);
  // The id alone decides: a different kind and different flags do not get a duplicate in, and the
  // first entry keeps its kind 0 and flags 3.
  EXPECT_EQ(registry_->AddMember(1, Id64(11), 9), 0u);
  EXPECT_EQ(registry_->MemberCount(), 1u);
  EXPECT_EQ(registry_->GetMemberKind(0), 0u);
  EXPECT_EQ(registry_->GetMemberFlags(0), 3u);
  EXPECT_EQ(registry_->AddMember(1, Id64(22), 0xFF), 1u);
  EXPECT_EQ(registry_->AddMember(1, Id64(33), 0xFF), 1u);
  EXPECT_EQ(registry_->IndexOfMember(Id64(33)), 2u);
  EXPECT_EQ(registry_->IndexOfMember(Id64(44)), 3u);  // the count when absent
  EXPECT_EQ(registry_->ContainsMember(Id64(22)), 1u);
  EXPECT_EQ(registry_->ContainsMember(Id64(44)), 0u);
  ASSERT_NE(registry_->GetMemberUserId(1), nullptr);
  EXPECT_EQ(registry_->GetMemberUserId(1)->value, 22u);
  EXPECT_EQ(registry_->GetMemberUserId(3), nullptr);
  registry_->SetMemberState(2, 6);
  registry_->SetMemberState(3, 6);  // past the end: nothing
  EXPECT_EQ(registry_->GetMemberState(2), 6u);
  // Reads past the end answer 0, which is also a valid kind, so 0 alone does not prove that a
  // member is missing.
  EXPECT_EQ(registry_->GetMemberState(3), 0u);
  EXPECT_EQ(registry_->GetMemberKind(9), 0u);
  EXPECT_EQ(registry_->GetMemberFlags(9), 0u);
}

TEST_F(MemberRegistryTest, RemovalKeepsTheOthersInOrder) {
  // id % 2 is the kind, so 1, 3 and 5 get kind 1 while 2 and 4 get kind 0.
  for (uint64_t id : {1, 2, 3, 4, 5}) ASSERT_EQ(registry_->AddMember(id % 2, Id64(id), 0), 1u);
  registry_->RemoveMember(Id64(3));
  registry_->RemoveMember(Id64(99));
  EXPECT_EQ(Ids(), (std::vector<uint64_t>{1, 2, 4, 5}));
  registry_->RemoveMembersOfKind(1);  // 1 and 5: head and tail
  EXPECT_EQ(Ids(), (std::vector<uint64_t>{2, 4}));
  // Removing 5 must move tail back to 4; Ids() would not notice a stale tail.
  EXPECT_EQ(registry_->members.tail->value.userId.value, 4u);
  registry_->RemoveMember(Id64(2));
  registry_->RemoveMember(Id64(4));
  EXPECT_EQ(registry_->members.head, nullptr);
  EXPECT_EQ(registry_->members.tail, nullptr);
  EXPECT_EQ(registry_->MemberCount(), 0u);
  // In an empty registry the absent answer, the count, is 0 and looks like a first index.
  EXPECT_EQ(registry_->IndexOfMember(Id64(2)), 0u);
}

TEST_F(MemberRegistryTest, PendingIdsAndValues) {
  for (uint64_t id = 0; id < 40; ++id) ASSERT_EQ(registry_->PushPendingId(0x1000 + id), 1u);
  uint64_t out = 7;
  EXPECT_EQ(registry_->GetPendingId(39, &out), 1u);
  EXPECT_EQ(out, 0x1000u + 39);
  // Reset to a marker so the failed read can be seen to leave the output untouched.
  out = 7;
  EXPECT_EQ(registry_->GetPendingId(40, &out), 0u);
  EXPECT_EQ(out, 7u);
  EXPECT_EQ(registry_->RemovePendingIdAt(0), 1u);
  // 39 ids remain after the first removal, at indexes 0 to 38, so 39 is now out of range.
  EXPECT_EQ(registry_->RemovePendingIdAt(39), 0u);
  EXPECT_EQ(registry_->GetPendingId(0, &out), 1u);
  EXPECT_EQ(out, 0x1001u);

  EXPECT_EQ(registry_->AddValue(4), 1u);
  EXPECT_EQ(registry_->AddValue(2), 1u);
  EXPECT_EQ(registry_->ContainsValue(2), 1u);
  EXPECT_EQ(registry_->ContainsValue(3), 0u);
  uint32_t v = 0;
  // Values keep the order they were added in, 4 then 2, and are not sorted.
  EXPECT_EQ(registry_->GetValueAt(1, &v), 1u);
  EXPECT_EQ(v, 2u);
  EXPECT_EQ(registry_->GetValueAt(2, &v), 0u);
  uint32_t* storage = registry_->values.data;
  registry_->ClearValues();
  EXPECT_EQ(registry_->ValueCount(), 0u);
  EXPECT_EQ(registry_->AddValue(8), 1u);
  EXPECT_EQ(registry_->values.data, storage);  // the storage is reused
}

TEST_F(MemberRegistryTest, NoStorageRefusesAdds) {
  // The registry already exists here, so only the storage for new entries is refused.
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(registry_->AddMember(0, Id64(1), 0), 0u);
  EXPECT_EQ(registry_->PushPendingId(1), 0u);
  EXPECT_EQ(registry_->AddValue(1), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(registry_->MemberCount(), 0u);
  EXPECT_EQ(registry_->PendingIdCount(), 0u);
}

TEST_F(MemberRegistryTest, LevelRule) {
  const float between = (kRegistryLevelOff + kRegistryLevelShortest) / 2;
  // Only a level strictly between the two constants is raised to the shortest; both ends and
  // anything outside them are kept as given.
  const struct {
    float in, out;
  } cases[] = {{kRegistryLevelOff, kRegistryLevelOff},
               {kRegistryLevelOff - 1, kRegistryLevelOff - 1},
               {between, kRegistryLevelShortest},
               {kRegistryLevelShortest, kRegistryLevelShortest},
               {kRegistryLevelShortest + 3, kRegistryLevelShortest + 3}};
  for (const auto& c : cases) {
    registry_->SetLevel(c.in);
    EXPECT_EQ(registry_->GetLevel(), c.out) << c.in;
  }
  // NaN fails every ordered comparison, so the range rule does not catch it and it is stored as
  // is. It also differs from itself, hence isnan instead of an equality check.
  registry_->SetLevel(std::nanf(""));
  EXPECT_TRUE(std::isnan(registry_->GetLevel()));
  registry_->SetOwnId(Id64(0xABCD));
  EXPECT_EQ(registry_->ownId.value, 0xABCDu);
}

}  // namespace
