#include "engine/slots/game_data_members.h"

#include <cstring>
#include <utility>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"

namespace {

// A heap-0 copy of the bytes (array kind), the caller's heap selection kept;
// null for no bytes or a heap without room.
uint8_t* CopyMemberBytes(const uint8_t* data, uint32_t size) {
  if (data == nullptr || size == 0) return nullptr;
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(0);
  auto* block = static_cast<uint8_t*>(HeapNew2(size));
  SetThreadHeap(saved);
  if (block != nullptr) CopyBytes(block, data, size);
  return block;
}

void FreeMemberBlock(uint8_t*& block) {
  if (block != nullptr) HeapFree(block, kAllocArray);
  block = nullptr;
}

void KeepMemberBytes(uint8_t*& bytes, uint32_t& size, const uint8_t* data, uint32_t dataSize) {
  FreeMemberBlock(bytes);
  bytes = CopyMemberBytes(data, dataSize);
  size = bytes != nullptr ? dataSize : 0;
}

}  // namespace

void ClearWordPair(RecordTableSet* member) {
  member->count = 0;
  member->entries = nullptr;
}

void ConstructDataMember2(StageRecordBlock* member) { *member = {}; }
void ConstructDataMember3(RecordGrid* member) { *member = {}; }
void ConstructRecordArray(RecordArray* member, uint32_t recordBytes) { *member = {0, nullptr, recordBytes}; }
void ConstructDataMember6(ResourcePair* member) { *member = {}; }

void LoadRecordTableSet(RecordTableSet* member, const uint8_t* data, uint32_t size) {
  if (member == nullptr) return;
  ReleaseRecordTableSet(member);
  uint8_t* bytes = CopyMemberBytes(data, size);
  if (bytes == nullptr) return;
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(0);
  auto* entries = static_cast<RecordTableEntry*>(HeapNew2(sizeof(RecordTableEntry)));
  SetThreadHeap(saved);
  if (entries == nullptr) {
    HeapFree(bytes, kAllocArray);
    return;
  }
  entries[0] = {bytes, size, 0};
  member->entries = entries;
  member->count = 1;
}

void LoadDataMember2(StageRecordBlock* member, const uint8_t* data, uint32_t size) {
  if (member != nullptr) KeepMemberBytes(member->bytes, member->size, data, size);
}

void LoadRecordGrid(RecordGrid* member, const uint8_t* data, uint32_t size) {
  if (member != nullptr) KeepMemberBytes(member->bytes, member->size, data, size);
}

void LoadPairKeyRecords(RecordArray* member, const uint8_t* data, uint32_t size) {
  if (member == nullptr) return;
  DestroyDataMember4(member);
  member->recordBytes = kPairKeyRecordBytes;
  const uint32_t count = size / kPairKeyRecordBytes;
  member->records = CopyMemberBytes(data, count * kPairKeyRecordBytes);
  member->count = member->records != nullptr ? count : 0;
}

void LoadWideRecords(RecordArray* member, const uint8_t* data, uint32_t size) {
  if (member == nullptr) return;
  DestroyRecordArray(member);
  member->recordBytes = kWideRecordBytes;
  if (data == nullptr || size == 0) return;
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  // A count whose byte size does not fit in 32 bits gets no array.
  const uint32_t count = pack.hasMagic != 0 ? pack.count : 1;  // a magic-less blob is one entry
  if (count != 0 && count <= UINT32_MAX / kWideRecordBytes) {
    const uint32_t saved = GetThreadHeap();
    SetThreadHeap(0);
    auto* records = static_cast<uint8_t*>(HeapNew2(count * kWideRecordBytes));
    SetThreadHeap(saved);
    if (records != nullptr) {
      std::memset(records, 0, size_t(count) * kWideRecordBytes);
      for (uint32_t i = 0; i < count; ++i) {
        uint8_t* record = records + size_t(i) * kWideRecordBytes;
        const uint8_t* entry = PachEntryData(&pack, int32_t(i));
        if (entry == nullptr || PachEntrySize(&pack, int32_t(i)) != kWideRecordBytes) continue;
        CopyBytes(record, entry, kWideRecordBytes);
        ConvertWideRecord(record);
      }
      member->records = records;
      member->count = count;
    }
  }
  PachRelease(&pack);
}

void LoadResourcePair(ResourcePair* member, const uint8_t* data, uint32_t size) {
  if (member != nullptr) KeepMemberBytes(member->bytes, member->size, data, size);
}

void ReleaseRecordTableSet(RecordTableSet* member) {
  if (member->entries != nullptr) {
    for (uint32_t i = member->count; i > 0; --i) FreeMemberBlock(member->entries[i - 1].block);
    HeapFree(member->entries, kAllocArray);
  }
  member->entries = nullptr;
  member->count = 0;
}

void DestroyDataMember2(StageRecordBlock* member) {
  FreeMemberBlock(member->bytes);
  member->size = 0;
}

void DestroyDataMember3(RecordGrid* member) {
  FreeMemberBlock(member->bytes);
  member->size = 0;
}

void DestroyRecordArray(RecordArray* member) {
  FreeMemberBlock(member->records);
  member->count = 0;
}

void DestroyDataMember6(ResourcePair* member) {
  for (ResourcePairObject** held : {&member->first, &member->second}) {
    DeleteHeapObject(*held, 1);  // each through its deleting destructor
    *held = nullptr;
  }
  FreeMemberBlock(member->bytes);
  member->size = 0;
}

const uint8_t* FindPairKeyRecord(const RecordArray* member, uint8_t keyA, uint8_t keyB) {
  if (member == nullptr || member->records == nullptr || member->recordBytes < 2) return nullptr;
  for (uint32_t i = 0; i < member->count; ++i) {
    const uint8_t* record = member->records + size_t(i) * member->recordBytes;
    if (record[0] == keyA && record[1] == keyB) return record;
  }
  return nullptr;
}

const uint8_t* GetWideRecord(const RecordArray* member, uint32_t index) {
  if (member == nullptr || member->records == nullptr || index >= member->count) return nullptr;
  return member->records + size_t(index) * member->recordBytes;
}

void ConvertWideRecord(uint8_t* record) {
  for (uint32_t w = 0; w < kWideRecordHalfWords; ++w) std::swap(record[2 * w], record[2 * w + 1]);
  std::swap(record[kWideRecordTailOffset], record[kWideRecordTailOffset + 3]);
  std::swap(record[kWideRecordTailOffset + 1], record[kWideRecordTailOffset + 2]);
}
