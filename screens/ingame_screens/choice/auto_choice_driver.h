// The automatic choice driver (`AutoChoiceDriver`): makes the fighter
// choice of a fighter no player controls by pressing its input block as a
// player would: after 120 frames down once every 8 frames until the cursor
// stands on the option of the best graded entry (option 4 when none has a
// grade), then confirm.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class Actor;

class AutoChoiceDriver final : public FrameHandler {
 public:
  explicit AutoChoiceDriver(Actor* actor);
  // RunAutoChoice.
  void Run() override;

  Actor* actor;
  int32_t wait;
  int32_t presses = 0;
  int32_t target = 0;
  int32_t done = 0;
};

// Sets the target: the first of the highest graded options 0..3, passing
// over a locked option; 4 when no grade is above 0.
void SetupAutoChoice(AutoChoiceDriver* driver);
void RunAutoChoice(AutoChoiceDriver* driver);
AutoChoiceDriver* DeleteAutoChoiceDriver(AutoChoiceDriver* driver, uint32_t flags);
