/*
 * Loads match data packs, unpacks them into tables and key-stream blocks that the holder owns, and
 * makes these reachable through global pointers. EnsureStagedPackLoader empties the holder and
 * starts a loader; when its file arrives, OnData has the pack extracted and then either marks the
 * holder done or starts the next loader of a chain. AttachKeyStreamBanks puts the key-stream
 * blocks into the shared motion records, and does nothing until the holder is done. Teardown runs
 * the other way round: pointers are cleared or detached before the memory behind them is freed.
 */
#include "match/actors/match_data_holder.h"

#include <cstring>
#include <iterator>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_system.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/string_utils.h"
#include "match/match_scene_data.h"

// A, B and C belong to key-stream banks 0, 1 and 2, in that order. Each can be null when its
// allocation failed, and the code below tests for that.
SharedRecord* SharedRecordA = nullptr;
SharedRecord* SharedRecordB = nullptr;
SharedRecord* SharedRecordC = nullptr;
MatchDataHolder* gMatchDataHolder = nullptr;

namespace {

// Both name buffers in the loader's constructor have this size, which lets one be copied whole
// over the other.
constexpr uint32_t kNameBytes = 16;

SharedRecord* NewSharedRecord() {
  void* memory = NewObjectBlock(sizeof(SharedRecord));
  if (memory == nullptr) return nullptr;
  auto* record = new (memory) SharedRecord;
  record->table = MotionTable{};  // no bank loaded yet
  return record;
}

const MotionTable* TableOf(const SharedRecord* record) {
  return record != nullptr ? &record->table : nullptr;
}

// The records' tables as the motion code reads them.
void PublishSharedTables() {
  // Record A serves twice, as the default table and as bank 0. A missing record is published as
  // null, not as the address of a member inside a null record.
  DefaultMotionTable = SharedRecordA != nullptr ? &SharedRecordA->table : nullptr;
  SharedRecord* records[kKeyStreamBankCount] = {SharedRecordA, SharedRecordB, SharedRecordC};
  for (uint32_t i = 0; i < kKeyStreamBankCount; ++i)
    gKeyStreamBanks[i] = records[i] != nullptr ? &records[i]->table : nullptr;
}

// Clears the published pointers to this record's table before the block goes, and leaves pointers
// to other tables alone. The global passed in becomes null, so a second call does nothing.
void FreeShared(SharedRecord*& record) {
  if (record == nullptr) return;
  const MotionTable* table = TableOf(record);
  if (DefaultMotionTable == table) DefaultMotionTable = nullptr;
  for (MotionTable*& bank : gKeyStreamBanks)
    if (bank == table) bank = nullptr;
  HeapDelete(record);
  record = nullptr;
}

// The banks of the shared records' key-stream blocks, by record.
MotionBank gKeyStreamBankViews[kKeyStreamBankCount];

// The array is rebuilt on each call because the globals change. `i` must be below
// kKeyStreamBankCount.
SharedRecord* RecordOf(uint32_t i) {
  SharedRecord* records[kKeyStreamBankCount] = {SharedRecordA, SharedRecordB, SharedRecordC};
  return records[i];
}

// Takes the loaded banks off the records' tables (readers run on the game
// thread, as this does).
void DetachKeyStreamBanks() {
  for (uint32_t i = 0; i < kKeyStreamBankCount; ++i) {
    SharedRecord* record = RecordOf(i);
    // The view's address is the mark that the bank was attached here; a bank that came from
    // elsewhere stays in place.
    if (record != nullptr && record->table.banks[0] == &gKeyStreamBankViews[i])
      record->table.banks[0] = nullptr;
    // Emptied even when no record held it, so that no view refers to a block the caller frees
    // next.
    gKeyStreamBankViews[i] = MotionBank{};
  }
}

// The tables object the holder made; published in gPackedRecordTables only
// while a completed load is attached.
PackedRecordTables* gHolderTables = nullptr;

using AttachFn = void (*)(PackedRecordTables*, ByteView, uint32_t);
using DetachFn = void (*)(PackedRecordTables*, uint32_t);

// Setting an empty view is how a block table is removed. The wrapper gives that call the signature
// of DetachFn.
void DetachBlock(PackedRecordTables* tables, uint32_t slot) { SetBlockTable(tables, ByteView(), slot); }

// Extracts pack key `key` into *slot when the pack holds it with data (a
// missing or empty entry leaves *slot as it is) and attaches it as table
// `entry`. A table still held in *slot is detached and freed first, so a
// later pack of a chain does not lose it. The pack is outside data: a table
// shorter than the header it is read behind is held but not attached.
void ExtractTable(const PachHandle* pack, uint32_t key, uint8_t** slot, uint32_t entry, uint32_t headerBytes,
                  AttachFn attach, DetachFn detach) {
  const int32_t index = PachFindEntry(pack, key);
  if (index == -1) return;
  const uint32_t size = PachEntryUnpackedSize(pack, index);
  if (size == 0) return;
  if (*slot != nullptr) {
    // Done while the old block still exists, so the tables do not point at freed memory in
    // between.
    detach(gHolderTables, entry);
    HeapFree(*slot, kAllocPlain);
  }
  *slot = PachExtractEntry(pack, index);
  // After a failed extraction the slot is null, and an older table that stood there is already
  // detached.
  if (*slot == nullptr) return;
  if (size < headerBytes) {
    EngineLog().warn("match data: table {} of {} bytes is shorter than its {}-byte header; not attached", key,
                     size, headerBytes);
    return;
  }
  attach(gHolderTables, ByteView(*slot, size), entry);
}

PackedRecordTables* NewRecordTables() {
  void* memory = NewObjectBlock(sizeof(PackedRecordTables));
  if (memory == nullptr) return nullptr;
  auto* tables = new (memory) PackedRecordTables();
  ConstructPackedRecordTables(tables);
  return tables;
}

}  // namespace

// Overwrites the holder's pointers and the globals without freeing what they held, so it is meant
// for a fresh holder, with no shared records alive.
MatchDataHolder* ConstructMatchDataHolder(MatchDataHolder* holder) {
  if (holder == nullptr) return nullptr;
  for (uint32_t i = 0; i < kMatchDataTables; ++i) {
    holder->tablesA[i] = nullptr;
    holder->tablesB[i] = nullptr;
  }
  holder->extraData = nullptr;
  for (uint32_t i = 0; i < kKeyStreamBankCount; ++i) {
    holder->keyStreamBlocks[i] = nullptr;
    holder->keyStreamSizes[i] = 0;
  }
  holder->done.store(0, std::memory_order_relaxed);
  SharedRecordA = NewSharedRecord();
  SharedRecordB = NewSharedRecord();
  gHolderTables = NewRecordTables();
  SharedRecordC = NewSharedRecord();
  PublishSharedTables();
  return holder;
}

// Returns the tables whether or not a load has completed, unlike gPackedRecordTables. Null before
// construction, after DestroyMatchDataShared, and when the allocation failed.
PackedRecordTables* HolderRecordTables() { return gHolderTables; }

// Empties the holder for another load; the shared records and the tables object live on. On an
// empty holder it frees nothing.
void ReleaseItemList(MatchDataHolder* holder) {
  if (holder == nullptr) return;
  // Readers stop seeing the tables before their blocks go.
  if (gPackedRecordTables.load(std::memory_order_relaxed) == gHolderTables)
    gPackedRecordTables.store(nullptr, std::memory_order_release);
  for (uint32_t i = 0; i < kMatchDataTables; ++i) {
    if (holder->tablesA[i] != nullptr) {
      DetachBlock(gHolderTables, i);
      HeapFree(holder->tablesA[i], kAllocPlain);
      holder->tablesA[i] = nullptr;
    }
    if (holder->tablesB[i] != nullptr) {
      ClearBareTable(gHolderTables, i);
      HeapFree(holder->tablesB[i], kAllocPlain);
      holder->tablesB[i] = nullptr;
    }
  }
  if (holder->extraData != nullptr) {
    HeapFree(holder->extraData, kAllocPlain);
    holder->extraData = nullptr;
  }
  // The records let go of their banks first, since the views were filled from the blocks freed
  // below.
  DetachKeyStreamBanks();
  for (uint32_t i = 0; i < kKeyStreamBankCount; ++i) {
    if (holder->keyStreamBlocks[i] != nullptr) HeapFree(holder->keyStreamBlocks[i], kAllocPlain);
    holder->keyStreamBlocks[i] = nullptr;
    holder->keyStreamSizes[i] = 0;
  }
  // With 0 here, EnsureStagedPackLoader will load again and AttachKeyStreamBanks does nothing.
  holder->done.store(0, std::memory_order_release);
}

// Frees the globals in the order they were made: A, B, the tables object, C. The holder's own
// blocks are left to ReleaseItemList, which detaches them through gHolderTables and so belongs
// before this call.
void DestroyMatchDataShared() {
  // Needs the records still in place to take the banks off them.
  DetachKeyStreamBanks();
  FreeShared(SharedRecordA);
  FreeShared(SharedRecordB);
  if (gHolderTables != nullptr) {
    if (gPackedRecordTables.load(std::memory_order_relaxed) == gHolderTables)
      gPackedRecordTables.store(nullptr, std::memory_order_release);
    gHolderTables->~PackedRecordTables();
    HeapDelete(gHolderTables);
    gHolderTables = nullptr;
  }
  FreeShared(SharedRecordC);
}

// Picks the file name, then starts the load. With the flag at 1 and a start variant of 0, if only
// variant 2 exists, the lookups for 0 and 1 fail, the name of variant 2 is taken and `variant` is
// left at 3.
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
      // A negative start is counted up to 0 without any lookup.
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
    // No variant is left, so the plain name stands. Clearing the flag makes the load handler go on
    // to the next number afterwards.
    if (!found) this->variantFlag = 0;
    // Steps past the file just chosen, so the next loader of the chain does not pick it again.
    ++this->variant;
  }
  // Comes last because the load handler reads the number, variant and flag set above.
  ResourceHandleLoad(this, name, nullptr);
}

StagedPackLoader::~StagedPackLoader() { ResourceHandleDestroy(this); }

uint32_t StagedPackLoader::OnData(uint8_t* buffer, uint32_t size) {
  return StagedPackLoaderOnLoaded(this, buffer, size);
}

StagedPackLoader* ConstructStagedPackLoader(void* memory, MatchDataHolder* holder, uint32_t number,
                                            uint32_t carryA, uint32_t carryB, int32_t startVariant,
                                            uint32_t variantFlag) {
  // A failed allocation arrives here as null: no loader is made and no file is requested.
  if (memory == nullptr) return nullptr;
  return new (memory) StagedPackLoader(holder, number, carryA, carryB, startVariant, variantFlag);
}

// Runs once for each pack of a chain, and repeats are treated in two ways. If two packs both hold
// key 0, tablesA[0] ends up with the later copy, while a key-stream bank found in both stays the
// earlier one.
void ExtractMatchDataTables(MatchDataHolder* holder, const PachHandle* pack) {
  if (holder == nullptr || pack == nullptr) return;
  // The key is also the index into tablesA and the table entry, so kMatchPackTableKeys must not
  // exceed kMatchDataTables.
  for (uint32_t key = 0; key < scene_data::kMatchPackTableKeys; ++key)
    ExtractTable(pack, key, &holder->tablesA[key], key, kPackedSharedHeaderBytes, &AttachBlockTable,
                 &DetachBlock);
  ExtractTable(pack, scene_data::kMatchPackKeyB, &holder->tablesB[0], 0, kPackedBareHeaderBytes,
               &AttachBareTable, &ClearBareTable);
  static_assert(std::size(scene_data::kMatchPackKeyStreamKeys) == kKeyStreamBankCount);
  for (uint32_t i = 0; i < kKeyStreamBankCount; ++i) {
    const int32_t index = PachFindEntry(pack, scene_data::kMatchPackKeyStreamKeys[i]);
    if (index == -1) continue;
    const uint32_t size = PachEntryUnpackedSize(pack, index);
    if (size == 0) continue;
    // The game thread may read a held bank: the first pack of a chain that
    // holds it keeps it (ReleaseItemList frees it before the next chain).
    if (holder->keyStreamBlocks[i] != nullptr) continue;
    holder->keyStreamBlocks[i] = PachExtractEntry(pack, index);
    // A failed extraction leaves a null block with size 0, and a later pack can still fill the
    // bank.
    holder->keyStreamSizes[i] = holder->keyStreamBlocks[i] != nullptr ? size : 0;
  }
}

void AttachKeyStreamBanks(MatchDataHolder* holder) {
  // The acquire pairs with the release store of `done`, which makes the blocks and sizes written
  // before it visible here.
  if (holder == nullptr || holder->done.load(std::memory_order_acquire) == 0) return;
  for (uint32_t i = 0; i < kKeyStreamBankCount; ++i) {
    SharedRecord* record = RecordOf(i);
    if (record == nullptr || holder->keyStreamBlocks[i] == nullptr) continue;
    if (record->table.banks[0] == &gKeyStreamBankViews[i]) continue;  // already attached
    // Filled as a local first, so a block that gives no bank leaves the view in use unchanged.
    MotionBank bank;
    if (!FillSkmySbmyRecord(&bank, ByteView(holder->keyStreamBlocks[i], holder->keyStreamSizes[i]))) {
      EngineLog().warn("match data: " LOGLINE_KEY_STREAM_NO_BANK({}) "; not attached", i);
      continue;
    }
    // The view is complete before the record's table points at it.
    gKeyStreamBankViews[i] = bank;
    record->table.banks[0] = &gKeyStreamBankViews[i];
    EngineLog().debug(LOGLINE_KEY_STREAM_ATTACHED({}) " ({} streams)", i, bank.motionCount);
  }
}

// Handles an arrived file, or a missing one as null data. A chain from number 5 with one variant
// file runs through that variant, the plain file 5, then 6, 7 and so on until a file is missing.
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
    // Covers the extracted blocks and the block of the next loader.
    ScopedThreadHeap heap(scene_data::kMatchDataHeap);
    ExtractMatchDataTables(holder, &pack);
    if (loader->number == 0) {
      // The whole pack is attached: the match reads it from here on.
      if (gHolderTables != nullptr) gPackedRecordTables.store(gHolderTables, std::memory_order_release);
      // Stored after the tables are published, so a reader that sees `done` through an acquire
      // load also sees gPackedRecordTables.
      if (holder != nullptr) holder->done.store(1, std::memory_order_release);
    } else if (loader->variantFlag != 0) {
      // The same number again; `variant` already stands past the file just read.
      ConstructStagedPackLoader(NewObjectBlock(sizeof(StagedPackLoader)), holder, loader->firstNumber,
                                loader->carryA, loader->carryB, loader->variant, loader->variantFlag);
    } else {
      ConstructStagedPackLoader(NewObjectBlock(sizeof(StagedPackLoader)), holder, loader->number + 1,
                                loader->carryA, loader->carryB, 0, 0);
    }
  }
  // The pack was opened on `data`, so it is released before that buffer can be freed.
  PachRelease(&pack);
  if (loader->ownsLoadedBuffer != 0) HeapFree(data, kAllocPlain);
  return 0;
}

StagedPackLoader* DestroyStagedPackLoader(StagedPackLoader* loader, uint32_t flags) {
  return DeleteHeapObject(loader, flags);
}

void EnsureStagedPackLoader() {
  MatchDataHolder* holder = gMatchDataHolder;
  if (holder == nullptr || holder->done.load(std::memory_order_acquire) != 0) return;
  // Also clears what an unfinished earlier attempt left, so extraction starts with empty slots.
  ReleaseItemList(holder);
  ScopedThreadHeap heap(LastHeapIndex());
  // This scope is for the loader's own block and is left before the constructor runs, so it does
  // not govern what the load allocates.
  HeapStateSave mode;
  EnterTopAllocScope(&mode);
  void* memory = NewObjectBlock(sizeof(StagedPackLoader));
  LeaveAllocScope(&mode);
  // Number 0 makes this a single-pack load: the first variant file found from 0 upwards, or else
  // the plain file of number 0. Its arrival marks the holder done instead of starting another
  // loader.
  ConstructStagedPackLoader(memory, holder, 0, 0, 0, 0, 1);
}
