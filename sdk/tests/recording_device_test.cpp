/*
 * Drives the recording device through its calls and checks two results: the trace entry each call
 * leaves in the sink, and the state the device keeps for its own lookups. Resources are reference
 * counted and handed back through the device, which also drops its bindings to a destroyed one.
 * Later tests script buffer and device creation failures through free functions, whose state lives
 * outside any device. The last test follows a presented frame into the host's frame store.
 */
#include "sdk/d3d/recording_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using namespace d3d;

class RecordingDeviceTest : public ::testing::Test {
 protected:
  // Declared before the device, which is constructed from it.
  std::shared_ptr<MemoryTraceSink> sink = std::make_shared<MemoryTraceSink>();
  RecordingDevice device{sink};
};

TEST_F(RecordingDeviceTest, TracesEveryCallWithItsArguments) {
  device.SetRenderState(rs::kCullMode, 6);
  device.SetSamplerState(3, ss::kMinFilter, 2);
  device.DrawIndexedPrimitive(kPrimitiveTriangleList, -2, 10, 30);
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].op, Op::SetRenderState);
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{rs::kCullMode, 6}));
  EXPECT_EQ(calls[1].args, (std::vector<uint64_t>{3, ss::kMinFilter, 2}));
  // The base vertex of -2 is traced as its 32-bit pattern, 0xFFFFFFFE, and is not sign-extended to
  // the 64-bit argument.
  EXPECT_EQ(calls[2].args, (std::vector<uint64_t>{kPrimitiveTriangleList, 0xFFFFFFFEu, 10, 30}));
  EXPECT_EQ(device.RenderState(rs::kCullMode), 6u);
  EXPECT_EQ(device.SamplerState(3, ss::kMinFilter), 2u);
}

TEST_F(RecordingDeviceTest, RegisterFilesKeepConstants) {
  float regs[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Two vectors of four floats go to registers 10 and 11, so component 2 of register 11 is
  // regs[6], which is 7.
  device.SetPixelShaderConstantF(10, regs, 2, 0);
  uint32_t bools[3] = {1, 2, 3};  // bit 0 of each word
  // The words 1, 2 and 3 have bit 0 set, clear and set, so register 5 reads false although its
  // word isn't zero.
  device.SetVertexShaderConstantB(4, bools, 3);
  EXPECT_EQ(device.PixelFloatRegister(11)[2], 7.0f);
  EXPECT_TRUE(device.VertexBoolRegister(4));
  EXPECT_FALSE(device.VertexBoolRegister(5));
  EXPECT_TRUE(device.VertexBoolRegister(6));
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 2u);
  // The trace carries the raw input: 2 vectors of 16 bytes here, and 3 words of 4 bytes in the
  // next call.
  EXPECT_EQ(calls[0].data.size(), 32u);
  EXPECT_EQ(calls[1].data.size(), 12u);
}

TEST_F(RecordingDeviceTest, GetAddsAReferenceAndReleaseDestroysAtZero) {
  SurfaceParameters p{};
  Surface* s = device.CreateSurface(64, 32, kFormatA8R8G8B8, 0, &p);
  device.SetRenderTarget(0, s);
  Surface* got = device.GetRenderTarget(0);
  EXPECT_EQ(got, s);
  // One reference from creation and one from the get: binding the surface added none. A caller
  // must therefore release what it gets but can't count on the binding to keep a surface alive.
  EXPECT_EQ(s->RefCount(), 2u);
  device.Release(got);
  EXPECT_EQ(s->RefCount(), 1u);
  device.Release(s);  // last reference: unbound and destroyed
  EXPECT_EQ(device.BoundRenderTarget(0), nullptr);
  // Releasing null is allowed and does nothing.
  device.Release(nullptr);
}

TEST_F(RecordingDeviceTest, BuffersLockWithinTheirLength) {
  VertexBuffer* vb = device.CreateVertexBuffer(64, 0, 0);
  ASSERT_NE(vb, nullptr);
  auto* p = static_cast<uint8_t*>(device.LockVertexBuffer(vb, 16, 0, 0));
  ASSERT_NE(p, nullptr);
  p[0] = 0xAB;
  device.UnlockVertexBuffer(vb);
  // The lock hands out the buffer's own storage at the offset, so the byte written at p[0] is
  // data[16].
  EXPECT_EQ(vb->data[16], 0xAB);
  // Offset 65 lies beyond the 64 bytes.
  EXPECT_EQ(device.LockVertexBuffer(vb, 65, 0, 0), nullptr);
  EXPECT_EQ(device.LockVertexBuffer(nullptr, 0, 0, 0), nullptr);
  device.Release(vb);
}

TEST_F(RecordingDeviceTest, VertexDeclarationNeedsItsTerminator) {
  VertexElement elements[3] = {{0, 0, 1, 0, 0, 0, 0}, {0, 12, 2, 0, 3, 0, 0}, {kEndStream, 0, 0, 0, 0, 0, 0}};
  VertexDeclaration* decl = device.CreateVertexDeclaration(elements);
  ASSERT_NE(decl, nullptr);
  // The terminator ends the list but is not stored as an element.
  EXPECT_EQ(decl->elements.size(), 2u);
  device.Release(decl);
  // Value-initialised elements have stream 0, which is not the terminator, so the list runs past
  // the limit without an end and is refused.
  std::vector<VertexElement> unterminated(kMaxVertexElements + 1);
  EXPECT_EQ(device.CreateVertexDeclaration(unterminated.data()), nullptr);
}

TEST_F(RecordingDeviceTest, PresentReportsTheClearColourAndViewport) {
  // Clear, viewport and interval must come before Present, which gathers them into the frame it
  // reports.
  device.Clear(0, nullptr, kClearAllTargets | kClearDepth, 0xFF102030u, 1.0f, 0, 0);
  Viewport vp{0, 0, 640, 360, 0, 1};
  device.SetViewport(&vp);
  device.SetPresentInterval(2);
  device.Present();
  const PresentedFrame& f = device.LastPresentedFrame();
  EXPECT_EQ(f.frameNumber, 1u);
  EXPECT_EQ(f.clearColorArgb, 0xFF102030u);
  EXPECT_EQ(f.viewport.width, 640.0f);
  EXPECT_EQ(f.presentInterval, 2u);
}

TEST_F(RecordingDeviceTest, AViewportNeverSetCoversTheBoundTarget) {
  SurfaceParameters params{};
  Surface* target = device.CreateSurface(320, 180, 0x18280186, 0, &params);
  ASSERT_NE(target, nullptr);
  device.SetRenderTarget(0, target);
  Viewport vp{};
  // With no viewport set, the answer is the size of target 0 with a depth range of 0 to 1.
  device.GetViewport(&vp);
  EXPECT_EQ(vp.x, 0.0f);
  EXPECT_EQ(vp.y, 0.0f);
  EXPECT_EQ(vp.width, 320.0f);
  EXPECT_EQ(vp.height, 180.0f);
  EXPECT_EQ(vp.minZ, 0.0f);
  EXPECT_EQ(vp.maxZ, 1.0f);
  // A viewport set is answered as set.
  const Viewport set{8, 4, 64, 32, 0.25f, 0.75f};
  device.SetViewport(&set);
  device.GetViewport(&vp);
  EXPECT_EQ(vp.x, 8.0f);
  EXPECT_EQ(vp.width, 64.0f);
  EXPECT_EQ(vp.height, 32.0f);
  EXPECT_EQ(vp.maxZ, 0.75f);
  // A second target leaves it; a new first target is whole again (a pass
  // into a corner of a small target does not shrink the next one).
  device.SetRenderTarget(1, target);
  device.GetViewport(&vp);
  EXPECT_EQ(vp.width, 64.0f);
  Surface* other = device.CreateSurface(160, 90, 0x18280186, 0, &params);
  ASSERT_NE(other, nullptr);
  // Replacing target 0 drops the viewport that was set, so the answer is the new 160 x 90 and not
  // the old 64 x 32.
  device.SetRenderTarget(0, other);
  device.GetViewport(&vp);
  EXPECT_EQ(vp.x, 0.0f);
  EXPECT_EQ(vp.y, 0.0f);
  EXPECT_EQ(vp.width, 160.0f);
  EXPECT_EQ(vp.height, 90.0f);
  EXPECT_EQ(vp.maxZ, 1.0f);
  device.SetRenderTarget(1, nullptr);
  device.SetRenderTarget(0, nullptr);
  device.Release(other);
  device.Release(target);
}

TEST_F(RecordingDeviceTest, InlineVerticesAreTracedWithTheirBytes) {
  // Three vertices of 8 bytes give 24 writable bytes. They must be filled before EndVertices,
  // whose trace entry carries them.
  auto* p = static_cast<uint8_t*>(device.BeginVertices(kPrimitiveTriangleList, 3, 8));
  ASSERT_NE(p, nullptr);
  std::memset(p, 0x5A, 24);
  device.EndVertices();
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.back().op, Op::EndVertices);
  EXPECT_EQ(calls.back().data, std::vector<uint8_t>(24, 0x5A));
  // 0x80000000 * 4 is 2^33, which is 0 in 32 bits, so the request has to fail instead of returning
  // room for nothing.
  EXPECT_EQ(device.BeginVertices(kPrimitiveTriangleList, 0x80000000u, 4), nullptr);
}

TEST_F(RecordingDeviceTest, StateIdentifiersNameSettersByByteOffset) {
  device.SetRenderState(rs::kZFunc, 3);
  device.SetRenderState(rs::kZFunc + 2, 9);         // not a setter's offset: nothing changes
  device.SetRenderState(4 * kRenderStateCount, 9);  // past the table
  device.SetSamplerState(2, ss::kMinFilter + 1, 7);
  EXPECT_EQ(device.RenderState(rs::kZFunc), 3u);
  EXPECT_EQ(device.RenderState(rs::kZFunc + 2), 0u);
  EXPECT_EQ(device.SamplerState(2, ss::kMinFilter), 0u);
  // The lookups above leave no entry: only the four setter calls count, including the ones that
  // changed nothing.
  EXPECT_EQ(sink->Size(), 4u);  // every call is traced all the same
}

// One float store for both stages (vertex 0-255, pixel 256-511) with a
// dirty word per stage; booleans likewise in one bit array. A draw uploads
// what was marked.
TEST_F(RecordingDeviceTest, TheConstantStoresAndTheirDirtyMarks) {
  const float v[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  device.SetVertexShaderConstantF(255, v, 2, uint64_t(1));  // runs on into pixel register 0
  EXPECT_EQ(device.FloatConstant(256)[0], 5.0f);
  EXPECT_EQ(device.PixelFloatRegister(0)[3], 8.0f);
  // Pixel register 255 is index 511, the last in the store. The second vector would be index 512
  // and is dropped.
  device.SetPixelShaderConstantF(255, v, 2, uint64_t(1) << 63);  // the second vector is past the store
  EXPECT_EQ(device.FloatConstant(511)[0], 1.0f);
  // The marks come from the mask the caller passes, not from the registers written: the vertex
  // call above also changed pixel register 0, yet bit 0 of the pixel word stays clear.
  EXPECT_EQ(device.VertexConstantDirtyMask(), 1u);
  EXPECT_EQ(device.PixelConstantDirtyMask(), uint64_t(1) << 63);
  const uint32_t bools[2] = {1, 1};
  device.SetPixelShaderConstantB(0, bools, 2);
  EXPECT_TRUE(device.PixelBoolRegister(1));
  // Bit 256 is bit 0 of word 256 / 32 = 8, and two set registers give the value 3.
  EXPECT_EQ(device.BoolConstantWord(8), 3u);  // pixel register 0 is bit 256
  EXPECT_FALSE(device.VertexBoolRegister(0));
  EXPECT_TRUE(device.BoolConstantsPending());
  device.SetTexture(5, nullptr, 0);
  device.MarkSamplerFetchConstantDirty(9);
  // Setting a texture marks its slot even when the texture is null.
  EXPECT_EQ(device.SamplerFetchDirtyMask(), (1u << 5) | (1u << 9));
  device.DrawIndexedPrimitive(kPrimitiveTriangleList, 0, 0, 3);
  EXPECT_EQ(device.VertexConstantDirtyMask(), 0u);
  EXPECT_EQ(device.PixelConstantDirtyMask(), 0u);
  EXPECT_FALSE(device.BoolConstantsPending());
  EXPECT_EQ(device.SamplerFetchDirtyMask(), 0u);
  EXPECT_EQ(device.FloatConstant(256)[0], 5.0f);  // the values stay
}

TEST_F(RecordingDeviceTest, NamedSettingsGammaAndTheHalfPixelBit) {
  device.SetMultiSampleMask(0xFFFF);
  device.SetDestBlendAlpha(4);
  EXPECT_EQ(device.Setting(DeviceSetting::MultiSampleMask), 0xFFFFu);
  EXPECT_EQ(device.Setting(DeviceSetting::DestBlendAlpha), 4u);
  GammaRampRecord ramp{};
  ramp.green[255] = 0xBEEF;
  device.SetGammaRamp(2, &ramp);
  device.SetGammaRamp(2, nullptr);  // ignored
  EXPECT_EQ(device.CurrentGammaRamp().green[255], 0xBEEFu);
  // The ignored null call leaves the flags as well as the ramp.
  EXPECT_EQ(device.GammaRampFlags(), 2u);
  device.SetHalfPixelOffset(3);  // one bit
  EXPECT_EQ(device.GetHalfPixelOffset(), 1u);
  auto calls = sink->Snapshot();
  // Two settings, two gamma calls, and the set and get of the half-pixel bit: the ignored call is
  // traced, and so is this getter.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{uint64_t(DeviceSetting::MultiSampleMask), 0xFFFF}));
  EXPECT_EQ(calls[2].data.size(), sizeof(GammaRampRecord));
  EXPECT_EQ(calls[5].op, Op::GetHalfPixelOffset);
}

TEST_F(RecordingDeviceTest, UnsetAllTilingAndSwap) {
  SurfaceParameters p{};
  Surface* s = device.CreateSurface(64, 64, kFormatA8R8G8B8, 0, &p);
  Texture* t = device.CreateTexture(64, 64, 1, 0, kFormatA8R8G8B8, 0, 0, 0);
  VertexBuffer* vb = device.CreateVertexBuffer(64, 0, 0);
  device.SetRenderTarget(0, s);
  device.SetDepthStencilSurface(s);
  device.SetTexture(3, t, 0);
  device.SetStreamSource(2, vb, 0, 16, 0);
  device.UnsetAll();
  EXPECT_EQ(device.BoundRenderTarget(0), nullptr);
  EXPECT_EQ(device.BoundDepthStencil(), nullptr);
  EXPECT_EQ(device.BoundTexture(3), nullptr);
  EXPECT_EQ(device.BoundStream(2), nullptr);
  // Each rectangle is given by its corners: the upper and lower halves of a 64 x 64 target.
  const Rect tiles[2] = {{0, 0, 64, 32}, {0, 32, 64, 64}};
  const Vector4 colour{0, 0, 0, 1};
  device.BeginTiling(0, 2, tiles, &colour, 1.0f, 0);
  EXPECT_TRUE(device.Tiling());
  device.SetPredication(3 << 2);
  EXPECT_EQ(device.Predication(), 12u);
  // Ending the tiling with a texture resolves into it, which its resolve count shows.
  device.EndTiling(0, nullptr, t, nullptr, 1.0f, 0, nullptr);
  EXPECT_FALSE(device.Tiling());
  EXPECT_EQ(t->resolveCount, 1u);
  device.Swap(t);
  // Swap counts as a present although Present was never called.
  EXPECT_EQ(device.PresentCount(), 1u);
  EXPECT_EQ(device.SwappedTexture(), t);
  auto calls = sink->Snapshot();
  auto begin =
      std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == Op::BeginTiling; });
  ASSERT_NE(begin, calls.end());
  // The entry carries both rectangles, so the data grows with the tile count.
  EXPECT_EQ(begin->data.size(), sizeof tiles);
  device.Release(vb);
  device.Release(t);
  device.Release(s);
}

// Each scripted kind fails only its own calls, after the calls it lets
// through, and only as often as scripted.
TEST(BufferFailureTest, ScriptedFailuresFailOnlyTheirKindAndCount) {
  // A device without a sink still works; it just has nowhere to trace to.
  RecordingDevice dev{nullptr};
  // The script is shared by all devices, so anything left by an earlier test is cleared first.
  ClearBufferFailures();
  // One failure after one call let through: the first creation succeeds, the second fails and the
  // third succeeds.
  InjectBufferFailure(BufferFailure::CreateVertexBuffer, 1, 1);
  VertexBuffer* first = dev.CreateVertexBuffer(16, 8, 0);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(dev.CreateVertexBuffer(16, 8, 0), nullptr);
  VertexBuffer* third = dev.CreateVertexBuffer(16, 8, 0);
  ASSERT_NE(third, nullptr);
  InjectBufferFailure(BufferFailure::LockVertexBuffer, 2);
  EXPECT_EQ(dev.LockVertexBuffer(first, 0, 16, 0), nullptr);
  // A failed lock must not leave the buffer marked as locked.
  EXPECT_FALSE(first->locked);
  EXPECT_EQ(dev.LockVertexBuffer(first, 0, 16, 0), nullptr);
  EXPECT_NE(dev.LockVertexBuffer(first, 0, 16, 0), nullptr);
  InjectBufferFailure(BufferFailure::CreateIndexBuffer, 1);
  EXPECT_EQ(dev.CreateIndexBuffer(8, 8, 1, 0), nullptr);
  IndexBuffer* ib = dev.CreateIndexBuffer(8, 8, 1, 0);
  ASSERT_NE(ib, nullptr);
  InjectBufferFailure(BufferFailure::LockIndexBuffer, 1);
  EXPECT_NE(dev.LockVertexBuffer(third, 0, 16, 0), nullptr);  // another kind is not affected
  EXPECT_EQ(dev.LockIndexBuffer(ib, 0, 8, 0), nullptr);
  EXPECT_NE(dev.LockIndexBuffer(ib, 0, 8, 0), nullptr);
  InjectBufferFailure(BufferFailure::CreateVertexBuffer, 5);
  // Drops the five failures still waiting, so the next creation succeeds.
  ClearBufferFailures();
  VertexBuffer* after = dev.CreateVertexBuffer(16, 8, 0);
  EXPECT_NE(after, nullptr);
  for (Resource* r : std::initializer_list<Resource*>{first, third, ib, after}) dev.Release(r);
}

TEST(CreateDeviceTest, InjectedFailureLeavesNoDevice) {
  PresentParameters pp{};
  // A non-null start shows that a failed creation overwrites the pointer with null.
  Device* dev = reinterpret_cast<Device*>(1);
  InjectCreateDeviceFailure(kErrorOutOfMemory);
  EXPECT_EQ(CreateDevice(0, 1, nullptr, 1, &pp, &dev), kErrorOutOfMemory);
  EXPECT_EQ(dev, nullptr);
  // The injected failure was used up by the call before, so the same arguments now succeed.
  EXPECT_EQ(CreateDevice(0, 1, nullptr, 1, &pp, &dev), kOk);
  ASSERT_NE(dev, nullptr);
  DestroyDevice(dev);
}

}  // namespace

#include "runtime/guest_frame.h"

namespace {

TEST(GuestFrameTest, PresentSubmitsTheFrameToTheHost) {
  // The latest frame is kept outside the device, so it is cleared before the test and again after
  // it to keep tests apart.
  zorn::ResetGuestFrames();
  d3d::RecordingDevice device{nullptr};
  device.Clear(0, nullptr, d3d::kClearAllTargets, 0xFF336699u, 1.0f, 0, 0);
  d3d::Viewport vp{10, 20, 300, 200, 0, 1};
  device.SetViewport(&vp);
  device.Present();
  auto frame = zorn::LatestGuestFrame();
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->clearColorArgb, 0xFF336699u);
  // The viewport's floats arrive as whole numbers in the host's frame.
  EXPECT_EQ(frame->viewportX, 10);
  EXPECT_EQ(frame->viewportWidth, 300u);
  EXPECT_EQ(frame->frameNumber, 1u);
  zorn::ResetGuestFrames();
}

}  // namespace
