/*
 * Runs an on-screen countdown as a small state machine advanced once per run: idle, intro,
 * counting, outro and back to idle. StartCountdown fetches the overlay layer and enters the intro;
 * the end of each phase's animation, or the frame count running out, moves it on. StopCountdown
 * cuts to the outro from any state but idle. Drawing is a separate call that Run does not make.
 */
#include "screens/frontend/countdown_display.h"

#include <iterator>
#include <new>

#include "engine/core/heap_object.h"
#include "render/display_timing.h"
#include "screens/frontend/detail/overlay_support.h"
#include "ui/ag2d/ag2d_instance.h"

namespace fd = frontend_data;
namespace os = overlay_support;

namespace {

int32_t CountdownPhaseElement(int32_t k) {
  return k >= 0 && k < int32_t(std::size(fd::kCountdownPhaseElements)) ? fd::kCountdownPhaseElements[k] : -1;
}

void SetCountdownNumber(CountdownDisplay* d, int32_t value) {
  if (Scene2DElement* e = Object2DElement(d->layer, fd::kCountdownNumberElement)) {
    e->hidden = 0;
    e->numberValue = value;
    e->numberShown = 1;
  }
}

}  // namespace

CountdownDisplay::CountdownDisplay() : FrameHandler(fd::kOverlayFrameGroup, 1, 1) {
  os::EnsureOverlayScene();
}

CountdownDisplay::~CountdownDisplay() = default;

void CountdownDisplay::Run() { UpdateCountdownDisplay(this); }

CountdownDisplay* ConstructCountdownDisplay(void* memory) {
  return memory != nullptr ? new (memory) CountdownDisplay() : nullptr;
}

CountdownDisplay* DeleteCountdownDisplay(CountdownDisplay* display, uint32_t flags) {
  if (display == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(display, 1);
  display->~CountdownDisplay();
  return display;
}

// Hides every phase element before showing the chosen one, so two phases never overlap. An index
// outside the table leaves them all hidden, and IsCountdownPhaseDone then answers 0.
void SelectCountdownPhase(CountdownDisplay* d, int32_t k) {
  if (d == nullptr) return;
  for (int32_t element : fd::kCountdownPhaseElements) os::SetOverlayElementHidden(d->layer, element, 1);
  const int32_t element = CountdownPhaseElement(k);
  if (element >= 0) {
    // Restarted before it is shown, since IsCountdownPhaseDone reads the finished flag of this
    // same instance.
    if (Ag2dInstance* instance = LookupKeyedRecord(d->layer, element)) Ag2dResetInstance(instance);
    os::SetOverlayElementHidden(d->layer, element, 0);
  }
  d->phase = k;
}

int32_t IsCountdownPhaseDone(CountdownDisplay* d) {
  if (d == nullptr) return 0;
  const int32_t element = CountdownPhaseElement(d->phase);
  if (element < 0) return 0;
  Ag2dInstance* instance = LookupKeyedRecord(d->layer, element);
  return instance != nullptr && instance->finished != 0 ? 1 : 0;
}

void StartCountdown(CountdownDisplay* d, int32_t frames) {
  if (d == nullptr) return;
  d->framesLeft = frames;
  // The layer must be set before SelectCountdownPhase, which looks up its elements there.
  d->layer = os::OverlayObject();
  SelectCountdownPhase(d, 0);
  os::SetOverlayElementHidden(d->layer, fd::kCountdownNumberElement, 1);
  d->state = CountdownDisplay::kCountdownIntro;
}

// Leaves expired untouched; TickCountdown sets it when the count runs out.
void StopCountdown(CountdownDisplay* d) {
  if (d == nullptr || d->state == CountdownDisplay::kCountdownIdle) return;
  SelectCountdownPhase(d, 1);
  os::SetOverlayElementHidden(d->layer, fd::kCountdownNumberElement, 1);
  d->state = CountdownDisplay::kCountdownOutro;
}

void StepCountdownIntro(CountdownDisplay* d) {
  if (IsCountdownPhaseDone(d) == 0) return;
  d->expired = 0;
  SelectCountdownPhase(d, 2);
  d->state = CountdownDisplay::kCountdownCounting;
}

void TickCountdown(CountdownDisplay* d) {
  if (d->framesLeft <= 0) {
    os::SetOverlayElementHidden(d->layer, fd::kCountdownNumberElement, 1);
    SelectCountdownPhase(d, 1);
    d->expired = 1;
    d->state = CountdownDisplay::kCountdownOutro;
    return;
  }
  // The rate is never 0 in the game; a zero rate shows no number rather
  // than dividing by it.
  const uint32_t rate = gDisplayTiming.frameRate;
  // The number changes only on whole seconds. At a rate of 60, 180 frames show 3, then 2 at 120
  // and 1 at 60; 0 is never shown, because the check above ends the count first. A start of 200
  // shows nothing until 180.
  if (rate != 0 && uint32_t(d->framesLeft) % rate == 0)
    SetCountdownNumber(d, int32_t(uint32_t(d->framesLeft) / rate));
  --d->framesLeft;
}

void UpdateCountdownDisplay(CountdownDisplay* d) {
  // While the overlay object is absent the state and framesLeft stand still, so the countdown
  // pauses.
  if (d == nullptr || os::OverlayObject() == nullptr) return;
  switch (d->state) {
    case CountdownDisplay::kCountdownIntro:
      StepCountdownIntro(d);
      break;
    case CountdownDisplay::kCountdownCounting:
      TickCountdown(d);
      break;
    case CountdownDisplay::kCountdownOutro:
      if (IsCountdownPhaseDone(d) != 0) d->state = CountdownDisplay::kCountdownIdle;
      break;
    default:
      break;
  }
}

void DrawCountdownDisplay(CountdownDisplay* d) {
  if (d == nullptr || d->state == CountdownDisplay::kCountdownIdle || os::OverlayObject() == nullptr ||
      d->layer == nullptr)
    return;
  Draw2DObject(d->layer, fd::kCountdownNode, 1, 0);
}
