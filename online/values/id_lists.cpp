/*
 * Groups of ids and entries are stored in growable arrays whose slots are raw memory until a value
 * is constructed in them, so the code pairs construction, destruction and release by hand. IdList
 * keeps its ids in an Id64Array and leans on the assign and release helpers for copying and
 * clearing. OnlineArray grows through Append and Grow, which move the entries to new storage, and
 * Clear destroys them before freeing it. Reading stops at the first failure and keeps what was
 * read until then.
 */
#include "online/values/id_lists.h"

#include <new>

#include "online/root/online_alloc.h"
#include "online/tagged_buffer.h"

// ---------------------------------------------------------------------------
// Id64Array

uint32_t Id64ArrayReserve(Id64Array* head, uint32_t n) {
  if (head->capacity - head->count >= n) return 1;
  const uint32_t step = head->growthStep != 0 ? head->growthStep : 16;
  // With step 16, n = 5 asks for 16 and n = 20 for 32. The sum is taken in 64 bits because n =
  // 0xFFFFFFF8 rounds up to 0x100000000, which would wrap to 0 in 32 bits; the next line refuses
  // it instead.
  const uint64_t increment = step >= n ? step : (uint64_t(n) + step - 1) / step * step;
  if (increment > 0xFFFFFFFFu) return 0;
  return RefVectorGrow(head, uint32_t(increment));
}

uint32_t Id64ArrayAssign(Id64Array* head, const Id64Array* other) {
  // Without this check the release below would destroy the source before it is copied.
  if (head == other) return 1;
  RefVectorRelease(head);
  head->allocationTag = other->allocationTag;
  head->growthStep = other->growthStep != 0 ? other->growthStep : 16;
  if (other->capacity != 0) {
    // Room is made for the source's capacity, not just its count. On failure the old ids are
    // already gone.
    if (!Id64ArrayReserve(head, other->capacity)) return 0;
  }
  for (uint32_t i = 0; i < other->count; ++i) QwordValueCopyCtor(&head->data[i], &other->data[i]);
  head->count = other->count;
  return 1;
}

Id64Array CollectEntryIds(const OnlineArray* entries) {
  Id64Array ids;
  for (uint32_t i = 0; i < entries->entries.count; ++i) {
    // An id the array cannot grow for is skipped; the walk goes on.
    RefVectorPushBack(&ids, &entries->entries.data[i].id);
  }
  return ids;
}

// ---------------------------------------------------------------------------
// IdList

IdList::IdList() = default;

IdList::IdList(const Id64* id) : kind(kIdListOneId) { RefVectorPushBack(&ids, id); }

IdList::IdList(const Id64Array* source) : kind(kIdListIdSet) { Id64ArrayAssign(&ids, source); }

IdList::IdList(uint64_t value, uint32_t word) : kind(kIdListPair), pairValue(value), pairWord(word) {}

// The array is released by hand here and in Clear.
IdList::~IdList() { RefVectorRelease(&ids); }

void IdList::Clear() {
  kind = kIdListEmpty;
  pairValue = 0;
  pairWord = 0;
  RefVectorRelease(&ids);
}

// The layout is the same for each kind, with unused parts written too, so Read needs no branch on
// kind. A change of order here must be made there as well.
uint32_t IdList::Write(TaggedBuffer* buffer) const {
  if (!TaggedBufferWriteUInt(buffer, kind)) return 0;
  if (!TaggedBufferWriteUInt64(buffer, pairValue)) return 0;
  if (!TaggedBufferWriteUInt(buffer, pairWord)) return 0;
  if (!TaggedBufferWriteUInt(buffer, ids.count)) return 0;
  for (uint32_t i = 0; i < ids.count; ++i) {
    if (!ids.data[i].Write(buffer)) return 0;
  }
  return 1;
}

uint32_t IdList::Read(TaggedBuffer* buffer) {
  if (!TaggedBufferReadUInt(buffer, &kind)) return 0;
  if (!TaggedBufferReadUInt64(buffer, &pairValue)) return 0;
  if (!TaggedBufferReadUInt(buffer, &pairWord)) return 0;
  uint32_t count = 0;
  if (!TaggedBufferReadUInt(buffer, &count)) return 0;
  // Ids go after those already held, so a caller that wants just the incoming ones clears the list
  // first.
  for (uint32_t i = 0; i < count; ++i) {
    Id64 id;
    if (!id.Read(buffer)) return 0;
    if (!RefVectorPushBack(&ids, &id)) return 0;
  }
  return 1;
}

IdList* IdListAssign(IdList* list, const IdList* other) {
  if (list == other) return list;
  list->Clear();
  list->kind = other->kind;
  list->pairValue = other->pairValue;
  list->pairWord = other->pairWord;
  Id64ArrayAssign(&list->ids, &other->ids);
  return list;
}

// ---------------------------------------------------------------------------
// OnlineArray

void DestroyIdNameEntries(OnlineArrayHead<IdNameEntry>* head) {
  for (uint32_t i = 0; i < head->count; ++i) head->data[i].~IdNameEntry();
  // A zero count keeps a second call from destroying the same elements again.
  head->count = 0;
}

OnlineArray::~OnlineArray() { Clear(); }

void OnlineArray::Clear() {
  // Entries must be destroyed while their storage still exists. The reset fields below then let
  // Clear run again, as it does when the destructor follows an explicit Clear.
  DestroyIdNameEntries(&entries);
  if (entries.data != nullptr) OnlineFreeAlt(entries.data);
  entries.data = nullptr;
  entries.count = 0;
  entries.capacity = 0;
}

uint32_t OnlineArray::Write(TaggedBuffer* buffer) const {
  if (!TaggedBufferWriteUInt(buffer, entries.count)) return 0;
  for (uint32_t i = 0; i < entries.count; ++i) {
    if (!entries.data[i].Write(buffer)) return 0;
  }
  return 1;
}

uint32_t OnlineArray::Read(TaggedBuffer* buffer) {
  Clear();
  uint32_t count = 0;
  if (!TaggedBufferReadUInt(buffer, &count)) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    IdNameEntry entry;
    if (!entry.Read(buffer)) return 0;
    if (!OnlineArrayAppend(this, &entry)) return 0;
  }
  return 1;
}

uint32_t OnlineArrayGrow(OnlineArray* array, uint32_t n) {
  OnlineArrayHead<IdNameEntry>& head = array->entries;
  uint32_t capacity = 0;
  IdNameEntry* fresh = AllocateGrownStorage(&head, n, &capacity);
  if (fresh == nullptr) return 0;
  for (uint32_t i = 0; i < head.count; ++i) {
    // The new slot is raw memory, so an empty entry is constructed before the assignment, which
    // expects a live name string. The old entry is destroyed once copied; count stays as it was.
    new (&fresh[i]) IdNameEntry();
    IdNameEntryAssign(&fresh[i], &head.data[i]);
    head.data[i].~IdNameEntry();
  }
  AdoptGrownStorage(&head, fresh, capacity);
  return 1;
}

uint32_t OnlineArrayAppend(OnlineArray* array, const IdNameEntry* entry) {
  OnlineArrayHead<IdNameEntry>& head = array->entries;
  // Growth starts while one slot is still free: at capacity 16, count 14 appends directly but
  // count 15 grows first. The entry must not point into this array, because growing destroys the
  // old elements before the copy below.
  if (head.capacity <= head.count + 1) {
    if (!OnlineArrayGrow(array, 0)) return 0;
  }
  if (head.data == nullptr) return 0;
  new (&head.data[head.count]) IdNameEntry(*entry);
  ++head.count;
  return 1;
}
