/*
 * Checks how CurrentEntryByte turns the entry id in the game statics into one byte of the entry
 * that gFindKeyedEntry returns. An id without an entry, or no finder at all, reads as 0.
 */
#include "match/arena/bout/entry_readers.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "match/arena/tests/arena_test_support.h"

namespace {

using arena_test::ArenaTest;

// Three entries: ids 4, 9 and 4 again (the first answers).
std::vector<std::array<uint8_t, 32>> gEntries;

TEST_F(ArenaTest, TheCurrentEntrysBytes) {
  gEntries.assign(3, {});
  gEntries[0][0] = 4;
  gEntries[0][24] = 11;
  gEntries[0][27] = 12;
  gEntries[0][28] = 13;
  gEntries[1][0] = 9;
  gEntries[1][24] = 21;
  gEntries[2][0] = 4;
  // Differs from the 11 in the first entry with id 4, so a finder that let the later duplicate win
  // would be noticed.
  gEntries[2][24] = 99;
  gFindKeyedEntry = [](uint8_t id) {
    for (const auto& e : gEntries)
      if (e[0] == id) return ByteView(e.data(), e.size());
    return ByteView();
  };
  GetGameStatics()->SetS32(GameStaticsLayout::kCurrentEntryId, 4);
  EXPECT_EQ(CurrentEntryByte(24), 11);
  EXPECT_EQ(CurrentEntryByte(27), 12);
  EXPECT_EQ(CurrentEntryByte(28), 13);
  GetGameStatics()->SetS32(GameStaticsLayout::kCurrentEntryId, 9);
  EXPECT_EQ(CurrentEntryByte(24), 21);
  GetGameStatics()->SetS32(GameStaticsLayout::kCurrentEntryId, 5);  // no entry
  EXPECT_EQ(CurrentEntryByte(24), 0);
  EXPECT_EQ(CurrentEntryByte(28), 0);
  gFindKeyedEntry = nullptr;
  // Id 4 still has an entry in the table, so the 0 comes from the absent finder alone.
  GetGameStatics()->SetS32(GameStaticsLayout::kCurrentEntryId, 4);
  EXPECT_EQ(CurrentEntryByte(27), 0);
}

}  // namespace
