#include "ui/scene2d/scene2d_resource.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/text/string_utils.h"
#include "render/resources/graphics_resource.h"
#include "ui/scene2d/scene2d_data.h"

Scene2DResource::Scene2DResource(int32_t heapIndex, uint32_t createInstances)
    : heapIndex(heapIndex), createInstances(createInstances) {}

Scene2DResource::~Scene2DResource() {
  ReleaseScene2D(this);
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

namespace {

// A block of count elements of `bytes` each, or null when the size would not
// fit 32 bits or the heap has no room.
void* AllocScene2DArray(int32_t count, uint32_t bytes) {
  if (count <= 0) return nullptr;
  const uint64_t size = uint64_t(uint32_t(count)) * bytes;
  if (size > 0xFFFFFFEFu) return nullptr;
  return AllocHeapBlock(uint32_t(size), kAllocPlain);
}

// The asset set: one asset per set entry with a copy of its data (owned by
// the asset), its name, and when the scene makes instances one instance
// bound to it; the entry counts over all assets.
void BuildScene2DAssets(Scene2DResource* scene, const GraphicsResourceSet* set) {
  const int32_t count = GraphicsResourceSetCount(set);
  auto* assets = static_cast<Ag2dAssetHolder*>(AllocScene2DArray(count, sizeof(Ag2dAssetHolder)));
  auto* names =
      static_cast<char(*)[kScene2DResourceNameBytes]>(AllocScene2DArray(count, kScene2DResourceNameBytes));
  Ag2dInstance* instances = nullptr;
  if (scene->createInstances == 1)
    instances = static_cast<Ag2dInstance*>(AllocScene2DArray(count, sizeof(Ag2dInstance)));
  if (count > 0 && (assets == nullptr || names == nullptr || (scene->createInstances == 1 && !instances))) {
    // A failed allocation leaves the scene without an asset set.
    if (assets != nullptr) HeapFree(assets, kAllocPlain);
    if (names != nullptr) HeapFree(names, kAllocPlain);
    if (instances != nullptr) HeapFree(instances, kAllocPlain);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    new (&assets[i]) Ag2dAssetHolder();
    std::memset(names[i], 0, kScene2DResourceNameBytes);
    if (const ResourceSetEntry* entry = GraphicsResourceEntry(set, i)) {
      for (uint32_t c = 0; c + 1 < kScene2DResourceNameBytes && entry->name[c] != 0; ++c)
        names[i][c] = entry->name[c];
    }
    Ag2dHolderLoad(&assets[i], GraphicsResourceEntryData(set, i), GraphicsResourceEntrySize(set, i), nullptr);
    const int32_t n = Ag2dEntryCount(&assets[i]);
    if (instances != nullptr) {
      new (&instances[i]) Ag2dInstance();
      Ag2dInstanceConstruct(&instances[i], n, nullptr);
      Ag2dBindAsset(&instances[i], &assets[i]);
    }
    int32_t flagged = 0;
    for (int32_t j = 0; j < n; ++j) flagged += Ag2dEntryUsesCornerColours(&assets[i], j) != 0 ? 1 : 0;
    scene->maxEntries = std::max(scene->maxEntries, n);
    scene->maxPlain = std::max(scene->maxPlain, n - flagged);
    scene->maxFlagged = std::max(scene->maxFlagged, flagged);
  }
  scene->builtAssets = scene->animationAssets = assets;
  scene->builtNames = names;
  scene->animationNames = names;
  scene->builtInstances = scene->instances = instances;
  scene->animationCount = count;
  scene->sharedAnimation = instances != nullptr ? 1 : 0;
  // Every instance is bound; with bindAll the last asset is the current one.
  if (scene->bindAll != 0 && count > 0) scene->currentEntry = count - 1;
}

}  // namespace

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
  const int32_t assetIndex = PachFindEntry(pack, assetKey);
  if (assetIndex >= 0 && PachEntryData(pack, assetIndex) != nullptr && scene->resource != nullptr) {
    ReleaseScene2D(scene);
    if (uint8_t* block = PachExtractEntry(pack, assetIndex)) {
      GraphicsResourceSet set;
      GraphicsResourceSetInit(&set, block, PachEntryUnpackedSize(pack, assetIndex));
      BuildScene2DAssets(scene, &set);
      GraphicsResourceSetRelease(&set);
      HeapFree(block, kAllocPlain);
    }
  }
  if (setIndex >= 0 && assetIndex >= 0) scene->built = 1;
}

void ReleaseScene2D(Scene2DResource* scene) {
  if (scene == nullptr) return;
  const int32_t count = scene->animationCount;
  if (scene->builtAssets != nullptr) {
    for (int32_t i = count - 1; i >= 0; --i) Ag2dAssetRelease(&scene->builtAssets[i]);
    HeapFree(scene->builtAssets, kAllocPlain);
    if (scene->animationAssets == scene->builtAssets) scene->animationAssets = nullptr;
    scene->builtAssets = nullptr;
  }
  if (scene->builtNames != nullptr) {
    HeapFree(scene->builtNames, kAllocPlain);
    if (scene->animationNames == scene->builtNames) scene->animationNames = nullptr;
    scene->builtNames = nullptr;
  }
  if (scene->builtInstances != nullptr) {
    for (int32_t i = count - 1; i >= 0; --i) Ag2dInstanceDestroy(&scene->builtInstances[i]);
    HeapFree(scene->builtInstances, kAllocPlain);
    if (scene->instances == scene->builtInstances) scene->instances = nullptr;
    scene->builtInstances = nullptr;
  }
  scene->animationCount = 0;
  scene->maxEntries = scene->maxPlain = scene->maxFlagged = 0;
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

HandleRef* Scene2DHandleArray(const Scene2DResource* scene) {
  if (scene == nullptr || scene->resource == nullptr) return nullptr;
  return scene->resource->refs;
}

void BindScene2DAsset(Scene2DResource* scene, int32_t assetIndex, int32_t overrideFilter,
                      Ag2dInstance* instance) {
  (void)overrideFilter;  // the overrides choose materials, which this form does not pool yet
  if (scene == nullptr) return;
  Ag2dAssetHolder* asset = Scene2DAssetAt(scene, assetIndex);
  if (asset == nullptr) return;
  if (instance == nullptr) {
    if (scene->instances == nullptr || assetIndex >= scene->animationCount) return;
    instance = &scene->instances[assetIndex];
    Ag2dResizeEntryTables(instance, Ag2dEntryCount(asset));
    Ag2dBindAsset(instance, asset);
  } else if (instance->holder != asset) {
    Ag2dResizeEntryTables(instance, Ag2dEntryCount(asset));
    Ag2dBindAsset(instance, asset);
  }
  if (scene->trackedName[0] == 0) return;
  char trackedText[kScene2DResourceNameBytes + 1] = {};
  std::memcpy(trackedText, scene->trackedName, kScene2DResourceNameBytes);
  const int32_t n = Ag2dEntryCount(asset);
  for (int32_t j = 0; j < n; ++j) {
    const char* name = Ag2dEntryLookup(asset, j);
    if (name == nullptr) continue;
    Name16 lowered;
    CopyName16(&lowered, name);
    LowerName16(&lowered);
    if (CompareStringsNoCase(trackedText, lowered.text) == 0) scene->trackedEntry = j;
  }
}

void DrawScene2D(Scene2DResource* scene, int32_t assetIndex, int32_t overrideFilter, int32_t fixedStep,
                 Ag2dInstance* given) {
  if (scene == nullptr) return;
  scene->trackedEntry = -1;
  int32_t i = scene->currentEntry;
  bool bound = false;
  if (assetIndex >= 0 && assetIndex < scene->animationCount) {
    i = assetIndex;
    if (assetIndex != scene->currentEntry) {
      scene->currentEntry = assetIndex;
      BindScene2DAsset(scene, i, overrideFilter, given);
      bound = true;
    }
  }
  Ag2dInstance* instance = given;
  if (!instance && scene->instances && i >= 0 && i < scene->animationCount) instance = &scene->instances[i];
  if (!instance) return;
  if (given) {
    scene->currentEntry = i;
    BindScene2DAsset(scene, i, overrideFilter, given);
  } else if (!bound && scene->dirty == 1) {
    scene->dirty = 0;
    BindScene2DAsset(scene, i, overrideFilter, nullptr);
  }
  Ag2dUpdate(instance);
  if (fixedStep != 0) instance->step = kScene2DFixedStep;
  Ag2dDraw(instance);
  if (scene->trackedEntry >= 0 && scene->trackedEntry < instance->entryCount) {
    if (Ag2dEntryObject* object = Ag2dGetEntryObject(instance, scene->trackedEntry)) {
      for (int k = 0; k < 4; ++k)
        object->colour[k] = int32_t(float(object->colour[k]) * kScene2DTintScale * float(scene->colour[k]));
    }
  }
  Ag2dInstanceStep(instance);
}
