// Values of the ring, the ropes and the match camera that live in the
// title's data image, chosen here with their reasons; tests read them from
// this header.
#pragma once

#include <array>
#include <cstdint>
#include <numbers>

#include "engine/foundation/static_tables_data.h"

// The span of a ring side that the rope fading treats as one side; the
// condition's regeneration boost in the 2800s is the same constant.
inline constexpr float kSideSpan = 2.0f;

// --- ring geometry ---------------------------------------------------------
// The ring's lengths are world centimetres, as the fighters' places and
// bones are (engine/foundation/static_tables_data.h holds its base values).
// Half the ring's width: the distance of a rope side from the centre.
inline constexpr float kRingHalfSize = kRingHalfWidth * kRingRopeSpacing;
// The rope height: base - scale x 0 (the ring's rope height).
inline constexpr float kRopeHeightBase = kRingRopeHeight;
inline constexpr float kRopeHeightScale = 0.5f;

// --- rope layout ---------------------------------------------------------------
// The fill values of a node record (w and the zero vectors).
inline constexpr float kRopeFillP = 1.0f;
inline constexpr float kRopeFillQ = 0.0f;
// Node j of a side lies at G - j x G x K: 24 nodes from one corner to the other.
inline constexpr float kRopeStepFactor = 2.0f / 23.0f;
// The corner posts stand at the ring's corners.
inline constexpr float kRopeCornerA = kRingHalfSize;
inline constexpr float kRopeCornerB = -kRingHalfSize;
// Rest lengths: the rope links at their laid-out length, the post links at
// half of it.
inline constexpr float kRopeLinkRestFactor = 1.0f;
inline constexpr float kPostLinkRestFactor = 0.5f;
inline constexpr float kRopeBlockTuning = 0.9f;  // the layout's build float F
inline constexpr float kRopeNodeScale = 1.0f;    // scale of a set node's offset vector
inline constexpr int32_t kRopeStepCount = 60;

// --- ring sides ------------------------------------------------------------------
inline constexpr float kQuarterTurn = std::numbers::pi_v<float> * 0.5f;
// A heading is wrapped into -pi..pi by a full turn.
inline constexpr float kSideAngleMax = std::numbers::pi_v<float>;
inline constexpr float kSideAngleMin = -std::numbers::pi_v<float>;
inline constexpr float kSideFullTurn = std::numbers::pi_v<float> * 2.0f;
// Turns the contact position into a rounding to the nearest node.
inline constexpr float kCentreFactor = 0.5f;

// --- play area -------------------------------------------------------------------
// The range starts inverted so that the first actor sets both ends.
inline constexpr float kPlayAreaRangeLow = 1.0e9f;
inline constexpr float kPlayAreaRangeHigh = -1.0e9f;
inline constexpr float kPlayAreaHalf = 0.5f;
// The centre closes a tenth of its distance to the midpoint per frame.
inline constexpr float kPlayAreaFollowRate = 0.1f;
// The centre follows while the far fighter stays within this distance
// (world centimetres, as the fighters' places).
inline constexpr float kPlayAreaFollowLimit = 400.0f;
// Half the play area's width: the ring's half (250) and a little room.
inline constexpr float kPlayAreaHalfWidth = 260.0f;

// --- the match camera ------------------------------------------------------------
inline constexpr float kCamReferenceHeight = 1.0f;
// y grows downward (the floor is y 0, heights above it negative): a
// negative pitch lifts the eye above the fighters' centre and looks down
// onto the ring.
inline constexpr float kCamInitialPitch = -0.25f;  // radians down onto the ring
inline constexpr float kCamCloseFov = 0.9f;        // close-up field of view
inline constexpr float kCamOrbitResetFloat = 0.0f;
inline constexpr float kCamModeYaw[4] = {0.0f, 0.0f, 1.5707964f, 3.1415927f};
// The camera's lengths are world centimetres, as the fighters' places are.
inline constexpr float kCamDistanceThreshold = 200.0f;  // fighters farther apart pull back
inline constexpr float kCamBandHalfWidth = 25.0f;       // hysteresis around the threshold
inline constexpr float kCamHalf = 0.5f;
inline constexpr float kCamMoveThreshold = 0.2f;  // stored fighter points move in larger steps
// A fighter's feet and head as framed: a point below the floor (y above 0)
// is framed at the floor.
inline constexpr float kCamBaseHeightLimit = 0.0f;
inline constexpr float kCamTopHeightLimit = 0.0f;
inline constexpr float kCamCentreDrop = 20.0f;
inline constexpr float kCamFighterRadius = 100.0f;  // a fighter's framed sphere
inline constexpr float kCamDistancePerRadius = 3.0f;
inline constexpr float kCamDeadZone = 0.1f;     // yaw changes below it are not followed
inline constexpr float kCamYawTurnRate = 0.1f;  // fraction of the remaining angle per frame
// The tuning blocks: pitch slope (radians a centimetre: a twentieth of a
// radian a metre, the eye rising as the fighters part), pitch rate, rope
// pitch, lowest pitch (the steepest look down), fov rate, fov target,
// unused, largest orbit distance (centimetres).
inline constexpr float kCamNormalBlock[8] = {-0.0005f, 0.01f, 0.0f, -0.6f, 0.01f, 1.1f, 0.0f, 1200.0f};
inline constexpr float kCamRopeBlock[8] = {0.0f, 0.02f, -0.35f, -0.6f, 0.02f, 0.8f, 0.0f, 250.0f};
inline constexpr float kCamOrbitDirection[4] = {0.0f, 0.0f, 1.0f, 0.0f};
inline constexpr float kCamUp[4] = {0.0f, 1.0f, 0.0f, 0.0f};
inline constexpr float kCamQuickBlend = 2.0f;
inline constexpr float kCamReactionBlend = 0.5f;
inline constexpr float kCamOutwardRate = 0.2f;
inline constexpr float kCamInwardRate = 0.1f;
inline constexpr float kCamInitialNear = 1.0e6f;
inline constexpr float kCamInitialFar = 0.0f;
// The actors' depth range reaches half a metre before the nearest tracked
// point and behind the farthest: the fighters' bodies and reach around it.
inline constexpr float kCamNearMargin = 50.0f;
inline constexpr float kCamFarMargin = 50.0f;
inline constexpr float kCamEyeShakeGain = 0.05f;
inline constexpr float kCamRotationGain = 0.01f;
inline constexpr float kCamRotationGainY = 1.0f;
inline constexpr float kCamRotationGainZ = 0.5f;
inline constexpr float kCamOffsetThreshold = 0.0001f;
inline constexpr float kCamScreenOffsetGain = 0.01f;
inline constexpr float kCamReactionWeightStep = 0.05f;
// A zoom dollies the eye to a metre behind the fighters' centre: the rope
// framing's orbit (kCamRopeBlock[7]) pushed in to a fighter's framed radius.
inline constexpr float kCamDefaultDolly = 100.0f;
inline constexpr float kCamDefaultAttack = 0.1f;
// The debug log names the camera's view every this many fight frames.
inline constexpr int32_t kCamViewNoteFrames = 60;
inline constexpr float kCamAngleUnit = 3.1415927f / 32768.0f;  // 16-bit angle list units
inline constexpr float kCamHalfTurn = 3.1415927f;
inline constexpr float kCamFullTurn = 6.2831855f;
inline constexpr int32_t kShakeCurveSteps = 99;
// The shake pattern bytes (low two bits used): a fixed walk.
inline constexpr std::array<uint8_t, 256> MakeShakePattern() {
  std::array<uint8_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) t[i] = uint8_t((i * 37u + 11u) & 0xFF);
  return t;
}
inline constexpr std::array<uint8_t, 256> kShakePattern = MakeShakePattern();

// --- ring and rope models ----------------------------------------------------------
inline constexpr const char* kRingJointName = "ring_top";
// Rope joints are named by this prefix and a two-character 1-based index.
inline constexpr const char* kRopeJointPrefix = "rope";
inline constexpr int32_t kDefaultNodesPerSide = 17;
inline constexpr int32_t kRopeJointNameLimit = 128;
// The rope span between two corners and the posts' share of it.
inline constexpr float kRopeSpan = 2.0f * kRingHalfSize;
inline constexpr float kRopePostAllowance = 30.0f;  // a corner post and its pad at each end
inline constexpr float kRopeModelAuxParam = 1.0f;   // the models' `auxParam` after the joint search
// The ring's settle value once it has settled; the heap its motions restart on.
inline constexpr float kRingSettleDefault = 1.0f;
inline constexpr uint32_t kRingMotionHeap = 10;

// --- rope visibility and fading ----------------------------------------------------
// The outline triangles hang from the post height down to the apron, so that
// they face into the ring: a side faces a camera inside it and turns its back
// on a camera outside it, whose view it would block.
inline constexpr float kOutlineBaseHeight = kRingPostHeight;  // c_B: the triangles' base, the posts' top
inline constexpr float kOutlineApexHeight = 0.0f;             // c_C: their apex
inline constexpr float kFacingLimit = -1.0f;                  // lower clamp of the cosines
inline constexpr float kNearSideAngle = 1.0f;                 // radians
// A side (or corner) is hidden while the camera stands within two metres of
// its probe point and does not look toward it: it would fill the picture's
// edge.
inline constexpr float kNearSideDistance = 200.0f;
inline constexpr float kNearCornerAngle = 1.0f;
inline constexpr float kNearCornerDistance = 200.0f;
// The near test's probe points sit at the top rope's height, on the side
// (or at the corner) they test: side 0 lies at -z (its outline's), so its
// probe half a rope span back from the centre, and corner 0 where sides 0
// and 1 meet (-x, -z), the way its direction points.
inline constexpr float kSideProbeHeight = kRingRopeHeight;
inline constexpr float kSideProbeFactor = -0.5f;
inline constexpr float kFadeStepUp = 0.1f;
inline constexpr float kFadeStepDown = 0.05f;
// A side model below this fade is not drawn; fade x this is its opacity.
inline constexpr float kSideMinimumFade = 0.02f;
inline constexpr float kSideOpacityFactor = 1.0f;
// Registry ids of the rope and ring draw materials.
inline constexpr uint32_t kRopeMaterialIdA = 32;
inline constexpr uint32_t kRopeMaterialIdB = 31;
// The ring model's joint sits this far below the settle value; neighbouring
// corner models turn by a quarter turn.
inline constexpr float kRingJointDrop = 0.0f;
inline constexpr float kCornerAngleStep = kQuarterTurn;
// The render-state pair the ring draws with.
inline constexpr uint32_t kRingStatePairA = 16;
inline constexpr uint32_t kRingStatePairB = 112;
inline constexpr uint32_t kRingStatePairPreset = 64;
inline constexpr uint32_t kRingMaterialIdA = 30;
inline constexpr uint32_t kRingMaterialIdB = 31;
// The projected ropes: their joints lie flat on the apron (height, the
// second diagonal element), shifted per model by an offset times the scale:
// a centimetre above the floor, ten centimetres out from their rope.
inline constexpr float kProjectionHeight = 1.0f;
inline constexpr float kProjectionDiagonal = 0.0f;
inline constexpr float kProjectionOffsets[4][2] = {
    {0.0f, -10.0f}, {-10.0f, 0.0f}, {0.0f, 10.0f}, {10.0f, 0.0f}};
inline constexpr float kProjectionScale = 1.0f;
