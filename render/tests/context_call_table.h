// The table of render context calls and the records each must write: every
// translation table, unmapped codes, the filter, forceEmit, the thread's
// lock word, the reset and the re-apply. Each row starts from a context at
// its defaults (InitRenderContextDefaults), then its own preparation.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/tests/context_test_support.h"

// One row: the context's words before (defaults, then `prepare`), the calls
// made, and the records they must write, in order.
struct ContextCase {
  // Shown by SCOPED_TRACE when a check inside the row fails, so it states the rule under test, not
  // just the call.
  std::string name;
  // Runs after the defaults are set. Rows use it to store a value that differs from the one they
  // set, because a setter that filters writes nothing for a value the context already holds.
  std::function<void(RenderContext*)> prepare;
  // Receives the interface and the context. The context must be the calling thread's own: the
  // interface calls find theirs through the thread, and the checks in a row assume both are the
  // same object.
  std::function<void(RenderInterface*, RenderContext*)> act;
  // The exact records in order; an empty list means the row must write nothing. The threads test
  // joins these lists from all rows and compares them with a whole buffer, so a single stray
  // record fails the entire run.
  std::vector<Rec> expected;
};

// The rows of the enable switches, blend modes and stencil.
inline std::vector<ContextCase> ContextSwitchRows() {
  // For rows that start from the plain defaults.
  auto none = [](RenderContext*) {};
  return {
      {"alpha blend: one record for two equal calls",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // The default is 0, so the first 1 is a change and writes state 60. The second finds 1
         // already stored and is dropped.
         SetAlphaBlendEnable(ri, 1);
         SetAlphaBlendEnable(ri, 1);
       },
       {R3(60, 1)}},
      {"alpha test: the filter drops the unchanged value",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // 0 is already the default and writes nothing, the first 1 is a change, and the second 1
         // is dropped again. Only one of three calls reaches the buffer.
         SetAlphaTestEnable(ri, 0);
         SetAlphaTestEnable(ri, 1);
         SetAlphaTestEnable(ri, 1);
       },
       {R3(96, 1)}},
      {"forceEmit records unchanged values",
       [](RenderContext* c) { c->forceEmit = 1; },
       [](RenderInterface* ri, RenderContext*) {
         // The stored value is 0 before both calls, yet each writes its record, because forceEmit
         // bypasses the comparison with the stored word.
         SetAlphaTestEnable(ri, 0);
         SetAlphaTestEnable(ri, 0);
       },
       {R3(96, 0), R3(96, 0)}},
      {"blend mode 0",
       [](RenderContext* c) { c->blendMode = 1; },
       [](RenderInterface* ri, RenderContext*) { SetBlendMode(ri, 0); },
       {R3(80, 0), R3(72, 6), R3(76, 7)}},
      {"blend mode 1",
       none,
       [](RenderInterface* ri, RenderContext*) { SetBlendMode(ri, 1); },
       {R3(80, 0), R3(72, 6), R3(76, 1)}},
      {"blend mode 2",
       none,
       [](RenderInterface* ri, RenderContext*) { SetBlendMode(ri, 2); },
       {R3(80, 4), R3(72, 6), R3(76, 1)}},
      {"blend mode 3",
       none,
       [](RenderInterface* ri, RenderContext*) { SetBlendMode(ri, 3); },
       {R3(80, 0), R3(72, 0), R3(76, 4)}},
      {"blend mode 4",
       none,
       [](RenderInterface* ri, RenderContext*) { SetBlendMode(ri, 4); },
       {R3(80, 0), R3(72, 9), R3(76, 0)}},
      {"blend mode 5 has no entry, twice",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // A code without a table entry is still stored, so the getter returns 5, but no record
         // goes out for any of the three blend states. The repeat shows that the second call stays
         // silent too.
         SetBlendMode(ri, 5);
         SetBlendMode(ri, 5);
         EXPECT_EQ(BlendMode(ri), 5u);
       },
       {}},
      {"alpha function 8 has no entry",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // The compare map covers codes 0 to 7, so 8 is the first code past its end. The word
         // changes while the buffer stays empty.
         SetAlphaFunc(ri, 8);
         EXPECT_EQ(AlphaFunc(ri), 8u);
       },
       {}},
      {"depth function 4 has no entry",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // 4 is the gap inside the depth map, not a code past its end, so a plain upper bound
         // check would not catch it.
         SetDepthFunc(ri, 4);
         EXPECT_EQ(DepthFunc(ri), 4u);
       },
       {}},
      {"depth function 9 has no entry",
       none,
       [](RenderInterface* ri, RenderContext*) { SetDepthFunc(ri, 9); },
       {}},
      {"stencil enable with two-sided 1",
       [](RenderContext* c) { c->twoSidedStencil = 1; },
       [](RenderInterface* ri, RenderContext*) { SetStencilEnable(ri, 1); },
       {R3(108, 1), R3(112, 1)}},
      {"stencil enable with two-sided 2",
       [](RenderContext* c) { c->twoSidedStencil = 2; },
       [](RenderInterface* ri, RenderContext*) { SetStencilEnable(ri, 1); },
       {R3(108, 1), R3(112, 0)}},
      {"two-sided stencil records whatever stencilEnable holds",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // Value 1 writes 1 and value 2 writes 0, the same mapping as in the two stencil enable
         // rows above, but here without stencilEnable being set first.
         SetTwoSidedStencil(ri, 1);
         SetTwoSidedStencil(ri, 2);
       },
       {R3(112, 1), R3(112, 0)}},
      {"stencil function per face",
       [](RenderContext* c) { c->stencilFunc[1] = 0; },
       [](RenderInterface* ri, RenderContext*) {
         // Face 1 writes state 128 and face 2 state 156. Face 2 is kept in stencilFunc[1], whose
         // default is 1; the preparation clears it, or the filter would drop the second call. Code
         // 1 goes out as 7.
         SetStencilFunc(ri, 1, 3);
         SetStencilFunc(ri, 2, 1);
         SetStencilFunc(ri, 2, 9);  // no entry: shadow only
       },
       {R3(128, 3), R3(156, 7)}},
      {"stencil operations filter each code",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // Each of the three operations is judged alone. For face 1 the 0 in the middle writes
         // nothing while 1 and 2 do; for face 2 the 8 is skipped and 7 and 3 still go out.
         SetStencilOps(ri, 1, 1, 0, 2);
         SetStencilOps(ri, 2, 7, 8, 3);  // 8 has no entry
       },
       {R3(116, 1), R3(124, 2), R3(144, 7), R3(152, 3)}},
      {"stencil reference records both faces every time",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // There is no filter here: two equal calls give four records, one for each face and call.
         SetStencilRef(ri, 5);
         SetStencilRef(ri, 5);
       },
       {R3(132, 5), R3(160, 5), R3(132, 5), R3(160, 5)}},
      {"colour write all channels",
       [](RenderContext* c) { c->colorWriteRed = 0; },
       [](RenderInterface* ri, RenderContext*) {
         // Red is switched off beforehand, yet turning the all-channel switch on writes 15. While
         // that switch is being set, the single channel words do not count.
         SetColorWrite(ri, 0);
         SetColorWrite(ri, 1);
       },
       {R3(212, 0), R3(212, 15)}},
      {"channel switches combine into one mask",
       none,
       [](RenderInterface* ri, RenderContext* c) {
         // The mask starts at 15. Red off takes away 1 and leaves 14; alpha off then takes away 8
         // and leaves 6. Each record carries the whole mask, not just the changed channel.
         c->SetColorWriteRed(0);
         SetColorWriteAlpha(ri, 0);
       },
       {R3(212, 14), R3(212, 6)}},
  };
}

// The rows of the colour channels, viewport and scissor, the samplers' address
// modes, the reset and the re-apply.
inline std::vector<ContextCase> ContextChannelAndSamplerRows() {
  auto none = [](RenderContext*) {};
  return {
      {"alpha channel counts without the all-channel switch",
       [](RenderContext* c) { c->colorWrite = 0; },
       [](RenderInterface*, RenderContext* c) {
         // With colorWrite at 0 the mask holds alpha's bit alone, so both calls write 8. The
         // second is recorded although the mask did not change: the mask itself is not filtered.
         c->SetColorWriteBlue(0);
         c->SetColorWriteGreen(0);
       },
       {R3(212, 8), R3(212, 8)}},
      {"depth write and depth test",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // Both switches are on by default, so the first 0 for each is a change. The repeated
         // depth test call is filtered.
         SetDepthWrite(ri, 0);
         SetDepthEnable(ri, 0);
         SetDepthEnable(ri, 0);
       },
       {R3(48, 0), R3(40, 0)}},
      {"alpha reference",
       none,
       [](RenderInterface* ri, RenderContext*) { SetAlphaRef(ri, 128); },
       {R3(100, 128)}},
      {"cull from both words, no filter",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // Both setters write state 56 with a value worked out from the enable word and the mode
         // word together, so either call can change it. The last two calls are equal and both are
         // recorded.
         SetCullMode(ri, 1);    // culling off: 0
         SetCullEnable(ri, 1);  // mode 1: 2
         SetCullMode(ri, 3);    // any other mode: 6
         SetCullEnable(ri, 0);
         SetCullEnable(ri, 0);
       },
       {R3(56, 0), R3(56, 2), R3(56, 6), R3(56, 0), R3(56, 0)}},
      {"viewport and scissor switches record every call",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // Three calls give three records, the repeated 1 included.
         SetViewportEnable(ri, 1);
         SetViewportEnable(ri, 1);
         SetScissorEnable(ri, 0);
       },
       {R3(304, 1), R3(304, 1), R3(200, 0)}},
      {"a viewport change records the viewport switch again",
       [](RenderContext* c) { c->viewportEnable = 1; },
       [](RenderInterface*, RenderContext* c) {
         // The rectangle and depth range go into the context's words only; no record carries them.
         // What is written is state 304 with the stored switch value, here the 1 set by the
         // preparation.
         c->SetViewport(8, 16, 640, 360, 0.25f, 0.75f);
         EXPECT_EQ(c->viewport.width, 640u);
         EXPECT_EQ(c->viewport.maxZ, 0.75f);
       },
       {R3(304, 1)}},
      {"pixel address 7 is stored as 2",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // The stored word is 2, not 7, so the later call with 2 counts as unchanged and adds
         // nothing. Both records, states 0 and 4 of sampler 3, come from the first call.
         SetPixelSamplerAddress(ri, 3, 7);
         EXPECT_EQ(PixelSamplerAddress(ri, 3), 2u);
         SetPixelSamplerAddress(ri, 3, 2);
       },
       {R4(3, 0, 2), R4(3, 4, 2)}},
      {"pixel address modes 4, 5, 6; 3 and 8 have no entry",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // One call writes states 0 and 4, and their values may differ: mode 4 gives 6 and 6, mode
         // 5 gives 0 and 1, mode 6 gives 1 and 0. Mode 3 writes nothing but is still stored.
         SetPixelSamplerAddress(ri, 0, 4);
         SetPixelSamplerAddress(ri, 1, 5);
         SetPixelSamplerAddress(ri, 2, 6);
         SetPixelSamplerAddress(ri, 4, 3);
         SetPixelSamplerAddress(ri, 5, 8);
         EXPECT_EQ(PixelSamplerAddress(ri, 4), 3u);
       },
       {R4(0, 0, 6), R4(0, 4, 6), R4(1, 0, 0), R4(1, 4, 1), R4(2, 0, 1), R4(2, 4, 0)}},
      {"vertex address modes go to samplers 16-19",
       none,
       [](RenderInterface*, RenderContext* c) {
         // Vertex sampler n is recorded as sampler 16 + n, so 1 becomes 17. The codes differ from
         // the pixel samplers': 3 has an entry here and 5 has none.
         c->SetVertexSamplerAddress(1, 3);
         c->SetVertexSamplerAddress(2, 4);
         c->SetVertexSamplerAddress(3, 5);  // no entry
       },
       {R4(17, 0, 3), R4(17, 4, 3), R4(18, 0, 6), R4(18, 4, 6)}},
      {"filters write the three filter states alike",
       none,
       [](RenderInterface* ri, RenderContext* c) {
         // One code fills states 16, 20 and 24 with the same value: 0 gives 2, 3 gives 4, and
         // vertex code 1 gives 0. Code 5 writes nothing but is what the getter returns afterwards.
         SetPixelSamplerFilter(ri, 2, 0);
         SetPixelSamplerFilter(ri, 2, 3);
         SetPixelSamplerFilter(ri, 2, 5);  // no entry
         c->SetVertexSamplerFilter(0, 1);
         EXPECT_EQ(PixelSamplerFilter(ri, 2), 5u);
       },
       {R4(2, 16, 2), R4(2, 20, 2), R4(2, 24, 2), R4(2, 16, 4), R4(2, 20, 4), R4(2, 24, 4), R4(16, 16, 0),
        R4(16, 20, 0), R4(16, 24, 0)}},
      {"samplers and faces out of range are ignored",
       none,
       [](RenderInterface* ri, RenderContext* c) {
         // 16 and 4 are the first indexes past the pixel and vertex samplers, and faces are 1 or
         // 2. The checks below make sure that the refused stencil call did not land in either
         // face's word, and that reading sampler 16 gives 0.
         SetPixelSamplerAddress(ri, 16, 1);
         SetPixelSamplerFilter(ri, 16, 1);
         c->SetVertexSamplerAddress(4, 1);
         c->SetVertexSamplerFilter(4, 1);
         SetStencilFunc(ri, 3, 2);
         SetStencilOps(ri, 0, 1, 1, 1);
         EXPECT_EQ(c->stencilFunc[0], 1u);
         EXPECT_EQ(c->stencilFunc[1], 1u);
         EXPECT_EQ(PixelSamplerFilter(ri, 16), 0u);
       },
       {}},
      {"the lock word stops operations 2, 4, 19, 20, 21 only",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // While this word is 1, the blend, alpha function and cull setters below must neither
         // write a record nor touch the stored words. The alpha test setter is not covered and
         // gives the row's one record.
         SetThreadRenderWordB(gRenderer.load(), 1);
         SetAlphaBlendEnable(ri, 1);
         SetBlendMode(ri, 1);
         SetAlphaFunc(ri, 3);
         SetCullEnable(ri, 1);
         SetCullMode(ri, 1);
         SetAlphaTestEnable(ri, 1);
         // These are the defaults, so a locked call leaves no value behind that a later equal call
         // could be filtered against.
         EXPECT_EQ(AlphaBlendEnable(ri), 0u);
         EXPECT_EQ(BlendMode(ri), 0u);
         EXPECT_EQ(AlphaFunc(ri), 1u);
         EXPECT_EQ(CullEnable(ri), 0u);
         EXPECT_EQ(CullMode(ri), 2u);
         // Must be put back before the row ends: later rows on this thread set the alpha function
         // and blend switch and expect them to work.
         SetThreadRenderWordB(gRenderer.load(), 0);
       },
       {R3(96, 1)}},
      {"reset records 65; every sampler records its next value",
       none,
       [](RenderInterface* ri, RenderContext*) {
         // A single record without payload stands for the whole reset, while the context's words
         // move to the reset values, which differ from the defaults: alpha function 5 instead of
         // 1, for example.
         ResetRenderState(ri);
         EXPECT_EQ(AlphaBlendEnable(ri), 1u);
         EXPECT_EQ(AlphaFunc(ri), 5u);
         EXPECT_EQ(AlphaRef(ri), 1u);
         EXPECT_EQ(CullEnable(ri), 1u);
         SetPixelSamplerFilter(ri, 0, 0);
         SetPixelSamplerAddress(ri, 0, 2);
         SetAlphaBlendEnable(ri, 1);  // already 1 after the reset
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
         // The raw call passes state and value through as given. In the expected list, 64 and 60
         // are record types, not states: the scissor rectangle is type 64 with four words and the
         // split pair type 60 with three.
         RenderContextRawState(ri, 4000, 7);
         SetScissorEnable(ri, 1);
         RenderContextScissorRect(ri, 0, 10, 1280, 720);
         SetRenderSplitPair(ri, 48, 80);
         uint32_t a = 0, b = 0;
         GetRenderSplitPair(ri, &a, &b);
         EXPECT_EQ(a, 48u);
         EXPECT_EQ(b, 80u);
         // Sets both halves back to 64 in the stored pair only; the expected list holds just the
         // one split record from the earlier set.
         RenderContextResetSplit(ri);
         GetRenderSplitPair(ri, &a, &b);
         EXPECT_EQ(a, 64u);
         EXPECT_EQ(b, 64u);
       },
       {R3(4000, 7), R3(200, 1), Rec{64, {0, 10, 1280, 720}}, Rec{60, {0, 48, 80}}}},
  };
}

// Joins the written rows and then adds one row for each valid alpha and depth function code.
// Callers run the rows in this order and compare the records in the same order.
inline std::vector<ContextCase> ContextCallTable() {
  std::vector<ContextCase> cases = ContextSwitchRows();
  // The returned vector is a temporary that lives until the loop ends, so its rows can be moved
  // from instead of copied.
  for (ContextCase& c : ContextChannelAndSamplerRows()) cases.push_back(std::move(c));

  // The compare map, code by code.
  const uint32_t compare[8] = {0, 7, 1, 3, 2, 6, 4, 5};
  // The stored word is first set to 99, which is no valid code, so every code passes the filter,
  // the default 1 included: it must write 7 to state 104. The lambda copies the code because it
  // runs long after the loop is over.
  for (uint32_t code = 0; code < 8; ++code)
    cases.push_back({"alpha function " + std::to_string(code),
                     [](RenderContext* c) { c->alphaFunc = 99; },
                     [code](RenderInterface* ri, RenderContext*) { SetAlphaFunc(ri, code); },
                     {R3(104, compare[code])}});
  // The depth map: nine codes with a gap at 4.
  const std::pair<uint32_t, uint32_t> depth[] = {{0, 0}, {1, 7}, {2, 6}, {3, 4},
                                                 {5, 1}, {6, 3}, {7, 2}, {8, 5}};
  // Works like the alpha rows: 99 opens the filter, and code 8, for instance, must write 5 to
  // state 44. The gap at 4 and the code 9 past the end have rows of their own above.
  for (auto [code, value] : depth)
    cases.push_back({"depth function " + std::to_string(code),
                     [](RenderContext* c) { c->depthFunc = 99; },
                     [code](RenderInterface* ri, RenderContext*) { SetDepthFunc(ri, code); },
                     {R3(44, value)}});
  return cases;
}
