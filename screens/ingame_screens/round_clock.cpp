/*
 * Runs an on-screen countdown from two inputs: the remaining seconds decide what it reads, and the
 * match frame count decides when it appears. SetRoundClockSeconds stores the number, while Update
 * steps the state and starts the fades. Changes from either reach the quads through
 * LayoutRoundClock, which combines the number with the slide and alpha, and Draw then submits
 * those quads. Once Reset has put the clock back to waiting, it must see match frame 1 before it
 * moves on.
 */
#include "screens/ingame_screens/round_clock.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/saturating_truncate.h"
#include "match/flow_statics.h"
#include "render/display_timing.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/elements/screen_support.h"
#include "screens/ingame_screens/elements/templates.h"
#include "screens/ingame_screens/elements/two_d_state.h"
#include "screens/ingame_screens/screens_data.h"

namespace sd = screens_data;

int32_t FlowViewVariant = 0;

namespace {

HandleRef ViewKey(int32_t entry) {
  HandleRef key{0, nullptr};
  GetFlowViewKey(&key, FlowResourceHolderGlobal, 0, entry);
  return key;
}

// The display rate; the clock's tests divide by it, so a display that
// reports none counts as 60.
int32_t Rate() {
  const uint32_t rate = gDisplayTiming.frameRate;
  return static_cast<int32_t>(rate != 0 ? rate : sd::kClockFallbackRate);
}

void Start(FloatParam* param, float from, float to) {
  FloatParamInitFrom(
      param, FloatParamDescriptor{from, from, to, sd::kClockFadeTime, sd::kZeroConstant, sd::kZeroConstant});
}

}  // namespace

RoundClock::RoundClock() : slide(0), alpha(0) {
  InitDisplayHandleSlot(&displayHandle, sd::kHandleRowConstant, sd::kZeroConstant);
  uint32_t word = 0;
  BeginDisplayWord(&word);
  int32_t colour[4];
  ResourceRecordWords(sd::kClockGlyphColourRecord, colour);
  for (AnchoredQuad& glyph : glyphs) {
    // All four glyphs share one view; LayoutRoundClock picks each one's character by its texture
    // rectangle.
    SetUpQuadView(&glyph, ViewKey(sd::kClockGlyphViewEntry));
    glyph.scale.x = sd::kClockLayout.offsetScale[0];
    glyph.scale.y = sd::kClockLayout.offsetScale[1];
    glyph.scale.z = sd::kUnitConstant;
    glyph.SetColourRgbaFrom(colour);
  }
  SetUpQuadView(&frameA, ViewKey(sd::kClockFrameViewEntry));
  // The variant is read during construction, so it has to be set before the clock is built;
  // variant 0 gives entry 1.
  SetUpQuadView(&frameB, ViewKey(FlowViewVariant + 1));
  EndDisplayWord(&word);
}

RoundClock::~RoundClock() { ReleaseDisplayHandle(&displayHandle, sd::kHandleRowConstant, sd::kZeroConstant); }

RoundClock* ConstructRoundClock(void* memory) {
  // The caller supplies storage large enough and aligned for a RoundClock; null storage gives a
  // null clock.
  return memory != nullptr ? new (memory) RoundClock() : nullptr;
}

RoundClock* DeleteRoundClock(RoundClock* clock, uint32_t flags) { return DeleteHeapObject(clock, flags); }

// The seconds, slide and alpha keep their values. Fade mode 0 lets the next slide in either
// direction start.
void RoundClock::Reset() {
  state = kWaiting;
  fadeMode = 0;
  lastSecondFrames = 0;
}

void ResetRoundClock(RoundClock* clock) { clock->Reset(); }

void StartClockSlideIn(RoundClock* clock) {
  // Mode 1 remains set after the fade has ended, so asking again while the clock is shown does not
  // restart it from hidden.
  if (clock->fadeMode == 1) return;
  Start(&clock->slide, sd::kZeroConstant, sd::kClockSlideDistance);
  Start(&clock->alpha, sd::kZeroConstant, sd::kClockAlphaFull);
  clock->fadeMode = 1;
}

void StartClockSlideOut(RoundClock* clock) {
  if (clock->fadeMode == 2) return;
  Start(&clock->slide, sd::kClockSlideDistance, sd::kZeroConstant);
  Start(&clock->alpha, sd::kClockAlphaFull, sd::kZeroConstant);
  clock->fadeMode = 2;
}

void SetRoundClockSeconds(RoundClock* clock, int32_t n) {
  // Update drops the last second to 0 by itself, and the feeder may still report 1 at that point.
  if (n == 1 && clock->secondsShown == 0) return;
  if (n == clock->secondsShown) return;
  clock->secondsShown = n < 0 ? 0 : n;
  // Arms the last second with one second of updates, 60 at a rate of 60; any other value disarms
  // it.
  clock->lastSecondFrames = clock->secondsShown == 1 ? Rate() : 0;
  LayoutRoundClock(clock);
}

void RoundClock::Update() {
  if (updateFlag == 0) return;
  const int32_t frames = static_cast<int32_t>(MatchClockFrames);
  switch (state) {
    case kWaiting:
      if (frames == 1) {
        StartClockSlideIn(this);
        state = kPeriodic;
      }
      break;
    case kPeriodic: {
      const int32_t rate = Rate();
      const int32_t phase = frames % (rate * 60);
      if (phase == 0) StartClockSlideIn(this);
      // At a rate of 60 this is phase 330, and phase 0 returns every 3600 frames.
      if (phase == 5 * rate + rate / 2) StartClockSlideOut(this);
      // Tested after the slide-out, so the clock stays in view if both fall on one frame. The test
      // is for exactly 10, not for 10 or less.
      if (secondsShown == 10) {
        StartClockSlideIn(this);
        state = kFinalCountdown;
      }
      break;
    }
    case kFinalCountdown:
      // The first test keeps a disarmed counter at 0 instead of letting it run negative.
      if (lastSecondFrames > 0 && --lastSecondFrames == 0) secondsShown = 0;
      break;
    default:
      break;
  }
  // Runs even when the number is unchanged, because the quads take their position and opacity from
  // the fades here.
  LayoutRoundClock(this);
}

void LayoutRoundClock(RoundClock* clock) {
  const sd::ClockLayoutRecord& L = sd::kClockLayout;
  const int32_t s = clock->secondsShown;
  int32_t m = s / 60;
  int32_t r = s - 60 * m;
  if (s >= 600) {
    m = 9;
    r = 59;
  } else if (r > 59) {
    r = 59;
  }
  // 125 seconds gives 2, separator, 0, 5; 600 or more gives 9, separator, 5, 9.
  const int32_t glyph[4] = {m, 10, r / 10, r - 10 * (r / 10)};
  const float slide = FloatParamCurrent(&clock->slide);
  const int32_t alpha = TruncateSaturating(FloatParamCurrent(&clock->alpha));
  for (int32_t k = 0; k < 4; ++k) {
    AnchoredQuad& quad = clock->glyphs[k];
    // Fully slid in, the tens glyph is centred at x 640 + 9 = 649 and y -56 + 112 = 56.
    const Vector4 point{L.basePoint[0] + L.slotOffsets[k][0] * L.offsetScale[0],
                        L.basePoint[1] + L.slotOffsets[k][1] * L.offsetScale[1] + slide, L.basePoint[2],
                        L.basePoint[3]};
    // Glyph indices lie in 0..10 by the caps above.
    const float* rect = L.glyphRects[glyph[k]];
    quad.firstUv[0] = rect[0];
    quad.firstUv[1] = rect[1];
    quad.secondUv[0] = rect[2];
    quad.secondUv[1] = rect[3];
    quad.halfExtent.x = L.slotHalfExtents[k][0];
    quad.halfExtent.y = L.slotHalfExtents[k][1];
    quad.PlaceCentred(point);
    SetItemAlpha(&quad, alpha);
  }
  const LayoutPoint frameB{L.framePoint[0], L.framePoint[1] + slide * L.offsetScale[1], L.framePoint[2],
                           L.framePoint[3]};
  ApplyQuadTemplate(&clock->frameB, frameB, L.offsetScale, sd::kClockFrameTemplateB);
  SetItemAlpha(&clock->frameB, alpha);
  const LayoutPoint frameA{L.basePoint[0], L.basePoint[1] + slide, L.basePoint[2], L.basePoint[3]};
  ApplyQuadTemplate(&clock->frameA, frameA, L.offsetScale, sd::kClockFrameTemplateA);
  SetItemAlpha(&clock->frameA, alpha);
}

void RoundClock::Draw() {
  if (drawFlag == 0) return;
  // Both exits come before BeginViewBlock, so each begun block is also ended.
  if (GetGameStatics()->U8(sd::ScreensStaticsLayout::kClockVisibleByte) == 0) return;
  TwoDStateRecord block;
  BeginViewBlock(&block);
  // The frames go first so that the glyphs are drawn over the plate.
  frameA.DrawItemA();
  frameB.DrawItemA();
  for (AnchoredQuad& glyph : glyphs) glyph.DrawItemB();
  EndViewBlock(&block);
}
