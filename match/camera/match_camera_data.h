// Constants of the match camera. Values chosen for this port; each says why.
#pragma once

#include <cstdint>

// Script time units per camera key: one key per two units.
inline constexpr float kScriptTimeUnit = 1.0f;
// Converts script time into event-stream time (keys of the event track).
inline constexpr float kEventTimeScale = 0.5f;
// A 50 Hz key is read this far ahead; the margin below which a 50 Hz tick
// skips its key.
inline constexpr float kFiftyHertzKeyOffset = 0.2f;
inline constexpr float kFiftyHertzMargin = 0.1f;
// The view record's field of view per unit of the approach value.
inline constexpr float kFieldOfViewScale = 1.0f;
// Shake: amplitude per unit of the opcode byte, rotation scale and weights.
inline constexpr float kShakeAmplitudeUnit = 0.01f;
inline constexpr float kShakeRotationScale = 0.05f;
inline constexpr float kShakeWeightSecond = 1.0f;
inline constexpr float kShakeWeightThird = 0.5f;
// Centres the random draws (RandomFloatScaled gives 0..1).
inline constexpr float kRandomCentre = 0.5f;
// A duration of one unit is replaced by this in the hand-over test; also
// the scale of the position shake and of the field-of-view conversion.
inline constexpr float kCameraCosineDenominator = 2.0f;
// The yaw the final view is turned by, and the half turn of the last view
// rotation.
inline constexpr float kFixedYawTurn = 0.0f;
inline constexpr float kCameraHalfTurn = 3.14159265358979323846f;
inline constexpr float kCameraWrapLow = -3.14159265358979323846f;
inline constexpr float kCameraAngleBias = 6.28318530717958647692f;
// Framing: the height of a missing actor (and the size factor's scale), the
// IK height factor and the mean factor.
inline constexpr float kDefaultFramingHeight = 1.2f;
inline constexpr float kIkHeightFactorConst = 1.0f;
inline constexpr float kFramingMeanFactor = 0.5f;
// Field of view from a key: fov = 2 atan(aspect tan(fov / 2)).
inline constexpr float kFovHalf = 0.5f;
inline constexpr float kFovAspect = 1.0f;
// A key blends when the script time is above frameStep + this.
inline constexpr float kCutThreshold = 0.01f;
// Frames of a field-of-view blend (divided by the frame step).
inline constexpr float kFovBlendTime = 8.0f;
// |u.y| and |u.z| within these bounds make the first shot axis degenerate.
inline constexpr float kDegenerateLow = -0.0001f;
inline constexpr float kDegenerateHigh = 0.0001f;
// Depth range: the initial near and far limits and the margin.
inline constexpr float kInitialNearLimit = 100000.0f;
inline constexpr float kInitialFarLimit = 0.0f;
inline constexpr float kDepthMargin = 1.0f;
// Bounds of the event tick: time jumps restarting one tick more often than
// this are taken as a loop and end the tick.
inline constexpr int32_t kMaxTickRestarts = 16;
// The camera-key entry: a 16-bit key count, then (from byte 4) the keys of
// seven big-endian floats.
inline constexpr uint32_t kCameraKeysAt = 4;
inline constexpr uint32_t kCameraKeyBytes = 28;

// The fixed-shot camera (the staged intro's shot before the introductions):
// registered under the intro's id above the match camera's group, so while
// it is switched on it is the camera on screen. Its shot looks at the point
// its record gives (the ring's centre for the intro's zero values), lifted
// to a fighter's chest, from a front corner of the ring, high and far
// enough to hold the whole ring and both fighters; its record's angles
// turn it from there. It holds for a second and a half, then counts as
// done (the introductions' cameras follow).
inline constexpr int32_t kFixedShotCameraId = 15485;
inline constexpr uint32_t kFixedShotCameraGroup = 3;
inline constexpr float kFixedShotCentreHeight = -90.0f;  // y grows downward
inline constexpr float kFixedShotYaw = -0.97f;           // the fight camera's side, a corner off it
inline constexpr float kFixedShotPitch = -0.42f;         // radians down onto the ring
inline constexpr float kFixedShotDistance = 820.0f;      // centimetres from the point looked at
inline constexpr float kFixedShotFieldOfView = 0.9f;
inline constexpr int32_t kFixedShotFrames = 90;

// The camera script's opcodes (each opcode's length is the script's own
// table's).
enum CameraOpcode : uint8_t {
  kCameraOpScriptTime = 1,
  kCameraOpScriptTimeLong = 10,  // the time in two bytes
  kCameraOpShake = 15,
  kCameraOpColourFade = 18,
  kCameraOpPulseFade = 20,
  kCameraOpBlurTiming = 22,
  kCameraOpStageEffect = 58,
  kCameraOpRetarget = 113,
  kCameraOpRetargetTimed = 116,
  kCameraOpSnap = 123,
  kCameraOpReturnToDefault = 128,
  kCameraOpRetargetPair = 129,
  // The same three with the height held at the framing base.
  kCameraOpRetargetAtBase = 130,
  kCameraOpRetargetTimedAtBase = 131,
  kCameraOpRetargetPairAtBase = 132,
  kCameraOpFlowCode = 163,  // below 100 the flow's code; 100 and 101 the screens
  kCameraOpIntroPlate = 164,
};
// Codes from 100 on name a screen rather than a flow or plate code.
inline constexpr uint8_t kCameraScreenCodeFirst = 100;
inline constexpr uint8_t kCameraFlowCodeResultScreen = 100;
inline constexpr uint8_t kCameraFlowCodeWinnerScreen = 101;
// The selection rules of the match modes: which actor a retarget frames.
enum CameraSelector : uint32_t {
  kCameraSelectBase = 0,           // the first framed actor
  kCameraSelectTarget = 1,         // its target (or, alone, its opponent)
  kCameraSelectPartner = 2,        // another actor of its side
  kCameraSelectTargetPartner = 3,  // another actor of its target's side
  kCameraSelectFirstRole = 9,      // the actor of role 1
  kCameraSelectSlotFirst = 10,     // 10 and 11: the actor of slot 0 or 1, alone
  kCameraSelectSlotLast = 11,
};
