// Game effects built from our compiled effects through the effect archive
// and the shader library, parameters set by name, techniques and passes;
// named graphics resources from resource sets and packs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "render/context/deferred_release_queue.h"
#include "render/resources/effect_technique.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/handle_table.h"
#include "render/resources/shader_library.h"
#include "render/resources/texture_object.h"
#include "render/tests/shader_library_world.h"
#include "sdk/fx/effect_builder.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/texture_writer.h"

namespace {

using d3d::Op;

using SetEntry = fixtures::ResourceSetEntrySpec;

// A resource-set blob as the data files store it.
std::vector<uint8_t> ResourceSetBlob(const std::vector<SetEntry>& entries) {
  return fixtures::WriteResourceSet(entries);
}

std::vector<uint8_t> LitEffect(float state) {
  fx::EffectBuilder b;
  int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, 1);
  int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, 2);
  b.AddVector("diffuseColour", fx::RegisterFile::PixelFloat, 4);
  b.AddVector("viewProj", fx::RegisterFile::VertexFloat, 0, 4, true);
  fx::ParameterSpec ref;
  ref.name = "alphaRef";
  uint32_t bits;
  std::memcpy(&bits, &state, 4);
  ref.initialWords = {bits};
  uint32_t refIndex = b.AddParameter(ref);
  fx::PassSpec pass{vs, ps, {{fx::StateKind::FloatParameter, 0, d3d::rs::kAlphaRef, refIndex}}, {}};
  b.AddTechnique(fx::TechniqueSpec{"opaque", {pass}});
  b.AddTechnique(fx::TechniqueSpec{"glow", {pass, pass}});
  return b.Build();
}

class EffectLibraryTest : public ShaderLibraryWorld {
 protected:
  void Load(const std::vector<uint8_t>& blob) {
    EffectArchive* archive = MakeArchive(blob);
    EXPECT_EQ(gEffectArchive.load(), archive);
    LoadShaderLibrary(archive);
  }
};

TEST_F(EffectLibraryTest, EffectsLoadAndAreFoundByNameInAnyCase) {
  Load(ResourceSetBlob({{"Skin", LitEffect(0.5f)}, {"Broken", {1, 2, 3}}, {"STAGE", LitEffect(-1.5f)}}));
  EXPECT_EQ(gEffectArchive.load(), nullptr);  // the archive is gone
  EXPECT_EQ(library->effectCount, 3u);
  GameEffect* skin = Find("SKIN");
  ASSERT_NE(skin, nullptr);
  EXPECT_STREQ(skin->name, "skin");
  EXPECT_EQ(Find("broken"), nullptr);  // not a compiled effect: skipped
  EXPECT_NE(Find("stage"), nullptr);
  EXPECT_EQ(Find("nothing"), nullptr);
  // The parameter index: names sorted, each with its handle.
  ASSERT_EQ(skin->parameterCount, 3);
  EXPECT_STREQ(skin->parameterNames[0], "alphaRef");
  EXPECT_STREQ(skin->parameterNames[1], "diffuseColour");
  EXPECT_STREQ(skin->parameterNames[2], "viewProj");
  EXPECT_EQ(skin->parameterHandles[2] & 1, 1u);  // shared, in the pool
  EXPECT_EQ(skin->techniqueCount, 2u);
}

TEST_F(EffectLibraryTest, ParametersSetByNameReachTheDeviceAtTheCommit) {
  Load(ResourceSetBlob({{"skin", LitEffect(0.5f)}}));
  GameEffect* skin = Find("skin");
  ASSERT_NE(skin, nullptr);
  const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  SetEffectVector(skin, "diffuseColour", colour);
  SetEffectVector(skin, "noSuchParameter", colour);
  sink->Clear();
  fx::EffectCommit(skin->effect);
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, Op::SetPixelShaderConstantF);
  EXPECT_EQ(calls[0].Arg(0), 4u);
  EXPECT_EQ(Device()->PixelFloatRegister(4)[2], 0.75f);
}

TEST_F(EffectLibraryTest, TechniquesBeginAndEnd) {
  Load(ResourceSetBlob({{"skin", LitEffect(-1.5f)}}));
  GameEffect* skin = Find("skin");
  ASSERT_NE(skin, nullptr);
  fx::EffectRecord* e = skin->effect;
  EXPECT_EQ(FindEffectTechnique(e, "glow"), 0x0007FFFCu);
  EXPECT_EQ(FindEffectTechnique(e, "missing"), 0u);
  sink->Clear();
  ASSERT_TRUE(BeginEffectPassByName(skin, "glow", 1, 0));
  EXPECT_EQ(e->activeTechnique, e->techniques[1]);
  EXPECT_EQ(e->activeTechniqueHandle, 0x0007FFFCu);
  EXPECT_EQ(Device()->RenderState(d3d::rs::kAlphaRef), uint32_t(-1));  // -1.5 truncates to -1
  // The local dirty words are all marked by the begin.
  EXPECT_EQ(e->localDirty[0], 0xFF);
  EndEffectPass(skin);
  EXPECT_EQ(e->activePass, nullptr);
  EXPECT_EQ(e->activeTechniqueHandle, 0u);
  EXPECT_EQ(e->lastEndedPass, e->techniques[1]->passes[1]);
  // An unknown name falls back to the first technique; bad indices begin nothing.
  EXPECT_TRUE(BeginEffectPassByName(skin, "missing", 0, 0));
  EXPECT_EQ(e->activeTechnique, e->techniques[0]);
  EXPECT_FALSE(BeginEffectPassByIndex(skin, 2, 0, 0));
  EXPECT_FALSE(BeginEffectPassByIndex(skin, 0, 1, 0));
  EXPECT_TRUE(BeginEffectPassByIndex(skin, 1, 1, 1));
}

TEST(EffectStateTest, FloatStatesTruncateAndSaturate) {
  EXPECT_EQ(FloatStateToInt(-1.5f), -1);
  EXPECT_EQ(FloatStateToInt(3.0e9f), 2147483647);
  EXPECT_EQ(FloatStateToInt(-3.0e9f), int32_t(0x80000000u));
  EXPECT_EQ(FloatStateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Names that differ only after their zero compare equal; the sort's own
// steps decide their order. Each name here is its text, a zero and a tag.
TEST(EffectParameterSortTest, EqualNamesEndWhereTheQuicksortLeavesThem) {
  struct Name {
    const char* text;
    char tag;
  };
  struct Case {
    const char* what;
    std::vector<Name> input;
    std::vector<Name> sorted;
  };
  const Case cases[] = {
      // Ten names: one partition around the copy of index 9 / 2 + 1 = 5
      // ("b"), worked by hand:
      //   swap 0,9 -> b5 b1 a1 b2 d b3 e b4 a2 c
      //   swap 1,8 -> b5 a2 a1 b2 d b3 e b4 b1 c
      //   swap 3,7 -> b5 a2 a1 b4 d b3 e b2 b1 c
      //   swap 4,5 -> b5 a2 a1 b4 b3 d e b2 b1 c; the cursors cross, left at 5
      // then each half of five by insertion, which keeps equal names in
      // place: a2 a1 b5 b4 b3 | b2 b1 c d e.
      {"ten names",
       {{"c", 0}, {"b", 1}, {"a", 1}, {"b", 2}, {"d", 0}, {"b", 3}, {"e", 0}, {"b", 4}, {"a", 2}, {"b", 5}},
       {{"a", 2}, {"a", 1}, {"b", 5}, {"b", 4}, {"b", 3}, {"b", 2}, {"b", 1}, {"c", 0}, {"d", 0}, {"e", 0}}},
      // Nine names at most: insertion alone, equal names stay in input order.
      {"nine names",
       {{"b", 1}, {"c", 0}, {"a", 1}, {"b", 2}, {"a", 2}, {"b", 3}, {"d", 0}, {"b", 4}, {"b", 5}},
       {{"a", 1}, {"a", 2}, {"b", 1}, {"b", 2}, {"b", 3}, {"b", 4}, {"b", 5}, {"c", 0}, {"d", 0}}},
      {"one name", {{"z", 7}}, {{"z", 7}}},
  };
  auto fill = [](const std::vector<Name>& from) {
    std::vector<std::array<char, 16>> names(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
      names[i] = {};
      std::strncpy(names[i].data(), from[i].text, 15);
      names[i][std::strlen(from[i].text) + 1] = from[i].tag;
    }
    return names;
  };
  for (const Case& c : cases) {
    auto names = fill(c.input);
    auto* first = reinterpret_cast<char(*)[16]>(names.data());
    SortEffectParameterNames(first, first + names.size() - 1);
    EXPECT_EQ(names, fill(c.sorted)) << c.what;
  }
}

TEST_F(EffectLibraryTest, AnEffectWithoutTechniquesBeginsNothing) {
  fx::EffectBuilder b;
  b.AddVector("v", fx::RegisterFile::PixelFloat, 0);
  Load(ResourceSetBlob({{"bare", b.Build()}}));
  GameEffect* bare = Find("bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(BeginEffectPassByName(bare, "any", 0, 1));
  EXPECT_FALSE(BeginEffectPassByIndex(bare, 0, 0, 1));
}

TEST_F(EffectLibraryTest, AnEmptyArchiveKeepsTheEffects) {
  Load(ResourceSetBlob({{"skin", LitEffect(0.5f)}}));
  Load(ResourceSetBlob({}));
  EXPECT_NE(Find("skin"), nullptr);
}

TEST_F(EffectLibraryTest, VertexDeclarationsAreMadeOnDemandAndReused) {
  static const d3d::VertexElement kElements[] = {{0, 0, 1, 0, 0, 0, 0}, {d3d::kEndStream, 0, 0, 0, 0, 0, 0}};
  HandleRef ref;
  FindVertexDeclaration(&ref, library, kElements);
  EXPECT_EQ(ref.object, nullptr);
  EXPECT_EQ(AddVertexDeclaration(library, kElements), 1u);
  FindVertexDeclaration(&ref, library, kElements);
  ASSERT_NE(ref.object, nullptr);
  EXPECT_EQ(static_cast<VertexDeclarationEntry*>(ref.object)->key, kElements);
  // A freed declaration's reference is taken again.
  auto* first = static_cast<VertexDeclarationEntry*>(ref.object);
  FreeHandle(&registryTable, &ref.handle);
  EXPECT_EQ(AddVertexDeclaration(library, kElements), 1u);
  EXPECT_EQ(library->declarationRefs[0].object != first, true);
  Device()->Release(first->declaration);
  HeapFree(first, kAllocObject);
}

class GraphicsResourceTest : public RenderWorld {
 protected:
  // The pack opened on a blob that is one image file: a 3 x 2 PNG.
  void OpenPngPack(PachHandle* pack) { PachOpen(pack, png_.data(), uint32_t(png_.size()), 0); }

  std::vector<uint8_t> png_ = fixtures::WritePng(3, 2, std::vector<uint32_t>(6, 0xFF102030u));
};

TEST_F(GraphicsResourceTest, ObjectsFromASetAreFoundByNameInAnyCase) {
  auto blob = ResourceSetBlob({{"FaceTex", {1, 2, 3, 4}}, {"body", {5}}, {"empty", {}}});
  GraphicsResourceSet set;
  GraphicsResourceSetInit(&set, blob.data(), uint32_t(blob.size()));
  ASSERT_EQ(GraphicsResourceSetCount(&set), 3);
  EXPECT_EQ(GraphicsResourceEntry(&set, 3), nullptr);
  EXPECT_EQ(GraphicsResourceEntry(&set, -1), nullptr);
  GraphicsResource resource;
  GraphicsResourceBuild(&resource, &set, 0, 9);
  ASSERT_EQ(resource.refCount, 3);
  char query[16] = "FACETEX";
  HandleRef ref;
  FindGraphicsResource(&ref, &resource, query);
  ASSERT_NE(ref.object, nullptr);
  auto* item = static_cast<TextureObject*>(ref.object);
  EXPECT_STREQ(item->name, "facetex");
  EXPECT_EQ(item->index, 0);
  EXPECT_EQ(item->kind, 9u);  // the extra word is the texture kind: 9 makes no texture
  EXPECT_EQ(item->GetTexture(), nullptr);
  char trailing[16] = "body";
  trailing[10] = 'x';  // bytes after the terminator count
  EXPECT_EQ(GraphicsResourceFindObject(&resource, trailing), nullptr);
  GraphicsResourceRelease(&resource);
  EXPECT_EQ(resource.refCount, 0);
  EXPECT_EQ(resource.refs, nullptr);
  GraphicsResourceSetRelease(&set);
}

TEST_F(GraphicsResourceTest, MalformedSetsAreReadOnlyAsFarAsTheyHold) {
  auto blob = ResourceSetBlob({{"a", {1, 2}}, {"b", {3}}});
  // Entry 1's data points past the blob; the count claims 1000 entries.
  StoreLE32(blob.data() + 16 + 32 + 24, 5000);
  StoreLE32(blob.data(), 1000);
  GraphicsResourceSet set;
  GraphicsResourceSetInit(&set, blob.data(), uint32_t(blob.size()));
  EXPECT_EQ(GraphicsResourceSetCount(&set), int32_t((blob.size() - 16) / 32));  // as many as the blob holds
  EXPECT_EQ(GraphicsResourceEntryData(&set, 1), nullptr);
  EXPECT_EQ(GraphicsResourceEntrySize(&set, 1), 0u);
  StoreLE32(blob.data() + 12, 0xFFFFFFF0u);
  GraphicsResourceSetInit(&set, blob.data(), uint32_t(blob.size()));
  EXPECT_EQ(GraphicsResourceSetCount(&set), 0);
  GraphicsResourceSetInit(&set, nullptr, 0);
  EXPECT_EQ(GraphicsResourceSetCount(&set), 0);
}

TEST_F(GraphicsResourceTest, AddFromSetFillsFreeReferencesInOrder) {
  auto blob = ResourceSetBlob({{"e0", {1}}, {"e1", {2}}, {"e2", {3}}});
  GraphicsResourceSet set;
  GraphicsResourceSetInit(&set, blob.data(), uint32_t(blob.size()));
  GraphicsResource resource;
  GraphicsResourceAllocArray(&resource, 4);
  GraphicsResourceAddNamed(&resource, 0, "taken0", nullptr, 0, 0, 0);
  GraphicsResourceAddNamed(&resource, 1, "x", nullptr, 0, 0, 0);
  GraphicsResourceAddNamed(&resource, 2, "taken2", nullptr, 0, 0, 0);
  DestroyRenderItemRef(&resource.refs[1]);
  GraphicsResourceAddFromSet(&resource, &set, 0, 0);
  EXPECT_STREQ(GraphicsResourceResolveEntry(&resource, 1)->name, "e0");
  EXPECT_STREQ(GraphicsResourceResolveEntry(&resource, 3)->name, "e1");
  EXPECT_EQ(GraphicsResourceResolveEntry(&resource, 4), nullptr);
  // Replacing an entry destroys the old object.
  TextureObject* replacement = AllocRenderItem();
  GraphicsResourceSetEntry(&resource, replacement, 3);
  EXPECT_EQ(GraphicsResourceResolveEntry(&resource, 3), replacement);
}

// An object the resource cannot register (no render item table) is not
// kept: its texture is released at once instead of leaking with it.
TEST_F(GraphicsResourceTest, AnObjectThatCannotBeRegisteredIsReleased) {
  GraphicsResource resource;
  GraphicsResourceAllocArray(&resource, 1);
  TextureObject* item = AllocRenderItem();
  ASSERT_NE(item, nullptr);
  d3d::Texture* texture = Device()->CreateTexture(8, 8, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  item->WrapTexture(0, texture, nullptr);
  DeferredReleaseQueue* savedQueue = gDeferredReleaseQueue;
  gDeferredReleaseQueue = nullptr;
  RendererArray* table = gRenderItemTable.exchange(nullptr);
  sink->Clear();
  GraphicsResourceSetEntry(&resource, item, 0);
  gRenderItemTable.store(table);
  gDeferredReleaseQueue = savedQueue;
  EXPECT_EQ(resource.refs[0].handle, 0u);
  std::vector<uint64_t> released;
  for (const auto& call : Calls())
    if (call.op == d3d::Op::Release) released.push_back(call.Arg(0));
  EXPECT_EQ(released, std::vector<uint64_t>{d3d::PtrArg(texture)});
  GraphicsResourceRelease(&resource);
}

TEST_F(GraphicsResourceTest, AnImageThatCannotBeRegisteredIsReleasedWithItsTexture) {
  // The whole blob is one image file; the object made from it cannot be
  // registered, so its texture goes at once and the reference stays empty.
  PachHandle pack;
  OpenPngPack(&pack);
  GraphicsResource resource;
  DeferredReleaseQueue* savedQueue = gDeferredReleaseQueue;
  gDeferredReleaseQueue = nullptr;
  RendererArray* table = gRenderItemTable.exchange(nullptr);
  sink->Clear();
  GraphicsResourceLoadFromPack(&resource, &pack, 0, 0);
  gRenderItemTable.store(table);
  gDeferredReleaseQueue = savedQueue;
  ASSERT_EQ(resource.refCount, 1);
  EXPECT_EQ(resource.refs[0].handle, 0u);
  size_t created = 0, released = 0;
  for (const auto& call : Calls()) {
    if (call.op == d3d::Op::CreateTexture) ++created;
    if (call.op == d3d::Op::Release) ++released;
  }
  EXPECT_EQ(created, 1u);
  EXPECT_EQ(released, created);
  GraphicsResourceRelease(&resource);
  PachRelease(&pack);
}

TEST_F(GraphicsResourceTest, APackWithoutTheMagicIsOneUnnamedObject) {
  // The whole blob is the object's image file: a 3 x 2 PNG.
  PachHandle pack;
  OpenPngPack(&pack);
  GraphicsResource resource;
  GraphicsResourceLoadFromPack(&resource, &pack, 0, 0);
  ASSERT_EQ(resource.refCount, 1);
  auto* item = static_cast<TextureObject*>(GraphicsResourceResolveEntry(&resource, 0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->name[0], 0);
  ASSERT_NE(item->Get2DTexture(), nullptr);
  EXPECT_EQ(item->textureWidth, 3u);
  EXPECT_EQ(item->imageHeight, 2u);
  GraphicsResourceRelease(&resource);
  PachRelease(&pack);
}

}  // namespace
