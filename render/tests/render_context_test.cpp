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
#include "render/tests/context_call_table.h"
#include "render/tests/context_test_support.h"
#include "render/tests/render_test_support.h"

namespace {

using d3d::Op;

// Gives each test the published interface and the calling thread's context, which must be the
// renderer's first one. Calls made through ri write into this thread's buffer 0; a test empties it
// with ResetCommandBuffers just before the calls it wants to see and then compares Recorded with
// the expected list.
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

TEST_F(RenderContextTest, EveryCallRecordsWhatItsTablesSay) {
  for (const ContextCase& c : ContextCallTable()) {
    SCOPED_TRACE(c.name);
    // Every case starts from the defaults, so no case depends on the one before it. The buffers
    // are reset after prepare, which drops what the first two steps recorded and leaves the
    // records of act alone.
    InitRenderContextDefaults(context);
    c.prepare(context);
    ResetCommandBuffers(rt);
    c.act(ri, context);
    EXPECT_EQ(Recorded(), c.expected);
  }
}

TEST_F(RenderContextTest, ReapplyWithForceEmitRecordsEveryReappliedState) {
  InitRenderContextDefaults(context);
  // The words still hold their defaults, so the change filter would see nothing new; forceEmit
  // makes the re-apply record them all the same.
  context->forceEmit = 1;
  ResetCommandBuffers(rt);
  context->ReapplyState();
  // The values are the defaults after translation: blend mode 0 gives 0, 6 and 7 in states 80, 72
  // and 76, alpha func 1 gives 7 in state 104, and depth func 6 gives 3 in state 44. State 56
  // comes twice, with 0 both times because culling is off. With the five records for each of the
  // 20 samplers below, 118 records are expected in all.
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
  EXPECT_EQ(AlphaBlendEnable(ri), 0u);
  EXPECT_EQ(AlphaTestEnable(ri), 0u);
  EXPECT_EQ(BlendMode(ri), 0u);
  EXPECT_EQ(AlphaRef(ri), 0u);
  EXPECT_EQ(CullEnable(ri), 0u);
  // The readers return the interface's own codes and not device values: this 1 reaches the device
  // as 7 in state 104, and depth func 6 below reaches it as 3 in state 44.
  EXPECT_EQ(AlphaFunc(ri), 1u);
  EXPECT_EQ(DepthEnable(ri), 1u);
  EXPECT_EQ(DepthWrite(ri), 1u);
  EXPECT_EQ(DepthFunc(ri), 6u);
  EXPECT_EQ(ColorWrite(ri), 1u);
  EXPECT_EQ(ColorWriteAlpha(ri), 1u);
  EXPECT_EQ(CullMode(ri), 2u);
  EXPECT_EQ(StencilEnable(ri), 0u);
  for (uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(PixelSamplerFilter(ri, i), 2u);
    EXPECT_EQ(PixelSamplerAddress(ri, i), 0u);
  }
  // The viewport and split defaults are checked on every context of the renderer, not just on the
  // one bound to this thread.
  for (RenderContext* c : renderer->renderContexts) {
    EXPECT_EQ(c->viewport.width, renderer->targetWidth);
    EXPECT_EQ(c->viewport.height, renderer->targetHeight);
    EXPECT_EQ(c->viewport.minZ, kContextMinDepth);
    EXPECT_EQ(c->viewport.maxZ, kContextMaxDepth);
    EXPECT_EQ(c->splitA, 64u);
    EXPECT_EQ(c->splitB, 64u);
  }
}

// A raw state goes into the command stream without touching the shadow words, so a reader can
// disagree with the device after it. Code that writes a raw state and later relies on the change
// filter has to allow for that.
TEST_F(RenderContextTest, RawStateChangesNoReader) {
  using Reader = uint32_t (*)(RenderInterface*);
  const Reader readers[] = {AlphaBlendEnable, AlphaTestEnable, BlendMode,  AlphaFunc, AlphaRef,
                            StencilEnable,    DepthEnable,     DepthWrite, DepthFunc, ColorWrite,
                            ColorWriteAlpha,  CullEnable,      CullMode};
  std::vector<uint32_t> before;
  for (Reader r : readers) before.push_back(r(ri));
  // These include states the setters write too, such as 60 for alpha blending and 48 for depth
  // writes. No word starts at 77, so a raw value that leaked into a shadow would show up in its
  // reader.
  for (uint32_t state : {60u, 96u, 80u, 104u, 100u, 108u, 40u, 48u, 44u, 212u, 56u})
    RenderContextRawState(ri, state, 77);
  for (size_t i = 0; i < std::size(readers); ++i) EXPECT_EQ(readers[i](ri), before[i]) << i;
}

TEST_F(RenderContextTest, ASaveRestoreBracketLeavesWordAndDeviceAsBefore) {
  SetDepthWrite(ri, 0);  // the device starts with depth writes on
  const uint32_t saved = DepthWrite(ri);
  SetDepthWrite(ri, 1);
  EmitDrawInlineVertices(nullptr, d3d::kPrimitiveQuadList, 0, 24, nullptr);  // the draw in between
  SetDepthWrite(ri, saved);
  EXPECT_EQ(DepthWrite(ri), 0u);
  ReplayRecorded();
  // The replay hands the device 0, then 1, then 0 for state 48. A restore that changed the shadow
  // word without recording it would leave the device at 1 here, while the check on DepthWrite
  // would still pass.
  EXPECT_EQ(Device()->RenderState(48), 0u);
}

// The depth guards around a draw: the records each writes when it sets its
// words and when it puts them back, in order, since the records are part of
// the frame's command stream; afterwards the words read as before.
TEST_F(RenderContextTest, DepthGuardsSetAndRestoreTheirWordsInOrder) {
  using Draw = std::function<void()>;
  // One guard scenario. The guarded function builds a guard and calls the draw it is given; set
  // holds the records written up to that call, restored those written after it, whether by
  // Restore, by the destructor or by a call in between.
  struct Case {
    const char* name;
    uint32_t write, enable;  // the words before the guard
    std::function<void(const Draw&)> guarded;
    std::vector<Rec> set, restored;
  };
  const std::vector<Case> cases = {
      {"depth off",
       1,
       1,
       [](const Draw& draw) {
         ScopedDepthOff guard;
         draw();
       },
       {R3(48, 0), R3(40, 0)},
       {R3(48, 1), R3(40, 1)}},
      {"given values, write first",
       0,
       0,
       [](const Draw& draw) {
         ScopedDepthState guard(1, 1);
         draw();
       },
       {R3(48, 1), R3(40, 1)},
       {R3(48, 0), R3(40, 0)}},
      {"given values, enable first",
       0,
       0,
       [](const Draw& draw) {
         ScopedDepthState guard(1, 1, DepthWordOrder::kEnableFirst);
         draw();
       },
       {R3(40, 1), R3(48, 1)},
       {R3(40, 0), R3(48, 0)}},
      {"a word already at its value records nothing",
       1,
       0,
       [](const Draw& draw) {
         // Depth writes are already at 1, so the filter drops that record both on setting and on
         // restoring, and only state 40 appears.
         ScopedDepthState guard(1, 1);
         draw();
       },
       {R3(40, 1)},
       {R3(40, 0)}},
      {"restored early, once, before what follows",
       1,
       1,
       [](const Draw& draw) {
         ScopedDepthState guard(0, 0);
         draw();
         guard.Restore();
         // Serves as a marker in the stream: the put-back must come before state 200, and neither
         // the second Restore nor the destructor may add a record after it.
         RenderContextRawState(gRenderInterface, 200, 1);
         guard.Restore();
       },
       {R3(48, 0), R3(40, 0)},
       {R3(48, 1), R3(40, 1), R3(200, 1)}},
      {"depth enable alone",
       1,
       1,
       [](const Draw& draw) {
         ScopedDepthEnable guard(0);
         draw();
       },
       {R3(40, 0)},
       {R3(40, 1)}},
      {"depth enable alone, restored early, once",
       1,
       1,
       [](const Draw& draw) {
         ScopedDepthEnable guard(0);
         draw();
         guard.Restore();
         RenderContextRawState(gRenderInterface, 200, 1);
         guard.Restore();
       },
       {R3(40, 0)},
       {R3(40, 1), R3(200, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitRenderContextDefaults(context);
    // The starting words are set before the reset, so their own records do not count as the
    // guard's.
    SetDepthWrite(ri, c.write);
    SetDepthEnable(ri, c.enable);
    ResetCommandBuffers(rt);
    std::vector<Rec> set;
    // Runs in place of the draw while the guard is alive: it takes what the guard has recorded so
    // far and empties the buffer, so that whatever is there once guarded returns belongs to the
    // put-back.
    c.guarded([&] {
      set = Recorded();
      ResetCommandBuffers(rt);
    });
    EXPECT_EQ(set, c.set);
    EXPECT_EQ(Recorded(), c.restored);
    EXPECT_EQ(DepthWrite(ri), c.write);
    EXPECT_EQ(DepthEnable(ri), c.enable);
  }
}

// The state guard around a draw: it puts back the words it holds in the
// order it was given them, each change a record of its own, once; a word
// put back only when on is left as the draw set it when it was off (the
// cull word records every call, so the call not made is a record less);
// Keep leaves every word as the draw set it.
TEST_F(RenderContextTest, StateGuardPutsItsWordsBackInTheOrderGiven) {
  // Puts the three guarded words at 1, away from what changeAll sets, so a put-back of any of them
  // is a real change and leaves a record.
  const auto start = [&] {
    InitRenderContextDefaults(context);
    SetAlphaBlendEnable(ri, 1);
    SetDepthWrite(ri, 1);
    SetCullMode(ri, 1);
    SetCullEnable(ri, 1);  // records state 56 as 2
  };
  const auto changeAll = [&] {
    SetAlphaBlendEnable(ri, 0);
    SetDepthWrite(ri, 0);
    SetCullEnable(ri, 0);
    ResetCommandBuffers(rt);  // what follows is the put-back alone
  };
  {
    SCOPED_TRACE("the order given, not the order set");
    start();
    {
      // The guard is given depth write, cull, alpha blend, while changeAll changes alpha blend
      // first. The expected 48, 56, 60 therefore shows that the order of the arguments decides,
      // not the order of the changes.
      ScopedRenderState state(RenderWord::kDepthWrite, RenderWord::kCullEnable,
                              RenderWord::kAlphaBlendEnable);
      EXPECT_EQ(state.Saved(RenderWord::kCullEnable), 1u);
      // The stencil word is not among those handed to this guard, and Saved is expected to answer
      // 0 for it.
      EXPECT_EQ(state.Saved(RenderWord::kStencilEnable), 0u);
      changeAll();
    }
    EXPECT_EQ(Recorded(), (std::vector<Rec>{R3(48, 1), R3(56, 2), R3(60, 1)}));
    EXPECT_EQ(AlphaBlendEnable(ri), 1u);
    EXPECT_EQ(DepthWrite(ri), 1u);
    EXPECT_EQ(CullEnable(ri), 1u);
  }
  {
    SCOPED_TRACE("put back early, once, before what follows");
    start();
    // This guard is still alive when the records are compared, so they come from the two Restore
    // calls and the raw state between them, not from its destructor.
    ScopedRenderState state(RenderWord::kAlphaBlendEnable, RenderWord::kDepthWrite);
    changeAll();
    state.Restore();
    RenderContextRawState(ri, 200, 1);
    state.Restore();
    EXPECT_EQ(Recorded(), (std::vector<Rec>{R3(60, 1), R3(48, 1), R3(200, 1)}));
  }
  {
    SCOPED_TRACE("kept as set");
    start();
    {
      ScopedRenderState state(RenderWord::kAlphaBlendEnable, RenderWord::kCullEnable);
      changeAll();
      // After Keep the destructor records nothing, and the words stay at the 0 that changeAll gave
      // them.
      state.Keep();
    }
    EXPECT_EQ(Recorded(), std::vector<Rec>{});
    EXPECT_EQ(AlphaBlendEnable(ri), 0u);
    EXPECT_EQ(CullEnable(ri), 0u);
  }
  for (const bool onlyWhenOn : {false, true}) {
    SCOPED_TRACE(onlyWhenOn ? "cull off, put back only when on" : "cull off, put back always");
    start();
    // Turns culling off before the guard is built, so the saved value is 0. The plain guard then
    // still makes its call and records state 56 as 0, while the other form makes no call and
    // leaves the buffer empty.
    SetCullEnable(ri, 0);
    {
      ScopedRenderState state(onlyWhenOn ? PutBackWhenOn(RenderWord::kCullEnable)
                                         : GuardedWord(RenderWord::kCullEnable));
      SetCullEnable(ri, 0);
      ResetCommandBuffers(rt);
    }
    EXPECT_EQ(Recorded(), onlyWhenOn ? std::vector<Rec>{} : std::vector<Rec>{R3(56, 0)});
  }
}

// A pixel sampler's words through the guard give the records of the same
// calls made by hand, and read back as before.
TEST_F(RenderContextTest, StateGuardPutsBackSamplerWordsAsTheCallsWould) {
  InitRenderContextDefaults(context);
  // Address 2 and filter 1 differ from the defaults of 0 and 2, which are set again further down,
  // so putting them back is a change that must be recorded.
  SetPixelSamplerAddress(ri, 3, 2);
  SetPixelSamplerFilter(ri, 3, 1);
  const uint32_t address = PixelSamplerAddress(ri, 3), filter = PixelSamplerFilter(ri, 3);
  SetPixelSamplerAddress(ri, 3, 0);
  SetPixelSamplerFilter(ri, 3, 2);
  ResetCommandBuffers(rt);
  SetPixelSamplerAddress(ri, 3, address);
  SetPixelSamplerFilter(ri, 3, filter);
  const std::vector<Rec> byHand = Recorded();
  ASSERT_FALSE(byHand.empty());
  {
    // The calls made by hand have left the sampler at the saved address and filter again, so the
    // guard takes the same values and its put-back can be compared record for record.
    ScopedRenderState sampler(PixelSamplerAddressWord(3), PixelSamplerFilterWord(3));
    EXPECT_EQ(sampler.Saved(PixelSamplerFilterWord(3)), filter);
    SetPixelSamplerAddress(ri, 3, 0);
    SetPixelSamplerFilter(ri, 3, 2);
    ResetCommandBuffers(rt);
  }
  EXPECT_EQ(Recorded(), byHand);
  EXPECT_EQ(PixelSamplerAddress(ri, 3), address);
  EXPECT_EQ(PixelSamplerFilter(ri, 3), filter);
}

// Without a published interface ScopedDepthOff leaves the words alone; the
// other guards act on the thread's context, as the members do.
TEST_F(RenderContextTest, OnlyScopedDepthOffNeedsThePublishedInterface) {
  InitRenderContextDefaults(context);
  SetDepthWrite(ri, 1);
  SetDepthEnable(ri, 1);
  // Clears just the global; ri keeps the pointer, and the free functions below go on working on
  // the thread's context.
  gRenderInterface = nullptr;
  ResetCommandBuffers(rt);
  {
    ScopedDepthOff off;
    EXPECT_EQ(DepthWrite(ri), 1u);
  }
  EXPECT_EQ(Recorded(), std::vector<Rec>{});
  {
    ScopedDepthState off(0, 0);
    ScopedDepthEnable on(1);
    EXPECT_EQ(DepthWrite(ri), 0u);
    EXPECT_EQ(DepthEnable(ri), 1u);
  }
  // The guards end in reverse order. The outer one sets 48 and 40 to 0 and the inner one sets 40
  // to 1; then the inner one puts 40 back to 0, the value it found, and the outer one puts 48 and
  // 40 back to 1. ScopedDepthOff, in the block before, adds nothing.
  EXPECT_EQ(Recorded(), (std::vector<Rec>{R3(48, 0), R3(40, 0), R3(40, 1), R3(40, 0), R3(48, 1), R3(40, 1)}));
  gRenderInterface = ri;
}

// The interface's constructor puts the device into the context's start
// state with these calls, in this order.
TEST_F(RenderContextTest, InterfaceConstructionSetsTheStartUpDeviceState) {
  // InitRenderInterface publishes what it builds, so the real interface is remembered first.
  // Clearing the sink afterwards leaves just the constructor's device calls in the trace.
  RenderInterface* published = gRenderInterface;
  alignas(RenderInterface) uint8_t block[sizeof(RenderInterface)];
  sink->Clear();
  RenderInterface* made = InitRenderInterface(block, renderer);
  EXPECT_EQ(made, reinterpret_cast<RenderInterface*>(block));
  EXPECT_EQ(gRenderInterface, made);
  EXPECT_EQ(made->renderer, renderer);
  // Has to happen before the test returns: the new interface lives in a local block, and the
  // global would otherwise point at dead stack memory.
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
  // Each sampler takes three calls: the two Z filters set to 1, then the mark that its fetch
  // constant is dirty.
  auto sampler = [&](uint32_t s) {
    expected.push_back({Op::SetSamplerState, {s, d3d::ss::kMagFilterZ, 1}});
    expected.push_back({Op::SetSamplerState, {s, d3d::ss::kMinFilterZ, 1}});
    expected.push_back({Op::MarkSamplerFetchConstantDirty, {s}});
  };
  // Samplers 16 to 19 come first and again within 0 to 21, which makes 26 rounds of three calls,
  // or 78. With the 8 calls before and the 19 after, the trace must hold 105.
  for (uint32_t s = 16; s <= 19; ++s) sampler(s);
  for (uint32_t s = 0; s < 22; ++s) sampler(s);
  for (Call c :
       {setting(S::SeparateAlphaBlendEnable, 0), setting(S::BlendOpAlpha, 0), setting(S::HiStencilFunc, 7),
        setting(S::HiStencilEnable, 0), setting(S::HiStencilWriteEnable, 0), setting(S::HiStencilRef, 0),
        setting(S::HiZFunc, 7), setting(S::HiZEnable, 0), setting(S::HiZWriteEnable, 0),
        setting(S::DepthBias, 0), setting(S::SlopeScaleDepthBias, 0), setting(S::BlendFactor, 0xFFFFFFFFu),
        setting(S::PrimitiveResetIndex, 0xFFFFFFFFu), state(40, 1), state(48, 1), state(44, 3),
        setting(S::SecondTargetColorWriteEnable, 15), setting(S::SrcBlendAlpha, 1),
        setting(S::DestBlendAlpha, 0)})
    expected.push_back(c);
  auto calls = Calls();
  // Stops the test on a length mismatch, since the loop below indexes both lists by the same i.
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
  SetAlphaBlendEnable(ri, 1);
  const std::vector<Rec> before = Recorded();
  // Alpha blending goes from 0 to 1, which is one record; this makes sure that the buffer compared
  // later is not empty.
  ASSERT_EQ(before.size(), 1u);
  std::vector<uint32_t> readings;
  std::thread unbound([&] {
    EXPECT_EQ(CurrentRenderContext(), nullptr);
    SetAlphaBlendEnable(ri, 0);
    SetBlendMode(ri, 2);
    SetStencilRef(ri, 3);
    SetPixelSamplerAddress(ri, 0, 1);
    ResetRenderState(ri);
    RenderContextScissorRect(ri, 0, 0, 1, 1);
    RenderContextRawState(ri, 60, 0);
    SetRenderSplitPair(ri, 16, 112);
    // The 7s are markers: without a context GetRenderSplitPair must leave its outputs as they
    // were, where a context at its defaults would give 64 and 64.
    uint32_t a = 7, b = 7;
    GetRenderSplitPair(ri, &a, &b);
    // Depth enable defaults to 1 and the filter to 2, so the zeros expected here cannot have come
    // from another thread's context at its defaults.
    readings = {AlphaBlendEnable(ri), DepthEnable(ri), PixelSamplerFilter(ri, 0), a, b};
  });
  // The join comes before readings and the buffer are looked at, so the two threads do not touch
  // them at the same time.
  unbound.join();
  // Its thread slot is the test thread's; nothing more came into that buffer.
  EXPECT_EQ(Recorded(), before);
  EXPECT_EQ(readings, (std::vector<uint32_t>{0, 0, 0, 7, 7}));
  EXPECT_EQ(AlphaBlendEnable(ri), 1u);
}

// After any run of calls with translatable values and a replay, every
// device state that a single shadow word (or the two cull words) decides
// holds the translation of that word.
TEST_F(RenderContextTest, TheReplayLeavesTheDeviceAsTheShadowsSay) {
  // In these tables the index is the interface's code and the value is what the device must hold;
  // they are written out here so that the check does not lean on the tables under test. A blend
  // row holds states 80, 72 and 76, an address row sampler states 0 and 4. The -1 at depth[4]
  // marks a code without a translation.
  const uint32_t compare[8] = {0, 7, 1, 3, 2, 6, 4, 5};
  const int32_t depth[9] = {0, 7, 6, 4, -1, 1, 3, 2, 5};
  const uint32_t blend[5][3] = {{0, 6, 7}, {0, 6, 1}, {4, 6, 1}, {0, 0, 4}, {0, 9, 0}};
  const uint32_t pixelAddress[8][2] = {{0, 0}, {1, 1}, {2, 2}, {9, 9}, {6, 6}, {0, 1}, {1, 0}, {2, 2}};
  const uint32_t filter[4] = {2, 0, 1, 4};

  // The seed is fixed, so a failing round comes back on the next run of the same build.
  std::mt19937 random(20240611u);
  auto pick = [&](uint32_t n) { return uint32_t(random() % n); };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ResetCommandBuffers(rt);
    // Bring the device to the shadows first.
    context->forceEmit = 1;
    context->ReapplyState();
    // ReapplyState does not cover the stencil functions (states 128 and 156) or the scissor enable
    // (state 200), as its expected list earlier shows, so these words are sent again one by one
    // while forceEmit is still on. Without them the device could start a round out of step with
    // the shadows.
    context->SetStencilFunc(1, context->stencilFunc[0]);
    context->SetStencilFunc(2, context->stencilFunc[1]);
    context->SetStencilOps(1, context->stencilOps[0][0], context->stencilOps[0][1],
                           context->stencilOps[0][2]);
    context->SetStencilOps(2, context->stencilOps[1][0], context->stencilOps[1][1],
                           context->stencilOps[1][2]);
    context->SetScissorEnable(context->scissorEnable);
    context->SetViewportEnable(context->viewportEnable);
    // From here on the change filter is at work: if it dropped a record the device needed, the
    // comparison after the replay would fail.
    context->forceEmit = 0;
    for (int i = 0; i < 200; ++i) {
      switch (pick(16)) {
        case 0:
          SetAlphaBlendEnable(ri, pick(2));
          break;
        case 1:
          SetAlphaTestEnable(ri, pick(2));
          break;
        case 2:
          SetBlendMode(ri, pick(5));
          break;
        case 3:
          SetAlphaFunc(ri, pick(8));
          break;
        case 4:
          SetAlphaRef(ri, pick(256));
          break;
        case 5:
          SetCullEnable(ri, pick(2));
          break;
        case 6:
          SetCullMode(ri, 1 + pick(2));
          break;
        case 7:
          SetDepthWrite(ri, pick(2));
          break;
        case 8:
          SetDepthEnable(ri, pick(2));
          break;
        case 9: {
          uint32_t code = pick(8);
          // Depth codes run from 0 to 8 with 4 left out, so a drawn 4 becomes 8 and every code
          // used has a translation.
          SetDepthFunc(ri, code == 4 ? 8 : code);
          break;
        }
        case 10:
          SetStencilFunc(ri, 1 + pick(2), pick(8));
          break;
        case 11:
          SetStencilOps(ri, 1 + pick(2), pick(8), pick(8), pick(8));
          break;
        case 12:
          SetStencilRef(ri, pick(256));
          break;
        case 13: {
          uint32_t mode = pick(8);
          // Address mode 3 is replaced by 0, so the random calls do not use it, although the table
          // has a row for it.
          SetPixelSamplerAddress(ri, pick(16), mode == 3 ? 0 : mode);
          break;
        }
        case 14:
          SetPixelSamplerFilter(ri, pick(16), pick(4));
          break;
        case 15:
          SetScissorEnable(ri, pick(2));
          break;
      }
    }
    ReplayRecorded();
    const d3d::RecordingDevice* d = Device();
    const RenderContext* c = context;
    EXPECT_EQ(d->RenderState(60), c->alphaBlendEnable);
    EXPECT_EQ(d->RenderState(96), c->alphaTestEnable);
    // With blend mode 2, for example, states 80, 72 and 76 must hold 4, 6 and 1.
    EXPECT_EQ(d->RenderState(80), blend[c->blendMode][0]);
    EXPECT_EQ(d->RenderState(72), blend[c->blendMode][1]);
    EXPECT_EQ(d->RenderState(76), blend[c->blendMode][2]);
    EXPECT_EQ(d->RenderState(104), compare[c->alphaFunc]);
    EXPECT_EQ(d->RenderState(100), c->alphaRef);
    // Two words share this state: with culling off it is 0 whatever the mode, otherwise mode 1
    // gives 2 and mode 2 gives 6. A change to either word must therefore record the combined
    // value.
    EXPECT_EQ(d->RenderState(56), c->cullEnable == 0 ? 0u : (c->cullMode == 1 ? 2u : 6u));
    EXPECT_EQ(d->RenderState(48), c->depthWrite);
    EXPECT_EQ(d->RenderState(40), c->depthEnable);
    // The table is signed because of its -1, so the device word is cast to match.
    EXPECT_EQ(int32_t(d->RenderState(44)), depth[c->depthFunc]);
    EXPECT_EQ(d->RenderState(128), compare[c->stencilFunc[0]]);
    EXPECT_EQ(d->RenderState(156), compare[c->stencilFunc[1]]);
    for (uint32_t f = 0; f < 2; ++f)
      for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(d->RenderState(kStencilOpStates[f][k]), kStencilOpValues[c->stencilOps[f][k]]);
    // One stencil reference word feeds both states, 132 and 160, so a single SetStencilRef has to
    // update the two together.
    EXPECT_EQ(d->RenderState(132), c->stencilRef);
    EXPECT_EQ(d->RenderState(160), c->stencilRef);
    EXPECT_EQ(d->RenderState(200), c->scissorEnable);
    for (uint32_t s = 0; s < 16; ++s) {
      // The two address states can differ: mode 5 gives 0 and 1, mode 6 gives 1 and 0, which would
      // expose a swapped pair.
      EXPECT_EQ(d->SamplerState(s, 0), pixelAddress[c->pixelSamplerAddress[s]][0]) << s;
      EXPECT_EQ(d->SamplerState(s, 4), pixelAddress[c->pixelSamplerAddress[s]][1]) << s;
      for (uint32_t state : {16u, 20u, 24u})
        EXPECT_EQ(d->SamplerState(s, state), filter[c->pixelSamplerFilter[s]]) << s;
    }
  }
}

}  // namespace
