/*
 * Marks a scene's object table loaded once both of its entry ids are found in a pack, and resolves
 * image names through the table's graphics registry. A load by name stores the ids first; the file
 * handle's data callback later opens the pack and passes those ids on. Service slots are filled
 * independently of loading.
 */
#include "ui/scene2d/object_table.h"

#include "engine/core/engine_heap.h"
#include "engine/files/pach.h"
#include "engine/text/string_utils.h"
#include "render/resources/graphics_resource.h"

ObjectTable::ObjectTable(int32_t heapIndex, uint32_t flag) : heapIndex(heapIndex), flag(flag) {}

ObjectTable::~ObjectTable() = default;

void FillServiceSlot(ObjectTable* service, int32_t slot, const char* name, const HandleRef& value,
                     uint32_t target) {
  if (service == nullptr || slot < 0 || slot >= kObjectTableServiceSlots) return;
  ObjectTableServiceSlot& s = service->serviceSlots[slot];
  // The reset drops the old binding, so a null name empties the slot and leaves the pending word
  // unchanged.
  s = ObjectTableServiceSlot{};
  if (name == nullptr) return;
  CopyStringSafeN(s.name, kServiceSlotNameBytes, name, kServiceSlotNameBytes - 1);
  s.value = value;
  s.target = target;
  service->servicePending = 1;
}

uint32_t ObjectTable::FileHandle::OnData(uint8_t* buffer, uint32_t size) {
  if (buffer != nullptr && size != 0) {
    PachHandle pack{};
    PachOpen(&pack, buffer, size, 0);
    LoadObjectTableFromPack(owner, &pack, owner->firstId, owner->secondId);
    PachRelease(&pack);
  }
  // The pack was opened over this buffer, so the buffer is freed only after the pack is released,
  // and only when the handle owns it.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

void LoadObjectTableFromPack(ObjectTable* table, const PachHandle* pack, uint32_t firstId,
                             uint32_t secondId) {
  if (table == nullptr) return;
  table->firstId = firstId;
  table->secondId = secondId;
  if (pack == nullptr) return;
  // A failed lookup leaves the loaded word at its earlier value; the load by name clears it
  // beforehand.
  if (PachFindEntry(pack, firstId) >= 0 && PachFindEntry(pack, secondId) >= 0) table->loaded = 1;
}

void LoadObjectTableByName(ObjectTable* table, const char* fileName, uint32_t firstId, uint32_t secondId,
                           uint32_t, uint32_t) {
  if (table == nullptr) return;
  table->firstId = firstId;
  table->secondId = secondId;
  table->loaded = 0;
  ResourceHandleLoad(&table->file, fileName, nullptr);
}

void CopyName16Pair(HandleRef* out, const ObjectTable* holder, const char* name) {
  if (holder == nullptr || name == nullptr) {
    *out = HandleRef{0, nullptr};
    return;
  }
  Name16 lowered;
  CopyName16(&lowered, name);
  LowerName16(&lowered);
  FindGraphicsResource(out, holder->graphicsRegistry, lowered.text);
}
