/*
 * Manages the heap blocks that hang off a model slot. An entry array is first sized for n, then
 * filled through a counter that may not pass the array's count, so sizing has to come before
 * storing. A failed allocation leaves a null array with count 0, and later stores are then
 * refused. Resource entries own copies of their bytes, while paired entries hold plain numbers and
 * go with their array.
 */
#include "match/actors/model_slot.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "render/resources/texture_object.h"

namespace {

template <typename T>
T* NewEntries(uint32_t n) {
  // The product is taken in 64 bits so that it cannot wrap in the 32-bit size: 0x10000000 entries
  // of 16 bytes make 0x100000000 and are refused.
  if (n == 0 || uint64_t(n) * sizeof(T) > 0xFFFFFFFFull) return nullptr;
  auto* block = static_cast<T*>(AllocHeapBlock(uint32_t(n * sizeof(T)), kAllocArray));
  if (block != nullptr) std::memset(block, 0, n * sizeof(T));
  return block;
}

void FreeEntries(ModelSlot* slot) {
  if (slot->entries != nullptr) {
    // Entries past the fill counter own no bytes, so the walk stops there.
    for (uint32_t i = 0; i < slot->entriesFilled; ++i)
      if (slot->entries[i].bytes != nullptr) HeapFree(slot->entries[i].bytes, kAllocPlain);
    HeapFree(slot->entries, kAllocArray);
  }
  slot->entries = nullptr;
  slot->entryCount = slot->entriesFilled = 0;
}

uint32_t UnpackedSizeOf(const PachHandle* pack, uint32_t key) {
  const int32_t index = PachFindEntry(pack, key);
  return index >= 0 ? PachEntryUnpackedSize(pack, index) : 0;
}

}  // namespace

void BuildResourceEntries(ModelSlot* slot, uint32_t n) {
  if (slot == nullptr) return;
  // Also resets the fill counter, so the next store starts at entry 0.
  FreeEntries(slot);
  slot->entries = NewEntries<ModelResourceEntry>(n);
  slot->entryCount = slot->entries != nullptr ? n : 0;
}

void RebuildResourceEntries(ModelSlot* slot, uint32_t n) {
  if (slot == nullptr) return;
  if (slot->paired != nullptr) HeapFree(slot->paired, kAllocArray);
  slot->paired = NewEntries<ModelPairedEntry>(n);
  slot->pairedCount = slot->paired != nullptr ? n : 0;
  slot->pairedFilled = 0;
}

int32_t StoreResourceEntry(ModelSlot* slot, const uint8_t* block, uint32_t size, uint32_t key) {
  if (slot == nullptr || slot->entriesFilled >= slot->entryCount) return 0;
  // The entry is taken before the copy is made. If that allocation fails, the key stays with null
  // bytes and size 0, and the result is still 1.
  ModelResourceEntry& e = slot->entries[slot->entriesFilled++];
  e.key = key;
  e.size = 0;
  e.bytes = nullptr;
  if (block != nullptr && size != 0) {
    e.bytes = static_cast<uint8_t*>(AllocHeapBlock(size, kAllocPlain));
    if (e.bytes != nullptr) {
      std::memcpy(e.bytes, block, size);
      e.size = size;
    }
  }
  return 1;
}

int32_t StorePairedEntry(ModelSlot* slot, const PachHandle* pack, uint32_t key, uint32_t pairedKey) {
  if (slot == nullptr || slot->pairedFilled >= slot->pairedCount) return 0;
  slot->paired[slot->pairedFilled++] = {key, pairedKey, UnpackedSizeOf(pack, key),
                                        UnpackedSizeOf(pack, pairedKey)};
  return 1;
}

void LoadHeldBlock(ModelSlot* slot, const PachHandle* pack, uint32_t key) {
  if (slot == nullptr) return;
  const int32_t index = PachFindEntry(pack, key);
  // An absent key gives size 0, hence no block, so the unpacking below is not reached with a
  // negative index.
  const uint32_t size = index >= 0 ? PachEntryUnpackedSize(pack, index) : 0;
  if (slot->heldBlock != nullptr) HeapFree(slot->heldBlock, kAllocPlain);
  slot->heldBlock = size != 0 ? static_cast<uint8_t*>(AllocHeapBlock(size, kAllocPlain)) : nullptr;
  slot->heldSize = slot->heldBlock != nullptr ? size : 0;
  // A failed unpack drops the new block, so a non-null heldBlock means unpacked contents of
  // heldSize bytes.
  if (slot->heldBlock != nullptr && PachUnpackEntry(pack, slot->heldBlock, index, size) == 0) {
    HeapFree(slot->heldBlock, kAllocPlain);
    slot->heldBlock = nullptr;
    slot->heldSize = 0;
  }
}

void SizeModelSlotGraphics(ModelSlot* slot, uint32_t n) {
  // The array takes a signed count, so one above 0x7FFFFFFF becomes 0 instead of turning negative.
  if (slot != nullptr) GraphicsResourceAllocArray(&slot->graphics, n <= 0x7FFFFFFFu ? int32_t(n) : 0);
}

void CreateModelSlotGraphics(ModelSlot* slot, const uint8_t* block, uint32_t size, uint32_t renderMode,
                             uint32_t second) {
  if (slot == nullptr || block == nullptr) return;
  GraphicsResourceSet set;
  GraphicsResourceSetInit(&set, block, size);
  const uint32_t savedMode = GetImageTextureMipLevels();
  SetImageTextureMipLevels(renderMode);
  GraphicsResourceAddFromSet(&slot->graphics, &set, 0, second);
  SetImageTextureMipLevels(savedMode);
  GraphicsResourceSetRelease(&set);
}

void ReleaseModelSlot(ModelSlot* slot) {
  if (slot == nullptr) return;
  GraphicsResourceRelease(&slot->graphics);
  FreeEntries(slot);
  if (slot->paired != nullptr) HeapFree(slot->paired, kAllocArray);
  // Cleared pointers and counts let the slot be released again or refilled without freeing a block
  // twice.
  slot->paired = nullptr;
  slot->pairedCount = slot->pairedFilled = 0;
  if (slot->heldBlock != nullptr) HeapFree(slot->heldBlock, kAllocPlain);
  slot->heldBlock = nullptr;
  slot->heldSize = 0;
}
