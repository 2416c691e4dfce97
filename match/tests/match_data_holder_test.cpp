// The match data holder and its staged pack loaders, over a game disc whose
// match data packs come from the project's own writer; the file layer is
// pumped by the test as the I/O thread would.
#include "match/actors/match_data_holder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/foundation/heap_new.h"
#include "engine/random.h"
#include "engine/random_data.h"
#include "match/actors/scene_support.h"
#include "match/data/packed_record_set.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/keyed_tables.h"
#include "match/fighter/motion_requests.h"
#include "match/match_scene_data.h"
#include "match/motion/task_modt.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xdevice.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/match_data_writer.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/motion_record_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;

namespace {

using fixtures::MatchDataPackSpec;
using fixtures::MatchDataTable;

std::string NameOf(const char* format, uint32_t n) {
  char b[32];
  std::snprintf(b, sizeof b, format, n);
  return b;
}
std::string Plain(uint32_t n) { return NameOf(scene_data::kMatchPackPlainFormat, n); }
std::string Variant(uint32_t n) { return NameOf(scene_data::kMatchPackVariantFormat, n); }

// Heaps up to the match data heap; a disc whose match data directory the
// test chooses; a holder with its shared records.
class MatchDataTest : public ::testing::Test {
 protected:
  MatchDataTest() : heaps_(size_t(48) << 20, scene_data::kMatchDataHeap + 1, 512) {}
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("match_data", fixtures::GameRootLayout::kUserInside);
    zorn::xapi::SetDirtyDiscHandler([](DWORD) {});
    ConstructMatchDataHolder(&holder_);
  }
  void TearDown() override {
    ReleaseItemList(&holder_);
    DestroyMatchDataShared();
    if (loaded_) FileSystemShutdown();
    zorn::xapi::SetDirtyDiscHandler(nullptr);
    fs::remove_all(root_);
  }
  void Disc(const std::map<uint32_t, std::vector<uint8_t>>& numbered,
            const std::map<uint32_t, std::vector<uint8_t>>& variants) {
    if (loaded_) FileSystemShutdown();
    fs::remove_all(root_);
    fixtures::DiscDirectorySpec other{"MISC", 0, false, 0, {{"NOTE", 0, {1, 2, 3}}}};
    std::vector<fixtures::DiscDirectorySpec> dirs{other};
    if (!numbered.empty() || !variants.empty())
      dirs.push_back(fixtures::MatchDataDirectory(numbered, variants));
    fixtures::WriteDisc(root_, fixtures::BuildDisc({{"data0.arc", dirs}}), "", "index.lst");
    FileSystemInit(nullptr, nullptr);
    DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
    loaded_ = true;
  }
  static void PumpAll() {
    for (int steps = 0; FileRequestsPending() && steps < 2000; ++steps) FileRequestServicePump();
  }
  StagedPackLoader* Start(uint32_t number, int32_t startVariant, uint32_t variantFlag) {
    return ConstructStagedPackLoader(NewObjectBlock(sizeof(StagedPackLoader)), &holder_, number, 7, 8,
                                     startVariant, variantFlag);
  }

  engine_test::ArenaHeaps heaps_;
  fs::path root_;
  bool loaded_ = false;
  MatchDataHolder holder_;
};

// A pack of four-kilobyte tables at the keys given (tables of kind A hold
// the 4,096-byte head and something behind it).
std::vector<uint8_t> Pack(std::initializer_list<uint32_t> keysA, bool withB, uint8_t seed,
                          fixtures::PackEntryKind kind = fixtures::PackEntryKind::Plain) {
  MatchDataPackSpec recipe;
  recipe.kind = kind;
  for (uint32_t key : keysA)
    recipe.tables[key] = MatchDataTable(kPackedSharedHeaderBytes + 64 + key, uint8_t(seed + key));
  if (withB) recipe.tableB = MatchDataTable(kPackedBareHeaderBytes + 32, uint8_t(seed + 100));
  return fixtures::WriteMatchDataPack(recipe);
}

TEST_F(MatchDataTest, ConstructionMakesTheSharedRecords) {
  EXPECT_EQ(holder_.done, 0u);
  for (uint32_t i = 0; i < kMatchDataTables; ++i) {
    EXPECT_EQ(holder_.tablesA[i], nullptr);
    EXPECT_EQ(holder_.tablesB[i], nullptr);
  }
  for (SharedRecord* r : {SharedRecordA, SharedRecordB, SharedRecordC}) {
    ASSERT_NE(r, nullptr);
    for (const MotionBank* bank : r->table.banks) ASSERT_EQ(bank, nullptr);
  }
  // The tables are made empty and not yet published: nothing is loaded.
  ASSERT_NE(HolderRecordTables(), nullptr);
  EXPECT_EQ(HolderRecordTables()->sharedHeaderCopied, 0u);
  EXPECT_TRUE(HolderRecordTables()->blockTables[0].empty());
  EXPECT_EQ(gPackedRecordTables.load(), nullptr);
  DestroyMatchDataShared();
  EXPECT_EQ(SharedRecordA, nullptr);
  EXPECT_EQ(HolderRecordTables(), nullptr);

  // Without room every shared record stays null; the holder is still made.
  std::vector<void*> held;
  for (uint32_t size : {65536u, 4096u, 256u, 16u}) {
    while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  }
  MatchDataHolder holder;
  EXPECT_EQ(ConstructMatchDataHolder(&holder), &holder);
  EXPECT_EQ(SharedRecordA, nullptr);
  EXPECT_EQ(SharedRecordB, nullptr);
  EXPECT_EQ(SharedRecordC, nullptr);
  EXPECT_EQ(HolderRecordTables(), nullptr);
  EXPECT_EQ(holder.done, 0u);
  for (void* block : held) HeapFree(block, kAllocPlain);
}

// Which file a loader names, and the variant it leaves for the next one.
TEST_F(MatchDataTest, LoadersTryTheVariantsBeforeThePlainFile) {
  struct Case {
    const char* what;
    std::vector<uint32_t> variantsOnDisc;
    int32_t startVariant;
    uint32_t variantFlag;
    std::string expectedName;
    int32_t expectedNext;
    uint32_t expectedFlag;
  };
  const Case cases[] = {
      {"only variant 2", {2}, 0, 1, Variant(2), 3, 1},
      {"no variant", {}, 0, 1, Plain(0), 5, 0},
      {"from variant 3", {1, 3}, 3, 1, Variant(3), 4, 1},
      {"start beyond the variants", {0}, 4, 1, Plain(0), 5, 0},
      {"negative start", {0, 1}, -2, 1, Variant(0), 1, 1},
      {"no variant flag", {0}, 0, 0, Plain(0), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<uint32_t, std::vector<uint8_t>> variants;
    for (uint32_t v : c.variantsOnDisc) variants[v] = Pack({0}, false, uint8_t(v));
    Disc({{0, Pack({1}, false, 50)}}, variants);
    StagedPackLoader* loader = Start(0, c.startVariant, c.variantFlag);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(std::string(loader->name.text), c.expectedName);
    EXPECT_EQ(loader->variant, c.expectedNext);
    EXPECT_EQ(loader->variantFlag, c.expectedFlag);
    EXPECT_EQ(loader->firstNumber, 0u);
    PumpAll();
    EXPECT_EQ(holder_.done, 1u);
    DestroyStagedPackLoader(loader, 1);
    ReleaseItemList(&holder_);
  }
}

TEST_F(MatchDataTest, ALoaderFillsTheTablesAndRegistersThem) {
  Disc({{0, Pack({0, 2}, true, 10, fixtures::PackEntryKind::Zlib)}}, {});
  uint8_t* kept = static_cast<uint8_t*>(AllocHeapBlock(16, kAllocPlain));
  holder_.tablesA[1] = kept;  // keys the pack lacks stay as they were
  StagedPackLoader* loader = Start(0, 0, 1);
  EXPECT_EQ(holder_.done, 0u);
  PumpAll();
  EXPECT_EQ(holder_.done, 1u);
  const std::vector<uint8_t> table0 = MatchDataTable(kPackedSharedHeaderBytes + 64, 10);
  const std::vector<uint8_t> table2 = MatchDataTable(kPackedSharedHeaderBytes + 66, 12);
  const std::vector<uint8_t> tableB = MatchDataTable(kPackedBareHeaderBytes + 32, 110);
  ASSERT_NE(holder_.tablesA[0], nullptr);
  ASSERT_NE(holder_.tablesA[2], nullptr);
  ASSERT_NE(holder_.tablesB[0], nullptr);
  EXPECT_EQ(holder_.tablesA[1], kept);
  EXPECT_EQ(holder_.tablesA[3], nullptr);
  EXPECT_EQ(std::memcmp(holder_.tablesA[2], table2.data(), table2.size()), 0);
  EXPECT_EQ(std::memcmp(holder_.tablesB[0], tableB.data(), tableB.size()), 0);
  // The tables live on the match data heap.
  EXPECT_EQ(HeapIndexOfBlock(holder_.tablesA[0]), scene_data::kMatchDataHeap);
  EXPECT_EQ(HeapIndexOfBlock(holder_.tablesB[0]), scene_data::kMatchDataHeap);
  // Attached behind their headers, each header copied from the first table,
  // and published as the match's tables.
  PackedRecordTables* set = gPackedRecordTables.load();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set, HolderRecordTables());
  EXPECT_EQ(set->blockTables[0].data(), holder_.tablesA[0] + kPackedSharedHeaderBytes);
  EXPECT_EQ(set->blockTables[0].size(), table0.size() - kPackedSharedHeaderBytes);
  EXPECT_EQ(set->blockTables[2].data(), holder_.tablesA[2] + kPackedSharedHeaderBytes);
  EXPECT_TRUE(set->blockTables[1].empty());
  EXPECT_EQ(set->bareTables[0].data(), holder_.tablesB[0] + kPackedBareHeaderBytes);
  EXPECT_EQ(set->sharedHeaderCopied, 1u);
  EXPECT_EQ(std::memcmp(set->sharedHeader, table0.data(), kPackedSharedHeaderBytes), 0);
  EXPECT_EQ(std::memcmp(set->bareHeader, tableB.data(), kPackedBareHeaderBytes), 0);

  // Releasing frees every table, clears the registrations and the flag.
  const uint32_t freeBefore = engine_test::HeapFreeBytes(scene_data::kMatchDataHeap);
  holder_.tablesA[1] = nullptr;
  HeapFree(kept, kAllocPlain);
  ReleaseItemList(&holder_);
  EXPECT_EQ(holder_.done, 0u);
  EXPECT_EQ(holder_.tablesA[0], nullptr);
  EXPECT_EQ(holder_.tablesB[0], nullptr);
  EXPECT_EQ(gPackedRecordTables.load(), nullptr);  // withdrawn before the blocks went
  EXPECT_TRUE(set->blockTables[0].empty());
  EXPECT_TRUE(set->bareTables[0].empty());
  EXPECT_GT(engine_test::HeapFreeBytes(scene_data::kMatchDataHeap), freeBefore);
  ReleaseItemList(&holder_);  // an empty holder: only the flag
  EXPECT_EQ(holder_.done, 0u);
  DestroyStagedPackLoader(loader, 1);
}

// The action code's record tests ask the tables the holder loaded: the
// records of the match data pack's motions say which kinds an action has,
// from the publication until the release.
TEST_F(MatchDataTest, TheActionRecordTestsAskTheLoadedTables) {
  using fixtures::PackedEntrySpec;
  MatchDataPackSpec recipe;
  recipe.tables[0] = fixtures::WritePackedBlockTable(
      {PackedEntrySpec{500, 1, 0, 0, 0, {}}, PackedEntrySpec{500, 2, 0, 0, 0, {}},
       PackedEntrySpec{2710, 20, 0, 0, 0, {}}},
      {{0, 0}}, 0);
  Disc({{0, fixtures::WriteMatchDataPack(recipe)}}, {});
  EXPECT_EQ(CurrentPackedRecordSet(), nullptr);
  EXPECT_EQ(IsActionIdValueIn2700To2799WithEntry(2710), 0);
  StagedPackLoader* loader = Start(0, 0, 1);
  PumpAll();
  ASSERT_EQ(holder_.done, 1u);
  EXPECT_EQ(CurrentPackedRecordSet(), HolderRecordTables());
  EXPECT_EQ(IsActionIdValueIn2700To2799WithEntry(2710), 1);
  EXPECT_EQ(IsActionIdValueIn2700To2799WithEntry(2711), 0);
  // Variants 1 and 2 of action 500: the draw takes one of 0, 1 and 2.
  RandomByteIndex = 17;
  EXPECT_EQ(PickRandomActionVariant(500), int32_t(kRandomByteTable[17] % 3));
  ReleaseItemList(&holder_);
  EXPECT_EQ(CurrentPackedRecordSet(), nullptr);
  EXPECT_EQ(IsActionIdValueIn2700To2799WithEntry(2710), 0);
  EXPECT_EQ(PickRandomActionVariant(500), 0);
  DestroyStagedPackLoader(loader, 1);
}

// Loaded data shorter than the head it is read behind is held but not
// registered.
TEST_F(MatchDataTest, TablesShorterThanTheirHeadAreNotRegistered) {
  MatchDataPackSpec recipe;
  recipe.tables[0] = MatchDataTable(40, 1);
  recipe.tableB = MatchDataTable(kPackedBareHeaderBytes - 1, 2);
  Disc({{0, fixtures::WriteMatchDataPack(recipe)}}, {});
  StagedPackLoader* loader = Start(0, 0, 0);
  PumpAll();
  EXPECT_EQ(holder_.done, 1u);
  EXPECT_NE(holder_.tablesA[0], nullptr);
  EXPECT_NE(holder_.tablesB[0], nullptr);
  const PackedRecordTables* set = HolderRecordTables();
  EXPECT_TRUE(set->blockTables[0].empty());
  EXPECT_TRUE(set->bareTables[0].empty());
  EXPECT_EQ(set->sharedHeaderCopied, 0u);
  EXPECT_EQ(set->bareHeaderCopied, 0u);
  DestroyStagedPackLoader(loader, 1);
}

// A chain of numbered files: each loader starts the next; a missing file
// ends the chain without marking the holder done, and a later table
// replaces an earlier one without losing its block.
TEST_F(MatchDataTest, NumberedChainsRunUntilAFileIsMissing) {
  Disc({{1, Pack({0}, false, 1)}, {2, Pack({0, 3}, false, 2)}}, {});
  const uint32_t freeBefore = engine_test::HeapFreeBytes(scene_data::kMatchDataHeap);
  StagedPackLoader* loader = Start(1, 0, 0);
  PumpAll();
  EXPECT_EQ(holder_.done, 0u);
  ASSERT_NE(holder_.tablesA[0], nullptr);
  const std::vector<uint8_t> last = MatchDataTable(kPackedSharedHeaderBytes + 64, 2);
  EXPECT_EQ(std::memcmp(holder_.tablesA[0], last.data(), last.size()), 0);
  EXPECT_NE(holder_.tablesA[3], nullptr);
  EXPECT_EQ(HolderRecordTables()->blockTables[0].data(), holder_.tablesA[0] + kPackedSharedHeaderBytes);
  // A chain that never finished is not the match's data.
  EXPECT_EQ(gPackedRecordTables.load(), nullptr);
  ReleaseItemList(&holder_);
  // What stays on the heap are the two loaders the chain made (their size
  // at most): the first table was freed when the second replaced it.
  EXPECT_GE(engine_test::HeapFreeBytes(scene_data::kMatchDataHeap) + 2 * (sizeof(StagedPackLoader) + 32),
            freeBefore);
  DestroyStagedPackLoader(loader, 1);
}

// A chain started with the variant flag and a non-zero number goes through
// the existing variants, then through the numbered files.
TEST_F(MatchDataTest, VariantChainsGoOnWithTheNumberedFiles) {
  Disc({{1, Pack({1}, false, 31)}, {2, Pack({2}, false, 32)}},
       {{0, Pack({0}, false, 20)}, {2, Pack({3}, true, 22)}});
  StagedPackLoader* loader = Start(1, 0, 1);
  EXPECT_EQ(std::string(loader->name.text), Variant(0));
  PumpAll();
  EXPECT_EQ(holder_.done, 0u);  // the chain ended at the missing file 3
  for (uint32_t key = 0; key < kMatchDataTables; ++key) EXPECT_NE(holder_.tablesA[key], nullptr) << key;
  EXPECT_NE(holder_.tablesB[0], nullptr);
  DestroyStagedPackLoader(loader, 1);
}

// A chain of number 0 whose file cannot be read leaves the holder done, so
// that the creator does not ask for it again.
TEST_F(MatchDataTest, AMissingFileOfNumberZeroEndsTheChainDone) {
  Disc({}, {});
  StagedPackLoader* loader = Start(0, 0, 1);
  EXPECT_EQ(std::string(loader->name.text), Plain(0));
  PumpAll();
  EXPECT_EQ(holder_.done, 1u);
  EXPECT_EQ(holder_.tablesA[0], nullptr);
  EXPECT_EQ(gPackedRecordTables.load(), nullptr);  // nothing was loaded
  DestroyStagedPackLoader(loader, 1);
}

TEST_F(MatchDataTest, TheCreatorStartsAChainOnlyWhileTheHolderIsNotDone) {
  Disc({{0, Pack({0}, false, 5)}}, {{1, Pack({2}, false, 6)}});
  gMatchDataHolder = nullptr;
  EnsureStagedPackLoader();  // no holder: nothing
  EXPECT_FALSE(FileRequestsPending());
  gMatchDataHolder = &holder_;
  uint8_t* stale = static_cast<uint8_t*>(AllocHeapBlock(16, kAllocPlain));
  holder_.tablesA[3] = stale;  // released before the chain starts
  EnsureStagedPackLoader();
  EXPECT_EQ(holder_.tablesA[3], nullptr);
  EXPECT_TRUE(FileRequestsPending());
  PumpAll();
  EXPECT_EQ(holder_.done, 1u);
  EXPECT_NE(holder_.tablesA[2], nullptr);  // variant 1 was the first that exists
  EXPECT_EQ(holder_.tablesA[0], nullptr);
  EnsureStagedPackLoader();  // done: nothing more
  EXPECT_FALSE(FileRequestsPending());
  EXPECT_NE(holder_.tablesA[2], nullptr);
  gMatchDataHolder = nullptr;
}

TEST_F(MatchDataTest, SceneSupportTearDownTakesTheHolderAndItsRecords) {
  auto* holder = static_cast<MatchDataHolder*>(NewObjectBlock(sizeof(MatchDataHolder)));
  DestroyMatchDataShared();
  gMatchDataHolder = ConstructMatchDataHolder(new (holder) MatchDataHolder());
  holder->tablesB[2] = static_cast<uint8_t*>(AllocHeapBlock(32, kAllocPlain));
  DestroySceneSupport();
  EXPECT_EQ(gMatchDataHolder, nullptr);
  EXPECT_EQ(SharedRecordA, nullptr);
  EXPECT_EQ(SharedRecordB, nullptr);
  EXPECT_EQ(SharedRecordC, nullptr);
  EXPECT_EQ(HolderRecordTables(), nullptr);
  EXPECT_EQ(gPackedRecordTables.load(), nullptr);
  DestroySceneSupport();  // nothing left
  ConstructMatchDataHolder(&holder_);
}

}  // namespace

// The shared records are the match's key-stream banks: the first record's
// table is the default motion table a 'MoDt' task without a table of its own
// plays from, and the three tables are the key-stream banks; a bank put into
// the default table is found from a task made before it was loaded. The
// tear-down withdraws them.
TEST_F(MatchDataTest, TheSharedRecordsAreTheDefaultMotionTableAndTheKeyStreamBanks) {
  ASSERT_NE(SharedRecordA, nullptr);
  EXPECT_EQ(DefaultMotionTable, &SharedRecordA->table);
  EXPECT_EQ(gKeyStreamBanks[0], &SharedRecordA->table);
  EXPECT_EQ(gKeyStreamBanks[1], &SharedRecordB->table);
  EXPECT_EQ(gKeyStreamBanks[2], &SharedRecordC->table);
  TaskMoDt task(nullptr, nullptr);
  EXPECT_EQ(GetMotionBank(&task), DefaultMotionTable);

  fixtures::MotionBankSpec recipe;
  recipe.motions = {{2300, 0, 0, 16, false, {{15, {0x80}}}}};
  const std::vector<uint8_t> bytes = fixtures::WriteMotionBank(recipe);
  MotionBank bank;
  ASSERT_TRUE(FillSkmySbmyRecord(&bank, ByteView(bytes.data(), bytes.size())));
  DefaultMotionTable->banks[0] = &bank;
  const MotionEntryRef entry = FindMotionEntry(GetMotionBank(&task), 2300, 0, 0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(MotionEntryFrameCount(entry), 16);
  EXPECT_FALSE(FindMotionEntry(GetMotionBank(&task), 2400, 0, 0));

  DestroyMatchDataShared();
  EXPECT_EQ(DefaultMotionTable, nullptr);
  for (const MotionTable* table : gKeyStreamBanks) EXPECT_EQ(table, nullptr);
}

// The pack's key-stream banks are held as the loader extracts them and
// become the shared records' tables only when the game thread attaches them
// to a done holder; a block that is no bank attaches nothing, and releasing
// the holder takes the banks off the tables.
TEST_F(MatchDataTest, ThePacksKeyStreamBanksBecomeTheSharedRecordsTables) {
  fixtures::MotionBankSpec motions;
  motions.motions = {{2300, 0, 0, 16, false, {{15, {0x80}}}}};
  fixtures::MotionBankSpec streams;
  streams.tag = fixtures::MotionBankTag::kUntagged;
  streams.motions = {{1000, 0, 0, 6, false, {{0, {0x05, 0x01, 0, 0, 0, 0}}}}};
  MatchDataPackSpec recipe;
  recipe.keyStreamBanks[0] = fixtures::WriteMotionBank(motions);
  recipe.keyStreamBanks[1] = fixtures::WriteMotionBank(streams);
  recipe.keyStreamBanks[2] = MatchDataTable(10, 3);  // too short for a bank's header
  Disc({{0, fixtures::WriteMatchDataPack(recipe)}}, {});

  AttachKeyStreamBanks(&holder_);  // nothing held, not done: nothing
  StagedPackLoader* loader = Start(0, 0, 1);
  PumpAll();
  ASSERT_EQ(holder_.done, 1u);
  for (uint32_t i = 0; i < kKeyStreamBankCount; ++i) {
    ASSERT_NE(holder_.keyStreamBlocks[i], nullptr) << i;
    EXPECT_EQ(HeapIndexOfBlock(holder_.keyStreamBlocks[i]), scene_data::kMatchDataHeap);
  }
  EXPECT_EQ(holder_.keyStreamSizes[1], recipe.keyStreamBanks[1]->size());
  EXPECT_FALSE(FindMotionEntry(DefaultMotionTable, 2300, 0, 0));  // held, not yet attached

  AttachKeyStreamBanks(&holder_);
  const MotionEntryRef motion = FindMotionEntry(DefaultMotionTable, 2300, 0, 0);
  ASSERT_TRUE(motion);
  EXPECT_EQ(MotionEntryFrameCount(motion), 16);
  const MotionBlock block = FindMotionBlock(gKeyStreamBanks[kCmopKeyStreamBank], 1000, 0, 0, 0);
  ASSERT_EQ(block.status, MotionBlockStatus::kFound);
  EXPECT_EQ(block.length, 6u);
  EXPECT_EQ(gKeyStreamBanks[2]->banks[0], nullptr);
  AttachKeyStreamBanks(&holder_);  // again: the same banks
  EXPECT_EQ(FindMotionEntry(DefaultMotionTable, 2300, 0, 0).bank, motion.bank);

  ReleaseItemList(&holder_);
  for (uint32_t i = 0; i < kKeyStreamBankCount; ++i) {
    EXPECT_EQ(holder_.keyStreamBlocks[i], nullptr) << i;
    EXPECT_EQ(gKeyStreamBanks[i]->banks[0], nullptr) << i;
  }
  DestroyStagedPackLoader(loader, 1);
}
