// The engine's frame timing, in its least form: the time step of the
// current frame, in frames (1 at the nominal rate). The frame loop writes it
// once per frame; the 2D layer gives it to its animations as their step.
#pragma once

struct FrameTimer {
  float timeStep = 1.0f;
};

inline FrameTimer gFrameTimer;
