// Values of the scene and event code (screen fade, vibration, the 'S4AT'
// event operations, the blur timing) that live in the title's read-only
// data. Each is chosen here once, with the reason for the choice; tests read
// them from this header. The 'S4AT' opcode and length tables are in
// match/match_scene_data.h.
#pragma once

#include <cstdint>

#include "engine/game_root.h"
#include "match/fighter/fighter_data.h"
#include "match/motion/motion_data.h"

// The screen fade's job handler group and the frame scaling of its requests
// on a 50 Hz display (frame counts written for 60 updates a second).
inline constexpr int32_t kFadeJobGroup = 88;
inline constexpr uint32_t kFiftyHertzFrameNumerator = 5;
inline constexpr uint32_t kFiftyHertzFrameDenominator = 6;

// The title's vibration-enable word, which no code writes: on, so that the
// match's vibration requests reach the controllers.
inline constexpr uint32_t kVibrationEnableWord = 1;
// The game statics' mode word (`staticsModeWord`) and suspend word
// (`staticsSuspendWord`): taken as the two words the match set-up commits at
// 76 and 80, the statics' only words without another owner. In mode 2 a
// non-zero suspend word blocks vibration.
inline constexpr size_t kStaticsModeWordOffset = GameStaticsLayout::kWordA;
inline constexpr size_t kStaticsSuspendWordOffset = GameStaticsLayout::kWordB;
inline constexpr uint32_t kStaticsVibrationBlockMode = 2;

// Event operations. Event data counts 30 Hz frames and 16-bit binary angles;
// positions are in tenths of a world unit.
inline constexpr float kEventFramesStep = 2.0f;     // `kEventFramesStep`: a data frame is two 60 Hz ticks
inline constexpr float kEventRampStep = 1.0f / 64;  // `kEventRampStep`: a ramp byte of 64 is the unit factor
inline constexpr float kEventOffsetStep = 0.1f;     // `kEventOffsetStep`: cue offsets in tenths
inline constexpr float kContactOffsetStep = 0.1f;   // `kContactOffsetStep`: contact offsets in tenths
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTurnStep = 2.0f * kPi / 65536.0f;  // `kTurnStep`: radians per binary-angle step
// Headings are kept in kHeadingMin..kHeadingMax (match/motion/motion_data.h).
inline constexpr float kLookRate = 0.25f;  // `kLookRate`: the look task turns a quarter of the way a frame
inline constexpr float kLinkedPoseValue = 1.0f;  // `kLinkedPoseValue`: the linked record's pose weight, whole
// The script commands' 'SARA' step height: the value that keeps the
// height (the placed height stays where the fighter stands; any other value
// would place it there, far off the ring for a height no pose reaches).
inline constexpr float kScriptSaraHeight = kNoHeight;
// The 'COBL' spawn command: scale = b1 x K1 + one, rates = K2 / byte.
inline constexpr float kCoblScaleStep = 1.0f / 16;  // K1: sixteen steps double the scale
inline constexpr float kCoblRateNumerator = 1.0f;   // K2: a rate byte counts frames per unit
inline constexpr int32_t kCoblFlagWord = 128;       // the descriptor's fourth field, as the command gives it

// `fixedStep` (kFixedStep, match/motion/motion_data.h): the title's fixed
// step. Opcode 14 sets the motion pace `phaseRate` to its byte times this
// step: a byte of 64 is the unit pace.

// The blur timing event: the blur runs a frames (scaled by the display rate
// factor), its effect b frames.
inline constexpr float kBlurFramesScale = 1.0f;  // `kBlurFramesScale`
inline constexpr float kBlurEffectScale =
    64.0f;  // `kBlurEffectScale`: with fixedStep 1/64 the effect runs b frames
// How far a running blur softens the picture towards the frame's blurred
// copy (1 would show the copy alone): the scene stays readable behind it.
inline constexpr float kBlurStrength = 0.75f;

// The hook context's default text (the title's is not known): empty.
inline constexpr char kS4atDefaultContextText[] = "";

// ---- The motion-switch, turn and move script events ----------------------
// The turn a switch after action 2750 leaves the actor at: facing straight
// ahead, the heading every action of the 2700s starts from.
inline constexpr float kTurnAfterTurnReset = 0.0f;
inline constexpr int32_t kActionTurnReset = 2750;
// EventActionWithAlternate's action that is stored directly (sub-state 0).
inline constexpr int32_t kActionStoredDirectly = 2050;
// The condition words' value that selects the alternate bytes.
inline constexpr int32_t kAlternateConditionValue = 3;
// EventSetTurn's own path: actions 2800..2899 in sub-state 0.
inline constexpr int32_t kTurnActionFirst = 2800;
inline constexpr int32_t kTurnActionLast = 2899;
// Script positions count tenths of a world unit, like the cue offsets.
inline constexpr float kScriptPositionScale = kEventOffsetStep;
// A move that leaves the actor less than this above its floor lands it on
// the floor: one position step.
inline constexpr float kScriptFloorSnap = kScriptPositionScale;
// Radians to 16-bit angle steps.
inline constexpr float kStepsPerRadian = 65536.0f / (2.0f * kPi);
// The release words of a control record: the words its StoreWordAt8 and
// SetMctlMotionEntry setters write (byte offsets 8 and 76).
inline constexpr uint32_t kReleaseWordRequest = 2;
inline constexpr uint32_t kReleaseWordFree = 19;
// The sync group event that releases the group.
inline constexpr uint8_t kSyncReleaseEntry = 16;
// A synchronised group holds at most this many members.
inline constexpr int32_t kSyncGroupMembers = 4;
