#include "screens/services/records_service.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_request_service.h"
#include "engine/game_root.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_selection.h"
#include "engine/records/record_store_init.h"
#include "engine/records/records_data.h"
#include "engine/text/record_locator.h"
#include "match/state/game_state_data.h"
#include "render/views/display_mode_object.h"
#include "screens/records/id_record_loaders.h"
#include "screens/services/boot/record_store_setup.h"
#include "screens/services/service_data.h"
#include "screens/services/system_services.h"

RecordsService* RecordsServiceInstance = nullptr;

namespace {

RecordsServiceHooks gRecordsServiceHooks;

std::atomic<uint32_t> gRecordsModePartSize{0};

void BindRecordsModePart(const uint8_t*, uint32_t size) { gRecordsModePartSize.store(size); }

constexpr PartBundleEntry kRecordsModeParts[1] = {{kRecordsModePartKey, 0, &BindRecordsModePart}};

// The mode's bundle, on the caller's heap (null when the allocation fails).
// Nothing waits for it but the service's own first frame, which comes once
// no file request is pending: without a file service it is never queued.
PartBundle* MakeRecordsModeResource() {
  PartBundle* bundle = NewHeapObject<PartBundle>(kRecordsModeParts, 1);
  PartBundleLoad(bundle, kRecordsModeResourceName);
  return bundle;
}

// The settings byte as a percentage: signed, scaled twice in single
// precision and truncated; NaN and values beyond 64 bits saturate.
uint32_t ScaledPercent(uint8_t byte) {
  const float a = float(int8_t(byte)) * kRecordPercentScaleA;
  const float b = a * kRecordPercentScaleB;
  int64_t whole;
  if (std::isnan(b)) {
    whole = INT64_MIN;
  } else if (b >= 9.2233720368547758e18f) {
    whole = INT64_MAX;
  } else if (b <= -9.2233720368547758e18f) {
    whole = INT64_MIN;
  } else {
    whole = int64_t(b);
  }
  return uint32_t(uint64_t(whole));
}

}  // namespace

void SetRecordsServiceHooks(const RecordsServiceHooks& hooks) { gRecordsServiceHooks = hooks; }
const RecordsServiceHooks& GetRecordsServiceHooks() { return gRecordsServiceHooks; }

RecordsService::RecordsService(const uint32_t* config) : FrameHandler(0, 1) {
  resourceNumber = config != nullptr ? config[0] : 0;
  modeWord = config != nullptr ? config[1] : 0;
  modeResource = nullptr;
  SetUpRecordStores(modeWord == 1 ? 0 : 1);
  // The loaded-confirmed word (the head's word 21) is cleared: the records
  // are rebuilt from their defaults.
  if (gGameRoot != nullptr) gGameRoot->head.words[RootHeadWord::kLoadedConfirmed] = 0;
  if (resourceNumber != 0) LoadLocatorSet(kRecordsServiceLocatorSet, int32_t(LastHeapIndex()));
  // The id records' profiles (the fighters' names and values) fill the id
  // record table the store was just cleared to, then the per-id records
  // pack (the fighters' action-id tables among them) is loaded into the
  // store; each loader deletes itself once it has handled its pack. Only
  // the pack's records are taken: the store's statics are the ones
  // SetUpRecordStores just made.
  if (void* memory = AllocHeapBlock(uint32_t(sizeof(IdRecordTableLoader)), kAllocObject))
    ConstructIdRecordTableLoader(memory);
  if (void* memory = AllocHeapBlock(uint32_t(sizeof(IdRecordStoreLoader)), kAllocObject))
    ConstructIdRecordStoreLoader(memory, 1);
  modeResource = MakeRecordsModeResource();
  if (gRecordsServiceHooks.resetManagerGlobals != nullptr) gRecordsServiceHooks.resetManagerGlobals(0);
  RecordsServiceInstance = this;
}

RecordsService::~RecordsService() {
  if (RecordsServiceInstance == this) RecordsServiceInstance = nullptr;
  if (modeResource != nullptr) DeleteHeapObject(modeResource, 1);
  modeResource = nullptr;
  if (resourceNumber != 0) ReleaseLocatorSet();
}

void RecordsService::Run() { RunRecordsService(this); }

uint32_t RecordsModePartSize() { return gRecordsModePartSize.load(); }

uint32_t IsRecordsServiceAbsent() { return RecordsServiceInstance == nullptr ? 1 : 0; }

void CreateRecordsService(const uint32_t* config) {
  ScopedThreadHeap last(LastHeapIndex());
  NewHeapObject<RecordsService>(config);
}

void RunRecordsService(RecordsService* service) {
  if (PendingFileRequestCount() != 0) return;
  ServicePlayerRecordsStep();
  DeleteHeapObject(service, 1);
}

void ResetIdTables(uint8_t* block) {
  if (block == nullptr) return;
  StoreBE32(block + 0, 0);
  StoreBE32(block + 4, 0);
  for (int32_t i = 0; i < kIdTableSlotWordCount; ++i)
    StoreBE32(block + kIdTableSlotWords + size_t(i) * 4, kIdTableSlotWordReset);
  std::memset(block + kIdTableReserved, 0, kIdTableReservedBytes);
  StoreBE32(block + kIdTableTotal, 0);
  // The id entries, keyed counts and pairs free.
  ConstructItemInventory(block);
  for (size_t i = 0; i < sizeof(kIdTableTailWords) / sizeof(kIdTableTailWords[0]); ++i)
    StoreBE32(block + kIdTableTail + i * 4, kIdTableTailWords[i]);
}

void ResetPairTable(uint8_t* block) {
  if (block == nullptr) return;
  for (int32_t i = 0; i < kPairTablePairCount; ++i) {
    StoreBE16(block + kPairTablePairs + size_t(i) * 4, 0xFFFF);
    StoreBE16(block + kPairTablePairs + size_t(i) * 4 + 2, 0xFFFF);
  }
}

void ApplyRendererParameter(const uint8_t* settings) {
  if (settings == nullptr) return;
  const uint8_t level = settings[kDisplayLevelSettingByte];
  if (level >= std::size(kRendererParamLevels)) return;
  DisplayFloatRoutineA(&gDisplayLevelObject, kRendererParamLevels[level]);
  SetDisplayFlagA(&gDisplayLevelObject);
}

void ApplySettingsPercentages(const uint8_t* settings) {
  if (settings == nullptr || gRecordsServiceHooks.setPercentSlot == nullptr) return;
  for (uint32_t slot = 0; slot < 4; ++slot)
    gRecordsServiceHooks.setPercentSlot(slot, ScaledPercent(settings[kPercentSettingBytes[slot]]));
}

void ServicePlayerRecordsStep() {
  uint8_t* statics = GetRecordStoreStatics();
  uint8_t settings[MatchSettingsLayout::kSize] = {};
  if (statics != nullptr)
    std::memcpy(settings, statics + RecordStaticsLayout::kDefaultSettings, sizeof settings);
  ApplyRendererParameter(settings);
  ApplySettingsPercentages(settings);
  if (statics != nullptr) ClearRecordSelection(statics + RecordStoreInitLayout::kRememberedPair);
  ResetIdTables(GetRecordStoreBase());
  for (int32_t i = 0; i < records_data::kPlayerRecordCount; ++i) ResetPlayerRecord(GetPlayerRecord(i));
  if (statics != nullptr) ResetPairTable(statics + kPairTableBlock);
  const GameStateDataObject* data =
      gRecordsServiceHooks.gameStateData != nullptr ? gRecordsServiceHooks.gameStateData() : nullptr;
  if (data != nullptr) {
    BuildTableSlotItems();
    AddGameStateEntries(GetRecordStoreBase(), data);
  }
}

namespace {

// The list's items, or none for a missing list or a count of 0 or less.
int32_t ListItemCount(const GameStateDataList* list) {
  return list != nullptr && list->items != nullptr && list->count > 0 ? list->count : 0;
}

}  // namespace

void AddGameStateEntries(uint8_t* block, const GameStateDataObject* data) {
  if (block == nullptr || data == nullptr) return;
  for (int32_t k = 0; k < ListItemCount(data->listA); ++k) {
    const uint32_t* item = data->listA->items + 2 * size_t(k);
    AddIdEntry(block, uint16_t(item[0]), uint16_t(item[1]), 0, 0);
  }
  // Key 0 always holds one of the keyed counts.
  AddWordEntryAmount(block, CountedItemEntry{0, 0});
  for (int32_t k = 0; k < ListItemCount(data->listB); ++k) {
    const uint32_t* item = data->listB->items + 2 * size_t(k);
    const uint32_t count = std::min<uint32_t>(item[1], kCountedItemMax);
    AddWordEntryAmount(block, CountedItemEntry{uint16_t(item[0]), uint16_t(count)});
  }
  for (int32_t k = 0; k < ListItemCount(data->listC); ++k) {
    const uint32_t* item = data->listC->items + 2 * size_t(k);
    FindOrAddOwnedPair(block, uint16_t(item[0]), uint16_t(item[1]));
  }
  if (data->total != nullptr && data->total->array != nullptr) {
    const int32_t total = std::clamp(data->total->array[0], 0, kIdTableTotalMax);
    StoreBE32(block + kIdTableTotal, uint32_t(total));
  }
}
