// Shader parameter tables, display timing, the view camera, effect view
// vectors and the block arena.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/display_timing.h"
#include "render/render_data.h"
#include "render/resources/shader_parameter_data.h"
#include "render/resources/shader_parameter_table.h"
#include "render/tests/render_test_support.h"
#include "render/views/effect_view.h"
#include "render/views/view_camera.h"

namespace {

struct Name {
  char text[16] = {};
  explicit Name(const char* s) { std::strncpy(text, s, 15); }
};

const ShaderParameter* Find(const char* shader, const char* parameter) {
  return FindShaderParameter(Name(shader).text, Name(parameter).text);
}

TEST(ShaderParameterTableTest, CommonParametersAreFoundForAnyShader) {
  const ShaderParameter* p = Find("", kCommonShaderParameters[0].name);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->reg, 0);
  EXPECT_EQ(p->count, 4);
  EXPECT_EQ(p->kind, uint32_t(kShaderParamBothFloat));
  EXPECT_EQ(Find("no such shader", kCommonShaderParameters[20].name)->count, 84);
  EXPECT_EQ(Find("no such shader", kStageParameters[0].name), nullptr);
}

TEST(ShaderParameterTableTest, ShaderNamesSelectTheirTables) {
  // Names 3 and 4 share table 3.
  const ShaderParameter* a = Find(kShaderNames[2], kStageParameters[12].name);
  const ShaderParameter* b = Find(kShaderNames[3], kStageParameters[12].name);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->reg, 233);
  EXPECT_EQ(a->count, 12);
  // A sampler: count 0, the sampler index in the register.
  const ShaderParameter* s = Find(kShaderNames[0], kFighterSkinParameters[8].name);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, uint32_t(kShaderParamSampler));
  EXPECT_EQ(s->count, 0);
  EXPECT_EQ(s->reg, 2);
  // A shared float parameter keeps register and value form, its kind changes.
  EXPECT_EQ(Find(kShaderNames[0], kFighterSkinParameters[3].name)->kind, 5u);
  EXPECT_EQ(Find(kShaderNames[1], kFighterSkinParameters[3].name)->kind, 1u);
  EXPECT_EQ(Find(kShaderNames[0], kFighterSkinParameters[1].name)->valueForm, 1u);
}

TEST(ShaderParameterTableTest, TheLastEntryOfTableTenIsAnsweredFromTheCommonTable) {
  const ShaderParameter* p = Find(kShaderNames[10], kEffectSpriteParameters[8].name);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, Find("", kEffectSpriteParameters[8].name));
  EXPECT_EQ(p->reg, 213);
}

TEST(ShaderParameterTableTest, NamesCompareOverAllSixteenBytes) {
  Name upper(kCommonShaderParameters[1].name);
  upper.text[0] = char(std::toupper(upper.text[0]));
  EXPECT_EQ(FindShaderParameter(Name("").text, upper.text), nullptr);
  Name trailing(kCommonShaderParameters[1].name);
  trailing.text[15] = 'x';
  EXPECT_EQ(FindShaderParameter(Name("").text, trailing.text), nullptr);
}

TEST(DisplayTimingTest, RatesAndModes) {
  const uint32_t zeroRate[8] = {0x40, 0, 0, 0, 0, 0, 0, 0};
  ApplyDisplayParameters(zeroRate);
  EXPECT_EQ(gDisplayTiming.frameRate, 60u);
  EXPECT_EQ(gDisplayTiming.millisecondsPerFrame, 16u);
  EXPECT_EQ(gDisplayTiming.width, 1280u);
  EXPECT_EQ(gDisplayTiming.halfHeight, 360u);

  const uint32_t pal[8] = {0x4, 1, 50, 0, 0, 1, 0, 0};
  ApplyDisplayParameters(pal);
  EXPECT_EQ(gDisplayTiming.modeConstant, kModeConstantPal);
  SwitchToHalfFrameRate();
  EXPECT_EQ(gDisplayTiming.frameRate, 25u);
  EXPECT_EQ(gDisplayTiming.millisecondsPerFrame, 40u);
  SwitchToHalfFrameRate();  // 25 stays 25
  EXPECT_EQ(gDisplayTiming.frameRate, 25u);
  gDisplayTiming.halfRateHold = 1;
  RestoreFullFrameRate();
  EXPECT_EQ(gDisplayTiming.frameRate, 25u);
  gDisplayTiming.halfRateHold = 0;
  RestoreFullFrameRate();
  EXPECT_EQ(gDisplayTiming.frameRate, 50u);
  EXPECT_EQ(gDisplayTiming.millisecondsPerFrame, 20u);
  RestoreFullFrameRate();
  EXPECT_EQ(gDisplayTiming.frameRate, 50u);

  SetDisplayModeSize(0x3);  // not in the table: only the code changes
  EXPECT_EQ(gDisplayTiming.displayModeCode, 0x3u);
  EXPECT_EQ(gDisplayTiming.width, 640u);
  SetFrameRateConstants(45);  // not a rate of the table
  EXPECT_EQ(gDisplayTiming.frameRate, 50u);
  ApplyTestDisplayParameters();
}

// The frame-rate float (rate constant B) is the frames per second at every
// rate, computed and halved alike: per-second rates are divided by it.
TEST(DisplayTimingTest, TheFrameRateFloatIsTheFramesPerSecond) {
  for (uint32_t rate : {60u, 50u}) {
    SetFrameRateConstants(rate);
    EXPECT_FLOAT_EQ(gDisplayTiming.rateConstantB, float(rate));
    SwitchToHalfFrameRate();
    EXPECT_FLOAT_EQ(gDisplayTiming.rateConstantB, float(gDisplayTiming.frameRate));
    RestoreFullFrameRate();
    EXPECT_FLOAT_EQ(gDisplayTiming.rateConstantB, float(rate));
  }
  ApplyTestDisplayParameters();
}

class ViewCameraTest : public RenderWorld {};

TEST_F(ViewCameraTest, ConstructionAndFocalLength) {
  ViewCamera camera;
  EXPECT_EQ(camera.viewport[2], 1280);
  EXPECT_EQ(camera.forward.w, 1.0f);
  EXPECT_EQ(camera.forward.z, 0.0f);
  float a = kCameraHalfAngle * camera.fieldOfView;
  EXPECT_EQ(camera.focalLength, ((1280.0f / std::sin(a)) * std::cos(a)) * kCameraHalfAngle);
  ViewCameraSetViewport(&camera, 0, 0, 480, 640);
  EXPECT_EQ(camera.focalLength, ((640.0f / std::sin(a)) * std::cos(a)) * kCameraHalfAngle);
}

TEST_F(ViewCameraTest, ProjectsTheAxisToTheCentreAndGuardsWZero) {
  ViewCamera camera;
  MatrixIdentity(&camera.view);
  ViewCameraUpdate(&camera);
  Vector4 in[2] = {{0, 0, 10, 1}, {0, 0, 0, 1}};
  Vector4 out[2];
  ViewCameraProjectPoints(&camera, out, in, 2);
  EXPECT_FLOAT_EQ(out[0].x, 640.0f);
  EXPECT_FLOAT_EQ(out[0].y, 360.0f);
  // On the eye plane w is 0: the point keeps its clip value, no division.
  EXPECT_TRUE(std::isfinite(out[1].x));
  ViewCameraProjectPoints(&camera, out, in, 0);
}

TEST_F(ViewCameraTest, OrientationAndTheRenderersViews) {
  ViewCamera camera;
  MatrixIdentity(&camera.view);
  ViewCameraUpdate(&camera);
  EXPECT_FLOAT_EQ(camera.forward.z, 1.0f);
  EXPECT_FLOAT_EQ(camera.yaw, 0.0f);
  EXPECT_FLOAT_EQ(camera.pitch, -0.0f);
  SetThreadViewMatrix(renderer, &camera);
  EXPECT_EQ(renderer->mainView, &camera);
  EXPECT_EQ(GetThreadRenderWordA(renderer), &camera);
  Matrix4 vp;
  ComputeCurrentViewProjection(&vp);
  EXPECT_EQ(std::memcmp(&vp, &camera.viewProjection, sizeof vp), 0);
  // With word B set the views are frozen.
  SetThreadRenderWordB(renderer, 1);
  MultiplyThreadMatrix(renderer, nullptr);
  EXPECT_EQ(GetThreadRenderWordA(renderer), &camera);
  SetThreadRenderWordB(renderer, 0);
  Vector4 centre{0, 0, 5, 1};
  EXPECT_EQ(IsPointInView(renderer, centre, 1.0f), 1u);
  Vector4 far{100, 0, 5, 1};
  EXPECT_EQ(IsPointInView(renderer, far, 1.0f), 0u);
}

// The camera's world matrix is the true rigid inverse of its view: the
// transposed rotation and the translation row -t R^T.
TEST_F(ViewCameraTest, TheCameraWorldIsTheRigidInverseOfARotatedView) {
  ViewCamera camera;
  // A quarter turn about Y, then a move by (1, 2, 3); worked by hand: the
  // rotation rows are (0, 0, -1), (0, 1, 0), (1, 0, 0), so the translation
  // row is -(t . row j) = (3, -2, -1). (Against the columns it would read
  // (-3, -2, 1).)
  const float view[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1};
  const float inverse[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 3, -2, -1, 1};
  std::memcpy(camera.view.m, view, sizeof view);
  ViewCameraUpdateOrientation(&camera);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.cameraWorld.m[i], inverse[i]) << i;

  // A rotation about all three axes and a translation: inverse times view is
  // the identity within float rounding, and so is view times inverse.
  Vector4 angles{0.3f, -1.1f, 2.4f, 0.0f};
  MatrixFromRotationAndPosition(&camera.view, Vector4{-7.5f, 0.25f, 12.0f, 1.0f}, angles);
  ViewCameraUpdate(&camera);
  Matrix4 products[2];
  SdkMatrixMultiply(&products[0], camera.cameraWorld, camera.view);
  SdkMatrixMultiply(&products[1], camera.view, camera.cameraWorld);
  for (const Matrix4& product : products)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.at(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
  EXPECT_EQ(std::memcmp(&camera.worldMatrix, &camera.cameraWorld, sizeof camera.worldMatrix), 0);
}

TEST_F(ViewCameraTest, DestroyingTheCurrentCameraClearsTheViews) {
  {
    ViewCamera camera;
    SetThreadViewMatrix(renderer, &camera);
  }
  EXPECT_EQ(renderer->mainView, nullptr);
  EXPECT_EQ(GetThreadRenderWordA(renderer), nullptr);
}

TEST(EffectViewTest, FacingOffsetsKeepTheirRepeatedVector) {
  // The original computes U - R twice and never R - U; the effect code
  // reading the block depends on exactly these four vectors, so they stay.
  Vector4 out[4];
  ComputeFacingOffsets(out, Vector4{0, 0, 5, 9}, Vector4{0, 3, 0, 9});
  const float expected[4][4] = {{-1, -1, 0, 0}, {-1, 1, 0, 0}, {-1, 1, 0, 0}, {1, 1, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[i].x, expected[i][0]) << i;
    EXPECT_EQ(out[i].y, expected[i][1]) << i;
    EXPECT_EQ(out[i].z, expected[i][2]) << i;
    EXPECT_EQ(out[i].w, expected[i][3]) << i;
  }
  ComputeFacingOffsets(out, Vector4{0, 0, 1, 0}, Vector4{0, 0, 0, 0});
  for (const Vector4& v : out) EXPECT_EQ(v.x * v.x + v.y * v.y + v.z * v.z, 0.0f);
  ComputeFacingOffsets(out, Vector4{0, 1, 0, 0}, Vector4{0, 2, 0, 0});
  EXPECT_EQ(out[0].y, -1.0f);
  EXPECT_EQ(out[3].y, 1.0f);
  Vector4 block[4];
  FacingOffsetsInit(block);
  EXPECT_EQ(block[2].w, 1.0f);
}

}  // namespace
