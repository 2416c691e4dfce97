// The boot's load of the game data tables' files and the slot catalogue on
// the sample, found through the console's game-data root: every file loads
// into its object, and a missing file is named once and only its own
// contents stay empty.
#include "engine/slots/game_data_files.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/foundation/table_a.h"
#include "engine/records/records_game_data.h"
#include "engine/records/tests/records_test_heaps.h"
#include "engine/slots/fighter_figure.h"
#include "engine/slots/game_data_tables.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_table.h"
#include "runtime/host_roots.h"
#include "runtime/xapi/xfile.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;

class GameDataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    records_test::EnsureHeaps();
    folder_ = fs::temp_directory_path() / ("gorvane-game-data-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    std::string error;
    ASSERT_TRUE(sample_data::WriteGameDataSample(folder_, error)) << error;
    ASSERT_TRUE(sample_data::WriteFighterDataSample(folder_, error)) << error;
    zorn::HostRoots roots;
    roots.gameData = folder_;
    zorn::xapi::SetRoots(roots);
    ASSERT_NE(CreateGameDataTables(), nullptr);
    CreateTableA();
    sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
    EngineLog().sinks().push_back(sink_);
  }
  void TearDown() override {
    EngineLog().sinks().pop_back();
    DestroySlotCatalogueSingleton();
    DeleteGameDataTables();
    DestroyTableA();
    fs::remove_all(folder_);
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  fs::path folder_;
  std::ostringstream lines_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

constexpr uint32_t kDataFiles = std::size(game_data_files::kMemberFiles) + 6;

TEST_F(GameDataFilesTest, TheSampleFilesAllLoadAndTheCatalogueNamesTheFightersParts) {
  EXPECT_EQ(LoadGameDataFiles(), kDataFiles);
  EXPECT_EQ(lines_.str().find("warning"), std::string::npos) << lines_.str();
  EXPECT_NE(lines_.str().find(fmt::format("game data: {} of {} data files loaded", kDataFiles, kDataFiles)),
            std::string::npos)
      << lines_.str();
  // The fighters' figure and the created fighters' parts are kept as the
  // sample wrote them.
  EXPECT_EQ(FighterFigureData(), sample_data::SampleFighterFigure());
  EXPECT_EQ(FighterPartsData(), sample_data::SampleFighterParts());
  // The tables pack reached the tables object.
  ASSERT_NE(gSlotDataTables, nullptr);
  EXPECT_NE(gSlotDataTables->table10, nullptr);
  ASSERT_NE(gSlotCatalogue, nullptr);
  EXPECT_EQ(gSlotCatalogue->Loaded, 1u);
  for (int32_t row = 0; row < sample_data::kSampleCatalogueRows; ++row)
    for (int32_t slot = sample_data::kSampleCatalogueFirstSlot; slot <= sample_data::kSampleCatalogueLastSlot;
         ++slot)
      for (int32_t k = 0; k < sample_data::kSampleCatalogueItemsPerCell; ++k) {
        SCOPED_TRACE(testing::Message() << row << " " << slot << " " << k);
        const uint16_t id = sample_data::SampleCatalogueItemId(row, slot, k);
        const uint8_t* item = FindRecord12At(gSlotCatalogue, row, slot, id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(LoadBE16(item + CatalogueItemLayout::kItemId), id);
        // Only the fighters' place names packs: item k wears fighter k's parts.
        const bool fighter = row == 0 && uint32_t(slot) == sample_data::kSampleFighterCategory;
        const uint16_t phase0 = LoadBE16(item + CatalogueItemLayout::kWords14);
        EXPECT_EQ(phase0, fighter ? uint16_t(sample_data::kSampleFighterPacks[k])
                                  : sample_data::kSampleCatalogueNoPack);
      }
}

// Each file missing in turn: one line names it, its callback is not called,
// and every other file still loads.
TEST_F(GameDataFilesTest, AMissingFileIsNamedOnceAndTheOthersStillLoad) {
  for (const char* name : {game_data_files::kSlotCatalogueFile, game_data_files::kTablesPack}) {
    SCOPED_TRACE(name);
    DestroySlotCatalogueSingleton();
    ResetGameDataTables(gSlotDataTables);
    lines_.str("");
    const fs::path path = folder_ / name;
    const fs::path aside = folder_ / "aside.bin";
    fs::rename(path, aside);
    EXPECT_EQ(LoadGameDataFiles(), kDataFiles - 1);
    const std::string consolePath = GameDataConsolePath(name);
    EXPECT_EQ(Count(lines_.str(), "could not be read"), 1u) << lines_.str();
    EXPECT_NE(lines_.str().find(consolePath), std::string::npos) << lines_.str();
    const bool catalogue = std::string(name) == game_data_files::kSlotCatalogueFile;
    EXPECT_EQ(gSlotCatalogue == nullptr, catalogue);
    EXPECT_EQ(gSlotDataTables->table10 == nullptr, !catalogue);
    fs::rename(aside, path);
  }
}

}  // namespace

// The slot items file fills the slot-item table: the body slots' records
// in the catalogue's order, their body shapes as the sample gives them; a
// slot the bodies do not read holds none.
TEST_F(GameDataFilesTest, TheSlotItemTableHoldsTheFightersBodyItems) {
  EXPECT_EQ(LoadGameDataFiles(), kDataFiles);
  SlotTable* table = &gSlotDataTables->itemTable;
  for (size_t s = 0; s < std::size(sample_data::kSampleBodySlots); ++s) {
    const int32_t slot = sample_data::kSampleBodySlots[s];
    for (int32_t k = 0; k < sample_data::kSampleBodyItems; ++k) {
      SCOPED_TRACE(testing::Message() << slot << " " << k);
      const SlotItemRecord* r =
          FindSlotItemRecord(table, 0, slot, sample_data::SampleCatalogueItemId(0, slot, k));
      ASSERT_NE(r, nullptr);
      for (int j = 0; j < 4; ++j) {
        const sample_data::SampleBodyShape& b = sample_data::kSampleBodyShapes[k][s][j];
        const int16_t* v = r->subEntries[8 + j].values;
        EXPECT_EQ(v[0], b.joint);
        EXPECT_EQ(v[1], b.size);
        EXPECT_EQ(v[3], b.y);
      }
      EXPECT_EQ(r->extraByte48, 0);
    }
  }
  EXPECT_EQ(FindSlotItemRecord(table, 0, 2, sample_data::SampleCatalogueItemId(0, 2, 0)), nullptr);
  EXPECT_EQ(FindSlotItemRecord(table, 1, 3, sample_data::SampleCatalogueItemId(1, 3, 0)), nullptr);
}

// The move table reaches TableA: the sample's punch (its hit data is read
// by the match's tests), never listed by the front end.
TEST_F(GameDataFilesTest, TheMoveTableHoldsThePunchAndItsDamage) {
  EXPECT_EQ(LoadGameDataFiles(), kDataFiles);
  TableAEntry punch;
  ASSERT_EQ(CopyTableAEntryIdAB(sample_data::kSamplePunchAction, 0, 0, &punch), 1);
  EXPECT_EQ(TableAEntryListKind(punch), 1);
}
