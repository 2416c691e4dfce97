/*
 * Builds the player record store once, resets the state around it, and refills default records
 * from a pack. SetUpRecordStores makes the store before it touches anything that depends on it,
 * and stops early when the statics are to be kept. ResetRecordStoreDefaults loads the per-id
 * records first, then clears the statics and rebuilds them in an order where later blocks are
 * derived from earlier ones.
 */
#include "screens/services/boot/record_store_setup.h"

#include <cstring>

#include "base/blob.h"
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
#include "engine/records/record_store_init.h"
#include "screens/services/boot/language_defaults.h"
#include "screens/services/service_data.h"

namespace rsd = record_store_setup_data;

namespace {

static_assert(rsd::kDefaultIdRecordBytes == IdRecordExtensionLayout::kSize);
// A record is a run of 2-byte values followed by one 4-byte word: 64 values take 128 bytes, and
// the word makes 132. LoadDefaultIdRecords relies on this layout.
static_assert(size_t(rsd::kDefaultIdRecordValues) * 2 + 4 == rsd::kDefaultIdRecordBytes);
static_assert(rsd::kSetupStaticsBytes <= kGameStaticsBytes);
static_assert(rsd::kStatusBlockReadyWord + 4 <= kRecordStoreSideBlockBytes);

// The store's one-time construction (its initialisers), before its first
// set-up.
void EnsureRecordStoreMade() {
  // The initialisers run only together with the creation, so later set-ups keep the existing store
  // and go straight to InitPlayerRecordStore.
  if (gPlayerRecordStore != nullptr) return;
  CreatePlayerRecordStore();
  RunRecordStoreInitialisers();
}

void MarkStatusBlockReady() {
  StoreSideBlockHandle* handle = nullptr;
  // An answer of 0, a null handle or a handle without a block each mean there is nothing to mark.
  if (GetSideBlockHandle(&handle) == 0 || handle == nullptr || handle->sideBlock == nullptr) return;
  StoreBE32(handle->sideBlock + rsd::kStatusBlockReadyWord, 1);
}

}  // namespace

void SetUpRecordStores(uint32_t keepStatics) {
  {
    // The scope ends before the remaining steps, so only the store's making and set-up use this
    // heap.
    ScopedThreadHeap storeHeap(rsd::kRecordStoreHeap);
    EnsureRecordStoreMade();
    InitPlayerRecordStore();
  }
  if (keepStatics != 0) return;
  std::memset(GetGameStatics()->data(), 0, rsd::kSetupStaticsBytes);
  if (gGameRoot != nullptr) {
    // Every word of the part: the system message flag, which the title
    // screen keeps across this reset, lies after the part's first words, and
    // the flows' later words start cleared as well.
    ClearRootPart(GetGameRootPart());
    // All bits set stands for no active user; 0 would name a user.
    gGameRoot->head.words[RootHeadWord::kActiveUser] = 0xFFFFFFFFu;
  }
  ApplyLanguageDefaults();
  MarkStatusBlockReady();
  SetFileSystemHeap(LastHeapIndex());
}

void LoadDefaultIdRecords(const PachHandle* pack) {
  if (pack == nullptr) return;
  // One buffer serves every id, so the minimum size check below also keeps bytes left by an
  // earlier entry out of a record.
  uint8_t staging[rsd::kDefaultIdUnpackBytes];
  for (int32_t i = 0; i < rsd::kDefaultIdRecordCount; ++i) {
    const uint32_t key = GetIdWordB(uint32_t(i));
    if (IsIdKindOne(int32_t(key)) == 0) continue;
    const int32_t index = PachFindEntry(pack, key);
    if (index < 0) continue;
    // Only an entry that fits the staging room is unpacked, and only one
    // that holds a whole record is taken.
    const uint32_t unpacked = PachEntryUnpackedSize(pack, index);
    if (unpacked < rsd::kDefaultIdRecordBytes || unpacked > sizeof staging) continue;
    if (PachUnpackEntry(pack, staging, index, sizeof staging) == 0) continue;
    // A missing block ends the whole load, whereas a missing or unsuitable pack entry only skips
    // its id.
    uint8_t* record = GetIdRecordBlockExtension(i);
    if (record == nullptr) return;
    // Values are converted one by one because the byte order is per value: bytes 34 12 in the pack
    // are stored as 12 34.
    for (int32_t v = 0; v < rsd::kDefaultIdRecordValues; ++v)
      StoreBE16(record + 2 * size_t(v), LoadLE16(staging + 2 * size_t(v)));
    // With 64 values this is offset 128. The word there is turned as four bytes, so 78 56 34 12
    // becomes 12 34 56 78; treating it as two more values would scramble it.
    const size_t last = 2 * size_t(rsd::kDefaultIdRecordValues);
    StoreBE32(record + last, LoadLE32(staging + last));
  }
}

void ResetRecordStoreDefaults(const PachHandle* pack) {
  LoadDefaultIdRecords(pack);
  uint8_t* statics = GetRecordStoreStatics();
  if (statics == nullptr) return;
  // This happens without a pack too, which leaves the statics all zero and the initialised word at
  // 0.
  std::memset(statics, 0, RecordStaticsLayout::kSize);
  if (pack == nullptr) return;
  StoreBE32(statics + rsd::kStaticsInitialisedWord, 1);
  ClearRecordSelection(statics + RecordStoreInitLayout::kRememberedPair);
  uint8_t* defaults = statics + RecordStaticsLayout::kDefaultSettings;
  // Must come before the compact summary and the final copy into the game statics, since both read
  // this record.
  FillDefaultRecord(defaults, 1);
  MakeCompactSettings(statics + RecordStaticsLayout::kCompactDefaults, defaults);
  if (gModeTable != nullptr) {
    for (int32_t d = 0; d < rsd::kModeSummaryCount; ++d) {
      // Summary d lies d record sizes past the first, so the area must have room for
      // kModeSummaryCount of them.
      MakeCompactFromRules(
          statics + RecordStaticsLayout::kCompactSettings + size_t(d) * CompactSettingsLayout::kSize,
          GetModeRules(d));
    }
  }
  FillDefaultNameDigits(statics + RecordStaticsLayout::kSetupText);
  std::memcpy(GetGameStatics()->data() + GameStaticsLayout::kDefaultRecord, defaults,
              MatchSettingsLayout::kSize);
}
