// The record stores' set-up and the per-id defaults and statics rebuilt
// from the front end's record pack.
#include "screens/services/boot/record_store_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_system.h"
#include "engine/files/pach.h"
#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "engine/records/match_settings.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_selection.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "engine/records/root_parts.h"
#include "screens/records/id_record_loaders.h"
#include "screens/services/service_data.h"
#include "tools/fixtures/pack_writer.h"

namespace {

namespace rsd = record_store_setup_data;

// Checks which bytes the set-up, the default id loader and the statics reset write, and which they
// leave alone. Each test fills its targets with a marker such as 0x5A, 0xEE or 0x44, makes the
// call, then looks for new values or the surviving marker. The fixture gives each test a new game
// root and player record store, but both are reached through globals, so teardown has to undo
// them. Packs are built in memory with values low byte first, while the store is read high byte
// first, so a right value also proves the reordering.
class RecordStoreSetupTest : public ::testing::Test {
 protected:
  RecordStoreSetupTest() : heaps_(8u << 20, 3, 1024) {}
  void SetUp() override {
    root_ = std::make_unique<GameRoot>();
    InitGameRootHead(&root_->head);
    gGameRoot = root_.get();
    CreatePlayerRecordStore();
    RunRecordStoreInitialisers();
    // Heap 0 is the known start value: the boot set-up must move it to the last heap, the records
    // service's must leave it.
    SetFileSystemHeap(0);
  }
  void TearDown() override {
    // root_ is freed only when the fixture is destroyed, after this runs, so the global never
    // points at a freed root.
    gGameRoot = nullptr;
    // Runs after every test, although just one of them creates the table.
    DestroyModeTable();
    DestroyPlayerRecordStore();
    SetFileSystemHeap(0);
  }
  // Indices of the id table whose pack key is of kind one, and one that is not.
  static std::vector<int32_t> KindOneIndices() {
    // Filled in ascending order, so front() is the lowest index of kind one.
    std::vector<int32_t> out;
    for (int32_t i = 0; i < rsd::kDefaultIdRecordCount; ++i)
      if (IsIdKindOne(int32_t(GetIdWordB(uint32_t(i)))) != 0) out.push_back(i);
    return out;
  }
  static int32_t OtherIndex() {
    for (int32_t i = 0; i < rsd::kDefaultIdRecordCount; ++i)
      if (IsIdKindOne(int32_t(GetIdWordB(uint32_t(i)))) == 0) return i;
    // With no such id the caller gets -1 and must not use it as an index.
    return -1;
  }
  // A 132-byte record in the pack's order: value v is 0x0100 + v stored as
  // its two bytes low first, the last word 0x0A0B0C0D.
  static std::vector<uint8_t> PackRecord(size_t bytes = rsd::kDefaultIdRecordBytes) {
    std::vector<uint8_t> r(bytes, 0);
    // The second condition ends a short record on a whole value: with 100 bytes the last one is v
    // = 49, in bytes 98 and 99.
    for (int32_t v = 0; v < rsd::kDefaultIdRecordValues && size_t(2 * v + 1) < bytes; ++v) {
      r[2 * size_t(v)] = uint8_t(v);
      r[2 * size_t(v) + 1] = 0x01;
    }
    // The last word takes bytes 128 to 131, so a record under 132 bytes has no room for it and
    // goes without.
    if (bytes >= rsd::kDefaultIdRecordBytes) StoreLE32(r.data() + 128, 0x0A0B0C0Du);
    return r;
  }
  engine_test::ArenaHeaps heaps_;
  std::unique_ptr<GameRoot> root_;
};

TEST_F(RecordStoreSetupTest, TheRecordsServicesSetUpTouchesOnlyThePlayerRecordStore) {
  std::memset(GetGameStatics()->data(), 0x5A, kGameStaticsBytes);
  root_->lastPart.sharedFrameMode = 3;
  root_->head.words[RootHeadWord::kActiveUser] = 2;
  // A nonzero fill, so that a zero first byte afterwards can only come from the set-up.
  std::memset(GetPlayerRecord(4), 0x33, PlayerRecordLayout::kSize);
  // Argument 1 picks the records service's set-up; the boot passes 0, which also clears the
  // statics and the root's words.
  SetUpRecordStores(1);
  EXPECT_EQ(GetPlayerRecord(4)[0], 0u);  // the store was set up
  EXPECT_EQ(GetGameStatics()->U8(0), 0x5Au);
  // The last byte of the range that the boot's set-up would clear.
  EXPECT_EQ(GetGameStatics()->U8(rsd::kSetupStaticsBytes - 1), 0x5Au);
  EXPECT_EQ(root_->lastPart.sharedFrameMode, 3u);
  EXPECT_EQ(root_->head.words[RootHeadWord::kActiveUser], 2u);
  EXPECT_EQ(GetFileSystemHeap(), 0);
  EXPECT_EQ(LoadBE32(GetStoreSideBlock() + rsd::kStatusBlockReadyWord), 0u);
}

TEST_F(RecordStoreSetupTest, TheBootSetUpClearsTheSetUpBlocksAndMarksTheStore) {
  std::memset(GetGameStatics()->data(), 0x5A, kGameStaticsBytes);
  root_->lastPart.sharedFrameMode = 3;
  root_->lastPart.onlineSessionWord = 3;
  root_->lastPart.relaunchModeWord = 3;
  for (uint32_t& w : root_->lastPart.words) w = 3;
  root_->head.words[RootHeadWord::kActiveUser] = 2;
  // A known heap is chosen first, so the check after the call can tell that the set-up put it
  // back.
  SetThreadHeap(0);
  SetUpRecordStores(0);
  EXPECT_EQ(GetThreadHeap(), 0u);  // the caller's heap restored
  for (size_t b = 0; b < rsd::kSetupStaticsBytes; ++b) ASSERT_EQ(GetGameStatics()->U8(b), 0u) << b;
  // The bout results after the set-up's bytes stay.
  EXPECT_EQ(GetGameStatics()->U8(rsd::kSetupStaticsBytes), 0x5Au);
  EXPECT_EQ(root_->lastPart.sharedFrameMode, 0u);
  EXPECT_EQ(root_->lastPart.onlineSessionWord, 0u);
  EXPECT_EQ(root_->lastPart.relaunchModeWord, 0u);
  for (uint32_t w : root_->lastPart.words) EXPECT_EQ(w, 0u);
  // This word resets to all ones, not to zero like the root words above.
  EXPECT_EQ(root_->head.words[RootHeadWord::kActiveUser], 0xFFFFFFFFu);
  ASSERT_NE(GetStoreSideBlock(), nullptr);
  EXPECT_EQ(LoadBE32(GetStoreSideBlock() + rsd::kStatusBlockReadyWord), 1u);
  EXPECT_EQ(GetFileSystemHeap(), int32_t(LastHeapIndex()));
  // Without a game root the root's words are skipped.
  gGameRoot = nullptr;
  SetUpRecordStores(0);
  EXPECT_EQ(LoadBE32(GetStoreSideBlock() + rsd::kStatusBlockReadyWord), 1u);
}

TEST_F(RecordStoreSetupTest, ThePacksEntriesBecomeTheIdsDefaultRecordsInTheStoresOrder) {
  const std::vector<int32_t> kindOne = KindOneIndices();
  // Each case below needs an id of its own, five in all.
  ASSERT_GE(kindOne.size(), 5u);
  const int32_t other = OtherIndex();
  const int32_t plain = kindOne[0], zlib = kindOne[1], shortOne = kindOne[2], large = kindOne[3],
                absent = kindOne[4];
  // The pack key is the low 16 bits of the id's word B, the same word that decides the kind.
  auto key = [](int32_t i) { return uint16_t(GetIdWordB(uint32_t(i))); };
  std::vector<fixtures::PackEntrySpec> entries = {
      {key(plain), fixtures::PackEntryKind::Plain, PackRecord()},
      // Longer entries give their first 132 bytes.
      {key(zlib), fixtures::PackEntryKind::Zlib, PackRecord(400)},
      {key(shortOne), fixtures::PackEntryKind::Plain, PackRecord(100)},
      {key(large), fixtures::PackEntryKind::Plain, PackRecord(rsd::kDefaultIdUnpackBytes + 1)},
  };
  // The entry is well formed, so the id's kind is the one reason left to pass it over.
  if (other >= 0) entries.push_back({key(other), fixtures::PackEntryKind::Plain, PackRecord()});
  const std::vector<uint8_t> blob = fixtures::WritePack(entries);
  for (int32_t i = 0; i < rsd::kDefaultIdRecordCount; ++i)
    std::memset(GetIdRecordBlockExtension(i), 0xEE, rsd::kDefaultIdRecordBytes);
  // A null pack must return without writing to any record.
  LoadDefaultIdRecords(nullptr);
  EXPECT_EQ(GetIdRecordBlockExtension(plain)[0], 0xEEu);
  PachHandle pack;
  PachOpen(&pack, blob.data(), uint32_t(blob.size()), 0);
  LoadDefaultIdRecords(&pack);
  for (int32_t taken : {plain, zlib}) {
    SCOPED_TRACE(taken);
    const uint8_t* r = GetIdRecordBlockExtension(taken);
    // The pack's bytes 00 01 read 0x0100 in the store; 02 01 read 0x0102.
    EXPECT_EQ(LoadBE16(r), 0x0100u);
    EXPECT_EQ(LoadBE16(r + 2), 0x0101u);
    // Value 63 is stored as 3F 01 and reads back as 0x013F, the last one before the closing word
    // at 128.
    EXPECT_EQ(LoadBE16(r + 2 * 63), 0x013Fu);
    EXPECT_EQ(LoadBE32(r + 128), 0x0A0B0C0Du);
  }
  // Too short, too large for the room, no entry, not of kind one: kept.
  for (int32_t kept : {shortOne, large, absent, other}) {
    if (kept < 0) continue;
    SCOPED_TRACE(kept);
    const uint8_t* r = GetIdRecordBlockExtension(kept);
    // All 132 bytes are compared, so a partial copy of the 100-byte entry would show as well.
    for (size_t b = 0; b < rsd::kDefaultIdRecordBytes; ++b) ASSERT_EQ(r[b], 0xEEu) << b;
  }
  PachRelease(&pack);
}

// What the statics hold after a rebuild from a pack.
void ExpectRebuiltStatics(bool modeTable) {
  const uint8_t* statics = GetRecordStoreStatics();
  EXPECT_EQ(LoadBE32(statics + rsd::kStaticsInitialisedWord), 1u);
  uint8_t control[RecordStoreInitLayout::kRememberedPairSize];
  // Any byte that ClearRecordSelection did not write would keep 0x77 and fail the comparison.
  std::memset(control, 0x77, sizeof control);
  ClearRecordSelection(control);
  EXPECT_EQ(std::memcmp(statics + RecordStoreInitLayout::kRememberedPair, control, sizeof control), 0);
  uint8_t defaults[MatchSettingsLayout::kSize];
  // The expected bytes come from the engine's own fill functions, so these checks prove placement
  // and completeness, not the default values themselves.
  FillDefaultRecord(defaults, 1);
  EXPECT_EQ(std::memcmp(statics + RecordStaticsLayout::kDefaultSettings, defaults, sizeof defaults), 0);
  uint8_t summary[CompactSettingsLayout::kSize];
  MakeCompactSettings(summary, defaults);
  EXPECT_EQ(std::memcmp(statics + RecordStaticsLayout::kCompactDefaults, summary, sizeof summary), 0);
  uint8_t name[kSetupTextSize];
  FillDefaultNameDigits(name);
  EXPECT_EQ(std::memcmp(statics + RecordStaticsLayout::kSetupText, name, sizeof name), 0);
  EXPECT_EQ(
      std::memcmp(GetGameStatics()->data() + GameStaticsLayout::kDefaultRecord, defaults, sizeof defaults),
      0);
  for (int32_t d = 0; d < rsd::kModeSummaryCount; ++d) {
    SCOPED_TRACE(d);
    // Without the mode table this stays zero, and since callers fill the statics with 0x44 first,
    // a match shows that the reset cleared the block.
    uint8_t expected[CompactSettingsLayout::kSize] = {};
    if (modeTable) MakeCompactFromRules(expected, GetModeRules(d));
    EXPECT_EQ(std::memcmp(
                  statics + RecordStaticsLayout::kCompactSettings + size_t(d) * CompactSettingsLayout::kSize,
                  expected, sizeof expected),
              0);
  }
  // Past the mode summaries' block the statics are clear.
  EXPECT_EQ(statics[RecordStaticsLayout::kSize - 1], 0u);
}

TEST_F(RecordStoreSetupTest, TheResetRebuildsTheStaticsFromTheBuiltInDefaults) {
  // front() needs a non-empty list, so this relies on the id table having at least one id of kind
  // one.
  const int32_t id = KindOneIndices().front();
  const std::vector<uint8_t> blob = fixtures::WritePack(
      {{uint16_t(GetIdWordB(uint32_t(id))), fixtures::PackEntryKind::Plain, PackRecord()}});
  PachHandle pack;
  PachOpen(&pack, blob.data(), uint32_t(blob.size()), 0);
  // Without the mode table the mode summaries are not written.
  std::memset(GetRecordStoreStatics(), 0x44, RecordStaticsLayout::kSize);
  ResetRecordStoreDefaults(&pack);
  EXPECT_EQ(LoadBE32(GetIdRecordBlockExtension(id) + 128), 0x0A0B0C0Du);
  ExpectRebuiltStatics(false);
  // With it, exactly the 135 modes' summaries.
  CreateModeTable();
  ASSERT_NE(gModeTable, nullptr);
  // A nonzero tag makes neighbouring modes' rules differ: mode 5 gets 0x85. Tags repeat from mode
  // 128 on, which gets 0x80 like mode 0.
  for (int32_t d = 0; d < rsd::kModeSummaryCount; ++d) GetModeRules(d)[2] = uint8_t(0x80 | d);
  // Dirtied again so that nothing left by the first reset can satisfy the second check.
  std::memset(GetRecordStoreStatics(), 0x44, RecordStaticsLayout::kSize);
  ResetRecordStoreDefaults(&pack);
  ExpectRebuiltStatics(true);
  PachRelease(&pack);
}

TEST_F(RecordStoreSetupTest, ANullPackClearsTheStaticsAndWritesNoDefaults) {
  std::memset(GetRecordStoreStatics(), 0x44, RecordStaticsLayout::kSize);
  std::memset(GetGameStatics()->data(), 0x5A, kGameStaticsBytes);
  ResetRecordStoreDefaults(nullptr);
  const uint8_t* statics = GetRecordStoreStatics();
  // This includes the initialised word, so after a null pack the statics do not count as
  // initialised.
  for (size_t b = 0; b < RecordStaticsLayout::kSize; ++b) ASSERT_EQ(statics[b], 0u) << b;
  // The default record in the game statics is written only when there is a pack, so the marker
  // stays.
  EXPECT_EQ(GetGameStatics()->U8(GameStaticsLayout::kDefaultRecord), 0x5Au);
}

// The front end's record loader, with the boot's port: while the head's
// record hold word is set it hands its pack to nobody.
TEST_F(RecordStoreSetupTest, TheFrontEndsLoaderFillsTheDefaultsUnlessTheRecordsAreHeld) {
  const int32_t id = KindOneIndices().front();
  const std::vector<uint8_t> blob = fixtures::WritePack(
      {{uint16_t(GetIdWordB(uint32_t(id))), fixtures::PackEntryKind::Plain, PackRecord()}});
  // The loader reaches the store through this global port, so both functions must be in place
  // before OnData runs.
  gIdRecordStorePort.loadPackIdRecords = &LoadDefaultIdRecords;
  gIdRecordStorePort.resetAndLoadPackIdRecords = &ResetRecordStoreDefaults;
  std::memset(GetIdRecordBlockExtension(id), 0xEE, rsd::kDefaultIdRecordBytes);
  root_->head.words[RootHeadWord::kRecordHold] = 1;
  {
    IdRecordStoreLoader loader(0);
    // OnData gets a copy of its own, which keeps blob unchanged for the second delivery.
    std::vector<uint8_t> copy = blob;
    loader.OnData(copy.data(), uint32_t(copy.size()));
  }
  EXPECT_EQ(GetIdRecordBlockExtension(id)[0], 0xEEu);
  // Zero here is the new store's own value: the held loader ran neither the default load nor the
  // reset.
  EXPECT_EQ(LoadBE32(GetRecordStoreStatics() + rsd::kStaticsInitialisedWord), 0u);
  // A fresh head holds nothing.
  InitGameRootHead(&root_->head);
  {
    IdRecordStoreLoader loader(0);
    std::vector<uint8_t> copy = blob;
    loader.OnData(copy.data(), uint32_t(copy.size()));
  }
  EXPECT_EQ(LoadBE32(GetIdRecordBlockExtension(id) + 128), 0x0A0B0C0Du);
  EXPECT_EQ(LoadBE32(GetRecordStoreStatics() + rsd::kStaticsInitialisedWord), 1u);
  // The port outlives the fixture, so it is emptied here to keep later tests from calling through
  // it.
  gIdRecordStorePort = IdRecordStorePort{};
}

}  // namespace
