#include "match/actors/match_data_holder.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_system.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/string_utils.h"
#include "match/scene_data.h"

SharedRecord* SharedRecordA = nullptr;
SharedRecord* SharedRecordB = nullptr;
SharedRecord* SharedRecordC = nullptr;
MatchDataHolder* gMatchDataHolder = nullptr;

namespace {

constexpr uint32_t kNameBytes = 16;

SharedRecord* NewSharedRecord() {
  auto* record = static_cast<SharedRecord*>(HeapNew1(sizeof(SharedRecord)));
  if (record != nullptr) std::memset(record->bytes, 0, kSharedRecordClearedBytes);
  return record;
}

void FreeShared(SharedRecord*& record) {
  HeapDelete(record);
  record = nullptr;
}

// Extracts pack key `key` into *slot when the pack holds it with data (a
// missing or empty entry leaves *slot as it is); registers the table with
// `registerTable`. A table still held in *slot is unregistered and freed
// first, so a later pack of a chain does not lose it.
void ExtractTable(const PachHandle* pack, uint32_t key, uint8_t** slot, uint32_t entry,
                  int32_t (*registerTable)(LoadedTableSet*, const uint8_t*, uint32_t, uint32_t),
                  void (*unregisterTable)(LoadedTableSet*, const uint8_t*, uint32_t)) {
  const int32_t index = PachFindEntry(pack, key);
  if (index == -1) return;
  const uint32_t size = PachEntryUnpackedSize(pack, index);
  if (size == 0) return;
  if (*slot != nullptr) {
    unregisterTable(gLoadedTableSet, nullptr, entry);
    HeapFree(*slot, kAllocPlain);
  }
  *slot = PachExtractEntry(pack, index);
  if (*slot != nullptr) registerTable(gLoadedTableSet, *slot, size, entry);
}

}  // namespace

MatchDataHolder* ConstructMatchDataHolder(MatchDataHolder* holder) {
  if (holder == nullptr) return nullptr;
  for (uint32_t i = 0; i < kMatchDataTables; ++i) {
    holder->tablesA[i] = nullptr;
    holder->tablesB[i] = nullptr;
  }
  holder->extraData = nullptr;
  holder->done.store(0, std::memory_order_relaxed);
  SharedRecordA = NewSharedRecord();
  SharedRecordB = NewSharedRecord();
  gLoadedTableSet = ConstructLoadedTableSet(static_cast<LoadedTableSet*>(HeapNew1(sizeof(LoadedTableSet))));
  SharedRecordC = NewSharedRecord();
  return holder;
}

void ReleaseItemList(MatchDataHolder* holder) {
  if (holder == nullptr) return;
  for (uint32_t i = 0; i < kMatchDataTables; ++i) {
    if (holder->tablesA[i] != nullptr) {
      ClearTableEntryA(gLoadedTableSet, nullptr, i);
      HeapFree(holder->tablesA[i], kAllocPlain);
      holder->tablesA[i] = nullptr;
    }
    if (holder->tablesB[i] != nullptr) {
      ClearTableEntryB(gLoadedTableSet, nullptr, i);
      HeapFree(holder->tablesB[i], kAllocPlain);
      holder->tablesB[i] = nullptr;
    }
  }
  if (holder->extraData != nullptr) {
    HeapFree(holder->extraData, kAllocPlain);
    holder->extraData = nullptr;
  }
  holder->done.store(0, std::memory_order_release);
}

void DestroyMatchDataShared() {
  FreeShared(SharedRecordA);
  FreeShared(SharedRecordB);
  HeapDelete(gLoadedTableSet);
  gLoadedTableSet = nullptr;
  FreeShared(SharedRecordC);
}

StagedPackLoader::StagedPackLoader(MatchDataHolder* holder, uint32_t number, uint32_t carryA, uint32_t carryB,
                                   int32_t startVariant, uint32_t variantFlag)
    : holder(holder),
      number(number),
      firstNumber(number),
      variant(startVariant),
      variantFlag(variantFlag),
      carryA(carryA),
      carryB(carryB) {
  char name[kNameBytes] = {};
  FormatString(name, sizeof name, scene_data::kMatchPackPlainFormat, number);
  if (this->variantFlag == 1) {
    bool found = false;
    while (this->variant <= scene_data::kLastMatchPackVariant) {
      if (this->variant >= 0) {
        char variantName[kNameBytes] = {};
        FormatString(variantName, sizeof variantName, scene_data::kMatchPackVariantFormat,
                     uint32_t(this->variant));
        if (LookupFileByName(variantName, nullptr) != 0) {
          std::memcpy(name, variantName, sizeof name);
          found = true;
          break;
        }
      }
      ++this->variant;
    }
    if (!found) this->variantFlag = 0;
    ++this->variant;
  }
  ResourceHandleLoad(this, name, nullptr);
}

StagedPackLoader::~StagedPackLoader() { ResourceHandleDestroy(this); }

uint32_t StagedPackLoader::OnData(uint8_t* buffer, uint32_t size) {
  return StagedPackLoaderOnLoaded(this, buffer, size);
}

StagedPackLoader* ConstructStagedPackLoader(void* memory, MatchDataHolder* holder, uint32_t number,
                                            uint32_t carryA, uint32_t carryB, int32_t startVariant,
                                            uint32_t variantFlag) {
  if (memory == nullptr) return nullptr;
  return new (memory) StagedPackLoader(holder, number, carryA, carryB, startVariant, variantFlag);
}

void ExtractMatchDataTables(MatchDataHolder* holder, const PachHandle* pack) {
  if (holder == nullptr || pack == nullptr) return;
  for (uint32_t key = 0; key < scene_data::kMatchPackTableKeys; ++key)
    ExtractTable(pack, key, &holder->tablesA[key], key, &SetTableEntryA, &ClearTableEntryA);
  ExtractTable(pack, scene_data::kMatchPackKeyB, &holder->tablesB[0], 0, &SetTableEntryB, &ClearTableEntryB);
}

uint32_t StagedPackLoaderOnLoaded(StagedPackLoader* loader, uint8_t* data, uint32_t size) {
  if (loader == nullptr) return 0;
  MatchDataHolder* holder = loader->holder;
  if (data == nullptr) {
    // Nothing arrived: the chain of numbered files ends here, and a file of
    // number 0 leaves the holder done with what it has, so that the creator
    // does not ask for the missing file again every time.
    if (loader->number == 0 && holder != nullptr) holder->done.store(1, std::memory_order_release);
    return 0;
  }
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  {
    ScopedThreadHeap heap(scene_data::kMatchDataHeap);
    ExtractMatchDataTables(holder, &pack);
    if (loader->number == 0) {
      if (holder != nullptr) holder->done.store(1, std::memory_order_release);
    } else if (loader->variantFlag != 0) {
      ConstructStagedPackLoader(HeapNew1(sizeof(StagedPackLoader)), holder, loader->firstNumber,
                                loader->carryA, loader->carryB, loader->variant, loader->variantFlag);
    } else {
      ConstructStagedPackLoader(HeapNew1(sizeof(StagedPackLoader)), holder, loader->number + 1,
                                loader->carryA, loader->carryB, 0, 0);
    }
  }
  PachRelease(&pack);
  if (loader->ownsLoadedBuffer != 0) HeapFree(data, kAllocPlain);
  return 0;
}

StagedPackLoader* DestroyStagedPackLoader(StagedPackLoader* loader, uint32_t flags) {
  return DeleteHeapObject(loader, flags);
}

void EnsureAuxObject36() {
  MatchDataHolder* holder = gMatchDataHolder;
  if (holder == nullptr || holder->done.load(std::memory_order_acquire) != 0) return;
  ReleaseItemList(holder);
  ScopedThreadHeap heap(LastHeapIndex());
  HeapStateSave mode;
  EnterTopAllocScope(&mode);
  void* memory = HeapNew1(sizeof(StagedPackLoader));
  LeaveAllocScope(&mode);
  ConstructStagedPackLoader(memory, holder, 0, 0, 0, 0, 1);
}
