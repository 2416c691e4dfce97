// Materials and the quads of the views: the binding of every material class
// against a shader library (named effects, vertex declarations made on
// demand on the right threads), the corner colours and handle slots, the
// view texture set-up with and without the half size, and the records and
// vertices of the view quads and the bound-texture quad.
#include "render/views/material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/text/string_utils.h"
#include "render/commands/command_layouts.h"
#include "render/context/render_interface.h"
#include "render/resources/graphics_object.h"
#include "render/resources/shader_library.h"
#include "render/tests/named_game_effect.h"
#include "render/tests/pass_test_support.h"
#include "render/tests/render_test_support.h"
#include "render/views/display_mode_object.h"
#include "render/views/screen_view.h"
#include "render/views/view_corners.h"
#include "render/views/view_quad.h"
#include "render/views/views_data.h"

namespace {

using pass_test::QuadVertices;
using pass_test::Raw;
using pass_test::RawRecords;

// The records other than the context's state records (type 3).
std::vector<Raw> WithoutStates(const std::vector<Raw>& records) {
  // Order is kept, so tests can index the result: a view quad leaves six records, with its
  // vertices at index 4 whatever state changes were recorded around them.
  std::vector<Raw> out;
  for (const Raw& raw : records)
    if (raw.type != 3) out.push_back(raw);
  return out;
}

// Lets a test compare the whole sequence of records at once, so a missing, extra or swapped record
// fails in one check.
std::vector<uint32_t> Types(const std::vector<Raw>& records) {
  std::vector<uint32_t> out;
  for (const Raw& raw : records) out.push_back(raw.type);
  return out;
}

// Copies the bytes instead of casting the pointer, so the source needs no float alignment. The
// caller must know that count x 4 bytes are there.
std::vector<float> Floats(const uint8_t* at, size_t count) {
  std::vector<float> out(count);
  std::memcpy(out.data(), at, count * 4);
  return out;
}

// The vector of a one-register type-19 record.
std::vector<float> ConstantVector(const Raw& raw) {
  // One register is four floats; a record with more registers would yield its first one.
  return Floats(TailBytes(raw.r, CmdConstantBlockLayout::registers), 4);
}

// A renderer world with a shader library that holds the two binding
// effects (no compiled effect behind them: the bindings only name them).
class MaterialWorld : public RenderWorld {
 protected:
  // Leaves every test with a library of two named effects, no device held by this thread and an
  // empty command buffer.
  void SetUp() override {
    RenderWorld::SetUp();
    // Tests take the device themselves where they need it.
    if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
    // The block and the object in it are separate steps, mirrored in TearDown:
    // DestroyShaderLibrary ends the object and HeapFree, with the same kAllocObject, returns the
    // block.
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 32);
    // Makes room for two effects before slots 0 and 1 are filled.
    ResetShaderLibraryEffects(library, 2);
    effectA = AddEffect(0, kMaterialBindingNameA);
    effectB = AddEffect(1, kMaterialBindingNameB);
    ri = gRenderInterface;
    // Comes last, so anything the set-up recorded is not counted in a test.
    ResetCommandBuffers(rt);
  }
  void TearDown() override {
    // Many tests take the device and leave it held, so it is given back here before the library
    // and the renderer go.
    if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
    DestroyShaderLibrary(library);
    HeapFree(library, kAllocObject);
    RenderWorld::TearDown();
  }
  GameEffect* AddEffect(uint32_t i, const char* name) { return RegisterNamedGameEffect(library, i, name); }
  // A declaration is identified by the address of its element list, so tests compare this pointer
  // with the kXxxDecl arrays. An unbound reference yields null and fails as a mismatch instead of
  // crashing. The reference must be one to a declaration.
  static const d3d::VertexElement* DeclarationKey(const HandleRef& ref) {
    auto* entry = static_cast<VertexDeclarationEntry*>(ref.object);
    return entry ? entry->key : nullptr;
  }
  // A texture object of the given sizes in the render-item array.
  HandleRef AddTexture(GraphicsObject* object, uint32_t tw, uint32_t th, uint32_t iw, uint32_t ih) {
    // The texture size is the whole surface and the image size the part in use; their ratio is
    // what the set-up tests expect as the second coordinate pair. The object stays the caller's,
    // so it has to outlive the use of the returned handle.
    object->textureWidth = tw;
    object->textureHeight = th;
    object->imageWidth = iw;
    object->imageHeight = ih;
    HandleRef ref;
    RegisterRenderItem(&ref, object);
    return ref;
  }
  std::vector<Raw> Recorded() { return RawRecords(rt, 0); }

  ShaderLibrary* library = nullptr;
  // The effect under kMaterialBindingNameA, which the shader and corner-colour materials bind;
  // effectB serves the textured, five-slot and six-slot ones.
  GameEffect* effectA = nullptr;
  GameEffect* effectB = nullptr;
  RenderInterface* ri = nullptr;
};

// ----- binding -----

TEST_F(MaterialWorld, EachClassBindsItsNameAndItsShader) {
  // Needed before the first two constructions: those classes make a missing declaration only on
  // the thread that holds the device.
  AcquireGraphicsDevice(renderer);
  ShaderMaterial shader;
  CornerColourMaterial corner;
  TexturedMaterial textured;
  CornerColourTexturedMaterial cornerTextured;
  FiveSlotMaterial five;
  SixSlotMaterial six;
  struct Case {
    const char* name;
    // References into the materials above, so the table reads their slots and copies nothing.
    const HandleRef& named;
    const HandleRef& declaration;
    GameEffect* effect;
    const d3d::VertexElement* key;
  };
  const Case cases[] = {
      {"shader", shader.namedBinding, shader.shaderBinding, effectA, kShaderMaterialDecl},
      // Its own declaration is missing: the first of the list is made and bound.
      {"corner colour", corner.namedBinding, corner.shaderBinding, effectA, kShaderMaterialDecl},
      {"textured", textured.namedBinding, textured.shaderBinding, effectB, kTexturedMaterialDecl},
      {"corner colour textured", cornerTextured.namedBinding, cornerTextured.shaderBinding, effectB,
       kCornerColourTexturedMaterialDecl},
      {"five slots", five.slots[3], five.slots[4], effectB, kFiveSlotMaterialDecl},
      {"six slots", six.slots[4], six.slots[5], effectB, kSixSlotMaterialDecl},
  };
  for (const Case& c : cases) {
    // The five-slot and six-slot classes keep the named effect and the declaration in their last
    // two slots, which leaves three and four slots for textures.
    EXPECT_EQ(c.named.object, c.effect) << c.name;
    EXPECT_NE(c.named.handle, 0u) << c.name;
    EXPECT_EQ(DeclarationKey(c.declaration), c.key) << c.name;
  }
  // The other slots stay unbound.
  for (int i : {0, 1, 2}) EXPECT_EQ(five.slots[i].handle, 0u);
  // Slots 0 to 3 are the six-slot class's textures, which a fresh material does not bind.
  for (int i : {0, 1, 2, 3}) EXPECT_EQ(six.slots[i].object, nullptr);
  EXPECT_EQ(textured.texture.handle, 0u);
  EXPECT_EQ(textured.secondHandle.object, nullptr);
  EXPECT_EQ(textured.cullMode, 1u);
  // The corner-colour materials start with the view colour in every corner.
  for (const auto& corners : {corner.cornerColours, cornerTextured.cornerColours})
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(corners[k][c], 255);
}

// Shows that declarations belong to the library: a material takes a reference to one, and its end
// does not remove it.
TEST_F(MaterialWorld, MadeShadersAreFoundAgainAndOutliveTheirMaterials) {
  AcquireGraphicsDevice(renderer);
  void* first = nullptr;
  {
    // The inner scope ends this material before the second is built, so the address kept in first
    // is all that links the two.
    ShaderMaterial a;
    first = a.shaderBinding.object;
    ASSERT_NE(first, nullptr);
  }
  ShaderMaterial b;  // the declaration made for the first is found, not made again
  EXPECT_EQ(b.shaderBinding.object, first);
  // Once the list is made, the corner-colour material finds its own.
  CreateMaterialShaders();
  // In the class table above the same material fell back to the first declaration, because its own
  // had not been made. Here it has.
  CornerColourMaterial corner;
  EXPECT_EQ(DeclarationKey(corner.shaderBinding), kCornerColourMaterialDecl);
}

TEST_F(MaterialWorld, TheColouredMaterialsMakeTheirShaderOnlyOnTheDevicesThread) {
  // The rest depends on this: if this thread held the device, the materials below would make their
  // declarations and the checks for null would fail.
  ASSERT_FALSE(OwnsGraphicsDevice(renderer));
  // Filled by the other thread and checked by this one, so the expectations run after the join.
  HandleRef shaderOther{}, cornerOther{}, texturedOther{};
  std::thread other([&] {
    ShaderMaterial shader;
    CornerColourMaterial corner;
    TexturedMaterial textured;
    shaderOther = shader.shaderBinding;
    cornerOther = corner.shaderBinding;
    texturedOther = textured.shaderBinding;
  });
  // The join orders the other thread's writes before the reads below.
  other.join();
  EXPECT_EQ(shaderOther.object, nullptr);
  EXPECT_EQ(cornerOther.object, nullptr);
  EXPECT_EQ(DeclarationKey(texturedOther), kTexturedMaterialDecl);  // any thread
  // Not on the device's thread here either.
  ShaderMaterial notOwner;
  EXPECT_EQ(notOwner.shaderBinding.object, nullptr);
  // Taking the device is the one change between the two constructions, so the binding that now
  // appears is due to it.
  AcquireGraphicsDevice(renderer);
  ShaderMaterial owner;
  EXPECT_EQ(DeclarationKey(owner.shaderBinding), kShaderMaterialDecl);
}

// The device is not taken here, yet the whole list is expected to exist afterwards, unlike a
// declaration that a ShaderMaterial makes for itself.
TEST_F(MaterialWorld, CreateMaterialShadersMakesTheListInOrder) {
  CreateMaterialShaders();
  RendererArray* table = gRegistryHandleTable.load();
  for (uint32_t i = 0; i < kMaterialShaderCount; ++i) {
    // Goes through the handle table and not through the stored object pointer, so the handle
    // itself is shown to be live.
    auto* entry = static_cast<VertexDeclarationEntry*>(ResolveHandleRef(table, &library->declarationRefs[i]));
    ASSERT_NE(entry, nullptr) << i;
    EXPECT_EQ(entry->key, kMaterialShaderNames[i]) << i;
  }
  // With the list made, a material on any thread binds without making one.
  HandleRef bound{};
  // This thread never holds the device, so a binding here can only come from finding the existing
  // declaration.
  std::thread other([&] {
    ShaderMaterial shader;
    bound = shader.shaderBinding;
  });
  other.join();
  EXPECT_EQ(DeclarationKey(bound), kShaderMaterialDecl);
}

TEST_F(MaterialWorld, WithoutALibraryNothingIsBound) {
  // Ends the object but keeps its memory, which the fixture still owns and TearDown will destroy
  // and free.
  DestroyShaderLibrary(library);
  ASSERT_EQ(gShaderLibrary.load(), nullptr);
  AcquireGraphicsDevice(renderer);
  // With no library there is nowhere to register a declaration, so the call must return without
  // effect.
  CreateMaterialShaders();
  TexturedMaterial textured;
  ShaderMaterial shader;
  EXPECT_EQ(textured.namedBinding.handle, 0u);
  EXPECT_EQ(textured.shaderBinding.object, nullptr);
  EXPECT_EQ(shader.shaderBinding.object, nullptr);
  InitShaderLibrary(library, 4);  // for the tear-down
}

TEST_F(MaterialWorld, TheBindingNamesAreTheClassesPaddedNames) {
  auto expectName = [](const char* buffer, const char* text) {
    Name16 expected;
    // The name is padded to 16 bytes, and the comparison covers all of them, so stray bytes after
    // the terminator would fail too.
    CopyName16(&expected, text);
    EXPECT_EQ(std::memcmp(buffer, expected.text, 16), 0) << text;
  };
  expectName(MaterialBindingName<ShaderMaterial>(), kMaterialBindingNameA);
  expectName(MaterialBindingName<CornerColourMaterial>(), kMaterialBindingNameA);
  expectName(MaterialBindingName<TexturedMaterial>(), kMaterialBindingNameB);
  expectName(MaterialBindingName<CornerColourTexturedMaterial>(), kMaterialBindingNameB);
  expectName(MaterialBindingName<FiveSlotMaterial>(), kMaterialBindingNameB);
  expectName(MaterialBindingName<SixSlotMaterial>(), kMaterialBindingNameB);
  // One buffer per class.
  EXPECT_NE(MaterialBindingName<ShaderMaterial>(), MaterialBindingName<CornerColourMaterial>());
  // Asking twice for one class gives the same address, so a caller may keep the pointer.
  EXPECT_EQ(MaterialBindingName<TexturedMaterial>(), MaterialBindingName<TexturedMaterial>());
}

// Measures the heap around construction and deletion. With flag 0 the destructor runs and the
// block stays; with bit 0 set the block is freed as well.
TEST_F(MaterialWorld, DestructorsReleaseNothingAndDeleteFreesWithBitZero) {
  AcquireGraphicsDevice(renderer);
  // A declaration made inside the loop would take heap memory for good and upset the comparison of
  // free bytes.
  CreateMaterialShaders();  // so that no construction below allocates a declaration
  struct Case {
    const char* name;
    // make returns the view base as void*, and destroy casts it back to that same base. The two
    // types must agree within a case, since a void* carries no adjustment between a class and its
    // base.
    void* (*make)(void*);
    void* (*destroy)(void*, uint32_t);
  };
  const Case cases[] = {
      {"shader", [](void* m) -> void* { return static_cast<MaterialView*>(ShaderMaterialInit(m)); },
       [](void* v, uint32_t f) -> void* { return MaterialViewDelete(static_cast<MaterialView*>(v), f); }},
      {"textured", [](void* m) -> void* { return static_cast<TexturedView*>(TexturedMaterialInit(m)); },
       [](void* v, uint32_t f) -> void* { return TexturedViewDelete(static_cast<TexturedView*>(v), f); }},
      {"textured view", [](void* m) -> void* { return TexturedViewInit(m); },
       [](void* v, uint32_t f) -> void* { return TexturedViewDelete(static_cast<TexturedView*>(v), f); }},
      {"corner colour textured",
       [](void* m) -> void* { return static_cast<CornerColourView*>(CornerColourTexturedMaterialInit(m)); },
       [](void* v, uint32_t f) -> void* {
         return CornerColourViewDelete(static_cast<CornerColourView*>(v), f);
       }},
  };
  for (const Case& c : cases) {
    HeapInfo before{};
    GetHeapInfo(0, &before);
    // The sum of two class sizes leaves room for whichever class the case builds, so all cases
    // share one block size.
    void* memory =
        AllocHeapBlock(sizeof(CornerColourTexturedMaterial) + sizeof(TexturedMaterial), kAllocObject);
    ASSERT_NE(memory, nullptr);
    void* view = c.make(memory);
    // The returned address is that of the view, also when the block is kept.
    EXPECT_EQ(c.destroy(view, 0), view) << c.name;
    HeapInfo kept{};
    GetHeapInfo(0, &kept);
    // Fewer free bytes than before means that the block is still allocated.
    EXPECT_LT(kept.freeBytes, before.freeBytes) << c.name;
    // The kept block is reused for a second object, so the case makes one allocation and must free
    // it once.
    view = c.make(memory);
    EXPECT_EQ(c.destroy(view, 1), view) << c.name;
    HeapInfo after{};
    GetHeapInfo(0, &after);
    // Equality shows two things: the block came back, and neither construction left an allocation
    // behind.
    EXPECT_EQ(after.freeBytes, before.freeBytes) << c.name;
  }
  // The declarations and effects are still there for the next materials.
  ShaderMaterial again;
  EXPECT_EQ(DeclarationKey(again.shaderBinding), kShaderMaterialDecl);
  // The effect too is still resolvable after the materials that referred to it are gone.
  EXPECT_EQ(again.namedBinding.object, effectA);
  // The destructor bodies under their older names.
  alignas(TexturedMaterial) uint8_t storage[sizeof(TexturedMaterial)];
  // The material lives in stack storage, so the form that runs the destructor without freeing is
  // the one to use.
  TexturedViewDestroy(TexturedMaterialInit(storage));
  alignas(ShaderMaterial) uint8_t plain[sizeof(ShaderMaterial)];
  MaterialViewDestroy(ShaderMaterialInit(plain));
}

// Covers the corner setters through their common base and the numbered texture slots of the
// five-slot and six-slot materials.
TEST_F(MaterialWorld, CornerColoursAndHandleSlots) {
  CornerColourMaterial corner;
  CornerColourView view;
  // Calling through AlignedView reaches both classes' versions, and each setter writes a different
  // corner so that their effects can be told apart.
  for (AlignedView* v : {static_cast<AlignedView*>(&corner), static_cast<AlignedView*>(&view)}) {
    const int32_t red[4] = {255, 0, 0, 128};
    v->SetCornerColour(2, red);
    v->SetCornerColourWords(1, 1, 2, 3, 4);
    v->SetCornerAlpha(3, 9);
  }
  for (auto* corners : {corner.cornerColours, view.cornerColours}) {
    EXPECT_EQ(corners[2][0], 255);
    // The fourth component of SetCornerColour's array is the alpha, kept as the integer 128 and
    // not scaled.
    EXPECT_EQ(corners[2][3], 128);
    EXPECT_EQ(corners[1][2], 3);
    // SetCornerAlpha changes the fourth component of its corner; the 9 lands in corner 3.
    EXPECT_EQ(corners[3][3], 9);
  }
  // A view without corner colours ignores the calls.
  TexturedView plain;
  plain.SetCornerColourWords(0, 1, 2, 3, 4);

  // A handle without an object is enough for storing: the setters do not resolve what they are
  // given.
  const HandleRef h{0x00050003u, nullptr};
  TexturedView textured;
  SetSecondHandle(&textured, h);
  EXPECT_EQ(textured.secondHandle.handle, h.handle);
  FiveSlotMaterial five;
  SetHandleSlot(&five, kHandleSlotSecond, HandleRef{2, nullptr});
  SetHandleSlot(&five, kHandleSlotThird, HandleRef{3, nullptr});
  SetHandleSlot(&five, kHandleSlotFourth, HandleRef{4, nullptr});
  SixSlotMaterial six;
  SetHandleSlot(&six, kHandleSlotSecond, HandleRef{2, nullptr});
  SetHandleSlot(&six, kHandleSlotThird, HandleRef{3, nullptr});
  SetHandleSlot(&six, kHandleSlotFourth, HandleRef{4, nullptr});
  // Slot numbers count from 1, so slot n is kept at index n - 1: slot 2 at slots[1], slot 4 at
  // slots[3].
  for (uint32_t slot = 2; slot <= 4; ++slot) {
    EXPECT_EQ(five.slots[slot - 1].handle, slot);
    EXPECT_EQ(six.slots[slot - 1].handle, slot);
  }
  // Slots 1 and 5 are not the setter's: left as they were.
  SetHandleSlot(&five, 1, HandleRef{9, nullptr});
  // Slot 5 of the five-slot material is its declaration, so writing it would cost the material its
  // binding.
  SetHandleSlot(&five, 5, HandleRef{9, nullptr});
  EXPECT_NE(five.slots[0].handle, 9u);
  EXPECT_NE(five.slots[4].handle, 9u);
}

// A corner index outside 0..3 would write past the four corners: ignored.
TEST_F(MaterialWorld, ACornerIndexPastTheFourCornersIsIgnored) {
  CornerColourMaterial corner;
  CornerColourView view;
  for (AlignedView* v : {static_cast<AlignedView*>(&corner), static_cast<AlignedView*>(&view)}) {
    // 4 is the first index out of range. 0xFFFFFFFF would be -1 as a signed number and pass a
    // plain "less than 4" test, so the index has to be compared unsigned.
    for (uint32_t i : {4u, 5u, 0xFFFFFFFFu}) {
      const int32_t colour[4] = {1, 2, 3, 4};
      v->SetCornerColour(i, colour);
      v->SetCornerColourWords(i, 1, 2, 3, 4);
      v->SetCornerAlpha(i, 7);
    }
  }
  // The last valid component keeps the material's initial 255, so an index is neither clamped to 3
  // nor wrapped.
  EXPECT_EQ(corner.cornerColours[3][3], 255);
  EXPECT_EQ(corner.namedBinding.object, effectA);  // the binding after the corners is intact
  // A bare CornerColourView starts with zeros where the material class starts with 255.
  EXPECT_EQ(view.cornerColours[3][3], 0);
  EXPECT_EQ(view.texture.handle, 0u);
}

// ----- view texture set-up -----

struct SetupCase {
  const char* name;
  uint32_t tw, th, iw, ih;
  uint32_t halfSize;
  // The size the view is expected to take: the image's, halved or not, and not the texture's.
  float sizeX, sizeY;  // expected
  float u, v;          // expected second pair
};

TEST_F(MaterialWorld, ScreenViewSetupTakesTheImageAndItsShareOfTheTexture) {
  // 300 / 512 is 0.5859375 and 200 / 256 is 0.78125. Halving is integer division of image and
  // texture alike, so even sizes keep their share, while 301 becomes 150 and gives 150 / 256
  // instead of 301 / 512. A halfSize other than 1 halves nothing.
  const SetupCase cases[] = {
      {"300 x 200 in 512 x 256", 512, 256, 300, 200, 0, 300, 200, 0.5859375f, 0.78125f},
      {"halved", 512, 256, 300, 200, 1, 150, 100, 0.5859375f, 0.78125f},
      {"odd width halved", 512, 256, 301, 200, 1, 150, 100, 150.0f / 256.0f, 0.78125f},
      {"half size of 2 is not 1", 512, 256, 300, 200, 2, 300, 200, 0.5859375f, 0.78125f},
  };
  for (const SetupCase& c : cases) {
    DisplayMode mode{{1, 1}, {0, 0}, 0, c.halfSize, 0, 0};
    // The global points at a local of this iteration, so it is replaced in the next one and
    // cleared after the loop.
    gDisplayModeObject = &mode;
    GraphicsObject texture;
    const HandleRef ref = AddTexture(&texture, c.tw, c.th, c.iw, c.ih);
    TexturedMaterial view;
    // Stored as passed: a copy is resolved, the view's own record is not.
    ScreenViewSetup(&view, HandleRef{ref.handle, nullptr});
    EXPECT_EQ(view.texture.handle, ref.handle) << c.name;
    // The object was passed as null and stays null, although the sizes prove that the handle was
    // resolved.
    EXPECT_EQ(view.texture.object, nullptr) << c.name;
    EXPECT_EQ(view.size.x, c.sizeX) << c.name;
    EXPECT_EQ(view.size.y, c.sizeY) << c.name;
    EXPECT_EQ(view.secondUv[0], c.u) << c.name;
    EXPECT_EQ(view.secondUv[1], c.v) << c.name;
    EXPECT_EQ(view.firstUv[0], kMatrixZero) << c.name;  // the first pair is not touched
    CornerColourView cornerView;
    // The corner-colour view has its own entry point with the same arithmetic; it is checked on
    // the same cases.
    ScreenViewSetupB(&cornerView, ref);
    EXPECT_EQ(cornerView.texture.handle, ref.handle) << c.name;
    EXPECT_EQ(cornerView.size.x, c.sizeX) << c.name;
    EXPECT_EQ(cornerView.secondUv[1], c.v) << c.name;
  }
  // The last mode has gone out of scope, so the pointer must not survive the loop.
  gDisplayModeObject = nullptr;
}

// The pooled materials' texture operations: the one-texture classes and
// the first texture of the three- and four-texture classes take the
// image's size and share; the further handles are stored as passed.
TEST_F(MaterialWorld, MaterialTextureOperationsSizeTheFirstTextureAndStoreTheOthers) {
  // One texture serves four materials: 300 x 200 used of 512 x 256, with no halving expected.
  GraphicsObject texture;
  const HandleRef ref = AddTexture(&texture, 512, 256, 300, 200);
  TexturedMaterial one;
  SetMaterialTextureA(&one, ref);
  CornerColourTexturedMaterial cornered;
  SetMaterialTextureB(&cornered, ref);
  FiveSlotMaterial three;
  // The multi-texture classes keep the first texture at slots[0], which SetHandleSlot does not
  // write; this call does, and it also sets size and coordinates.
  SetMaterialFirstTexture(&three, ref);
  SetHandleSlot(&three, kHandleSlotSecond, HandleRef{2, nullptr});
  SetHandleSlot(&three, kHandleSlotThird, HandleRef{3, nullptr});
  SixSlotMaterial four;
  SetMaterialFirstTexture(&four, ref);
  SetHandleSlot(&four, kHandleSlotSecond, HandleRef{2, nullptr});
  SetHandleSlot(&four, kHandleSlotThird, HandleRef{3, nullptr});
  SetHandleSlot(&four, kHandleSlotFourth, HandleRef{4, nullptr});
  EXPECT_EQ(one.texture.handle, ref.handle);
  EXPECT_EQ(cornered.texture.handle, ref.handle);
  EXPECT_EQ(three.slots[0].handle, ref.handle);
  EXPECT_EQ(four.slots[0].handle, ref.handle);
  // The size and the coordinate pairs belong to the common ViewObject base, so one loop can check
  // four classes.
  for (const ViewObject* v :
       {static_cast<const ViewObject*>(&one), static_cast<const ViewObject*>(&cornered),
        static_cast<const ViewObject*>(&three), static_cast<const ViewObject*>(&four)}) {
    EXPECT_EQ(v->size.x, 300.0f);
    EXPECT_EQ(v->size.y, 200.0f);
    EXPECT_EQ(v->secondUv[0], 0.5859375f);
    EXPECT_EQ(v->secondUv[1], 0.78125f);
  }
  EXPECT_EQ(three.slots[1].handle, 2u);
  EXPECT_EQ(three.slots[2].handle, 3u);
  for (uint32_t slot = 2; slot <= 4; ++slot) EXPECT_EQ(four.slots[slot - 1].handle, slot);
  // A first texture that does not resolve is stored and sizes nothing.
  FiveSlotMaterial stale;
  // Copied first, so the check compares with whatever a new material starts with.
  const Vector4 size = stale.size;
  SetMaterialFirstTexture(&stale, HandleRef{0x00FF0001u, nullptr});
  EXPECT_EQ(stale.slots[0].handle, 0x00FF0001u);
  EXPECT_EQ(stale.size.x, size.x);
  // A null material must be tolerated; the cast picks the overload.
  SetMaterialFirstTexture(static_cast<SixSlotMaterial*>(nullptr), ref);
}

TEST_F(MaterialWorld, ScreenViewSetupASelectsTexels) {
  struct Case {
    uint32_t halfSize;
    float u0, v0, u1, v1;
  };
  // The second pair is an absolute texel position and not an extent: with a start of 78, the v of
  // 128 gives 128 / 256 and not 206 / 256. Halving shrinks the texture to 256 x 128 but not the
  // given texels, so 78 becomes 78 / 128 and the second pair becomes 1.
  const Case cases[] = {{0, 0.0f, 78.0f / 256.0f, 0.5f, 0.5f}, {1, 0.0f, 78.0f / 128.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    DisplayMode mode{{1, 1}, {0, 0}, 0, c.halfSize, 0, 0};
    gDisplayModeObject = &mode;
    GraphicsObject texture;
    const HandleRef ref = AddTexture(&texture, 512, 256, 300, 200);
    TexturedView view;
    // Stored without an object, so the pointer found afterwards must come from the set-up's own
    // lookup.
    view.texture = HandleRef{ref.handle, nullptr};
    const Vector4 sizeBefore = view.size;
    ScreenViewSetupA(&view, 0, 78, 256, 128);
    EXPECT_EQ(view.texture.object, &texture);  // its own record is refreshed
    EXPECT_EQ(view.firstUv[0], c.u0);
    EXPECT_EQ(view.firstUv[1], c.v0);
    EXPECT_EQ(view.secondUv[0], c.u1);
    EXPECT_EQ(view.secondUv[1], c.v1);
    // Choosing texels leaves the view's size alone, unlike ScreenViewSetup.
    EXPECT_EQ(view.size.x, sizeBefore.x);
  }
  gDisplayModeObject = nullptr;
}

TEST_F(MaterialWorld, AnUnresolvableHandleIsStoredAndChangesNothingElse) {
  TexturedMaterial view;
  // No item was registered under this handle, so the lookup fails.
  const HandleRef stale{0xFFFF0001u, nullptr};
  ScreenViewSetup(&view, stale);
  EXPECT_EQ(view.texture.handle, stale.handle);
  EXPECT_EQ(view.size.x, kMatrixZero);
  // A new view spans the whole texture: its first pair is 0 and its second pair 1, which are the
  // values to expect when nothing was written.
  EXPECT_EQ(view.secondUv[0], kMatrixOne);
  // Uses the stale handle stored above, since this call takes no handle of its own.
  ScreenViewSetupA(&view, 1, 2, 3, 4);
  EXPECT_EQ(view.firstUv[0], kMatrixZero);
  EXPECT_EQ(view.secondUv[1], kMatrixOne);
  BindViewTexture(&view, stale);
  EXPECT_EQ(view.secondUv[0], kMatrixOne);
  // A null view: nothing, as the callers that may have none expect.
  ScreenViewSetup(nullptr, stale);
  ScreenViewSetupB(nullptr, stale);
  ScreenViewSetupA(nullptr, 1, 2, 3, 4);
}

// A texture of width or height 0 (or 1 once halved) has no texel size: the
// view keeps its size and texture coordinates instead of infinities.
TEST_F(MaterialWorld, AZeroTextureSizeLeavesSizeAndCoordinates) {
  struct Case {
    const char* name;
    uint32_t tw, th, halfSize;
  };
  // The halved cases start from 1, which integer division turns into 0, so the zero test has to
  // follow the halving.
  const Case cases[] = {
      {"width 0", 0, 256, 0},
      {"height 0", 512, 0, 0},
      {"width 1 halved", 1, 256, 1},
      {"height 1 halved", 512, 1, 1},
  };
  for (const Case& c : cases) {
    DisplayMode mode{{1, 1}, {0, 0}, 0, c.halfSize, 0, 0};
    gDisplayModeObject = &mode;
    GraphicsObject texture;
    const HandleRef ref = AddTexture(&texture, c.tw, c.th, 300, 200);
    TexturedMaterial view;
    ScreenViewSetup(&view, ref);
    EXPECT_EQ(view.texture.handle, ref.handle) << c.name;
    EXPECT_EQ(view.size.x, kMatrixZero) << c.name;
    EXPECT_EQ(view.secondUv[0], kMatrixOne) << c.name;
    // The texel form divides by the same sizes, so it needs the same guard; the stored handle
    // resolves here, and the size alone stops it.
    ScreenViewSetupA(&view, 10, 20, 30, 40);
    EXPECT_EQ(view.firstUv[0], kMatrixZero) << c.name;
    EXPECT_EQ(view.secondUv[1], kMatrixOne) << c.name;
    CornerColourView cornerView;
    ScreenViewSetupB(&cornerView, ref);
    EXPECT_EQ(cornerView.size.y, kMatrixZero) << c.name;
    BindViewTexture(&view, ref);
    EXPECT_EQ(view.secondUv[0], kMatrixOne) << c.name;
    // A division by zero would give an infinity, or a NaN for 0 / 0. The equality above excludes
    // both already; this line names the failure.
    EXPECT_FALSE(std::isinf(view.secondUv[0]) || std::isnan(view.secondUv[0])) << c.name;
  }
  gDisplayModeObject = nullptr;
}

// Without a current display mode the sizes are used as read.
TEST_F(MaterialWorld, WithoutADisplayModeSizesAreNotHalved) {
  // Set explicitly, so the test does not depend on what ran before it.
  gDisplayModeObject = nullptr;
  GraphicsObject texture;
  const HandleRef ref = AddTexture(&texture, 512, 256, 300, 200);
  TexturedMaterial view;
  ScreenViewSetup(&view, ref);
  EXPECT_EQ(view.size.x, 300.0f);
  // 128 / 256 and 256 / 512 both give 0.5 with the unhalved texture; halving would double them.
  ScreenViewSetupA(&view, 0, 128, 256, 256);
  EXPECT_EQ(view.firstUv[1], 0.5f);
  EXPECT_EQ(view.secondUv[0], 0.5f);
}

TEST_F(MaterialWorld, BindViewTextureSetsOnlyTheSecondPair) {
  DisplayMode mode{{1, 1}, {0, 0}, 0, 1, 0, 0};
  gDisplayModeObject = &mode;
  GraphicsObject texture;
  // With 3 of 4 texels the two results differ: halved, 3 becomes 1 and 4 becomes 2, giving 0.5
  // where the full sizes give 0.75.
  const HandleRef ref = AddTexture(&texture, 4, 4, 3, 3);
  TexturedView view;
  BindViewTexture(&view, ref);
  EXPECT_EQ(view.texture.handle, ref.handle);
  EXPECT_EQ(view.texture.object, ref.object);
  EXPECT_EQ(view.secondUv[0], 0.5f);  // 1 / 2 once halved, not 3 / 4
  EXPECT_EQ(view.secondUv[1], 0.5f);
  EXPECT_EQ(view.size.x, kMatrixZero);
  // The mode is read at each bind, so a change shows at the next call and not in coordinates
  // already stored.
  mode.halfSize = 0;
  BindViewTexture(&view, ref);
  EXPECT_EQ(view.secondUv[0], 0.75f);
  gDisplayModeObject = nullptr;
}

TEST_F(MaterialWorld, TexturedMaterialInitWithViewBindsAndSizes) {
  GraphicsObject texture;
  const HandleRef ref = AddTexture(&texture, 64, 32, 48, 16);
  alignas(TexturedMaterial) uint8_t storage[sizeof(TexturedMaterial)];
  // Constructs in the caller's storage and applies the texture in one call: the size is 48 x 16,
  // and v is 16 / 32.
  TexturedMaterial* view = TexturedMaterialInitWithView(storage, ref);
  EXPECT_EQ(view->texture.handle, ref.handle);
  EXPECT_EQ(view->namedBinding.object, effectB);
  EXPECT_EQ(view->size.x, 48.0f);
  EXPECT_EQ(view->secondUv[1], 0.5f);
  TexturedViewDestroy(view);
}

// ----- quad emission -----

// A shader material with both bindings resolvable, at blend preset 3.
class QuadTest : public MaterialWorld {
 protected:
  // Makes the declarations while the device is held, so the corner-colour material binds its own
  // and not the fallback. The reset then removes anything recorded on the way.
  void SetUp() override {
    MaterialWorld::SetUp();
    AcquireGraphicsDevice(renderer);
    CreateMaterialShaders();
    ResetCommandBuffers(rt);
  }
  // Corners 0 and 1 are the left edge, 2 and 3 the right. Only corner 0 gets the depth under test;
  // the 99 in the others would show up in a vertex if their depth were used.
  static void Corners(Vector4 corners[4], float z0) {
    corners[0] = Vector4{10, 20, z0, 1};
    corners[1] = Vector4{10, 60, 99, 1};
    corners[2] = Vector4{50, 20, 99, 1};
    corners[3] = Vector4{50, 60, 99, 1};
  }
};

TEST_F(QuadTest, EmitViewQuadRecordsThePassTheConstantsTheDeclarationAndTheQuad) {
  ShaderMaterial view;
  view.blendPreset = 3;
  const int32_t colour[4] = {255, 128, -51, 0};  // signed: a negative integer gives a negative component
  Vector4 corners[4];
  Corners(corners, 512.0f);
  EmitViewQuad(&view, corners, colour);
  const std::vector<Raw> records = WithoutStates(Recorded());
  // The order is the one the replay needs: begin the pass (8), set two constants (19), set the
  // declaration (5), draw (18), end the pass (9).
  ASSERT_EQ(Types(records), (std::vector<uint32_t>{8, 19, 19, 5, 18, 9}));

  using P = CmdBeginPassByNameLayout;
  EXPECT_EQ(LoadField(records[0].r, P::effect).object, effectA);
  EXPECT_EQ(LoadField(records[0].r, P::effect).handle, view.namedBinding.handle);
  EXPECT_EQ(LoadField(records[0].r, P::technique), kViewQuadTechnique);
  EXPECT_EQ(LoadField(records[0].r, P::pass), 0u);
  EXPECT_EQ(LoadField(records[0].r, P::commit), 0u);

  using C = CmdConstantBlockLayout;
  EXPECT_EQ(LoadField(records[1].r, C::firstRegister), 0u);
  EXPECT_EQ(LoadField(records[1].r, C::count), 1u);
  // Register 0 holds the size of one target pixel in view span units, which the positions, still
  // in pixels, are to be scaled by.
  EXPECT_EQ(ConstantVector(records[1]),
            (std::vector<float>{kViewSpan / float(renderer->targetWidth),
                                kViewSpan / float(renderer->targetHeight), kMatrixZero, kMatrixZero}));
  // Register 1 holds the colour, each integer multiplied by kViewColourScale without clamping, so
  // -51 stays negative.
  EXPECT_EQ(LoadField(records[2].r, C::firstRegister), 1u);
  EXPECT_EQ(ConstantVector(records[2]), (std::vector<float>{255 * kViewColourScale, 128 * kViewColourScale,
                                                            -51 * kViewColourScale, 0.0f}));

  EXPECT_EQ(LoadField(records[3].r, CmdHandleRefLayout::object).object, view.shaderBinding.object);
  EXPECT_EQ(DeclarationKey(LoadField(records[3].r, CmdHandleRefLayout::object)), kShaderMaterialDecl);

  using V = CmdDrawInlineVerticesLayout;
  EXPECT_EQ(LoadField(records[4].r, V::primitiveType), d3d::kPrimitiveQuadList);
  EXPECT_EQ(LoadField(records[4].r, V::vertexCount), 4u);
  EXPECT_EQ(LoadField(records[4].r, V::stride), kViewQuadStride);
  // Corners 0, 2, 3, 1, all at corner 0's depth: 1 - 512 x D.
  const float d = kMatrixOne - 512.0f * kViewDepthScale;
  // The draw order walks round the rectangle, as a quad list needs; the stored order 0, 1, 2, 3
  // would cross over.
  EXPECT_EQ(QuadVertices(records[4]), (std::vector<float>{10, 20, d, 50, 20, d, 50, 60, d, 10, 60, d}));

  EXPECT_EQ(LoadField(records[5].r, CmdHandleRefLayout::object).object, effectA);
  // The blend state the quad drew with stays.
  EXPECT_EQ(AlphaBlendEnable(ri), 1u);
  // The mode is the view's blendPreset, and drawing does not put the earlier mode back.
  EXPECT_EQ(BlendMode(ri), 3u);
}

TEST_F(QuadTest, QuadDepthIsClampedAndANaNPasses) {
  // The depth reaches its far limit at (one - zero) / scale; twice that is well past it and has to
  // come out as kMatrixZero.
  const float big = (kMatrixOne - kMatrixZero) / kViewDepthScale * 2.0f;
  struct Case {
    const char* name;
    float z0;
    float depth;
  };
  // Depth is 1 - z x scale, held between kMatrixZero and kMatrixOne: -10 would give more than 1
  // and is cut to 1. A NaN compares false with both limits, so it goes through unchanged.
  const Case cases[] = {
      {"depth 0", 0.0f, kMatrixOne},
      {"half", 0.5f / kViewDepthScale, kMatrixOne - 0.5f},
      {"past the far end", big, kMatrixZero},
      {"negative: above C0", -10.0f, kMatrixOne},
      {"NaN", std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()},
  };
  for (const Case& c : cases) {
    ResetCommandBuffers(rt);
    ShaderMaterial view;
    Vector4 corners[4];
    Corners(corners, c.z0);
    EmitViewQuad(&view, corners, view.colour);
    const std::vector<Raw> records = WithoutStates(Recorded());
    ASSERT_EQ(records.size(), 6u) << c.name;
    // Three floats a vertex, so the depth of vertex k is at 3k + 2.
    const std::vector<float> v = QuadVertices(records[4]);
    for (int k = 0; k < 4; ++k) {
      // A NaN is unequal to itself, so this case cannot use EXPECT_EQ.
      if (std::isnan(c.depth))
        EXPECT_TRUE(std::isnan(v[3 * k + 2])) << c.name;
      else
        EXPECT_EQ(v[3 * k + 2], c.depth) << c.name;
    }
    // The same depth rule for the bound-texture quad.
    ResetCommandBuffers(rt);
    GraphicsObject texture;
    TexturedMaterial textured;
    // The texture must resolve, or the quad records nothing.
    BindViewTexture(&textured, AddTexture(&texture, 8, 8, 8, 8));
    DrawBoundTextureQuad(&textured, corners, textured.colour);
    const std::vector<Raw> quad = WithoutStates(Recorded());
    // Texture (34), colour (19) and vertices (18): this quad opens no pass and sets no declaration
    // of its own.
    ASSERT_EQ(Types(quad), (std::vector<uint32_t>{34, 19, 18})) << c.name;
    const std::vector<float> tv = QuadVertices(quad[2]);
    // Five floats a vertex here: the position, then two texture coordinates.
    for (int k = 0; k < 4; ++k) {
      if (std::isnan(c.depth))
        EXPECT_TRUE(std::isnan(tv[5 * k + 2])) << c.name;
      else
        EXPECT_EQ(tv[5 * k + 2], c.depth) << c.name;
    }
  }
}

// The blend and cull words a quad leaves, by the view's blend switch, the
// device's blend override and the cull switch saved before the quad.
TEST_F(QuadTest, BlendAndCullWords) {
  // Inputs first, then the three state words expected after the quad.
  struct Case {
    const char* name;
    uint32_t blendSwitch, override, savedCull;
    bool resolvable;
    uint32_t alphaBlend, blendMode, cullAfter;
  };
  // Blend mode before each case: 1; blend preset of the view: 4.
  const Case cases[] = {
      {"switch on", 1, 0, 0, true, 1, 4, 0},
      {"switch off", 0, 0, 0, true, 0, 1, 0},
      {"override", 1, 7, 0, true, 0, 1, 0},
      {"cull on is put back", 1, 0, 1, true, 1, 4, 1},
      // No record: the cull switch cleared for the quad stays cleared.
      {"stale binding, cull on", 1, 0, 1, false, 1, 4, 0},
      {"stale binding, switch off", 0, 0, 0, false, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // Known starting values, so a word the quad does not write is recognisable: a blend mode still
    // at 1 was never set.
    SetAlphaBlendEnable(ri, 0);
    SetBlendMode(ri, 1);
    SetCullEnable(ri, c.savedCull);
    // A nonzero override turns blending off even with the view's switch on, and the preset 4 is
    // then not written.
    renderer->blendOverride.store(c.override);
    ResetCommandBuffers(rt);
    ShaderMaterial view;
    view.blendSwitch = c.blendSwitch;
    view.blendPreset = 4;
    // The object pointer is left in place, so it is the handle check that has to reject the
    // binding.
    if (!c.resolvable) view.namedBinding.handle ^= 0x00020000u;  // another serial
    Vector4 corners[4];
    Corners(corners, 0.0f);
    EmitViewQuad(&view, corners, view.colour);
    EXPECT_EQ(AlphaBlendEnable(ri), c.alphaBlend) << c.name;
    EXPECT_EQ(BlendMode(ri), c.blendMode) << c.name;
    EXPECT_EQ(CullEnable(ri), c.cullAfter) << c.name;
    // Blend state is settled before the bindings are resolved, so a stale binding drops the six
    // records while the blend words above still change.
    EXPECT_EQ(WithoutStates(Recorded()).size(), c.resolvable ? 6u : 0u) << c.name;
  }
  renderer->blendOverride.store(0);
}

TEST_F(QuadTest, AStaleDeclarationEmitsNothing) {
  ShaderMaterial view;
  // The old object pointer is kept beside a changed handle, which shows that a remembered pointer
  // is not enough to draw with.
  view.shaderBinding = HandleRef{view.shaderBinding.handle + 0x00020000u, view.shaderBinding.object};
  Vector4 corners[4];
  Corners(corners, 0.0f);
  EmitViewQuad(&view, corners, view.colour);
  // The named effect still resolves, yet no pass is begun: both bindings are needed before the
  // first record is written.
  EXPECT_TRUE(WithoutStates(Recorded()).empty());
  EXPECT_EQ(view.shaderBinding.object, nullptr);  // the refresh wrote the resolved word
}

TEST_F(QuadTest, ADisplaySizeWithTheTopBitSetIsReadUnsigned) {
  // Restored right after the quad and before the assertion, which may leave the test early.
  const uint32_t width = renderer->targetWidth;
  renderer->targetWidth = 0x80000000u;
  ShaderMaterial view;
  Vector4 corners[4];
  Corners(corners, 0.0f);
  EmitViewQuad(&view, corners, view.colour);
  renderer->targetWidth = width;
  const std::vector<Raw> records = WithoutStates(Recorded());
  ASSERT_EQ(records.size(), 6u);
  // Read as signed, 0x80000000 is -2147483648 and the pixel size would be negative; unsigned it is
  // 2147483648.
  const float pixelX = ConstantVector(records[1])[0];
  EXPECT_GT(pixelX, 0.0f);
  EXPECT_EQ(pixelX, kViewSpan / 2147483648.0f);
}

TEST_F(QuadTest, CornerColourQuadCarriesEachCornersColour) {
  CornerColourMaterial view;
  // The red and green words differ from corner to corner, so a vertex with the wrong corner's
  // colour is noticed.
  for (uint32_t k = 0; k < 4; ++k) view.SetCornerColourWords(k, int32_t(10 * k), int32_t(10 * k + 1), 0, 255);
  Vector4 corners[4];
  Corners(corners, 0.0f);
  EmitViewQuadCornerColours(&view, corners, view.colour);
  const std::vector<Raw> records = WithoutStates(Recorded());
  // The sequence is the plain quad's; what differs is the technique, the declaration and the
  // vertex size.
  ASSERT_EQ(Types(records), (std::vector<uint32_t>{8, 19, 19, 5, 18, 9}));
  EXPECT_EQ(LoadField(records[0].r, CmdBeginPassByNameLayout::technique), kViewQuadCornerColourTechnique);
  EXPECT_EQ(DeclarationKey(LoadField(records[3].r, CmdHandleRefLayout::object)), kCornerColourMaterialDecl);
  EXPECT_EQ(LoadField(records[4].r, CmdDrawInlineVerticesLayout::stride), kViewQuadCornerColourStride);
  const std::vector<float> v = QuadVertices(records[4]);
  // Four vertices of seven floats: three for the position and four for the colour.
  ASSERT_EQ(v.size(), 28u);
  const int order[4] = {0, 2, 3, 1};
  // Vertex i takes its position and its colour from the same corner: vertex 1 is corner 2, at x 50
  // with red 20 x kViewColourScale.
  for (int i = 0; i < 4; ++i) {
    const int k = order[i];
    SCOPED_TRACE(testing::Message() << "vertex " << i);
    EXPECT_EQ(v[7 * i + 0], corners[k].x);
    EXPECT_EQ(v[7 * i + 1], corners[k].y);
    EXPECT_EQ(v[7 * i + 2], kMatrixOne);
    EXPECT_EQ(v[7 * i + 3], float(10 * k) * kViewColourScale);
    EXPECT_EQ(v[7 * i + 4], float(10 * k + 1) * kViewColourScale);
    EXPECT_EQ(v[7 * i + 6], 255 * kViewColourScale);
  }
}

TEST_F(QuadTest, BoundTextureQuadSetsTheTextureAndCarriesTheCoordinates) {
  GraphicsObject texture;
  const HandleRef ref = AddTexture(&texture, 256, 256, 256, 256);
  TexturedMaterial view;
  // Stored without an object, so the quad must resolve it before drawing.
  view.texture = HandleRef{ref.handle, nullptr};
  // Four different values, so swapped pairs or axes cannot pass.
  view.firstUv[0] = 0.125f;
  view.firstUv[1] = 0.25f;
  view.secondUv[0] = 0.75f;
  view.secondUv[1] = 0.5f;
  const int32_t colour[4] = {0, 51, 102, 255};
  Vector4 corners[4];
  Corners(corners, 0.0f);
  corners[3].z = -50000.0f;  // only corner 0's z counts
  DrawBoundTextureQuad(&view, corners, colour);
  const std::vector<Raw> records = WithoutStates(Recorded());
  ASSERT_EQ(Types(records), (std::vector<uint32_t>{34, 19, 18}));
  EXPECT_EQ(view.texture.object, &texture);  // the slot was refreshed in place
  EXPECT_EQ(LoadField(records[0].r, CmdCallObjectLayout::object).object, &texture);
  EXPECT_EQ(LoadField(records[0].r, CmdCallObjectLayout::argument), 0u);
  // The colour goes to register 1, as in the view quad; register 0 is not written here.
  EXPECT_EQ(LoadField(records[1].r, CmdConstantBlockLayout::firstRegister), 1u);
  EXPECT_EQ(ConstantVector(records[1]), (std::vector<float>{0.0f, 51 * kViewColourScale,
                                                            102 * kViewColourScale, 255 * kViewColourScale}));
  EXPECT_EQ(LoadField(records[2].r, CmdDrawInlineVerticesLayout::stride), kBoundTextureQuadStride);
  EXPECT_EQ(LoadField(records[2].r, CmdDrawInlineVerticesLayout::primitiveType), d3d::kPrimitiveQuadList);
  const float z = kMatrixOne;
  // The left corners take u from the first pair and the right ones from the second; the top takes
  // v from the first pair and the bottom from the second. Corner 2, right and top, gets 0.75 and
  // 0.25.
  EXPECT_EQ(QuadVertices(records[2]), (std::vector<float>{10, 20, z, 0.125f, 0.25f,    // corner 0
                                                          50, 20, z, 0.75f,  0.25f,    // corner 2
                                                          50, 60, z, 0.75f,  0.5f,     // corner 3
                                                          10, 60, z, 0.125f, 0.5f}));  // corner 1

  // A texture that does not resolve: no record at all.
  ResetCommandBuffers(rt);
  view.texture.handle ^= 0x00020000u;
  DrawBoundTextureQuad(&view, corners, colour);
  // The unfiltered list is checked, so not even a state record may be written.
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(QuadTest, ApplyTexturedMaterialEndsTheNamedPassAndSetsTheCullSwitch) {
  TexturedMaterial view;
  view.cullMode = 1;
  // Starts from the opposite value, so the 1 found at the end comes from the view's cullMode.
  SetCullEnable(ri, 0);
  ResetCommandBuffers(rt);
  view.ApplyTexturedMaterial();
  const std::vector<Raw> records = WithoutStates(Recorded());
  // Nothing but the end of the pass is recorded, and it names the effect from the material's
  // binding.
  ASSERT_EQ(Types(records), (std::vector<uint32_t>{9}));
  EXPECT_EQ(LoadField(records[0].r, CmdHandleRefLayout::object).object, effectB);
  EXPECT_EQ(CullEnable(ri), 1u);
}

}  // namespace
