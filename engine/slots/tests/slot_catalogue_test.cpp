#include "engine/slots/slot_catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_tuning_data.h"
#include "engine/slots/tests/catalogue_test_support.h"
#include "engine/slots/tests/slot_test_support.h"
#include "tools/fixtures/catalogue_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using fixtures::CatalogueCellSpec;
using fixtures::CatalogueItemSpec;

CatalogueItemSpec CatalogueItem(uint16_t id, uint32_t text = 0, uint8_t hidden = 0) {
  CatalogueItemSpec item;
  item.id = id;
  item.nameTextId = text;
  item.hidden = hidden;
  return item;
}

CatalogueCellSpec CellOf(int32_t row, int32_t slot, std::vector<CatalogueItemSpec> items) {
  CatalogueCellSpec cell;
  cell.row = row;
  cell.slot = slot;
  cell.items = std::move(items);
  return cell;
}

std::array<uint8_t, 40> Extra(uint8_t fill) {
  std::array<uint8_t, 40> e;
  e.fill(fill);
  return e;
}

void Load(const std::vector<uint8_t>& blob) { LoadSlotCatalogue(blob.data(), uint32_t(blob.size())); }

uint16_t IdAt(const CatalogueCell& cell, uint32_t k) {
  return LoadBE16(cell.Items + k * CatalogueItemLayout::kSize + CatalogueItemLayout::kItemId);
}

class SlotCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { DestroySlotCatalogueSingleton(); }
  void TearDown() override { DestroySlotCatalogueSingleton(); }
  slot_test::TestHeaps heaps_;
};

TEST_F(SlotCatalogueTest, ItemsAreConvertedToBigEndianImagesAsTheyAreCopied) {
  CatalogueItemSpec item = CatalogueItem(0x1234, 0xA1B2C3D4);
  item.words = {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E};
  item.groupDefaults = {0x2122, 0x2324, 0x2526};
  item.hmclTarget = 0x31323334;
  item.lead = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  item.variant = 1;
  item.groupKey = 0x30;
  item.hidden = 1;
  item.levelC = 0x44;
  item.levelD = 0x45;
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack({CellOf(0, 3, {item})})}));
  ASSERT_NE(gSlotCatalogue, nullptr);
  EXPECT_EQ(gSlotCatalogue->Loaded, 1u);
  const CatalogueCell& cell = gSlotCatalogue->Cells[3];
  ASSERT_EQ(cell.Count, 1);
  // The stored image, byte by byte.
  const uint8_t expected[60] = {1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,
                                0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                0x0B, 0x0C, 0x0D, 0x0E, 1,    0,    0x30, 0,    0,    0,    0,    0,
                                0,    0,    0,    0,    0,    0,    0,    1,    0x44, 0x45, 0x21, 0x22,
                                0x23, 0x24, 0x25, 0x26, 0xA1, 0xB2, 0xC3, 0xD4, 0x31, 0x32, 0x33, 0x34};
  EXPECT_EQ(std::memcmp(cell.Items, expected, sizeof(expected)), 0);
  EXPECT_EQ(CatalogueItemNameTextId(cell.Items), 0xA1B2C3D4u);
  // The swap alone, on a little-endian image.
  std::vector<uint8_t> raw = fixtures::WriteCatalogueItem(item);
  SwapCatalogueItem(raw.data());
  EXPECT_EQ(std::memcmp(raw.data(), expected, sizeof(expected)), 0);
}

TEST_F(SlotCatalogueTest, EntriesMergeIntoOneCellEachItemConvertedOnce) {
  CatalogueCellSpec first = CellOf(0, 3, {CatalogueItem(10, 100), CatalogueItem(11, 101)});
  first.headerA = 1;
  first.headerC = 2;
  first.extras = {Extra(0xA0), Extra(0xA1)};
  CatalogueCellSpec second = CellOf(0, 3, {CatalogueItem(12, 102)});
  second.headerA = 7;
  second.headerB = 8;
  second.headerC = 9;
  second.headerD = 10;
  second.extras = {Extra(0xA2)};
  Load(fixtures::WriteCatalogueBlob(
      {fixtures::WriteCataloguePack({first}), fixtures::WriteCataloguePack({second})}));
  const CatalogueCell& cell = gSlotCatalogue->Cells[3];
  ASSERT_EQ(cell.Count, 3);
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(IdAt(cell, k), 10 + k);
    EXPECT_EQ(CatalogueItemNameTextId(cell.Items + k * CatalogueItemLayout::kSize), 100 + k);
  }
  // The headers of the last merged entry.
  EXPECT_EQ(cell.HeaderA, 7);
  EXPECT_EQ(cell.HeaderB, 8);
  EXPECT_EQ(cell.HeaderC, 9);
  EXPECT_EQ(cell.HeaderD, 10);
  const CatalogueExtraCell& extras = gSlotCatalogue->ExtraCells[3];
  ASSERT_EQ(extras.Count, 3);
  EXPECT_EQ(extras.HeaderA, 7);
  for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(extras.Records[k * 40 + 39], 0xA0 + k);
  EXPECT_EQ(GetU16AtA(gSlotCatalogue, 0, 3), 3u);
  // Other cells stay empty.
  EXPECT_EQ(gSlotCatalogue->Cells[4].Items, nullptr);
  EXPECT_EQ(gSlotCatalogue->Cells[kSlotsPerRow + 3].Count, 0);
}

TEST_F(SlotCatalogueTest, BlobWithoutTheMagicIsOneEntryOpenedAsAPack) {
  // A magic-less blob is one entry: opened as a pack it has no cell keys,
  // so the catalogue is loaded and empty.
  std::vector<uint8_t> plain(300, 0x41);
  Load(plain);
  ASSERT_NE(gSlotCatalogue, nullptr);
  EXPECT_EQ(gSlotCatalogue->Loaded, 1u);
  for (const CatalogueCell& cell : gSlotCatalogue->Cells) EXPECT_EQ(cell.Items, nullptr);
  // A pack given as the blob is the blob's directory: its entries are the
  // (non-pack) cell entries, which hold no keys either.
  Load(fixtures::WriteCataloguePack({CellOf(1, 0, {CatalogueItem(77)})}));
  EXPECT_EQ(GetCatalogueItemId(gSlotCatalogue, 1, 0, 0), 0u);
  Load({});
  EXPECT_EQ(gSlotCatalogue->Loaded, 1u);
}

TEST_F(SlotCatalogueTest, EmptyEntryKeepsTheCountAndLeavesAnEmptyCellWithoutItems) {
  CatalogueCellSpec empty = CellOf(0, 2, {});
  empty.headerB = 5;
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack({empty, CellOf(0, 4, {CatalogueItem(1)})}),
                                     fixtures::WriteCataloguePack({CellOf(0, 4, {})})}));
  EXPECT_EQ(gSlotCatalogue->Cells[2].Count, 0);
  EXPECT_EQ(gSlotCatalogue->Cells[2].Items, nullptr);
  EXPECT_EQ(gSlotCatalogue->Cells[2].HeaderB, 5);
  EXPECT_EQ(gSlotCatalogue->Cells[4].Count, 1);
}

TEST_F(SlotCatalogueTest, BlockFillsColumnsOfThreeRows) {
  std::vector<uint32_t> block(60);
  for (uint32_t w = 0; w < 60; ++w) block[w] = 0x01000000u * (w + 1) + w;
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack({}, &block)}));
  // Word 6c + b (stored as the file's bytes) lands at row b / 2, column (b mod 2) x 10 + c.
  for (uint32_t c = 0; c < 10; ++c)
    for (uint32_t b = 0; b < 6; ++b) {
      uint8_t* at = AdvanceWords(gSlotCatalogue->Block, int32_t(b / 2), int32_t((b % 2) * 10 + c));
      EXPECT_EQ(LoadLE32(at), block[6 * c + b]) << c << " " << b;
    }
  EXPECT_EQ(AdvanceWords(gSlotCatalogue->Block, 2, 3), gSlotCatalogue->Block + 4 * 43);
  // A reload without a block entry keeps the block; one with a block replaces it.
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack({CellOf(0, 1, {CatalogueItem(5)})})}));
  EXPECT_EQ(LoadLE32(gSlotCatalogue->Block), block[0]);
  std::vector<uint32_t> other(60, 0xFEEDu);
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack({}, &other)}));
  EXPECT_EQ(LoadLE32(gSlotCatalogue->Block + 4 * 59), 0xFEEDu);
}

TEST_F(SlotCatalogueTest, UnpackBlockWordTakesTheBytesAsTheyLie) {
  uint8_t block[240] = {};
  uint8_t* w = AdvanceWords(block, 1, 5);
  w[0] = 0x11;
  w[1] = 0x22;
  w[2] = 0x33;
  w[3] = 0x44;
  uint32_t out[4] = {};
  UnpackBlockWord(block, 1, 5, out);
  EXPECT_EQ(out[0], 0x22u);
  EXPECT_EQ(out[1], 0x33u);
  EXPECT_EQ(out[2], 0x44u);
  EXPECT_EQ(out[3], 0x11u);
}

TEST_F(SlotCatalogueTest, ReloadEmptiesEveryCellAndKeepsTheListingKey) {
  Load(fixtures::WriteCatalogueBlob(
      {fixtures::WriteCataloguePack({CellOf(0, 3, {CatalogueItem(40), CatalogueItem(41)})})}));
  BuildCatalogueListing(gSlotCatalogue, 0, 3, 0, 4);
  ASSERT_EQ(GetCatalogueListCount(gSlotCatalogue), 2u);
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(
      {CellOf(0, 3, {CatalogueItem(50)}), CellOf(0, 6, {CatalogueItem(60)})})}));
  EXPECT_EQ(gSlotCatalogue->Cells[3].Count, 1);
  EXPECT_EQ(IdAt(gSlotCatalogue->Cells[3], 0), 50);
  // The same listing key again: the listing is kept as it was, even though
  // the catalogue was reloaded.
  BuildCatalogueListing(gSlotCatalogue, 0, 3, 0, 4);
  EXPECT_EQ(GetCatalogueListCount(gSlotCatalogue), 2u);
  EXPECT_EQ(GetEntryAtA(gSlotCatalogue, 1), 41u);
  BuildCatalogueListing(gSlotCatalogue, 0, 3, 0, 5);
  EXPECT_EQ(GetCatalogueListCount(gSlotCatalogue), 1u);
  EXPECT_EQ(GetEntryAtA(gSlotCatalogue, 0), 50u);
}

TEST_F(SlotCatalogueTest, ListingHidesItemsOutsideModeTwoAndLeavesEmptyCellsUnlisted) {
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(
      {CellOf(0, 3, {CatalogueItem(40), CatalogueItem(41, 0, 1), CatalogueItem(42)}),
       CellOf(0, 5, {CatalogueItem(1, 0, 1), CatalogueItem(2, 0, 1)})})}));
  SlotCatalogue* c = gSlotCatalogue;
  EXPECT_EQ(c->Listing.Row, kCatalogueNoListingRow);
  EXPECT_EQ(c->Listing.Slot, 0u);
  BuildCatalogueListing(c, 0, 3, 0, 0);
  ASSERT_EQ(GetCatalogueListCount(c), 2u);
  EXPECT_EQ(c->Listing.List[1].itemIndex, 2u);
  EXPECT_EQ(GetEntryAtA(c, 1), 42u);
  EXPECT_EQ(GetEntryAtA(c, 2), 0u);
  BuildCatalogueListing(c, 0, 3, kCatalogueListAllMode, 0);
  EXPECT_EQ(GetCatalogueListCount(c), 3u);
  // A cell whose items are all hidden lists nothing in mode 0, everything in mode 2.
  BuildCatalogueListing(c, 0, 5, 0, 0);
  EXPECT_EQ(GetCatalogueListCount(c), 0u);
  EXPECT_EQ(c->Listing.Row, 0u);
  BuildCatalogueListing(c, 0, 5, kCatalogueListAllMode, 0);
  EXPECT_EQ(GetCatalogueListCount(c), 2u);
  // An empty cell: no listing, row 2, every entry 0; the listed slot is 0 again.
  BuildCatalogueListing(c, 0, 7, 0, 9);
  EXPECT_EQ(c->Listing.Row, kCatalogueNoListingRow);
  EXPECT_EQ(c->Listing.Slot, 0u);
  EXPECT_EQ(c->Listing.Tag, 0u);  // the old tag stays
  EXPECT_EQ(GetCatalogueListCount(c), 0u);
  EXPECT_EQ(GetEntryAtA(c, 0), 0u);
  EXPECT_EQ(GetCatalogueListCount(nullptr), 0u);
}

TEST_F(SlotCatalogueTest, LookupsAnswerTheFirstItemForAnIdNoItemCarries) {
  CatalogueCellSpec cell3 = CellOf(0, 3, {CatalogueItem(40), CatalogueItem(41), CatalogueItem(42)});
  cell3.extras = {Extra(1), Extra(2)};  // shorter than the item list
  Load(fixtures::WriteCatalogueBlob(
      {fixtures::WriteCataloguePack({cell3, CellOf(1, 0, {CatalogueItem(77)})})}));
  SlotCatalogue* c = gSlotCatalogue;
  const CatalogueCell* cell = &c->Cells[3];
  EXPECT_EQ(FindCatalogueItemInCell(cell, 41), cell->Items + 60);
  EXPECT_EQ(FindCatalogueItemInCell(cell, 999), cell->Items);
  EXPECT_EQ(FindCatalogueItemInCell(&c->Cells[4], 41), nullptr);
  EXPECT_EQ(CellHasId(cell, 42), 1);
  EXPECT_EQ(CellHasId(cell, 43), 0);
  // Ids compare as 32-bit values: 65,577 is not 41.
  EXPECT_EQ(CellHasId(cell, 65577), 0);
  EXPECT_EQ(FindRecord12Index(c, 0, 3, 42), 2);
  EXPECT_EQ(FindRecord12Index(c, 0, 3, 43), 0);
  EXPECT_EQ(FindRecord12At(c, 0, 3, 42), cell->Items + 120);
  EXPECT_EQ(CatalogueCellHasId(c, 0, 3, 40), 1);
  // The listed slot is 0 after initialisation: row 1's look-up searches cell (1, 0).
  EXPECT_EQ(LoadBE16(FindRecord12ByIndex(c, 1, 77) + CatalogueItemLayout::kItemId), 77);
  EXPECT_EQ(FindRecord12ByIndex(c, 0, 40), nullptr);  // cell (0, 0) is empty
  BuildCatalogueListing(c, 0, 3, 0, 0);
  EXPECT_EQ(FindRecord12ByIndex(c, 0, 41), cell->Items + 60);
  // Extra records at the item's index; none past the extra list.
  EXPECT_EQ(FindCatalogueExtra(c, 0, 41)[0], 2);
  EXPECT_EQ(FindCatalogueExtra(c, 0, 999)[0], 1);
  EXPECT_EQ(FindCatalogueExtra(c, 0, 42), nullptr);
  EXPECT_EQ(FindCatalogueExtraAt(c, 0, 3, 40)[0], 1);
  EXPECT_EQ(FindCatalogueExtraAt(c, 1, 0, 77), nullptr);
  // Cells outside the two rows of eleven slots, and no catalogue, have none.
  for (const auto& [row, slot] : {std::pair{0, 11}, {0, -1}, {2, 3}, {-1, 3}})
    EXPECT_EQ(FindCatalogueExtraAt(c, row, slot, 40), nullptr) << row << ", " << slot;
  EXPECT_EQ(FindCatalogueExtraAt(nullptr, 0, 3, 40), nullptr);
  EXPECT_EQ(GetU16AtA(c, 0, 3), 2u);

  struct Case {
    const SlotCatalogue* catalogue;
    int32_t row, slot, k;
    uint32_t expected;
  };
  const Case cases[] = {
      {c, 0, 3, 1, 41}, {c, 0, 3, 3, 0}, {c, 0, 3, -1, 0}, {c, 0, 4, 0, 0},       {c, 0, 11, 0, 0},
      {c, 1, 0, 0, 77}, {c, 2, 0, 0, 0}, {c, -1, 3, 0, 0}, {nullptr, 0, 3, 0, 0},
  };
  for (const Case& k : cases)
    EXPECT_EQ(GetCatalogueItemId(k.catalogue, k.row, k.slot, k.k), k.expected)
        << k.row << " " << k.slot << " " << k.k;
  EXPECT_EQ(GetCatalogueCellCount(c, 0, 3), 3u);
  EXPECT_EQ(GetCatalogueCellCount(c, 0, 11), 0u);
}

TEST_F(SlotCatalogueTest, SlotTableRecordsStandAtTheItemsIndex) {
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(
      {CellOf(0, 3, {CatalogueItem(40), CatalogueItem(41), CatalogueItem(42)})})}));
  SlotDataTables tables;
  std::vector<SlotItemRecord> records(2);
  records[1].field0 = 9;
  SlotCellAddress(&tables.itemTable, 0, 3)->count = 2;
  SlotCellAddress(&tables.itemTable, 0, 3)->records = records.data();
  EXPECT_EQ(FindSlotItemAt(gSlotCatalogue, 0, 3, 41), nullptr);  // no holder yet
  gSlotDataTables = &tables;
  EXPECT_EQ(FindSlotItemAt(gSlotCatalogue, 0, 3, 41), &records[1]);
  // Index 2: the slot table's cell has fewer records.
  EXPECT_EQ(FindSlotItemAt(gSlotCatalogue, 0, 3, 42), nullptr);
  BuildCatalogueListing(gSlotCatalogue, 0, 3, 0, 0);
  EXPECT_EQ(FindSlotTableRecord(gSlotCatalogue, 0, 40), &records[0]);
  EXPECT_EQ(FindSlotTableRecord(gSlotCatalogue, 0, 42), nullptr);
  SlotCellAddress(&tables.itemTable, 0, 3)->records = nullptr;
  gSlotDataTables = nullptr;
}

TEST_F(SlotCatalogueTest, ListingStopsAtItsCapacity) {
  std::vector<CatalogueItemSpec> many;
  for (uint32_t i = 0; i < kCatalogueListingCapacity + 5; ++i) many.push_back(CatalogueItem(uint16_t(i + 1)));
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack({CellOf(1, 2, many)})}));
  ASSERT_EQ(gSlotCatalogue->Cells[kSlotsPerRow + 2].Count, kCatalogueListingCapacity + 5);
  BuildCatalogueListing(gSlotCatalogue, 1, 2, kCatalogueListAllMode, 0);
  EXPECT_EQ(GetCatalogueListCount(gSlotCatalogue), kCatalogueListingCapacity);
  EXPECT_EQ(GetEntryAtA(gSlotCatalogue, kCatalogueListingCapacity - 1), kCatalogueListingCapacity);
}

TEST_F(SlotCatalogueTest, ReleaseFreesTheCellsAndKeepsLoadedBlockAndTag) {
  std::vector<uint32_t> block(60, 3);
  CatalogueCellSpec cell = CellOf(0, 3, {CatalogueItem(40)});
  cell.extras = {Extra(1)};
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack({cell}, &block)}));
  BuildCatalogueListing(gSlotCatalogue, 0, 3, 0, 6);
  ReleaseSlotCatalogue(gSlotCatalogue);
  EXPECT_EQ(gSlotCatalogue->Cells[3].Items, nullptr);
  EXPECT_EQ(gSlotCatalogue->Cells[3].Count, 0);
  EXPECT_EQ(gSlotCatalogue->ExtraCells[3].Records, nullptr);
  EXPECT_EQ(gSlotCatalogue->Listing.Row, kCatalogueNoListingRow);
  EXPECT_EQ(gSlotCatalogue->Listing.ListCount, 0u);
  EXPECT_EQ(gSlotCatalogue->Listing.Tag, 6u);
  EXPECT_EQ(gSlotCatalogue->Loaded, 1u);
  EXPECT_EQ(LoadLE32(gSlotCatalogue->Block), 3u);
  DestroySlotCatalogueSingleton();
  EXPECT_EQ(gSlotCatalogue, nullptr);
  DestroySlotCatalogueSingleton();
}

// Counts and sizes of the data are checked against the bytes present.
TEST_F(SlotCatalogueTest, AnEntryShorterThanItsHeaderAddsWhatItHolds) {
  CatalogueCellSpec cell = CellOf(0, 3, {CatalogueItem(40), CatalogueItem(41)});
  cell.overrideCount = true;
  cell.headerCount = 0xFFFF;
  std::vector<uint8_t> entry = fixtures::WriteCatalogueCellEntry(cell);
  entry.resize(entry.size() - 7);  // the second item is cut short
  const std::vector<uint8_t> pack =
      fixtures::WritePack({{uint16_t(kCatalogueCellKeyBase + 3), fixtures::PackEntryKind::Plain, entry}});
  Load(fixtures::WriteCatalogueBlob({pack}));
  ASSERT_EQ(gSlotCatalogue->Cells[3].Count, 1);
  EXPECT_EQ(IdAt(gSlotCatalogue->Cells[3], 0), 40);
  // Entries too short for a header add nothing.
  CatalogueCell direct{};
  const uint8_t tiny[5] = {1, 0, 0, 0, 0};
  MergeCatalogueCell(&direct, tiny, sizeof tiny);
  EXPECT_EQ(direct.Count, 0);
  CatalogueExtraCell directExtra{};
  const uint8_t extraHeader[4] = {9, 0, 2, 0};
  MergeCatalogueExtraCell(&directExtra, extraHeader, 3);
  EXPECT_EQ(directExtra.Count, 0);
  MergeCatalogueExtraCell(&directExtra, extraHeader, 4);  // announces 9, holds none
  EXPECT_EQ(directExtra.Count, 0);
  EXPECT_EQ(directExtra.HeaderA, 2);
  MergeCatalogueCell(&direct, nullptr, 100);
  LoadCatalogueBlock(nullptr, tiny, 5);
}

TEST(SlotCatalogueLimits, ACellNeverWrapsPast65535Items) {
  engine_test::ArenaHeaps heaps(size_t(24) << 20, 1, 12 * 1024);
  DestroySlotCatalogueSingleton();
  std::vector<CatalogueItemSpec> items(0xFFFF, CatalogueItem(1));
  items.back().id = 2;
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack({CellOf(0, 1, items)}),
                                     fixtures::WriteCataloguePack({CellOf(0, 1, {CatalogueItem(3)})})}));
  ASSERT_NE(gSlotCatalogue, nullptr);
  const CatalogueCell& cell = gSlotCatalogue->Cells[1];
  ASSERT_EQ(cell.Count, 0xFFFF);
  EXPECT_EQ(IdAt(cell, 0xFFFE), 2);
  EXPECT_EQ(CellHasId(&cell, 3), 0);
  DestroySlotCatalogueSingleton();
}

TEST(SlotCatalogueLimits, ACellThatCannotGrowKeepsItsItems) {
  engine_test::FillableHeaps heaps;
  DestroySlotCatalogueSingleton();
  SetThreadHeap(0);
  Load(fixtures::WriteCatalogueBlob(
      {fixtures::WriteCataloguePack({CellOf(0, 2, {CatalogueItem(5), CatalogueItem(6)})})}));
  ASSERT_NE(gSlotCatalogue, nullptr);
  heaps.Exhaust();
  const std::vector<uint8_t> more = fixtures::WriteCataloguePack({CellOf(0, 2, {CatalogueItem(7)})});
  LoadCataloguePack(gSlotCatalogue, more.data(), uint32_t(more.size()));
  const CatalogueCell& cell = gSlotCatalogue->Cells[2];
  ASSERT_EQ(cell.Count, 2);
  EXPECT_EQ(IdAt(cell, 1), 6);
  heaps.Refill();
  LoadCataloguePack(gSlotCatalogue, more.data(), uint32_t(more.size()));
  EXPECT_EQ(cell.Count, 3);
  EXPECT_EQ(IdAt(cell, 2), 7);
  DestroySlotCatalogueSingleton();
}

TEST(SlotCatalogueLimits, NoCatalogueWhenTheHeapIsFull) {
  engine_test::FillableHeaps heaps;
  DestroySlotCatalogueSingleton();
  heaps.Exhaust();
  Load(fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack({CellOf(0, 2, {CatalogueItem(5)})})}));
  EXPECT_EQ(gSlotCatalogue, nullptr);
  EXPECT_EQ(GetCatalogueItemId(gSlotCatalogue, 0, 2, 0), 0u);
}

}  // namespace
