// A whole-second countdown on the overlay scene: an intro animation, a
// number counting down once per second at the display's refresh rate, an
// outro when the time runs out or the countdown is stopped. The owner reads
// and clears the expired flag and draws it.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "ui/draw2d/object2d.h"

inline constexpr int32_t kCountdownNoPhase = 3;

class CountdownDisplay : public FrameHandler {
 public:
  // ConstructCountdownDisplay: frame group 3, enabled; loads the overlay
  // scene when the hub's slot 1 is not open.
  CountdownDisplay();
  // DeleteCountdownDisplay's destruction.
  ~CountdownDisplay() override;
  // UpdateCountdownDisplay.
  void Run() override;

  Object2D* layer = nullptr;  // the hub's slot-1 2D object, not owned
  int32_t phase = kCountdownNoPhase;
  enum State : int32_t {
    kCountdownIdle = 0,
    kCountdownIntro = 1,
    kCountdownCounting = 2,
    kCountdownOutro = 3,
  };
  int32_t state = kCountdownIdle;
  int32_t framesLeft = 0;
  uint32_t expired = 0;
};

CountdownDisplay* ConstructCountdownDisplay(void* memory);
// Bit 0 of flags frees the block.
CountdownDisplay* DeleteCountdownDisplay(CountdownDisplay* display, uint32_t flags);
// Restarts the countdown with the frame count (also while one runs).
void StartCountdown(CountdownDisplay* display, int32_t frames);
// Any state but idle goes to the outro; the expired flag stays.
void StopCountdown(CountdownDisplay* display);
void UpdateCountdownDisplay(CountdownDisplay* display);
void DrawCountdownDisplay(CountdownDisplay* display);
// The steps.
void SelectCountdownPhase(CountdownDisplay* display, int32_t k);
int32_t IsCountdownPhaseDone(CountdownDisplay* display);
void StepCountdownIntro(CountdownDisplay* display);
void TickCountdown(CountdownDisplay* display);
