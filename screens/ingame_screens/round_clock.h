// The round clock (`RoundClock`): the on-screen clock of a running round,
// M:SS (capped at 9:59) from four glyph quads and two frame quads. Normally
// hidden, it slides and fades in when the round starts and at every full
// minute of round frames, stays five and a half seconds and slides out;
// from ten seconds before the end it slides in and stays, and it counts
// the last second down by itself. A display node of the flow's tree (the
// flow sets its layer 2 and order key 102); the flow's clock feeder gives
// it the remaining whole seconds.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/ingame_screens/elements/anchored_quad.h"
#include "screens/ingame_screens/elements/display_handle_slot.h"
#include "screens/ingame_screens/elements/display_node.h"

// `FlowViewVariant`: the round clock takes view key FlowViewVariant + 1 of
// view list 0 for its second frame quad.
extern int32_t FlowViewVariant;

class RoundClock : public DisplayNode {
 public:
  // ConstructRoundClock.
  RoundClock();
  // DestroyRoundClock.
  ~RoundClock() override;
  // UpdateRoundClock and DrawRoundClock.
  void Update() override;
  void Draw() override;
  // ResetRoundClock: state, fade mode and last-second frames 0.
  virtual void Reset();
  // RoundClockNoOp.
  virtual void NoOp() {}

  DisplayHandleSlot displayHandle;
  int32_t secondsShown = 60;
  int32_t lastSecondFrames = 0;
  // Waiting for the round's first frame, sliding in each minute, then
  // shown through the final countdown.
  enum : int32_t { kWaiting = 0, kPeriodic = 1, kFinalCountdown = 2 };
  int32_t state = kWaiting;
  int32_t fadeMode = 0;  // 0 none, 1 sliding in, 2 sliding out
  FloatParam slide;
  FloatParam alpha;
  AnchoredQuad glyphs[4];  // minutes, separator, tens, units
  AnchoredQuad frameA;
  AnchoredQuad frameB;
};

RoundClock* ConstructRoundClock(void* memory);
RoundClock* DeleteRoundClock(RoundClock* clock, uint32_t flags);
// The remaining whole seconds; a repeated value changes nothing, and a 1
// after the clock reached 0 does not bring the last second back.
void SetRoundClockSeconds(RoundClock* clock, int32_t seconds);
void ResetRoundClock(RoundClock* clock);
void StartClockSlideIn(RoundClock* clock);
void StartClockSlideOut(RoundClock* clock);
void LayoutRoundClock(RoundClock* clock);
