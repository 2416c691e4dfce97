// Values of the front-end 2D scenes that the game data leaves to the code.
#pragma once

// The frame step of an instance drawn with the fixed-step flag: one frame
// per update, the rate the scenes' animations are authored at.
inline constexpr float kScene2DFixedStep = 1.0f;
// The tint's scale: a colour byte of 255 keeps the drawn colour word, 0
// clears it.
inline constexpr float kScene2DTintScale = 1.0f / 255.0f;
