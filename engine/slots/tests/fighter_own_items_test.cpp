// A computer fighter's own items: the item list of its data file read and
// checked, and the load's states as the file arrives, fails or is wrong.
#include "engine/slots/fighter_own_items.h"

#include <gtest/gtest.h>

#include "engine/slots/category_ids.h"
#include "engine/slots/fighter_data_table.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// Builds a list as the reader expects it: a count byte, then eight bytes per item. A count of 0 or
// more replaces the true one, so a test can store a count that disagrees with the bytes.
std::vector<uint8_t> Items(std::initializer_list<std::array<uint8_t, 8>> items, int32_t count = -1) {
  std::vector<uint8_t> out{uint8_t(count >= 0 ? count : int32_t(items.size()))};
  for (const auto& item : items) out.insert(out.end(), item.begin(), item.end());
  return out;
}

// Puts the list in a pack behind an unrelated entry 0, so the reader has to find it by its key and
// not by its position.
std::vector<uint8_t> FileWith(std::vector<uint8_t> list,
                              fixtures::PackEntryKind kind = fixtures::PackEntryKind::Plain) {
  return fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, {1, 2, 3, 4}},
                              {uint16_t(kFighterItemsEntry), kind, std::move(list)}});
}

TEST(FighterOwnItems, TheListGivesEachPlaceItsItemModeAndColour) {
  // Both ways of storing the entry must give the same items, so the reader has to unpack a
  // compressed list before it checks the size.
  for (fixtures::PackEntryKind kind : {fixtures::PackEntryKind::Plain, fixtures::PackEntryKind::Zlib}) {
    // An item's bytes are its place, its mode, its id with the high byte first, and four colour
    // bytes. The second item's 0x04, 0x0B is therefore id 0x040B in place 3.
    const std::vector<uint8_t> file =
        FileWith(Items({{1, 0, 0x03, 0xF3, 255, 200, 30, 30}, {3, 1, 0x04, 0x0B, 255, 21, 110, 0xE2}}), kind);
    FighterOwnItems items;
    EXPECT_EQ(ReadFighterOwnItems(ByteView(file.data(), file.size()), &items), "");
    ASSERT_EQ(items.count, 2u);
    const FighterOwnItem* trunks = items.OfPlace(3);
    ASSERT_NE(trunks, nullptr);
    EXPECT_EQ(trunks->itemId, 0x040B);
    EXPECT_EQ(trunks->mode, 1);
    EXPECT_EQ(trunks->colour[3], 0xE2);
    EXPECT_EQ(items.OfPlace(1)->colour[1], 200);
    // OfPlace searches by place number, not by index: place 2 lies between two listed places but
    // has no item of its own.
    EXPECT_EQ(items.OfPlace(2), nullptr);
  }
  // An empty list is a list: the fighter wears its places' first items.
  const std::vector<uint8_t> none = FileWith(Items({}));
  FighterOwnItems items;
  EXPECT_EQ(ReadFighterOwnItems(ByteView(none.data(), none.size()), &items), "");
  EXPECT_EQ(items.count, 0u);
}

TEST(FighterOwnItems, AWrongFileIsNamedAndGivesNoItems) {
  const std::vector<uint8_t> notAPack = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<uint8_t> noList = fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, {1}}});
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* fault;
  };
  // The short case holds one count byte and one item, 9 bytes, where two items would need 17.
  // Places run from 1 to 10, so 0 and 11 are the nearest wrong values on either side.
  const Case cases[] = {
      {"not a pack", notAPack, "is not a pack"},
      {"no list", noList, "has no item list"},
      {"short", FileWith(Items({{1, 0, 0, 1, 255, 1, 1, 1}}, 2)), "has an item list of 9 bytes for 2 items"},
      {"too many", FileWith(Items({}, 11)), "for 11 items"},
      {"place 0", FileWith(Items({{0, 0, 0, 1, 255, 1, 1, 1}})), "in place 0"},
      {"place 11", FileWith(Items({{11, 0, 0, 1, 255, 1, 1, 1}})), "in place 11"},
      {"twice", FileWith(Items({{4, 0, 0, 1, 255, 1, 1, 1}, {4, 0, 0, 2, 255, 1, 1, 1}})),
       "two items in place 4"},
  };
  for (const Case& c : cases) {
    FighterOwnItems items;
    // A count left over from earlier use must not survive a failed read; starting at 5 shows that
    // the reader itself sets it to 0.
    items.count = 5;
    const std::string fault = ReadFighterOwnItems(ByteView(c.file.data(), c.file.size()), &items);
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
    EXPECT_EQ(items.count, 0u) << c.what;
  }
}

// The load states are global and outlive a test, so they are reset on both sides of each one. The
// fighter table is installed first because the categories and paths used below come from it.
class FighterOwnItemsLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFighterDataTable();
    ResetFighterOwnItems();
  }
  void TearDown() override {
    ResetFighterOwnItems();
    UninstallFighterDataTable();
  }
};

TEST_F(FighterOwnItemsLoad, ADeliveredFileIsReadOnceAndAFailureSaysWhy) {
  const int32_t first = fighter_data::kFighterDataRows[0].category;
  const int32_t second = fighter_data::kFighterDataRows[1].category;
  EXPECT_EQ(FighterOwnItemsState(first), FighterItemsState::kNotAsked);
  EXPECT_EQ(LoadedFighterOwnItems(first), nullptr);
  const std::vector<uint8_t> file = FileWith(Items({{9, 0, 0x03, 0xFA, 255, 1, 2, 3}}));
  // The file's bytes are handed over directly, so the test needs no disc read and no earlier
  // request.
  DeliverFighterOwnItemsFile(first, file.data(), uint32_t(file.size()));
  ASSERT_NE(LoadedFighterOwnItems(first), nullptr);
  EXPECT_EQ(LoadedFighterOwnItems(first)->OfPlace(9)->itemId, 0x03FA);
  // A file that could not be read, and one that is wrong.
  DeliverFighterOwnItemsFile(second, nullptr, 0);
  EXPECT_EQ(FighterOwnItemsState(second), FighterItemsState::kFailed);
  EXPECT_NE(FighterOwnItemsFault(second).find(fighter_data::kFighterDataRows[1].path), std::string::npos);
  EXPECT_NE(FighterOwnItemsFault(second).find("could not be read"), std::string::npos);
  const std::vector<uint8_t> wrong = FileWith(Items({}, 3));
  // A category that has already failed accepts another delivery, and its fault then describes the
  // new file and no longer the failed read.
  DeliverFighterOwnItemsFile(second, wrong.data(), uint32_t(wrong.size()));
  EXPECT_EQ(LoadedFighterOwnItems(second), nullptr);
  EXPECT_NE(FighterOwnItemsFault(second).find("for 3 items"), std::string::npos);
  // Players' categories and categories the table does not hold have none.
  EXPECT_EQ(FighterOwnItemsState(3), FighterItemsState::kFailed);
  EXPECT_EQ(FighterOwnItemsState(999), FighterItemsState::kFailed);
  // A request for a category outside the table must be harmless and leave no items behind.
  RequestFighterOwnItems(999);  // nothing to load
  EXPECT_EQ(LoadedFighterOwnItems(999), nullptr);
}

}  // namespace
