// The player-record store's boot set-up, accessors, side-block handle and
// the copies between the store and a store image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/records/id_records.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_selection.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/record_store_init.h"
#include "engine/records/state_records.h"

namespace {

// Byte places of the store image, written out here so that the tests pin
// them independently of the layout headers.
constexpr size_t kImageRecords = 8592;
// Follows the seven player records: 8592 + 7 * 752 = 13856.
constexpr size_t kImageColourSets = 13856;
// Ten colour sets of 32 bytes come before this: 13856 + 320 = 14176.
constexpr size_t kImageStateRecords = 14176;
// Seven state records end at 14176 + 7 * 1748 = 26412, and a tail word of four bytes completes the
// image.
constexpr size_t kImageSize = 26416;
constexpr size_t kRecordBytes = 752;
constexpr size_t kStateBytes = 1748;

// Each test works on a store of its own that has been through the whole boot order: created,
// initialisers run, then set up. Tests that call the set-up again check what a second pass clears
// and what it keeps.
class PlayerRecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePlayerRecordStore();
    RunRecordStoreInitialisers();
    InitPlayerRecordStore();
  }
  void TearDown() override { DestroyPlayerRecordStore(); }

  // The slots are eleven entries of ten bytes from offset 640. They end at 750, two bytes short of
  // the record's end, so those two bytes are not compared.
  static std::vector<uint8_t> SlotBytes(int32_t record) {
    const uint8_t* r = GetPlayerRecord(record) + 640;
    return std::vector<uint8_t>(r, r + 110);
  }
};

// A reset slot is three halfwords of 0xFFFF followed by two of zero. The first halfword is the
// item entry the slot names, so 0xFFFF there means that it names none.
std::vector<uint8_t> ResetSlotPattern() {
  std::vector<uint8_t> bytes;
  for (int s = 0; s < 11; ++s) bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  return bytes;
}

TEST_F(PlayerRecordStoreTest, BootSetUpLeavesEveryRecordUnusedWithResetSlots) {
  // Something written before the boot set-up is gone after it.
  std::memset(GetPlayerRecord(3), 0x5A, kRecordBytes);
  std::memset(GetColourSets(), 0x11, 320);
  InitPlayerRecordStore();
  for (int32_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(IsPlayerRecordActive(i), 0);
    EXPECT_EQ(SlotBytes(i), ResetSlotPattern());
    const uint8_t* r = GetPlayerRecord(i);
    // Everything before the slots is zero, which includes the first name byte that decides whether
    // a record is in use.
    EXPECT_EQ(std::vector<uint8_t>(r, r + 640), std::vector<uint8_t>(640, 0));
  }
  EXPECT_EQ(std::vector<uint8_t>(GetColourSets(), GetColourSets() + 320), std::vector<uint8_t>(320, 0));
  // Every table record's eleven slot items are free.
  for (int32_t t : {0, 87, 174}) {
    // First, middle and last of the 175 table records; the two lookups after the loop try the
    // indices just outside that range.
    const uint8_t* items = GetTableRecordSlotItems(t);
    ASSERT_NE(items, nullptr);
    for (int s = 0; s < 11; ++s)
      EXPECT_EQ(std::vector<uint8_t>(items + 8 * s, items + 8 * s + 8),
                (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  }
  EXPECT_EQ(GetTableRecordSlotItems(175), nullptr);
  EXPECT_EQ(GetTableRecordSlotItems(-1), nullptr);
  EXPECT_EQ(GetPlayerRecordArray(), GetPlayerRecord(0));
  EXPECT_EQ(GetRecordStore(), gPlayerRecordStore);
}

TEST_F(PlayerRecordStoreTest, TheSideBlockIsReachedThroughItsHandle) {
  // A null place for the result is refused with 0 instead of being written through.
  EXPECT_EQ(GetSideBlockHandle(nullptr), 0);
  StoreSideBlockHandle* handle = nullptr;
  ASSERT_EQ(GetSideBlockHandle(&handle), 1);
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(handle->sideBlock, nullptr);
  EXPECT_EQ(handle->sideBlock, gRecordStoreSideBlock);
  EXPECT_EQ(GetStoreSideBlock(), handle->sideBlock);
  // The boot set-up clears it; a second set-up keeps the same handle.
  StoreBE32(handle->sideBlock + 16, 1);
  // The handle must survive because callers may hold on to it; only the contents of the block
  // behind it are cleared.
  InitPlayerRecordStore();
  StoreSideBlockHandle* again = nullptr;
  GetSideBlockHandle(&again);
  EXPECT_EQ(again, handle);
  EXPECT_EQ(LoadBE32(handle->sideBlock + 16), 0u);
}

TEST_F(PlayerRecordStoreTest, ClearingAndResettingARecordDifferInTheSlots) {
  std::memset(GetPlayerRecord(2), 0x33, kRecordBytes);
  // Clearing takes an index and leaves the slots all zero, so they do not carry the free-slot
  // pattern. Resetting takes the record itself and writes that pattern.
  ClearPlayerRecord(2);
  EXPECT_EQ(SlotBytes(2), std::vector<uint8_t>(110, 0));
  EXPECT_EQ(IsPlayerRecordActive(2), 0);
  std::memset(GetPlayerRecord(2), 0x33, kRecordBytes);
  ResetPlayerRecord(GetPlayerRecord(2));
  EXPECT_EQ(SlotBytes(2), ResetSlotPattern());
}

TEST_F(PlayerRecordStoreTest, OnlyTheNamesFirstByteMarksARecordInUse) {
  uint8_t* r = GetPlayerRecord(5);
  // Filling every other byte shows that nothing else in the record counts: with byte 30 at zero it
  // is unused, however much data it holds.
  std::memset(r, 0x77, kRecordBytes);
  r[30] = 0;
  EXPECT_EQ(IsPlayerRecordActive(5), 0);
  r[30] = 'A';
  EXPECT_EQ(IsPlayerRecordActive(5), 1);
}

TEST_F(PlayerRecordStoreTest, ColourSetsAreCopiedAndReset) {
  uint8_t source[32];
  // No source byte is zero or 255, so a copied byte cannot be mistaken for a cleared or a reset
  // one.
  for (int i = 0; i < 32; ++i) source[i] = uint8_t(i + 1);
  SetSavedColourEntry(4, source);
  EXPECT_EQ(std::memcmp(GetColourSets() + 4 * 32, source, 32), 0);
  SetSavedColourEntry(4, nullptr);  // no source: nothing
  // The store has ten sets, 320 / 32, so 9 is the last valid index and 10 must be ignored.
  SetSavedColourEntry(10, source);  // no such set: nothing
  EXPECT_EQ(std::memcmp(GetColourSets() + 4 * 32, source, 32), 0);
  ResetColourSets(GetColourSets());
  const uint8_t* set = GetColourSets() + 4 * 32;
  for (int w = 0; w < 4; ++w) EXPECT_EQ(LoadBE32(set + 4 * w), 255u);
  EXPECT_EQ(LoadBE32(set + 16), 0u);
  // The twelve bytes after the fifth word keep their values.
  EXPECT_EQ(std::memcmp(set + 20, source + 20, 12), 0);
}

TEST_F(PlayerRecordStoreTest, ForgettingARecordResetsTheRememberedPairOnlyWhenNamed) {
  uint8_t* pair = GetRecordSelection();
  ASSERT_NE(pair, nullptr);
  // The two remembered ids lie at offsets 0 and 12. Forgetting 4 matches neither and changes
  // nothing.
  StoreBE16(pair + 0, 3);
  StoreBE16(pair + 12, 120);
  ForgetRecordPair(4);
  EXPECT_EQ(LoadBE16(pair + 0), 3);
  ForgetRecordPair(3);
  // Naming one of the two resets both: the second id goes from 120 to 101 although only 3 was
  // forgotten.
  EXPECT_EQ(LoadBE16(pair + 0), 100);
  EXPECT_EQ(LoadBE16(pair + 12), 101);
  EXPECT_EQ(LoadBE32(pair + 8), 0xFFFFFFFFu);
}

std::vector<uint8_t> PatternImage(uint8_t seed) {
  std::vector<uint8_t> image(kImageSize);
  // i * 13 alone repeats every 256 bytes, so a copy displaced by a whole block would go unnoticed.
  // Adding i >> 8 shifts each block by one: with seed 9, byte 0 is 9 and byte 256 is 10.
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(seed + i * 13 + (i >> 8));
  return image;
}

TEST_F(PlayerRecordStoreTest, AStoreImageLoadsIntoTheStoreAndCopiesBackOut) {
  const std::vector<uint8_t> image = PatternImage(9);
  LoadRecordStoreImage(image.data());
  EXPECT_EQ(std::memcmp(gPlayerRecordStore->headWords.data(), image.data(), 28), 0);
  // The 28 head bytes and these 8560 end at 8588. The next four bytes are the word that is not
  // saved, which is why the records start at 8592.
  EXPECT_EQ(std::memcmp(GetRecordStoreBase(), image.data() + 28, 8560), 0);
  for (int32_t i = 0; i < 7; ++i)
    EXPECT_EQ(std::memcmp(GetPlayerRecord(i), image.data() + kImageRecords + kRecordBytes * i, kRecordBytes),
              0);
  EXPECT_EQ(std::memcmp(GetColourSets(), image.data() + kImageColourSets, 320), 0);
  EXPECT_EQ(std::memcmp(GetPlayerStateRecords(), image.data() + kImageStateRecords, 7 * kStateBytes), 0);
  // The store back into an image: equal but the unsaved word (8,588) and
  // the tail word, which neither copy touches.
  std::vector<uint8_t> out(kImageSize, 0xEE);
  CopyRecordStoreToSection(out.data());
  for (size_t i = 0; i < kImageSize; ++i) {
    // The 0xEE filler must still be there in both gaps, which shows that the copy out skips them
    // rather than writing zeros.
    if ((i >= 8588 && i < 8592) || i >= 26412) {
      EXPECT_EQ(out[i], 0xEE) << i;
    } else if (out[i] != image[i]) {
      ADD_FAILURE() << "byte " << i;
      // Stops at the first difference, since one displaced copy would otherwise report thousands
      // of bytes.
      break;
    }
  }
}

TEST_F(PlayerRecordStoreTest, TheRecordAreaCopiesRecordsColourSetsAndStateRecords) {
  const std::vector<uint8_t> source = PatternImage(40);
  std::vector<uint8_t> destination(kImageSize, 0);
  // Both pointers are to the start of the record area, not of the image. The checks below cover
  // the bytes on either side of the area, so a copy that is too long or starts too early fails.
  CopyPlayerRecordArea(destination.data() + kImageRecords, source.data() + kImageRecords);
  EXPECT_EQ(std::vector<uint8_t>(destination.begin(), destination.begin() + kImageRecords),
            std::vector<uint8_t>(kImageRecords, 0));
  EXPECT_EQ(std::vector<uint8_t>(destination.begin() + kImageRecords, destination.begin() + 26412),
            std::vector<uint8_t>(source.begin() + kImageRecords, source.begin() + 26412));
  EXPECT_EQ(std::vector<uint8_t>(destination.begin() + 26412, destination.end()), std::vector<uint8_t>(4, 0));
}

TEST_F(PlayerRecordStoreTest, BytesOfAReferencedBlock) {
  uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t* pointer = block;
  EXPECT_EQ(GetByteAtOffset(&pointer, 5), 6);
  SetByteAtOffset(&pointer, 5, 60);
  EXPECT_EQ(block[5], 60);
  uint8_t* none = nullptr;
  // Both levels may be null: a holder whose block is null reads as 0 and ignores writes, and a
  // null holder also reads as 0.
  EXPECT_EQ(GetByteAtOffset(&none, 5), 0);
  SetByteAtOffset(&none, 5, 1);
  EXPECT_EQ(GetByteAtOffset(nullptr, 0), 0);
}

TEST_F(PlayerRecordStoreTest, TheRepairRefreshesASlotsInlineCopyFromItsEntry) {
  uint8_t* inventory = GetRecordStoreBase();
  ConstructItemInventory(inventory);
  const int32_t e = AddIdEntry(inventory, 3, 17, 40, 2);
  uint8_t* r = GetPlayerRecord(1);
  StoreBE16(r + 640 + 30, uint16_t(e));  // slot 3 names the entry, its copy is stale
  RepairPlayerRecord(1);
  // The slot keeps its entry number, and the entry's four halfwords 3, 17, 40 and 2 follow it in
  // big-endian order. The expected high byte of 0 assumes an entry number below 256.
  EXPECT_EQ(std::vector<uint8_t>(r + 670, r + 680),
            (std::vector<uint8_t>{0, uint8_t(e), 0, 3, 0, 17, 0, 40, 0, 2}));
  RepairPlayerRecord(9);  // no such record: nothing
}

TEST_F(PlayerRecordStoreTest, LookupsByIdReachTheRightKindOfRecord) {
  // A player record's profile and value block lie 420 bytes apart.
  EXPECT_EQ(GetRecordByIdChecked(3) - GetRecordById(3), 420);
  EXPECT_EQ(GetPlayerRecordSlots(3), GetPlayerRecord(3) + 640);
  EXPECT_EQ(GetTableSlotItems(3), nullptr);
  EXPECT_EQ(GetPlayerRecordSlots(150), nullptr);
  ASSERT_NE(GetRecordById(150), nullptr);
  EXPECT_NE(GetTableSlotItems(150), nullptr);
  // Id 49 lies above the seven player records and below the table ids from 100, so neither lookup
  // finds a record for it.
  EXPECT_EQ(GetTableSlotItems(50 - 1), nullptr);  // an id without a table record
  EXPECT_EQ(GetRecordByIdChecked(49), nullptr);
  // Table records are 420 bytes apart, so stepping back from id 100 by its index gives the start
  // of the block.
  EXPECT_EQ(GetTableRecordBlock(), GetRecordById(100) - 420 * IdRecordIndex(100));
  EXPECT_EQ(TableRecordCount(), 175);
}

}  // namespace
