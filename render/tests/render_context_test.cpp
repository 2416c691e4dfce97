// The render context through the render interface: every translation table,
// the change filter, forceEmit, the thread's lock word, the reset and the
// re-apply, checked against the records the calling thread wrote; the
// interface's start-up device state; a thread without a context; and the
// device after the replay agreeing with the shadow words.
#include "render/context/render_context.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <thread>

#include "render/commands/render_commands.h"
#include "render/context/context_data.h"
#include "render/context/render_interface.h"
#include "render/tests/context_test_support.h"
#include "render/tests/render_test_support.h"

namespace {

using d3d::Op;

class RenderContextTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    ri = gRenderInterface;
    ASSERT_NE(ri, nullptr);
    context = CurrentRenderContext();
    ASSERT_EQ(context, renderer->renderContexts[0]);
  }
  void TearDown() override {
    SetThreadRenderWordB(renderer, 0);
    RenderWorld::TearDown();
  }
  // What this thread recorded since the last reset of the buffers.
  std::vector<Rec> Recorded() { return BufferRecords(rt, 0); }

  RenderInterface* ri = nullptr;
  RenderContext* context = nullptr;
};

// One row: the context's words before (defaults, then `prepare`), the calls
// made, and the records they must write, in order.
struct ContextCase {
  std::string name;
  std::function<void(RenderContext*)> prepare;
  std::function<void(RenderInterface*, RenderContext*)> act;
  std::vector<Rec> expected;
};

std::vector<ContextCase> Cases() {
  auto none = [](RenderContext*) {};
  std::vector<ContextCase> cases = {
      {"alpha blend: one record for two equal calls",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp2(ri, 1);
         RenderContextOp2(ri, 1);
       },
       {R3(60, 1)}},
      {"alpha test: the filter drops the unchanged value",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp3(ri, 0);
         RenderContextOp3(ri, 1);
         RenderContextOp3(ri, 1);
       },
       {R3(96, 1)}},
      {"forceEmit records unchanged values",
       [](RenderContext* c) { c->forceEmit = 1; },
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp3(ri, 0);
         RenderContextOp3(ri, 0);
       },
       {R3(96, 0), R3(96, 0)}},
      {"blend mode 0",
       [](RenderContext* c) { c->blendMode = 1; },
       [](RenderInterface* ri, RenderContext*) { RenderContextOp4(ri, 0); },
       {R3(80, 0), R3(72, 6), R3(76, 7)}},
      {"blend mode 1",
       none,
       [](RenderInterface* ri, RenderContext*) { RenderContextOp4(ri, 1); },
       {R3(80, 0), R3(72, 6), R3(76, 1)}},
      {"blend mode 2",
       none,
       [](RenderInterface* ri, RenderContext*) { RenderContextOp4(ri, 2); },
       {R3(80, 4), R3(72, 6), R3(76, 1)}},
      {"blend mode 3",
       none,
       [](RenderInterface* ri, RenderContext*) { RenderContextOp4(ri, 3); },
       {R3(80, 0), R3(72, 0), R3(76, 4)}},
      {"blend mode 4",
       none,
       [](RenderInterface* ri, RenderContext*) { RenderContextOp4(ri, 4); },
       {R3(80, 0), R3(72, 9), R3(76, 0)}},
      {"blend mode 5 has no entry, twice",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp4(ri, 5);
         RenderContextOp4(ri, 5);
         EXPECT_EQ(RenderContextWord16(ri), 5u);
       },
       {}},
      {"alpha function 8 has no entry",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp19(ri, 8);
         EXPECT_EQ(RenderContextWord20(ri), 8u);
       },
       {}},
      {"depth function 4 has no entry",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp17(ri, 4);
         EXPECT_EQ(RenderContextWord80(ri), 4u);
       },
       {}},
      {"depth function 9 has no entry",
       none,
       [](RenderInterface* ri, RenderContext*) { RenderContextOp17(ri, 9); },
       {}},
      {"stencil enable with two-sided 1",
       [](RenderContext* c) { c->twoSidedStencil = 1; },
       [](RenderInterface* ri, RenderContext*) { RenderContextOp5(ri, 1); },
       {R3(108, 1), R3(112, 1)}},
      {"stencil enable with two-sided 2",
       [](RenderContext* c) { c->twoSidedStencil = 2; },
       [](RenderInterface* ri, RenderContext*) { RenderContextOp5(ri, 1); },
       {R3(108, 1), R3(112, 0)}},
      {"two-sided stencil records whatever stencilEnable holds",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp6(ri, 1);
         RenderContextOp6(ri, 2);
       },
       {R3(112, 1), R3(112, 0)}},
      {"stencil function per face",
       [](RenderContext* c) { c->stencilFunc[1] = 0; },
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp7(ri, 1, 3);
         RenderContextOp7(ri, 2, 1);
         RenderContextOp7(ri, 2, 9);  // no entry: shadow only
       },
       {R3(128, 3), R3(156, 7)}},
      {"stencil operations filter each code",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp8(ri, 1, 1, 0, 2);
         RenderContextOp8(ri, 2, 7, 8, 3);  // 8 has no entry
       },
       {R3(116, 1), R3(124, 2), R3(144, 7), R3(152, 3)}},
      {"stencil reference records both faces every time",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp9(ri, 5);
         RenderContextOp9(ri, 5);
       },
       {R3(132, 5), R3(160, 5), R3(132, 5), R3(160, 5)}},
      {"colour write all channels",
       [](RenderContext* c) { c->colorWriteRed = 0; },
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp10(ri, 0);
         RenderContextOp10(ri, 1);
       },
       {R3(212, 0), R3(212, 15)}},
      {"channel switches combine into one mask",
       none,
       [](RenderInterface* ri, RenderContext* c) {
         c->SetColorWriteRed(0);
         RenderContextOp14(ri, 0);
       },
       {R3(212, 14), R3(212, 6)}},
      {"alpha channel counts without the all-channel switch",
       [](RenderContext* c) { c->colorWrite = 0; },
       [](RenderInterface*, RenderContext* c) {
         c->SetColorWriteBlue(0);
         c->SetColorWriteGreen(0);
       },
       {R3(212, 8), R3(212, 8)}},
      {"depth write and depth test",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp15(ri, 0);
         RenderContextOp16(ri, 0);
         RenderContextOp16(ri, 0);
       },
       {R3(48, 0), R3(40, 0)}},
      {"alpha reference",
       none,
       [](RenderInterface* ri, RenderContext*) { RenderContextOp18(ri, 128); },
       {R3(100, 128)}},
      {"cull from both words, no filter",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp21(ri, 1);  // culling off: 0
         RenderContextOp20(ri, 1);  // mode 1: 2
         RenderContextOp21(ri, 3);  // any other mode: 6
         RenderContextOp20(ri, 0);
         RenderContextOp20(ri, 0);
       },
       {R3(56, 0), R3(56, 2), R3(56, 6), R3(56, 0), R3(56, 0)}},
      {"viewport and scissor switches record every call",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp22(ri, 1);
         RenderContextOp22(ri, 1);
         RenderContextOp23(ri, 0);
       },
       {R3(304, 1), R3(304, 1), R3(200, 0)}},
      {"a viewport change records the viewport switch again",
       [](RenderContext* c) { c->viewportEnable = 1; },
       [](RenderInterface*, RenderContext* c) {
         c->SetViewport(8, 16, 640, 360, 0.25f, 0.75f);
         EXPECT_EQ(c->viewport.width, 640u);
         EXPECT_EQ(c->viewport.maxZ, 0.75f);
       },
       {R3(304, 1)}},
      {"pixel address 7 is stored as 2",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp25(ri, 3, 7);
         EXPECT_EQ(RenderContextTableWordB(ri, 3), 2u);
         RenderContextOp25(ri, 3, 2);
       },
       {R4(3, 0, 2), R4(3, 4, 2)}},
      {"pixel address modes 4, 5, 6; 3 and 8 have no entry",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp25(ri, 0, 4);
         RenderContextOp25(ri, 1, 5);
         RenderContextOp25(ri, 2, 6);
         RenderContextOp25(ri, 4, 3);
         RenderContextOp25(ri, 5, 8);
         EXPECT_EQ(RenderContextTableWordB(ri, 4), 3u);
       },
       {R4(0, 0, 6), R4(0, 4, 6), R4(1, 0, 0), R4(1, 4, 1), R4(2, 0, 1), R4(2, 4, 0)}},
      {"vertex address modes go to samplers 16-19",
       none,
       [](RenderInterface*, RenderContext* c) {
         c->SetVertexSamplerAddress(1, 3);
         c->SetVertexSamplerAddress(2, 4);
         c->SetVertexSamplerAddress(3, 5);  // no entry
       },
       {R4(17, 0, 3), R4(17, 4, 3), R4(18, 0, 6), R4(18, 4, 6)}},
      {"filters write the three filter states alike",
       none,
       [](RenderInterface* ri, RenderContext* c) {
         RenderContextOp27(ri, 2, 0);
         RenderContextOp27(ri, 2, 3);
         RenderContextOp27(ri, 2, 5);  // no entry
         c->SetVertexSamplerFilter(0, 1);
         EXPECT_EQ(RenderContextTableWordA(ri, 2), 5u);
       },
       {R4(2, 16, 2), R4(2, 20, 2), R4(2, 24, 2), R4(2, 16, 4), R4(2, 20, 4), R4(2, 24, 4), R4(16, 16, 0),
        R4(16, 20, 0), R4(16, 24, 0)}},
      {"samplers and faces out of range are ignored",
       none,
       [](RenderInterface* ri, RenderContext* c) {
         RenderContextOp25(ri, 16, 1);
         RenderContextOp27(ri, 16, 1);
         c->SetVertexSamplerAddress(4, 1);
         c->SetVertexSamplerFilter(4, 1);
         RenderContextOp7(ri, 3, 2);
         RenderContextOp8(ri, 0, 1, 1, 1);
         EXPECT_EQ(c->stencilFunc[0], 1u);
         EXPECT_EQ(c->stencilFunc[1], 1u);
         EXPECT_EQ(RenderContextTableWordA(ri, 16), 0u);
       },
       {}},
      {"the lock word stops operations 2, 4, 19, 20, 21 only",
       none,
       [](RenderInterface* ri, RenderContext*) {
         SetThreadRenderWordB(gRenderer.load(), 1);
         RenderContextOp2(ri, 1);
         RenderContextOp4(ri, 1);
         RenderContextOp19(ri, 3);
         RenderContextOp20(ri, 1);
         RenderContextOp21(ri, 1);
         RenderContextOp3(ri, 1);
         EXPECT_EQ(RenderContextWord8(ri), 0u);
         EXPECT_EQ(RenderContextWord16(ri), 0u);
         EXPECT_EQ(RenderContextWord20(ri), 1u);
         EXPECT_EQ(RenderContextWordA(ri), 0u);
         EXPECT_EQ(RenderContextWord108(ri), 2u);
         SetThreadRenderWordB(gRenderer.load(), 0);
       },
       {R3(96, 1)}},
      {"reset records 65; every sampler records its next value",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextOp35(ri);
         EXPECT_EQ(RenderContextWord8(ri), 1u);
         EXPECT_EQ(RenderContextWord20(ri), 5u);
         EXPECT_EQ(RenderContextWord24(ri), 1u);
         EXPECT_EQ(RenderContextWordA(ri), 1u);
         RenderContextOp27(ri, 0, 0);
         RenderContextOp25(ri, 0, 2);
         RenderContextOp2(ri, 1);  // already 1 after the reset
       },
       {R65(), R4(0, 16, 2), R4(0, 20, 2), R4(0, 24, 2), R4(0, 0, 2), R4(0, 4, 2)}},
      {"re-apply records only the unfiltered states",
       none,
       [](RenderInterface*, RenderContext* c) { c->ReapplyState(); },
       {R3(56, 0), R3(56, 0), R3(132, 0), R3(160, 0)}},
      {"re-apply with culling on leaves the cull switch alone",
       [](RenderContext* c) { c->cullEnable = 1; },
       [](RenderInterface*, RenderContext* c) { c->ReapplyState(); },
       {R3(56, 6), R3(132, 0), R3(160, 0)}},
      {"raw state, scissor rectangle and split pair",
       none,
       [](RenderInterface* ri, RenderContext*) {
         RenderContextRawState(ri, 4000, 7);
         RenderContextOp23(ri, 1);
         RenderContextScissorRect(ri, 0, 10, 1280, 720);
         RenderContextStateCall1(ri, 48, 80);
         uint32_t a = 0, b = 0;
         RenderContextStateCall2(ri, &a, &b);
         EXPECT_EQ(a, 48u);
         EXPECT_EQ(b, 80u);
         RenderContextResetSplit(ri);
         RenderContextStateCall2(ri, &a, &b);
         EXPECT_EQ(a, 64u);
         EXPECT_EQ(b, 64u);
       },
       {R3(4000, 7), R3(200, 1), Rec{64, {0, 10, 1280, 720}}, Rec{60, {0, 48, 80}}}},
  };

  // The compare map, code by code.
  const uint32_t compare[8] = {0, 7, 1, 3, 2, 6, 4, 5};
  for (uint32_t code = 0; code < 8; ++code)
    cases.push_back({"alpha function " + std::to_string(code),
                     [](RenderContext* c) { c->alphaFunc = 99; },
                     [code](RenderInterface* ri, RenderContext*) { RenderContextOp19(ri, code); },
                     {R3(104, compare[code])}});
  // The depth map: nine codes with a gap at 4.
  const std::pair<uint32_t, uint32_t> depth[] = {{0, 0}, {1, 7}, {2, 6}, {3, 4},
                                                 {5, 1}, {6, 3}, {7, 2}, {8, 5}};
  for (auto [code, value] : depth)
    cases.push_back({"depth function " + std::to_string(code),
                     [](RenderContext* c) { c->depthFunc = 99; },
                     [code](RenderInterface* ri, RenderContext*) { RenderContextOp17(ri, code); },
                     {R3(44, value)}});
  return cases;
}

TEST_F(RenderContextTest, EveryCallRecordsWhatItsTablesSay) {
  for (const ContextCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    InitRenderContextDefaults(context);
    c.prepare(context);
    ResetCommandBuffers(rt);
    c.act(ri, context);
    EXPECT_EQ(Recorded(), c.expected);
  }
}

TEST_F(RenderContextTest, ReapplyWithForceEmitRecordsEveryReappliedState) {
  InitRenderContextDefaults(context);
  context->forceEmit = 1;
  ResetCommandBuffers(rt);
  context->ReapplyState();
  std::vector<Rec> expected = {R3(80, 0),  R3(72, 6),  R3(76, 7), R3(60, 0),  R3(104, 7), R3(96, 0),
                               R3(100, 0), R3(56, 0),  R3(56, 0), R3(108, 0), R3(112, 0), R3(112, 0),
                               R3(132, 0), R3(160, 0), R3(40, 1), R3(44, 3),  R3(48, 1),  R3(212, 15)};
  for (uint32_t s = 0; s < 16; ++s) {
    for (uint32_t state : {0u, 4u}) expected.push_back(R4(s, state, 0));
    for (uint32_t state : {16u, 20u, 24u}) expected.push_back(R4(s, state, 1));  // filter 2
  }
  for (uint32_t s = 16; s < 20; ++s) {
    for (uint32_t state : {0u, 4u}) expected.push_back(R4(s, state, 0));
    for (uint32_t state : {16u, 20u, 24u}) expected.push_back(R4(s, state, 2));  // filter 0
  }
  EXPECT_EQ(Recorded(), expected);
}

TEST_F(RenderContextTest, ANewContextReadsItsDocumentedDefaults) {
  EXPECT_EQ(RenderContextWord8(ri), 0u);
  EXPECT_EQ(RenderContextWord12(ri), 0u);
  EXPECT_EQ(RenderContextWord16(ri), 0u);
  EXPECT_EQ(RenderContextWord24(ri), 0u);
  EXPECT_EQ(RenderContextWordA(ri), 0u);
  EXPECT_EQ(RenderContextWord20(ri), 1u);
  EXPECT_EQ(RenderContextWord72(ri), 1u);
  EXPECT_EQ(RenderContextWord76(ri), 1u);
  EXPECT_EQ(RenderContextWord80(ri), 6u);
  EXPECT_EQ(RenderContextWord84(ri), 1u);
  EXPECT_EQ(RenderContextWord100(ri), 1u);
  EXPECT_EQ(RenderContextWord108(ri), 2u);
  EXPECT_EQ(RenderContextWord28(ri), 0u);
  for (uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(RenderContextTableWordA(ri, i), 2u);
    EXPECT_EQ(RenderContextTableWordB(ri, i), 0u);
  }
  for (RenderContext* c : renderer->renderContexts) {
    EXPECT_EQ(c->viewport.width, renderer->targetWidth);
    EXPECT_EQ(c->viewport.height, renderer->targetHeight);
    EXPECT_EQ(c->viewport.minZ, kContextMinDepth);
    EXPECT_EQ(c->viewport.maxZ, kContextMaxDepth);
    EXPECT_EQ(c->splitA, 64u);
    EXPECT_EQ(c->splitB, 64u);
  }
}

TEST_F(RenderContextTest, RawStateChangesNoReader) {
  using Reader = uint32_t (*)(RenderInterface*);
  const Reader readers[] = {RenderContextWord8,  RenderContextWord12,  RenderContextWord16,
                            RenderContextWord20, RenderContextWord24,  RenderContextWord28,
                            RenderContextWord72, RenderContextWord76,  RenderContextWord80,
                            RenderContextWord84, RenderContextWord100, RenderContextWordA,
                            RenderContextWord108};
  std::vector<uint32_t> before;
  for (Reader r : readers) before.push_back(r(ri));
  for (uint32_t state : {60u, 96u, 80u, 104u, 100u, 108u, 40u, 48u, 44u, 212u, 56u})
    RenderContextRawState(ri, state, 77);
  for (size_t i = 0; i < std::size(readers); ++i) EXPECT_EQ(readers[i](ri), before[i]) << i;
}

TEST_F(RenderContextTest, ASaveRestoreBracketLeavesWordAndDeviceAsBefore) {
  RenderContextOp15(ri, 0);  // the device starts with depth writes on
  const uint32_t saved = RenderContextWord76(ri);
  RenderContextOp15(ri, 1);
  EmitRenderCmd18(nullptr, d3d::kPrimitiveQuadList, 0, 24, nullptr);  // the draw in between
  RenderContextOp15(ri, saved);
  EXPECT_EQ(RenderContextWord76(ri), 0u);
  ReplayRecorded();
  EXPECT_EQ(Device()->RenderState(48), 0u);
}

// The interface's constructor puts the device into the context's start
// state with these calls, in this order.
TEST_F(RenderContextTest, InterfaceConstructionSetsTheStartUpDeviceState) {
  RenderInterface* published = gRenderInterface;
  alignas(RenderInterface) uint8_t block[sizeof(RenderInterface)];
  sink->Clear();
  RenderInterface* made = InitRenderInterface(block, renderer);
  EXPECT_EQ(made, reinterpret_cast<RenderInterface*>(block));
  EXPECT_EQ(gRenderInterface, made);
  EXPECT_EQ(made->renderer, renderer);
  gRenderInterface = published;

  using S = d3d::DeviceSetting;
  struct Call {
    Op op;
    std::vector<uint64_t> args;
  };
  auto state = [](uint32_t s, uint32_t v) { return Call{Op::SetRenderState, {s, v}}; };
  auto setting = [](S s, uint32_t v) { return Call{Op::SetDeviceSetting, {uint64_t(s), v}}; };
  std::vector<Call> expected = {state(60, 1),
                                state(96, 1),
                                state(72, 6),
                                state(76, 7),
                                state(104, 7),
                                state(100, 1),
                                setting(S::MultiSampleAntiAlias, 1),
                                setting(S::MultiSampleMask, 0xFFFF)};
  auto sampler = [&](uint32_t s) {
    expected.push_back({Op::SetSamplerState, {s, d3d::ss::kMagFilterZ, 1}});
    expected.push_back({Op::SetSamplerState, {s, d3d::ss::kMinFilterZ, 1}});
    expected.push_back({Op::MarkSamplerFetchConstantDirty, {s}});
  };
  for (uint32_t s = 16; s <= 19; ++s) sampler(s);
  for (uint32_t s = 0; s < 22; ++s) sampler(s);
  for (Call c :
       {setting(S::SeparateAlphaBlendEnable, 0), setting(S::BlendOpAlpha, 0), setting(S::HiStencilFunc, 7),
        setting(S::HiStencilEnable, 0), setting(S::HiStencilWriteEnable, 0), setting(S::HiStencilRef, 0),
        setting(S::HiZFunc, 7), setting(S::HiZEnable, 0), setting(S::HiZWriteEnable, 0),
        setting(S::DepthBias, 0), setting(S::SlopeScaleDepthBias, 0), setting(S::BlendFactor, 0xFFFFFFFFu),
        setting(S::PrimitiveResetIndex, 0xFFFFFFFFu), state(40, 1), state(48, 1), state(44, 3),
        setting(S::ColorWriteEnable1, 15), setting(S::SrcBlendAlpha, 1), setting(S::DestBlendAlpha, 0)})
    expected.push_back(c);
  auto calls = Calls();
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].op, expected[i].op) << i;
    EXPECT_EQ(calls[i].args, expected[i].args) << i;
  }
  // Samplers 16-19 were set twice; they end as the others do.
  EXPECT_EQ(Device()->SamplerState(17, d3d::ss::kMagFilterZ), 1u);
  EXPECT_EQ(Device()->SamplerState(21, d3d::ss::kMinFilterZ), 1u);
  EXPECT_EQ(Device()->Setting(S::MultiSampleMask), 0xFFFFu);
}

TEST_F(RenderContextTest, AThreadWithoutAContextRecordsNothing) {
  ResetCommandBuffers(rt);
  RenderContextOp2(ri, 1);
  const std::vector<Rec> before = Recorded();
  ASSERT_EQ(before.size(), 1u);
  std::vector<uint32_t> readings;
  std::thread unbound([&] {
    EXPECT_EQ(CurrentRenderContext(), nullptr);
    RenderContextOp2(ri, 0);
    RenderContextOp4(ri, 2);
    RenderContextOp9(ri, 3);
    RenderContextOp25(ri, 0, 1);
    RenderContextOp35(ri);
    RenderContextScissorRect(ri, 0, 0, 1, 1);
    RenderContextRawState(ri, 60, 0);
    RenderContextStateCall1(ri, 16, 112);
    uint32_t a = 7, b = 7;
    RenderContextStateCall2(ri, &a, &b);
    readings = {RenderContextWord8(ri), RenderContextWord72(ri), RenderContextTableWordA(ri, 0), a, b};
  });
  unbound.join();
  // Its thread slot is the test thread's; nothing more came into that buffer.
  EXPECT_EQ(Recorded(), before);
  EXPECT_EQ(readings, (std::vector<uint32_t>{0, 0, 0, 7, 7}));
  EXPECT_EQ(RenderContextWord8(ri), 1u);
}

// After any run of calls with translatable values and a replay, every
// device state that a single shadow word (or the two cull words) decides
// holds the translation of that word.
TEST_F(RenderContextTest, TheReplayLeavesTheDeviceAsTheShadowsSay) {
  const uint32_t compare[8] = {0, 7, 1, 3, 2, 6, 4, 5};
  const int32_t depth[9] = {0, 7, 6, 4, -1, 1, 3, 2, 5};
  const uint32_t blend[5][3] = {{0, 6, 7}, {0, 6, 1}, {4, 6, 1}, {0, 0, 4}, {0, 9, 0}};
  const uint32_t pixelAddress[8][2] = {{0, 0}, {1, 1}, {2, 2}, {9, 9}, {6, 6}, {0, 1}, {1, 0}, {2, 2}};
  const uint32_t filter[4] = {2, 0, 1, 4};

  std::mt19937 random(20240611u);
  auto pick = [&](uint32_t n) { return uint32_t(random() % n); };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ResetCommandBuffers(rt);
    // Bring the device to the shadows first.
    context->forceEmit = 1;
    context->ReapplyState();
    context->SetStencilFunc(1, context->stencilFunc[0]);
    context->SetStencilFunc(2, context->stencilFunc[1]);
    context->SetStencilOps(1, context->stencilOps[0][0], context->stencilOps[0][1],
                           context->stencilOps[0][2]);
    context->SetStencilOps(2, context->stencilOps[1][0], context->stencilOps[1][1],
                           context->stencilOps[1][2]);
    context->SetScissorEnable(context->scissorEnable);
    context->SetViewportEnable(context->viewportEnable);
    context->forceEmit = 0;
    for (int i = 0; i < 200; ++i) {
      switch (pick(16)) {
        case 0:
          RenderContextOp2(ri, pick(2));
          break;
        case 1:
          RenderContextOp3(ri, pick(2));
          break;
        case 2:
          RenderContextOp4(ri, pick(5));
          break;
        case 3:
          RenderContextOp19(ri, pick(8));
          break;
        case 4:
          RenderContextOp18(ri, pick(256));
          break;
        case 5:
          RenderContextOp20(ri, pick(2));
          break;
        case 6:
          RenderContextOp21(ri, 1 + pick(2));
          break;
        case 7:
          RenderContextOp15(ri, pick(2));
          break;
        case 8:
          RenderContextOp16(ri, pick(2));
          break;
        case 9: {
          uint32_t code = pick(8);
          RenderContextOp17(ri, code == 4 ? 8 : code);
          break;
        }
        case 10:
          RenderContextOp7(ri, 1 + pick(2), pick(8));
          break;
        case 11:
          RenderContextOp8(ri, 1 + pick(2), pick(8), pick(8), pick(8));
          break;
        case 12:
          RenderContextOp9(ri, pick(256));
          break;
        case 13: {
          uint32_t mode = pick(8);
          RenderContextOp25(ri, pick(16), mode == 3 ? 0 : mode);
          break;
        }
        case 14:
          RenderContextOp27(ri, pick(16), pick(4));
          break;
        case 15:
          RenderContextOp23(ri, pick(2));
          break;
      }
    }
    ReplayRecorded();
    const d3d::RecordingDevice* d = Device();
    const RenderContext* c = context;
    EXPECT_EQ(d->RenderState(60), c->alphaBlendEnable);
    EXPECT_EQ(d->RenderState(96), c->alphaTestEnable);
    EXPECT_EQ(d->RenderState(80), blend[c->blendMode][0]);
    EXPECT_EQ(d->RenderState(72), blend[c->blendMode][1]);
    EXPECT_EQ(d->RenderState(76), blend[c->blendMode][2]);
    EXPECT_EQ(d->RenderState(104), compare[c->alphaFunc]);
    EXPECT_EQ(d->RenderState(100), c->alphaRef);
    EXPECT_EQ(d->RenderState(56), c->cullEnable == 0 ? 0u : (c->cullMode == 1 ? 2u : 6u));
    EXPECT_EQ(d->RenderState(48), c->depthWrite);
    EXPECT_EQ(d->RenderState(40), c->depthEnable);
    EXPECT_EQ(int32_t(d->RenderState(44)), depth[c->depthFunc]);
    EXPECT_EQ(d->RenderState(128), compare[c->stencilFunc[0]]);
    EXPECT_EQ(d->RenderState(156), compare[c->stencilFunc[1]]);
    for (uint32_t f = 0; f < 2; ++f)
      for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(d->RenderState(kStencilOpStates[f][k]), kStencilOpValues[c->stencilOps[f][k]]);
    EXPECT_EQ(d->RenderState(132), c->stencilRef);
    EXPECT_EQ(d->RenderState(160), c->stencilRef);
    EXPECT_EQ(d->RenderState(200), c->scissorEnable);
    for (uint32_t s = 0; s < 16; ++s) {
      EXPECT_EQ(d->SamplerState(s, 0), pixelAddress[c->pixelSamplerAddress[s]][0]) << s;
      EXPECT_EQ(d->SamplerState(s, 4), pixelAddress[c->pixelSamplerAddress[s]][1]) << s;
      for (uint32_t state : {16u, 20u, 24u})
        EXPECT_EQ(d->SamplerState(s, state), filter[c->pixelSamplerFilter[s]]) << s;
    }
  }
}

}  // namespace
