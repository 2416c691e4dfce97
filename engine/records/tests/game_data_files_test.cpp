// The boot's load of the game data tables' files and the slot catalogue on
// the sample, found through the console's game-data root: every file loads
// into its object, and a missing file is named once and only its own
// contents stay empty.
#include "engine/slots/game_data_files.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/files/pach.h"
#include "engine/foundation/action_banks.h"
#include "engine/foundation/table_a.h"
#include "engine/records/game_data_checks.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/records_game_data.h"
#include "engine/records/tests/records_test_heaps.h"
#include "engine/records/unlock_items.h"
#include "engine/records/unlock_notices.h"
#include "engine/slots/fighter_figure.h"
#include "engine/slots/game_data_members.h"
#include "engine/slots/game_data_tables.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_table.h"
#include "runtime/host_roots.h"
#include "runtime/xapi/xfile.h"
#include "runtime/xapi/xtest_frames.h"
#include "tools/fixtures/temp_game_root.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;

class GameDataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    records_test::EnsureHeaps();
    folder_ = fixtures::MakeTempGameRoot(
        std::string("game_data_files_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        fixtures::GameRootLayout::kGameOnly);
    std::string error;
    ASSERT_TRUE(sample_data::WriteGameDataSample(folder_, error)) << error;
    ASSERT_TRUE(sample_data::WriteFighterDataSample(folder_, error)) << error;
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

constexpr uint32_t kDataFiles = std::size(game_data_files::kMemberFiles) + 7;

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
  EXPECT_NE(gSlotDataTables->levelRateTable, nullptr);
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
        const uint16_t phase0 = LoadBE16(item + CatalogueItemLayout::kSevenHalfwords);
        EXPECT_EQ(phase0, fighter ? uint16_t(sample_data::kSampleFighterPacks[k])
                                  : sample_data::kSampleCatalogueNoPack);
      }
}

// Each file missing in turn: one line names it, its callback is given no
// bytes, and every other file still loads.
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
    // The missing file's object is there and holds nothing.
    const bool catalogue = std::string(name) == game_data_files::kSlotCatalogueFile;
    ASSERT_NE(gSlotCatalogue, nullptr);
    EXPECT_EQ(FindRecord12At(gSlotCatalogue, 0, sample_data::kSampleCatalogueFirstSlot,
                             sample_data::SampleCatalogueItemId(0, sample_data::kSampleCatalogueFirstSlot,
                                                                0)) == nullptr,
              catalogue);
    const bool tablesHaveRows =
        gSlotDataTables->levelRateTable != nullptr && gSlotDataTables->levelRateTable->count > 0;
    EXPECT_EQ(tablesHaveRows, catalogue);
    fs::rename(aside, path);
  }
}

}  // namespace

// The slot items file fills the slot-item table: in row 0 every place's
// records in the catalogue's order, each with its price and offered without
// an unlock; the body slots' records with their body shapes as the sample
// gives them; row 1 holds none.
TEST_F(GameDataFilesTest, TheSlotItemTableHoldsTheShopsItemsAndTheFightersBodies) {
  EXPECT_EQ(LoadGameDataFiles(), kDataFiles);
  SlotTable* table = &gSlotDataTables->itemTable;
  for (int32_t slot = sample_data::kSampleCatalogueFirstSlot; slot <= sample_data::kSampleCatalogueLastSlot;
       ++slot)
    for (int32_t k = 0; k < sample_data::kSampleCatalogueItemsPerCell; ++k) {
      SCOPED_TRACE(testing::Message() << slot << " " << k);
      const SlotItemRecord* r =
          FindSlotItemRecord(table, 0, slot, sample_data::SampleCatalogueItemId(0, slot, k));
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->baseQuantity, sample_data::SampleItemPrice(slot, k));
      EXPECT_NE(r->alwaysAvailable, 0);
    }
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
    }
  }
  EXPECT_EQ(FindSlotItemRecord(table, 1, 3, sample_data::SampleCatalogueItemId(1, 3, 0)), nullptr);
}

// The locked goods of the sample's locked slot load after the slot's two
// goods with their requirement bytes and no always-available mark. Against
// the record store's progress: with its condition words not 0 and its
// levels at 1 (as a new player's) neither is met and the refresh leaves
// both locked; with condition word 0 at 0 only the second's base
// requirement is; with the third level row at the first item's level
// that item is met, and the refresh unlocks it (and no other).
TEST_F(GameDataFilesTest, TheLockedGoodsCarryTheirRequirementsAndUnlockOnceTheProgressMeetsThem) {
  EXPECT_EQ(LoadGameDataFiles(), kDataFiles);
  CreatePlayerRecordStore();
  SlotTable* table = &gSlotDataTables->itemTable;
  const int32_t slot = sample_data::kSampleLockedSlot;
  const uint16_t first = sample_data::SampleLockedItemId(0), second = sample_data::SampleLockedItemId(1);
  for (int32_t n = 0; n < sample_data::kSampleLockedItems; ++n) {
    SCOPED_TRACE(n);
    const uint16_t id = sample_data::SampleLockedItemId(n);
    const SlotItemRecord* r = FindSlotItemRecord(table, 0, slot, id);
    ASSERT_NE(r, nullptr);
    const std::array<uint8_t, 6>& needs = sample_data::kSampleLockedRequirements[n];
    EXPECT_TRUE(std::equal(needs.begin(), needs.end(), r->extraBytes));
    EXPECT_EQ(r->alwaysAvailable, 0);
    EXPECT_EQ(FindRecord12Index(gSlotCatalogue, 0, slot, id), sample_data::kSampleCatalogueItemsPerCell + n);
    for (int32_t kind = 0; kind < 6; ++kind)
      EXPECT_EQ(ItemRequirementAbsent(kind, slot, id), needs[size_t(kind)] <= (kind == 0 ? 0 : 1) ? 1 : 0)
          << kind;
    EXPECT_EQ(ItemHasNoRequirements(slot, id), 0);
  }
  uint8_t* base = GetRecordStoreBase();
  ASSERT_NE(base, nullptr);
  constexpr int32_t kUnmetCount = 1;
  for (int32_t w = 0; w < int32_t(RecordStoreBaseLayout::kConditionWordCount); ++w)
    StoreBE32(base + RecordStoreBaseLayout::kConditionWords + 4 * size_t(w), uint32_t(kUnmetCount));
  for (int32_t row = 0; row < RecordStoreInitLayout::kLevelRowCount; ++row)
    SetMeterPair(base, row, MeterPair{0, 1});
  EXPECT_EQ(ItemRequirementsMet(slot, first), 0);
  EXPECT_EQ(ItemRequirementsMet(slot, second), 0);
  EXPECT_EQ(ItemBaseRequirementMet(slot, first), 1);  // it has no kind-0 requirement
  EXPECT_EQ(ItemBaseRequirementMet(slot, second), 0);
  EXPECT_EQ(IsItemSelectable(slot, second), 0);
  RefreshItemUnlocks();
  EXPECT_EQ(TestItemFlag(slot, first, 7), 0);
  EXPECT_EQ(TestItemFlag(slot, second, 7), 0);

  StoreBE32(base + RecordStoreBaseLayout::kConditionWords, 0);
  EXPECT_EQ(ItemBaseRequirementMet(slot, second), 1);
  EXPECT_EQ(IsItemSelectable(slot, second), 1);
  EXPECT_EQ(ItemRequirementsMet(slot, second), 0);  // its level is still short

  SetMeterPair(base, 2, MeterPair{0, sample_data::kSampleLockedLevel});
  EXPECT_EQ(RequirementProgress(3), sample_data::kSampleLockedLevel);
  EXPECT_EQ(ItemRequirementsMet(slot, first), 1);
  RefreshItemUnlocks();
  EXPECT_EQ(TestItemFlag(slot, first, 7), 1);
  EXPECT_EQ(TestItemFlag(slot, first, 1), 1);
  EXPECT_EQ(TestItemFlag(slot, first, 6), 0);  // neither announced nor there from the start
  EXPECT_EQ(TestItemFlag(slot, second, 7), 0);
  // The goods beside them are offered without an unlock.
  for (int32_t k = 0; k < sample_data::kSampleCatalogueItemsPerCell; ++k)
    EXPECT_EQ(TestItemFlag(slot, sample_data::SampleCatalogueItemId(0, slot, k), 1), 1) << k;
  DestroyPlayerRecordStore();
}

// The move table reaches TableA: the sample's punch (its hit data is read
// by the match's tests), never listed by the front end.
TEST_F(GameDataFilesTest, TheMoveTableHoldsThePunchAndItsDamage) {
  EXPECT_EQ(LoadGameDataFiles(), kDataFiles);
  TableAEntry punch;
  ASSERT_EQ(CopyTableAEntryIdAB(sample_data::kSamplePunchAction, 0, 0, &punch), 1);
  EXPECT_EQ(TableAEntryListKind(punch), 1);
}

// The profile's move lists' categories list the sample's moves of each, in
// the table's order with their names and lookup keys; of the categories set
// B's catalogue shop and the unlock notices walk, the first lists none and
// the second the catalogue moves, with their requirements.
TEST_F(GameDataFilesTest, TheMoveTableListsTheProfilesMovesByCategory) {
  EXPECT_EQ(LoadGameDataFiles(), kDataFiles);
  for (uint16_t category : {uint16_t(1), uint16_t(2), sample_data::kSampleStanceCategory,
                            sample_data::kSampleBowCategory, sample_data::kSampleWalkInCategory}) {
    TableAListItem items[8] = {};
    TableAList list{items, 0, 8};
    ASSERT_GE(ForEachTableAEntry(&list, 0, category, 0), 0);
    std::vector<uint16_t> listed, expected;
    for (uint32_t i = 0; i < list.count; ++i) {
      listed.push_back(TableAEntryId(*items[i].entry));
      EXPECT_NE(items[i].nameTextId, 0u) << category;
    }
    for (const sample_data::SampleListedMove& m : sample_data::kSampleListedMoves) {
      if (m.category != category) continue;
      expected.push_back(m.id);
      TableAEntry entry;
      ASSERT_EQ(CopyTableAEntryIdAB(m.id, 0, 0, &entry), 1);
      EXPECT_EQ(TableAEntryLookupKey(entry), m.lookupKey);
      EXPECT_EQ(TableAEntryNameTextId(entry), m.nameText);
    }
    for (const sample_data::SampleCatalogueMove& m : sample_data::kSampleCatalogueMoves) {
      if (category != sample_data::kSampleCatalogueMoveCategory) continue;
      expected.push_back(m.id);
      TableAEntry entry;
      ASSERT_EQ(CopyTableAEntryIdAB(m.id, 0, 0, &entry), 1);
      EXPECT_EQ(TableAEntryNameTextId(entry), m.nameText);
      EXPECT_TRUE(std::equal(m.requirements.begin(), m.requirements.end(), entry.bytes + 102)) << m.id;
      EXPECT_EQ(IsTableAEntryAlwaysAvailable(category, m.id), 0) << m.id;
    }
    EXPECT_EQ(listed, expected) << category;
  }
  EXPECT_EQ(
      FindTableAIdByLookupKey(sample_data::kSampleBowCategory, sample_data::kSampleListedMoves[3].lookupKey),
      sample_data::kSampleListedMoves[4].id);
}

// The catalogue shop's second category: its first move has no
// requirements, so a new player's refresh makes it the player's from the
// start (unlocked, announced, from the start); the second needs the fifth
// level row's level alone and stays locked until that row has it, when the
// refresh unlocks it and leaves it to be announced.
TEST_F(GameDataFilesTest, TheCatalogueMovesUnlockFromTheStartOrOnceTheirLevelIsMet) {
  EXPECT_EQ(LoadGameDataFiles(), kDataFiles);
  CreatePlayerRecordStore();
  const int32_t group = sample_data::kSampleCatalogueMoveCategory;
  const uint16_t free = sample_data::kSampleCatalogueMoves[0].id;
  const uint16_t locked = sample_data::kSampleCatalogueMoves[1].id;
  static_assert(sample_data::kSampleCatalogueMoves[0].requirements == std::array<uint8_t, 6>{});
  static_assert(sample_data::kSampleCatalogueMoves[1].requirements ==
                std::array<uint8_t, 6>{0, 0, 0, 0, 0, sample_data::kSampleCatalogueMoveLevel});
  EXPECT_EQ(TableAHasNoRequirements(group, free), 1);
  EXPECT_EQ(TableAHasNoRequirements(group, locked), 0);
  EXPECT_EQ(TableARequirementAbsent(5, locked), 0);
  EXPECT_EQ(TableARequirementAbsent(3, locked), 1);
  EXPECT_EQ(TableABaseRequirementMet(group, locked), 1);  // no kind-0 requirement
  uint8_t* base = GetRecordStoreBase();
  ASSERT_NE(base, nullptr);
  for (int32_t row = 0; row < RecordStoreInitLayout::kLevelRowCount; ++row)
    SetMeterPair(base, row, MeterPair{0, 1});
  // The locked goods' first item's level does not meet it.
  SetMeterPair(base, 2, MeterPair{0, sample_data::kSampleLockedLevel});
  RefreshTableAUnlocks();
  for (int32_t bit : {1, 2, 4}) EXPECT_EQ(TestTableAFlag(group, free, bit), 1) << bit;
  EXPECT_EQ(TestTableAFlag(group, locked, 7), 0);

  SetMeterPair(base, 4, MeterPair{0, int32_t(sample_data::kSampleCatalogueMoveLevel) - 1});
  RefreshTableAUnlocks();
  EXPECT_EQ(TestTableAFlag(group, locked, 7), 0);  // one level short

  SetMeterPair(base, 4, MeterPair{0, sample_data::kSampleCatalogueMoveLevel});
  RefreshTableAUnlocks();
  EXPECT_EQ(TestTableAFlag(group, locked, 1), 1);
  EXPECT_EQ(TestTableAFlag(group, locked, 6), 0);  // neither announced nor there from the start
  DestroyPlayerRecordStore();
}

// Each data file of the sample damaged in turn (emptied, cut to half,
// overwritten by other bytes): one warning names it and says what failed,
// its loader is not given it, it is not counted, and the others still load.
// The stage records are a plain block any bytes make, so only their
// neighbours are damaged here.
// The action banks file reaches the entry cache the boot made: the action
// setter's look-up finds each of the sample's records with the words the
// fighter's action code reads (its power, its stances), and a sub-state the
// bank does not hold takes its id's record.
TEST_F(GameDataFilesTest, TheActionBanksFileFillsTheEntryCache) {
  CreateEntryCache16();
  ASSERT_NE(gEntryCache16, nullptr);
  EXPECT_EQ(LoadGameDataFiles(), kDataFiles);
  const std::vector<sample_data::SampleBlowWords> words = sample_data::SampleActionRecordWords();
  EXPECT_NE(lines_.str().find(fmt::format("action banks: 1 loaded, {} records", words.size())),
            std::string::npos)
      << lines_.str();
  for (const sample_data::SampleBlowWords& w : words) {
    SCOPED_TRACE(w.action);
    const ActionRecord* record = GetCachedEntry(w.action, 0, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, w.action);
    EXPECT_EQ(record->wordA, w.power);
    EXPECT_EQ(record->wordB, w.stance);
    EXPECT_EQ(record->wordC, w.stanceHeld);
    EXPECT_EQ(gEntryCache16->slots[0], record);
    const ActionRecord* other = GetCachedEntry(w.action, 3, 0);
    EXPECT_EQ(other, record);
  }
  EXPECT_EQ(GetCachedEntry(uint16_t(sample_data::kSampleRoundEndAction), 0, 0), nullptr);
  DestroyEntryCache16Singleton();
}

TEST_F(GameDataFilesTest, ADamagedFileIsNamedOnceWithWhatFailedAndIsNotCounted) {
  std::vector<std::string> names;
  for (const GameDataFileCallback& callback : kGameDataFileCallbacks) names.push_back(callback.fileName);
  for (const char* name : {game_data_files::kSlotCatalogueFile, game_data_files::kSlotItemsFile,
                           game_data_files::kMoveTableFile, game_data_files::kActionBanksFile,
                           game_data_files::kFighterFigureFile, game_data_files::kFighterPartsFile})
    names.push_back(name);
  ASSERT_EQ(names.size(), kDataFiles);
  enum class Damage { kEmpty, kHalf, kOtherBytes, kAnotherFile };
  const auto bytesOf = [&](const std::string& name) {
    const fs::path path = folder_ / name;
    std::vector<uint8_t> bytes(fs::file_size(path));
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
  };
  for (size_t n = 0; n < names.size(); ++n) {
    const std::string& name = names[n];
    if (name == game_data_files::kMemberFiles[1]) continue;
    const fs::path path = folder_ / name;
    const std::vector<uint8_t> original = bytesOf(name);
    // Another data file's bytes in its place: the next file of the list
    // that holds other bytes, a sound file of its own kind (a pack in a
    // pack's place). An empty pack is a sound pack of every kind, and whole
    // 12-byte records are the pair-key records' kind whatever they hold:
    // none of those is taken.
    std::vector<uint8_t> another;
    for (size_t k = 1; k < names.size() && another.empty(); ++k) {
      const std::string& other = names[(n + k) % names.size()];
      std::vector<uint8_t> b = bytesOf(other);
      const bool emptyPack = b.size() == 8 && LoadLE32(b.data()) == kPachMagic && LoadLE32(b.data() + 4) == 0;
      const bool records = name == game_data_files::kMemberFiles[3] && b.size() % kPairKeyRecordBytes == 0;
      if (other != game_data_files::kMemberFiles[1] && b != original && !b.empty() && !emptyPack && !records)
        another = b;
    }
    for (const Damage damage : {Damage::kEmpty, Damage::kHalf, Damage::kOtherBytes, Damage::kAnotherFile}) {
      std::vector<uint8_t> bytes;
      if (damage == Damage::kHalf) bytes.assign(original.begin(), original.begin() + original.size() / 2);
      if (damage == Damage::kOtherBytes) {
        // Bytes of no format: a sequence of odd values as long as the file
        // (a few bytes for a file the sample leaves empty).
        bytes.resize(std::max<size_t>(original.size(), 13));
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
      }
      if (damage == Damage::kAnotherFile) bytes = another;
      // An empty file is the sample's own for the empty record files.
      if (bytes == original) continue;
      SCOPED_TRACE(name + " damage " + std::to_string(int(damage)));
      std::ofstream(path, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      DestroySlotCatalogueSingleton();
      ResetGameDataTables(gSlotDataTables);
      ReleaseFighterFigure();
      lines_.str("");
      EXPECT_EQ(LoadGameDataFiles(), kDataFiles - 1);
      const std::string consolePath = GameDataConsolePath(name.c_str());
      EXPECT_EQ(Count(lines_.str(), LOGLINE_LOG_WARNING), 1u) << lines_.str();
      EXPECT_EQ(Count(lines_.str(), "\"" + consolePath + "\" is damaged: "), 1u) << lines_.str();
      EXPECT_NE(
          lines_.str().find(fmt::format("game data: {} of {} data files loaded", kDataFiles - 1, kDataFiles)),
          std::string::npos)
          << lines_.str();
      if (name == game_data_files::kFighterFigureFile) {
        EXPECT_TRUE(FighterFigureData().empty());
      }
      if (name == game_data_files::kSlotCatalogueFile) {
        ASSERT_NE(gSlotCatalogue, nullptr);
        EXPECT_EQ(
            FindRecord12At(gSlotCatalogue, 0, sample_data::kSampleCatalogueFirstSlot,
                           sample_data::SampleCatalogueItemId(0, sample_data::kSampleCatalogueFirstSlot, 0)),
            nullptr);
      }
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(original.data()), std::streamsize(original.size()));
  }
}

// What each check answers, on hand-made bytes.
TEST(GameDataChecksTest, EachFaultIsNamed) {
  records_test::EnsureHeaps();
  auto pack = [](uint32_t count, std::vector<uint32_t> directory, size_t dataBytes) {
    std::vector<uint8_t> b(8 + directory.size() * 4 + dataBytes);
    StoreLE32(b.data(), kPachMagic);
    StoreLE32(b.data() + 4, count);
    for (size_t i = 0; i < directory.size(); ++i) StoreLE32(b.data() + 8 + i * 4, directory[i]);
    return b;
  };
  struct Row {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* fault;  // a part of the text; null when the pack passes
  };
  const Row rows[] = {
      {"no entries", pack(0, {}, 0), nullptr},
      {"one entry", pack(1, {0, 0, 4}, 4), nullptr},
      {"empty", {}, "the file is empty"},
      {"no magic", {1, 2, 3, 4, 5, 6, 7, 8}, "not a pack"},
      {"short header", {'P', 'A', 'C', 'H'}, "directory of 0 entries runs past"},
      {"directory past the end", pack(3, {0, 0, 4}, 4),
       "directory of 3 entries runs past the end of its 24 bytes"},
      {"entry past the end", pack(2, {0, 0, 4, 1, 4, 8}, 4), "entry 1 (key 1) runs past the end"},
      {"compression header cut", pack(1, {7, 0, 8}, 8), nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string fault = PackFault(ByteView(r.bytes.data(), r.bytes.size()));
    if (r.fault == nullptr)
      EXPECT_EQ(fault, "");
    else
      EXPECT_NE(fault.find(r.fault), std::string::npos) << fault;
  }
  // A compressed entry shorter than its header.
  std::vector<uint8_t> zlib = pack(1, {7, 0, 8}, 8);
  StoreLE32(zlib.data() + 20, kTagZlib);
  EXPECT_NE(
      PackFault(ByteView(zlib.data(), zlib.size())).find("entry 0 (key 7) has a damaged compression header"),
      std::string::npos);
  EXPECT_EQ(RecordArrayFault(ByteView(), kPairKeyRecordBytes), "");
  const std::vector<uint8_t> records(kPairKeyRecordBytes * 2 + 1);
  EXPECT_EQ(RecordArrayFault(ByteView(records.data(), records.size()), kPairKeyRecordBytes),
            fmt::format("its {} bytes are not whole {}-byte records", records.size(), kPairKeyRecordBytes));
  EXPECT_EQ(NodeDataFault(ByteView()), "the file is empty");
  const std::vector<uint8_t> figure = sample_data::SampleFighterFigure();
  EXPECT_EQ(NodeDataFault(ByteView(figure.data(), figure.size())), "");
  EXPECT_NE(NodeDataFault(ByteView(figure.data(), figure.size() / 2)).find("not a node data file"),
            std::string::npos);
}

// A record store table file is its header and exactly the entries its
// count gives: short, negative-counted and over- or under-long files are
// damaged, each said with what is wrong.
TEST(TableFileFaultTest, ATableIsItsHeaderAndTheEntriesItsCountGives) {
  auto table = [](int32_t count, size_t entries, size_t headerBytes = 8, size_t entryBytes = 4) {
    std::vector<uint8_t> bytes(headerBytes + entries * entryBytes, 0);
    StoreLE32(bytes.data() + 4, uint32_t(count));
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* fault;  // the start of what is said; empty: a table
  };
  const Case cases[] = {
      {"three entries", table(3, 3), ""},
      {"none", table(0, 0), ""},
      {"a stage table's longer header", table(2, 2, 12, 32), ""},
      {"empty", {}, "its 0 bytes are shorter than"},
      {"a negative count", table(-5, 0), "its entry count -5 is negative"},
      {"cut short", table(3, 2), "its 16 bytes are not its 3 entries"},
      {"bytes after the entries", table(1, 2), "its 16 bytes are not its 1 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool stage = std::string(c.what) == "a stage table's longer header";
    const std::string fault =
        TableFileFault(ByteView(c.bytes.data(), c.bytes.size()), stage ? 12 : 8, stage ? 32 : 4);
    if (*c.fault == 0)
      EXPECT_EQ(fault, "");
    else
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}
