// The overlay: the front end's one full-screen 2D animation player, drawn
// from display slot 3 of the display slot hub. A flow starts it with a kind,
// waits until the intro has finished (the hold), does its work behind it and
// finishes it; the overlay then plays the outro, stops drawing and returns to
// idle after a few grace frames.
//
// States: 0 idle, 1 waiting for slot 3, 2 ready, 3 intro playing, 4 holding,
// 5 outro playing, 6 closing.
#pragma once

#include <cstdint>

#include "screens/manager/handler_parts.h"

class OverlayAnim final : public ManagerFramePart, public ManagerJobPart {
 public:
  // ConstructOverlayAnim: kind 2 (none), state 0, phase 3, the cue enabled,
  // drawing off.
  OverlayAnim(HandlerGroup frameGroup, HandlerGroup jobGroup, int32_t heapIndex);
  // The destructor closes display slot 3.
  ~OverlayAnim() override;

  void FrameRun() override;
  void JobRun() override;

  int32_t kind;
  int32_t heapIndex;
  // The overlay's states (`state`).
  enum State : int32_t {
    kOverlayIdle = 0,
    kOverlayLoading = 1,  // its display slot's scene is on its way
    kOverlayLoaded = 2,
    kOverlayIntro = 3,     // the intro plays
    kOverlayCovering = 4,  // it covers the screen and is held there
    kOverlayOutro = 5,
    kOverlayGrace = 6,  // drawing off, a few runs before it is idle
  };
  int32_t state = kOverlayIdle;
  int32_t phase;
  int32_t graceCount = 0;
  int32_t cueEnabled = 1;
};

// The singleton; null while absent.
extern OverlayAnim* gOverlayAnim;

// Creates the overlay on the heap unless it exists.
void CreateOverlayAnim(HandlerGroup frameGroup, HandlerGroup jobGroup, int32_t heap);
void DestroyOverlayAnim();
// Grace count 0; display slot 3 loaded unless it is open; drawing off; state 1.
void BeginOverlay(OverlayAnim* overlay);
// Taken in every state but 4: the kind, the job group, drawing on, the
// intro, state 3, the three texts, the cue.
void StartOverlay(OverlayAnim* overlay, int32_t jobGroup, int32_t kind);
// State 4: the outro (state 5); states 1..3, 5, 6: drawing off, state 6;
// state 0: nothing.
void FinishOverlay(OverlayAnim* overlay);
uint32_t IsOverlayActive(const OverlayAnim* overlay);
uint32_t IsOverlayEnded(const OverlayAnim* overlay);
uint32_t IsOverlayPhaseDone(const OverlayAnim* overlay);
// Hides the kind's three elements, restarts and shows the phase's element,
// stores the phase; nothing without slot 3's 2D object.
void ApplyOverlayEntry(OverlayAnim* overlay, int32_t phase);
// 1 once slot 0 of the display slot hub is loaded and built.
uint32_t OverlayPollA();
// Element setters of the overlay layout.
void SetOverlayElementWord(uint32_t value);
void SetOverlayElementValue(float value);
void SetOverlayElementsValue(float value);
