// The overlay objects on a slot-1 scene with animated phase elements: the
// countdown's numbers and expiry at 50 and 60 frames a second, the banner's
// texts and hold, the fading element's curves, and what reaches the draw.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "render/display_timing.h"
#include "screens/frontend/countdown_display.h"
#include "screens/frontend/fade_element.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/tests/overlay_scene.h"
#include "screens/frontend/timed_banner.h"
#include "screens/manager/display_slot_hub.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

namespace fd = frontend_data;

using overlay_test::OverlayScene;

class OverlayObjectsTest : public ::testing::Test {
 protected:
  // Carved for each test: another suite's heaps, set up and withdrawn
  // before this test, leave none behind.
  engine_test::ArenaHeaps heaps_{4u << 20, 3, 1024};
  void SetUp() override {
    savedTiming_ = gDisplayTiming;
    gDisplayTiming.frameRate = 60;
    CreateDisplaySlotHub(0);
    ASSERT_NE(gDisplaySlotHub, nullptr);
    gDisplaySlotHub->slotObject[1] = &scene_.object;
    gDisplaySlotHub->slotTable[1] = NewHeapObject<Scene2DResource>(0, 1u);
    ClearDraw2DObjectCalls();
  }
  void TearDown() override {
    gDisplaySlotHub->slotObject[1] = nullptr;
    DestroyDisplaySlotHub();
    gDisplayTiming = savedTiming_;
  }
  std::vector<int32_t> DrawnNodes() {
    std::vector<int32_t> nodes;
    for (const Draw2DCall& c : Draw2DObjectCalls()) nodes.push_back(c.nodeIndex);
    return nodes;
  }
  Ag2dInstance& Phase(int32_t k) { return scene_.instances[fd::kCountdownPhaseElements[k]]; }
  Scene2DElement& Number() { return scene_.elements[fd::kCountdownNumberElement]; }

  OverlayScene scene_;
  DisplayTimingBlock savedTiming_{};
};

// Runs the counting state for the frames and notes each number shown.
std::vector<int32_t> CountFrames(CountdownDisplay* d, Scene2DElement& number, int frames) {
  std::vector<int32_t> shown;
  for (int f = 0; f < frames && d->state == CountdownDisplay::kCountdownCounting; ++f) {
    const int32_t before = number.hidden == 0 ? number.numberValue : -1;
    UpdateCountdownDisplay(d);
    if (number.hidden == 0 && number.numberValue != before) shown.push_back(number.numberValue);
  }
  return shown;
}

TEST_F(OverlayObjectsTest, TheCountdownShowsWholeSecondsAtEachRate) {
  for (uint32_t rate : {50u, 60u}) {
    SCOPED_TRACE(rate);
    gDisplayTiming.frameRate = rate;
    CountdownDisplay d;
    EXPECT_EQ(d.group, fd::kOverlayFrameGroup);
    EXPECT_EQ(d.phase, kCountdownNoPhase);
    StartCountdown(&d, int32_t(9 * rate));
    EXPECT_EQ(d.state, CountdownDisplay::kCountdownIntro);
    EXPECT_EQ(d.layer, &scene_.object);
    EXPECT_EQ(scene_.elements[fd::kCountdownPhaseElements[0]].hidden, 0u);
    EXPECT_EQ(Number().hidden, 1u);
    UpdateCountdownDisplay(&d);
    EXPECT_EQ(d.state, CountdownDisplay::kCountdownIntro) << "the intro plays first";
    Phase(0).finished = 1;
    d.expired = 1;
    UpdateCountdownDisplay(&d);
    EXPECT_EQ(d.state, CountdownDisplay::kCountdownCounting);
    EXPECT_EQ(d.expired, 0u);
    EXPECT_EQ(scene_.elements[fd::kCountdownPhaseElements[0]].hidden, 1u);
    EXPECT_EQ(scene_.elements[fd::kCountdownPhaseElements[2]].hidden, 0u);
    // 9 at once, then one number a second; expiry one second after 1.
    int frames = 0;
    std::vector<int32_t> shown;
    while (d.state == CountdownDisplay::kCountdownCounting && frames < 2000) {
      const int32_t before = Number().hidden == 0 ? Number().numberValue : -1;
      UpdateCountdownDisplay(&d);
      if (Number().hidden == 0 && Number().numberValue != before) {
        shown.push_back(Number().numberValue);
        if (Number().numberValue == 8) {
          EXPECT_EQ(frames, int(rate));
        }
      }
      ++frames;
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(frames, int(9 * rate) + 1) << "the expiring tick follows the last counted frame";
    EXPECT_EQ(d.expired, 1u);
    EXPECT_EQ(d.state, CountdownDisplay::kCountdownOutro);
    EXPECT_EQ(Number().hidden, 1u);
    EXPECT_EQ(scene_.elements[fd::kCountdownPhaseElements[1]].hidden, 0u);
    Phase(1).finished = 1;
    UpdateCountdownDisplay(&d);
    EXPECT_EQ(d.state, CountdownDisplay::kCountdownIdle);
    Phase(0).finished = Phase(1).finished = 0;
  }
}

TEST_F(OverlayObjectsTest, CountdownEdgeCounts) {
  CountdownDisplay d;
  // Zero frames: the first counting tick expires.
  StartCountdown(&d, 0);
  Phase(0).finished = 1;
  UpdateCountdownDisplay(&d);
  UpdateCountdownDisplay(&d);
  EXPECT_EQ(d.expired, 1u);
  EXPECT_EQ(d.state, CountdownDisplay::kCountdownOutro);
  // 100 frames at 60: nothing until 60 are left, then 1.
  StartCountdown(&d, 100);
  Phase(0).finished = 1;
  UpdateCountdownDisplay(&d);
  ASSERT_EQ(d.state, CountdownDisplay::kCountdownCounting);
  Number().numberValue = -1;
  EXPECT_EQ(CountFrames(&d, Number(), 40), std::vector<int32_t>{});
  EXPECT_EQ(CountFrames(&d, Number(), 1), std::vector<int32_t>{1});
  // A zero rate shows nothing and never divides.
  gDisplayTiming.frameRate = 0;
  UpdateCountdownDisplay(&d);
  EXPECT_EQ(d.state, CountdownDisplay::kCountdownCounting);
}

TEST_F(OverlayObjectsTest, StoppingDuringTheIntroPlaysTheOutroOnly) {
  CountdownDisplay d;
  StopCountdown(&d);
  EXPECT_EQ(d.state, CountdownDisplay::kCountdownIdle) << "an idle countdown does not stop";
  StartCountdown(&d, 540);
  StopCountdown(&d);
  EXPECT_EQ(d.state, CountdownDisplay::kCountdownOutro);
  EXPECT_EQ(d.expired, 0u);
  EXPECT_EQ(d.phase, 1);
  // No animation for the outro: the state stays until it reports done.
  UpdateCountdownDisplay(&d);
  EXPECT_EQ(d.state, CountdownDisplay::kCountdownOutro);
  Phase(1).finished = 1;
  UpdateCountdownDisplay(&d);
  EXPECT_EQ(d.state, CountdownDisplay::kCountdownIdle);
}

TEST_F(OverlayObjectsTest, NothingAdvancesOrDrawsWithoutTheSceneEntry) {
  CountdownDisplay d;
  DrawCountdownDisplay(&d);
  EXPECT_TRUE(DrawnNodes().empty()) << "idle";
  StartCountdown(&d, 60);
  DrawCountdownDisplay(&d);
  EXPECT_EQ(DrawnNodes(), std::vector<int32_t>{fd::kCountdownNode});
  Phase(0).finished = 1;
  gDisplaySlotHub->slotObject[1] = nullptr;
  UpdateCountdownDisplay(&d);
  EXPECT_EQ(d.state, CountdownDisplay::kCountdownIntro);
  ClearDraw2DObjectCalls();
  DrawCountdownDisplay(&d);
  EXPECT_TRUE(DrawnNodes().empty());
  gDisplaySlotHub->slotObject[1] = &scene_.object;
  UpdateCountdownDisplay(&d);
  EXPECT_EQ(d.state, CountdownDisplay::kCountdownCounting) << "resumes where it was";
}

TEST_F(OverlayObjectsTest, TheBannerFormatsHoldsAndFades) {
  for (uint32_t rate : {50u, 60u}) {
    SCOPED_TRACE(rate);
    gDisplayTiming.frameRate = rate;
    TimedBanner b;
    EXPECT_EQ(b.group, fd::kOverlayFrameGroup);
    EXPECT_EQ(b.fade.group, fd::kOverlayFrameGroup);
    ShowTimedBanner(&b, "PLAYER", 0);
    EXPECT_EQ(b.state, TimedBanner::kAppearing);
    EXPECT_EQ(b.holdFramesLeft, int32_t(4 * rate));
    EXPECT_EQ(scene_.elements[fd::kTimedBannerElement].content, b.message);
    EXPECT_EQ(std::string(b.message).rfind("PLAYER ", 0), 0u);
    // The appear curve never finished: the banner waits and still draws.
    b.fade.current = 1.0f;
    UpdateTimedBanner(&b);
    EXPECT_EQ(b.state, TimedBanner::kAppearing);
    ClearDraw2DObjectCalls();
    DrawTimedBanner(&b);
    EXPECT_EQ(DrawnNodes(), std::vector<int32_t>{fd::kTimedBannerNode});
    b.fade.finished = 1;
    UpdateTimedBanner(&b);
    EXPECT_EQ(b.state, TimedBanner::kHolding);
    int holds = 0;
    while (b.state == TimedBanner::kHolding && holds < 1000) {
      UpdateTimedBanner(&b);
      ++holds;
    }
    EXPECT_EQ(holds, int(4 * rate) + 1);
    EXPECT_EQ(b.state, TimedBanner::kDisappearing);
    EXPECT_EQ(b.fade.finished, 0u) << "the disappear curve started";
    b.fade.finished = 1;
    UpdateTimedBanner(&b);
    EXPECT_EQ(b.state, TimedBanner::kIdle);
    ClearDraw2DObjectCalls();
    DrawTimedBanner(&b);
    EXPECT_TRUE(DrawnNodes().empty()) << "idle";
  }
}

TEST_F(OverlayObjectsTest, TheBannerVariantPicksItsTextAndStaysInItsBuffer) {
  TimedBanner a, b;
  ShowTimedBanner(&a, "X", 0);
  ShowTimedBanner(&b, "X", -3);
  // Without a text table both texts are empty; the messages still end.
  EXPECT_STREQ(a.message, "X ");
  const std::string longSubject(400, 'S');
  ShowTimedBanner(&a, longSubject.c_str(), 1);
  // A message that would not fit is not written past the buffer: it stays empty.
  EXPECT_STREQ(a.message, "");
  EXPECT_EQ(a.state, TimedBanner::kAppearing);
  // Faded out below the threshold: not drawn.
  a.fade.current = 0.0f;
  ClearDraw2DObjectCalls();
  DrawTimedBanner(&a);
  EXPECT_TRUE(DrawnNodes().empty());
}

TEST_F(OverlayObjectsTest, TheFadeElementStartsEachCurveOnce) {
  FadeElement e;
  EXPECT_EQ(e.state, FadeElement::kHidden);
  EXPECT_EQ(e.layer, nullptr);
  HideShownFadeElement(&e);
  EXPECT_EQ(e.state, FadeElement::kHidden) << "never shown";
  HideFadeElement(&e);
  EXPECT_EQ(e.state, FadeElement::kHiding);
  ShowFadeElement(&e);
  EXPECT_EQ(e.state, FadeElement::kShown);
  e.fade.finished = 1;
  ShowFadeElement(&e);
  EXPECT_EQ(e.fade.finished, 1u) << "shown twice: one appear curve";
  // The text form replaces the text even while shown, and answers 0 then.
  EXPECT_EQ(ShowFadeElementText(&e, 16210), 0);
  EXPECT_EQ(e.layer, &scene_.object);
  EXPECT_EQ(scene_.elements[fd::kFadeElementText].contentId, 16210);
  HideShownFadeElement(&e);
  EXPECT_EQ(e.state, FadeElement::kHiding);
  EXPECT_EQ(ShowFadeElementText(&e, 16211), 1);
  EXPECT_EQ(scene_.elements[fd::kFadeElementText].contentId, 16211);
  // The draw follows the curve, not the state.
  HideFadeElement(&e);
  e.fade.current = 0.5f;
  ClearDraw2DObjectCalls();
  DrawFadeElementA(&e);
  EXPECT_EQ(DrawnNodes(), std::vector<int32_t>{fd::kFadeElementNodeA});
  EXPECT_FLOAT_EQ(scene_.nodes[fd::kFadeElementNodeA].colourFactors[3], 0.5f * fd::kOverlayOpacityScale);
  // Without the scene entry: no text, no draw of node 74.
  gDisplaySlotHub->slotObject[1] = nullptr;
  EXPECT_EQ(IsFadeLayerReady(&e), 0);
  EXPECT_EQ(ShowFadeElementText(&e, 1), 0);
  ClearDraw2DObjectCalls();
  DrawFadeElementA(&e);
  EXPECT_TRUE(DrawnNodes().empty());
  gDisplaySlotHub->slotObject[1] = &scene_.object;
  EXPECT_EQ(IsFadeLayerReady(&e), 1);
}

// The record selection waits for the layer before it writes its caption:
// a scene still on its way, or one whose image list is not built, would be
// built after the text and lose it.
TEST_F(OverlayObjectsTest, TheFadeLayerIsReadyOnceItsSceneCanBeBuilt) {
  FadeElement e;
  scene_.object.builtFlag = 0;
  scene_.object.loadedFlag = 0;
  EXPECT_EQ(IsFadeLayerReady(&e), 0) << "the scene has not come";
  scene_.object.loadedFlag = 1;
  scene_.list.built = 0;
  EXPECT_EQ(IsFadeLayerReady(&e), 0) << "the image list is not built";
  scene_.list.built = 1;
  EXPECT_EQ(IsFadeLayerReady(&e), 1);
  scene_.object.loadedFlag = 0;
  scene_.object.builtFlag = 1;
  EXPECT_EQ(IsFadeLayerReady(&e), 1) << "built";
}

TEST_F(OverlayObjectsTest, TheBoundFadeElementDrawsNode76) {
  FadeElement unbound;
  unbound.fade.current = 1.0f;
  DrawFadeElementB(&unbound);
  EXPECT_TRUE(DrawnNodes().empty()) << "not bound";
  FadeElement bound{FadeElement::Bound{}};
  EXPECT_EQ(bound.layer, &scene_.object);
  bound.fade.current = 1.0f;
  DrawFadeElementB(&bound);
  EXPECT_EQ(DrawnNodes(), std::vector<int32_t>{fd::kFadeElementNodeB});
}

}  // namespace
