/*
 * Unpacks a motion bank from a loaded pack and passes it to the light-set registry. OnData does
 * the work in one call, and the registry's two update switches go on only after a successful
 * build. Creating or destroying the handle resets the registry and switches both off.
 */
#include "match/motion/presented/cmol_data_resource.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/fighter/keyed_tables.h"
#include "match/light_set_registry.h"

namespace {

// The 'CMOL' object is the light-set registry.
void ResetObject() {
  if (LightSetRegistry* object = gLightSetRegistry) {
    LockedPoolReset(object);
    SetCmolUpdatesEnabled(object, 0);
    SetLigxUpdatesEnabled(object, 0);
  }
}

}  // namespace

CmolDataResource::CmolDataResource(uint32_t resourceFlag) : resourceFlag(resourceFlag) { ResetObject(); }

CmolDataResource::~CmolDataResource() {
  ResourceHandleDestroy(this);
  ResetObject();
}

uint32_t CmolDataResource::OnData(uint8_t* buffer, uint32_t size) {
  // Cleared first so that every early return reports that nothing was handed over.
  handedOver = 0;
  LightSetRegistry* object = gLightSetRegistry;
  if (object == nullptr || buffer == nullptr) return 0;
  ScopedThreadHeap last(LastHeapIndex());
  PachHandle pack;
  PachAttach(&pack, buffer, size);
  // Without entry 0, or with an entry that is no motion bank, nothing is
  // handed over.
  const int32_t index = PachFindEntry(&pack, 0);
  const uint32_t bytes = index >= 0 ? PachEntryUnpackedSize(&pack, index) : 0;
  if (bytes == 0) return 0;
  auto* data = static_cast<uint8_t*>(AllocHeapBlock(bytes, kAllocArray));
  if (data == nullptr) return 0;
  std::memset(data, 0, bytes);
  MotionBank bank;
  // The bank record serves only as a check of the unpacked bytes. Until CmolBuild takes the buffer
  // it belongs to this function, so a failure frees it here, with the kind it was allocated with.
  if (PachUnpackEntry(&pack, data, index, bytes) != 1 || !FillSkmySbmyRecord(&bank, ByteView(data, bytes))) {
    HeapFree(data, kAllocArray);
    return 0;
  }
  CmolBuild(object, data, bytes);
  SetCmolUpdatesEnabled(object, 1);
  SetLigxUpdatesEnabled(object, 1);
  handedOver = 1;
  return 0;
}

CmolDataResource* DeleteCmolDataResource(CmolDataResource* handle, uint32_t flags) {
  return DeleteHeapObject(handle, flags);
}
