/*
 * Checks that InitLanguageTable installs a table, resets its selection to 0 and takes in the
 * listed ids, and that SelectLanguage moves only to an available id, which CurrentLanguageId then
 * reports.
 */
#include "ui/text/language_table.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LanguageTable, AvailabilityAndSelection) {
  struct Case {
    const char* what;
    std::vector<uint32_t> ids;
    std::vector<uint32_t> selections;
    uint32_t current;
  } cases[] = {
      {"an empty list leaves every language unavailable", {}, {0, 3, 8}, 0},
      {"an id listed twice is available", {2, 2}, {2}, 2},
      {"an unavailable id keeps the selection", {1, 4}, {4, 5}, 4},
      {"ids beyond the table are ignored", {9, 200, 7}, {9, 7}, 7},
  };
  for (const Case& c : cases) {
    LanguageTable table;
    // A nonzero start value, so that the 0 expected below must come from the initialisation.
    table.currentLanguage = 77;
    InitLanguageTable(&table, c.ids.data(), int32_t(c.ids.size()));
    EXPECT_EQ(gLanguageTable, &table) << c.what;
    EXPECT_EQ(table.currentLanguage, 0u) << c.what;
    for (uint32_t id : c.selections) SelectLanguage(&table, id);
    EXPECT_EQ(CurrentLanguageId(), c.current) << c.what;
  }
  LanguageTable table;
  // A negative count must be taken as an empty list, without reading the null pointer.
  InitLanguageTable(&table, nullptr, -1);
  EXPECT_EQ(SelectLanguage(&table, 0), 0u);
  // The global points at a local table, so it is cleared before that table goes out of scope. With
  // no table installed the current id is 0.
  gLanguageTable = nullptr;
  EXPECT_EQ(CurrentLanguageId(), 0u);
}
