// Keyed value sets, row records and their vectors: reserve sizes, growth that
// keeps every value, assignment, the set's one value per key and type, and
// the row filter.
#include "online/requests/keyed_values.h"

#include <gtest/gtest.h>

#include <string>

#include "online/root/framework_heap.h"
#include "online/tests/online_test_support.h"

namespace {

// Checks the containers that hold keyed values, row entries and named id records: how far they
// grow, and that each copy owns its texts. Most tests set a HeapGivenBack guard first and keep
// their containers in an inner block, so the containers are gone before the guard ends. Vectors
// written as plain braces, with the tag first and the growth step last, are released by hand:
// first the elements, then the storage. The row filter's table needs no heap.
VariantValue Text(const char* t) { return online_test::TextValue(t); }

// Type 4 is also the type the tests pass to KeyedValueSetSet along with these values.
VariantValue Number(uint32_t n) { return online_test::NumberValue(4, n); }

// gtest builds a new fixture object for each test, so every test starts on a fresh heap.
class KeyedValuesTest : public ::testing::Test {
 protected:
  online_test::OnlineHeapFixture fixture;
};

TEST_F(KeyedValuesTest, ReserveAndGrowSizes) {
  struct Row {
    uint32_t count, n, capacityAfter;
  };
  // Columns are values held, room asked and capacity after, with a step of 16. A full 16 asked for
  // 1 more gets one step, 32; an empty vector asked for 20 rounds up to two steps, 32; asked for
  // 16 or for 1 it gets 16.
  for (const Row& r : {Row{16, 1, 32}, Row{0, 20, 32}, Row{0, 16, 16}, Row{0, 1, 16}}) {
    PropertyValueList set;
    if (r.count != 0) {
      ASSERT_EQ(KeyedValueVectorGrow(&set.values, 16), 1u);
      for (uint32_t i = 0; i < r.count; ++i) {
        // Growth gives storage without live values, so each slot is constructed before its key is
        // written.
        KeyedValueOps::Construct(&set.values.data[i]);
        set.values.data[i].key = i;
      }
      // Raised only once all the slots are constructed, because code that walks the vector treats
      // everything below count as a live value.
      set.values.count = r.count;
    }
    ASSERT_NE(KeyedValueVectorReserve(&set.values, r.n), 0u);
    EXPECT_EQ(set.values.capacity, r.capacityAfter) << r.count << " " << r.n;
  }
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  KeyedValueVector none{kTaskRecordAllocTag, nullptr, 0, 0, 0};
  // A growth to capacity 0 is refused with 0, and there must be nothing for the guard to find.
  EXPECT_EQ(KeyedValueVectorGrow(&none, 0), 0u);
}

TEST_F(KeyedValuesTest, SetKeepsOneValuePerKeyAndTypeAcrossGrowth) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    PropertyValueList set;
    const VariantValue first = Text("first");
    const VariantValue second = Text("second");
    ASSERT_EQ(KeyedValueSetSet(&set, 7, 1, &first), 1u);
    // Same key and same type: the value is replaced in place and the count stays 1.
    ASSERT_EQ(KeyedValueSetSet(&set, 7, 1, &second), 1u);
    EXPECT_EQ(set.values.count, 1u);
    EXPECT_EQ(std::string(static_cast<const char*>(set.values.data[0].value.value.pointer)), "second");
    // Same key but another type counts as a separate value, so "first" now sits at index 1 beside
    // "second" at index 0.
    ASSERT_EQ(KeyedValueSetSet(&set, 7, 2, &first), 1u);
    EXPECT_EQ(set.values.count, 2u);
    // Past two growth steps every text is still there.
    for (uint32_t k = 100; k < 140; ++k) {
      const std::string t = "value " + std::to_string(k);
      const VariantValue v = Text(t.c_str());
      ASSERT_EQ(KeyedValueSetSet(&set, k, 1, &v), 1u);
    }
    // 2 values plus 40 make 42, and steps of 16 go 16, 32, 48.
    EXPECT_EQ(set.values.capacity, 48u);
    EXPECT_EQ(std::string(static_cast<const char*>(set.values.data[1].value.value.pointer)), "first");
    // New values go to the end, so key 139, the last one set, is at index 41.
    EXPECT_EQ(std::string(static_cast<const char*>(set.values.data[41].value.value.pointer)), "value 139");
    // Assignment: capacity at least the source's, count and values copied;
    // the old values released first.
    PropertyValueList copy;
    const VariantValue n = Number(5);
    // Gives the copy an old text-free value, so the assignment has something to replace.
    KeyedValueSetSet(&copy, 1, 4, &n);
    // Makes the two steps differ: if the assignment took over the source's step, the check for 16
    // below would see 0.
    set.values.growthStep = 0;
    ASSERT_EQ(KeyedValueVectorAssign(&copy.values, &set.values), 1u);
    EXPECT_EQ(copy.values.count, 42u);
    EXPECT_GE(copy.values.capacity, set.values.capacity);
    EXPECT_EQ(copy.values.growthStep, 16u);
    // Each side must own its text; with a shared pointer, releasing one list would leave the other
    // with freed memory.
    EXPECT_NE(copy.values.data[41].value.value.pointer, set.values.data[41].value.value.pointer);
    // Assigning to itself must be caught early, since releasing the old values first would destroy
    // the source.
    EXPECT_EQ(KeyedValueVectorAssign(&copy.values, &copy.values), 1u);
    EXPECT_EQ(copy.values.count, 42u);
    // Clearing gives up the storage as well as the values but keeps the growth step, so the list
    // can grow again.
    KeyedValueSetClear(&copy);
    EXPECT_EQ(copy.values.data, nullptr);
    EXPECT_EQ(copy.values.growthStep, 16u);
  }
}

TEST_F(KeyedValuesTest, RowRecordsAndEntries) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    IdPropertyItem fresh;
    EXPECT_EQ(fresh.keyWord, 0xFFFFFFFFu);
    EXPECT_EQ(fresh.values.count, 0u);
    IdPropertyItem source;
    source.firstValue = -3;
    // Bit 40 is lost if the field is ever cut to 32 bits, and the -3 above shows whether the sign
    // survives.
    source.secondValue = 1ll << 40;
    source.ownerId.value = 0x1122334455667788ull;
    OnlineStringAssign(&source.ownerName, "Rival");
    source.flagByte = 1;
    source.keyWord = 9;
    const VariantValue v = Number(77);
    KeyedValueSetSet(&source, 3, 4, &v);
    IdPropertyItem destination;
    // Keys 10 to 14 fill the destination, so one value with key 3 afterwards proves a replacement
    // and not a merge.
    for (uint32_t k = 0; k < 5; ++k) KeyedValueSetSet(&destination, k + 10, 4, &v);
    ASSERT_EQ(RowRecordAssign(&destination, &source), 1u);
    EXPECT_EQ(destination.firstValue, -3);
    EXPECT_EQ(destination.secondValue, 1ll << 40);
    EXPECT_EQ(destination.ownerId.value, 0x1122334455667788ull);
    EXPECT_STREQ(destination.ownerName.data, "Rival");
    EXPECT_EQ(destination.keyWord, 9u);
    EXPECT_EQ(destination.values.count, 1u);  // the old values went first
    EXPECT_EQ(destination.values.data[0].key, 3u);
    // Reset brings the record back to its fresh state: the key word at all ones and the name
    // released.
    RowRecordReset(&destination);
    EXPECT_EQ(destination.keyWord, 0xFFFFFFFFu);
    EXPECT_EQ(destination.ownerName.data, nullptr);

    RowEntryVector rows{kTaskRecordAllocTag, nullptr, 0, 0, 16};
    IdPropertyEntry entry;
    entry.word = 4;
    RowRecordAssign(&entry.row, &source);
    for (uint32_t i = 0; i < 20; ++i) {
      // One entry is reused for all 20 appends, so the vector has to take a copy each time; a
      // shared row would show 19 everywhere.
      entry.row.firstValue = i;
      ASSERT_EQ(RowEntryVectorAppend(&rows, &entry), 1u);
    }
    EXPECT_EQ(rows.count, 20u);
    EXPECT_EQ(rows.data[19].row.firstValue, 19);
    EXPECT_STREQ(rows.data[3].row.ownerName.data, "Rival");  // kept across the growth
    EXPECT_EQ(rows.data[3].row.values.count, 1u);
    // Destroying the entries releases their names and values; the array itself stays until
    // PtrVectorFree. Freeing the array first would lose the way to those texts.
    DestroyRowEntries(&rows);
    PtrVectorFree(&rows);
  }
}

TEST(RowFilterTest, OperatorTable) {
  struct Row {
    uint32_t op;
    int64_t threshold, value;
    // 1 means the row is dropped, 0 that it is kept.
    uint32_t omitted;
  };
  // Operator 0 keeps 5 against 5 and drops 6; operator 1 does the reverse for equal values.
  // Operator 2 keeps an equal value, while 3 drops it and keeps 6 against 5. The numbers 6 and 200
  // check that an operator outside the table drops the row.
  const Row rows[] = {
      {0, 5, 5, 0}, {0, 5, 6, 1},  {1, 5, 5, 1}, {1, 5, 4, 0},         {2, 5, 4, 1},
      {2, 5, 5, 0}, {3, 5, 5, 1},  {3, 5, 6, 0}, {4, 1ll << 32, 0, 0}, {4, 7, 7, 1},
      {5, 7, 7, 0}, {5, 7, -7, 1}, {6, 0, 0, 1}, {200, 1, 2, 1},       {2, -1, -2, 1},
  };
  // The first argument is null for every row, so the answer rests on operator, threshold and value
  // alone.
  for (const Row& r : rows)
    EXPECT_EQ(RowFilterCompare(nullptr, r.op, r.threshold, r.value), r.omitted) << r.op;
}

}  // namespace

namespace {

TEST(NamedIdRecordTest, VectorKeepsTextsAcrossGrowthAndAssigns) {
  online_test::OnlineHeapFixture fixture;
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    NamedIdVector records{kTaskRecordAllocTag, nullptr, 0, 0, 16};
    // Reused for every append; assigning new texts to it must not disturb the records already
    // stored.
    StorageEnumerateReplyEntry r;
    for (uint32_t i = 0; i < 20; ++i) {
      r.wordA = i;
      r.wordC = i * 3;
      r.id.value = 1000 + i;
      const std::string name = "player " + std::to_string(i);
      OnlineStringAssign(&r.firstText, name.c_str());
      OnlineStringAssign(&r.secondText, "tag");
      ASSERT_EQ(NamedIdVectorAppend(&records, &r), 1u);
    }
    // 20 records pass the first step of 16, so the array has moved once and the texts read below
    // come from after the move.
    EXPECT_EQ(records.capacity, 32u);
    EXPECT_STREQ(records.data[2].firstText.data, "player 2");
    EXPECT_EQ(records.data[2].id.value, 1002u);
    EXPECT_EQ(records.data[19].wordC, 57u);
    NamedIdVector copy{kTaskRecordAllocTag, nullptr, 0, 0, 16};
    ASSERT_EQ(NamedIdVectorAssign(&copy, &records), 1u);
    EXPECT_EQ(copy.count, 20u);
    EXPECT_STREQ(copy.data[19].firstText.data, "player 19");
    EXPECT_NE(copy.data[19].firstText.data, records.data[19].firstText.data);
    // Leaves one emptied record among live ones, which the destroy call below has to cope with.
    NamedIdRecordReset(&copy.data[0]);
    EXPECT_EQ(copy.data[0].firstText.data, nullptr);
    EXPECT_EQ(copy.data[0].wordA, 0u);
    DestroyNamedIdRecords(&copy);
    EXPECT_EQ(copy.count, 0u);
    PtrVectorFree(&copy);
    DestroyNamedIdRecords(&records);
    PtrVectorFree(&records);
  }
}

TEST_F(KeyedValuesTest, RowEntriesResetAndListsAssign) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    // With a step of 4, six entries force one growth while the source is being filled.
    RowEntryVector source{kTaskRecordAllocTag, nullptr, 0, 0, 4};
    for (uint32_t i = 0; i < 6; ++i) {
      IdPropertyEntry entry;
      entry.word = 100 + i;
      entry.row.firstValue = int64_t(i);
      const VariantValue name = Text(i % 2 == 0 ? "even" : "odd");
      ASSERT_EQ(KeyedValueSetSet(&entry.row, 0x40000000u + i, 12, &name), 1u);
      ASSERT_EQ(RowEntryVectorAppend(&source, &entry), 1u);
    }
    // What the list held before goes; it takes the other's tag and step.
    RowEntryVector copy{1, nullptr, 0, 0, 2};
    IdPropertyEntry old;
    old.word = 9;
    // An old entry, tag 1 and step 2 all have to give way. KeyedValueVectorAssign differs here: it
    // keeps the destination's own step.
    ASSERT_EQ(RowEntryVectorAppend(&copy, &old), 1u);
    ASSERT_EQ(RowEntryVectorAssign(&copy, &source), 1u);
    EXPECT_EQ(copy.allocationTag, kTaskRecordAllocTag);
    EXPECT_EQ(copy.growthStep, 4u);
    ASSERT_EQ(copy.count, 6u);
    for (uint32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(copy.data[i].word, 100 + i);
      EXPECT_EQ(copy.data[i].row.firstValue, int64_t(i));
      ASSERT_EQ(copy.data[i].row.values.count, 1u);
      EXPECT_NE(copy.data[i].row.values.data[0].value.value.pointer,
                source.data[i].row.values.data[0].value.value.pointer);  // its own text
    }
    EXPECT_EQ(RowEntryVectorAssign(&copy, &copy), 1u);
    EXPECT_EQ(copy.count, 6u);
    // Resets one entry in place; the list keeps its count, and its neighbours are not shifted.
    RowEntryReset(&copy.data[2]);
    EXPECT_EQ(copy.data[2].word, 0u);
    EXPECT_EQ(copy.data[2].row.firstValue, 0);
    EXPECT_EQ(copy.data[2].row.keyWord, 0xFFFFFFFFu);  // the row's word goes to -1, not 0
    EXPECT_EQ(copy.data[2].row.values.count, 0u);
    DestroyRowEntries(&copy);
    PtrVectorFree(&copy);
    DestroyRowEntries(&source);
    PtrVectorFree(&source);
  }
}

}  // namespace
