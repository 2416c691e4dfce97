// Each record type written (by its writer, or built in place for the types
// without one) and replayed against the recording device's trace.
#include "render/commands/command_replay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "render/commands/render_commands.h"
#include "render/display/frame_surfaces.h"
#include "render/render_data.h"
#include "render/resources/effect_technique.h"
#include "render/resources/shader_library.h"
#include "render/tests/render_test_support.h"
#include "render/tests/replay_test_support.h"
#include "sdk/fx/effect_builder.h"

namespace {

using d3d::Op;
using d3d::PtrArg;

// Handed to each writer as its first argument and never read back here; what a record did is
// judged by the device calls its replay makes.
alignas(16) uint8_t gReplayScratch[128];

using replay_test::Ops;

using replay_test::RawRecord;

// Stands in for an object that a type-34 record calls. It keeps what it was given, because such a
// call leaves no trace on the device.
class Callable final : public RenderCommandCallable {
 public:
  void ReplayRenderCommand(uint32_t argument, uint32_t zero) override {
    lastArgument = argument;
    lastZero = zero;
    ++calls;
  }
  // lastZero starts at 7, so finding 0 after a replay proves that the replay passed the zero
  // itself and that it is not just the initial value.
  uint32_t lastArgument = 0, lastZero = 7;
  int calls = 0;
};

// A type-56 record calls a plain function that gets the block's address and no context, so the
// copy has to go to a global for the test to reach it.
std::vector<uint8_t> gCalledBlock;
// No size comes with the block, so the 20 here must match the size given to EmitCallFunction. A
// record that names this function with less payload behind it must be refused before the call.
void RecordBlock(const void* block) {
  const auto* p = static_cast<const uint8_t*>(block);
  gCalledBlock.assign(p, p + 20);
}

// Gives each test a small effect: one technique "main" with one pass, and a vector "tint" in pixel
// register 7. effectRef is the reference the effect records carry; its object is the GameEffect,
// which leads to the effect record once the parameter index is built.
class CommandReplayTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    // SingleRegisterRecordsUseTheShadow expects the components nobody has written to read as zero,
    // so no value from an earlier test may remain in the shadows.
    ResetComponentShadows();
    fx::EffectBuilder b;
    int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, 11);
    int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, 12);
    b.AddVector("tint", fx::RegisterFile::PixelFloat, 7);
    // Beginning this pass makes exactly three device calls: vertex shader, pixel shader and one
    // render state. EffectRecords builds its expected sequence from that.
    fx::TechniqueSpec t{"main",
                        {fx::PassSpec{vs, ps, {{fx::StateKind::Literal, 0, d3d::rs::kZEnable, 1}}, {}}}};
    b.AddTechnique(t);
    ASSERT_EQ(fx::CreateEffect(renderer->device, b.Build(), nullptr, &record), d3d::kOk);
    std::memset(&game, 0, sizeof game);
    std::strcpy(game.name, "test");
    // Must follow CreateEffect, since the index is built from the finished effect record. It
    // leaves two arrays in game, which TearDown frees.
    ASSERT_TRUE(BuildEffectParameterIndex(&game, record));
    effectRef = HandleRef{1, &game};
    sink->Clear();
  }
  // The effect was created on the renderer's device, so it is released, and the index arrays
  // freed, before the base class takes the render world down.
  void TearDown() override {
    HeapFree(game.parameterNames, kAllocArray);
    HeapFree(game.parameterHandles, kAllocArray);
    fx::ReleaseEffect(record);
    RenderWorld::TearDown();
  }
  // Replays what has been recorded since the last replay and returns only the calls this caused:
  // the sink is emptied first, so calls made while creating resources or writing records do not
  // show up. A test that wants those has to read Calls() itself.
  std::vector<d3d::RecordedCall> Replay() {
    sink->Clear();
    ReplayRecorded();
    return Calls();
  }

  fx::EffectRecord* record = nullptr;
  GameEffect game{};
  HandleRef effectRef{};
};

TEST_F(CommandReplayTest, StateRecords) {
  EmitSetRenderState(gReplayScratch, d3d::rs::kCullMode, 2);
  EmitSetSamplerState(gReplayScratch, 1, d3d::ss::kMagFilter, 2);
  EmitRestoreDefaultStates(gReplayScratch);
  auto calls = Replay();
  // One call for the render state, one for the sampler state and eleven for the defaults make 13.
  // The assertion stops the test before the indexing below can run past the end.
  ASSERT_EQ(calls.size(), 13u);
  EXPECT_EQ(calls[0].op, Op::SetRenderState);
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{d3d::rs::kCullMode, 2}));
  EXPECT_EQ(calls[1].args, (std::vector<uint64_t>{1, d3d::ss::kMagFilter, 2}));
  // The default states: eleven setters in their order.
  const std::vector<uint64_t> expected[] = {
      {d3d::rs::kBlendOp, 0},          {d3d::rs::kSrcBlend, 6},        {d3d::rs::kDestBlend, 7},
      {d3d::rs::kAlphaBlendEnable, 1}, {d3d::rs::kAlphaTestEnable, 1}, {d3d::rs::kAlphaFunc, 6},
      {d3d::rs::kAlphaRef, 1},         {d3d::rs::kCullMode, 6},        {d3d::rs::kZFunc, 3},
      {d3d::rs::kZWriteEnable, 1},     {d3d::rs::kZEnable, 1}};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(calls[2 + i].args, expected[i]) << i;
}

TEST_F(CommandReplayTest, BeginFrameTargetsRecordBindsAndClearsOnce) {
  // With the flag at 0 the first type-1 record binds the targets and clears them. The second one
  // finds the frame begun and adds no call.
  renderer->frameBegun = 0;
  RawRecord(1, 0, [](uint8_t*) {});
  RawRecord(1, 0, [](uint8_t*) {});
  auto calls = Replay();
  EXPECT_EQ(Ops(calls), (std::vector<Op>{Op::SetRenderTarget, Op::SetDepthStencilSurface, Op::Clear}));
  // Argument 2 of a Clear is its flag word and argument 3 the colour, here opaque black.
  EXPECT_EQ(calls[2].Arg(2), 0x3Fu);
  EXPECT_EQ(calls[2].Arg(3), 0xFF000000u);
}

TEST_F(CommandReplayTest, DrawRecords) {
  d3d::IndexBuffer* ib = Device()->CreateIndexBuffer(64, 0, 0, 0);
  d3d::VertexBuffer* vb = Device()->CreateVertexBuffer(256, 0, 0);
  sink->Clear();
  // The draw records carry no buffer of their own. They use what is bound when they replay, so the
  // binding records have to come first in the buffer.
  EmitSetIndexBuffer(gReplayScratch, ib);
  EmitSetStreamSource(gReplayScratch, 3, vb, 16, 32);
  EmitDrawIndexed(gReplayScratch, d3d::kPrimitiveTriangleList, 2, 6, 10);
  EmitDrawIndexed(gReplayScratch, d3d::kPrimitiveTriangleStrip, 0, 0, 10);
  uint8_t vertices[24];
  for (int i = 0; i < 24; ++i) vertices[i] = uint8_t(i);
  EmitDrawInlineVertices(gReplayScratch, d3d::kPrimitiveTriangleList, 3, 8, vertices);
  auto calls = Replay();
  ASSERT_EQ(Ops(calls), (std::vector<Op>{Op::SetIndices, Op::SetStreamSource, Op::DrawIndexedPrimitive,
                                         Op::DrawIndexedPrimitive, Op::BeginVertices, Op::EndVertices}));
  EXPECT_EQ(calls[0].Arg(0), PtrArg(ib));
  // Streams 3, 4 and 5 fetch through bit 1.
  EXPECT_EQ(calls[1].args, (std::vector<uint64_t>{3, PtrArg(vb), 16, 32, uint64_t(1) << 1}));
  // The record carries a primitive count, but the device takes an index count: 10 triangles of a
  // list need 10 * 3 = 30 indices.
  EXPECT_EQ(calls[2].args, (std::vector<uint64_t>{4, 2, 6, 30}));
  EXPECT_EQ(calls[3].Arg(3), 12u);  // strip: primitives + 2
  // Three vertices of 8 bytes make the 24 bytes, which the trace holds with the EndVertices call
  // that closes the copy.
  EXPECT_EQ(calls[5].data, std::vector<uint8_t>(vertices, vertices + 24));
  // Released only after the replay, because the records hold the bare addresses of both buffers.
  Device()->Release(ib);
  Device()->Release(vb);
}

TEST_F(CommandReplayTest, ConstantRecords) {
  // Twenty floats are five registers, the largest count that the writers below read from this
  // array.
  float regs[20];
  for (int i = 0; i < 20; ++i) regs[i] = float(i);
  // Sixteen words are 64 bytes, the amount a boolean record carries whatever its count, so the
  // source has to be that long even for three or four booleans.
  uint32_t bools[16] = {1, 0, 1, 1};
  EmitVertexFloatConstants(gReplayScratch, 8, regs, 2);
  EmitPixelFloatConstants(gReplayScratch, 8, regs, 5);
  EmitPixelFloatConstants(gReplayScratch, 300, regs, 1);
  EmitVertexBoolConstants(gReplayScratch, 4, bools, 3);
  EmitPixelBoolConstants(gReplayScratch, 0, bools, 4);
  EmitVertexFloatConstants(gReplayScratch, 0, regs, 0);
  auto calls = Replay();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].op, Op::SetVertexShaderConstantF);
  // The mask marks groups of four registers, with group g at bit 63 - g. Registers 8 and 9 both
  // lie in group 8 / 4 = 2, which gives bit 61.
  EXPECT_EQ(calls[0].Arg(2), uint64_t(1) << 61);
  EXPECT_EQ(calls[1].op, Op::SetPixelShaderConstantF);
  // Five registers from 8 on reach register 12, which is in group 3, so bit 60 is set beside bit
  // 61.
  EXPECT_EQ(calls[1].Arg(2), (uint64_t(1) << 61) | (uint64_t(1) << 60));
  // Five registers of four floats are 5 * 16 = 80 bytes.
  EXPECT_EQ(calls[1].data.size(), 80u);
  EXPECT_EQ(calls[2].Arg(2), 0u);  // register 300: no group bit
  EXPECT_EQ(calls[3].op, Op::SetVertexShaderConstantB);
  EXPECT_EQ(calls[3].args, (std::vector<uint64_t>{4, 3}));
  EXPECT_EQ(calls[4].op, Op::SetPixelShaderConstantB);
  EXPECT_EQ(calls[4].data.size(), 16u);  // four booleans read from the 64 bytes carried
  EXPECT_EQ(calls[5].Arg(1), 0u);        // n = 0 passes a count of 0
  EXPECT_EQ(calls[5].Arg(2), 0u);        // and marks no group: it touches none
}

TEST_F(CommandReplayTest, SingleRegisterRecordsUseTheShadow) {
  float block[4] = {9, 9, 9, 9};
  // Sends nines to the whole of register 5 without touching the shadow. If the shadow did take
  // them, the type-27 call that follows would show 9 in y, z and w.
  EmitPixelFloatConstants(gReplayScratch, 5, block, 1);
  // Types 27 to 30 each set one component of the register, x to w in turn. Each stores its own
  // type number, so the shadow shows which record wrote which component.
  for (uint32_t type = 27; type <= 30; ++type)
    RawRecord(type, 2, [&](uint8_t* r) {
      StoreRecordU32(r, 16, 5);
      StoreRecordF32(r, 32, float(type));
    });
  // Type 24 sets a whole vertex register and its shadow as well. The type-20 record after it
  // replaces x alone, so y must still be 2 at the end.
  RawRecord(24, 2, [](uint8_t* r) {
    StoreRecordU32(r, 16, 6);
    const float v[4] = {1, 2, 3, 4};
    std::memcpy(r + 32, v, 16);
  });
  RawRecord(20, 2, [](uint8_t* r) {
    StoreRecordU32(r, 16, 6);
    StoreRecordF32(r, 32, 10);
  });
  auto calls = Replay();
  ASSERT_EQ(calls.size(), 7u);
  // Type 27 after type 26: y, z, w come from the shadow (zero), not the 9s.
  float after27[4];
  std::memcpy(after27, calls[1].data.data(), 16);
  EXPECT_EQ(after27[0], 27.0f);
  EXPECT_EQ(after27[1], 0.0f);
  // Register 5 lies in group 5 / 4 = 1, hence bit 62.
  EXPECT_EQ(calls[1].Arg(2), uint64_t(1) << (63 - 1));
  EXPECT_EQ(PixelComponentShadow(5)[3], 30.0f);
  EXPECT_EQ(calls[5].op, Op::SetVertexShaderConstantF);
  EXPECT_EQ(VertexComponentShadow(6)[0], 10.0f);
  EXPECT_EQ(VertexComponentShadow(6)[1], 2.0f);
}

TEST_F(CommandReplayTest, ViewportScissorSplitAndCalls) {
  RecordViewport vp{0, 0, 640, 360, 0.0f, 1.0f};
  EmitSetViewport(gReplayScratch, &vp);
  d3d::Rect rect{1, 2, 30, 40};
  EmitSetScissorRect(gReplayScratch, &rect);
  EmitSetShaderRegisterSplit(gReplayScratch, 0, 32, 96);
  Callable callable;
  // The reference stores its object as a void pointer, so the cast to the interface comes first:
  // the replay has to get back the very pointer type that went in.
  HandleRef ref{5, static_cast<RenderCommandCallable*>(&callable)};
  EmitCallObject(gReplayScratch, &ref, 77);
  const uint8_t block[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  // The block's bytes travel inside the record, so RecordBlock sees the record's copy and not this
  // array.
  EmitCallFunction(gReplayScratch, &RecordBlock, block, 20);
  auto calls = Replay();
  // Five records but three device calls: the object call and the function call go to the two
  // recorders above instead.
  ASSERT_EQ(Ops(calls), (std::vector<Op>{Op::SetViewport, Op::SetScissorRect, Op::SetShaderGPRAllocation}));
  // The record holds the width as an integer, while the device receives it as a float.
  EXPECT_EQ(d3d::ArgFloat(calls[0].Arg(2)), 640.0f);
  EXPECT_EQ(calls[1].args, (std::vector<uint64_t>{1, 2, 30, 40}));
  EXPECT_EQ(calls[2].args, (std::vector<uint64_t>{0, 32, 96}));
  EXPECT_EQ(callable.calls, 1);
  EXPECT_EQ(callable.lastArgument, 77u);
  EXPECT_EQ(callable.lastZero, 0u);
  EXPECT_EQ(gCalledBlock, std::vector<uint8_t>(block, block + 20));
}

// The get, set and release-at records carry the address of a pointer variable, not its value. The
// variable is still null when they are written; it is filled and read during the replay, so it
// must live until then and the get must precede the set.
TEST_F(CommandReplayTest, TargetRecordsSaveAndRestoreThroughVariables) {
  d3d::Texture* tex = Device()->CreateTexture(64, 64, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  BindBackBufferTargets(renderer);
  d3d::Surface* saved = nullptr;
  d3d::Surface* savedDepth = nullptr;
  sink->Clear();
  EmitSetTexture(gReplayScratch, tex, 2);
  EmitGetRenderTarget(gReplayScratch, 0, &saved);
  EmitGetDepthStencil(gReplayScratch, &savedDepth);
  EmitSetRenderTarget(gReplayScratch, 0, &saved);
  EmitSetDepthStencil(gReplayScratch, &savedDepth);
  // A get adds a reference to the surface it stores. This record gives it back, and the count of 1
  // checked below depends on it.
  EmitReleaseResourceAt(gReplayScratch, &saved);
  EmitReleaseResourceAt(gReplayScratch, &savedDepth);
  // Set by hand so that the type that restores the default targets has a redirect to take away.
  renderer->targetRedirect = 1;
  EmitRestoreDefaultTargets(gReplayScratch);
  auto calls = Replay();
  ASSERT_EQ(Ops(calls), (std::vector<Op>{Op::SetTexture, Op::GetRenderTarget, Op::GetDepthStencilSurface,
                                         Op::SetRenderTarget, Op::SetDepthStencilSurface, Op::Release,
                                         Op::Release, Op::SetRenderTarget, Op::SetDepthStencilSurface}));
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{2, PtrArg(tex), uint64_t(1) << 29}));
  EXPECT_EQ(saved, renderer->colourSurface);
  EXPECT_EQ(calls[3].Arg(1), PtrArg(renderer->colourSurface));
  EXPECT_EQ(renderer->colourSurface->RefCount(), 1u);  // the reference the get added went back
  EXPECT_EQ(renderer->targetRedirect, 0u);
  Device()->Release(tex);
}

TEST_F(CommandReplayTest, ResourceRecordsCreateLockAndRelease) {
  d3d::IndexBuffer* ib = nullptr;
  d3d::VertexBuffer* vb = nullptr;
  void* vbData = nullptr;
  void* ibData = nullptr;
  d3d::Texture* tex = nullptr;
  d3d::Texture* targetTex = nullptr;
  d3d::Surface* s1 = nullptr;
  d3d::Surface* s2 = nullptr;
  // Types 41, 42, 57 and 50 store what they create through the address they carry, so these
  // variables stay null until the replay reaches the record.
  RawRecord(41, 2, [&](uint8_t* r) {
    StoreRecordU32(r, 16, 128);
    StoreRecordU32(r, 20, 8);
    StoreRecordU32(r, 24, 1);
    StoreRecordPtr(r, 28, &ib);
  });
  RawRecord(42, 1, [&](uint8_t* r) {
    StoreRecordU32(r, 16, 256);
    StoreRecordU32(r, 20, 8);
    StoreRecordPtr(r, 24, &vb);
  });
  // Lock and unlock records take the address of the buffer variable, because the buffer does not
  // exist yet when they are written. They work only behind the record that creates it.
  RawRecord(45, 1, [&](uint8_t* r) {
    StoreRecordPtr(r, 16, &vb);
    StoreRecordPtr(r, 24, &vbData);
  });
  RawRecord(46, 2, [&](uint8_t* r) {
    StoreRecordPtr(r, 16, &ib);
    StoreRecordPtr(r, 24, &ibData);
    StoreRecordU32(r, 32, 64);
  });
  RawRecord(47, 1, [&](uint8_t* r) { StoreRecordPtr(r, 16, &vb); });
  RawRecord(48, 1, [&](uint8_t* r) { StoreRecordPtr(r, 16, &ib); });
  RawRecord(57, 2, [&](uint8_t* r) {
    StoreRecordU32(r, 16, 32);
    StoreRecordU32(r, 20, 16);
    StoreRecordU32(r, 24, 1);
    StoreRecordU32(r, 28, 5);
    StoreRecordU32(r, 32, d3d::kFormatA8R8G8B8);
    StoreRecordPtr(r, 36, &tex);
    StoreRecordU32(r, 44, 1);
  });
  RawRecord(50, 4, [&](uint8_t* r) {
    StoreRecordU32(r, 16, 1280);
    StoreRecordU32(r, 20, 720);
    StoreRecordU32(r, 24, 1280);
    StoreRecordU32(r, 28, 720);
    StoreRecordU32(r, 32, 0x20);  // an 8-byte format: the second surface starts twice as far
    StoreRecordU32(r, 36, d3d::kFormatD24S8);
    StoreRecordPtr(r, 40, &targetTex);
    StoreRecordPtr(r, 48, &s1);
    StoreRecordPtr(r, 56, &s2);
    StoreRecordU32(r, 64, 0);
  });
  // These two and the types in the loop below must leave no device call, so the expected list ends
  // with the two surfaces of type 50.
  RawRecord(54, 0, [](uint8_t*) {});
  RawRecord(55, 0, [](uint8_t*) {});
  for (uint32_t none : {0u, 2u, 13u, 16u, 17u, 59u}) RawRecord(none, 0, [](uint8_t*) {});
  RawRecord(99, 0, [](uint8_t*) {});  // above 66: ignored
  auto calls = Replay();
  ASSERT_EQ(Ops(calls),
            (std::vector<Op>{Op::CreateIndexBuffer, Op::CreateVertexBuffer, Op::LockVertexBuffer,
                             Op::LockIndexBuffer, Op::UnlockVertexBuffer, Op::UnlockIndexBuffer,
                             Op::CreateTexture, Op::CreateTexture, Op::CreateSurface, Op::CreateSurface}));
  ASSERT_NE(ib, nullptr);
  ASSERT_NE(vb, nullptr);
  // The lock stores the address of the buffer's memory through the second pointer of its record.
  EXPECT_EQ(vbData, vb->data.data());
  EXPECT_EQ(ibData, ib->data.data());
  EXPECT_EQ(calls[3].Arg(2), 64u);
  // Levels +24, usage +28, format +32; pool 0 and the 2D resource type.
  EXPECT_EQ(calls[6].args, (std::vector<uint64_t>{32, 16, 1, 5, d3d::kFormatA8R8G8B8, 0, 0,
                                                  d3d::kResourceTypeTexture, PtrArg(tex)}));
  EXPECT_EQ(calls[8].Arg(4), 0u);
  // 1280 by 720 is 16 by 45 tiles of 80 by 16 pixels, 720 in all. At 8 bytes instead of 4 that
  // doubles to 1440, so the second surface begins right where the first one, at 0, ends.
  EXPECT_EQ(calls[9].Arg(4), 16u * 45u * 8u / 4u);
  ASSERT_NE(tex, nullptr);

  // Releases: 43 and 44 alike, a null resource skipped; 51 in the order b, c, a.
  EmitReleaseResourceA(gReplayScratch, ib);
  EmitReleaseResourceB(gReplayScratch, nullptr);
  EmitReleaseResourceB(gReplayScratch, vb);
  EmitReleaseResources(gReplayScratch, tex, targetTex, s1);
  EmitReleaseResources(gReplayScratch, nullptr, s2, nullptr);
  calls = Replay();
  // One for ib, none for the null, one for vb, three for the full triple and one for the triple
  // that holds only s2.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].Arg(0), PtrArg(ib));
  EXPECT_EQ(calls[1].Arg(0), PtrArg(vb));
  EXPECT_EQ(calls[2].Arg(0), PtrArg(targetTex));
  EXPECT_EQ(calls[3].Arg(0), PtrArg(s1));
  EXPECT_EQ(calls[4].Arg(0), PtrArg(tex));
  EXPECT_EQ(calls[5].Arg(0), PtrArg(s2));
}

// Once the render thread has stopped for good, nothing replays: the release
// writers give the resources back at once, in the replay's order, and
// record nothing.
TEST_F(CommandReplayTest, ReleasesAfterTheRenderThreadHasStoppedGoAtOnce) {
  d3d::IndexBuffer* ib = Device()->CreateIndexBuffer(64, 0, 0, 0);
  d3d::VertexBuffer* vb = Device()->CreateVertexBuffer(64, 0, 0);
  const d3d::SurfaceParameters parameters{};
  d3d::Surface* first = Device()->CreateSurface(16, 16, d3d::kFormatA8R8G8B8, 0, &parameters);
  d3d::Surface* second = Device()->CreateSurface(16, 16, d3d::kFormatA8R8G8B8, 0, &parameters);
  sink->Clear();
  // This flag alone makes the release writers act at once. It is set after the resources exist and
  // put back at the end, before TearDown runs.
  rt->stopRequested.store(1);
  EmitReleaseResourceA(gReplayScratch, ib);
  EmitReleaseResourceB(gReplayScratch, vb);
  EmitReleaseResources(gReplayScratch, first, second, nullptr);
  // Read directly instead of through Replay(), which would empty the sink and lose the releases
  // already made.
  const std::vector<d3d::RecordedCall> calls = Calls();
  ASSERT_EQ(Ops(calls), (std::vector<Op>{Op::Release, Op::Release, Op::Release, Op::Release}));
  EXPECT_EQ(calls[0].Arg(0), PtrArg(ib));
  EXPECT_EQ(calls[1].Arg(0), PtrArg(vb));
  // The triple goes b, c, a here too: second, then the skipped null, then first.
  EXPECT_EQ(calls[2].Arg(0), PtrArg(second));
  EXPECT_EQ(calls[3].Arg(0), PtrArg(first));
  EXPECT_TRUE(Replay().empty());
  rt->stopRequested.store(0);
}

TEST_F(CommandReplayTest, ClearAndResolve) {
  d3d::Texture* tex = Device()->CreateTexture(64, 64, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  const d3d::Rect rects[2] = {{0, 0, 8, 8}, {8, 8, 16, 16}};
  const d3d::Point point{3, 4};
  sink->Clear();
  // Rectangles, point and parameters are carried as addresses and not copied, so these locals must
  // outlive the replay. The trace shows the same addresses, and 0 for a null one.
  EmitClear(gReplayScratch, 2, rects, 0x30, 0xFF112233u, 0.5f, 7);
  EmitResolve(gReplayScratch, d3d::kResolveDepthStencil, &rects[0], tex, &point, 1, 2, nullptr, 0.25f, 9,
              nullptr);
  auto calls = Replay();
  ASSERT_EQ(Ops(calls), (std::vector<Op>{Op::Clear, Op::Resolve}));
  // The final 0 is an argument the writer is not given; the replay supplies it.
  EXPECT_EQ(calls[0].args,
            (std::vector<uint64_t>{2, PtrArg(rects), 0x30, 0xFF112233u, d3d::FloatArg(0.5f), 7, 0}));
  EXPECT_EQ(calls[1].args, (std::vector<uint64_t>{d3d::kResolveDepthStencil, PtrArg(&rects[0]), PtrArg(tex),
                                                  PtrArg(&point), 1, 2, 0, d3d::FloatArg(0.25f), 9, 0}));
  Device()->Release(tex);
}

TEST_F(CommandReplayTest, EffectRecords) {
  d3d::VertexElement elements[2] = {{0, 0, 1, 0, 0, 0, 0}, {d3d::kEndStream, 0, 0, 0, 0, 0, 0}};
  // The reference leads to this entry, not to the declaration. The replay takes the declaration
  // out of it for the device call.
  VertexDeclarationEntry entry{Device()->CreateVertexDeclaration(elements), elements};
  HandleRef declRef{3, &entry};
  sink->Clear();
  EmitSetVertexDeclaration(gReplayScratch, &declRef);
  EmitBeginPassByIndex(gReplayScratch, &effectRef, 0, 0, 0);
  // Ending a pass makes no device call, so nothing stands for it in the expected list.
  EmitEndPass(gReplayScratch, &effectRef);
  EmitBeginPassByName(gReplayScratch, &effectRef, "main", 0, 1);
  // Type 7 carries the technique name itself at +16, where type 8 carries its address. The object
  // pointer at +36 is not on an 8-byte boundary, hence the store helper.
  RawRecord(7, 3, [&](uint8_t* r) {
    std::memcpy(r + 16, "main\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    StoreRecordU32(r, 32, effectRef.handle);
    StoreRecordPtr(r, 36, effectRef.object);
    StoreRecordU32(r, 44, 0);
    StoreRecordU32(r, 48, 0);
  });
  static const char kTint[] = "tint";
  // Sets a parameter by name. The value at +48 goes into the effect and reaches the device only
  // when the commit record after it replays.
  RawRecord(11, 3, [&](uint8_t* r) {
    StoreRecordU32(r, 16, effectRef.handle);
    StoreRecordPtr(r, 20, effectRef.object);
    StoreRecordPtr(r, 28, kTint);
    const float v[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    std::memcpy(r + 48, v, 16);
  });
  EmitCommitEffect(gReplayScratch, &effectRef);
  auto calls = Replay();
  std::vector<Op> pass = {Op::SetVertexShader, Op::SetPixelShader, Op::SetRenderState};
  std::vector<Op> expected = {Op::SetVertexDeclaration};
  expected.insert(expected.end(), pass.begin(), pass.end());  // 6
  expected.insert(expected.end(), pass.begin(), pass.end());  // 8 ...
  expected.push_back(Op::SetPixelShaderConstantF);            // ... with its commit
  expected.insert(expected.end(), pass.begin(), pass.end());  // 7
  expected.push_back(Op::SetPixelShaderConstantF);            // 10 commits the value that 11 set
  ASSERT_EQ(Ops(calls), expected);
  EXPECT_EQ(calls[0].Arg(0), PtrArg(entry.declaration));
  float tint[4];
  std::memcpy(tint, calls.back().data.data(), 16);
  EXPECT_EQ(tint[1], 0.25f);
  EXPECT_EQ(record->activeTechnique, record->techniques[0]);
  Device()->Release(entry.declaration);
}

// A type-7 record carries its technique name in a 16-byte field; a name
// that fills the field has no terminator and keeps all 16 characters.
TEST_F(CommandReplayTest, InlineNameRecordReadsTheWholeNameField) {
  fx::EffectBuilder b;
  int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, 11);
  int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, 12);
  // The index of a name here is the technique number used in the cases. The last two names differ
  // only in the 16th character, so a reader that stops after 15 would begin technique 1 where 2 is
  // due.
  for (const char* name : {"main", "abcdefghijklmno", "abcdefghijklmnop"})
    b.AddTechnique(fx::TechniqueSpec{name, {fx::PassSpec{vs, ps, {}, {}}}});
  fx::EffectRecord* named = nullptr;
  ASSERT_EQ(fx::CreateEffect(renderer->device, b.Build(), nullptr, &named), d3d::kOk);
  GameEffect namedGame{};
  std::strcpy(namedGame.name, "named");
  ASSERT_TRUE(BuildEffectParameterIndex(&namedGame, named));

  struct Case {
    // Filled from character lists, as a literal of 16 characters would need a 17th place for its
    // terminator. A shorter list leaves zeros behind the name.
    const char field[16];  // the record's name bytes, exactly as carried
    uint32_t technique;    // the technique that must begin
  };
  const Case cases[] = {
      // 16 characters, no terminator
      {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'}, 2},
      {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 0}, 1},
      {{'m', 'a', 'i', 'n'}, 0},
      {{'z', 'z'}, 0},  // unknown: the first technique
  };
  for (const Case& c : cases) {
    RawRecord(7, 3, [&](uint8_t* r) {
      std::memcpy(r + 16, c.field, 16);
      StoreRecordU32(r, 32, 0xFFFFFFFFu);  // a handle right behind the name: no terminator there either
      StoreRecordPtr(r, 36, &namedGame);
      StoreRecordU32(r, 44, 0);
      StoreRecordU32(r, 48, 0);
    });
    Replay();
    // The length is given explicitly because the first case has no terminator to end the string.
    EXPECT_EQ(named->activeTechnique, named->techniques[c.technique]) << std::string(c.field, 16);
  }
  // This effect and its index are local to the test, so TearDown does not know them and they are
  // freed here.
  HeapFree(namedGame.parameterNames, kAllocArray);
  HeapFree(namedGame.parameterHandles, kAllocArray);
  fx::ReleaseEffect(named);
}

TEST_F(CommandReplayTest, DisplayRecords) {
  FrameSurfaces* surfaces = renderer->displayObject;
  ASSERT_NE(surfaces->resolveTarget, nullptr);  // the render-target set's full-size colour texture
  EmitSetDisplayArguments(gReplayScratch, 4, 5);
  EmitBeginDisplayTargets(gReplayScratch);
  EmitEndDisplayTargets(gReplayScratch);
  EmitEndDisplayTargets(gReplayScratch);  // ended already: nothing more
  auto calls = Replay();
  EXPECT_EQ(renderer->displayArguments[0], 4u);
  EXPECT_EQ(renderer->displayArguments[1], 5u);
  // 61 binds the frame surfaces and clears them; 62 resolves the single tile
  // and the frame, unbinds everything and binds the renderer's surfaces again.
  EXPECT_EQ(Ops(calls), (std::vector<Op>{Op::SetRenderTarget, Op::SetDepthStencilSurface, Op::Clear,
                                         Op::SetPredication, Op::Resolve, Op::SetPredication, Op::Resolve,
                                         Op::UnsetAll, Op::SetRenderTarget, Op::SetDepthStencilSurface}));
  // Calls 4 and 6 are the two resolves, first the tile and then the whole frame. Argument 2 is the
  // destination texture.
  EXPECT_EQ(calls[6].Arg(2), PtrArg(surfaces->resolveTarget));
  EXPECT_EQ(calls[8].Arg(1), PtrArg(renderer->colourSurface));
  EXPECT_EQ(surfaces->frameBegun, 1u);
  EXPECT_EQ(surfaces->frameEnded, 1u);
  surfaces->frameBegun = surfaces->frameEnded = 0;
}

TEST_F(CommandReplayTest, VariableRecordsThatOverrunTheirUnitsAreRefused) {
  // The count is not reset between tests, so only its growth is compared.
  uint64_t before = RefusedRecordCount();
  RawRecord(19, 2, [](uint8_t* r) {
    StoreRecordU32(r, 16, 0);
    StoreRecordU32(r, 20, 5);  // five registers in one payload unit
  });
  // One extra unit ends at +32, just where the block would begin, yet the record claims 64 bytes.
  // RecordBlock must not be called with it.
  RawRecord(56, 1, [](uint8_t* r) {
    StoreRecordPtr(r, 16, reinterpret_cast<void*>(&RecordBlock));
    StoreRecordU32(r, 24, 64);
  });
  // A single extra unit leaves 16 bytes of payload, far less than the two sizes of 100 ask for.
  RawRecord(18, 1, [](uint8_t* r) {
    StoreRecordU32(r, 20, 100);
    StoreRecordU32(r, 24, 100);
  });
  EXPECT_TRUE(Replay().empty());
  EXPECT_EQ(RefusedRecordCount(), before + 3);
}

TEST_F(CommandReplayTest, ARecordRunningPastItsBufferStopsThatBufferOnly) {
  // Sends groups 0 and 1 to different buffers, so that damage in the first can be told apart from
  // its effect on the second.
  const WorkerBufferRow table[] = {{0, 0, 0, 1}, {0, 1, 1, 1}, {0, 2, -1, 0}};
  rt->currentTable = table;
  ResetCommandBuffers(rt);
  ASSERT_EQ(WorkerGroupBegin(0, 0), 1u);
  EmitSetRenderState(gReplayScratch, d3d::rs::kCullMode, 1);
  // Reserved by hand to keep a pointer to the header. The header is spoiled only after the record
  // is committed and another one stands behind it, so the writers' own positions stay right.
  auto* bad = static_cast<RenderCommandRecord*>(ReserveRecord(3, 1));
  ASSERT_NE(bad, nullptr);
  CommitRecord(1);
  // Must not replay: the walk finds each record by the length of the one before, so nothing behind
  // the bad header can be reached.
  EmitSetRenderState(gReplayScratch, d3d::rs::kCullMode, 3);
  bad->extraUnits = 0x7FFFFFFF;  // claims far more than its buffer holds
  ASSERT_EQ(WorkerGroupBegin(1, 0), 1u);
  EmitSetRenderState(gReplayScratch, d3d::rs::kZEnable, 1);
  auto calls = Replay();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{d3d::rs::kCullMode, 1}));
  EXPECT_EQ(calls[1].args, (std::vector<uint64_t>{d3d::rs::kZEnable, 1}));  // the next buffer still replays
  EXPECT_EQ(rt->malformedRecords.load(), 1u);
  // The table is a local array, so neither pointer may still refer to it once the test returns.
  rt->currentTable = nullptr;
  rt->pendingTable = nullptr;
}

// The mask has 64 groups of four registers, which covers registers 0 to 255, with the lowest group
// in the highest bit.
TEST(CommandReplayMaskTest, GroupMasks) {
  EXPECT_EQ(FloatConstantGroupMask(8, 5), (uint64_t(1) << 61) | (uint64_t(1) << 60));
  // Register 300 would be in group 75, beyond the 64 there are, so no bit is set.
  EXPECT_EQ(FloatConstantGroupMask(300, 4), 0u);
  EXPECT_EQ(FloatConstantGroupMask(0, 256), ~uint64_t(0));
  // Registers 252 to 255 are group 63, the last one, which is bit 0.
  EXPECT_EQ(FloatConstantGroupMask(252, 4), 1u);
  // Groups 2 to 63 are bits 61 down to 0. ConstantRecords expects a mask of 0 for a record of no
  // registers, so a caller must not assume that n = 0 yields an empty mask here.
  EXPECT_EQ(FloatConstantGroupMask(8, 0), (uint64_t(1) << 62) - 1);  // n = 0: every group from 2 on
}

}  // namespace
