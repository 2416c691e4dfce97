// The task records of kinds 49 to 51: defaults and resets (replies clear the
// type code, the parameter records keep it), clones, and the block entries.
#include "online/requests/title_task_records.h"

#include <gtest/gtest.h>

#include "online/root/framework_heap.h"
#include "online/tests/online_test_support.h"

namespace {

TEST(TitleTaskRecordsTest, ResetsAndClones) {
  online_test::OnlineHeapFixture fixture;
  // The records live in the inner block so that their destructors run before this object's, and
  // this object in turn goes before the fixture whose heap it points to.
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    TextVerifyParams p47;
    p47.userIndex = 2;
    OnlineString line(2);
    OnlineStringAssign(&line, "first line");
    ASSERT_EQ(TextVectorPushBack(&p47.texts, &line), 1u);
    OnlineStringAssign(&p47.text, "title");
    // The clone is deleted while p47 still holds its own texts, and p47 is reset after that, so
    // the two must not share an array.
    auto* c47 = static_cast<TextVerifyParams*>(p47.Clone());
    ASSERT_NE(c47, nullptr);
    EXPECT_EQ(c47->userIndex, 2);
    ASSERT_EQ(c47->texts.count, 1u);
    EXPECT_STREQ(c47->texts.data[0].data, "first line");
    EXPECT_STREQ(c47->text.data, "title");
    TaskMessageDelete(c47, 1);
    p47.Reset();
    EXPECT_EQ(p47.userIndex, 0);
    EXPECT_EQ(p47.texts.count, 0u);
    EXPECT_EQ(p47.typeCode, 47u);

    QosServiceLookupParams p48;
    EXPECT_EQ(p48.typeCode, 47u);  // task 48 under type code 47
    // A value other than the default shows that the clone copies the type code instead of
    // constructing a fresh one.
    p48.typeCode = 99;
    p48.userIndex = 3;
    auto* c48 = static_cast<QosServiceLookupParams*>(p48.Clone());
    ASSERT_NE(c48, nullptr);
    EXPECT_EQ(c48->typeCode, 99u);
    EXPECT_EQ(c48->userIndex, 3);
    TaskMessageDelete(c48, 1);

    TextEnumerateParams p50;
    // Here the default user index is 255, not 0 as after the reset of the text verification
    // record, and a reset must bring 255 back.
    EXPECT_EQ(p50.userIndex, 255);
    p50.userIndex = 1;
    p50.value.value = 6;
    p50.Reset();
    EXPECT_EQ(p50.userIndex, 255);
    EXPECT_EQ(p50.value.value, 0u);

    TextVerifyResult r47;
    const uint32_t w = 5;
    PtrVectorPushBack(&r47.words, &w);
    r47.Reset();
    EXPECT_EQ(r47.typeCode, 0u);
    EXPECT_EQ(r47.words.count, 0u);

    TextEnumerateResult r50;
    EnumEntryRecord e(2);
    e.entry[207] = 8;
    // Seventeen entries put the last one at index 16, and byte 207 is the last of its 208-byte
    // item, so the check below reads the far end of both.
    for (int i = 0; i < 17; ++i) ASSERT_EQ(EnumEntryRecordAppend(&r50.entries, e), 1u);
    EXPECT_EQ(r50.entries.data[16].entry[207], 8);
    auto* c50 = static_cast<TextEnumerateResult*>(r50.Clone());
    ASSERT_NE(c50, nullptr);
    EXPECT_EQ(c50->entries.count, 17u);
    TaskMessageDelete(c50, 1);
    r50.Reset();
    EXPECT_EQ(r50.typeCode, 0u);
    EXPECT_EQ(r50.entries.count, 0u);
    // Destroying the entries of an array with no storage must do nothing.
    EnumEntryArray none{kTaskRecordAllocTag, nullptr, 0, 0, 16};
    DestroyBlockEntries(&none);
    EXPECT_EQ(none.count, 0u);
  }
}

// An enumeration result record's reset zeroes its 208-byte item and keeps
// its word.
TEST(TitleTaskRecordsTest, AnEnumEntryRecordResetZeroesTheItemAndKeepsTheTag) {
  EnumEntryRecord entry(2);
  // The fill runs from 1 to 208, which fits a byte and has no zero, so a byte the reset missed
  // would show.
  for (uint32_t i = 0; i < kEnumEntryBytes; ++i) entry.entry[i] = uint8_t(i + 1);
  entry.Reset();
  EXPECT_EQ(entry.tag, 2u);
  for (uint32_t i = 0; i < kEnumEntryBytes; ++i) ASSERT_EQ(entry.entry[i], 0u) << i;
}

}  // namespace
