// A fighter's item colours: a player's item takes the colour of its stored
// item set, a computer fighter's the colour its own data file lists, and a
// computer fighter whose file failed is reported and keeps its look.
#include "match/actors/fighter_item_look.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/records/actor_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/state_records.h"
#include "engine/slots/fighter_data_table.h"
#include "engine/slots/fighter_own_items.h"
#include "engine/slots/slot_catalogue.h"
#include "match/actors/actor.h"
#include "tools/fixtures/pack_writer.h"

namespace {

class FighterItemLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePlayerRecordStore();
    InstallFighterDataTable();
    ResetFighterOwnItems();
    saved_ = gActorRecordTableHolder;
    gActorRecordTableHolder = &base_;
    std::memset(table_, 0, sizeof table_);
    std::memset(GetPlayerStateRecords(), 0, PlayerStateRecordLayout::kCount * PlayerStateRecordLayout::kSize);
  }
  void TearDown() override {
    gActorRecordTableHolder = saved_;
    ResetFighterOwnItems();
    UninstallFighterDataTable();
    DestroyPlayerRecordStore();
  }
  // The player's stored set of `category` with one record in `place`.
  static void StoreSet(int32_t category, uint8_t place, const uint8_t colour[4], uint8_t methods) {
    uint8_t* set = GetPlayerStateRecords() + size_t(category) * PlayerStateRecordLayout::kSize;
    InitPlayerStateRecord(set);
    uint8_t* record = set + PlayerStateRecordLayout::kExpandedRecord + StateItemTableLayout::kItems;
    record[ItemRecordLayout::kCategory] = place;
    StoreBE16(record + ItemRecordLayout::kItemId, 0x0400);
    std::memcpy(record + ItemRecordLayout::kColours, colour, 4);
    record[ItemRecordLayout::kRecolourMethods] = methods;
    ComputePlayerStateRecordChecksum(set, 1);
  }

  uint8_t table_[kActorRecordEntries * ActorRecordEntryLayout::kSize] = {};
  uint8_t* base_ = table_;
  uint8_t** saved_ = nullptr;
  int32_t ids_[kItemTintPlaces + 1] = {};
};

TEST_F(FighterItemLookTest, APlayersItemTakesTheColourOfItsStoredSet) {
  const uint8_t picked[4] = {255, 10, 200, 30};
  StoreSet(2, 3, picked, CatalogueExtraLayout::kRecolourShiftBit);
  BuildEntryA(gActorRecordTableHolder, 0, 2, nullptr);
  const ItemTintSet set = FighterItemTints(0, ids_);
  ASSERT_TRUE(set.has[3]);
  EXPECT_EQ(std::memcmp(set.tint[3].colour, picked, 4), 0);
  EXPECT_EQ(set.tint[3].mode, 1);
  EXPECT_EQ(ids_[3], -1);    // the record names no item: the place's first
  EXPECT_FALSE(set.has[1]);  // no stored record there, no catalogue
  // A stored set that fails its check gives nothing.
  GetPlayerStateRecords()[2 * PlayerStateRecordLayout::kSize + PlayerStateRecordLayout::kLastWord] ^= 1;
  EXPECT_FALSE(FighterItemTints(0, ids_).has[3]);
  // A black colour is no colour.
  const uint8_t black[4] = {255, 0, 0, 0};
  StoreSet(2, 3, black, 0);
  EXPECT_FALSE(FighterItemTints(0, ids_).has[3]);
}

TEST_F(FighterItemLookTest, AComputerFighterWearsItsFilesColoursAndAFailedFileIsReported) {
  const int32_t fighter = fighter_data::kFighterDataRows[0].category;
  BuildEntryA(gActorRecordTableHolder, 1, fighter, nullptr);
  const std::vector<uint8_t> list = {1, 3, 1, 0x04, 0x0B, 255, 21, 110, 0xE2};
  const std::vector<uint8_t> file =
      fixtures::WritePack({{uint16_t(kFighterItemsEntry), fixtures::PackEntryKind::Plain, list}});
  DeliverFighterOwnItemsFile(fighter, file.data(), uint32_t(file.size()));
  ItemTintSet set = FighterItemTints(1, ids_);
  ASSERT_TRUE(set.has[3]);
  EXPECT_EQ(set.tint[3].mode, 1);
  EXPECT_EQ(set.tint[3].colour[1], 21);
  EXPECT_EQ(ids_[3], 0x040B);
  // Its file failed: an error names it, and the fighter keeps its look.
  DeliverFighterOwnItemsFile(fighter, nullptr, 0);
  Actor actor;
  actor.tableIndex = 1;
  EXPECT_FALSE(FighterItemTints(1, ids_).has[3]);
  EXPECT_EQ(ApplyFighterItemLook(&actor), 0);
  EXPECT_NE(FighterOwnItemsFault(fighter).find(fighter_data::kFighterDataRows[0].path), std::string::npos);
  EXPECT_EQ(ApplyFighterItemLook(nullptr), 0);
}

}  // namespace
