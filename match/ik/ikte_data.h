// Constants and joint tables of the limb solver. Joint names follow the
// skeleton naming of the motion blender's joint group table
// (match/motion/joint_group_data.h); named slots are that table's slots.
// Chains: 0 left arm, 1 right arm, 2 left leg, 3 right leg, 4 head.
#pragma once

#include <cstdint>

inline constexpr int32_t kIkChains = 5;
inline constexpr int32_t kIkLimbChains = 4;
inline constexpr int32_t kIkPoseJoints = 20;
inline constexpr int32_t kIkChainEndJoints = 16;

// The blend time of an idle chain (any value at or above the clock's step).
inline constexpr float kIkBlendDefault = 1.0f;
// The law of cosines: |v|^2 = a^2 + b^2 + 2ab cos(bend).
inline constexpr float kIkCosineDenominator = 2.0f;
// One turn: added before the binary-angle conversion (its low 16 bits do not
// change) and the wrap step of the second bend.
inline constexpr float kIkAngleBias = 6.28318530717958647692f;
inline constexpr float kIkRadiansToAngle16 = 65536.0f / 6.28318530717958647692f;
inline constexpr float kIkHalfTurn = 3.14159265358979323846f;
inline constexpr float kIkWrapLow = -3.14159265358979323846f;
// The follow offset of modes 3 and 4: the height difference as is.
inline constexpr float kIkHeightDiffScale = 1.0f;
// Height request weights: the opponent's two joints averaged; a positive
// offset is kept at half, a negative one whole.
inline constexpr float kIkHeightWeightA = 0.5f;
inline constexpr float kIkHeightWeightB = 0.5f;
inline constexpr float kIkHeightReduceNeg = 0.0f;
// The 'CNSP' channels: a duration at or below this reports full progress.
inline constexpr float kCnspDurationThreshold = 0.0f;

// Pose joints 1..19 of the solver's pose blocks (entry 0 is the root) and
// the parent of each (entry 0 not read).
inline constexpr const char* kIkPoseJointKeys[kIkPoseJoints] = {
    nullptr,     "Hips", "Spine",    "Spine1", "Neck",   "Head", "LShoulder", "LArm",   "LForeArm", "LHand",
    "RShoulder", "RArm", "RForeArm", "RHand",  "LUpLeg", "LLeg", "LFoot",     "RUpLeg", "RLeg",     "RFoot"};
inline constexpr int32_t kIkPoseParentTable[kIkPoseJoints] = {0, 0,  1,  2,  3, 4,  3,  6, 7,  8,
                                                              3, 10, 11, 12, 1, 14, 15, 1, 17, 18};

// Per limb chain: names A and B (segment lengths from their offsets' x),
// C (the matrix of the root swing) and D (the matrix of the middle bend).
struct IkLimbKeys {
  const char* a;
  const char* b;
  const char* c;
  const char* d;
};
inline constexpr IkLimbKeys kIkLimbKeyTable[kIkLimbChains] = {
    {"LForeArm", "LHand", "LArm", "LForeArm"},
    {"RForeArm", "RHand", "RArm", "RForeArm"},
    {"LLeg", "LFoot", "LUpLeg", "LLeg"},
    {"RLeg", "RFoot", "RUpLeg", "RLeg"},
};
// Limb joints J0, J1, J2, three per chain (chains 2 and 3 used).
inline constexpr const char* kIkLimbJointKeys[12] = {"LArm",     "LForeArm", "LHand",  "RArm",
                                                     "RForeArm", "RHand",    "LUpLeg", "LLeg",
                                                     "LFoot",    "RUpLeg",   "RLeg",   "RFoot"};
// The end joints each chain shifts (entry 0 measured).
inline constexpr const char* kIkChainJointNames[kIkChains][2] = {
    {"LHand", nullptr}, {"RHand", nullptr}, {"LFoot", "LToe"}, {"RFoot", "RToe"}, {"Head", nullptr}};

// Named slots per chain: the default target, the pose joint of the live
// point, the 'CFLk' record (k: record k + 1), root / middle / end joints,
// the joints recomposed (ended by -1: the root and the middle joint; the
// chain's end joints follow by the measured shift) and the limb root of the
// second bend.
inline constexpr int32_t kIkChainEndSlot[kIkChains] = {9, 13, 16, 20, 5};
inline constexpr int32_t kIkChainPosePoint[kIkChains] = {9, 13, 16, 19, 5};
inline constexpr int32_t kIkChainCflkRecord[kIkLimbChains] = {2, 3, 0, 1};
inline constexpr int32_t kIkChainJointSlots[kIkLimbChains][3] = {
    {7, 8, 9}, {11, 12, 13}, {14, 15, 16}, {18, 19, 20}};
inline constexpr int32_t kIkChainRecomposeSlots[kIkLimbChains][5] = {
    {7, 8, -1, -1, -1}, {11, 12, -1, -1, -1}, {14, 15, -1, -1, -1}, {18, 19, -1, -1, -1}};
inline constexpr int32_t kIkLimbRootSlots[kIkLimbChains] = {7, 11, 14, 18};
// The blender slot of each limb's bone whose present place a limb-target
// command takes: the limb's end joint, the point the chain pulls.
inline constexpr int32_t kLimbBoneSlot[kIkLimbChains] = {9, 13, 16, 20};
// Request codes to chains, and the kinds of the height request to chains.
inline constexpr int32_t kIkChainCodeTable[kIkChains] = {0, 1, 2, 3, 4};
inline constexpr int32_t kIkChainSelectTable[kIkChains] = {4, 0, 1, 2, 3};
// The named slot of pose joints 1..19 (33: none).
inline constexpr int32_t kIkMotionPoseSlots[kIkPoseJoints - 1] = {0,  1,  2,  4,  5,  6,  7,  8,  9, 10,
                                                                  11, 12, 13, 14, 15, 16, 18, 19, 20};
