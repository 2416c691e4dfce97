#include "ui/scene2d/scene2d_resource.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/string_utils.h"
#include "render/resources/graphics_resource.h"
#include "ui/scene2d/scene2d_data.h"

Scene2DResource::Scene2DResource(int32_t heapIndex, uint32_t createInstances)
    : heapIndex(heapIndex), createInstances(createInstances) {}

Scene2DResource::~Scene2DResource() {
  // A load's delivery may be running on the I/O thread, building into this
  // very scene: its end is waited for (and the request let go) before the
  // parts it builds are freed, not only in the handle's own destructor,
  // which runs after this body.
  ResourceHandleDestroy(&file);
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

// A material pool of n materials (an array with its count in front), or
// null for none or a failed allocation.
template <typename Material>
Material* NewScene2DPool(int32_t n) {
  return n > 0 ? HeapNewArray<Material>(uint32_t(n)) : nullptr;
}

template <typename Material>
void DeleteScene2DPool(Material*& pool) {
  HeapDeleteArray(pool);
  pool = nullptr;
}

// A pack entry unpacked into a new block taken from the top of the last
// heap (the build frees it before it returns, so it never splits the
// scene's heap).
uint8_t* ExtractScene2DEntry(const PachHandle* pack, int32_t index) {
  ScopedThreadHeap last{LastHeapIndex()};
  SetAllocFromTop();
  return PachExtractEntry(pack, index);
}

// The asset set: one asset per set entry with a copy of its data (owned by
// the asset), its name, and when the scene makes instances one instance
// bound to it; the entry counts over all assets; then the material pools
// those counts call for.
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
  scene->builtAssets = scene->assets = assets;
  scene->builtNames = names;
  scene->assetNames = names;
  scene->builtInstances = scene->instances = instances;
  scene->assetCount = count;
  // The pools; a failed allocation leaves that pool null (its entries then
  // get no material).
  scene->texturedMaterials = NewScene2DPool<Scene2DTexturedMaterial>(scene->maxPlain);
  scene->untexturedMaterials = NewScene2DPool<Scene2DUntexturedMaterial>(scene->maxPlain);
  scene->texturedCornerMaterials = NewScene2DPool<Scene2DTexturedCornerMaterial>(scene->maxFlagged);
  scene->untexturedCornerMaterials = NewScene2DPool<Scene2DUntexturedCornerMaterial>(scene->maxFlagged);
  scene->entryMaterials = NewScene2DPool<Scene2DMaterial*>(scene->maxEntries);
  scene->threeTextureMaterials = NewScene2DPool<Scene2DThreeTextureMaterial>(kScene2DSpecialMaterials);
  scene->fourTextureMaterials = NewScene2DPool<Scene2DFourTextureMaterial>(kScene2DSpecialMaterials);
}

// The asset set, its pools and instances (and with `withPage` the page
// material): what the build made is freed, pointers and counts cleared.
void ReleaseScene2DParts(Scene2DResource* scene, bool withPage) {
  const int32_t count = scene->assetCount;
  if (scene->builtAssets != nullptr) {
    for (int32_t i = count - 1; i >= 0; --i) Ag2dAssetRelease(&scene->builtAssets[i]);
    HeapFree(scene->builtAssets, kAllocPlain);
    if (scene->assets == scene->builtAssets) scene->assets = nullptr;
    scene->builtAssets = nullptr;
  }
  if (scene->builtNames != nullptr) {
    HeapFree(scene->builtNames, kAllocPlain);
    if (scene->assetNames == scene->builtNames) scene->assetNames = nullptr;
    scene->builtNames = nullptr;
  }
  if (withPage && scene->builtPageMaterial != nullptr) {
    DeleteHeapObject(scene->builtPageMaterial, 1);
    if (scene->pageMaterial == scene->builtPageMaterial) scene->pageMaterial = nullptr;
    scene->builtPageMaterial = nullptr;
  }
  // The instances' entries point into the pools: no draw may follow.
  DeleteScene2DPool(scene->texturedMaterials);
  DeleteScene2DPool(scene->untexturedMaterials);
  DeleteScene2DPool(scene->texturedCornerMaterials);
  DeleteScene2DPool(scene->untexturedCornerMaterials);
  DeleteScene2DPool(scene->threeTextureMaterials);
  DeleteScene2DPool(scene->fourTextureMaterials);
  DeleteScene2DPool(scene->entryMaterials);
  if (scene->builtInstances != nullptr) {
    for (int32_t i = count - 1; i >= 0; --i) Ag2dInstanceDestroy(&scene->builtInstances[i]);
    HeapFree(scene->builtInstances, kAllocPlain);
    if (scene->instances == scene->builtInstances) scene->instances = nullptr;
    scene->builtInstances = nullptr;
  }
  scene->assetCount = 0;
  scene->maxEntries = scene->maxPlain = scene->maxFlagged = 0;
}

}  // namespace

void BuildScene2D(Scene2DResource* scene, const PachHandle* pack, uint32_t setKey, uint32_t assetKey) {
  if (scene == nullptr) return;
  scene->setKey = setKey;
  scene->assetKey = assetKey;
  if (pack == nullptr) return;
  ScopedThreadHeap onHeap{uint32_t(scene->heapIndex)};
  // The page set: the graphics resource built from the set entry and the
  // page material (a new load replaces the ones before).
  const int32_t setIndex = PachFindEntry(pack, setKey);
  if (setIndex >= 0 && PachEntryData(pack, setIndex) != nullptr) {
    if (scene->resource != nullptr) GraphicsResourceDelete(scene->resource, 1);
    scene->resource = nullptr;
    if (scene->builtPageMaterial != nullptr) {
      DeleteHeapObject(scene->builtPageMaterial, 1);
      if (scene->pageMaterial == scene->builtPageMaterial) scene->pageMaterial = nullptr;
      scene->builtPageMaterial = nullptr;
    }
    if (uint8_t* block = ExtractScene2DEntry(pack, setIndex)) {
      GraphicsResourceSet set;
      GraphicsResourceSetInit(&set, block, PachEntryUnpackedSize(pack, setIndex));
      // A failed allocation leaves the scene without a resource.
      scene->resource = NewHeapObject<GraphicsResource>();
      if (scene->resource != nullptr) GraphicsResourceBuild(scene->resource, &set, 0, 0);
      scene->builtPageMaterial = scene->pageMaterial = NewHeapObject<SpriteView>();
      scene->currentPage = -1;
      GraphicsResourceSetRelease(&set);
      HeapFree(block, kAllocPlain);
    }
  }
  const int32_t assetIndex = PachFindEntry(pack, assetKey);
  if (assetIndex >= 0 && PachEntryData(pack, assetIndex) != nullptr && scene->resource != nullptr &&
      scene->pageMaterial != nullptr) {
    ReleaseScene2DParts(scene, false);
    if (uint8_t* block = ExtractScene2DEntry(pack, assetIndex)) {
      GraphicsResourceSet set;
      GraphicsResourceSetInit(&set, block, PachEntryUnpackedSize(pack, assetIndex));
      BuildScene2DAssets(scene, &set);
      GraphicsResourceSetRelease(&set);
      HeapFree(block, kAllocPlain);
    }
  }
  // The instance set-up: every asset in order (the last stays current), or
  // the current one.
  if (scene->bindAll != 0) {
    for (int32_t i = 0; i < scene->assetCount; ++i) {
      scene->currentAsset = i;
      BindScene2DAsset(scene, i, -1, nullptr);
    }
  } else {
    BindScene2DAsset(scene, scene->currentAsset, -1, nullptr);
  }
  scene->built = 1;
}

void ReleaseScene2D(Scene2DResource* scene) {
  if (scene == nullptr) return;
  ReleaseScene2DParts(scene, true);
}

Scene2DResource* DeleteScene2D(Scene2DResource* scene, uint32_t flags) {
  return DeleteHeapObject(scene, flags);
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

SpriteView* SelectScene2DPage(Scene2DResource* scene, int32_t page) {
  if (page != scene->currentPage && scene->resource != nullptr) {
    // Only a page of the handle array (no unchecked read).
    if (page >= 0 && page < scene->resource->refCount && scene->resource->refs != nullptr) {
      scene->currentPage = page;
      SetMaterialTextureA(scene->pageMaterial, scene->resource->refs[page]);
    }
  }
  return scene->pageMaterial;
}

int32_t Scene2DPictureCount(const Scene2DResource* scene) {
  if (scene == nullptr || scene->resource == nullptr || scene->resource->refs == nullptr) return 0;
  return scene->resource->refCount;
}

GraphicsObject* Scene2DPicture(const Scene2DResource* scene, int32_t k) {
  if (scene == nullptr) return nullptr;
  return GraphicsResourceResolveEntry(scene->resource, k);
}

HandleRef* Scene2DHandleArray(const Scene2DResource* scene) {
  if (scene == nullptr || scene->resource == nullptr) return nullptr;
  return scene->resource->refs;
}

namespace {

// The 16-byte look-up buffer of a name: at most 15 characters, zero-padded,
// lowered.
void Scene2DLookupBuffer(char out[kScene2DResourceNameBytes], const char* name) {
  Name16 lowered;
  CopyName16(&lowered, name != nullptr ? name : "");
  LowerName16(&lowered);
  std::memcpy(out, lowered.text, kScene2DResourceNameBytes);
}

// Two names of at most 16 bytes equal ignoring ASCII case.
bool Scene2DNamesEqualNoCase(const char* a, const char* b) {
  char left[kScene2DResourceNameBytes + 1] = {};
  char right[kScene2DResourceNameBytes + 1] = {};
  std::memcpy(left, a, kScene2DResourceNameBytes);
  for (uint32_t i = 0; i < kScene2DResourceNameBytes && b[i] != 0; ++i) right[i] = b[i];
  return CompareStringsNoCase(left, right) == 0;
}

bool Scene2DResolves(HandleRef* handle) { return GetRendererArrayEntry(handle) != nullptr; }

// The next material of a pool of `size` (the pools are used from their first
// element on), or null once the pool is used up or absent.
template <typename Material>
Scene2DMaterial* NextScene2DMaterial(Material* pool, int32_t size, int32_t* used) {
  if (pool == nullptr || *used >= size) return nullptr;
  return &pool[(*used)++];
}

// How far each pool is used by the current bind.
struct Scene2DPoolUse {
  int32_t textured = 0, texturedCorner = 0, untextured = 0, untexturedCorner = 0, threeTexture = 0,
          fourTexture = 0;
};

// The special binding of an entry: the four handles of `specialHandles`,
// each resolved in place; the first three must resolve, the fourth chooses
// the four-texture material. Null: no material.
Scene2DMaterial* BindScene2DSpecial(Scene2DResource* scene, Scene2DPoolUse* use) {
  HandleRef* h = scene->specialHandles;
  for (int32_t k = 0; k < 3; ++k)
    if (!Scene2DResolves(&h[k])) return nullptr;
  if (Scene2DResolves(&h[3])) {
    Scene2DMaterial* m =
        NextScene2DMaterial(scene->fourTextureMaterials, kScene2DSpecialMaterials, &use->fourTexture);
    if (m == nullptr) return nullptr;  // a fifth special entry: no material
    auto* material = &static_cast<Scene2DFourTextureMaterial*>(m)->material;
    SetMaterialFirstTexture(material, h[0]);
    SetHandleSlot(material, kHandleSlotSecond, h[1]);
    SetHandleSlot(material, kHandleSlotThird, h[2]);
    SetHandleSlot(material, kHandleSlotFourth, h[3]);
    SetScene2DMaterialMode(m, scene->materialWord);
    return m;
  }
  Scene2DMaterial* m =
      NextScene2DMaterial(scene->threeTextureMaterials, kScene2DSpecialMaterials, &use->threeTexture);
  if (m == nullptr) return nullptr;
  auto* material = &static_cast<Scene2DThreeTextureMaterial*>(m)->material;
  SetMaterialFirstTexture(material, h[0]);
  SetHandleSlot(material, kHandleSlotSecond, h[1]);
  SetHandleSlot(material, kHandleSlotThird, h[2]);
  SetScene2DMaterialMode(m, scene->materialWord);
  return m;
}

}  // namespace

void BindScene2DAsset(Scene2DResource* scene, int32_t assetIndex, int32_t overrideFilter,
                      Ag2dInstance* instance) {
  if (scene == nullptr) return;
  ScopedThreadHeap onHeap{uint32_t(scene->heapIndex)};
  // An asset index outside the set binds nothing (no unchecked read).
  if (assetIndex < 0 || assetIndex >= scene->assetCount || scene->assets == nullptr) return;
  Ag2dAssetHolder* asset = &scene->assets[assetIndex];
  if (instance == nullptr) {
    if (scene->instances == nullptr) return;
    instance = &scene->instances[assetIndex];
  }
  for (int32_t j = 0; scene->entryMaterials != nullptr && j < scene->maxEntries; ++j)
    scene->entryMaterials[j] = nullptr;
  for (int32_t k = 0; scene->texturedMaterials != nullptr && k < scene->maxPlain; ++k)
    SetMaterialTextureA(&scene->texturedMaterials[k].material, scene->defaultHandle);
  for (int32_t k = 0; scene->texturedCornerMaterials != nullptr && k < scene->maxFlagged; ++k)
    SetMaterialTextureB(&scene->texturedCornerMaterials[k].material, scene->defaultHandle);
  for (int32_t k = 0; scene->threeTextureMaterials != nullptr && k < kScene2DSpecialMaterials; ++k) {
    FiveSlotMaterial* m = &scene->threeTextureMaterials[k].material;
    SetMaterialFirstTexture(m, scene->defaultHandle);
    SetHandleSlot(m, kHandleSlotSecond, scene->defaultHandle);
    SetHandleSlot(m, kHandleSlotThird, scene->defaultHandle);
  }
  for (int32_t k = 0; scene->fourTextureMaterials != nullptr && k < kScene2DSpecialMaterials; ++k) {
    SixSlotMaterial* m = &scene->fourTextureMaterials[k].material;
    SetMaterialFirstTexture(m, scene->defaultHandle);
    SetHandleSlot(m, kHandleSlotSecond, scene->defaultHandle);
    SetHandleSlot(m, kHandleSlotThird, scene->defaultHandle);
    SetHandleSlot(m, kHandleSlotFourth, scene->defaultHandle);
  }
  const int32_t n = Ag2dEntryCount(asset);
  Ag2dResizeEntryTables(instance, n);
  Scene2DPoolUse use;
  for (int32_t j = 0; j < n; ++j) {
    Scene2DMaterial* material = nullptr;
    const char* name = Ag2dEntryLookup(asset, j);
    const bool flagged = Ag2dEntryUsesCornerColours(asset, j) != 0;
    if (name == nullptr) {
      material = flagged ? NextScene2DMaterial(scene->untexturedCornerMaterials, scene->maxFlagged,
                                               &use.untexturedCorner)
                         : NextScene2DMaterial(scene->untexturedMaterials, scene->maxPlain, &use.untextured);
    } else {
      // The override search: the first entry naming this one (case ignored)
      // for any asset or this one, within the filter.
      HandleRef local{0, nullptr};
      const char* lookupName = name;
      for (int32_t k = 0; k < kScene2DOverrideCount; ++k) {
        Scene2DOverride& o = scene->overrides[k];
        if (o.name[0] == 0 || !Scene2DNamesEqualNoCase(o.name, name)) continue;
        if (o.key != -1 && o.key != assetIndex) continue;
        if (overrideFilter >= 0 && overrideFilter != k) continue;
        if (Scene2DResolves(&o.handle))
          local = o.handle;
        else
          lookupName = o.altName;
        break;
      }
      char buffer[kScene2DResourceNameBytes];
      Scene2DLookupBuffer(buffer, lookupName);
      if (scene->specialName[0] != 0 && scene->specialHandles != nullptr &&
          std::memcmp(buffer, scene->specialName, kScene2DResourceNameBytes) == 0) {
        material = BindScene2DSpecial(scene, &use);
      } else {
        bool resolved = Scene2DResolves(&local);
        if (!resolved) {
          FindGraphicsResource(&local, scene->resource, buffer);
          resolved = Scene2DResolves(&local);
        }
        if (resolved) {
          if (flagged) {
            material =
                NextScene2DMaterial(scene->texturedCornerMaterials, scene->maxFlagged, &use.texturedCorner);
            if (material)
              SetMaterialTextureB(&static_cast<Scene2DTexturedCornerMaterial*>(material)->material, local);
          } else {
            material = NextScene2DMaterial(scene->texturedMaterials, scene->maxPlain, &use.textured);
            if (material)
              SetMaterialTextureA(&static_cast<Scene2DTexturedMaterial*>(material)->material, local);
          }
          if (material) SetScene2DMaterialMode(material, scene->materialWord);
        }
      }
      if (scene->trackedName[0] != 0 && Scene2DNamesEqualNoCase(scene->trackedName, buffer))
        scene->trackedEntry = j;
    }
    if (scene->entryMaterials != nullptr && j < scene->maxEntries) scene->entryMaterials[j] = material;
    Ag2dSetEntryObject(instance, j, material);
  }
}

void DrawScene2D(Scene2DResource* scene, int32_t assetIndex, int32_t overrideFilter, int32_t fixedStep,
                 Ag2dInstance* given) {
  if (scene == nullptr) return;
  scene->trackedEntry = -1;
  int32_t i = scene->currentAsset;
  bool bound = false;
  if (assetIndex >= 0 && assetIndex < scene->assetCount) {
    i = assetIndex;
    if (assetIndex != scene->currentAsset) {
      scene->currentAsset = assetIndex;
      BindScene2DAsset(scene, i, overrideFilter, given);
      bound = true;
    }
  }
  Ag2dInstance* instance = given;
  if (!instance && scene->instances && i >= 0 && i < scene->assetCount) instance = &scene->instances[i];
  if (!instance) return;
  if (given) {
    scene->currentAsset = i;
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
        object->colour[k] =
            TruncateSaturating(float(object->colour[k]) * kScene2DTintScale * float(scene->colour[k]));
    }
  }
  Ag2dInstanceStep(instance);
}
