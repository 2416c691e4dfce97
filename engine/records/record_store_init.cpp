/*
 * Brings a newly created record store to its start state by writing free markers, zeros and
 * default settings into its blocks in place. RunRecordStoreInitialisers drives the sequence and
 * looks up the inventory and statics; the smaller constructors each fill one area and can also be
 * called alone. Free ids are written as 0xFFFF, since 0 would read as an ordinary value. Running
 * the sequence again overwrites whatever those blocks held.
 */
#include "engine/records/record_store_init.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "base/blob.h"
#include "engine/foundation/heap_new.h"
#include "engine/records/match_settings.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_selection.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/records_data.h"
#include "engine/records/state_records.h"

namespace {

static_assert(RecordStoreInitLayout::kItemEntries == RecordStoreBaseLayout::kIdEntries);
static_assert(RecordStoreInitLayout::kItemEntrySize == RecordStoreBaseLayout::kIdEntrySize);
// The entry tables must touch without a gap: 96 + 1000 * 8 = 8096 here, then 8096 + 5 * 4 = 8116
// for the pairs.
static_assert(RecordStoreInitLayout::kCountedEntries ==
              RecordStoreInitLayout::kItemEntries +
                  RecordStoreInitLayout::kItemEntryCount * RecordStoreInitLayout::kItemEntrySize);
static_assert(RecordStoreInitLayout::kPairEntries ==
              RecordStoreInitLayout::kCountedEntries +
                  RecordStoreInitLayout::kCountedEntryCount * RecordStoreInitLayout::kSmallEntrySize);
static_assert(RecordStoreInitLayout::kPairEntries +
                  RecordStoreInitLayout::kPairEntryCount * RecordStoreInitLayout::kSmallEntrySize <=
              RecordStoreBaseLayout::kSize);
// Both blocks of the statics lie past the fields the record store names.
static_assert(RecordStoreInitLayout::kRememberedPair >=
              RecordStaticsLayout::kCompactDefaults + CompactSettingsLayout::kSize);
// The selection ends at 3348 + 168 = 3516, below the registry at 3532, so clearing it cannot reach
// the registry's entries.
static_assert(RecordStoreInitLayout::kRememberedPair + RecordStoreInitLayout::kRememberedPairSize <=
              RecordStoreInitLayout::kObtainedItems);
static_assert(RecordStoreInitLayout::kObtainedItems +
                  RecordStoreInitLayout::kObtainedItemCount * RecordStoreInitLayout::kSmallEntrySize <=
              RecordStaticsLayout::kSize);

// Shared by the whole process, not by one store, so it stays true when a later store is
// initialised.
std::atomic<bool> gStaticsExitRegistered{false};

}  // namespace

// Walks the three tables by their own strides and writes only their entries. The balance at byte
// 92 and the level rows from byte 8516 lie outside these loops, so this call gives them no value.
void ConstructItemInventory(uint8_t* inventory) {
  if (!inventory) return;
  for (int32_t i = 0; i < RecordStoreInitLayout::kItemEntryCount; ++i) {
    uint8_t* e =
        inventory + RecordStoreInitLayout::kItemEntries + size_t(i) * RecordStoreInitLayout::kItemEntrySize;
    StoreBE16(e + 0, 0xFFFF);
    StoreBE16(e + 2, 0xFFFF);
    StoreBE16(e + 4, 0);
    StoreBE16(e + 6, 0);
  }
  for (int32_t k = 0; k < RecordStoreInitLayout::kCountedEntryCount; ++k) {
    uint8_t* e = inventory + RecordStoreInitLayout::kCountedEntries +
                 size_t(k) * RecordStoreInitLayout::kSmallEntrySize;
    StoreBE16(e + 0, 0xFFFF);
    StoreBE16(e + 2, 0);
  }
  for (int32_t k = 0; k < RecordStoreInitLayout::kPairEntryCount; ++k) {
    uint8_t* e =
        inventory + RecordStoreInitLayout::kPairEntries + size_t(k) * RecordStoreInitLayout::kSmallEntrySize;
    StoreBE16(e + 0, 0xFFFF);
    StoreBE16(e + 2, 0xFFFF);
  }
}

// Stops at the first record that cannot be obtained, leaving it and the later ones untouched.
void ConstructPlayerRecordArray() {
  for (int32_t n = 0; n < records_data::kPlayerRecordCount; ++n) {
    uint8_t* record = GetPlayerRecord(n);
    if (!record) return;
    ResetSlotTable(record + PlayerRecordLayout::kSlotEntries);
    ResetPlayerRecord(record);
  }
}

void ConstructRecordStoreSideBlocks() {
  ConstructColourSets(GetColourSets());
  uint8_t* records = GetPlayerStateRecords();
  // Each state record starts 1748 bytes after the last, so record 6 begins at byte 10488.
  for (int32_t n = 0; n < PlayerStateRecordLayout::kCount; ++n)
    InitPlayerStateRecord(records + size_t(n) * PlayerStateRecordLayout::kSize);
}

// Writes the same four values as the item loop in ConstructItemInventory; a change to the free
// form of an item has to be made in both places.
void RecordElementInit(void* element) {
  uint8_t* e = static_cast<uint8_t*>(element);
  StoreBE16(e + 0, 0xFFFF);
  StoreBE16(e + 2, 0xFFFF);
  StoreBE16(e + 4, 0);
  StoreBE16(e + 6, 0);
}

// Covers the full 64 KB, which is 8192 elements of 8 bytes, through the callback above.
void ConstructRecordElementBlock() {
  ArrayElementIterator(GetRecordElementBlock(), uint32_t(RecordElementBlockLayout::kElementSize),
                       RecordElementBlockLayout::kElementCount, RecordElementInit);
}

void ObtainedItemElementInit(void* element) {
  uint8_t* e = static_cast<uint8_t*>(element);
  StoreBE16(e + 0, 0xFFFF);
  StoreBE16(e + 2, 0xFFFF);
}

void RecordStoreStaticsExit() {}

void RunRecordStoreInitialisers() {
  uint8_t* inventory = GetRecordStoreBase();
  uint8_t* statics = GetRecordStoreStatics();
  // Both pointers are checked before the first write, so a missing one leaves every block
  // untouched.
  if (!inventory || !statics) return;
  ConstructItemInventory(inventory);
  ConstructPlayerRecordArray();
  ConstructRecordStoreSideBlocks();
  ConstructRecordElementBlock();
  ClearRecordSelection(statics + RecordStoreInitLayout::kRememberedPair);
  // The game's default options until the id-records pack or a saved game
  // gives others: the records byte among them asks for the save of changed
  // records.
  uint8_t* defaults = statics + RecordStaticsLayout::kDefaultSettings;
  FillDefaultRecord(defaults, 1);
  // Must follow FillDefaultRecord, because it takes the record just filled as its input.
  MakeCompactSettings(statics + RecordStaticsLayout::kCompactDefaults, defaults);
  ArrayElementIterator(statics + RecordStoreInitLayout::kObtainedItems,
                       uint32_t(RecordStoreInitLayout::kSmallEntrySize),
                       RecordStoreInitLayout::kObtainedItemCount, ObtainedItemElementInit);
  // exchange returns the earlier value, so only the first caller registers the function, even if
  // two threads arrive together. Without the flag, each run would add another exit entry.
  if (!gStaticsExitRegistered.exchange(true)) std::atexit(RecordStoreStaticsExit);
}
