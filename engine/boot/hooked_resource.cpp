/*
 * Carries a file load from request to cleanup. SetConfig should come before LoadFile, since OnData
 * and OnReady act on the configuration words when they run. The base class does the loading, and
 * subclasses override the two empty hooks to use the bytes.
 */
#include "engine/boot/hooked_resource.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/text/string_utils.h"

HookedResource::HookedResource() = default;

HookedResource::~HookedResource() { ResourceHandleDestroy(this); }

uint32_t HookedResource::OnData(uint8_t* bytes, uint32_t size) {
  data = bytes;
  dataSize = size;
  if (processData != 0) {
    HandleData(bytes, size);
    AfterData();
  }
  // The hooks keep nothing of the delivered bytes.
  if (ownsLoadedBuffer != 0 && bytes != nullptr) HeapFree(bytes, kAllocPlain);
  return 0;
}

void HookedResource::OnReady() {
  // The object may be gone after this call, so nothing here touches a member afterwards.
  if (deleteWhenLoaded != 0) DeleteHookedResource(this, 1);
}

void HookedResource::HandleData(uint8_t*, uint32_t) {}
void HookedResource::AfterData() {}

void SetConfig(HookedResource* r, const uint32_t words[4]) {
  if (r == nullptr) return;
  // Null words turn both switches off, unlike a newly constructed resource, which has both at 1.
  r->processData = words != nullptr ? words[0] : 0;
  r->deleteWhenLoaded = words != nullptr ? words[1] : 0;
  r->loadOption = words != nullptr ? words[2] : 0;
  r->reserved = words != nullptr ? words[3] : 0;
}

void LoadFile(HookedResource* r, const char* name) {
  if (r == nullptr || name == nullptr) return;
  ResourceHandleLoad(r, name, nullptr);
  CopyStringSafe(r->fileName, int32_t(kHookedFileNameBytes), name);
}

HookedResource* DeleteHookedResource(HookedResource* r, uint32_t flags) { return DeleteHeapObject(r, flags); }
