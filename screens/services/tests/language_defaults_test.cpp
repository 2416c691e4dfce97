/*
 * Checks how the console's language setting and, failing that, its game region pick the game's
 * language. The fixture offers language ids 0 to 8; the tests set the console values and read back
 * the chosen id or the language code.
 */
#include "screens/services/boot/language_defaults.h"

#include <gtest/gtest.h>

#include "runtime/xapi/xconfig.h"
#include "ui/text/language_table.h"

namespace xa = zorn::xapi;

namespace {

class LanguageDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const uint32_t all[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    InitLanguageTable(&table_, all, 9);
  }
  void TearDown() override {
    // table_ dies with the fixture, so the global must not go on pointing at it.
    gLanguageTable = nullptr;
    xa::ResetConfigForTests();
  }
  LanguageTable table_;
};

TEST_F(LanguageDefaultsTest, TheConsoleLanguageSelectsItsId) {
  const struct {
    int32_t console;
    uint32_t expected;
  } cases[] = {{1, 0}, {2, 6}, {3, 4}, {4, 3}, {5, 5}, {6, 2}, {7, 7}, {9, 0}, {12, 0}};
  for (const auto& c : cases) {
    // Starts from id 0, so a choice left by the previous case cannot satisfy this one.
    table_.currentLanguage = 0;
    xa::SetUserLanguage(c.console);
    ApplyLanguageDefaults();
    EXPECT_EQ(CurrentLanguageId(), c.expected) << c.console;
  }
}

TEST_F(LanguageDefaultsTest, WithoutAUserLanguageTheRegionDecides) {
  const struct {
    uint32_t region;
    uint32_t code;
  } cases[] = {{0x0101, 2}, {0x0102, 7}, {0x01FF, 7}, {0x00FF, 1}, {0x0201, 1}};
  for (const auto& c : cases) {
    // Languages 0 and 13 both leave the choice to the region: 0x0101 gives 2, 0x0102 and 0x01FF
    // give 7, 0x00FF and 0x0201 give 1.
    for (int32_t language : {0, 13}) {
      xa::SetUserLanguage(language);
      xa::SetGameRegion(c.region);
      EXPECT_EQ(ConsoleLanguageCode(), c.code) << c.region << " " << language;
    }
  }
}

TEST_F(LanguageDefaultsTest, ALanguageTheTableDoesNotOfferLeavesTheChoice) {
  const uint32_t some[] = {0, 1, 2};
  InitLanguageTable(&table_, some, 3);
  SelectLanguage(&table_, 1);
  xa::SetUserLanguage(3);  // id 4: not offered
  ApplyLanguageDefaults();
  EXPECT_EQ(CurrentLanguageId(), 1u);
  xa::SetUserLanguage(6);  // id 2: offered
  ApplyLanguageDefaults();
  EXPECT_EQ(CurrentLanguageId(), 2u);
  gLanguageTable = nullptr;
  ApplyLanguageDefaults();  // no table: nothing
}

}  // namespace
