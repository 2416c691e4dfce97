// Values of the bout control that live in the game's data image: the count
// timing, the cue ids, the float constants of the scene reset. Each value
// is chosen here with a one-line reason, or given.
#pragma once

#include <cstdint>

namespace bout_data {

// The count: the first number shows after half a second, then one a second.
inline constexpr float kCountOffset = 0.5f;
inline constexpr float kCountPeriod = 1.0f;
// The float both counters-block floats receive at a fighter's finish.
inline constexpr float kZero = 0.0f;
// The float the scene countdown copies into the scene float when it ends.
inline constexpr float kSceneFloatAfterCountdown = 1.0f;
// The cue requested when the delay countdown ends (given) and its length:
// twice the display rate word.
inline constexpr uint32_t kDelayEndCue = 100093;
// The cue of the time-up (given).
inline constexpr uint16_t kTimeUpCue = 50132;
// The deferred cue (given).
inline constexpr uint32_t kDeferredCue = 100092;
// The game mode the bout outcome task runs in (given).
inline constexpr uint32_t kBoutMode = 1;
// The 'C3DD' part's float set by the full scene reset: its rest value.
inline constexpr float kC3ddResetFloat = 0.0f;
// The in-game flow's overlay kind the flow gate opens when the storage
// device of the game's saves is removed during the fight: the first kind
// after 0 that no other opener takes (4 is the gate's self-closing kind).
inline constexpr int32_t kStorageRemovedOverlayKind = 1;

// The stage effect command's values: the 'CMSL' strengths of codes 0 and 4,
// the 'gGsf' rate numerator of code 30, and code 2's 'COBL' colour (given),
// level and frame factors.
inline constexpr float kStageEffectStrength = 1.0f;
inline constexpr float kStageEffectDimStrength = 0.5f;
inline constexpr float kStageEffectGsfRate = 1.0f;
inline constexpr int32_t kStageEffectColour[4] = {200, 220, 250, 128};
inline constexpr float kStageEffectLevel = 1.0f;
inline constexpr float kStageEffectFirstFactor = 0.25f;
inline constexpr float kStageEffectSecondFactor = 0.75f;
inline constexpr int32_t kStageEffectCoblMode = 4;  // given

}  // namespace bout_data
