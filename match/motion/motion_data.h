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

#include "engine/math/math_types.h"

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
// The first of the deep request states, whose ramp takes the second row of
// ramp terms; at this state itself the ramp factor is kDeepRampFactor.
inline constexpr uint8_t kRequestStateDeepRamp = 5;
// The two rows of ramp terms of the height ramp (the two floats a row keeps
// at bytes 40 and 44): heights in world units by which a ramped body sinks;
// the second row (request states kRequestStateDeepRamp and above) sinks
// twice as far.
struct HeightRampRow {
  float termA;
  float termB;
};
inline constexpr HeightRampRow kHeightRampRows[2] = {{2.0f, 3.0f}, {4.0f, 6.0f}};
// The ramp factor of request state kRequestStateDeepRamp (the only entry
// read): the full ramp.
inline constexpr float kDeepRampFactor = 1.0f;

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
enum JointKind : uint8_t {
  kJointAboutY = 2,
  kJointAboutXY = 3,
  kJointAboutZ = 4,
  kJointAboutYZ = 6,
  kJointFree = 7,
  kJointCompactY = 10,
  kJointCompactYZ = 14,
  kJointAboutXYZ = 23,
};
inline constexpr uint8_t kJointKindTable[kMoHoJointCount] = {
    23, 23, 23, 23, 23,  // hips, spine, spine1, neck, head
    6,  7,  3,  4,       // left shoulder, arm, forearm, hand
    6,  7,  3,  4,       // right shoulder, arm, forearm, hand
    7,  2,  23, 10,      // left thigh, knee, ankle, toe
    7,  2,  23, 10,      // right thigh, knee, ankle, toe
};
// The neck joint (index 3 of the table above): the one joint an all-joint
// bit-packed frame leaves out when the stream says so (omitNeckJoint).
inline constexpr int32_t kNeckJoint = 3;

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
// The y tolerance (two centimetres) of VecDiffersBeyondTolerance.
inline constexpr float kRoundScale = 2.0f;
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
inline constexpr float kSessionResetMinWeight = 0.0f;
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
// Rounding of the joint phases at 50 and 25 Hz: phase = trunc(phase x scale
// + step) x step on the motion clock's grid, so that a joint keeps the
// clock's pace (a grid of half ticks would turn each 1.2-tick step into one
// tick and play the joints at five sixths of the clock's speed).
inline constexpr float kPhaseSnapScale = kSnapScale;
inline constexpr float kPhaseSnapStep = kSnapStep;
// Look-ahead bias of the 50 Hz path (half the snap grid), so that a step
// landing on a frame boundary takes the next frame and a snapped time never
// meets a threshold that the bias offsets.
inline constexpr float kLookAheadBias = 0.025f;
// A script run that answers 0 repeats the step's pass; at speed 0 it would
// repeat for ever. A step makes at most this many repeats.
inline constexpr int32_t kMaxScriptRestarts = 8;
// The 50 Hz path plays again, on later steps, the frames whose keys found a
// joint's pending slot taken. It goes back at most this many frames behind
// the frame it plays (a joint lags by one or two frames at 25 Hz), so that a
// slot that never frees cannot make every step replay the whole motion.
inline constexpr int32_t kMaxCatchUpFrames = 4;
// The height argument of FloatKernelQ that keeps the height.
inline constexpr float kNoHeight = -9999.0f;
// The game-wide motion pace between events (`phaseRate`'s unit value).
inline constexpr float kPhaseRateUnit = 1.0f;

// Selector of the script event that makes the 50 Hz path play frame 1; the
// item code (0x52) that ItemGroupHasRestartFrameItem looks for in a group of items.
inline constexpr uint8_t kScriptEventRestartFrame = 82;

// ---------------------------------------------------------------------------
// Actor motion state.

// `poseFloatB` after a reset: the unit pose scale.
inline constexpr float kRestPoseFloat = 1.0f;
inline constexpr int32_t kActorSizeWordReset = 128;

// ---------------------------------------------------------------------------
// Figure reactions ('AUEM').

// The dispatcher's share scales: a record's percentage of a candidate count
// times kReactionShareScaleA is the first share, its second percentage times
// kReactionShareScaleB the second (which the second limit subtracts).
inline constexpr float kReactionShareScaleA = 0.01f;
inline constexpr float kReactionShareScaleB = 0.01f;
// The dispatcher's reload: its body runs on every fifth tick.
inline constexpr int32_t kReactionDispatchReload = 4;
// The update's countdown reload.
inline constexpr int32_t kReactionUpdateReload = 120;
// Frames of the random delay of a pending change: a byte modulo this.
inline constexpr int32_t kReactionDelayModulus = 60;

// ---------------------------------------------------------------------------
// Motion float routines.

// The one-period angle wrap (radians): above kAngleWrapHigh one period is
// subtracted, below kAngleWrapLow one is added.
inline constexpr float kAngleWrapHigh = std::numbers::pi_v<float>;
inline constexpr float kAngleWrapLow = -std::numbers::pi_v<float>;
inline constexpr float kAngleWrapPeriod = 2.0f * std::numbers::pi_v<float>;
// SelectActorFloatByPosition: half the width of the square about the ring's
// centre inside which an actor counts as central (centimetres), and the
// height answered there.
inline constexpr float kCentreHalfWidth = 250.0f;
inline constexpr float kCentreIdleHeight = 0.0f;

// ---------------------------------------------------------------------------
// Paired actions.

// Pairing category codes by the category byte of the initiator's contact
// input (its third byte); bytes past the table give code 0.
inline constexpr uint32_t kPairCategoryCount = 8;
inline constexpr int32_t kPairCategoryTable[kPairCategoryCount] = {0, 1, 2, 3, 4, 5, 6, 7};
// The key table and the pairing id chosen for each key. Category 0 is the
// plain contact (a contact kind of 0, what the attack test's shape contact
// gives): an action whose records hold its pairing id pairs on it.
inline constexpr int32_t kPairTableSize = 6;
inline constexpr int32_t kPairKeyTable[kPairTableSize] = {0, 1, 2, 3, 4, 5};
inline constexpr int32_t kPairIdTable[kPairTableSize] = {30, 31, 32, 33, 34, 35};
// The two pairing kinds asked of the action records, and the id used when
// no choice was made.
inline constexpr int32_t kPairKindA = 20;
inline constexpr int32_t kPairKindB = 22;
inline constexpr int32_t kPairDefaultId = 10;
// Largest difference of the two actors' heights (centimetres).
inline constexpr float kPairHeightGapLimit = 30.0f;
// Angle units a turn: the front test keeps the low 12 bits of the relative
// yaw in these units; the front sector is below kPairFrontLow or above
// kPairFrontHigh (a quarter turn less a sixteenth each side).
inline constexpr float kPairAngleScale = 4096.0f / (2.0f * std::numbers::pi_v<float>);
inline constexpr uint32_t kPairFrontLow = 768;
inline constexpr uint32_t kPairFrontHigh = 3328;

// ---------------------------------------------------------------------------
// Rope holds ('gRAT').

inline constexpr int32_t kRopeHoldSlots = 6;
// The body point of each slot (slots 0/1 and 2/3 are left/right pairs): the
// skeleton's bone names.
inline constexpr const char* kRopeHoldBodyPoints[kRopeHoldSlots] = {
    "LeftHand", "RightHand", "LeftForeArm", "RightForeArm", "Spine1", "Hips"};
// Each slot's contact point in its body point's frame (w = 1).
// In the ring's units (world centimetres, match/ring_data.h): the palm a
// few centimetres off the hand's bone, the forearm's and the body's outside.
inline constexpr float kRopeHoldOffsets[kRopeHoldSlots][3] = {{4.0f, 2.0f, 0.0f},  {4.0f, -2.0f, 0.0f},
                                                              {6.0f, 0.0f, 6.0f},  {6.0f, 0.0f, 6.0f},
                                                              {0.0f, 0.0f, 12.0f}, {10.0f, 0.0f, 0.0f}};
// Vertical step from one rope to the next one down (centimetres: three
// ropes from the top rope's height down to half of it; y grows downward,
// so a lower rope's y is larger), and the bias added before the level of a
// point is truncated.
inline constexpr float kRopeLevelSpacing = -30.0f;
inline constexpr float kRopeLevelBias = 0.5f;

// ---------------------------------------------------------------------------
// One-shot motions ('MotP').

// The action an actor returns to after a one-shot motion.
inline constexpr int32_t kStandbyActionId = 1777;
// Frames held once the transition test passed (the eleventh frame ends it).
inline constexpr int32_t kOneShotHoldFrames = 10;
// Motion time (60 Hz ticks) a data frame of the motion lasts: the
// transition test compares the time with this times the record's count.
inline constexpr float kOneShotLengthFactor = 2.0f;

// ---------------------------------------------------------------------------
// Stage display: point groups and the mirrored point set.

inline constexpr int32_t kPointGroups = 20;
inline constexpr int32_t kPointsPerGroup = 512;
// The projected-sphere test: the radius factor, the height taken off a
// point before its projection (centimetres), the nearest w a point is
// tested at, and the screen bounds (clip space, -1..1).
inline constexpr float kPointRadiusFactor = 1.0f;
inline constexpr float kPointYOffset = 0.0f;
inline constexpr float kPointNear = 10.0f;
inline constexpr float kScreenLow = -1.0f;
inline constexpr float kScreenHigh = 1.0f;
// Detail distances: from the current view record's detail float,
// t = clamp((v - kDetailViewBase) x kDetailViewScale, 0, 1) adds
// t x kDetailOffsetScale to both distances. The near class is w below
// base + step x kPointClassFactor.
inline constexpr float kDetailViewBase = 0.0f;
inline constexpr float kDetailViewScale = 0.0f;
inline constexpr float kDetailOffsetScale = 0.0f;
inline constexpr float kDetailBaseDistance = 1500.0f;
inline constexpr float kDetailStepDistance = 2500.0f;
inline constexpr float kPointClassFactor = 1.0f;
// The placement yaw to a direction code: ((yaw x scale - bias) + offset) x
// angle scale, low 16 bits, then the top 7 bits of those.
inline constexpr float kPlacementYawScale = 1.0f;
inline constexpr float kPlacementYawBias = 0.0f;
inline constexpr float kPlacementYawOffset = 0.0f;
inline constexpr float kPlacementYawAngleScale = 65536.0f / (2.0f * std::numbers::pi_v<float>);
// The mirrored point set: up to 128 spheres, each tested at its place and
// at its mirror image across x = 0; the near limit less the radius and the
// horizontal screen bounds.
inline constexpr int32_t kAcpsSpheres = 128;
inline constexpr float kAcpsNear = 10.0f;
inline constexpr float kAcpsLeft = -1.0f;
inline constexpr float kAcpsRight = 1.0f;

// ---------------------------------------------------------------------------
// The presented actor's camera rig (front end).

inline constexpr float kRigFieldOfView = 0.8f;  // radians
// Pitch: at or above the upper threshold it becomes the upper value, at or
// below the lower threshold the lower value. Yaw is wrapped once a call.
inline constexpr float kRigPitchUpperThreshold = 1.2f;
inline constexpr float kRigPitchUpperValue = 1.19f;
inline constexpr float kRigPitchLowerThreshold = -1.2f;
inline constexpr float kRigPitchLowerValue = -1.19f;
inline constexpr float kRigYawLow = -std::numbers::pi_v<float>;
inline constexpr float kRigYawHigh = std::numbers::pi_v<float>;
inline constexpr float kRigFullTurn = 2.0f * std::numbers::pi_v<float>;
// Per-frame speeds: box mode moves the box parameter (0..1), free mode the
// eye (centimetres); the yaw steps (radians) of the two turn buttons.
inline constexpr float kRigBoxSpeedA = 0.01f;
inline constexpr float kRigBoxSpeedB = 0.01f;
inline constexpr float kRigFreeSpeedA = 2.0f;
inline constexpr float kRigFreeSpeedB = 2.0f;
inline constexpr float kRigYawStepA = 0.03f;
inline constexpr float kRigYawStepB = -0.03f;
// The free z offset's dolly limits, the default depth band and its margins.
inline constexpr float kRigDollyLow = -150.0f;
inline constexpr float kRigDollyHigh = 150.0f;
inline constexpr float kRigDepthLower = 100.0f;
inline constexpr float kRigDepthUpper = 400.0f;
inline constexpr float kRigBandUpperMargin = 50.0f;
inline constexpr float kRigBandLowerMargin = 50.0f;
// The bone whose height lifts a preset with its height flag set.
inline constexpr const char* kRigReferenceBone = "Head";

// Camera presets, native values. A free preset: height flag, position,
// orbit angles (pitch, yaw, third), offset minimum and maximum. A box
// preset: height flag, box minimum and maximum, orbit angles, starting box
// parameter.
struct FreeCameraPreset {
  uint32_t heightFlag;
  float position[3];
  float angles[3];
  float offsetMin[3];
  float offsetMax[3];
};
struct BoxCameraPreset {
  uint32_t heightFlag;
  float boxMin[3];
  float boxMax[3];
  float angles[3];
  float start[3];
};
inline constexpr int32_t kFreeCameraPresets = 4;
// Index 0: the display selector 1 (4:3) tables; index 1: the others.
inline constexpr FreeCameraPreset kFreeCameraPresetTables[2][kFreeCameraPresets] = {
    {{0, {0.0f, 120.0f, -300.0f}, {0.1f, 0.0f, 0.0f}, {-50.0f, -30.0f, -150.0f}, {50.0f, 30.0f, 150.0f}},
     {1, {0.0f, 0.0f, -200.0f}, {0.0f, 0.0f, 0.0f}, {-40.0f, -20.0f, -100.0f}, {40.0f, 20.0f, 100.0f}},
     {0, {80.0f, 100.0f, -250.0f}, {0.05f, -0.3f, 0.0f}, {-50.0f, -30.0f, -150.0f}, {50.0f, 30.0f, 150.0f}},
     {1, {-80.0f, 0.0f, -250.0f}, {0.05f, 0.3f, 0.0f}, {-50.0f, -30.0f, -150.0f}, {50.0f, 30.0f, 150.0f}}},
    {{0, {0.0f, 130.0f, -320.0f}, {0.1f, 0.0f, 0.0f}, {-60.0f, -30.0f, -150.0f}, {60.0f, 30.0f, 150.0f}},
     {1, {0.0f, 0.0f, -220.0f}, {0.0f, 0.0f, 0.0f}, {-50.0f, -20.0f, -100.0f}, {50.0f, 20.0f, 100.0f}},
     {0, {90.0f, 100.0f, -260.0f}, {0.05f, -0.3f, 0.0f}, {-60.0f, -30.0f, -150.0f}, {60.0f, 30.0f, 150.0f}},
     {1, {-90.0f, 0.0f, -260.0f}, {0.05f, 0.3f, 0.0f}, {-60.0f, -30.0f, -150.0f}, {60.0f, 30.0f, 150.0f}}}};
inline constexpr BoxCameraPreset kBoxCameraPresetTables[2][1] = {
    {{0, {-100.0f, 80.0f, -350.0f}, {100.0f, 180.0f, -250.0f}, {0.1f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}}},
    {{0, {-120.0f, 80.0f, -360.0f}, {120.0f, 180.0f, -260.0f}, {0.1f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}}}};

// ---------------------------------------------------------------------------
// Stage display base ('C3DD'): instance placement, aim and visibility.

// The turn of an instance toward a point: ((yaw + offset) x scale) to 16
// bits, whose top 7 bits are the direction code.
inline constexpr float kInstanceYawOffset = 0.0f;
inline constexpr float kInstanceAngleScale = 65536.0f / (2.0f * std::numbers::pi_v<float>);
// Secondary instances are mirrored by this factor on row 0's y and z terms.
inline constexpr float kInstanceMirror = 1.0f;
// The visibility test of an instance: its radius factor, the height taken
// off its position, the near distance's scale while the near switch is on,
// and the screen bounds.
inline constexpr float kInstanceRadius = 60.0f;
inline constexpr float kInstanceYOffset = 0.0f;
inline constexpr float kInstanceNearScale = 0.5f;
inline constexpr float kInstanceNodeLeft = -1.0f;
inline constexpr float kInstanceNodeRight = 1.0f;
inline constexpr float kStageDefaultNearDistance = 10.0f;
// The point each instance keeps its yaw and offset toward at placement.
inline constexpr Vector4 kStageReferencePoint{0.0f, 0.0f, 0.0f, 1.0f};

// The scale range of every primary slot's instances.
inline constexpr float kStageSlotScaleMin = 0.9f;
inline constexpr float kStageSlotScaleMax = 1.1f;
