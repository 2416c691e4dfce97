// The session operations' payloads of types 3, 8 and 18.
#include "online/session_payloads.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/request_payloads.h"
#include "online/root/online_alloc.h"
#include "online/tests/online_session_support.h"

namespace {

// The destructor body runs before fixture_ is destroyed, so the normal allocation hook is back in
// place while the heap is torn down, even when an ASSERT left a test early with a failing hook
// installed.
class SessionPayloadsTest : public ::testing::Test {
 protected:
  ~SessionPayloadsTest() override { SetOnlineAllocHook(OnlineHeapAllocHook); }
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

// Reads through BytePoolPayloadAt until it answers 0 at the first index past the end, so the
// result holds the values in stored order and the loop needs no count of its own.
std::vector<uint32_t> Pool(const BytePoolPayload& p) {
  std::vector<uint32_t> out;
  uint32_t v = 0;
  for (uint32_t i = 0; BytePoolPayloadAt(&p, i, &v); ++i) out.push_back(v);
  return out;
}

// A fill stores the values 3 to 103 in rising order, both ends included: 103 - 3 + 1 = 101 values,
// at indexes 0 to 100.
TEST_F(SessionPayloadsTest, Type18FillRemoveAndRead) {
  BytePoolPayload p;
  EXPECT_EQ(p.typeCode, kBytePoolPayloadType);
  ASSERT_EQ(BytePoolPayloadFill(&p), 1u);
  EXPECT_EQ(p.values.count, 101u);
  uint32_t v = 0;
  ASSERT_EQ(BytePoolPayloadAt(&p, 0, &v), 1u);
  EXPECT_EQ(v, kBytePoolFirstValue);
  ASSERT_EQ(BytePoolPayloadAt(&p, 100, &v), 1u);
  EXPECT_EQ(v, kBytePoolLastValue);
  // A marker that no fill produces at this index: a read past the end must answer 0 and leave the
  // caller's variable as it was.
  v = 77;
  EXPECT_EQ(BytePoolPayloadAt(&p, 101, &v), 0u);
  EXPECT_EQ(v, 77u);

  // Removal goes by value, not by index. Taking out 3 closes the gap, so index 0 then reads 4.
  EXPECT_EQ(BytePoolPayloadRemove(&p, 3), 1u);
  EXPECT_EQ(p.values.count, 100u);
  ASSERT_EQ(BytePoolPayloadAt(&p, 0, &v), 1u);
  EXPECT_EQ(v, 4u);
  // Both calls answer 1 although only the first finds the value; the count drops once, from 100 to
  // 99. The result therefore does not tell a caller whether anything was removed.
  EXPECT_EQ(BytePoolPayloadRemove(&p, 50), 1u);
  EXPECT_EQ(BytePoolPayloadRemove(&p, 50), 1u);  // absent: nothing changes
  EXPECT_EQ(p.values.count, 99u);
  // The values 4 to 103 without 50 are 99 entries. Comparing whole vectors also checks that
  // removal keeps the order of the rest.
  std::vector<uint32_t> expected;
  for (uint32_t i = 4; i <= 103; ++i)
    if (i != 50) expected.push_back(i);
  EXPECT_EQ(Pool(p), expected);

  // A second fill starts from scratch.
  ASSERT_EQ(BytePoolPayloadFill(&p), 1u);
  EXPECT_EQ(p.values.count, 101u);
  ASSERT_EQ(BytePoolPayloadAt(&p, 0, &v), 1u);
  EXPECT_EQ(v, 3u);
}

TEST_F(SessionPayloadsTest, Type18FillWithoutStorageKeepsWhatItHas) {
  BytePoolPayload p;
  // Static, so that the lambda below can use it without a capture. It is set to 0 separately
  // because a static keeps its value when the test is repeated in the same process.
  static int calls;
  calls = 0;
  // The first growth succeeds, the second fails: 15 values fit.
  SetOnlineAllocHook([](uint32_t tag, uint32_t size, uint32_t alignment) -> void* {
    return ++calls == 2 ? nullptr : OnlineHeapAllocHook(tag, size, alignment);
  });
  EXPECT_EQ(BytePoolPayloadFill(&p), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  // The values stored before the failed growth stay readable: 15 values starting at 3 end at 3 +
  // 15 - 1 = 17.
  EXPECT_EQ(p.values.count, 15u);
  EXPECT_EQ(Pool(p).back(), 17u);
}

TEST_F(SessionPayloadsTest, Type8ElementsAndBounds) {
  IdListPayload p;
  EXPECT_EQ(p.typeCode, kIdListPayloadType);
  const Id64 a(0x11);
  const Id64 b(0x22);
  ASSERT_EQ(RefVectorPushBack(&p.elements, &a), 1u);
  ASSERT_EQ(RefVectorPushBack(&p.elements, &b), 1u);
  ASSERT_NE(IdListPayloadAt(&p, 1), nullptr);
  EXPECT_EQ(IdListPayloadAt(&p, 1)->value, 0x22u);
  // Index 2 equals the element count, the first index out of range, and gives null instead of a
  // pointer past the data.
  EXPECT_EQ(IdListPayloadAt(&p, 2), nullptr);
}

TEST_F(SessionPayloadsTest, Type3DefaultsAndSetters) {
  SessionPropertiesPayload p;
  EXPECT_EQ(p.typeCode, kSessionPropertiesPayloadType);
  EXPECT_EQ(p.userIndex, 0u);
  EXPECT_EQ(p.wordA, 0u);
  EXPECT_EQ(OnlineGetFieldL(&p), 0u);
  SessionPropertiesPayloadSetId32(&p, Id32(0x4D530010u));
  SessionPropertiesPayloadSetId64(&p, Id64(0x0009000000000001ull));
  SessionPropertiesPayloadSetWord(&p, 9);
  // Byte i holds i + 1, so no byte is zero and the last one, at index 83, is 84. A copy that
  // stopped short would show there.
  uint8_t bytes[84];
  for (int i = 0; i < 84; ++i) bytes[i] = uint8_t(i + 1);
  const OpaqueBlock block(bytes);
  SessionPropertiesPayloadSetBlock(&p, &block);
  EXPECT_EQ(p.id32.value, 0x4D530010u);
  EXPECT_EQ(p.id64.value, 0x0009000000000001ull);
  EXPECT_EQ(OnlineGetFieldL(&p), 9u);
  EXPECT_EQ(SessionPropertiesPayloadBlock(&p)->bytes[83], 84u);
}

TEST_F(SessionPayloadsTest, Type3PropertiesCopySetValuesAndTheLists) {
  PropertyList source;
  ASSERT_EQ(PropertyRecordAddField(&source, 1, 0x100), 1u);
  ASSERT_EQ(PropertyRecordAddField(&source, 1, 0x200), 1u);
  // Only field 0x100 is given a value. Field 0x200 is declared with the same type but left unset,
  // which separates copying values from copying the field list.
  VariantValue value;
  value.type = 1;
  value.bits = 42;
  ASSERT_EQ(PropertyRecordSet(&source, 0x100, &value), 1u);  // 0x200 stays unset
  source.firstWord = 5;
  source.secondWord = 6;
  source.thirdWord = 7;
  PropertyListItem item;
  item.firstWord = 0xAB;
  ASSERT_EQ(PropertyListAppendItem(&source, &item), 1u);

  SessionPropertiesPayload p;
  // An item already in the payload tells replacing from appending: an append would leave two items
  // with 0xCD first, while the test expects one item holding 0xAB.
  PropertyListItem stale;
  stale.firstWord = 0xCD;
  ASSERT_EQ(PropertyListAppendItem(&p.properties, &stale), 1u);
  ASSERT_EQ(SessionPropertiesPayloadSetProperties(&p, &source), 1u);
  PayloadPropertyList& list = p.properties;
  VariantValue got;
  ASSERT_EQ(PropertyRecordGet(&list, 0x100, &got, 1), 1u);
  EXPECT_EQ(got.bits, 42u);
  EXPECT_EQ(PropertyRecordHasField(&list, 0x200, 1), 0u);  // an unset value is not copied
  EXPECT_EQ(list.firstWord, 5u);
  EXPECT_EQ(list.secondWord, 6u);
  // The source holds 7 here. The third word is not carried over, unlike the first two, so the
  // payload keeps 0.
  EXPECT_EQ(list.thirdWord, 0u);
  ASSERT_EQ(list.items.count, 1u);  // the old items are replaced
  EXPECT_EQ(list.items.data[0].firstWord, 0xABu);
}

TEST_F(SessionPayloadsTest, Type3PropertiesWithoutStorageAreCleared) {
  PropertyList source;
  ASSERT_EQ(PropertyRecordAddField(&source, 1, 0x100), 1u);
  VariantValue value;
  value.type = 1;
  value.bits = 42;
  ASSERT_EQ(PropertyRecordSet(&source, 0x100, &value), 1u);
  source.firstWord = 5;
  SessionPropertiesPayload p;
  // Neither this old 9 nor the source's 5 may remain after the failed copy: the target ends up
  // cleared, not half written and not restored.
  p.properties.firstWord = 9;
  // Installed only after the source is built, because adding its field and value needs storage
  // too.
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(SessionPropertiesPayloadSetProperties(&p, &source), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(p.properties.firstWord, 0u);
  // The field count is compared with a new list instead of with zero, since a list may start out
  // with fields of its own.
  const PayloadPropertyList fresh;
  EXPECT_EQ(PropertyRecordFieldCount(&p.properties), PropertyRecordFieldCount(&fresh));
  EXPECT_EQ(PropertyRecordHasField(&p.properties, 0x100, 1), 0u);
}

}  // namespace

namespace {

TEST_F(SessionPayloadsTest, SignOnPayloadStartsCleared) {
  SignOnPayload p;
  EXPECT_EQ(p.typeCode, kSignOnPayloadType);
  EXPECT_EQ(p.userIndex, 0u);
  EXPECT_EQ(p.userId.value, 0u);
  EXPECT_EQ(p.name.data, nullptr);
  EXPECT_EQ(p.configuration.titleId.value, 0u);
  // The limit and the port below start from named defaults, so a cleared payload is not all zeros.
  EXPECT_EQ(p.configuration.userLimit, kOnlineConfigDefaults[0]);
  EXPECT_EQ(p.address.address.port, kPeerAddressDefaultPort);
  const Id64 id(0x0009000000000123ull);
  SignOnPayloadSetUserId(&p, &id);
  EXPECT_EQ(p.userId.value, id.value);
}

TEST_F(SessionPayloadsTest, Type17ResetKeepsItsType) {
  IdWordsPayload p;
  p.userIndex = 3;
  p.id.value = 5;
  p.words[0] = p.words[1] = p.words[2] = 9;
  // Reset clears the index, the id and the three words but must leave typeCode alone, because the
  // payload is still recognised by it afterwards.
  p.Reset();
  EXPECT_EQ(p.typeCode, kIdWordsPayloadType);
  EXPECT_EQ(p.userIndex, 0u);
  EXPECT_EQ(p.id.value, 0u);
  EXPECT_EQ((std::vector<uint32_t>{p.words[0], p.words[1], p.words[2]}), (std::vector<uint32_t>{0, 0, 0}));
}

TEST_F(SessionPayloadsTest, WordOperations) {
  uint32_t word = 0;
  // Decrementing 0 wraps round to 0xFFFFFFFF, and the call returns the new value, not the old one.
  EXPECT_EQ(DecrementWord(&word), 0xFFFFFFFFu);
  EXPECT_EQ(LoadWord(&word), 0xFFFFFFFFu);
  OptionalWord optional;
  EXPECT_EQ(OptionalWordSet(&optional, 7), 1u);
  EXPECT_EQ(optional.value, 7u);
  EXPECT_EQ(optional.hasValue, 1u);
  // Clearing zeroes the value as well as the flag, so the old 7 cannot be read back.
  OptionalWordClear(&optional);
  EXPECT_EQ(optional.value, 0u);
  EXPECT_EQ(optional.hasValue, 0u);
  WordListBody body;
  EXPECT_EQ(WordListBodyAdd(&body, 4), 1u);
  EXPECT_EQ(WordListBodyAdd(&body, 5), 1u);
  EXPECT_EQ(body.values.count, 2u);
  EXPECT_EQ(body.values.data[1], 5u);
}

}  // namespace

namespace {

TEST_F(SessionPayloadsTest, IdSessionRecordOwnsOneCopyOfTheData) {
  IdSessionRecord r;
  EXPECT_EQ(r.typeCode, kIdSessionRecordType);
  EXPECT_EQ(r.userIndex, 0u);
  uint8_t bytes[10];
  for (int i = 0; i < 10; ++i) bytes[i] = uint8_t(0x30 + i);
  ASSERT_EQ(ByteCopyAssign(&r, bytes, 10), 1u);
  ASSERT_NE(IdSessionRecordGetData(&r), nullptr);
  // A different address with the same contents shows that the record holds its own copy, so the
  // caller's buffer need not outlive it.
  EXPECT_NE(IdSessionRecordGetData(&r), bytes);
  EXPECT_EQ(IdSessionRecordGetData(&r)[9], 0x39u);
  EXPECT_EQ(IdSessionRecordGetDataLength(&r), 10u);
  // Null data: no block; the length field keeps its value.
  ASSERT_EQ(ByteCopyAssign(&r, nullptr, 4), 1u);
  EXPECT_EQ(IdSessionRecordGetData(&r), nullptr);
  // The length is still 10, neither 0 nor the 4 just passed. Whether there is data must be judged
  // by the pointer, not by the length.
  EXPECT_EQ(IdSessionRecordGetDataLength(&r), 10u);
  // No storage: 0 and no block.
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(ByteCopyAssign(&r, bytes, 3), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(IdSessionRecordGetData(&r), nullptr);
  ASSERT_EQ(ByteCopyAssign(&r, bytes, 3), 1u);  // freed once by the destructor
}

}  // namespace

namespace {

TEST_F(SessionPayloadsTest, TextListBodyResetFreesTheTexts) {
  TextListBody body;
  OnlineString t;
  ASSERT_EQ(OnlineStringAssign(&t, "one"), 1u);
  ASSERT_EQ(TextVectorPushBack(&body.texts, &t), 1u);
  ASSERT_EQ(OnlineStringAssign(&body.text, "title"), 1u);
  body.Reset();
  EXPECT_EQ(body.texts.count, 0u);
  // A null pointer as well as a zero count: Reset gives up the vector's storage instead of keeping
  // it for reuse, and the push below has to work from that empty state.
  EXPECT_EQ(body.texts.data, nullptr);
  EXPECT_EQ(body.text.data, nullptr);
  ASSERT_EQ(TextVectorPushBack(&body.texts, &t), 1u);  // freed by the destructor
}

}  // namespace
