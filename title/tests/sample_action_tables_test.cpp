// The sample's fighters' action tables as the game reads them: the per-id
// record pack through the record store loader, then into the match's actor
// record entries and a fighter's 'CPRO' task; and a new player's record,
// which takes the default profile's table; and the boot's pad reactions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/file_system.h"
#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "match/actors/actor.h"
#include "match/condition/task_cpro.h"
#include "match/motion/actor_lookups.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/ynav_reactions.h"
#include "match/pad/task_gpad.h"
#include "match/state/state_data.h"
#include "title/boot_seams.h"
#include "tools/sample_data/sample_data.h"
#include "ui/front_end_helpers_data.h"
#include "ui/records/id_record_loaders.h"
#include "ui/records/player_record_store.h"
#include "ui/screen_set_common/player_data_flow.h"
#include "ui/services/boot/record_store_setup.h"
#include "ui/services/root_parts.h"

namespace {

class SampleActionTablesTest : public ::testing::Test {
 protected:
  SampleActionTablesTest() : heaps_(8u << 20, 3, 1024) {}
  void SetUp() override {
    root_ = std::make_unique<GameRoot>();
    InitGameRootHead(&root_->head);
    gGameRoot = root_.get();
    CreatePlayerRecordStore();
    InitPlayerRecordStore();
    SetFileSystemHeap(0);
    gIdRecordStorePort.loadPackIdRecords = &LoadDefaultIdRecords;
  }
  void TearDown() override {
    gIdRecordStorePort = IdRecordStorePort{};
    FreeAndClearPointer(&table_);
    gActorRecordTableHolder = nullptr;
    gGameRoot = nullptr;
    DestroyPlayerRecordStore();
  }
  // The records service's loader handed the sample's per-id pack.
  void LoadSamplePack() {
    IdRecordStoreLoader loader(1);
    std::vector<uint8_t> pack = sample_data::SampleIdRecordPack();
    loader.OnData(pack.data(), uint32_t(pack.size()));
  }
  static uint16_t Entry(const uint8_t* table, int32_t k) { return LoadBE16(table + 2 * size_t(k)); }

  engine_test::ArenaHeaps heaps_;
  std::unique_ptr<GameRoot> root_;
  uint8_t* table_ = nullptr;
};

TEST_F(SampleActionTablesTest, ThePerIdPackGivesEachSampleFighterItsStandAndItsPunch) {
  LoadSamplePack();
  for (uint16_t id : sample_data::SampleActionTableIds()) {
    SCOPED_TRACE(id);
    const uint8_t* table = GetRecordByIdChecked(id);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Entry(table, sample_data::kSampleStandActionIndex), sample_data::kSampleStandAction);
    EXPECT_EQ(Entry(table, kPunchActionIndex), sample_data::kSamplePunchAction);
  }
  // The opponent and the default profile are the ids the pack serves.
  const std::vector<uint16_t> ids = sample_data::SampleActionTableIds();
  EXPECT_EQ(ids, (std::vector<uint16_t>{uint16_t(sample_data::kSampleOpponentCategory),
                                        uint16_t(state_data::kDefaultProfileRecordId)}));
  // An id the pack does not serve keeps an empty table.
  const uint8_t* other = GetRecordByIdChecked(sample_data::kSampleOpponentCategory + 1);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Entry(other, 0), 0u);
}

TEST_F(SampleActionTablesTest, TheOpponentsEntryReachesItsFightersCproTask) {
  LoadSamplePack();
  CreateEntryTable(&table_);
  gActorRecordTableHolder = &table_;
  ASSERT_EQ(BuildEntryA(gActorRecordTableHolder, 1, sample_data::kSampleOpponentCategory, nullptr), 1);
  Actor actor;
  TaskCPRO cpro(&actor, GetEntryC(gActorRecordTableHolder, 1), GetEntryAField(gActorRecordTableHolder, 1));
  actor.taskLinks[kTaskLinkCPRO] = &cpro;
  // The navigator's base motion is entry 0, the pad's punch row entry 1.
  EXPECT_EQ(GetCproHalfword(&actor, 0), sample_data::kSampleStandAction);
  EXPECT_EQ(GetCproHalfword(&actor, kPunchActionIndex), sample_data::kSamplePunchAction);
  actor.taskLinks[kTaskLinkCPRO] = nullptr;
}

TEST_F(SampleActionTablesTest, ANewPlayersEmptyRecordTakesTheDefaultProfilesTable) {
  LoadSamplePack();
  PlayerRecord record;
  ResetPlayerRecord(record.data());
  TakeDefaultActionTable(record.data());
  const uint8_t* table = record.data() + PlayerRecordLayout::kExtension;
  EXPECT_EQ(Entry(table, 0), sample_data::kSampleStandAction);
  EXPECT_EQ(Entry(table, kPunchActionIndex), sample_data::kSamplePunchAction);
  // A record with a table of its own keeps it.
  PlayerRecord own;
  ResetPlayerRecord(own.data());
  StoreBE16(own.data() + PlayerRecordLayout::kExtension + 2 * 5, 1234);
  TakeDefaultActionTable(own.data());
  EXPECT_EQ(Entry(own.data() + PlayerRecordLayout::kExtension, 0), 0u);
  EXPECT_EQ(Entry(own.data() + PlayerRecordLayout::kExtension, 5), 1234u);
  TakeDefaultActionTable(nullptr);
}

TEST(SampleIdRecordFilesTest, TheDiscIndexHoldsBothPacksUnderTheLoadersNames) {
  std::vector<std::string> paths;
  for (const fixtures::DiscDirectorySpec& d : sample_data::SampleIdRecordDirectories())
    for (const fixtures::DiscFileSpec& f : d.files) paths.push_back(d.name + "/" + f.name);
  EXPECT_EQ(paths, (std::vector<std::string>{front_end_helpers_data::kIdRecordTablePackName,
                                             front_end_helpers_data::kIdRecordStorePackName}));
}

}  // namespace

namespace {

// The boot's pad reactions: a fresh press of the pad word's button bit 4
// (the controller's Y) selects the punch row, entry 1 of the action table;
// a held button, another button or no press selects nothing, and a held
// fighter passes the guarded row over.
TEST(MatchPadReactionsTest, AFreshYPressSelectsThePunchRow) {
  InstallMatchSeams();
  Actor actor;
  TaskgPAD pad(&actor);
  pad.padWord = 0x10;
  pad.pressedNow = 0x10;
  const YNavReactionRow* row = FindYNavReaction(gYNavReactionTable, &actor, &pad);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->actionIndex, kPunchActionIndex);
  struct Case {
    uint32_t word;
    uint16_t pressed;
  };
  for (const Case& c : {Case{0x10, 0}, Case{0x40, 0x40}, Case{0, 0}}) {
    pad.padWord = c.word;
    pad.pressedNow = c.pressed;
    EXPECT_EQ(FindYNavReaction(gYNavReactionTable, &actor, &pad), nullptr) << c.word;
  }
  pad.padWord = 0x10;
  pad.pressedNow = 0x10;
  actor.stanceWordA = 3;
  EXPECT_EQ(FindYNavReaction(gYNavReactionTable, &actor, &pad), nullptr);
  RemoveMatchSeams();
  actor.stanceWordA = 0;
  EXPECT_EQ(FindYNavReaction(gYNavReactionTable, &actor, &pad), nullptr);
}

}  // namespace
