// The front-end 2D scene: one object that the scene loaders build from a
// pack (both entries there: built) and the 2D layer then reads, with the
// name look-up through its graphics resource.
#include "ui/scene2d/scene2d_resource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/files/pach.h"
#include "engine/files/tests/files_test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "render/resources/graphics_object.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/handle_table.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xthread.h"
#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/fixtures/temp_game_root.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/scene2d/scene2d_data.h"
#include "ui/scene2d/scene2d_material.h"

namespace {

constexpr uint32_t kSetKey = 7;
constexpr uint32_t kAssetKey = 8;
constexpr uint32_t kPlainPictureKind = 9;  // a picture entry without texture data

class Scene2DResourceTest : public ::testing::Test {
 protected:
  Scene2DResourceTest() : heaps_(size_t(4) << 20, 3, 512) { SetThreadHeap(0); }
  static std::vector<uint8_t> Pack(std::vector<uint16_t> keys) {
    std::vector<fixtures::PackEntrySpec> entries;
    for (uint16_t key : keys) entries.push_back({key, fixtures::PackEntryKind::Plain, {1, 2, 3, 4}});
    return fixtures::WritePack(entries);
  }
  engine_test::ArenaHeaps heaps_;
};

TEST_F(Scene2DResourceTest, ConstructionIsTheEmptyScene) {
  Scene2DResource scene(2, 1);
  EXPECT_EQ(scene.heapIndex, 2);
  EXPECT_EQ(scene.createInstances, 1u);
  EXPECT_EQ(scene.built.load(), 0u);
  EXPECT_EQ(scene.resource, nullptr);
  EXPECT_EQ(scene.currentPage, -1);
  EXPECT_EQ(scene.trackedEntry, -1);
  EXPECT_EQ(scene.dirty, 0);
  for (uint8_t c : scene.colour) EXPECT_EQ(c, 255);
  EXPECT_EQ(scene.trackedName[0], 0);
  EXPECT_EQ(scene.specialName[0], 0);
  EXPECT_EQ(scene.specialHandles, nullptr);
  EXPECT_EQ(scene.maxEntries, 0);
  EXPECT_EQ(scene.maxPlain, 0);
  EXPECT_EQ(scene.maxFlagged, 0);
}

TEST_F(Scene2DResourceTest, EveryBuildMarksTheSceneBuiltWithWhatThePackHolds) {
  struct Case {
    std::vector<uint16_t> keys;
    bool resource;
  };
  const Case cases[] = {{{kSetKey, kAssetKey}, true}, {{kSetKey}, true}, {{kAssetKey}, false}, {{}, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Pack(c.keys);
    PachHandle pack{};
    PachOpen(&pack, bytes.data(), uint32_t(bytes.size()), 0);
    Scene2DResource scene(0, 0);
    BuildScene2D(&scene, &pack, kSetKey, kAssetKey);
    PachRelease(&pack);
    EXPECT_EQ(scene.setKey, kSetKey);
    EXPECT_EQ(scene.assetKey, kAssetKey);
    EXPECT_EQ(scene.built.load(), 1u) << c.keys.size();
    // The page material comes with the graphics resource.
    EXPECT_EQ(scene.resource != nullptr, c.resource) << c.keys.size();
    EXPECT_EQ(scene.pageMaterial != nullptr, c.resource) << c.keys.size();
    EXPECT_EQ(scene.assetCount, 0);
  }
}

TEST_F(Scene2DResourceTest, AnArrivedFileBuildsTheSceneWithItsKeys) {
  Scene2DResource scene(0, 0);
  scene.setKey = kSetKey;
  scene.assetKey = kAssetKey;
  const std::vector<uint8_t> bytes = Pack({kSetKey, kAssetKey});
  void* block = AllocHeapBlock(uint32_t(bytes.size()), kAllocPlain);
  ASSERT_NE(block, nullptr);
  std::memcpy(block, bytes.data(), bytes.size());
  ResourceHandleOnLoaded(block, uint32_t(bytes.size()), &scene.file);
  EXPECT_EQ(scene.built.load(), 1u);
}

TEST_F(Scene2DResourceTest, TheSetEntryBecomesTheScenesGraphicsResource) {
  RendererArray items{};
  InstallRenderItemTable(&items, 0, 16, 0);
  const std::vector<uint8_t> set = fixtures::WriteResourceSet({{"Panel_B", {}}, {"frame", {}}});
  const std::vector<uint8_t> bytes =
      fixtures::WritePack({{uint16_t(kSetKey), fixtures::PackEntryKind::Plain, set},
                           {uint16_t(kAssetKey), fixtures::PackEntryKind::Plain, {1}}});
  {
    PachHandle pack{};
    PachOpen(&pack, bytes.data(), uint32_t(bytes.size()), 0);
    Scene2DResource scene(0, 0);
    BuildScene2D(&scene, &pack, kSetKey, kAssetKey);
    BuildScene2D(&scene, &pack, kSetKey, kAssetKey);  // a reload replaces the resource
    PachRelease(&pack);
    ASSERT_NE(scene.resource, nullptr);
    EXPECT_EQ(scene.resource->refCount, 2);
    HandleRef out{0, nullptr};
    FindScene2DResource(&out, &scene, "PANEL_B");
    ASSERT_NE(out.object, nullptr);
    EXPECT_STREQ(static_cast<GraphicsObject*>(out.object)->name, "panel_b");
  }  // the scene deletes its resource
  RemoveRenderItemTable(&items);
}

// A scene pack with one picture and two assets: "bar" with a plain and two
// corner-coloured entries, "foo" with one plain entry (keys left out when
// negative).
// The recipe's pack, written into bytes, built into the scene with the
// recipe's keys.
void BuildFromRecipe(Scene2DResource* scene, const fixtures::Scene2DPackSpec& recipe,
                     std::vector<uint8_t>* bytes) {
  *bytes = fixtures::WriteScene2DPack(recipe);
  PachHandle pack{};
  PachOpen(&pack, bytes->data(), uint32_t(bytes->size()), 0);
  BuildScene2D(scene, &pack, uint32_t(recipe.setKey), uint32_t(recipe.assetKey));
  PachRelease(&pack);
}

std::vector<uint8_t> TwoAssetPack(int32_t setKey = kSetKey) {
  fixtures::Scene2DPackSpec pack;
  pack.setKey = setKey;
  pack.assetKey = kAssetKey;
  pack.pictures = {"a", "B", "panel"};
  fixtures::Ag2dAssetSpec bar;
  bar.endFrame = 10;
  bar.names = {"a", "b", "c"};
  bar.channels.resize(2);
  bar.channels[1].animFlags = ag2d_flags::kCornerColours;
  bar.entries = {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 2, 1}};
  fixtures::Ag2dAssetSpec foo;
  foo.endFrame = 5;
  foo.names = {"x"};
  foo.channels.resize(1);
  foo.entries = {{0, 0, 0, 0}};
  pack.assets = {{"bar", bar}, {"foo", foo}};
  return fixtures::WriteScene2DPack(pack);
}

TEST_F(Scene2DResourceTest, TheAssetEntryBecomesOneAssetPerSetEntry) {
  RendererArray items{};
  InstallRenderItemTable(&items, 0, 16, 0);
  const std::vector<uint8_t> bytes = TwoAssetPack();
  for (uint32_t createInstances : {0u, 1u}) {
    PachHandle pack{};
    PachOpen(&pack, bytes.data(), uint32_t(bytes.size()), 0);
    Scene2DResource scene(0, createInstances);
    scene.bindAll = 1;
    BuildScene2D(&scene, &pack, kSetKey, kAssetKey);
    BuildScene2D(&scene, &pack, kSetKey, kAssetKey);  // a reload releases the first set
    PachRelease(&pack);
    ASSERT_EQ(scene.assetCount, 2);
    ASSERT_NE(scene.assetNames, nullptr);
    EXPECT_STREQ(scene.assetNames[0], "bar");
    EXPECT_STREQ(scene.assetNames[1], "foo");
    EXPECT_EQ(Ag2dEntryCount(Scene2DAssetAt(&scene, 0)), 3);
    EXPECT_STREQ(Ag2dEntryLookup(Scene2DAssetAt(&scene, 1), 0), "x");
    EXPECT_EQ(scene.maxEntries, 3);
    EXPECT_EQ(scene.maxPlain, 1);
    EXPECT_EQ(scene.maxFlagged, 2);
    EXPECT_EQ(scene.currentAsset, 1);  // every asset bound, the last one current
    // The pools: named and plain materials per kind, one word per entry,
    // four of each special kind.
    EXPECT_EQ(HeapArrayCount(scene.texturedMaterials), 1u);
    EXPECT_EQ(HeapArrayCount(scene.untexturedMaterials), 1u);
    EXPECT_EQ(HeapArrayCount(scene.texturedCornerMaterials), 2u);
    EXPECT_EQ(HeapArrayCount(scene.untexturedCornerMaterials), 2u);
    EXPECT_EQ(HeapArrayCount(scene.entryMaterials), 3u);
    EXPECT_EQ(HeapArrayCount(scene.threeTextureMaterials), 4u);
    EXPECT_EQ(HeapArrayCount(scene.fourTextureMaterials), 4u);
    if (createInstances == 1) {
      ASSERT_NE(scene.instances, nullptr);
      EXPECT_EQ(scene.instances[0].holder, Scene2DAssetAt(&scene, 0));
      EXPECT_EQ(scene.instances[1].holder, Scene2DAssetAt(&scene, 1));
    } else {
      EXPECT_EQ(scene.instances, nullptr);
    }
    ReleaseScene2D(&scene);
    EXPECT_EQ(scene.assets, nullptr);
    EXPECT_EQ(scene.assetNames, nullptr);
    EXPECT_EQ(scene.instances, nullptr);
    EXPECT_EQ(scene.assetCount, 0);
    EXPECT_EQ(scene.texturedMaterials, nullptr);
    EXPECT_EQ(scene.untexturedCornerMaterials, nullptr);
    EXPECT_EQ(scene.fourTextureMaterials, nullptr);
    EXPECT_EQ(scene.entryMaterials, nullptr);
    EXPECT_EQ(scene.pageMaterial, nullptr);
  }
  RemoveRenderItemTable(&items);
}

TEST_F(Scene2DResourceTest, AnEmptyAssetSetHasNoPoolsButTheSpecialOnes) {
  RendererArray items{};
  InstallRenderItemTable(&items, 0, 16, 0);
  fixtures::Scene2DPackSpec recipe;
  recipe.pictures = {"panel"};
  std::vector<uint8_t> bytes;  // the scene may point into them while it lives
  Scene2DResource scene(0, 1);
  BuildFromRecipe(&scene, recipe, &bytes);
  EXPECT_EQ(scene.assetCount, 0);
  EXPECT_EQ(scene.texturedMaterials, nullptr);
  EXPECT_EQ(scene.texturedCornerMaterials, nullptr);
  EXPECT_EQ(scene.entryMaterials, nullptr);
  EXPECT_EQ(HeapArrayCount(scene.threeTextureMaterials), 4u);
  DrawScene2D(&scene, 0, -1, 0, nullptr);  // no instance: nothing
  EXPECT_EQ(scene.trackedEntry, -1);
  ReleaseScene2D(&scene);
  RemoveRenderItemTable(&items);
}

// Deleting a scene frees all its build made, on its own heap and the last
// heap (where the unpacked entries lived only during the build); a scene
// never loaded frees only itself.
TEST_F(Scene2DResourceTest, DeletingASceneLeavesItsHeapsAsTheyWere) {
  RendererArray items{};
  InstallRenderItemTable(&items, 0, 16, 0);
  const std::vector<uint8_t> bytes = TwoAssetPack();
  auto freeBytes = [](uint32_t heap) {
    HeapInfo info{};
    GetHeapInfo(heap, &info);
    return info.freeBytes;
  };
  const uint32_t sceneHeap = 0;
  const uint32_t ownBefore = freeBytes(sceneHeap), lastBefore = freeBytes(LastHeapIndex());
  for (bool load : {false, true}) {
    Scene2DResource* scene = NewHeapObject<Scene2DResource>(int32_t(sceneHeap), 1u);
    ASSERT_NE(scene, nullptr);
    if (load) {
      PachHandle pack{};
      PachOpen(&pack, bytes.data(), uint32_t(bytes.size()), 0);
      scene->bindAll = 1;
      BuildScene2D(scene, &pack, kSetKey, kAssetKey);
      PachRelease(&pack);
      ASSERT_NE(scene->texturedMaterials, nullptr);
      EXPECT_EQ(freeBytes(LastHeapIndex()), lastBefore);  // the unpacked entries are gone
    }
    EXPECT_EQ(DeleteScene2D(scene, 1), scene);
    EXPECT_EQ(freeBytes(sceneHeap), ownBefore) << load;
  }
  RemoveRenderItemTable(&items);
}

TEST_F(Scene2DResourceTest, WithoutAGraphicsResourceNoAssetsAreBuilt) {
  const std::vector<uint8_t> bytes = TwoAssetPack(-1);
  PachHandle pack{};
  PachOpen(&pack, bytes.data(), uint32_t(bytes.size()), 0);
  Scene2DResource scene(0, 1);
  BuildScene2D(&scene, &pack, kSetKey, kAssetKey);
  PachRelease(&pack);
  EXPECT_EQ(scene.assetCount, 0);
  EXPECT_EQ(scene.assets, nullptr);
  EXPECT_EQ(scene.instances, nullptr);
}

TEST_F(Scene2DResourceTest, AnOwnerFilledAssetListIsNotFreedByTheScene) {
  Ag2dAssetHolder holder{};
  const char names[1][kScene2DResourceNameBytes] = {"mine"};
  {
    Scene2DResource scene(0, 0);
    scene.assets = &holder;
    scene.assetNames = names;
    scene.assetCount = 1;
    ReleaseScene2D(&scene);
    EXPECT_EQ(scene.assets, &holder);
  }  // nor by its destruction
  EXPECT_EQ(holder.data, nullptr);
}

// A scene built with its own instances from the two-asset set.
class Scene2DDrawTest : public Scene2DResourceTest {
 protected:
  Scene2DDrawTest() : scene_(0, 1) {
    InstallRenderItemTable(&items_, 0, 16, 0);
    bytes_ = TwoAssetPack();
    PachHandle pack{};
    PachOpen(&pack, bytes_.data(), uint32_t(bytes_.size()), 0);
    BuildScene2D(&scene_, &pack, kSetKey, kAssetKey);
    PachRelease(&pack);
  }
  ~Scene2DDrawTest() override {
    ReleaseScene2D(&scene_);
    RemoveRenderItemTable(&items_);
  }
  RendererArray items_{};
  std::vector<uint8_t> bytes_;
  Scene2DResource scene_;
};

// The texture of a material an entry of instance i draws with (0: the
// entry has no material).
uint32_t EntryTexture(const Scene2DResource& scene, int32_t i, int32_t j) {
  auto* m = static_cast<Scene2DMaterial*>(Ag2dGetEntryObject(&scene.instances[i], j));
  if (m == nullptr) return 0;
  if (auto* named0 = dynamic_cast<Scene2DTexturedMaterial*>(m)) return named0->material.texture.handle;
  if (auto* named1 = dynamic_cast<Scene2DTexturedCornerMaterial*>(m)) return named1->material.texture.handle;
  return 0;
}

TEST_F(Scene2DDrawTest, ARebindingDrawTintsTheTrackedEntrysMaterial) {
  ASSERT_EQ(scene_.assetCount, 2);
  std::memcpy(scene_.trackedName, "B", 2);  // case is ignored
  const uint8_t colour[4] = {255, 128, 0, 64};
  std::memcpy(scene_.colour, colour, 4);
  DrawScene2DUnfiltered(&scene_, 1, 0, nullptr);
  DrawScene2DUnfiltered(&scene_, 0, 1, nullptr);  // asset 0 was not current: a bind
  EXPECT_EQ(scene_.trackedEntry, 1);
  EXPECT_EQ(scene_.instances[0].step, kScene2DFixedStep);
  auto* tracked = static_cast<Scene2DMaterial*>(Ag2dGetEntryObject(&scene_.instances[0], 1));
  auto* other = static_cast<Scene2DMaterial*>(Ag2dGetEntryObject(&scene_.instances[0], 0));
  ASSERT_NE(tracked, nullptr);
  ASSERT_NE(other, nullptr);
  for (int k = 0; k < 4; ++k) {
    const int32_t expected = int32_t(float(255) * kScene2DTintScale * float(colour[k]));
    EXPECT_EQ(tracked->Material()->colour[k], expected) << k;
    EXPECT_EQ(other->Material()->colour[k], 255) << k;  // only the tracked entry
  }
  // The next draw of the same asset does not rebind: no tracked entry, no tint.
  DrawScene2DUnfiltered(&scene_, 0, 0, nullptr);
  EXPECT_EQ(scene_.trackedEntry, -1);
  EXPECT_EQ(tracked->Material()->colour[1], 255);
}

TEST_F(Scene2DDrawTest, ZeroColourBytesClearTheTrackedMaterialsColourWords) {
  std::memcpy(scene_.trackedName, "a", 2);
  std::memset(scene_.colour, 0, 4);
  DrawScene2D(&scene_, 1, -1, 0, nullptr);
  DrawScene2D(&scene_, 0, -1, 0, nullptr);
  auto* m = static_cast<Scene2DMaterial*>(Ag2dGetEntryObject(&scene_.instances[0], 0));
  ASSERT_NE(m, nullptr);
  for (int32_t w : m->Material()->colour) EXPECT_EQ(w, 0);
}

TEST_F(Scene2DDrawTest, AnOverrideRebindsTheCurrentAssetOnce) {
  DrawScene2D(&scene_, 0, -1, 0, nullptr);
  std::memcpy(scene_.trackedName, "a", 2);
  SetScene2DOverride(&scene_, 0, "b", HandleRef{0, nullptr}, -1);
  // An index outside the set draws the current asset; dirty makes it rebind.
  DrawScene2D(&scene_, 7, -1, 0, nullptr);
  EXPECT_EQ(scene_.dirty, 0);
  EXPECT_EQ(scene_.trackedEntry, 0);
  EXPECT_EQ(scene_.currentAsset, 0);
  DrawScene2D(&scene_, -1, -1, 0, nullptr);
  EXPECT_EQ(scene_.trackedEntry, -1);
}

// Each entry of asset "bar" gets its material: the named entries of kind 0
// and 1 the named pools' first materials showing their pictures (with the
// scene's material word), an entry whose name the scene lacks none.
TEST_F(Scene2DDrawTest, EntriesAreBoundToPooledMaterialsShowingTheirPictures) {
  scene_.materialWord = 7;
  BindScene2DAsset(&scene_, 0, -1, nullptr);
  HandleRef a{}, b{};
  FindScene2DResource(&a, &scene_, "a");
  FindScene2DResource(&b, &scene_, "b");
  ASSERT_NE(a.object, nullptr);
  EXPECT_EQ(Ag2dGetEntryObject(&scene_.instances[0], 0), &scene_.texturedMaterials[0]);
  EXPECT_EQ(Ag2dGetEntryObject(&scene_.instances[0], 1), &scene_.texturedCornerMaterials[0]);
  EXPECT_EQ(Ag2dGetEntryObject(&scene_.instances[0], 2), nullptr);  // "c" is no picture
  EXPECT_EQ(scene_.entryMaterials[0], &scene_.texturedMaterials[0]);
  EXPECT_EQ(scene_.entryMaterials[2], nullptr);
  EXPECT_EQ(EntryTexture(scene_, 0, 0), a.handle);
  EXPECT_EQ(EntryTexture(scene_, 0, 1), b.handle);
  EXPECT_EQ(scene_.texturedMaterials[0].material.blendSwitch, 7u);
  EXPECT_EQ(scene_.texturedCornerMaterials[0].material.blendSwitch, 7u);
  // A rebind resets the pools to the default handle first.
  SetScene2DOverride(&scene_, 0, "b", a, -1);
  scene_.defaultHandle = HandleRef{0x00FF0009u, nullptr};
  BindScene2DAsset(&scene_, 0, -1, nullptr);
  EXPECT_EQ(EntryTexture(scene_, 0, 1), a.handle);
  EXPECT_EQ(scene_.texturedCornerMaterials[1].material.texture.handle, 0x00FF0009u);
  // An index outside the set binds nothing.
  BindScene2DAsset(&scene_, 2, -1, nullptr);
  BindScene2DAsset(&scene_, -1, -1, nullptr);
}

// Overrides: the first matching entry for any asset or the bound one, within
// the filter; one whose handle no longer resolves makes the entry look up
// its other name.
TEST_F(Scene2DDrawTest, OverridesChooseTheTextureByAssetFilterAndOtherName) {
  HandleRef a{}, b{}, panel{};
  FindScene2DResource(&a, &scene_, "a");
  FindScene2DResource(&b, &scene_, "b");
  FindScene2DResource(&panel, &scene_, "panel");
  struct Case {
    const char* what;
    int32_t index;
    const char* name;
    HandleRef handle;
    int32_t key;
    const char* altName;
    int32_t filter;
    uint32_t expected;  // entry a's texture
  };
  const HandleRef stale{0x00FE0001u, nullptr};
  const Case cases[] = {
      {"any asset", 3, "A", panel, -1, "", -1, panel.handle},
      {"this asset", 3, "a", panel, 0, "", -1, panel.handle},
      {"another asset", 3, "a", panel, 1, "", -1, a.handle},
      {"filter on another override", 3, "a", panel, -1, "", 5, a.handle},
      {"filter on this override", 5, "a", panel, -1, "", 5, panel.handle},
      {"stale handle: the other name", 3, "a", stale, -1, "b", -1, b.handle},
      {"stale handle, other name no picture", 3, "a", stale, -1, "nothing", -1, 0},
  };
  for (const Case& c : cases) {
    for (Scene2DOverride& o : scene_.overrides) ResetScene2DOverride(&o);
    SetScene2DOverride(&scene_, c.index, c.name, c.handle, c.key);
    std::memcpy(scene_.overrides[c.index].altName, c.altName, std::strlen(c.altName) + 1);
    BindScene2DAsset(&scene_, 0, c.filter, nullptr);
    EXPECT_EQ(EntryTexture(scene_, 0, 0), c.expected) << c.what;
  }
}

// The special binding: an entry whose name is the special name draws with
// the three-texture material (three handles resolve) or the four-texture one
// (all four); four of each exist, so a fifth special entry gets none.
TEST_F(Scene2DResourceTest, TheSpecialBindingGivesFiveEntriesFourMaterials) {
  RendererArray items{};
  InstallRenderItemTable(&items, 0, 16, 0);
  fixtures::Scene2DPackSpec recipe;
  recipe.pictures = {"t1", "t2", "t3", "t4"};
  fixtures::Ag2dAssetSpec glow;
  glow.endFrame = 4;
  glow.names = {"glow", "t1"};
  glow.channels.resize(1);
  glow.entries = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}};
  recipe.assets = {{"glow", glow}};
  std::vector<uint8_t> bytes;  // the scene may point into them while it lives
  Scene2DResource scene(0, 1);
  BuildFromRecipe(&scene, recipe, &bytes);
  ASSERT_EQ(scene.assetCount, 1);
  HandleRef handles[4];
  for (int k = 0; k < 4; ++k) FindScene2DResource(&handles[k], &scene, recipe.pictures[k].c_str());
  std::memcpy(scene.specialName, "glow", 5);
  scene.specialHandles = handles;
  scene.materialWord = 3;

  BindScene2DAsset(&scene, 0, -1, nullptr);  // all four resolve
  for (int32_t j = 0; j < 4; ++j) {
    EXPECT_EQ(Ag2dGetEntryObject(&scene.instances[0], j), &scene.fourTextureMaterials[j]) << j;
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(scene.fourTextureMaterials[j].material.slots[k].handle, handles[k].handle);
    EXPECT_EQ(scene.fourTextureMaterials[j].material.blendSwitch, 3u);
  }
  EXPECT_EQ(Ag2dGetEntryObject(&scene.instances[0], 4), nullptr);  // the fifth: none
  EXPECT_EQ(Ag2dGetEntryObject(&scene.instances[0], 5), &scene.texturedMaterials[0]);

  HandleRef three[4] = {handles[0], handles[1], handles[2], HandleRef{0x00FE0001u, nullptr}};
  scene.specialHandles = three;
  BindScene2DAsset(&scene, 0, -1, nullptr);
  EXPECT_EQ(Ag2dGetEntryObject(&scene.instances[0], 0), &scene.threeTextureMaterials[0]);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(scene.threeTextureMaterials[0].material.slots[k].handle, handles[k].handle);
  // The four-texture pool went back to the default handle.
  EXPECT_EQ(scene.fourTextureMaterials[0].material.slots[3].handle, 0u);

  HandleRef broken[4] = {handles[0], HandleRef{0x00FE0001u, nullptr}, handles[2], handles[3]};
  scene.specialHandles = broken;
  BindScene2DAsset(&scene, 0, -1, nullptr);
  EXPECT_EQ(Ag2dGetEntryObject(&scene.instances[0], 0), nullptr);
  scene.specialHandles = nullptr;
  ReleaseScene2D(&scene);
  RemoveRenderItemTable(&items);
}

TEST_F(Scene2DDrawTest, UnnamedEntriesTakeThePlainPoolsByKind) {
  fixtures::Scene2DPackSpec recipe;
  recipe.pictures = {"p"};
  fixtures::Ag2dAssetSpec plain;
  plain.endFrame = 2;
  plain.channels.resize(2);
  plain.channels[1].animFlags = ag2d_flags::kCornerColours;
  plain.entries = {{0, 0, -1, 0}, {0, 0, -1, 1}, {0, 0, -1, 1}};
  recipe.assets = {{"plain", plain}};
  std::vector<uint8_t> bytes;  // the scene may point into them while it lives
  Scene2DResource scene(0, 1);
  BuildFromRecipe(&scene, recipe, &bytes);
  ASSERT_EQ(scene.assetCount, 1);
  EXPECT_EQ(Ag2dGetEntryObject(&scene.instances[0], 0), &scene.untexturedMaterials[0]);
  EXPECT_EQ(Ag2dGetEntryObject(&scene.instances[0], 1), &scene.untexturedCornerMaterials[0]);
  EXPECT_EQ(Ag2dGetEntryObject(&scene.instances[0], 2), &scene.untexturedCornerMaterials[1]);
}

TEST_F(Scene2DDrawTest, AnExplicitInstanceGetsTheMaterialsOfTheAssetItDraws) {
  Ag2dInstance given{};
  Ag2dInstanceConstruct(&given, 0, nullptr);
  Ag2dBindAsset(&given, Scene2DAssetAt(&scene_, 0));  // its owner binds it
  DrawScene2D(&scene_, 0, -1, 0, &given);
  EXPECT_EQ(given.entryCount, 3);
  EXPECT_EQ(Ag2dGetEntryObject(&given, 0), &scene_.texturedMaterials[0]);
  EXPECT_EQ(scene_.currentAsset, 0);
  Ag2dInstanceDestroy(&given);
}

TEST_F(Scene2DDrawTest, AScenesHandleArrayIsItsResources) {
  ASSERT_NE(scene_.resource, nullptr);
  EXPECT_EQ(Scene2DHandleArray(&scene_), scene_.resource->refs);
  Scene2DResource empty(0, 0);
  EXPECT_EQ(Scene2DHandleArray(&empty), nullptr);
  // Without instances a draw does nothing.
  DrawScene2D(&empty, 0, -1, 0, nullptr);
  EXPECT_EQ(empty.trackedEntry, -1);
}

TEST_F(Scene2DResourceTest, NamesAreLookedUpLoweredInTheScenesResource) {
  RendererArray items{};
  InstallRenderItemTable(&items, 0, 16, 0);
  GraphicsResource registry{};
  GraphicsResourceAllocArray(&registry, 2);
  GraphicsResourceAddNamed(&registry, 0, "panel_a", nullptr, 0, 0, kPlainPictureKind);
  Scene2DResource scene(0, 0);
  HandleRef out{1, nullptr};
  FindScene2DResource(&out, &scene, "PANEL_A");  // no resource yet
  EXPECT_EQ(out.object, nullptr);
  scene.resource = &registry;
  FindScene2DResource(&out, &scene, "PANEL_A");
  ASSERT_NE(out.object, nullptr);
  EXPECT_STREQ(static_cast<GraphicsObject*>(out.object)->name, "panel_a");
  FindScene2DResource(&out, &scene, nullptr);
  EXPECT_EQ(out.object, nullptr);
  scene.resource = nullptr;
  GraphicsResourceRelease(&registry);
  RemoveRenderItemTable(&items);
}

}  // namespace

namespace {

TEST(Scene2DOverrideTest, SettingAnEntryCutsItsNameAndMarksTheSceneForOneRebind) {
  Scene2DResource scene;
  for (const Scene2DOverride& o : scene.overrides) {
    EXPECT_EQ(o.key, -1);
    EXPECT_EQ(o.name[0], 0);
    EXPECT_EQ(o.handle.handle, o.emptyHandle.handle);
  }
  SetScene2DOverride(&scene, 5, "a_very_long_override_name", HandleRef{0x10003, nullptr}, 3);
  const Scene2DOverride& o = scene.overrides[5];
  EXPECT_EQ(std::string(o.name), std::string("a_very_long_ove"));  // 15 characters, terminated
  EXPECT_EQ(o.handle.handle, 0x10003u);
  EXPECT_EQ(o.key, 3);
  EXPECT_EQ(scene.dirty, 1);
  // A null name leaves the name empty; the entry is reset first.
  SetScene2DOverride(&scene, 5, nullptr, HandleRef{7, nullptr}, -1);
  EXPECT_EQ(o.name[0], 0);
  EXPECT_EQ(o.handle.handle, 7u);
  EXPECT_EQ(o.key, -1);
  ResetScene2DOverride(&scene.overrides[5]);
  EXPECT_EQ(o.handle.handle, 0u);
}

TEST(Scene2DOverrideTest, IndexesOutsideTheTableChangeNothing) {
  Scene2DResource scene;
  for (int32_t index : {-1, kScene2DOverrideCount, 1000}) {
    SetScene2DOverride(&scene, index, "x", HandleRef{1, nullptr}, 0);
    EXPECT_EQ(scene.dirty, 0) << index;
  }
  for (const Scene2DOverride& o : scene.overrides) EXPECT_EQ(o.key, -1);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

}  // namespace

// A scene deleted while its pack is being delivered on the I/O thread: the
// delivery builds into the scene, and the deletion waits for it before it
// frees what the build made, so the scene's heap is left as it was. (Freed
// first, the build's parts would be made afterwards inside a scene that is
// going away.)
TEST(Scene2DResourceLoadTest, ASceneDeletedDuringItsDeliveryFreesWhatTheDeliveryBuilt) {
  FilesTestHeaps heaps;
  SetThreadHeap(1);
  RendererArray items{};
  InstallRenderItemTable(&items, 0, 16, 0);
  const fs::path root = fixtures::MakeTempGameRoot("scene2d_load", fixtures::GameRootLayout::kGameOnly);
  fixtures::DiscDirectorySpec dir{"SCNE", 0, false, 0, {{"PACK", 0, TwoAssetPack()}}};
  fixtures::WriteDisc(root, fixtures::BuildDisc({{"data0.arc", {dir}}}), "", "index.lst");
  FileSystemInit(nullptr, nullptr);
  DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);

  // The I/O thread reads the file, then holds its delivery until the
  // deletion has begun, and delivers while the deletion is under way.
  std::atomic<bool> deleting{false}, stop{false};
  std::thread io([&] {
    RegisterHeapThread(GetCurrentThreadId());
    while (!stop) {
      if (FileRequestCompletionDue() != 0) {
        while (!deleting && !stop) std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (FileRequestsPending()) FileRequestServicePump();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  const uint32_t sceneHeap = 1;
  const uint32_t before = HeapFreeBytes(sceneHeap);
  for (int round = 0; round < 3; ++round) {
    Scene2DResource* scene = NewHeapObject<Scene2DResource>(int32_t(sceneHeap), 1u);
    ASSERT_NE(scene, nullptr);
    RequestScene2DLoad(scene, "SCNE/PACK", kSetKey, kAssetKey, 1, 0);
    for (int i = 0; i < 20000 && FileRequestCompletionDue() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    ASSERT_NE(FileRequestCompletionDue(), 0) << "the pack was never read";
    deleting = true;
    EXPECT_EQ(DeleteScene2D(scene, 1), scene);
    deleting = false;
    EXPECT_EQ(HeapFreeBytes(sceneHeap), before) << "round " << round;
  }
  stop = true;
  io.join();
  FileSystemShutdown();
  RemoveRenderItemTable(&items);
  fs::remove_all(root);
}
