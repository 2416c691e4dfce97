#include "engine/slots/category_ids.h"

#include <gtest/gtest.h>

namespace {

TEST(CategoryIds, OnlyThePlayerRecordsAreCategories) {
  struct Case {
    int32_t id;
    int32_t expected;
  };
  const Case cases[] = {{0, 1}, {6, 1}, {7, 0}, {-1, 0}, {INT32_MIN, 0}, {100, 0}};
  for (const Case& c : cases) EXPECT_EQ(IsValidCategory(c.id), c.expected) << c.id;
}

TEST(CategoryIds, CategoryIsTheCodeDividedByAHundredUnsigned) {
  struct Case {
    uint32_t code;
    int32_t expected;
  };
  const Case cases[] = {{0, 0}, {99, 0}, {100, 1}, {12345, 123}, {0xFFFFFFFFu, 42949672}};
  for (const Case& c : cases) {
    EXPECT_EQ(CategoryOfId(c.code), c.expected) << c.code;
    EXPECT_EQ(CategoryOfId2(c.code), c.expected) << c.code;
  }
}

}  // namespace

namespace {

TEST(CategoryIds, EntryOffsetOfTheFirstCategories) {
  EXPECT_EQ(CategoryEntryOffset(0, 0, 1), 0);
  EXPECT_EQ(CategoryEntryOffset(1, 0, 1), 100);
  EXPECT_EQ(CategoryEntryOffset(6, 3, 0), 630);
  EXPECT_EQ(CategoryEntryOffset(7, 0, 1), 0);  // not in the first seven
  EXPECT_EQ(CategoryEntryOffset(-1, 0, 1), 0);
}

}  // namespace
