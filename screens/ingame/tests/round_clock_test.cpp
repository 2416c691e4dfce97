// The round clock: what its glyphs show for a feed, the last second it
// counts by itself, when it slides in and out over a round's frames at 60
// and 50 frames a second, and its draw.
#include "screens/ingame_screens/round_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/ingame/tests/flow_test_support.h"
#include "screens/ingame_screens/screens_data.h"
#include "screens/ingame_screens/tests/render_pass_log.h"

namespace {

namespace sd = screens_data;

// Builds a fresh clock on the screen heap for each test and drives it by hand: a test feeds
// seconds, sets MatchClockFrames, calls Update and reads the result from the clock's own fields.
// MatchClockFrames and gDisplayTiming are globals, so whatever a test changes there has to be put
// back for the next one.
class RoundClockTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The scope makes the screen heap current for the allocation below and lasts until SetUp
    // returns.
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    clock_ = NewHeapObject<RoundClock>();
    ASSERT_NE(clock_, nullptr);
  }
  void TearDown() override {
    // The clock goes before the base fixture is torn down, the reverse of SetUp.
    DeleteRoundClock(clock_, 1);
    MatchClockFrames = 0;
    FlowTest::TearDown();
  }
  // The digit glyph k shows, by its texture rectangle.
  int32_t Glyph(int32_t k) const {
    // Only the left edge of the rectangle is compared, and exactly, so the eleven edges must
    // differ: the first match wins. Indices 0 to 9 are the digits, 10 is the separator, and -1
    // means no rectangle matches.
    for (int32_t g = 0; g < 11; ++g)
      if (clock_->glyphs[k].firstUv[0] == sd::kClockLayout.glyphRects[g][0]) return g;
    return -1;
  }
  std::vector<int32_t> Shown() const { return {Glyph(0), Glyph(1), Glyph(2), Glyph(3)}; }
  // The round frames at which a slide in (1) or out (2) started, over n
  // frames of the round.
  std::vector<std::pair<uint32_t, int32_t>> Slides(uint32_t n) {
    std::vector<std::pair<uint32_t, int32_t>> out;
    // Starting from the current mode reports changes only: a slide already under way is not
    // listed, nor is one restarted in the same mode.
    int32_t last = clock_->fadeMode;
    for (uint32_t f = 1; f <= n; ++f) {
      // Every call counts from frame 1 again, so a second call replays the round's start.
      MatchClockFrames = f;
      clock_->Update();
      if (clock_->fadeMode != last) out.push_back({f, clock_->fadeMode});
      last = clock_->fadeMode;
    }
    return out;
  }

  RoundClock* clock_ = nullptr;
};

TEST_F(RoundClockTest, TheGlyphsShowMinutesAndSeconds) {
  struct Case {
    int32_t feed;
    std::vector<int32_t> shown;  // minute, separator (10), tens, units
  };
  // Feeds are held to 0 through 599: 600 and 3600 both show 9:59, and -5 shows 0:00. In between,
  // 61 splits into 1 minute and 01 seconds.
  const Case cases[] = {{600, {9, 10, 5, 9}}, {599, {9, 10, 5, 9}}, {61, {1, 10, 0, 1}},
                        {0, {0, 10, 0, 0}},   {-5, {0, 10, 0, 0}},  {3600, {9, 10, 5, 9}}};
  for (const Case& c : cases) {
    SetRoundClockSeconds(clock_, 30);  // a different value first: an equal feed lays nothing out
    SetRoundClockSeconds(clock_, c.feed);
    EXPECT_EQ(Shown(), c.shown) << c.feed;
    EXPECT_GE(clock_->secondsShown, 0) << c.feed;
  }
}

TEST_F(RoundClockTest, TheSameFeedTwiceLaysNothingOut) {
  SetRoundClockSeconds(clock_, 61);
  // No glyph rectangle starts at -1, so the mark survives only if the equal feed skips the layout.
  // The feed of 62 then shows 1:02 and overwrites it.
  clock_->glyphs[3].firstUv[0] = -1.0f;
  SetRoundClockSeconds(clock_, 61);
  EXPECT_EQ(clock_->glyphs[3].firstUv[0], -1.0f);
  SetRoundClockSeconds(clock_, 62);
  EXPECT_EQ(Glyph(3), 2);
}

TEST_F(RoundClockTest, TheLastSecondRunsOutByItselfAtTheDisplayRate) {
  for (uint32_t rate : {60u, 50u}) {
    gDisplayTiming.frameRate = rate;
    clock_->state = RoundClock::kFinalCountdown;
    // Any value other than 1 makes the next feed a change, which loads the frame counter.
    clock_->secondsShown = 5;
    SetRoundClockSeconds(clock_, 1);
    EXPECT_EQ(clock_->lastSecondFrames, int32_t(rate));
    uint32_t frames = 0;
    // The limit of 1000 turns a clock that never runs out into a failed check instead of an
    // endless loop.
    while (clock_->secondsShown == 1 && frames < 1000) {
      clock_->Update();
      ++frames;
    }
    EXPECT_EQ(frames, rate);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 10, 0, 0}));
    // A late feed of 1 does not bring the last second back.
    SetRoundClockSeconds(clock_, 1);
    EXPECT_EQ(clock_->secondsShown, 0);
  }
  gDisplayTiming.frameRate = 60;
}

TEST_F(RoundClockTest, ItSlidesInAtTheStartAndEachMinuteAndOutFiveAndAHalfSecondsLater) {
  struct Case {
    uint32_t rate;
    std::vector<std::pair<uint32_t, int32_t>> slides;
  };
  // Five and a half seconds are 330 frames at 60 and 275 at 50; the second minute's slide out is
  // thus 3600 + 330 = 3930 or 3000 + 275 = 3275.
  const Case cases[] = {{60, {{1, 1}, {330, 2}, {3600, 1}, {3930, 2}, {7200, 1}, {7530, 2}}},
                        {50, {{1, 1}, {275, 2}, {3000, 1}, {3275, 2}, {6000, 1}, {6275, 2}}}};
  for (const Case& c : cases) {
    gDisplayTiming.frameRate = c.rate;
    clock_->Reset();
    clock_->fadeMode = 0;
    // 500 seconds stays far from the last ten, so the clock remains in its periodic state.
    SetRoundClockSeconds(clock_, 500);
    // Two minutes plus 400 frames, 7600 or 6400, reach past the last expected slide out at 7530 or
    // 6275.
    EXPECT_EQ(Slides(c.rate * 60 * 2 + 400), c.slides) << c.rate;
    EXPECT_EQ(clock_->state, RoundClock::kPeriodic);
  }
  gDisplayTiming.frameRate = 60;
}

TEST_F(RoundClockTest, TenSecondsBeforeTheEndItSlidesInAndStays) {
  SetRoundClockSeconds(clock_, 20);
  Slides(1);  // the round's start
  EXPECT_EQ(clock_->fadeMode, 1);
  // Leaves the slide-in mode first, so that finding mode 1 again below proves a new slide in.
  StartClockSlideOut(clock_);
  SetRoundClockSeconds(clock_, 10);
  MatchClockFrames = 2;
  clock_->Update();
  EXPECT_EQ(clock_->state, RoundClock::kFinalCountdown);
  EXPECT_EQ(clock_->fadeMode, 1);
  // In the final countdown no minute mark slides it out again.
  for (uint32_t f = 3; f < 4000; ++f) {
    MatchClockFrames = f;
    clock_->Update();
  }
  EXPECT_EQ(clock_->fadeMode, 1);
}

TEST_F(RoundClockTest, TheSlideAndAlphaMoveTheClockEveryFrame) {
  SetRoundClockSeconds(clock_, 100);
  Slides(1);
  const float y0 = clock_->glyphs[0].position.y;
  const int32_t a0 = clock_->glyphs[0].colour[3];
  for (int i = 0; i < 5; ++i) {
    // The test steps both values itself; the next Update carries them over to the quads.
    UpdateFloatParam(&clock_->slide);
    UpdateFloatParam(&clock_->alpha);
  }
  MatchClockFrames = 6;
  clock_->Update();
  EXPECT_GT(clock_->glyphs[0].position.y, y0);
  EXPECT_GT(clock_->glyphs[0].colour[3], a0);
  EXPECT_EQ(clock_->frameA.colour[3], clock_->glyphs[0].colour[3]);
  for (int i = 0; i < 20; ++i) {
    UpdateFloatParam(&clock_->slide);
    UpdateFloatParam(&clock_->alpha);
  }
  // After 25 steps in all both values have reached their ends, so the exact resting place and full
  // alpha can be checked.
  clock_->Update();
  EXPECT_FLOAT_EQ(clock_->glyphs[0].position.y, sd::kClockLayout.basePoint[1] + sd::kClockSlideDistance);
  EXPECT_EQ(clock_->glyphs[0].colour[3], int32_t(sd::kClockAlphaFull));
}

TEST_F(RoundClockTest, ItDrawsItsSixQuadsOnlyWhileTheStaticsLetIt) {
  SetRoundClockSeconds(clock_, 100);
  clock_->glyphs[0].colour[3] = 255;
  // No Update runs in this test, so the alpha is set directly.
  for (AnchoredQuad& q : clock_->glyphs) q.colour[3] = 255;
  clock_->frameA.colour[3] = 255;
  clock_->frameB.colour[3] = 255;
  ClearRenderPassCalls();
  clock_->Draw();
  EXPECT_TRUE(RenderPassCalls().empty());
  GetGameStatics()->SetU8(sd::ScreensStaticsLayout::kClockVisibleByte, 1);
  clock_->Draw();
  const std::vector<RenderPassCall> calls = RenderPassCalls();
  ASSERT_EQ(calls.size(), 6u);
  // The two frame quads come first, so the glyphs are drawn over them.
  EXPECT_EQ(calls[0].view, &clock_->frameA);
  EXPECT_EQ(calls[1].view, &clock_->frameB);
  EXPECT_EQ(calls[2].view, &clock_->glyphs[0]);
  // The drawn glyph spans its half-extent around its place.
  const AnchoredQuad& g = clock_->glyphs[0];
  EXPECT_FLOAT_EQ(calls[2].corners[0].x, g.position.x - g.halfExtent.x);
  EXPECT_FLOAT_EQ(calls[2].corners[3].x, g.position.x + g.halfExtent.x);
  // The statics byte is still 1 here, so the empty log shows that drawFlag alone stops the
  // drawing.
  clock_->drawFlag = 0;
  ClearRenderPassCalls();
  clock_->Draw();
  EXPECT_TRUE(RenderPassCalls().empty());
}

}  // namespace
