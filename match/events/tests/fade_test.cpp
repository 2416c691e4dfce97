// The scene's screen fade: requests, the frame ramp, the per-frame job at
// 60 and 50 Hz with the colour and the draws it leaves, pulses, the online
// hold and the drawing's render state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "match/events/events_data.h"
#include "match/events/task_cvib.h"
#include "match/events/task_fade.h"
#include "match/motion/scene_setup.h"
#include "match/task_tags.h"
#include "online/online_session.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "render/render_passes.h"
#include "render/render_support.h"
#include "render/renderer.h"
#include "render/views/display_mode_object.h"

namespace {

struct Rgba {
  int32_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

Rgba Split(FadeColour c) {
  return {int32_t(c & 0xFF), int32_t((c >> 8) & 0xFF), int32_t((c >> 16) & 0xFF), int32_t(c >> 24)};
}

// One job run: the colour it left, and whether it drew a quad (the pass's
// draw count moved) in which colour.
struct FrameTrace {
  Rgba colour;
  bool drew;
  bool operator==(const FrameTrace&) const = default;
};

void PrintTo(const FrameTrace& f, std::ostream* os) {
  *os << "{" << f.colour.r << "," << f.colour.g << "," << f.colour.b << "," << f.colour.a
      << (f.drew ? " drawn}" : "}");
}

class FadeTest : public ::testing::Test {
 protected:
  FadeTest() {
    savedRate_ = gDisplayTiming.frameRate;
    renderer_ = std::make_unique<Renderer>();
    renderer_->targetWidth = kScreenWidth;
    renderer_->targetHeight = kScreenHeight;
    gRenderer.store(renderer_.get());
    SetThreadRenderContext(nullptr, &context_);
    fade_ = NewHeapObject<TaskFADE>();
  }
  ~FadeTest() override {
    DeleteTaskFADE(fade_, 1);
    SetThreadRenderContext(nullptr, nullptr);
    gRenderer.store(nullptr);
    gDisplayTiming.frameRate = savedRate_;
  }

  void SetRate(uint32_t rate) { gDisplayTiming.frameRate = rate; }

  // Runs the job n times and records each frame.
  std::vector<FrameTrace> Run(int n) {
    std::vector<FrameTrace> out;
    for (int i = 0; i < n; ++i) {
      const uint32_t before = RenderPassJobADraws().draws;
      FadeJob(fade_);
      const bool drew = RenderPassJobADraws().draws != before;
      out.push_back({Split(fade_->currentColour), drew});
      if (drew) {
        // The quad covers the screen in the colour left this frame.
        const RenderPassDraw& quad = RenderPassJobADraws();
        EXPECT_EQ((Rgba{quad.colour[0], quad.colour[1], quad.colour[2], quad.colour[3]}), out.back().colour);
        float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
        for (const Vector4& c : quad.corners) {
          minX = std::min(minX, c.x);
          maxX = std::max(maxX, c.x);
          minY = std::min(minY, c.y);
          maxY = std::max(maxY, c.y);
        }
        EXPECT_EQ(maxX - minX, float(kScreenWidth));
        EXPECT_EQ(maxY - minY, float(kScreenHeight));
      }
    }
    return out;
  }

  static constexpr uint32_t kScreenWidth = 1280;
  static constexpr uint32_t kScreenHeight = 720;
  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
  std::unique_ptr<Renderer> renderer_;
  RenderContext context_;
  TaskFADE* fade_ = nullptr;
  uint32_t savedRate_ = 0;
};

TEST_F(FadeTest, ConstructionState) {
  EXPECT_EQ(fade_->tag, kTagFADE);
  EXPECT_EQ(fade_->payload, static_cast<TaskBase*>(fade_));
  EXPECT_EQ(static_cast<JobHandler*>(fade_)->group, kFadeJobGroup);
  EXPECT_EQ(fade_->currentColour, 0u);
  EXPECT_EQ(fade_->enabled, 1);
  EXPECT_EQ(fade_->ramp.rampCounter, 0);
  EXPECT_EQ(fade_->ramp.rampLimit, 0);
  EXPECT_EQ(fade_->ramp.rampValue, kFloatZero);
  EXPECT_EQ(fade_->ramp.rampDirection, 1);
  EXPECT_EQ(fade_->pulseMode, 0);
}

TEST(FadeColour, PacksAlphaBlueGreenRedWithoutMasking) {
  EXPECT_EQ(PackColour(0x11, 0x22, 0x33, 0x44), 0x44332211u);
  EXPECT_EQ(PackColour(255, 255, 255, 255), 0xFFFFFFFFu);
  // A value above 255 is not masked: it reaches the next byte.
  EXPECT_EQ(PackColour(0x100, 0, 0, 0), 0x00000100u);
}

// Frame counts of the requests on 60 and 50 Hz displays.
TEST_F(FadeTest, RequestsScaleFrameCountsAtFiftyHertz) {
  struct Case {
    uint32_t rate, frames, stored;
  };
  for (const Case& c : {Case{60, 8, 8}, Case{30, 8, 8}, Case{50, 8, 6}, Case{25, 8, 6}, Case{50, 1, 1},
                        Case{50, 0, 0}, Case{50, 2, 1}, Case{50, 7, 5}}) {
    SetRate(c.rate);
    StartColourFade(fade_, 0, 0, 0, 255, c.frames);
    EXPECT_EQ(fade_->durationFrames, c.stored) << c.rate << " Hz, " << c.frames << " frames";
  }
  // The pulse halves are doubled after scaling, with no lower limit.
  for (const Case& c : {Case{60, 1, 2}, Case{60, 5, 10}, Case{50, 1, 0}, Case{50, 6, 10}, Case{25, 3, 4}}) {
    SetRate(c.rate);
    StartPulseFade(fade_, 0, 0, 0, 255, c.frames, 1, c.frames);
    EXPECT_EQ(fade_->durationFrames, c.stored) << c.rate << " Hz";
    EXPECT_EQ(fade_->ramp.rampLimit, int32_t(c.stored));
    EXPECT_EQ(fade_->holdFrames, int32_t(c.stored));
  }
}

TEST_F(FadeTest, RequestsAreDroppedUnlessEnabledIsOne) {
  PackFadeColour(fade_, 1, 2, 3, 4);
  for (int32_t word : {0, 2, -1}) {
    fade_->enabled = word;
    StartColourFade(fade_, 255, 255, 255, 255, 8);
    StartPulseFade(fade_, 255, 255, 255, 255, 4, 2, 1);
    EXPECT_EQ(fade_->targetColour, 0u);
    EXPECT_EQ(fade_->durationFrames, 0u);
    EXPECT_EQ(fade_->pulseMode, 0);
    EXPECT_EQ(fade_->currentColour, PackColour(1, 2, 3, 4));
  }
  // PackFadeColour still sets the colour while the fade is off.
  DisableFade(fade_);
  PackFadeColour(fade_, 9, 9, 9, 9);
  EXPECT_EQ(fade_->currentColour, PackColour(9, 9, 9, 9));
  EnableFade(fade_);
  EXPECT_EQ(fade_->enabled, 1);
}

TEST_F(FadeTest, StepFrameRampRisesAndFalls) {
  FrameRamp rising{0, 4, 0.0f, 1};
  const float values[] = {0.2f, 0.4f, 0.6f, 0.8f, kFloatOne, kFloatOne};
  for (int i = 0; i < 6; ++i) {
    StepFrameRamp(&rising);
    EXPECT_EQ(rising.rampValue, values[i]) << i;
    EXPECT_EQ(rising.rampCounter, i + 1);
  }
  FrameRamp below{-1, 4, 0.5f, 1};
  StepFrameRamp(&below);
  EXPECT_EQ(below.rampValue, kFloatZero);
  EXPECT_EQ(below.rampCounter, 0);
  FrameRamp falling{4, 4, 0.0f, -1};
  const float down[] = {kFloatOne, 0.8f, 0.6f, 0.4f, 0.2f, kFloatZero};
  for (float v : down) {
    StepFrameRamp(&falling);
    EXPECT_EQ(falling.rampValue, v);
  }
  EXPECT_EQ(falling.rampCounter, -2);
}

// A linear fade from transparent black to an opaque orange over 8 frames:
// the colour of every frame and which frames drew.
TEST_F(FadeTest, LinearFadeAtSixtyHertz) {
  SetRate(60);
  StartColourFade(fade_, 255, 128, 64, 255, 8);
  const std::vector<FrameTrace> expected = {
      {{0, 0, 0, 0}, false},       {{31, 16, 8, 31}, true},     {{63, 32, 16, 63}, true},
      {{95, 48, 24, 95}, true},    {{127, 64, 32, 127}, true},  {{159, 80, 40, 159}, true},
      {{191, 96, 48, 191}, true},  {{223, 112, 56, 223}, true}, {{255, 128, 64, 255}, true},
      {{255, 128, 64, 255}, true}, {{255, 128, 64, 255}, true}, {{255, 128, 64, 255}, true},
  };
  EXPECT_EQ(Run(int(expected.size())), expected);
  EXPECT_EQ(fade_->frameCounter, 10u);  // the end counts to two past the total and stays
}

TEST_F(FadeTest, LinearFadeAtFiftyHertz) {
  SetRate(50);
  StartColourFade(fade_, 255, 128, 64, 255, 8);  // 6 frames at 50 Hz
  const std::vector<FrameTrace> expected = {
      {{0, 0, 0, 0}, false},       {{42, 21, 10, 42}, true},    {{85, 42, 21, 85}, true},
      {{127, 64, 32, 127}, true},  {{170, 85, 42, 170}, true},  {{212, 106, 53, 212}, true},
      {{255, 128, 64, 255}, true}, {{255, 128, 64, 255}, true}, {{255, 128, 64, 255}, true},
  };
  EXPECT_EQ(Run(int(expected.size())), expected);
}

// A fade to a transparent colour: drawn while opaque, its end frames count
// to two past the total, and nothing is drawn after.
TEST_F(FadeTest, FadeToTransparentEndsAndStopsDrawing) {
  PackFadeColour(fade_, 255, 255, 255, 255);
  StartColourFade(fade_, 255, 255, 255, 0, 4);
  const std::vector<FrameTrace> expected = {
      {{255, 255, 255, 255}, true}, {{255, 255, 255, 191}, true}, {{255, 255, 255, 127}, true},
      {{255, 255, 255, 63}, true},  {{255, 255, 255, 0}, false},  {{255, 255, 255, 0}, false},
      {{255, 255, 255, 0}, false},
  };
  std::vector<uint32_t> counters;
  std::vector<FrameTrace> trace;
  for (size_t i = 0; i < expected.size(); ++i) {
    auto one = Run(1);
    trace.push_back(one[0]);
    counters.push_back(fade_->frameCounter);
  }
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(counters, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 6}));
}

TEST_F(FadeTest, ZeroFramesSetsTheTargetAtTheNextRun) {
  PackFadeColour(fade_, 255, 255, 255, 255);
  StartColourFade(fade_, 255, 255, 255, 255, 0);
  EXPECT_EQ(Run(2), (std::vector<FrameTrace>{{{255, 255, 255, 255}, true}, {{255, 255, 255, 255}, true}}));
  StartColourFade(fade_, 0, 0, 0, 255, 0);
  EXPECT_EQ(Run(1)[0].colour, (Rgba{0, 0, 0, 255}));
}

// One pulse toward opaque black: a rise of 4 steps, a hold of 2, a fall of
// 5 steps whose last ends on the start colour, then the linear end frames.
TEST_F(FadeTest, PulseAtSixtyHertz) {
  SetRate(60);
  StartPulseFade(fade_, 0, 0, 0, 255, 2, 1, 1);
  const std::vector<FrameTrace> expected = {
      {{0, 0, 0, 51}, true},  {{0, 0, 0, 102}, true}, {{0, 0, 0, 153}, true}, {{0, 0, 0, 204}, true},
      {{0, 0, 0, 204}, true}, {{0, 0, 0, 204}, true}, {{0, 0, 0, 255}, true}, {{0, 0, 0, 204}, true},
      {{0, 0, 0, 153}, true}, {{0, 0, 0, 102}, true}, {{0, 0, 0, 0}, false},  {{0, 0, 0, 0}, false},
      {{0, 0, 0, 0}, false},  {{0, 0, 0, 0}, false},
  };
  EXPECT_EQ(Run(int(expected.size())), expected);
  EXPECT_EQ(fade_->pulseMode, 0);
  EXPECT_EQ(fade_->targetColour, 0u);
}

TEST_F(FadeTest, PulseAtFiftyHertz) {
  SetRate(50);
  StartPulseFade(fade_, 0, 0, 0, 255, 2, 1, 1);  // halves of 2 frames, no hold
  const std::vector<FrameTrace> expected = {
      {{0, 0, 0, 85}, true}, {{0, 0, 0, 170}, true}, {{0, 0, 0, 255}, true}, {{0, 0, 0, 170}, true},
      {{0, 0, 0, 0}, false}, {{0, 0, 0, 0}, false},  {{0, 0, 0, 0}, false},
  };
  EXPECT_EQ(Run(int(expected.size())), expected);
}

TEST_F(FadeTest, PulseWithNoRepeatsEndsAfterTheFirstFall) {
  for (int32_t repeats : {0, -3}) {
    PackFadeColour(fade_, 0, 0, 0, 0);
    StartPulseFade(fade_, 0, 0, 0, 255, 1, repeats, 0);
    Run(6);
    EXPECT_EQ(fade_->pulseMode, 0) << repeats;
    EXPECT_EQ(fade_->currentColour, 0u);
  }
}

TEST_F(FadeTest, TwoRepeatsRiseTwice) {
  StartPulseFade(fade_, 0, 0, 0, 255, 1, 2, 0);
  std::vector<int32_t> alphas;
  for (const FrameTrace& f : Run(12)) alphas.push_back(f.colour.a);
  // Halves of 2 steps: rise 1/3, 2/3 (turn), fall 1, 2/3, 1/3 (the first
  // pulse ends; the second starts from the last value), rise, fall, and the
  // step below zero of the last fall ends on the start colour.
  EXPECT_EQ(alphas, (std::vector<int32_t>{85, 170, 255, 170, 85, 85, 170, 255, 170, 0, 0, 0}));
}

// A linear request during a pulse changes only the colours and the linear
// fields: the pulse carries on toward the new target.
TEST_F(FadeTest, LinearRequestDuringAPulseRetargetsIt) {
  StartPulseFade(fade_, 0, 0, 0, 255, 2, 1, 0);
  Run(2);
  StartColourFade(fade_, 255, 0, 0, 255, 10);
  EXPECT_EQ(fade_->pulseMode, 1);
  EXPECT_EQ(fade_->durationFrames, 10u);
  const FrameTrace next = Run(1)[0];
  EXPECT_GT(next.colour.r, 0);
  EXPECT_EQ(fade_->pulseMode, 1);
}

TEST_F(FadeTest, NothingMovesOrDrawsWhileDisabled) {
  PackFadeColour(fade_, 10, 20, 30, 255);
  StartColourFade(fade_, 0, 0, 0, 255, 4);
  DisableFade(fade_);
  EXPECT_EQ(Run(3), (std::vector<FrameTrace>(3, FrameTrace{{10, 20, 30, 255}, false})));
  EXPECT_EQ(fade_->frameCounter, 0u);
}

// During the online hold the colour is frozen and drawn every frame, even a
// transparent one; the hold needs all three words.
TEST_F(FadeTest, OnlineHoldFreezesAndDraws) {
  auto root = std::make_unique<GameRoot>();
  OnlineMatchSession session;
  gGameRoot = root.get();
  gOnlineSessionObject = &session;
  PackFadeColour(fade_, 0, 0, 0, 128);
  StartColourFade(fade_, 0, 0, 0, 0, 4);
  root->lastPart.sharedFrameMode = 1;
  session.paused = 1;
  const uint32_t before = RenderPassJobADraws().draws;
  EXPECT_EQ(Run(3), (std::vector<FrameTrace>(3, FrameTrace{{0, 0, 0, 128}, true})));
  EXPECT_EQ(fade_->frameCounter, 0u);
  EXPECT_EQ(RenderPassJobADraws().draws, before + 3);
  // A transparent colour is drawn through the hold too (nothing reaches the
  // pass, but nothing moves either).
  PackFadeColour(fade_, 0, 0, 0, 0);
  StartColourFade(fade_, 0, 0, 0, 255, 2);
  Run(2);
  EXPECT_EQ(fade_->frameCounter, 0u);
  // Any word off lifts the hold.
  session.paused = 0;
  Run(1);
  EXPECT_EQ(fade_->frameCounter, 1u);
  session.paused = 1;
  root->lastPart.sharedFrameMode = 0;
  Run(1);
  EXPECT_EQ(fade_->frameCounter, 2u);
  root->lastPart.sharedFrameMode = 1;
  gOnlineSessionObject = nullptr;
  Run(1);
  EXPECT_EQ(fade_->frameCounter, 3u);
  gGameRoot = nullptr;
}

// The drawing leaves the render context's words and the display mode as it
// found them, also for a transparent colour, which draws nothing.
TEST_F(FadeTest, DrawFadeOverlayRestoresRenderState) {
  DisplayMode mode{{1.5f, 2.5f}, {-3.0f, 4.0f}, 1, 0, 1, 77};
  const DisplayMode modeBefore = mode;
  DisplayMode* savedMode = gDisplayModeObject;
  gDisplayModeObject = &mode;
  context_.depthWrite = 7;
  context_.depthEnable = 9;
  for (int32_t alpha : {0, 200}) {
    PackFadeColour(fade_, 1, 2, 3, alpha);
    const uint32_t before = RenderPassJobADraws().draws;
    DrawFadeOverlay(fade_);
    EXPECT_EQ(RenderPassJobADraws().draws, before + (alpha != 0 ? 1u : 0u));
    EXPECT_EQ(DepthWrite(gRenderInterface), 7u);
    EXPECT_EQ(DepthEnable(gRenderInterface), 9u);
    EXPECT_EQ(std::memcmp(&mode, &modeBefore, sizeof mode), 0);
  }
  // While it drew, depth writes and tests were off.
  EXPECT_EQ(RenderPassJobADraws().depthWrite, 0u);
  EXPECT_EQ(RenderPassJobADraws().depthEnable, 0u);
  gDisplayModeObject = savedMode;
}

// The scene set-up's two tasks, found by tag; deleting through either part
// of the fade removes its registration and frees it.
TEST(FadeSceneSetup, MakesFadeThenVibrationGateInTheSceneList) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  TaskBase root(0);
  GlobalTaskListHolder holder{&root};
  SceneSetupFadeTasks();  // no list: nothing
  EXPECT_EQ(root.next, nullptr);
  GlobalTaskList = &holder;
  SceneSetupFadeTasks();
  ASSERT_NE(root.next, nullptr);
  EXPECT_EQ(root.next->tag, kTagFADE);
  ASSERT_NE(root.next->next, nullptr);
  EXPECT_EQ(root.next->next->tag, kTagCVIB);
  TaskFADE* fade = GetTaskFADE(&root);
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(static_cast<TaskBase*>(fade), root.next);
  DeleteTaskList(&root);
  EXPECT_EQ(root.next, nullptr);
  EXPECT_EQ(GetTaskFADE(&root), nullptr);
  GlobalTaskList = nullptr;

  TaskFADE* viaHandler = NewHeapObject<TaskFADE>();
  ASSERT_NE(viaHandler, nullptr);
  EXPECT_EQ(DeleteJobHandler(viaHandler, 1), static_cast<JobHandler*>(viaHandler));
}

}  // namespace
