// The panel fades both screen sets start: a fade in from zero to full and a
// fade out from full to zero over a length in frames, written as the fade
// parameter's six-float block (current, start, target, length, then two
// zero words).
#pragma once

#include <cstdint>

class FloatParam;

void StartPanelFadeBlockIn(FloatParam* fade, float length);
void StartPanelFadeBlockOut(FloatParam* fade, float length);
// The timed forms take n + 1 frames.
inline float PanelFadeFrames(int32_t n) { return float(n + 1); }
