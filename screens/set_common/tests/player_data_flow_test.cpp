// A player record's action-id table: a record without one takes the default
// profile's, a record with one keeps it. The flows' controller: the service
// request of the save flow saves the game data. The select and save flows
// run from memory up to the save's request.
#include "screens/set_common/player_data_flow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/record_store_init.h"
#include "engine/records/state_records.h"
#include "engine/slots/slot_data_tables.h"
#include "match/state/state_data.h"
#include "screens/manager/service_operations.h"
#include "screens/manager/tests/manager_test_support.h"

namespace {

class DefaultActionTableTest : public ::testing::Test {
 protected:
  DefaultActionTableTest() : heaps_(8u << 20, 3, 1024) {}
  void SetUp() override {
    CreatePlayerRecordStore();
    RunRecordStoreInitialisers();
  }
  void TearDown() override { DestroyPlayerRecordStore(); }
  // The default profile's table, entry v holding 20500 + v.
  static const uint8_t* NumberedDefaults() {
    uint8_t* defaults = GetRecordByIdChecked(state_data::kDefaultProfileRecordId);
    if (defaults != nullptr)
      for (size_t v = 0; v < kActionTableBytes / 2; ++v) StoreBE16(defaults + 2 * v, uint16_t(20500 + v));
    return defaults;
  }
  engine_test::ArenaHeaps heaps_;
};

TEST_F(DefaultActionTableTest, ARecordWithoutAStanceTakesTheDefaultProfilesTable) {
  const uint8_t* defaults = NumberedDefaults();
  ASSERT_NE(defaults, nullptr);
  std::vector<uint8_t> record(PlayerRecordLayout::kSize, 0);
  uint8_t* table = record.data() + PlayerRecordLayout::kExtension;
  // The bytes after the table are not the table's.
  table[kActionTableBytes] = 0x77;
  TakeDefaultActionTable(record.data(), true);
  EXPECT_EQ(std::memcmp(table, defaults, kActionTableBytes), 0);
  EXPECT_EQ(table[kActionTableBytes], 0x77u);
  // A record in use with its own stance keeps its table, empty entries too.
  std::vector<uint8_t> own(PlayerRecordLayout::kSize, 0);
  StoreBE16(own.data() + PlayerRecordLayout::kExtension, 20501);
  StoreBE16(own.data() + PlayerRecordLayout::kExtension + 2, 9);
  TakeDefaultActionTable(own.data(), true);
  EXPECT_EQ(LoadBE16(own.data() + PlayerRecordLayout::kExtension), 20501u);
  EXPECT_EQ(LoadBE16(own.data() + PlayerRecordLayout::kExtension + 2), 9u);
  EXPECT_EQ(LoadBE16(own.data() + PlayerRecordLayout::kExtension + 4), 0u);
  TakeDefaultActionTable(nullptr, false);  // nothing to take into
}

TEST_F(DefaultActionTableTest, ANewPlayersChosenMovesStayOverTheDefaultTable) {
  const uint8_t* defaults = NumberedDefaults();
  ASSERT_NE(defaults, nullptr);
  // A stance and a walk-in chosen before the record's first save.
  std::vector<uint8_t> record(PlayerRecordLayout::kSize, 0);
  uint8_t* table = record.data() + PlayerRecordLayout::kExtension;
  StoreBE16(table, 2601);
  StoreBE16(table + 2 * 54, 2612);
  TakeDefaultActionTable(record.data(), false);
  EXPECT_EQ(LoadBE16(table), 2601u);
  EXPECT_EQ(LoadBE16(table + 2 * 54), 2612u);
  for (size_t v : {size_t(1), size_t(2), size_t(53), size_t(63)})
    EXPECT_EQ(LoadBE16(table + 2 * v), 20500u + v) << v;
}

class PlayerDataFlowControllerTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    CreatePlayerRecordStore();
    RunRecordStoreInitialisers();
  }
  void TearDown() override {
    gSlotDataTables = nullptr;
    DestroyPlayerRecordStore();
    ManagerFixture::TearDown();
  }
};

// The save flow's service request (state 3) begins the save of the game data
// without a question, its messages through the request hub; the sign-in
// check's records operation does the same. The flow is then under way: the
// controller is not settled until the save's own end.
TEST_F(PlayerDataFlowControllerTest, TheServiceRequestBeginsTheSaveOfTheGameData) {
  PlayerDataFlow flow;
  ServiceRequestBegin(&flow.flowController, 0);
  EXPECT_EQ(flow.flowController.flowCode, 2);
  EXPECT_EQ(flow.flowController.flowStep, 0u);
  EXPECT_EQ(flow.flowController.hubMode, 1u);
  EXPECT_EQ(flow.flowController.altTexts, 0u);
  EXPECT_EQ(IsFlowSettled(&flow.flowController), 0u);
  // A second request while the save runs leaves it alone.
  flow.flowController.flowStep = 5;
  flow.flowController.BeginRecordsOperation();
  EXPECT_EQ(flow.flowController.flowCode, 2);
  EXPECT_EQ(flow.flowController.flowStep, 5u);
  // The records operation on an idle controller is the same save.
  PlayerDataFlow other;
  other.flowController.BeginRecordsOperation();
  EXPECT_EQ(other.flowController.flowCode, 2);
  EXPECT_EQ(other.flowController.hubMode, 1u);
}

// With the system services closed (the game root's gated word 0) nothing
// starts: the request settles at once with result 0, so the save flow goes
// on to its failure branch instead of waiting.
TEST_F(PlayerDataFlowControllerTest, AClosedGateSettlesTheRequestAtOnce) {
  root_->head.words[RootHeadWord::kGated] = 0;
  PlayerDataFlow flow;
  ServiceRequestBegin(&flow.flowController, 0);
  EXPECT_EQ(flow.flowController.flowCode, 0);
  EXPECT_EQ(IsFlowSettled(&flow.flowController), 1u);
  EXPECT_EQ(GetFlowResult(&flow.flowController), 0u);
}

// A record the player starts anew (PrepareRecordUse) takes the items of the
// catalogue's template filed under the default profile's code: each becomes
// an inventory entry its slot names, with the inline copy. Without such a
// template, or without the catalogue, the record is left as it was.
TEST_F(PlayerDataFlowControllerTest, ANewRecordTakesTheDefaultTemplatesItems) {
  constexpr auto kNewRecordTemplate = uint32_t(screen_set_common_data::kNewRecordCode);
  const SlotPresetMember members[] = {{301, 3, 0}, {602, 6, 0}};
  SlotPreset presets[] = {{kNewRecordTemplate, 2, members}};
  SlotDataTable<SlotPreset> list{0, 1, presets};
  auto tables = std::make_unique<SlotDataTables>();
  gSlotDataTables = tables.get();
  uint8_t* record = GetPlayerRecord(2);
  const std::vector<uint8_t> before(record, record + PlayerRecordLayout::kSize);
  PlayerDataFlow flow;
  flow.PrepareRecordUse(2);  // the catalogue has no such template
  EXPECT_EQ(std::vector<uint8_t>(record, record + PlayerRecordLayout::kSize), before);
  EXPECT_EQ(CountFilledEntryPairs(GetRecordStoreBase()), 0);
  tables->presets = &list;
  EXPECT_EQ(flow.PrepareRecordUse(2), 1u);
  EXPECT_EQ(CountFilledEntryPairs(GetRecordStoreBase()), 2);
  const uint16_t slot3 = GetSlotEntryId(record, 3);
  const uint16_t slot6 = GetSlotEntryId(record, 6);
  ASSERT_LT(slot3, 1000);
  ASSERT_LT(slot6, 1000);
  EXPECT_EQ(LoadBE16(GetIdEntry(GetRecordStoreBase(), slot3) + 2), 301u);
  EXPECT_EQ(LoadBE16(GetIdEntry(GetRecordStoreBase(), slot6) + 2), 602u);
  EXPECT_EQ(GetSlotEntryValue(record, 1, 6), 0u);
  EXPECT_EQ(LoadBE16(GetSlotItemRef(record, 1, 6) + 2), 602u);  // the inline copy
  EXPECT_EQ(GetSlotEntryId(record, 4), 0xFFFF);
  // The other records keep their slots.
  EXPECT_EQ(GetSlotEntryId(GetPlayerRecord(1), 3), 0xFFFF);
  gSlotDataTables = nullptr;
  uint8_t* other = GetPlayerRecord(4);
  const std::vector<uint8_t> untouched(other, other + PlayerRecordLayout::kSize);
  flow.PrepareRecordUse(4);
  EXPECT_EQ(std::vector<uint8_t>(other, other + PlayerRecordLayout::kSize), untouched);
}

// Choosing a record reads the player's saved block from memory: the select
// flow scans the records and waits for the choice, then checks the copied
// block and ends, without starting a single operation of the controller
// (its prepare, read and finish are for a load from the device, which no
// start of the flow asks for).
TEST_F(PlayerDataFlowControllerTest, ChoosingARecordLoadsItsSavedBlockWithoutTheController) {
  int32_t aux = 0, player = 0, name = 0, route = 0, changed = 0;
  gScreenSetFlowWords = {&aux, &player, &name, &route, &changed};
  uint8_t* saved = GetPlayerSavedData(3);
  ASSERT_NE(saved, nullptr);
  InitPlayerStateRecord(saved);
  saved[PlayerStateRecordLayout::kDetailEntry] = 0x5A;
  ComputePlayerStateRecordChecksum(saved, 1);
  PlayerDataFlow flow;
  EXPECT_EQ(flow.StartSelectFlow(), 1u);
  flow.StepActiveFlow();
  EXPECT_EQ(flow.IsSelectFlowWaiting(), 0u);
  flow.StepActiveFlow();
  EXPECT_EQ(flow.IsSelectFlowWaiting(), 1u);  // two steps: the scan, then the wait
  EXPECT_EQ(flow.IsFlowBusy(), 0u);
  EXPECT_EQ(flow.ChooseRecord(3), 1u);
  EXPECT_EQ(player, 3);
  flow.StepActiveFlow();
  EXPECT_EQ(flow.IsSelectFlowEnded(), 0u);
  flow.StepActiveFlow();
  EXPECT_EQ(flow.IsSelectFlowLoaded(), 1u);
  EXPECT_EQ(flow.record.data()[PlayerStateRecordLayout::kDetailEntry], 0x5Au);
  EXPECT_EQ(flow.flowController.lastOperation, 0u);
  EXPECT_EQ(flow.flowController.flowCode, 0);
  // A block that fails the check ends the flow unloaded, the same way.
  PlayerDataFlow other;
  InitPlayerStateRecord(saved);  // its checksum not stored
  other.StartSelectFlow();
  for (int k = 0; k < 2; ++k) other.StepActiveFlow();
  other.ChooseRecord(3);
  for (int k = 0; k < 2; ++k) other.StepActiveFlow();
  EXPECT_EQ(other.IsSelectFlowEnded(), 1u);
  EXPECT_EQ(other.IsSelectFlowLoaded(), 0u);
  EXPECT_EQ(other.flowController.lastOperation, 0u);
  gScreenSetFlowWords = {};
}

// The save flow's first step is its service request: the controller's
// prepare operation is never started before it.
TEST_F(PlayerDataFlowControllerTest, TheSaveFlowBeginsWithItsServiceRequest) {
  PlayerDataFlow flow;
  EXPECT_EQ(flow.StartSaveFlow(0), 1u);
  EXPECT_EQ(flow.IsSaveFlowRunning(), 1u);
  flow.StepActiveFlow();
  EXPECT_EQ(flow.flowController.flowCode, 2);
  EXPECT_EQ(flow.flowController.lastOperation, 0u);
  EXPECT_EQ(flow.IsSaveFlowFinished(), 0u);
  EXPECT_EQ(flow.StartSelectFlow(), 0u);  // one flow at a time
}

}  // namespace
