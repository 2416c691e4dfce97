/*
 * Unpacks two resource files into lookup tables and answers queries by item key. Delivered bytes
 * reach OnData, which hands them to the matching load function; that opens the pack, takes entry 0
 * and fills either the record array or the graphics elements with a parallel array of keys. The
 * query functions share two small searches, so the first match wins in both tables. They accept a
 * null table or set and answer with a fallback instead of failing, which lets callers ask before a
 * load has finished.
 */
#include "screens/set_b/catalogue/item_resources.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "render/resources/graphics_resource.h"
#include "screens/set_b/set_b_data.h"

namespace sbd = set_b_data;

namespace {

// The record file's header: the record count and two 16-bit words.
constexpr uint32_t kRecordFileHeader = 8;

// A linear scan, so of two records with the same key the lower position wins. The pointer leads
// into the table's own array and is good only until the next load or the table's destruction.
const TitleStorageRecord* FirstRecordWithKey(const ItemRecordTable* t, uint32_t key) {
  if (t == nullptr || t->records == nullptr) return nullptr;
  for (uint32_t i = 0; i < t->recordCount && i < kItemRecordNone; ++i)
    if (t->records[i].key == key) return &t->records[i];
  return nullptr;
}

// Reads the file into the table; false (the table left as it was) when the
// file's count cannot be held by its bytes or the table.
bool ReadRecordFile(ItemRecordTable* t, ByteView file) {
  const auto count = file.LE32(0);
  const auto headerA = file.LE16(4), headerB = file.LE16(6);
  if (!count || !headerA || !headerB) return false;
  // The limit is tested before any size is computed, so the 32-bit product in the allocation below
  // cannot overflow.
  if (*count > sbd::kItemRecordsMax) return false;
  // With 32-byte records, a count of 3 needs 8 + 3 * 32 = 104 bytes in the file. A count of 0
  // passes and gives an empty table.
  if (!file.Has(kRecordFileHeader, size_t(*count) * kTitleStorageRecordBytes)) return false;
  TitleStorageRecord* records = nullptr;
  if (*count != 0) {
    records = static_cast<TitleStorageRecord*>(
        AllocHeapBlock(*count * uint32_t(sizeof(TitleStorageRecord)), kAllocArray));
    if (records == nullptr) return false;
    for (uint32_t i = 0; i < *count; ++i) {
      records[i] = TitleStorageRecord{};
      const auto bytes = file.Sub(kRecordFileHeader + i * kTitleStorageRecordBytes, kTitleStorageRecordBytes);
      if (bytes) ConvertTitleStorageRecord(*bytes, &records[i]);
    }
  }
  // The old array goes only now, when the new one is complete, so each early return above leaves
  // the table usable.
  if (t->records != nullptr) HeapFree(t->records, kAllocArray);
  t->records = records;
  t->recordCount = *count;
  t->headerA = *headerA;
  t->headerB = *headerB;
  return true;
}

// `out` is written on every path, with the empty reference when the position is out of range, so a
// caller never keeps a stale handle.
void* GraphicsAt(HandleRef* out, const ItemGraphicsSet* s, int32_t position) {
  HandleRef r{0, nullptr};
  const GraphicsResource* g = s != nullptr ? s->graphics : nullptr;
  // An empty set answers an empty reference, not element 0 of nothing.
  if (g != nullptr && g->refs != nullptr && position >= 0 && position < g->refCount) r = g->refs[position];
  if (out != nullptr) *out = r;
  return r.object;
}

// An unknown key answers 0, the same as a match at element 0; callers cannot tell the two apart.
// GraphicsAt still checks the position, which covers a set with no elements.
int32_t PositionOfKey(const ItemGraphicsSet* s, uint32_t key) {
  if (s == nullptr || s->keys == nullptr) return 0;
  for (int32_t v = 0; v < s->keyCount; ++v)
    if (s->keys[v] == key) return v;
  return 0;
}

}  // namespace

ItemRecordTable::ItemRecordTable() = default;

ItemRecordTable::~ItemRecordTable() {
  if (records != nullptr) HeapFree(records, kAllocArray);
  records = nullptr;
}

uint32_t ItemRecordTable::OnData(uint8_t* buffer, uint32_t size) {
  ItemRecordTableLoad(this, buffer, size);
  // The buffer may be freed only after the load, which reads the pack straight from it.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

void ItemRecordTableLoad(ItemRecordTable* t, const uint8_t* data, uint32_t size) {
  if (t == nullptr || data == nullptr) return;
  // The records allocated during the load outlive this call, so the heap is switched for the whole
  // scope.
  ScopedThreadHeap heap{LastHeapIndex()};
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  const int32_t index = PachFindEntry(&pack, 0);
  if (index >= 0 && PachEntryData(&pack, index) != nullptr) {
    const uint32_t bytes = PachEntryUnpackedSize(&pack, index);
    if (uint8_t* file = PachExtractEntry(&pack, index)) {
      // Only a refused file empties the table. When the entry is missing or cannot be extracted,
      // the earlier records stay.
      if (!ReadRecordFile(t, ByteView(file, bytes))) {
        // A file that does not hold what it claims leaves no records.
        if (t->records != nullptr) HeapFree(t->records, kAllocArray);
        t->records = nullptr;
        t->recordCount = 0;
      }
      HeapFree(file, kAllocPlain);
    }
  }
  PachRelease(&pack);
}

void LoadItemRecordTable(ItemRecordTable* t) {
  if (t != nullptr) ResourceHandleLoad(t, sbd::kItemRecordTableName, nullptr);
}

int32_t ItemRecordTableContains(const ItemRecordTable* t, uint32_t key) {
  return FirstRecordWithKey(t, key) != nullptr ? 1 : 0;
}

// A stored 9999 looks the same as a missing record or a `k` outside 0 to 11.
uint16_t ItemRecordValue(const ItemRecordTable* t, uint32_t key, int32_t k) {
  const TitleStorageRecord* r = FirstRecordWithKey(t, key);
  if (r == nullptr || k < 0 || k >= 12) return uint16_t(kItemRecordNone);
  return r->values[k];
}

// A missing record gives 0, but a record without a last value gives 9999, so ask
// ItemRecordHasLastValue before using the number.
uint16_t ItemRecordLastValue(const ItemRecordTable* t, uint32_t key) {
  const TitleStorageRecord* r = FirstRecordWithKey(t, key);
  return r != nullptr ? r->last : 0;
}

int32_t ItemRecordHasLastValue(const ItemRecordTable* t, uint32_t key) {
  const TitleStorageRecord* r = FirstRecordWithKey(t, key);
  return r != nullptr && r->last != kItemRecordNone ? 1 : 0;
}

ItemGraphicsSet::ItemGraphicsSet() {
  ScopedThreadHeap heap{LastHeapIndex()};
  graphics = NewHeapObject<GraphicsResource>();
}

ItemGraphicsSet::~ItemGraphicsSet() {
  if (keys != nullptr) HeapFree(keys, kAllocArray);
  keys = nullptr;
  DeleteHeapObject(graphics, 1);
  graphics = nullptr;
}

uint32_t ItemGraphicsSet::OnData(uint8_t* buffer, uint32_t size) {
  ItemGraphicsSetLoad(this, buffer, size);
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

void ItemGraphicsSetLoad(ItemGraphicsSet* s, const uint8_t* data, uint32_t size) {
  if (s == nullptr || s->graphics == nullptr || data == nullptr) return;
  ScopedThreadHeap heap{LastHeapIndex()};
  PachHandle outer;
  PachOpen(&outer, data, size, 0);
  const int32_t index = PachFindEntry(&outer, 0);
  if (index >= 0 && PachEntryData(&outer, index) != nullptr) {
    if (PachHandle* inner = PachExtractNestedPack(&outer, index)) {
      GraphicsResourceLoadFromPack(s->graphics, inner, 0, 0);
      // The element count sets the number of keys, so keys[v] belongs to refs[v]. If the key array
      // cannot be allocated, keyCount becomes 0 and lookups fall back to element 0.
      const int32_t n = s->graphics->refCount > 0 ? s->graphics->refCount : 0;
      if (s->keys != nullptr) HeapFree(s->keys, kAllocArray);
      s->keys = n > 0 ? static_cast<uint32_t*>(AllocHeapBlock(uint32_t(n) * 4u, kAllocArray)) : nullptr;
      s->keyCount = s->keys != nullptr ? n : 0;
      // Only the low 16 bits are kept: 0x00012345 is stored as 0x2345. Lookups compare the full
      // 32-bit key, so one above 0xFFFF matches nothing. The keys must be read before the nested
      // pack is deleted below.
      for (int32_t v = 0; v < s->keyCount; ++v) s->keys[v] = PachEntryKey(inner, v) & 0xFFFFu;
      PachDeleteHandle(inner);
    }
  }
  PachRelease(&outer);
}

void LoadItemGraphicsSet(ItemGraphicsSet* s) {
  if (s != nullptr) ResourceHandleLoad(s, sbd::kItemGraphicsSetName, nullptr);
}

void* ItemGraphicsEntry(HandleRef* out, const ItemGraphicsSet* s, uint32_t key) {
  return GraphicsAt(out, s, PositionOfKey(s, key));
}

// Looks for an element keyed 9999 and falls back to element 0 when the set has none.
void* ItemGraphicsDefaultEntry(HandleRef* out, const ItemGraphicsSet* s) {
  return ItemGraphicsEntry(out, s, kItemRecordNone);
}
