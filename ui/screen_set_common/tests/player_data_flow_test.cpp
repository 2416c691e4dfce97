// A player record's action-id table: a record without one takes the default
// profile's, a record with one keeps it.
#include "ui/screen_set_common/player_data_flow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"
#include "match/state/state_data.h"

namespace {

class DefaultActionTableTest : public ::testing::Test {
 protected:
  DefaultActionTableTest() : heaps_(8u << 20, 3, 1024) {}
  void SetUp() override {
    CreatePlayerRecordStore();
    RunRecordStoreInitialisers();
  }
  void TearDown() override { DestroyPlayerRecordStore(); }
  engine_test::ArenaHeaps heaps_;
};

TEST_F(DefaultActionTableTest, ARecordWithoutAStanceTakesTheDefaultProfilesTable) {
  uint8_t* defaults = GetRecordByIdChecked(state_data::kDefaultProfileRecordId);
  ASSERT_NE(defaults, nullptr);
  for (size_t v = 0; v < kActionTableBytes / 2; ++v) StoreBE16(defaults + 2 * v, uint16_t(20500 + v));
  std::vector<uint8_t> record(PlayerRecordLayout::kSize, 0);
  uint8_t* table = record.data() + PlayerRecordLayout::kExtension;
  // The bytes after the table are not the table's.
  table[kActionTableBytes] = 0x77;
  TakeDefaultActionTable(record.data());
  EXPECT_EQ(std::memcmp(table, defaults, kActionTableBytes), 0);
  EXPECT_EQ(table[kActionTableBytes], 0x77u);
  // A record with its own stance keeps its table.
  std::vector<uint8_t> own(PlayerRecordLayout::kSize, 0);
  StoreBE16(own.data() + PlayerRecordLayout::kExtension, 20501);
  StoreBE16(own.data() + PlayerRecordLayout::kExtension + 2, 9);
  TakeDefaultActionTable(own.data());
  EXPECT_EQ(LoadBE16(own.data() + PlayerRecordLayout::kExtension), 20501u);
  EXPECT_EQ(LoadBE16(own.data() + PlayerRecordLayout::kExtension + 2), 9u);
  TakeDefaultActionTable(nullptr);  // nothing to take into
}

}  // namespace
