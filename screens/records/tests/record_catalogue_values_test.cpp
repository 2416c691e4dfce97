// The player records over the item catalogue: an inventory entry's value
// from its level record and amount, a slot's catalogue values and their
// sum, equipping a record from a template, the derived values from the
// items' value templates and the table records' slot items.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/game_data_members.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_valuation.h"
#include "tools/fixtures/catalogue_writer.h"

namespace {

// Byte places pinned here: a record's slot entries and value block, a
// profile's top slot class.
constexpr size_t kRecordSlots = 640;
constexpr size_t kRecordValues = 420;
constexpr size_t kProfileTopSlotClass = 402;
constexpr int32_t kCatalogueItemsPerSlot = 3;

uint16_t CatalogueItemId(int32_t slot, int32_t k) { return uint16_t(100 * slot + k); }

class RecordCatalogueValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePlayerRecordStore();
    InitPlayerRecordStore();
    ConstructItemInventory(GetRecordStoreBase());
    InstallCatalogue();
    ASSERT_NE(gSlotCatalogue, nullptr);
    tables_ = std::make_unique<SlotDataTables>();
    for (int32_t slot = 0; slot <= 10; ++slot) {
      for (int32_t k = 0; k < kCatalogueItemsPerSlot; ++k) {
        SlotItemRecord& r = items_[slot][k];
        r.baseQuantity = 1000 * (k + 1);  // field 19, the amount
        r.gradeIndex = uint8_t(k);        // field 20, the rate column
        r.classByte = uint8_t(40 + k);    // the class byte
        r.templateIndex = uint8_t(k);     // the value template
      }
      SlotCell* cell = SlotCellAddress(&tables_->itemTable, 0, slot);
      cell->count = kCatalogueItemsPerSlot;
      cell->records = items_[slot];
    }
    valueTable_ = SlotDataTable<int32_t>{0, 5, kGradeValues};
    tables_->valueTable = &valueTable_;
    for (int32_t g = 0; g < 5; ++g) rateRow_.bytes[2 + g] = uint8_t(10 * (g + 1));
    rateRows_ = SlotRateRows{1, &rateRow_};
    tables_->rateRows = &rateRows_;
    // Level records up to 50 and 90: word w holds w, then 2w.
    for (int32_t w = 0; w < 20; ++w) {
      levels_[0].values[w] = float(w);
      levels_[1].values[w] = float(2 * w);
    }
    levels_[0].threshold = 50;
    levels_[1].threshold = 90;
    levelTable_ = SlotDataTable<LevelModifierRecord>{0, 2, levels_};
    tables_->levelModifiers = &levelTable_;
    // Value templates 0 and 1: value v is 1000 + v and 2000 + v.
    templates_.assign(2 * kWideRecordBytes, 0);
    for (int32_t t = 0; t < 2; ++t)
      for (int32_t v = 0; v < 66; ++v)
        StoreBE16(templates_.data() + t * kWideRecordBytes + 2 * v, uint16_t(1000 * (t + 1) + v));
    tables_->wideRecords = RecordArray{2, templates_.data(), kWideRecordBytes};
    gSlotDataTables = tables_.get();
  }
  void TearDown() override {
    tables_->wideRecords = RecordArray{0, nullptr, kWideRecordBytes};
    gSlotDataTables = nullptr;
    tables_.reset();
    DestroySlotCatalogueSingleton();
    DestroyPlayerRecordStore();
  }
  static void InstallCatalogue() {
    std::vector<fixtures::CatalogueCellSpec> cells;
    for (int32_t slot = 0; slot <= 10; ++slot) {
      fixtures::CatalogueCellSpec cell;
      cell.row = 0;
      cell.slot = slot;
      for (int32_t k = 0; k < kCatalogueItemsPerSlot; ++k) {
        fixtures::CatalogueItemSpec item;
        item.id = CatalogueItemId(slot, k);
        cell.items.push_back(item);
      }
      cells.push_back(cell);
    }
    DestroySlotCatalogueSingleton();
    const std::vector<uint8_t> blob = fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(cells)});
    LoadSlotCatalogue(blob.data(), uint32_t(blob.size()));
  }
  static uint8_t* Inv() { return GetRecordStoreBase(); }
  static uint8_t* Slot(uint8_t* record, int32_t s) { return record + kRecordSlots + 10 * size_t(s); }
  static uint16_t Value(const uint8_t* record, int32_t v) {
    return LoadBE16(record + kRecordValues + 2 * size_t(v));
  }
  // Slot s of the record holds the catalogue item (s, k) at the level, as an
  // inventory entry and its inline copy.
  static void Hold(uint8_t* record, int32_t s, int32_t k, uint16_t level) {
    const int32_t index = AddIdEntry(Inv(), uint16_t(s), CatalogueItemId(s, k), level, 0);
    ASSERT_GE(index, 0);
    SetSlotEntryId(record, s, uint16_t(index));
  }

  static constexpr int32_t kGradeValues[5] = {2, 3, 5, 7, 11};
  // The catalogue's own heap among them.
  engine_test::ArenaHeaps heaps_{size_t(8) << 20, 47, 64};
  std::unique_ptr<SlotDataTables> tables_;
  SlotItemRecord items_[11][kCatalogueItemsPerSlot] = {};
  SlotDataTable<int32_t> valueTable_{};
  SlotRateRow rateRow_{};
  SlotRateRows rateRows_{};
  LevelModifierRecord levels_[2] = {};
  SlotDataTable<LevelModifierRecord> levelTable_{};
  std::vector<uint8_t> templates_;
};

TEST_F(RecordCatalogueValuesTest, AnEntrysValueIsItsLevelRateTimesItsAmountOverAHundred) {
  struct Case {
    const char* name;
    uint16_t slot;
    int32_t k;
    uint16_t value;
    int32_t expected;
  };
  // Slot 3 reads word 4, slot 1 word 8, slot 10 word 19 of its level record.
  const Case cases[] = {
      {"slot 3, first record", 3, 0, 30, 1000 * 4 / 100},
      {"slot 3, second record", 3, 0, 80, 1000 * 8 / 100},
      {"slot 1, larger amount", 1, 2, 50, 3000 * 8 / 100},
      {"slot 10", 10, 1, 10, 2000 * 19 / 100},
      {"past the last threshold: the last record", 6, 0, 95, 1000 * 28 / 100},
      {"above 100: clamped, the last record", 4, 0, 100, 1000 * 24 / 100},
      {"slot 0: the base value alone", 0, 0, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConstructItemInventory(Inv());
    const int32_t index = AddIdEntry(Inv(), c.slot, CatalogueItemId(c.slot, c.k), c.value, 0);
    EXPECT_EQ(GetIdEntryValue(Inv(), index), c.expected);
    // The screen sets' form with the key reads the same entry.
    EXPECT_EQ(GetIdEntryValue(Inv(), index, 12345), c.expected);
  }
  EXPECT_EQ(GetIdEntryValue(Inv(), 1000), 0);
  EXPECT_EQ(GetIdEntryValue(nullptr, 0), 0);
  gSlotDataTables = nullptr;
  EXPECT_EQ(GetIdEntryValue(Inv(), 0), 0);
}

TEST_F(RecordCatalogueValuesTest, SlotValuesComeFromTheSlotsCatalogueItem) {
  uint8_t* r = GetPlayerRecord(1);
  Hold(r, 2, 1, 30);
  Hold(r, 5, 2, 7);
  const SlotItemRecord* item = &items_[2][1];
  EXPECT_EQ(GetSlotCatalogueItem(r, 1, 2), item);
  EXPECT_EQ(GetSlotCatalogueItem(r, 0, 2), item);
  EXPECT_EQ(GetSlotItemValueAt(r, 1, 2, 4), ScaledSlotValue(item, 4));
  EXPECT_GT(GetSlotItemValueAt(r, 1, 2, 4), 0);
  // Rate column 1 of row 0 is 20: times 3 is 60, times 6 is limited to 100.
  EXPECT_EQ(GetSlotItemRateValue(r, 1, 2, 0, 3), 60);
  EXPECT_EQ(GetSlotItemRateValue(r, 1, 2, 0, 6), 100);
  EXPECT_EQ(GetSlotItemRateValue(r, 1, 2, 0, 0), 0);
  EXPECT_EQ(GetSlotItemRateValue(r, 1, 2, 1, 3), 0);  // no such row
  EXPECT_EQ(GetSlotItemValueAt(r, 1, 3, 4), 0);       // an empty slot
  EXPECT_EQ(GetSlotItemValueAt(r, 2, 2, 4), 0);       // no such mode
  EXPECT_EQ(GetSlotItemValueAt(r, 1, 11, 4), 0);      // no such slot
  // The sum over slots 1..10 at (value - base), limited to 100.
  EXPECT_EQ(SumSlotItemValues(r, 1, 0), ScaledSlotValue(item, 30) + ScaledSlotValue(&items_[5][2], 7));
  EXPECT_EQ(SumSlotItemValues(r, 1, 5), ScaledSlotValue(item, 25) + ScaledSlotValue(&items_[5][2], 2));
  // A level below the base wraps to a large unsigned level: 100.
  EXPECT_EQ(SumSlotItemValues(r, 1, 10), ScaledSlotValue(item, 20) + ScaledSlotValue(&items_[5][2], 100));
  // Slot 0 is not counted.
  uint8_t* other = GetPlayerRecord(2);
  Hold(other, 0, 0, 40);
  EXPECT_EQ(SumSlotItemValues(other, 1, 0), 0);
  EXPECT_EQ(SumSlotItemValues(nullptr, 1, 0), 0);
  // The items' inventory values summed over slots 1..10.
  EXPECT_EQ(SumSlotItemIdValues(r),
            GetIdEntryValue(Inv(), GetSlotEntryId(r, 2)) + GetIdEntryValue(Inv(), GetSlotEntryId(r, 5)));
}

TEST_F(RecordCatalogueValuesTest, CompositionTakesOddValuesFromSlotSixAndEvenFromSlotSeven) {
  uint8_t* r = GetPlayerRecord(0);
  for (int32_t v = 0; v < 66; ++v) StoreBE16(r + kRecordValues + 2 * v, uint16_t(v));
  Hold(r, 6, 0, 0);  // template 0
  Hold(r, 7, 1, 0);  // template 1
  Hold(r, 10, 2, 0);
  RecordDataCompose(r);
  for (int32_t v = 3; v <= 26; ++v) EXPECT_EQ(Value(r, v), (v % 2 == 1 ? 1000 : 2000) + v) << v;
  for (int32_t v : {0, 1, 2, 27, 49, 51, 54, 65}) EXPECT_EQ(Value(r, v), v) << v;
  EXPECT_EQ(r[kProfileTopSlotClass], 42);
  // A second run changes nothing.
  const std::vector<uint8_t> once(r, r + 752);
  RecordDataCompose(r);
  EXPECT_EQ(std::vector<uint8_t>(r, r + 752), once);
  // Both slots selecting one template give its values 3..26.
  uint8_t* same = GetPlayerRecord(1);
  Hold(same, 6, 1, 0);
  Hold(same, 7, 1, 0);
  RecordDataCompose(same);
  for (int32_t v = 3; v <= 26; ++v) EXPECT_EQ(Value(same, v), 2000 + v) << v;
  // A template index past the table keeps the values.
  items_[6][2].templateIndex = 9;
  uint8_t* past = GetPlayerRecord(2);
  StoreBE16(past + kRecordValues + 2 * 3, 77);
  Hold(past, 6, 2, 0);
  RecordDataCompose(past);
  EXPECT_EQ(Value(past, 3), 77);
}

TEST_F(RecordCatalogueValuesTest, EquippingATemplateAddsItsItemsAndNamesThemInTheSlots) {
  const SlotPresetMember members[] = {{CatalogueItemId(6, 0), 6, 0},
                                      {CatalogueItemId(7, 1), 7, 0},
                                      {CatalogueItemId(2, 2), 2, 0},
                                      {CatalogueItemId(1, 0), 12, 0}};
  SlotPreset presets[] = {{150, 4, members}, {151, 0, nullptr}};
  SlotDataTable<SlotPreset> list{0, 2, presets};
  tables_->presets = &list;
  uint8_t* r = GetPlayerRecord(3);
  EquipTemplateItems(r, 150);
  // Every description becomes an inventory entry, kinds 0..10 name theirs.
  EXPECT_EQ(CountFilledEntryPairs(Inv()), 4);
  EXPECT_EQ(GetSlotEntryId(r, 6), 0);
  EXPECT_EQ(GetSlotEntryId(r, 7), 1);
  EXPECT_EQ(GetSlotEntryId(r, 2), 2);
  EXPECT_EQ(LoadBE16(Slot(r, 7) + 4), CatalogueItemId(7, 1));  // the inline copy follows
  // Then the composition: odd values from template 0, even from template 1.
  EXPECT_EQ(Value(r, 3), 1003);
  EXPECT_EQ(Value(r, 4), 2004);
  // No such template: nothing; an empty one still composes.
  uint8_t* other = GetPlayerRecord(4);
  const std::vector<uint8_t> before(other, other + 752);
  EquipTemplateItems(other, 999);
  EXPECT_EQ(std::vector<uint8_t>(other, other + 752), before);
  Hold(other, 6, 1, 0);
  EquipTemplateItems(other, 151);
  EXPECT_EQ(Value(other, 3), 2003);
  // A full inventory: the slot names no entry.
  for (int32_t i = CountFilledEntryPairs(Inv()); i < 1000; ++i) AddIdEntry(Inv(), 1, 1, 0, 0);
  uint8_t* full = GetPlayerRecord(5);
  EquipTemplateItems(full, 150);
  EXPECT_EQ(GetSlotEntryId(full, 6), 0xFFFF);
  tables_->presets = nullptr;
}

TEST_F(RecordCatalogueValuesTest, TableRecordsTakeTheirTemplatesItems) {
  std::vector<SlotPresetMember> many;
  for (int32_t k = 0; k < 14; ++k) many.push_back({uint16_t(CatalogueItemId(k % 11, 1)), uint8_t(k % 11), 0});
  const SlotPresetMember wide[] = {
      {CatalogueItemId(3, 0), 3, 0}, {CatalogueItemId(10, 2), 10, 0}, {CatalogueItemId(4, 0), 11, 0}};
  const SlotPresetMember player[] = {{CatalogueItemId(3, 0), 3, 0}};
  SlotPreset presets[] = {
      {150, uint8_t(many.size()), many.data()}, {151, 3, wide}, {2, 1, player}, {99, 1, player}};
  SlotDataTable<SlotPreset> list{0, 4, presets};
  tables_->presets = &list;
  // The items are freed first: an old extra field is cleared.
  StoreBE16(GetTableSlotItems(151) + 8 * 3 + 6, 0x1234);
  BuildTableSlotItems();
  // Fourteen descriptions fill at most eleven items (the first eleven).
  uint8_t* items = GetTableSlotItems(150);
  for (int32_t s = 0; s < 11; ++s) {
    EXPECT_EQ(LoadBE16(items + 8 * s), s) << s;
    EXPECT_EQ(LoadBE16(items + 8 * s + 2), CatalogueItemId(s, 1)) << s;
    EXPECT_EQ(LoadBE16(items + 8 * s + 4), 0) << s;
  }
  uint8_t* w = GetTableSlotItems(151);
  EXPECT_EQ(LoadBE16(w + 8 * 3 + 2), CatalogueItemId(3, 0));
  EXPECT_EQ(LoadBE16(w + 8 * 3 + 6), 0);
  EXPECT_EQ(LoadBE16(w + 8 * 5), 0xFFFF);  // no description for slot 5
  EXPECT_EQ(GetRecordById(151)[kProfileTopSlotClass], 42);
  EXPECT_EQ(GetRecordById(150)[kProfileTopSlotClass], 41);
  // A player id's template gives no table items, and the player record keeps
  // its slots.
  EXPECT_EQ(LoadBE16(Slot(GetPlayerRecord(2), 3)), 0xFFFF);
  // Twice in a row: the same items.
  const std::vector<uint8_t> once(items, items + 8 * 11);
  BuildTableSlotItems();
  EXPECT_EQ(std::vector<uint8_t>(items, items + 8 * 11), once);
  // Without the catalogue nothing changes.
  gSlotDataTables = nullptr;
  StoreBE16(items + 2, 7);
  BuildTableSlotItems();
  EXPECT_EQ(LoadBE16(items + 2), 7);
  gSlotDataTables = tables_.get();
  tables_->presets = nullptr;
}

TEST_F(RecordCatalogueValuesTest, DeletingTheSelectedRecordMovesRootSlotZerosCode) {
  GameRoot root{};
  GameRoot* saved = gGameRoot;
  gGameRoot = &root;
  for (int32_t r : {2, 4}) {
    GetPlayerRecord(r)[30] = 'P';
    StoreBE16(GetPlayerRecord(r) + 28, uint16_t(r));
  }
  StoreBE32(Inv(), 4);
  GetRootSlot(0)->SetU32(SlotDataLayout::kVariantCode, uint32_t(CategoryEntryOffset(4, 3, 1)));
  DeletePlayerRecord(GetPlayerRecord(4));
  EXPECT_EQ(LoadBE32(Inv()), 2u);
  EXPECT_EQ(GetRootSlot(0)->U32(SlotDataLayout::kVariantCode), uint32_t(CategoryEntryOffset(2, 0, 1)));
  // A code of another record stays.
  GetRootSlot(0)->SetU32(SlotDataLayout::kVariantCode, uint32_t(CategoryEntryOffset(5, 1, 1)));
  DeletePlayerRecord(GetPlayerRecord(2));
  EXPECT_EQ(GetRootSlot(0)->U32(SlotDataLayout::kVariantCode), uint32_t(CategoryEntryOffset(5, 1, 1)));
  gGameRoot = saved;
}

}  // namespace
