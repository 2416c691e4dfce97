// The stored copy of a named property record: every typed field of the
// source (its schema's and its own added ones) with its value, and the fixed
// members; a copy that cannot add a field keeps no values and its own fixed
// members.
#include <gtest/gtest.h>

#include <cstring>

#include "online/root/online_alloc.h"
#include "online/services/stored_property_record.h"
#include "online/tests/online_test_support.h"
#include "online/values/property_record.h"

namespace {

// Builds one source record in the fixture and copies it two ways: into raw memory with
// StoredPropertyRecordFromNamed, and over an existing record with AssignFromNamedRecord while
// allocation fails. Values are read back by field id through PropertyRecordGet, the fixed members
// directly.
VariantValue Word(uint64_t bits, uint8_t type) { return online_test::NumberValue(type, bits); }

class StoredRecordsTest : public ::testing::Test {
 protected:
  StoredRecordsTest() {
    const VariantValue a = Word(5, 6);
    const VariantValue extra = Word(0x1122334455667788ull, 8);
    EXPECT_EQ(PropertyRecordSet(&source_, 0x10000011, &a), 1u);
    EXPECT_EQ(PropertyRecordAddField(&source_, 8, 0x20000099), 1u);
    EXPECT_EQ(PropertyRecordSet(&source_, 0x20000099, &extra), 1u);
    source_.signedValue = -3;
    source_.unsignedValue = 9;
    source_.id = Id64(0x77);
    NamedPropertyRecordSetName(&source_, "Ada");
    source_.localWord = 4;
    source_.byteValue = 2;
    source_.extraWord = 11;
  }
  // Declared before source_, so the heap is ready before the record is built and is still there
  // when the record is destroyed.
  online_test::OnlineHeapFixture fixture_{1u << 20};
  NamedPropertyRecord source_;
};

TEST_F(StoredRecordsTest, ACopyTakesEveryTypedFieldAndTheFixedMembers) {
  alignas(PayloadElement) unsigned char memory[sizeof(PayloadElement)];
  PayloadElement* copy = StoredPropertyRecordFromNamed(memory, &source_);
  ASSERT_NE(copy, nullptr);
  VariantValue out;
  ASSERT_EQ(PropertyRecordGet(copy, 0x10000011, &out, 0), 1u);
  EXPECT_EQ(out.bits, 5u);
  ASSERT_EQ(PropertyRecordGet(copy, 0x20000099, &out, 8), 1u);
  EXPECT_EQ(out.bits, 0x1122334455667788ull);
  EXPECT_EQ(copy->signedValue, -3);
  EXPECT_EQ(copy->unsignedValue, 9u);
  EXPECT_EQ(copy->id.value, 0x77u);
  ASSERT_NE(copy->name.data, nullptr);
  EXPECT_STREQ(copy->name.data, "Ada");
  EXPECT_EQ(copy->localWord, 4u);
  EXPECT_EQ(copy->byteValue, 2u);
  EXPECT_EQ(copy->extraWord, 11u);
  // The copy was built in a plain byte array, so nothing else runs its destructor.
  copy->~PayloadElement();
}

TEST_F(StoredRecordsTest, ACopyThatCannotAddAFieldKeepsNoValuesAndItsOwnMembers) {
  PayloadElement copy;
  copy.signedValue = 42;
  // Each allocation through the hook now fails, so the added field gets no storage. The check that
  // follows is non-fatal, so the hook is put back even when it fails.
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_FALSE(AssignFromNamedRecord(&copy, &source_));
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(copy.signedValue, 42);
  VariantValue out;
  EXPECT_EQ(PropertyRecordGet(&copy, 0x20000099, &out, 8), 0u);
  // A field that is present but has type 0 also counts as holding no value.
  EXPECT_TRUE(PropertyRecordGet(&copy, 0x10000011, &out, 0) == 0 || out.type == 0);
}

}  // namespace
