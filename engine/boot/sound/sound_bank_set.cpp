/*
 * Holds the loaded sound data and hands out the slots that track playing cues. The loader fills
 * the buffers, name table and remap table through the free functions, while the bank pointers sit
 * in atomics on the derived class. Cue ids are reduced to a table index by their remainder, and
 * cue handles are plain indexes into the record array. Destruction takes the banks first and their
 * buffers second.
 */
#include "engine/boot/sound/sound_bank_set.h"

#include <cstring>
#include <new>

#include "engine/boot/boot_data.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/string_utils.h"

namespace {

constexpr uint32_t kBankBufferAlignment = 2048;
constexpr int32_t kDefaultFadeTime = 1000;

// The caller's buffer pointer is taken by reference, so it is overwritten even when the allocation
// fails and then holds null. The scope object directs the allocation to the given heap until the
// function returns.
uint8_t* AllocBankBuffer(uint8_t*& field, uint32_t size, uint32_t heap) {
  ScopedThreadHeap scope(heap);
  field = static_cast<uint8_t*>(HeapAllocAligned(size, kBankBufferAlignment, kAllocPlain));
  return field;
}

}  // namespace

void ResetCueRecord(CueRecord* r) {
  r->cueIndex = kNoCueHandle;
  r->active = 0;
  r->paused = 0;
  r->state = kCueStateIdle;
  r->fadeTime = kDefaultFadeTime;
  r->level = boot_data::kLevelFull;
  r->step = boot_data::kLevelFloor;
  r->target = boot_data::kLevelFloor;
  r->category = 0;
  r->block = 0;
  r->volumePercent = 100;
  r->fadeMode = 0;
  r->dimMark = 0;
  r->lastVolume = 100;
  // Only the pointer is dropped; the cue itself is neither stopped nor destroyed here.
  r->cue = nullptr;
  std::memset(&r->stopNotification, 0, sizeof r->stopNotification);
}

CueRecordTable::CueRecordTable() {
  for (CueRecord& r : records) ResetCueRecord(&r);
}

CueRecordTable::~CueRecordTable() {
  HeapFree(soundBankBuffer, kAllocPlain);
  HeapFree(waveBankBuffer, kAllocPlain);
  HeapFree(settingsBuffer, kAllocPlain);
  soundBankBuffer = waveBankBuffer = settingsBuffer = nullptr;
  // The name array is kept, as the game keeps it.
  HeapFree(const_cast<uint32_t*>(cueRemap.entries), kAllocPlain);
  cueRemap = {};
}

void CueRecordTable::Service() {}

SoundBankSet::SoundBankSet() = default;

// The base destructor runs after this body, so each bank is destroyed while the buffer it may
// still read exists. Each exchange leaves null behind, so a later load of the pointer finds no
// bank.
SoundBankSet::~SoundBankSet() {
  if (xaudio::IXACT3SoundBank* bank = soundBank.exchange(nullptr)) bank->Destroy();
  if (xaudio::IXACT3WaveBank* bank = inMemoryWaveBank.exchange(nullptr)) bank->Destroy();
  if (xaudio::IXACT3WaveBank* bank = streamingWaveBank.exchange(nullptr)) bank->Destroy();
  if (xaudio::IXACT3WaveBank* bank = thirdWaveBank.exchange(nullptr)) bank->Destroy();
}

// Takes the lowest free slot: with records 0 and 1 active it returns 2.
uint16_t SoundBankSet::AllocateCueRecord() {
  for (uint16_t i = 0; i < kCueRecordCount; ++i) {
    if (records[i].active == 0) {
      ResetCueRecord(&records[i]);
      // Must follow the reset, which clears active; the other order would leave the slot looking
      // free.
      records[i].active = 1;
      return i;
    }
  }
  return kNoCueHandle;
}

SoundBankSet* CreateSoundBankSet() { return NewHeapObject<SoundBankSet>(); }

SoundBankSet* SoundBankSetDelete(SoundBankSet* set, uint32_t flags) { return DeleteHeapObject(set, flags); }

CueRecordTable* CueRecordTableDelete(CueRecordTable* table, uint32_t flags) {
  return DeleteHeapObject(table, flags);
}

CueRecord* GetCueRecord(CueRecordTable* table, uint32_t index) {
  if (table == nullptr || index >= kCueRecordCount) return nullptr;
  return &table->records[index];
}

uint16_t AllocateCueRecord(SoundBankSet* set) {
  return set != nullptr ? set->AllocateCueRecord() : kNoCueHandle;
}

uint32_t IsValidCueId(int32_t id) {
  if (id < 10000) return id >= 0 && id < int32_t(kCueIndexNone) ? 1 : 0;
  // Here id is at least 10000, so the remainder cannot be negative: 10221 gives 221 and is valid,
  // 10222 gives 222 and is not.
  return id - (id / 10000) * 10000 < int32_t(kCueIndexNone) ? 1 : 0;
}

uint32_t CueIdToIndex(int32_t id) {
  const int32_t r = id - (id / 10000) * 10000;
  // The unsigned compare also catches negative remainders: id -5 leaves -5, which becomes a huge
  // value and yields 222.
  return uint32_t(r) < kCueIndexNone ? uint32_t(r) : kCueIndexNone;
}

uint8_t* AllocSettingsBuffer(CueRecordTable* set, uint32_t size, uint32_t heap) {
  return AllocBankBuffer(set->settingsBuffer, size, heap);
}

uint8_t* AllocWaveBankBuffer(CueRecordTable* set, uint32_t size, uint32_t heap) {
  return AllocBankBuffer(set->waveBankBuffer, size, heap);
}

uint8_t* AllocSoundBankBuffer(CueRecordTable* set, uint32_t size, uint32_t heap) {
  return AllocBankBuffer(set->soundBankBuffer, size, heap);
}

uint32_t SetCueNameTable(CueRecordTable* set, const uint8_t* names, uint32_t count, uint32_t heap) {
  set->cueNameCount = count;
  void* array;
  {
    ScopedThreadHeap scope(heap);
    // A count whose byte size does not fit asks for all ones, so the
    // allocation fails rather than wraps.
    array = NewArrayBlock(count > 0x7FFFFFFu ? 0xFFFFFFFFu : count * kCueNameSlotBytes);
  }
  // Null with a count of 0 is not a failure: the table is then empty and the answer is 1.
  if (array == nullptr && count != 0) {
    set->cueNameCount = 0;
    return 0;
  }
  set->cueNames = static_cast<char(*)[kCueNameSlotBytes]>(array);
  for (uint32_t i = 0; i < count; ++i) {
    std::memset(set->cueNames[i], 0, kCueNameSlotBytes);
    // One byte longer than a slot, so a name that fills all 32 bytes still ends in a zero before
    // the string copy reads it.
    char name[kCueNameSlotBytes + 1] = {};
    std::memcpy(name, names + size_t(i) * kCueNameSlotBytes, kCueNameSlotBytes);
    CopyStringSafe(set->cueNames[i], int32_t(kCueNameSlotBytes), name);
  }
  return 1;
}

uint32_t SetCueRemapTable(CueRecordTable* set, const uint8_t* pairs, uint32_t count, uint32_t heap) {
  // The old table goes before the new one is allocated, so a failure leaves an empty table, not
  // the previous one.
  HeapFree(const_cast<uint32_t*>(set->cueRemap.entries), kAllocPlain);
  set->cueRemap = {};
  if (count == 0) return 1;
  void* array;
  {
    ScopedThreadHeap scope(heap);
    // A count whose byte size does not fit asks for all ones, so the
    // allocation fails rather than wraps.
    array = HeapAllocAligned(count > 0x1FFFFFFFu ? 0xFFFFFFFFu : count * 8, alignof(uint32_t), kAllocPlain);
  }
  if (array == nullptr) return 0;
  uint32_t* words = static_cast<uint32_t*>(array);
  for (uint32_t i = 0; i < count * 2; ++i) {
    const uint8_t* w = pairs + size_t(i) * 4;
    // Built byte by byte, so the source needs no alignment and the host's byte order does not
    // matter: 2A 01 00 00 becomes 298.
    words[i] = uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24;
  }
  // Published only once all words are copied.
  set->cueRemap.entries = words;
  set->cueRemap.count = count;
  return 1;
}
