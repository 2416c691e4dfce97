// A front-end 2D scene (`Scene2DResource`, also `Scene2DResource` and
// `Scene2DResource`): a resource handle that loads one pack file of the front end
// and keeps what the 2D layer draws from it. The front-end loaders construct
// it with a heap and the instance flag, start the load by name or build it
// from a pack already open; the 2D layer reads its pictures, its assets,
// their names and its own instances, draws its pictures through its page
// material and plays its assets through the operations below. Until the graphics resource and the asset set
// are built from the pack's entries, whoever owns a scene fills those fields.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/resource_handle.h"
#include "engine/math/saturating_truncate.h"
#include "render/resources/handle_table.h"
#include "render/views/screen_view.h"
#include "render/views/sprite_view.h"
#include "ui/ag2d/ag2d_asset.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/ag2d/ag2d_player.h"
#include "ui/scene2d/scene2d_material.h"

class GraphicsObject;
class GraphicsResource;
struct PachHandle;

inline constexpr uint32_t kScene2DResourceNameBytes = 16;
inline constexpr int32_t kScene2DOverrideCount = 20;  // the record screens' override entries

// One override of a scene's bindings: the entry name it replaces, the name
// looked up instead when its handle no longer resolves, the handle, the
// asset it applies to (-1: any) and the empty handle a reset restores.
struct Scene2DOverride {
  char name[kScene2DResourceNameBytes] = {};
  char altName[kScene2DResourceNameBytes] = {};
  HandleRef handle{0, nullptr};
  int32_t key = -1;
  HandleRef emptyHandle{0, nullptr};
};

class Scene2DResource {
 public:
  // BuildObjectTable (scene, heap, createInstances): nothing loaded.
  Scene2DResource() = default;
  Scene2DResource(int32_t heapIndex, uint32_t createInstances);
  virtual ~Scene2DResource();
  Scene2DResource(const Scene2DResource&) = delete;
  Scene2DResource& operator=(const Scene2DResource&) = delete;

  int32_t heapIndex = 0;  // the heap the scene's build allocates on
  uint32_t setKey = 0;    // pack key of the graphics resource entry
  uint32_t assetKey = 0;  // pack key of the asset set entry
  // 0 until the build has run (the owner of a scene filled by hand sets
  // it), then 1.
  std::atomic<uint32_t> built{0};
  // The graphics resource built from the set entry: the scene's pictures
  // (its entries, by index and by name) and their handle array; null
  // without one. The scene deletes it.
  GraphicsResource* resource = nullptr;
  // The page material: the sprite view every picture of the scene is drawn
  // through (SelectScene2DPage), made with the graphics resource; null
  // without one.
  SpriteView* pageMaterial = nullptr;
  int32_t currentPage = -1;  // the picture given to the page material; -1: none yet
  // 1: the scene has a player instance per asset and animates them for
  // every 2D object that draws it (the 2D layer's shared-animation flag).
  uint32_t createInstances = 0;
  uint32_t bindAll = 0;  // 1: every asset is bound when the build ends

  Ag2dAssetHolder* assets = nullptr;  // one holder per asset
  const char (*assetNames)[kScene2DResourceNameBytes] = nullptr;
  int32_t assetCount = 0;
  Ag2dInstance* instances = nullptr;  // the scene's own instances, one per asset, or null
  int32_t currentAsset = 0;           // the asset the binding last bound
  uint8_t colour[4] = {255, 255, 255, 255};
  int32_t trackedEntry = -1;  // 0 or more: that entry's object takes the tint
  int32_t dirty = 0;          // 1: the list's instance of the current entry is bound again once
  Scene2DOverride overrides[kScene2DOverrideCount];
  // The asset set's entry counts: the largest entry count of one asset and
  // its largest numbers of plain (kind 0) and corner-coloured (kind 1) entries.
  int32_t maxEntries = 0;
  int32_t maxPlain = 0;
  int32_t maxFlagged = 0;
  uint32_t reservedWord = 2;  // kept at 2; nothing reads it
  uint32_t materialWord = 1;  // the mode word every material a binding picks gets
  // The material pools of the asset set: the material each entry of the
  // bound asset draws with (maxEntries words, null: none), the named
  // (textured) and plain materials of kind 0 (maxPlain each) and kind 1
  // (maxFlagged each), and four three- and four-texture materials of the
  // special binding.
  Scene2DMaterial** entryMaterials = nullptr;
  Scene2DTexturedMaterial* texturedMaterials = nullptr;
  Scene2DUntexturedMaterial* untexturedMaterials = nullptr;
  Scene2DTexturedCornerMaterial* texturedCornerMaterials = nullptr;
  Scene2DUntexturedCornerMaterial* untexturedCornerMaterials = nullptr;
  Scene2DThreeTextureMaterial* threeTextureMaterials = nullptr;
  Scene2DFourTextureMaterial* fourTextureMaterials = nullptr;
  HandleRef defaultHandle{0, nullptr};               // what a binding resets the textured pools to
  char trackedName[kScene2DResourceNameBytes] = {};  // the entry the tint follows; empty: none
  // The special binding's name and its four handles (written by the owner;
  // empty or null: no special binding).
  char specialName[kScene2DResourceNameBytes] = {};
  HandleRef* specialHandles = nullptr;

  // The handle of a load by name.
  class FileHandle final : public ResourceHandle {
   public:
    explicit FileHandle(Scene2DResource* owner) : owner(owner) {}
    ~FileHandle() override { ResourceHandleDestroy(this); }
    uint32_t OnData(uint8_t* buffer, uint32_t size) override;
    Scene2DResource* owner;
  };
  FileHandle file{this};

  // What the build allocated (ReleaseScene2D frees only these, so that an
  // owner that filled the fields itself keeps its own).
  Ag2dAssetHolder* builtAssets = nullptr;
  char (*builtNames)[kScene2DResourceNameBytes] = nullptr;
  Ag2dInstance* builtInstances = nullptr;
  SpriteView* builtPageMaterial = nullptr;
};
inline constexpr int32_t kScene2DSpecialMaterials = 4;  // each special pool's materials

// Builds the scene from the open pack (`BuildScene2D`): the
// graphics resource from the set entry, then, with a resource, the asset set
// from the asset entry (one 'AG2D' asset per set entry, its name, and a bound
// instance per asset when the scene makes instances); built := 1 when both
// entries are there. A rebuild releases the previous asset set first.
void BuildScene2D(Scene2DResource* scene, const PachHandle* pack, uint32_t setKey, uint32_t assetKey);
// Frees what the build allocated: the assets (from the last to the first),
// their names and the instances; every pointer and count cleared.
void ReleaseScene2D(Scene2DResource* scene);
// The deleting destructor: the release, the graphics resource deleted, the
// resource handle's teardown, then the object freed (kind 1) when bit 0 of
// flags is set; answers the scene.
Scene2DResource* DeleteScene2D(Scene2DResource* scene, uint32_t flags);

// Loads the named file as a pack in the background (`RequestScene2DLoad`,
// the scene loaders' `RequestScene2DLoad`); once it arrives the scene is
// built from it as BuildScene2D does. The load argument is not read.
void RequestScene2DLoad(Scene2DResource* scene, const char* fileName, uint32_t setKey, uint32_t assetKey,
                        uint32_t bindAll, uint32_t loadArgument);

// The image reference of a scene image name (`FindScene2DResource`): the name is
// cut to 15 characters and lowered, then looked up in the scene's graphics
// resource. A missing scene, resource or name gives the empty reference
// {0, null}.
void FindScene2DResource(HandleRef* out, const Scene2DResource* scene, const char* name);

// Zeroes both names, key -1, handle := the empty handle.
void ResetScene2DOverride(Scene2DOverride* entry);
// Sets override `index` (0..19; others do nothing, `SetScene2DOverride`): reset,
// then at most 15 characters of a non-null name, the handle and the key;
// the scene rebinds once at its next draw.
void SetScene2DOverride(Scene2DResource* scene, int32_t index, const char* name, HandleRef handle,
                        int32_t key);

// The address of asset holder i, null when i is negative (also called
// ImageListAnimationAsset).
inline Ag2dAssetHolder* Scene2DAssetAt(Scene2DResource* scene, int32_t i) {
  if (!scene || i < 0 || !scene->assets) return nullptr;
  return &scene->assets[i];
}

// Gives the page material picture `page` of the graphics resource (its
// handle through SetMaterialTextureA) when it is not the current page, and
// answers the page material (also called ImageListSelect). A page outside
// the resource's handle array leaves the material as it is.
SpriteView* SelectScene2DPage(Scene2DResource* scene, int32_t page);

// The number of pictures of the scene's graphics resource (0 without one)
// and picture k's graphics object (null for a freed one or a k outside).
int32_t Scene2DPictureCount(const Scene2DResource* scene);
GraphicsObject* Scene2DPicture(const Scene2DResource* scene, int32_t k);

// Sets the step of the list's own instances (also called
// ImageListSetAnimationStep).
inline void SetScene2DStep(Scene2DResource* list, float step) {
  if (!list || !list->instances) return;
  for (int32_t i = 0; i < list->assetCount; ++i) list->instances[i].step = step;
}

// Binds asset `assetIndex` to `instance`, or to the scene's own instance of
// it when `instance` is null (nothing without one): the instance plays the
// asset, and the entry whose name equals `trackedName` (case ignored, named
// entries only) becomes `trackedEntry`. `overrideFilter` is an override
// index or negative for any. An explicit instance that already plays the
// asset is not bound again, so that it keeps advancing.
void BindScene2DAsset(Scene2DResource* scene, int32_t assetIndex, int32_t overrideFilter,
                      Ag2dInstance* instance);

// Plays asset i once (also called ImageListDrawAnimation): binds it when it
// changes (or an explicit instance, or once after an override was set),
// updates the instance (with the fixed step when fixedStep is non-zero),
// draws it, tints the tracked entry's object and steps it. An index
// outside the asset set plays the current asset.
void DrawScene2D(Scene2DResource* scene, int32_t assetIndex, int32_t overrideFilter, int32_t fixedStep,
                 Ag2dInstance* instance);
inline void DrawScene2DUnfiltered(Scene2DResource* scene, int32_t assetIndex, int32_t fixedStep,
                                  Ag2dInstance* instance) {
  DrawScene2D(scene, assetIndex, -1, fixedStep, instance);
}

// The graphics resource's handle array, or null without a resource.
HandleRef* Scene2DHandleArray(const Scene2DResource* scene);
