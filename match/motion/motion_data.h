// Values of the motion code (bone map, motion control, motion holder, motion
// data) that live in the title's read-only data. Each is chosen here once,
// with the reason for the choice; tests read them from this header.
//
// Units: motion time counts 60 Hz ticks (one display frame at 60 Hz is one
// tick, at 50 Hz 1.2 ticks); motion data holds one frame per two ticks;
// lengths are world units (centimetres); angles are radians.
#pragma once

#include <cstdint>
#include <numbers>

// ---------------------------------------------------------------------------
// Bone map ('CMMD').

inline constexpr uint32_t kBoneMapSlotCount = 34;

// The 34 bone slots by name: slots 0-20 are the motion holder's joints in
// joint order, 21-24 further named bones, 25-32 the twist bones of the joint
// evaluators (25/26 the upper arms' and 29/30 the thighs' roll bones, 27/28
// and 31/32 the forearms'), 33 the head top. The names are those of the
// project's character skeletons.
inline constexpr const char* kBoneNameTable[kBoneMapSlotCount] = {
    "Hips",
    "Spine",
    "Spine1",
    "Neck",
    "Head",
    "LeftShoulder",
    "LeftArm",
    "LeftForeArm",
    "LeftHand",
    "RightShoulder",
    "RightArm",
    "RightForeArm",
    "RightHand",
    "LeftUpLeg",
    "LeftLeg",
    "LeftFoot",
    "LeftToeBase",
    "RightUpLeg",
    "RightLeg",
    "RightFoot",
    "RightToeBase",
    "Spine2",
    "Jaw",
    "LeftEye",
    "RightEye",
    "LeftArmRoll",
    "RightArmRoll",
    "LeftForeArmRoll",
    "RightForeArmRoll",
    "LeftUpLegRoll",
    "RightUpLegRoll",
    "LeftHandRoll",
    "RightHandRoll",
    "HeadTop",
};

// The second name table: 16-byte entries, one bone name each.
inline constexpr uint32_t kBoneNameSlotBytes = 16;
inline constexpr char kBoneNameSlots[][kBoneNameSlotBytes] = {
    "Hips", "Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot", "Root", "HeadTop",
};
inline constexpr uint32_t kBoneNameSlotCount = sizeof(kBoneNameSlots) / kBoneNameSlotBytes;

// ---------------------------------------------------------------------------
// Motion control ('MCTL') and its root-height scaling.

// Length of a height-scale blend in ticks; also written to `blendDuration`
// and `blendTime` when a blend ends (equal values stop the blend). Five ticks
// make a change of build unnoticeable. It also serves as the x/z tolerance
// of VecDiffersBeyondTolerance (five centimetres).
inline constexpr float kBlendIdle = 5.0f;
// The base-height blend runs over five frames: u = step x (kBlendIdle - n)
// for n = 4 .. 0 reaches 1 on the fifth.
inline constexpr float kBaseBlendStep = 0.2f;
inline constexpr int32_t kBaseBlendFrames = 5;
// `requestState` of a fresh task and of every direct request.
inline constexpr uint8_t kRequestStateDirect = 2;
// The two rows of ramp terms of the height ramp (the two floats a row keeps
// at bytes 40 and 44): heights in world units by which a ramped body sinks;
// the second row (request states 5 and above) sinks twice as far.
struct HeightRampRow {
  float termA;
  float termB;
};
inline constexpr HeightRampRow kHeightRampRows[2] = {{2.0f, 3.0f}, {4.0f, 6.0f}};
// The ramp factor of request state 5 (the only entry read): the full ramp.
inline constexpr float kHeightRampFactor5 = 1.0f;

// ---------------------------------------------------------------------------
// Motion holder ('MoHo') and its joints.

inline constexpr int32_t kMoHoJointCount = 21;
inline constexpr int32_t kMoHoSkeletonMode = 1;
inline constexpr uint32_t kPoseBufferMatrices = 34;
inline constexpr uint32_t kNamedBoneCount = 10;
inline constexpr uint32_t kReferenceMatrixCount = 8;

// Initial kind of each joint: 2 turns about y, 3 about x and y, 4 about z,
// 6 about y and z, 7 a free joint with its own evaluator, 10 and 14 the
// compact one- and two-axis keys, 23 all three axes. Hips and the spine are
// free, the clavicles turn about y and z, the upper arms and thighs are
// free (kind 7, with their roll bones), the elbows bend about x and y, the
// wrists turn about z, the knees about y, the ankles freely and the toes
// about y (compact).
inline constexpr uint8_t kJointKindTable[kMoHoJointCount] = {
    23, 23, 23, 23, 23,  // hips, spine, spine1, neck, head
    6,  7,  3,  4,       // left shoulder, arm, forearm, hand
    6,  7,  3,  4,       // right shoulder, arm, forearm, hand
    7,  2,  23, 10,      // left thigh, knee, ankle, toe
    7,  2,  23, 10,      // right thigh, knee, ankle, toe
};

// Bone names A to D of the joint set-up: A marks a skeleton of kind 2 (with
// forearm twist bones), B one of kind 1 (with forearm roll bones), C the
// thigh roll bones and D the upper-arm roll bones.
inline constexpr const char* kBoneNameA = "LeftHandRoll";
inline constexpr const char* kBoneNameB = "LeftForeArmRoll";
inline constexpr const char* kBoneNameC = "LeftUpLegRoll";
inline constexpr const char* kBoneNameD = "LeftArmRoll";

// Default rotation of each joint (Euler angles x, y, z, w): the rest pose
// the motion data's keys are relative to; all zero, the skeletons' own rest
// pose.
struct DefaultJointRotation {
  float x, y, z, w;
};
inline constexpr DefaultJointRotation kDefaultJointRotations[kMoHoJointCount] = {};

// The ten named bones, in the order of their look-up (stored into
// `namedBone` 1, 0, 3, 2, 5, 4, 9, 8, 7, 6).
inline constexpr const char* kNamedBoneNames[kNamedBoneCount] = {
    "RightHand",   "LeftHand", "RightFoot", "LeftFoot", "RightToeBase",
    "LeftToeBase", "HeadTop",  "Head",      "Neck",     "Hips",
};
inline constexpr int32_t kNamedBoneStoreOrder[kNamedBoneCount] = {1, 0, 3, 2, 5, 4, 9, 8, 7, 6};

// The fixed-point step of the motion data: integer values of the streams
// are in 1/64 units (a 16-bit value reaches +-512 cm). It is also the lowest
// weight of the joint evaluators (a smaller share of the start shows the key
// exactly) and the gap below the duration at a hand-over.
inline constexpr float kFixedStep = 1.0f / 64.0f;
// Scale of 12-bit translation fields of bit-packed frames: quarter units
// (+-512 cm, as the 16-bit fields).
inline constexpr float kTwelveBitTranslationScale = 0.25f;
// Phase rounding at 50 Hz: phase = trunc(phase x scale + step) x step, the
// nearest half tick (a data frame is two ticks). roundScale is also the y
// tolerance (two centimetres) of VecDiffersBeyondTolerance.
inline constexpr float kRoundScale = 2.0f;
inline constexpr float kRoundStep = 0.5f;
// The end of a switch-at-end transition (duration exactly 1.0) at 50 Hz, and
// the longest translation that counts as a jump: one data frame.
inline constexpr float kEndLimit = 2.0f;

// Angles: the principal range and the period (radians).
inline constexpr float kAngleMax = std::numbers::pi_v<float>;
inline constexpr float kAngleMin = -std::numbers::pi_v<float>;
inline constexpr float kAnglePeriodMotion = 2.0f * std::numbers::pi_v<float>;
// One binary-angle step in radians.
inline constexpr float kAngleUnit = float(2.0 * std::numbers::pi / 65536.0);
// The share of the x angle that key mode 2 gives the forearm twist bones.
inline constexpr float kTwistShare = 0.5f;
// The weight kind 7 uses instead of a weight below kFixedStep: the key.
inline constexpr float kKind7MinWeight = 0.0f;
// The band in which a probe direction lies on the x axis, and the z of the
// second probe vector.
inline constexpr float kFlatLow = -1.0e-5f;
inline constexpr float kFlatHigh = 1.0e-5f;
inline constexpr float kAxisZ = -1.0f;

// The root joint's frame: the fixed turns about z before and after a turn
// about the vertical axis (the root bone points along x), and the heading's
// range.
inline constexpr float kJointFrameAngleA = std::numbers::pi_v<float> / 2.0f;
inline constexpr float kJointFrameAngleB = -std::numbers::pi_v<float> / 2.0f;
inline constexpr float kHeadingMin = -std::numbers::pi_v<float>;
inline constexpr float kHeadingMax = std::numbers::pi_v<float>;
inline constexpr float kHeadingPeriod = 2.0f * std::numbers::pi_v<float>;

// The motion pause: actions 20500 .. 21499 (low 15 bits) hold the motion of
// an object whose `motionMode` is 0.
inline constexpr int32_t kMotionPauseFirst = 20500;
inline constexpr int32_t kMotionPauseLast = 21499;

// ---------------------------------------------------------------------------
// Motion data ('MoDt').

// Bit widths of bit-packed frames at construction.
inline constexpr int32_t kTranslationBitsDefault = 12;
inline constexpr int32_t kRotationBitsDefault = 12;
inline constexpr int32_t kNarrowBitsBDefault = 8;
inline constexpr int32_t kNarrowBitsADefault = 7;

// A motion-data frame index is half the motion time.
inline constexpr float kHalfRate = 0.5f;
// One motion-data frame in motion time: the modulus of the 50 Hz path.
inline constexpr float kPeriodTwo = 2.0f;
// Snapping of the motion time at 50 and 25 Hz: time = trunc(time x scale +
// step) x step, down to a twentieth of a tick, the added step being the
// tolerance that keeps a sum just below a grid point on it. The grid divides
// the frame steps of both rates (1.2 and 2.4 ticks), so the snapped clock
// keeps the display's pace and always lands on the same times; a coarser
// grid (half ticks) would turn every 1.2-tick step into a whole tick.
inline constexpr float kSnapScale = 20.0f;
inline constexpr float kSnapStep = 0.05f;
// The game data's snap step of AdvanceMotionClock (the same grid: its scale
// is kSnapScale).
inline constexpr float kClockSnapStep = 0.05f;
// Look-ahead bias of the 50 Hz path (half the snap grid), so that a step
// landing on a frame boundary takes the next frame and a snapped time never
// meets a threshold that the bias offsets.
inline constexpr float kLookAheadBias = 0.025f;
// A script run that answers 0 repeats the step's pass; at speed 0 it would
// repeat for ever. A step makes at most this many repeats.
inline constexpr int32_t kMaxScriptRestarts = 8;
// The height argument of FloatKernelQ that keeps the height.
inline constexpr float kNoHeight = -9999.0f;
// The game-wide motion pace between events (`phaseRate`'s unit value).
inline constexpr float kPhaseRateUnit = 1.0f;

// Selector of the script event that makes the 50 Hz path play frame 1.
inline constexpr uint8_t kScriptEventRestartFrame = 82;
// Item code that ItemGroupHasCode52 looks for.
inline constexpr uint8_t kItemCode52 = 0x52;

// ---------------------------------------------------------------------------
// Actor motion state.

// `poseFloatB` after a reset: the unit pose scale.
inline constexpr float kRestPoseFloat = 1.0f;
inline constexpr int32_t kActorSizeWordReset = 128;
