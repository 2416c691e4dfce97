// State slots from the record grid: one grid record's fields into a slot,
// an entry's records into the slots before and after the gap, and the
// refusals (no state, no entry, no records).
#include "match/data/grid_state_slots.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "engine/records/state_records.h"
#include "engine/slots/game_data_members.h"
#include "engine/slots/slot_catalogue.h"
#include "match/state/item_record.h"
#include "match/state/tests/state_test_support.h"

namespace {

using IL = ItemRecordLayout;
using state_test::CatalogueId;

// A grid record (16-bit fields big-endian, as after the grid's load) of the
// catalogue item k of the category, every field set to something of its own.
std::vector<uint8_t> GridRecord(int32_t category, int32_t k) {
  std::vector<uint8_t> r(kGridRecordBytes, 0);
  StoreBE16(r.data() + 0, CatalogueId(category, k));
  r[2] = uint8_t(category);
  // Bytes 3 to 7 hold their own offsets, so a fill that reads the wrong byte gives a value that
  // names the byte it came from.
  for (uint32_t i = 0; i < 5; ++i) r[3 + i] = uint8_t(3 + i);
  StoreBE16(r.data() + 8, 10);
  StoreBE16(r.data() + 10, 0x1212);
  StoreBE16(r.data() + 12, 0x1414);
  for (uint32_t i = 0; i < 3; ++i) r[14 + i] = uint8_t(14 + i);
  for (uint32_t i = 0; i < 16; ++i) r[20 + i] = uint8_t(0xA0 + i);
  for (uint32_t i = 0; i < 4; ++i) r[36 + i] = uint8_t(0xB0 + i);
  for (uint32_t i = 0; i < 4; ++i) r[40 + i] = uint8_t(0x40 + i);
  for (uint32_t i = 0; i < 4; ++i) StoreBE16(r.data() + 44 + 2 * i, 0xFFFF);  // no texts
  for (uint32_t i = 0; i < 16; ++i) r[52 + i] = uint8_t(0xC0 + i);
  return r;
}

// Holds a one-entry grid together with the storage it points into, so a test can pass &grid_ for
// as long as it runs.
class GridStateSlotsTest : public state_test::StateWorld {
 protected:
  // One entry of value 7 in cell (0, 1) with `n` records.
  void MakeEntry(int32_t n) {
    // The records must be gathered completely before the entry takes records_.data(): a later
    // insert could move the vector's storage and leave the entry pointing at freed memory. A
    // second MakeEntry in the same test is fine because everything is rebuilt from the start.
    records_.clear();
    for (int32_t k = 0; k < n; ++k) {
      // Item indexes cycle 0, 1, 2, so twelve records need no more than three catalogue items.
      const std::vector<uint8_t> r = GridRecord(1, k % 3);
      records_.insert(records_.end(), r.begin(), r.end());
    }
    entry_ = GridEntry{uint8_t(n), 0, 7, n > 0 ? records_.data() : nullptr};
    grid_ = RecordGrid{};
    grid_.counts[1] = 1;
    grid_.entries[1] = &entry_;
  }
  std::vector<uint8_t> records_;
  GridEntry entry_{};
  RecordGrid grid_{};
};

TEST_F(GridStateSlotsTest, OneRecordFillsEveryFieldOfTheSlot) {
  const std::vector<uint8_t> record = GridRecord(1, 2);
  ItemRecord slot;
  slot.data()[3] = 0x99;  // byte 3, which the fill overwrites
  FillStateSlotFromGridRecord(record.data(), slot.data(), gSlotCatalogue);
  ItemRecord expected;
  // The expected slot is built through the public setters on an initialised record, so the fill
  // has to equal that sequence of calls, clamping included.
  InitItemRecord(expected.data());
  SetItemRecordCategory(expected.data(), 1);
  SetItemRecordItem(expected.data(), CatalogueId(1, 2),
                    FindRecord12At(gSlotCatalogue, 0, 1, CatalogueId(1, 2)));
  // The grid record's four 16-bit words from byte 44 are 0xFFFF, which stands for no sub-item; the
  // setter takes that as -1.
  for (int32_t i = 0; i < 4; ++i) SetItemRecordSubItem(expected.data(), i, -1, gSlotCatalogue);
  SetItemLeadByte(expected.data(), 3);
  SetItemLevelA(expected.data(), 4);
  SetItemLevelB(expected.data(), 5);
  SetItemMatchValue(expected.data(), 6);
  SetItemTailByte(expected.data(), 7);
  SetItemDefaultW(expected.data(), 10);
  SetItemDefaultA(expected.data(), 0x1212);
  SetItemDefaultB(expected.data(), 0x1414);
  SetItemDefaultRow(expected.data(), 14);
  SetItemLevelC(expected.data(), 15);
  SetItemLevelD(expected.data(), 16);
  for (int32_t i = 0; i < 4; ++i) SetItemMark(expected.data(), i, 0x40 + i);
  for (int32_t i = 0; i < 4; ++i) SetItemColour(expected.data(), i, record.data() + 20 + 4 * i);
  SetItemColourB(expected.data(), 0, record.data() + 36);
  for (int32_t i = 0; i < 4; ++i) SetItemSubColour(expected.data(), i, 0, record.data() + 52 + 4 * i);
  // Comparing the whole record also catches bytes the fill should have left at their initial
  // value, not just the fields set above.
  EXPECT_EQ(std::vector<uint8_t>(slot.data(), slot.data() + IL::kSize),
            std::vector<uint8_t>(expected.data(), expected.data() + IL::kSize));
  // Spot checks against the record itself.
  EXPECT_EQ(LoadBE16(slot.data() + IL::kItemId), CatalogueId(1, 2));
  EXPECT_EQ(slot.data()[IL::kCategory], 1);
  EXPECT_EQ(slot.data()[IL::kMarks + 3], 0x43);
  EXPECT_EQ(slot.data()[IL::kColours], 0xA0);
  EXPECT_EQ(slot.data()[IL::kColourE], 0xB0);
  // The four sub-item colours lie in one 16-byte run, so the last byte is 0xC0 + 15 = 0xCF.
  EXPECT_EQ(slot.data()[IL::kSubColours + 15], 0xCF);
  EXPECT_EQ(LoadBE16(slot.data() + 12), 0x1212);  // word 12
}

TEST_F(GridStateSlotsTest, TwelveRecordsFillTheSlotsBeforeAndAfterTheGap) {
  MakeEntry(12);
  const int32_t n = 20;
  // 0xEE marks a byte nobody wrote; it differs from category 1, so the category byte alone tells a
  // filled slot from an untouched one.
  std::vector<uint8_t> slots(IL::kSize * 40, 0xEE);
  EXPECT_EQ(FillStateSlotsFromGridEntry(&grid_, slots.data(), gSlotCatalogue, 7, 0, 1, n), 1);
  for (int32_t place = 0; place < 40; ++place) {
    SCOPED_TRACE(place);
    // The first ten records go to places 0 to 9 and the rest continue n places later. With n = 20,
    // record 10 lands at 20 + 10 = 30 and record 11 at 31, while 10 to 29 and 32 to 39 stay as
    // they were.
    const bool filled = place < 10 || place == n + 10 || place == n + 11;
    EXPECT_EQ(slots[size_t(place) * IL::kSize + IL::kCategory], filled ? 1 : 0xEE);
  }
}

TEST_F(GridStateSlotsTest, RefusalsWriteNothing) {
  std::vector<uint8_t> slots(IL::kSize * 12, 0xEE);
  const std::vector<uint8_t> untouched = slots;
  MakeEntry(0);
  // An entry that exists but has no records counts as found: the result is 1, nothing is written,
  // and its null record pointer is not followed.
  EXPECT_EQ(FillStateSlotsFromGridEntry(&grid_, slots.data(), gSlotCatalogue, 7, 0, 1, 0), 1);
  EXPECT_EQ(slots, untouched);
  MakeEntry(2);
  // Three ways to be refused with 0: value 8 has no entry in the cell, cell (1, 1) is empty, and
  // there is no catalogue. The entry now has two records, so an accidental fill would show in the
  // comparison.
  EXPECT_EQ(FillStateSlotsFromGridEntry(&grid_, slots.data(), gSlotCatalogue, 8, 0, 1, 0), 0);
  EXPECT_EQ(FillStateSlotsFromGridEntry(&grid_, slots.data(), gSlotCatalogue, 7, 1, 1, 0), 0);
  EXPECT_EQ(FillStateSlotsFromGridEntry(&grid_, slots.data(), nullptr, 7, 0, 1, 0), 0);
  EXPECT_EQ(slots, untouched);
  // The single-slot fill returns nothing, so its refusal without a catalogue shows just in the
  // bytes.
  FillStateSlotFromGridRecord(records_.data(), slots.data(), nullptr);
  EXPECT_EQ(slots, untouched);
}

}  // namespace
