// The resource slot loader (`MenuEntryTableHolder`, `ItemTableRegistry`):
// one named resource loaded in the background for match control and kept
// until it is released. It holds one slot; callers
// pass slot index 0.
//
// Slot states: 0 empty, 1 loading, 2 loaded, 3 released.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/files/resource_handle.h"
#include "screens/manager/pack_record_table.h"

// The slot's resource: a resource handle that keeps what arrived.
class ResourceSlotObject final : public ResourceHandle {
 public:
  ResourceSlotObject() = default;
  ~ResourceSlotObject() override;
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  uint8_t* data = nullptr;  // on the load heap (plain block)
  uint32_t size = 0;
  int32_t loadHeap = 0;
  // The menu record table read from the same bytes (the slot's data object
  // for match control's menu); empty when the data is not such a table.
  PackRecordSetResource entries;
};

struct ResourceSlotEntry {
  // A slot is empty, loading, loaded or released (empty again for a new load).
  enum : int32_t { kEmpty = 0, kLoading = 1, kLoaded = 2, kReleased = 3 };
  ResourceSlotObject* object = nullptr;
  int32_t state = kEmpty;
  uint8_t releasePending = 0;
  uint8_t spare = 0;
  uint16_t spareHalf = 0;
};

class ResourceSlotLoader final : public FrameHandler {
 public:
  ResourceSlotLoader(HandlerGroup group, int32_t heapIndex);
  // Deletes a remaining slot object.
  ~ResourceSlotLoader() override;
  // UpdateResourceSlot.
  void Run() override;

  ResourceSlotEntry entry;
  int32_t heapIndex;
};

// The singleton (the word after the root's); null while absent.
extern ResourceSlotLoader* gResourceSlotLoader;

void CreateResourceSlotLoader(HandlerGroup group, int32_t heap);
void DestroyResourceSlotLoader();
// 1 when a load started; 0 when the slot is loading or loaded already (a
// pending release is then cancelled) or the object could not be made.
uint32_t LoadResourceSlot(ResourceSlotLoader* loader, int32_t index, int32_t loadHeap);
// 1 when the slot held an object: released at once when loaded, after
// loading when asked while loading.
uint32_t ReleaseResourceSlot(ResourceSlotLoader* loader, int32_t index);
void UpdateResourceSlot(ResourceSlotLoader* loader);
ResourceSlotObject* GetResourceSlotObject(const ResourceSlotLoader* loader, int32_t index);
int32_t GetResourceSlotState(const ResourceSlotLoader* loader, int32_t index);
