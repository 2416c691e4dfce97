#include "match/events/blur_timing.h"

#include "engine/core/log.h"
#include "engine/math/saturating_truncate.h"
#include "match/events/events_data.h"
#include "match/events/task_blur.h"
#include "render/display_timing.h"

void SetBlurTiming(TaskBLUR* blur, uint32_t a, uint32_t b) {
  if (blur == nullptr) return;
  // The display rate factor is the timing block's per-rate frame step.
  const float rateFactor = gDisplayTiming.frameStep;
  const float framesA = kBlurFramesScale * (rateFactor * float(a));
  const float framesB = kBlurEffectScale * (kFixedStep * float(b));
  const int32_t frameCountA = TruncateSaturating(framesA);
  const int32_t frameCountB = TruncateSaturating(framesB);
  if (BlurEffect* effect = blur->blurEffect) {
    effect->effectCounter = 0;
    effect->effectFrames = int32_t(2u * uint32_t(frameCountB));
  }
  if (frameCountA != 0) {
    blur->blurCounter = 0;
    blur->blurStep = 1;
    blur->blurFrames = int32_t(2u * uint32_t(frameCountA));
    blur->blurTimed = 1;
  } else {
    blur->blurTimed = 0;
  }
  blur->blurStarted = 1;
  EngineLog().debug("blur: timed {} for {} frames, its effect {}", blur->blurTimed, blur->blurFrames,
                    int32_t(2u * uint32_t(frameCountB)));
}
