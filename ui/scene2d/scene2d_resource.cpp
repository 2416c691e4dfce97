#include "ui/scene2d/scene2d_resource.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/text/string_utils.h"
#include "render/resources/graphics_resource.h"

Scene2DResource::Scene2DResource(int32_t heapIndex, uint32_t createInstances)
    : heapIndex(heapIndex), createInstances(createInstances) {}

Scene2DResource::~Scene2DResource() {
  if (resource != nullptr) GraphicsResourceDelete(resource, 1);
  resource = nullptr;
}

uint32_t Scene2DResource::FileHandle::OnData(uint8_t* buffer, uint32_t size) {
  if (buffer != nullptr && size != 0) {
    PachHandle pack{};
    PachOpen(&pack, buffer, size, 0);
    BuildScene2D(owner, &pack, owner->setKey, owner->assetKey);
    PachRelease(&pack);
  }
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

void BuildScene2D(Scene2DResource* scene, const PachHandle* pack, uint32_t setKey, uint32_t assetKey) {
  if (scene == nullptr) return;
  scene->setKey = setKey;
  scene->assetKey = assetKey;
  if (pack == nullptr) return;
  ScopedThreadHeap onHeap{uint32_t(scene->heapIndex)};
  // The page set: the graphics resource built from the set entry (a new
  // load replaces the one before).
  const int32_t setIndex = PachFindEntry(pack, setKey);
  if (setIndex >= 0 && PachEntryData(pack, setIndex) != nullptr) {
    if (scene->resource != nullptr) GraphicsResourceDelete(scene->resource, 1);
    scene->resource = nullptr;
    if (uint8_t* block = PachExtractEntry(pack, setIndex)) {
      GraphicsResourceSet set;
      GraphicsResourceSetInit(&set, block, PachEntryUnpackedSize(pack, setIndex));
      // A failed allocation leaves the scene without a resource.
      scene->resource = NewHeapObject<GraphicsResource>();
      if (scene->resource != nullptr) GraphicsResourceBuild(scene->resource, &set, 0, 0);
      GraphicsResourceSetRelease(&set);
      HeapFree(block, kAllocPlain);
    }
  }
  if (setIndex >= 0 && PachFindEntry(pack, assetKey) >= 0) scene->built = 1;
}

void RequestScene2DLoad(Scene2DResource* scene, const char* fileName, uint32_t setKey, uint32_t assetKey,
                        uint32_t bindAll, uint32_t) {
  if (scene == nullptr) return;
  scene->bindAll = bindAll;
  scene->setKey = setKey;
  scene->assetKey = assetKey;
  scene->built = 0;
  ResourceHandleLoad(&scene->file, fileName, nullptr);
}

void FindScene2DResource(HandleRef* out, const Scene2DResource* scene, const char* name) {
  if (scene == nullptr || name == nullptr) {
    *out = HandleRef{0, nullptr};
    return;
  }
  Name16 lowered;
  CopyName16(&lowered, name);
  LowerName16(&lowered);
  FindGraphicsResource(out, scene->resource, lowered.text);
}

void ResetScene2DOverride(Scene2DOverride* entry) {
  std::memset(entry->name, 0, sizeof entry->name);
  std::memset(entry->altName, 0, sizeof entry->altName);
  entry->key = -1;
  entry->handle = entry->emptyHandle;
}

void SetScene2DOverride(Scene2DResource* scene, int32_t index, const char* name, HandleRef handle,
                        int32_t key) {
  if (scene == nullptr || index < 0 || index >= kScene2DOverrideCount) return;
  Scene2DOverride& entry = scene->overrides[index];
  ResetScene2DOverride(&entry);
  if (name != nullptr) {
    for (uint32_t i = 0; i + 1 < kScene2DResourceNameBytes && name[i] != 0; ++i) entry.name[i] = name[i];
  }
  entry.handle = handle;
  entry.key = key;
  scene->dirty = 1;
}
