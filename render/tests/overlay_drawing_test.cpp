/*
 * Checks the depth words of a thread's render context, the rectangle set-up of textured materials,
 * when passes A and B draw, and a 32-byte copy. The fixture puts its own table in the global
 * gRenderItemTable and its own context on the thread, so handles resolve and depth calls land in
 * members the tests can read; TearDown undoes both. Pass results come from draw records whose
 * counters are compared with values taken beforehand.
 */
#include <gtest/gtest.h>

#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/render_passes.h"
#include "render/renderer.h"
#include "render/resources/graphics_object.h"
#include "render/resources/handle_table.h"
#include "render/views/display_mode_object.h"
#include "render/views/material.h"
#include "render/views/screen_view.h"
#include "render/views/views_data.h"

namespace {

// A render item table of one slot holding one texture object, and a render
// context bound to the calling thread.
class OverlayDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    object_.textureWidth = 512;
    object_.textureHeight = 256;
    object_.imageWidth = 300;
    object_.imageHeight = 200;
    slots_[0] = RendererArrayEntry{handle_, &object_};
    // The exchange comes before the assertion because gtest still runs TearDown after a fatal
    // failure in SetUp, and previous_ must hold the table to restore by then.
    previous_ = gRenderItemTable.exchange(&table_);
    HandleRef check = Resolvable();
    ASSERT_EQ(GetRendererArrayEntry(&check), &object_);
    SetThreadRenderContext(nullptr, &context_);
  }
  void TearDown() override {
    SetThreadRenderContext(nullptr, nullptr);
    gRenderItemTable.store(previous_);
  }
  // The object pointer starts null, so a non-null one seen later came from looking the handle up.
  HandleRef Resolvable() const { return HandleRef{handle_, nullptr}; }
  static constexpr uint32_t kStale = 0xFFFF0007u;  // no slot holds it

  uint32_t handle_ = 0x00020000u;  // serial 2, slot 0
  RendererArrayEntry slots_[1] = {};
  RendererArray table_{4, 1, slots_, slots_ + 1, slots_ + 1, 0, 0, 0, {}};
  RendererArray* previous_ = nullptr;
  GraphicsObject object_;
  RenderContext context_;
};

TEST_F(OverlayDrawing, EachDepthOperationSetsTheWordItsReaderReturns) {
  RenderInterface* ri = gRenderInterface;  // null here: the members do not need it
  const uint32_t savedWrite = DepthWrite(ri);
  const uint32_t savedEnable = DepthEnable(ri);
  EXPECT_EQ(savedWrite, 1u);
  EXPECT_EQ(savedEnable, 1u);
  SetDepthWrite(ri, 0);
  EXPECT_EQ(DepthWrite(ri), 0u);
  EXPECT_EQ(DepthEnable(ri), 1u);
  SetDepthEnable(ri, 0);
  EXPECT_EQ(DepthEnable(ri), 0u);
  SetDepthWrite(ri, savedWrite);
  SetDepthEnable(ri, savedEnable);
  EXPECT_EQ(context_.depthWrite, 1u);
  EXPECT_EQ(context_.depthEnable, 1u);
  // A thread without a context reads 0 and changes nothing.
  SetThreadRenderContext(nullptr, nullptr);
  EXPECT_EQ(DepthWrite(ri), 0u);
  // 5 differs from the 1 left in context_, so a write that reached it would show at the last
  // check.
  SetDepthEnable(ri, 5);
  SetThreadRenderContext(nullptr, &context_);
  EXPECT_EQ(context_.depthEnable, 1u);
}

// The texture object is 512 x 256 with a 300 x 200 image: texel
// coordinates divide by 512 and 256.
TEST_F(OverlayDrawing, ScreenViewKeepsItsTextureAndTakesTheChosenRectangle) {
  TexturedMaterial view;
  ScreenViewSetupA(&view, 0, 78, 256, 128);  // nothing bound yet
  EXPECT_EQ(view.firstUv[1], kMatrixZero);
  ScreenViewSetup(&view, HandleRef{kStale, nullptr});  // stored even when it does not resolve
  EXPECT_EQ(view.texture.handle, kStale);
  ScreenViewSetupA(&view, 0, 78, 256, 128);
  EXPECT_EQ(view.firstUv[1], kMatrixZero);
  EXPECT_EQ(view.size.x, kMatrixZero);
  ScreenViewSetup(&view, Resolvable());
  // The size comes from the 300 x 200 image, not from the 512 x 256 texture.
  EXPECT_EQ(view.size.x, 300.0f);
  EXPECT_EQ(view.size.y, 200.0f);
  ScreenViewSetupA(&view, 0, 78, 256, 128);
  EXPECT_EQ(view.texture.object, &object_);
  EXPECT_EQ(view.firstUv[0], 0.0f);
  EXPECT_EQ(view.firstUv[1], 78.0f / 256.0f);
  // The last two arguments are divided directly, not added to the first two: 128 / 256 gives 0.5,
  // while (78 + 128) / 256 would give about 0.8.
  EXPECT_EQ(view.secondUv[0], 0.5f);
  EXPECT_EQ(view.secondUv[1], 0.5f);
}

TEST_F(OverlayDrawing, PassesSkipTransparentMaterialsAndPassBNeedsItsTexture) {
  const uint32_t drawsA = RenderPassJobADraws().draws;
  const uint32_t drawsB = RenderPassJobBDraws().draws;
  ShaderMaterial plain;
  for (int32_t c : plain.colour) EXPECT_EQ(c, 255);
  plain.colour[3] = 0;
  RunRenderPassJobA(&plain);
  EXPECT_EQ(RenderPassJobADraws().draws, drawsA);
  plain.colour[0] = 7;
  plain.colour[3] = 200;
  // Moves one depth word off its initial 1 so the draw record can show the state at draw time.
  SetDepthWrite(gRenderInterface, 0);
  RunRenderPassJobA(&plain);
  ASSERT_EQ(RenderPassJobADraws().draws, drawsA + 1);
  EXPECT_EQ(RenderPassJobADraws().colour[0], 7);
  EXPECT_EQ(RenderPassJobADraws().depthWrite, 0u);
  EXPECT_EQ(RenderPassJobADraws().depthEnable, 1u);

  TexturedMaterial shown;
  RunRenderPassJobB(&shown);  // no texture
  EXPECT_EQ(RenderPassJobBDraws().draws, drawsB);
  ScreenViewSetup(&shown, Resolvable());
  ScreenViewSetupA(&shown, 0, 26, 256, 50);
  RunRenderPassJobB(&shown);
  ASSERT_EQ(RenderPassJobBDraws().draws, drawsB + 1);
  EXPECT_EQ(RenderPassJobBDraws().firstUv[1], 26.0f / 256.0f);
  EXPECT_EQ(RenderPassJobBDraws().binding.object, &object_);
}

TEST(Copy32Bytes, CopiesEightWords) {
  // The ninth word is a guard: copying past 8 x 4 = 32 bytes would turn the destination's 0 into
  // 9.
  const uint32_t source[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  uint32_t destination[9] = {};
  Copy32Bytes(destination, source);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(destination[i], source[i]);
  EXPECT_EQ(destination[8], 0u);
}

}  // namespace
