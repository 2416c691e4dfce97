// The screen passes: the pass jobs keep the corner element the view step
// wrote; the blur pass's feature masks and stages, its kernel weights and
// its stage rectangles (144, 152, kept inside the target); the blur filter
// pass's descriptors, two passes and stage rectangle (120); the combine and
// screen-rectangle passes' order and their unresolved handles; the device's
// veto; the effect begin; the passes' own shaders.
#include "render/passes/screen_passes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/passes/pass_data.h"
#include "render/passes/pass_targets.h"
#include "render/render_passes.h"
#include "render/tests/pass_test_support.h"
#include "render/views/views_data.h"

namespace {

using namespace pass_test;

// Copies the first rectangle out of a clear record. The pointer is read without a test, so use it
// on clears that carry a rectangle.
d3d::Rect ClearRect(const Raw& raw) {
  const d3d::Rect* rect = LoadField(raw.r, CmdClearLayout::rects);
  return *rect;
}

// A view whose corner hook moves every corner, depth included.
template <typename Base>
class HookedView : public Base {
 public:
  // Two visible marks: the move of x must reach the pass, while the depth of 900 must be replaced
  // by the one the view step wrote.
  void TransformViewCorners(Vector4 corners[4]) const override {
    for (int i = 0; i < 4; ++i) {
      corners[i].x += 100.0f;
      corners[i].z = 900.0f;
    }
  }
};

// Adds to PassWorld one effect, five textures of 512 by 256, a vertex declaration and a blur
// target. The target stays unset in gBlurTarget until a test stores it, because some cases need it
// missing.
class ScreenPassTest : public PassWorld {
 protected:
  void SetUp() override {
    // Comes first, as the renderer and the library used below belong to the base.
    PassWorld::SetUp();
    AcquireGraphicsDevice(renderer);
    program = AddEffect("passprogram", 8);
    for (int i = 0; i < 5; ++i) {
      objects[i] = NewHeapObject<GraphicsObject>();
      textures[i] = AddTexture(objects[i], 512, 256);
    }
    AddVertexDeclaration(library, kTexturedMaterialDecl);
    FindVertexDeclaration(&declaration, library, kTexturedMaterialDecl);
    target.width = 256;
    target.height = 128;
    // The target has no surfaces of its own, only the fifth texture; the views draw from the other
    // four.
    target.surfaceA = nullptr;
    target.surfaceB = nullptr;
    target.texture = textures[4];
    renderer->targetWidth = 1280;
    renderer->targetHeight = 720;
    // Drops what the set-up recorded, so a test starts from an empty stream.
    ClearRecords();
  }
  void TearDown() override {
    // The global may point at this fixture's member, so it is cleared before the fixture goes
    // away.
    gBlurTarget.store(nullptr);
    renderer->blendOverride = 0;
    // The texture references are given back before the base takes its world down.
    for (HandleRef& t : textures) DestroyRenderItemRef(&t);
    PassWorld::TearDown();
  }
  HandleRef ProgramRef() {
    HandleRef ref{0, nullptr};
    Name16 name;
    CopyName16(&name, "passprogram");
    FindEffectByName(&ref, library, name.text);
    return ref;
  }
  template <typename View>
  void Aim(View* view) {
    // Gives a view everything its pass needs to resolve: texture, program, declaration, visible
    // colour, and UVs over the whole texture. Tests then change only the fields they are about.
    view->texture = textures[0];
    view->namedBinding = ProgramRef();
    view->shaderBinding = declaration;
    view->colour[0] = view->colour[1] = view->colour[2] = view->colour[3] = 255;
    view->size = Vector4{64, 32, 0, 1};
    view->firstUv[0] = view->firstUv[1] = 0.0f;
    view->secondUv[0] = view->secondUv[1] = 1.0f;
  }
  std::string Begin() {
    // Returns the first begin record's text, or "-" when nothing began. A comparison with an
    // expected text then fails plainly instead of reading an empty list.
    for (const std::string& t : Stream())
      if (t[0] == '8') return t;
    return "-";
  }
  bool Has(uint32_t type) { return !Records(type).empty(); }

  GameEffect* program = nullptr;
  GraphicsObject* objects[5] = {};
  HandleRef textures[5] = {};
  HandleRef declaration{};
  BlurTarget target{};
};

TEST_F(ScreenPassTest, TheJobsKeepTheCornerDepthTheViewStepWrote) {
  HookedView<FiveSlotMaterial> view;
  for (int i = 0; i < 3; ++i) view.slots[i] = textures[i];
  view.slots[3] = ProgramRef();
  view.slots[4] = declaration;
  view.size = Vector4{64, 32, 0, 1};
  // Set before the job runs: this 512 is the depth the job has to keep after the hook has changed
  // the corners.
  view.SetViewPosition(10.0f, 20.0f, 512.0f);  // depth 512
  RunRenderPassJobD(&view);
  const std::vector<Raw> quads = Records(18);
  ASSERT_EQ(quads.size(), 1u);
  const std::vector<float> v = QuadVertices(quads[0]);
  const float z = kScreenRectDepthScale * 512.0f;  // the kept depth, not the hook's 900
  // A vertex takes five floats with the depth third, hence 5 * k + 2. All four corners are
  // checked.
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(v[5 * k + 2], kPassU - z);
  EXPECT_FLOAT_EQ(v[0], -32.0f + 100.0f);  // the hook's move of x reaches the pass
  EXPECT_TRUE(SameStream(Stream(), Texts{"8 screenrect p0 c0", "19 r0 n1", "19 r1 n1", "5 v-1", "34 s0",
                                         "34 s1", "34 s2", "18 st20", "9", "35 s0", "35 s1", "35 s2"}));
  // Job D tests no enable word; job B does.
  ClearRecords();
  // The same zero in colour[3] is used on both jobs: D still draws its quad, and B records
  // nothing.
  view.colour[3] = 0;
  RunRenderPassJobD(&view);
  EXPECT_TRUE(Has(18));
  TexturedMaterial hidden;
  Aim(&hidden);
  hidden.colour[3] = 0;
  ClearRecords();
  RunRenderPassJobB(&hidden);
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(ScreenPassTest, TheScreenRectangleSkipsOnAnUnresolvedHandleAndObeysTheVeto) {
  FiveSlotMaterial view;
  for (int i = 0; i < 3; ++i) view.slots[i] = textures[i];
  view.slots[3] = ProgramRef();
  view.slots[4] = declaration;
  view.blendSwitch = 1;
  view.blendPreset = 3;
  // Starts from mode 1 while the view asks for preset 3, so it can be seen whether the pass
  // applied its blend.
  SetBlendMode(ri, 1);
  SetCullEnable(ri, 0);
  HandleRef gone = view.slots[2];
  // Flips one bit above the low 16, so the handle no longer resolves although the object behind it
  // still exists.
  view.slots[2].handle ^= 0x10000;  // texture C stale
  ClearRecords();
  Vector4 corners[4] = {};
  DrawScreenRectPass(&view, corners, view.colour);
  EXPECT_TRUE(Recorded().empty());  // no record and no context call
  view.slots[2] = gone;
  // With the override set the pass leaves the blend mode at 1; once it is lifted, the same call
  // sets 3.
  renderer->blendOverride = 1;
  DrawScreenRectPass(&view, corners, view.colour);
  EXPECT_EQ(AlphaBlendEnable(ri), 0u);
  EXPECT_EQ(BlendMode(ri), 1u);  // operation 4 not called under the veto
  renderer->blendOverride = 0;
  DrawScreenRectPass(&view, corners, view.colour);
  EXPECT_EQ(BlendMode(ri), 3u);
}

TEST_F(ScreenPassTest, TheCombinePass) {
  SixSlotMaterial view;
  for (int i = 0; i < 4; ++i) view.slots[i] = textures[i];
  view.slots[4] = ProgramRef();
  view.slots[5] = declaration;
  Vector4 corners[4] = {};
  // The third of four textures is made stale, so the pass must check its handles before it records
  // anything, not as it reaches each one.
  view.slots[2].handle ^= 0x10000;
  RenderPassCombine(&view, corners, view.colour);
  EXPECT_TRUE(Recorded().empty());
  view.slots[2] = textures[2];
  RenderPassCombine(&view, corners, view.colour);
  EXPECT_TRUE(
      SameStream(Stream(), Texts{"8 combine4 p0 c0", "19 r0 n1", "19 r1 n1", "5 v-1", "34 s0", "34 s1",
                                 "34 s2", "34 s3", "18 st20", "9", "35 s0", "35 s1", "35 s2", "35 s3"}));
}

TEST_F(ScreenPassTest, TheBlurPassMasksAndStages) {
  struct Case {
    uint8_t pair, mode, axis, direction;
    bool target;
    float right;
    const char* technique;
    bool twoStages;
    bool kernel;
  };
  // Technique and stages depend on several fields together. The axis mode needs a width, a target
  // and a rectangle that ends inside the texture, and falls back to the plain technique otherwise.
  // The direction mode keeps its kernel in one stage even without a target.
  const Case cases[] = {
      {0, 0, 0, 0, true, 1.0f, "blurplain", false, false},
      {1, 0, 0, 0, true, 1.0f, "blurpair", false, false},
      {0, 1, 4, 0, true, 1.0f, "bluraxis", true, true},
      {1, 1, 4, 0, true, 1.0f, "bluraxispair", true, true},
      {0, 2, 0, 3, true, 1.0f, "blurdirection", false, true},
      {1, 2, 0, 3, false, 1.0f, "blurdirectionpair", false, true},
      {0, 1, 0, 0, true, 1.0f, "blurplain", false, false},   // no axis width: no kernel
      {0, 1, 4, 0, false, 1.0f, "blurplain", false, false},  // no target: one stage
      {0, 1, 4, 0, true, 1.5f, "blurplain", false, false},   // a rectangle past U: one stage
  };
  for (const Case& c : cases) {
    BlurView view;
    Aim(&view);
    view.pairA = c.pair;
    view.kernelMode = c.mode;
    view.axisWidth = c.axis;
    view.directionWidth = c.direction;
    view.directionStep = 1.0f;
    // The right edge of the source rectangle: 1.0 ends at the texture's border, and 1.5 passes it.
    view.secondUv[0] = c.right;
    gBlurTarget.store(c.target ? &target : nullptr);
    ClearRecords();
    RunRenderPassBlurJob(&view);
    EXPECT_EQ(Begin(), std::string("8 ") + c.technique + " p0 c0") << c.technique;
    // The second stage shows as record types 52, 53 and 37 together; a case with one stage must
    // lack at least one of them.
    EXPECT_EQ(Has(52) && Has(53) && Has(37), c.twoStages) << c.technique;
    bool kernel = false;
    for (const Raw& raw : Records(26))
      if (LoadField(raw.r, CmdConstantBlockLayout::firstRegister) == 3) {
        // The weights are found by their register, 3, since other constant blocks may be recorded
        // as well.
        kernel = true;
        EXPECT_EQ(LoadField(raw.r, CmdConstantBlockLayout::count), 8u);
        // Normalised: tap 0 once and the others times S sum to U.
        const std::vector<float> taps = RegisterFloats(raw);
        // A weight is the fourth float of its register: tap 0 at index 3, tap i at 4 * i + 3. The
        // centre counts once and the other seven are scaled by kPassS.
        float sum = taps[3];
        for (int i = 1; i < 8; ++i) sum += kPassS * taps[4 * i + 3];
        EXPECT_NEAR(sum, kPassU, 1e-5) << c.technique;
      }
    EXPECT_EQ(kernel, c.kernel) << c.technique;
  }
}

TEST_F(ScreenPassTest, StageRectanglesAreRoundedAndKeptInsideTheTarget) {
  // A source 512 wide: a rectangle 0.25 wide is 128 texels, W 144; 129.5
  // texels give 145, rounded up to 152; a narrow target cuts W.
  struct Case {
    float width;  // of the rectangle
    int32_t targetWidth;
    int32_t expected;
  };
  // 128 texels plus 16 give 144, already a multiple of 8. 129.5 plus 16 is cut to 145 and rounded
  // up to 152. In the last row 144 would pass the target's 140, so 140 is kept.
  const Case cases[] = {{0.25f, 256, 144}, {129.5f / 512.0f, 256, 152}, {0.25f, 140, 140}};
  for (const Case& c : cases) {
    BlurView view;
    Aim(&view);
    view.kernelMode = 1;
    view.axisWidth = 2;
    view.secondUv[0] = c.width;
    view.secondUv[1] = 0.25f;  // 64 texels of 256: H = 80
    // Changed between draws through the same object, so the pass has to read the width anew each
    // time.
    target.width = c.targetWidth;
    gBlurTarget.store(&target);
    ClearRecords();
    RunRenderPassBlurJob(&view);
    const std::vector<Raw> clears = Records(52);
    ASSERT_EQ(clears.size(), 1u);
    const d3d::Rect rect = ClearRect(clears[0]);
    EXPECT_EQ(rect.right, c.expected) << c.width;
    // The height follows the same sum: 64 plus 16 is 80, below the target's 128.
    EXPECT_EQ(rect.bottom, 80);
  }
  // The blur filter pass: 100.7 texels give 120.
  TexturedMaterial filter;
  Aim(&filter);
  filter.blurMode = 1;
  filter.radiusA = 2;
  // 100.7 plus 16 is 116.7, cut to 116 and rounded up to 120.
  filter.secondUv[0] = 100.7f / 512.0f;
  // Undoes the 140 of the last case, which would otherwise still be the limit.
  target.width = 256;
  ClearRecords();
  RunRenderPassJobB(&filter);
  const std::vector<Raw> clears = Records(52);
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(ClearRect(clears[0]).right, 120);
  // The second pass begins pass 1 of the same technique.
  Texts begins;
  for (const std::string& t : Stream())
    if (t[0] == '8') begins.push_back(t);
  EXPECT_EQ(begins, (Texts{"8 filteraxis p0 c0", "8 filteraxis p1 c0"}));
}

TEST_F(ScreenPassTest, TheBlurFilterPass) {
  struct Case {
    int8_t offsetX;
    uint8_t mode, radiusA, radiusB;
    const char* begin;
    bool offsetVector;
  };
  // Mode 1 with a radius of 0 falls back to the plain technique. The offset is independent of the
  // mode: it adds its own technique and vector both to the plain filter and to the directional
  // one.
  const Case cases[] = {
      {0, 0, 0, 0, "8 filterplain p0 c0", false},     {2, 0, 0, 0, "8 filteroffset p0 c0", true},
      {0, 1, 0, 0, "8 filterplain p0 c0", false},     {0, 2, 0, 3, "8 filterdir p0 c0", false},
      {-1, 2, 0, 3, "8 filterdiroffset p0 c0", true},
  };
  for (const Case& c : cases) {
    TexturedMaterial view;
    Aim(&view);
    view.offsetX = c.offsetX;
    view.blurMode = c.mode;
    view.radiusA = c.radiusA;
    view.radiusB = c.radiusB;
    view.tapSpacing = 1.0f;
    ClearRecords();
    RunRenderPassJobB(&view);
    EXPECT_EQ(Begin(), c.begin);
    bool offset = false;
    for (const Raw& raw : Records(26))
      if (LoadField(raw.r, CmdConstantBlockLayout::firstRegister) == 2) {
        offset = true;
        // The second float of register 2 carries the x offset with its sign, so -1 must give
        // -kFilterRadiusUnit and not a large unsigned value.
        EXPECT_EQ(RegisterFloats(raw)[1], float(c.offsetX) * kFilterRadiusUnit);
      }
    EXPECT_EQ(offset, c.offsetVector);
  }
  // Blur mode 1 without the target: the set-up records and no draw, and the
  // context's word A back as it was (mended).
  TexturedMaterial view;
  Aim(&view);
  view.blurMode = 1;
  view.radiusA = 2;
  // A known value of 1, so a pass that stopped early without putting it back would be noticed.
  SetCullEnable(ri, 1);
  ClearRecords();
  RunRenderPassJobB(&view);
  EXPECT_FALSE(Has(8) || Has(18) || Has(9));
  EXPECT_EQ(CullEnable(ri), 1u);
}

TEST_F(ScreenPassTest, TheQuadDepthIsClamped) {
  // The kept element of a job is an unsigned depth; the pass clamps either way.
  for (float z : {-100.0f, 5000.0f}) {
    TexturedMaterial view;
    Aim(&view);
    Vector4 corners[4] = {};
    // Only the first corner gets a depth, as the check below looks at the first vertex alone.
    corners[0].z = z;
    ClearRecords();
    RenderBlurFilterPass(&view, corners, view.colour);
    const std::vector<float> v = QuadVertices(Records(18).back());
    // A depth below the range ends at kPassU and one above it at kPassO: the mapping is reversed,
    // so a larger depth gives a smaller z.
    EXPECT_EQ(v[2], z < 0 ? kPassU : kPassO) << z;
  }
}

TEST_F(ScreenPassTest, TheEffectBegin) {
  struct Case {
    int8_t x, y;
    const char* begin;
    std::vector<float> offset;  // empty: none
  };
  // The x offset goes to the second float and y to the third. int8_t(255) is -1, which shows that
  // the offsets are signed.
  const Case cases[] = {{0, 0, "8 effectplain p0 c0", {}},
                        {0, 3, "8 effectoffset p0 c0", {0, 0, 3 * kEffectOffsetScale, 0}},
                        {int8_t(255), 0, "8 effectoffset p0 c0", {0, -kEffectOffsetScale, 0, 0}}};
  for (const Case& c : cases) {
    EffectDrawObject object;
    object.offsetX = c.x;
    object.offsetY = c.y;
    object.programRecord = ProgramRef();
    object.payloadRecord = declaration;
    ClearRecords();
    EXPECT_EQ(BeginEffectDraw(&object), 1u);
    EXPECT_EQ(Begin(), c.begin);
    const std::vector<Raw> offsets = Records(26);
    // No offset means no constant block at all, rather than one filled with zeros.
    ASSERT_EQ(offsets.size(), c.offset.empty() ? 0u : 1u);
    if (!c.offset.empty()) {
      EXPECT_EQ(RegisterFloats(offsets[0]), c.offset);
    }
    // The texel constant is divided by the renderer's width, set to 1280 in SetUp.
    EXPECT_EQ(RegisterFloats(Records(19).back())[0], kEffectTexelConstant / 1280.0f);
  }
  // An unresolved program: the word kept, the context set, no record.
  EffectDrawObject stale;
  stale.programRecord = ProgramRef();
  stale.programRecord.handle ^= 0x10000;
  stale.payloadRecord = declaration;
  // Nonzero, so that savedWordA shows a value really taken from the context.
  SetCullEnable(ri, 1);
  ClearRecords();
  EXPECT_EQ(BeginEffectDraw(&stale), 0u);
  EXPECT_EQ(stale.savedWordA, 1u);
  EXPECT_TRUE(Stream().empty());
  // A back buffer of 0: the texel constant is 0 (mended).
  EffectDrawObject zero;
  zero.programRecord = ProgramRef();
  zero.payloadRecord = declaration;
  // Dividing by this width would give infinity; the begin still succeeds and writes 0.
  renderer->targetWidth = 0;
  ClearRecords();
  EXPECT_EQ(BeginEffectDraw(&zero), 1u);
  EXPECT_EQ(RegisterFloats(Records(19).back())[0], 0.0f);
}

TEST_F(ScreenPassTest, ThePassesOwnShaders) {
  CreatePassShaders();
  for (const PassShaderProgram& p : kPassShaderPrograms) {
    HandleRef ref = FindPassShader(p.name);
    auto* game = static_cast<GameEffect*>(GetGraphicsArrayEntry(&ref));
    ASSERT_NE(game, nullptr) << p.name;
    ASSERT_NE(game->effect, nullptr);
    // Stops before the loop when the counts differ, so a missing technique is not reported once
    // for each name.
    ASSERT_EQ(game->effect->techniqueCount, p.techniqueCount) << p.name;
    for (uint32_t t = 0; t < p.techniqueCount; ++t)
      EXPECT_NE(FindEffectTechnique(game->effect, p.techniques[t]), 0u) << p.name << " " << p.techniques[t];
  }
  ReleasePassShaders();
  // The name is still known to the table after the release, but the reference it yields must
  // resolve to nothing.
  HandleRef ref = FindPassShader(kPassShaderPrograms[0].name);
  EXPECT_EQ(GetGraphicsArrayEntry(&ref), nullptr);
}

}  // namespace
