#include "engine/slots/category_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/slots/fighter_data_table.h"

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
  for (const Case& c : cases) EXPECT_EQ(CategoryOfId(c.code), c.expected) << c.code;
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

namespace {

// Categories of 7 and above are the fighter-data table's: their offset
// names the entry (0 when the table does not hold them), and the path
// builder writes the entry's path, cut to the buffer.
TEST(CategoryIds, FighterCategoriesAreLookedUpInTheFighterDataTable) {
  const FighterDataEntry entries[3] = {{101, "FT/F101.BIN"}, {102, nullptr}, {103, "FT/F103.BIN"}};
  FighterDataTable = FighterDataTableView{entries, 3};
  EXPECT_EQ(CategoryEntryOffset(101, 0, 1), 1);
  EXPECT_EQ(CategoryEntryOffset(103, 0, 1), 3);
  EXPECT_EQ(CategoryEntryOffset(104, 0, 1), 0);
  EXPECT_EQ(CategoryEntryOffset(6, 3, 0), 630);  // the first seven stay computed
  const struct {
    int32_t offset;
    uint32_t size;
    const char* path;
  } cases[] = {{1, 32, "FT/F101.BIN"}, {3, 6, "FT/F1"}, {2, 32, ""}, {0, 32, ""}, {4, 32, ""}, {-1, 32, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    RecurseCategoryScore(&FighterDataTable, c.offset, buffer, c.size);
    EXPECT_STREQ(buffer, c.path);
  }
  char buffer[8] = "xxxxxxx";
  RecurseCategoryScore(nullptr, 1, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
  FighterDataTable = FighterDataTableView{};
  EXPECT_EQ(CategoryEntryOffset(101, 0, 1), 0);
}

// The boot's table names every fighter category the automatic match
// cycles through, each with a path of the disc index's shape ("DIR/FILE",
// four and at most eight characters); the uninstall empties the view.
TEST(CategoryIds, TheInstalledFighterDataTableNamesEveryFighterCategory) {
  InstallFighterDataTable();
  for (uint32_t i = 0; i < fighter_data::kFighterCategories; ++i) {
    const int32_t category = fighter_data::kFirstFighterCategory + int32_t(i);
    SCOPED_TRACE(category);
    EXPECT_EQ(CategoryEntryOffset(category, 0, 1), int32_t(i + 1));
    char path[32];
    RecurseCategoryScore(&FighterDataTable, CategoryEntryOffset(category, 0, 1), path, sizeof path);
    const std::string text = path;
    const size_t slash = text.find('/');
    ASSERT_NE(slash, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, slash), fighter_data::kFighterDataDirectory);
    EXPECT_LE(text.size() - slash - 1, 8u) << text;
  }
  EXPECT_EQ(CategoryEntryOffset(
                fighter_data::kFirstFighterCategory + int32_t(fighter_data::kFighterCategories), 0, 1),
            0);
  UninstallFighterDataTable();
  EXPECT_EQ(FighterDataTable.entries, nullptr);
  EXPECT_EQ(CategoryEntryOffset(fighter_data::kFirstFighterCategory, 0, 1), 0);
}

}  // namespace
