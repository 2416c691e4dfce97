/*
 * Looks records up by id in the blocks whose registry keys sit in the slots, and supplies
 * fallbacks when no block has the id. Selecting a set unloads the old blocks and asks the loader
 * for a pack by file name; the pack's bytes then go through ParseRecordPack, which registers the
 * entries and fills the slots. Lookups miss until a registry is installed and slots are filled.
 * Constructing a locator makes it the global one.
 */
#include "engine/text/record_locator.h"

#include <cstddef>
#include <new>
#include <vector>

#include "base/blob.h"
#include "engine/text/string_utils.h"
#include "engine/text/text_table_data.h"

RecordLocator* gRecordLocator = nullptr;
char DefaultTextBuffer[17];
uint16_t DefaultPairRecord[2];
uint32_t gRecordVariantIndex = 0;

RecordLocator::RecordLocator(uint32_t heap, const char* name, int32_t count, uint32_t spare)
    : itemHeap(heap), slotCount(count), spareWord(spare) {
  // The limit of 16 cuts a longer name so that it fits with its terminator; without it
  // CopyStringSafeN would refuse the name. A null name becomes the empty one.
  CopyStringSafeN(setName, sizeof(setName), name != nullptr ? name : "", sizeof(setName) - 1);
  // A count whose byte size does not fit a 32-bit size fails.
  if (count > 0 && static_cast<uint64_t>(count) * sizeof(int32_t) <= UINT32_MAX) {
    // A failed allocation gives null instead of throwing. slotCount keeps the requested count even
    // then, so code must test slots as well as the index range.
    slots = new (std::nothrow) int32_t[static_cast<size_t>(count)];
    if (slots != nullptr)
      for (int32_t i = 0; i < count; ++i) slots[i] = kNoRecordBlock;
  }
  gRecordLocator = this;
}

RecordLocator::~RecordLocator() {
  // A locator created later may have taken over the global, which then stays.
  if (gRecordLocator == this) gRecordLocator = nullptr;
  delete[] slots;
  slots = nullptr;
  registry = nullptr;
}

int32_t RecordLocator::SlotKey(int32_t index) const {
  if (slots == nullptr || index < 0 || index >= slotCount) return kNoRecordBlock;
  return slots[index];
}

const char* RecordLocator::FindInSlots(uint32_t id) {
  if (registry == nullptr || slots == nullptr) return nullptr;
  for (int32_t i = 0; i < slotCount; ++i) {
    if (slots[i] == kNoRecordBlock) continue;
    // When several blocks hold the id, the lowest slot wins.
    if (const char* record = registry->FindByKey(slots[i], id)) return record;
  }
  return nullptr;
}

const char* RecordLocator::TextOrDefault(uint32_t id) {
  if (const char* text = FindInSlots(id)) return text;
  FormatString(DefaultTextBuffer, sizeof(DefaultTextBuffer), "%s", kTextFallbackText);
  return DefaultTextBuffer;
}

const char* RecordLocator::FindRecord(uint32_t id) { return FindInSlots(id); }

uint32_t RecordLocator::HasRecord(uint32_t id) { return FindInSlots(id) != nullptr ? 1 : 0; }

const void* RecordLocator::PairOrDefault(uint32_t id) {
  if (const char* record = FindInSlots(id)) return record;
  DefaultPairRecord[0] = 32;
  DefaultPairRecord[1] = 0;
  return DefaultPairRecord;
}

uint8_t RecordLocator::KindByteById(uint32_t id) {
  if (registry == nullptr || slots == nullptr) return kNoRecordKind;
  // Unlike FindInSlots, this stops at the first occupied slot, even if a later block holds the id.
  for (int32_t i = 0; i < slotCount; ++i)
    if (slots[i] != kNoRecordBlock) return registry->ScanByKey(slots[i], id);
  return kNoRecordKind;
}

uint32_t RecordLocator::ServesId(uint32_t) { return 1; }

void RecordLocator::ReleaseRecordSets() {
  if (slots != nullptr) {
    for (int32_t i = 0; i < slotCount; ++i) {
      if (slots[i] == kNoRecordBlock) continue;
      if (registry != nullptr) registry->InvokeByKey(slots[i]);
      slots[i] = kNoRecordBlock;
    }
  }
  // Forgetting the set lets the next SelectRecordSet load the same set again instead of returning
  // early.
  setIndex = -1;
}

void RecordLocator::SelectRecordSet(int32_t set, int32_t heap) {
  const uint32_t v = gRecordVariantIndex;
  if (v == variant && set == setIndex) return;
  ReleaseRecordSets();
  const uint32_t h = heap == -1 ? itemHeap : static_cast<uint32_t>(heap);
  char fileName[16];
  // The name may have at most 15 characters. FormatString answers -1 for a longer one, and the
  // empty name then skips the load.
  if (FormatString(fileName, sizeof(fileName), kRecordPackNameFormat, setName, set, v) < 0) fileName[0] = 0;
  if (loader != nullptr && fileName[0] != 0) loader->Load(this, fileName);
  variant = v;
  setIndex = set;
  selectedHeap = h;
}

uint32_t RecordLocator::ParseRecordPack(const uint8_t* data, uint32_t size) {
  if (registry == nullptr || slots == nullptr || slotCount <= 0) return 0;
  ByteView view(data, size);
  // Data without the "PACH" tag is taken as a single entry.
  uint32_t count = 1;
  if (size >= 4 && data[0] == 'P' && data[1] == 'A' && data[2] == 'C' && data[3] == 'H')
    count = view.LE32(4).value_or(0);
  std::vector<int32_t> filled(slots, slots + slotCount);
  for (uint32_t i = 0; i < count && i <= INT32_MAX; ++i) {
    uint16_t entryKey = 0;
    int32_t key = registry->AddPackEntry(data, size, static_cast<int32_t>(i), itemHeap, &entryKey);
    if (key == kNoRecordBlock) break;  // the pack ends short of its count
    // An entry naming a slot the locator does not have is unloaded again.
    if (entryKey >= slotCount) {
      registry->InvokeByKey(key);
      continue;
    }
    // When two entries name the same slot the later one wins, and the block it displaces is
    // unloaded.
    if (filled[entryKey] != kNoRecordBlock) registry->InvokeByKey(filled[entryKey]);
    filled[entryKey] = key;
  }
  for (int32_t i = 0; i < slotCount; ++i) slots[i] = filled[static_cast<size_t>(i)];
  return 0;
}

uint32_t IsRecordLocatorReady() {
  RecordLocator* locator = gRecordLocator;
  if (locator == nullptr || locator->loader == nullptr) return 0;
  if (locator->loader->Loaded() == 0) return 0;
  // The conditional covers the whole || expression, so without a registry the loader's answer is
  // enough.
  return locator->registry == nullptr || locator->registry->AllItemsReady() != 0 ? 1 : 0;
}
