// Timing constants of the engine clock, the frame timing records and the
// debug sphere that live in the game's data image.
#pragma once

// Engine clock rate = counter frequency x this: ticks per millisecond.
inline constexpr double kEngineClockScale = 1.0 / 1000.0;

// Frame timing unit factor = this / counter frequency: tick differences
// times the factor give milliseconds.
inline constexpr float kFrameTimingUnitScale = 1000.0f;

// How far the second and third circles of a debug sphere are turned away
// from the first (radians): a quarter turn gives three orthogonal circles.
inline constexpr float kDebugSphereRotation = 1.5707964f;
