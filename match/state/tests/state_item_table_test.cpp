/*
 * Checks the default fill of an item table, the checksum of the stored player state record, and
 * the block that keeps one participant's working copies beside that record. The tests prepare
 * known bytes, call the fill, reset, adopt, load, save or commit functions, and compare fields at
 * fixed offsets, with words read big-endian. The item table lies inside the stored record from
 * byte 120 on, so sums such as 120 + kItems recur.
 */
#include "match/state/state_item_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/records/player_record_store.h"
#include "engine/text/record_locator.h"
#include "match/state/participant_state_block.h"
#include "match/state/state_data.h"
#include "match/state/tests/state_test_support.h"
#include "tools/fixtures/item_pack_writer.h"

namespace {

// Gives one fixed text for whatever id is asked and notes the ids, so a test can tell which ids
// the fill passed. Setting serves to 0 makes ServesId decline.
class TextLocator : public RecordLocator {
 public:
  const char* TextById(uint32_t id) override {
    asked = id;
    return "Champion of the ring";
  }
  uint32_t ServesId(uint32_t id) override {
    queried = id;
    return serves;
  }
  uint32_t asked = 0, queried = 0, serves = 1;
};

class StateItemTableTest : public state_test::StateWorld {
 protected:
  void SetUp() override {
    StateWorld::SetUp();
    // The pattern is written straight into the stored record, and the test fetches the record
    // again by the same id to compare against it.
    uint8_t* profile = GetRecordById(state_data::kDefaultProfileRecordId);
    ASSERT_NE(profile, nullptr);
    // Steps of 5 give neighbouring bytes different values, so a copy shifted by one shows up. Byte
    // 30 becomes 30 * 5 + 3 = 153, which differs from the 'C' (67) that starts the locator's text.
    for (size_t i = 0; i < IdRecordLayout::kSize; ++i) profile[i] = uint8_t(i * 5 + 3);
    uint8_t* extension = GetRecordByIdChecked(state_data::kDefaultProfileRecordId);
    ASSERT_NE(extension, nullptr);
    // The extension counts up from 100, so its byte 131 holds 231. The fill test finds it at 420 +
    // 131 = 551.
    for (size_t i = 0; i < IdRecordExtensionLayout::kSize; ++i) extension[i] = uint8_t(i + 100);
  }
  void TearDown() override {
    // The pointer refers to a local object of the test body, which is gone by now, so it is
    // cleared before the world is torn down.
    gRecordLocator = nullptr;
    StateWorld::TearDown();
  }
};

TEST_F(StateItemTableTest, DefaultFillTakesTheProfileTextsAndTenCategories) {
  TextLocator locator;
  gRecordLocator = &locator;
  // Starting from 0xEE shows what the fill writes: a checksum word that reads 0 afterwards was
  // cleared by the fill, not left over.
  std::vector<uint8_t> table(StateItemTableLayout::kSize, 0xEE);
  FillStateItemTableDefaults(table.data(), 0);
  const uint8_t* profile = GetRecordById(state_data::kDefaultProfileRecordId);
  // The profile's bytes outside the words, texts and flag the fill writes.
  for (size_t i : {0, 23, 28, 29, 97, 291, 393, 419}) EXPECT_EQ(table[i], profile[i]) << i;
  EXPECT_EQ(locator.queried, state_data::kDefaultTextQueryId);
  EXPECT_EQ(locator.asked, state_data::kDefaultTextId);
  EXPECT_STREQ(reinterpret_cast<const char*>(table.data() + 30), "Champion of the ring");
  EXPECT_STREQ(reinterpret_cast<const char*>(table.data() + 98), "Champion of the ring");
  EXPECT_STREQ(reinterpret_cast<const char*>(table.data() + 292), "Champion of the ring");
  EXPECT_EQ(table[392], 1);
  EXPECT_EQ(LoadBE16(table.data() + 24), state_data::kDefaultTableWord);
  EXPECT_EQ(LoadBE16(table.data() + 26), state_data::kDefaultTableWord);
  EXPECT_EQ(table[420], 100);
  EXPECT_EQ(table[551], uint8_t(100 + 131));
  // The ten records are 100 bytes apart. Each gets a category, k + 1, but the id 0xFFFF of an
  // unused item.
  for (size_t k = 0; k < 10; ++k) {
    const uint8_t* r = table.data() + StateItemTableLayout::kItems + 100 * k;
    EXPECT_EQ(r[ItemRecordLayout::kCategory], k + 1);
    EXPECT_EQ(LoadBE16(r + ItemRecordLayout::kItemId), 0xFFFF);
  }
  EXPECT_EQ(table[StateItemTableLayout::kFlag], 1);
  EXPECT_EQ(LoadBE32(table.data() + StateItemTableLayout::kChecksum),
            0u);  // no checksum is stored by the fills

  // A locator that does not serve the query leaves the profile's texts.
  locator.serves = 0;
  // The table still holds the text of the first fill, so byte 30 reads 153 again only if this fill
  // copies the profile afresh.
  FillStateItemTableDefaults(table.data(), 0);
  EXPECT_EQ(table[30], profile[30]);
}

TEST_F(StateItemTableTest, StoredSetResetsKeepTheModeAndStayUnchecked) {
  // With 0x77 everywhere at the start, the zero words expected at 12 and 1744 must come from the
  // reset.
  std::vector<uint8_t> record(PlayerStateRecordLayout::kSize, 0x77);
  ResetStateRecord21Defaults(record.data(), 5);
  EXPECT_EQ(LoadBE32(record.data() + 0), 33u);
  EXPECT_EQ(LoadBE32(record.data() + 12), 0u);
  EXPECT_EQ(LoadBE32(record.data() + 16), 5u);
  EXPECT_EQ(LoadBE16(record.data() + 20), 0xFFFF);
  EXPECT_EQ(record[120 + StateItemTableLayout::kItems + 2], 1);  // the table's first record: category 1
  EXPECT_EQ(LoadBE32(record.data() + 1744), 0u);
  // A reset record fails its check until the checksum is computed, so a reset alone does not yield
  // a record that passes.
  EXPECT_EQ(CheckPlayerStateRecord(record.data()), 0);
  ComputePlayerStateRecordChecksum(record.data(), 1);
  EXPECT_EQ(CheckPlayerStateRecord(record.data()), 1);
}

// The saved stored set written by the fixture writer checks, and reads back
// the items it was written with.
TEST_F(StateItemTableTest, SavedStoredSetFromTheWriterChecksAndCarriesItsItems) {
  fixtures::SavedStateRecordSpec recipe;
  recipe.mode = 3;
  recipe.extra = {9, 901, 1, 0xFFFF};
  // For k = 3 this gives category 4, id 400 and phase-0 pack 3, which is the record compared below
  // at 3 * 100 = 300 bytes into the items.
  for (uint8_t k = 0; k < 10; ++k)
    recipe.items[k] = {uint8_t(k + 1), uint16_t(100 * (k + 1)), 0, uint16_t(k)};
  recipe.tableNumber = 42;
  std::vector<uint8_t> saved = fixtures::WriteSavedPlayerStateRecord(recipe);
  ASSERT_EQ(saved.size(), PlayerStateRecordLayout::kSize);
  EXPECT_EQ(CheckPlayerStateRecord(saved.data()), 1);
  // The writer's records are item records at their start values.
  ItemRecord expected;
  // Setting four fields on an initialised record lets the comparison cover all 100 bytes, so a
  // wrong start value in another field fails too. The recipe's 400 appears both as item id and as
  // catalogue id.
  InitItemRecord(expected.data());
  expected.SetU16(ItemRecordLayout::kItemId, 400);
  expected.SetU8(ItemRecordLayout::kCategory, 4);
  expected.SetU16(ItemRecordLayout::kCatalogueId, 400);
  expected.SetU16(ItemRecordLayout::kPhase0Pack, 3);
  EXPECT_EQ(std::memcmp(saved.data() + 120 + StateItemTableLayout::kItems + 300, expected.data(), 100), 0);
  std::vector<uint8_t> array(kItemRecords11Size);
  // The items come out as eleven records of 100 bytes with the extra item in place 10, hence byte
  // 1000.
  CopyPlayerStateRecordItems(array.data(), saved.data(), 0);
  EXPECT_EQ(LoadBE16(array.data() + 1000), 901);
  // One flipped bit is enough to make the check fail.
  saved[700] ^= 1;
  EXPECT_EQ(CheckPlayerStateRecord(saved.data()), 0);
  fixtures::SavedStateRecordSpec unchecked = recipe;
  unchecked.checksum = false;
  EXPECT_EQ(CheckPlayerStateRecord(fixtures::WriteSavedPlayerStateRecord(unchecked).data()), 0);
}

class ParticipantBlockTest : public state_test::StateWorld {
 protected:
  void SetUp() override {
    StateWorld::SetUp();
    // The block is constructed in memory allocated separately, so TearDown has to run the
    // destructor by hand, then free the memory with the same allocation kind, and do both before
    // the world goes.
    memory_ = AllocHeapBlock(uint32_t(sizeof(ParticipantStateBlock)), kAllocObject);
    block_ = ConstructParticipantStateBlock(memory_);
    ASSERT_NE(block_, nullptr);
  }
  void TearDown() override {
    block_->~ParticipantStateBlock();
    HeapFree(memory_, kAllocObject);
    StateWorld::TearDown();
  }
  void* memory_ = nullptr;
  ParticipantStateBlock* block_ = nullptr;
};

TEST_F(ParticipantBlockTest, ConstructionInitialisesEveryRecord) {
  EXPECT_EQ(block_->mode, 1);
  EXPECT_EQ(block_->stateId, -1);
  EXPECT_EQ(block_->currentIndex, -1);
  PlayerStateRecord fresh;
  InitPlayerStateRecord(fresh.data());
  EXPECT_EQ(block_->stateRecord.bytes, fresh.bytes);
  ItemRecord item;
  InitItemRecord(item.data());
  EXPECT_EQ(block_->currentSlot.bytes, item.bytes);
  EXPECT_EQ(block_->savedSlots[1].bytes, item.bytes);
  EXPECT_EQ(LoadBE16(block_->savedParticipants[1].data() + StateItemTableLayout::kItems), 0xFFFF);
}

TEST_F(ParticipantBlockTest, AdoptLoadSaveAndResetMoveTheRecords) {
  fixtures::SavedStateRecordSpec recipe;
  recipe.extra = {9, 901, 0, 0xFFFF};
  recipe.items[0] = {1, 101, 0, 0xFFFF};
  std::vector<uint8_t> saved = fixtures::WriteSavedPlayerStateRecord(recipe);
  AdoptStateRecord(block_, saved.data(), 17);
  EXPECT_EQ(block_->stateId, 17);
  EXPECT_EQ(block_->mode, 0);
  EXPECT_EQ(std::memcmp(block_->stateRecord.data(), saved.data(), PlayerStateRecordLayout::kSize), 0);

  // Index 0 takes its slot from byte 20 of the stored record (the extra item, 901) and its
  // participant from byte 120 (whose first item is 101).
  LoadParticipantFromState(block_, 0);
  EXPECT_EQ(block_->currentIndex, 0);
  EXPECT_EQ(LoadBE16(block_->currentSlot.data()), 901);
  EXPECT_EQ(LoadBE16(block_->currentParticipant.data() + StateItemTableLayout::kItems), 101);
  // Index 1's flag is clear: its slot position (the 100 bytes at 120, the
  // participant record's first bytes) is initialised once, then kept.
  block_->stateRecord.bytes[PlayerStateRecordLayout::kExpandedRecord + StateItemTableLayout::kFlag + 1] = 0;
  LoadParticipantFromState(block_, 1);
  EXPECT_EQ(
      block_->stateRecord.bytes[PlayerStateRecordLayout::kExpandedRecord + StateItemTableLayout::kFlag + 1],
      1);
  EXPECT_EQ(LoadBE16(block_->currentSlot.data()), 0xFFFF);
  // The flag is now 1, so the next load must take the bytes as they stand. Initialising the slot
  // again would overwrite the 0x42.
  block_->stateRecord.bytes[120] = 0x42;
  LoadParticipantFromState(block_, 1);
  EXPECT_EQ(block_->currentSlot.bytes[0], 0x42);
  LoadParticipantFromState(block_, 2);  // no third participant
  EXPECT_EQ(block_->currentIndex, 1);

  SaveParticipant(block_, 1);
  EXPECT_EQ(block_->savedSlots[1].bytes, block_->currentSlot.bytes);
  EXPECT_EQ(block_->savedParticipants[1].bytes, block_->currentParticipant.bytes);

  // The 4 ends up in word 16 of the stored record. It is separate from the block's own mode, which
  // goes back to 1.
  ResetParticipantStateBlock(block_, 0, 4);
  EXPECT_EQ(block_->mode, 1);
  EXPECT_EQ(block_->stateId, -1);
  EXPECT_EQ(block_->currentIndex, -1);
  EXPECT_EQ(LoadBE32(block_->stateRecord.data() + 16), 4u);
}

TEST_F(ParticipantBlockTest, CommitMarksTheFlagAndRefreshStoresTheChecksum) {
  // Index 0 copies no source bytes and sets only flag 0.
  const uint8_t source[4] = {1, 2, 3, 4};
  // Commit copies the working slot into the stored record, so 55 is set here first and read back
  // at byte 20.
  block_->currentSlot.SetU16(0, 55);
  CommitParticipant(block_, 0, source);
  EXPECT_EQ(block_->currentParticipant.U8(StateItemTableLayout::kFlag), 1);
  EXPECT_EQ(block_->currentParticipant.U32(StateItemTableLayout::kChecksum), 0u);
  EXPECT_EQ(LoadBE16(block_->stateRecord.data() + 20), 55);
  // For index 1 the four source bytes go into the checksum word in order: 1, 2, 3, 4 read
  // big-endian as 0x01020304, in the working copy and in the stored record alike.
  CommitParticipant(block_, 1, source);
  EXPECT_EQ(block_->currentParticipant.U8(StateItemTableLayout::kFlag + 1), 1);
  EXPECT_EQ(block_->currentParticipant.U32(StateItemTableLayout::kChecksum), 0x01020304u);
  EXPECT_EQ(LoadBE32(GetStateParticipantRecord(block_) + StateItemTableLayout::kChecksum), 0x01020304u);
  // The record must pass its check with 12 already in place, so the stored checksum has to account
  // for the new table number.
  RefreshStateRecordId(block_, 12);
  EXPECT_EQ(LoadBE16(GetStateParticipantRecord(block_) + StateItemTableLayout::kTableNumber), 12);
  EXPECT_EQ(CheckPlayerStateRecord(block_->stateRecord.data()), 1);
}

}  // namespace
