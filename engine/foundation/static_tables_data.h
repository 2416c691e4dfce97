// Constants of the game image that the static initialisers copy into the
// global tables. Chosen once here; tests read them from here.
#pragma once

#include <cstdint>

// Half-size of the unit square whose corners SquareCorners holds.
inline constexpr float kSquareCornerHalfSize = 0.5f;

// Node names of the 51 bone slots of the actor models, by slot.
inline constexpr const char* kBoneSlotNameTexts[51] = {
    "hips",   "spine",     "spine1",   "spine2",    "neck",     "head",       "head_end", "shoulder_l",
    "arm_l",  "forearm_l", "hand_l",   "fingers_l", "thumb_l",  "shoulder_r", "arm_r",    "forearm_r",
    "hand_r", "fingers_r", "thumb_r",  "upleg_l",   "leg_l",    "foot_l",     "toe_l",    "upleg_r",
    "leg_r",  "foot_r",    "toe_r",    "jaw",       "eye_l",    "eye_r",      "brow_l",   "brow_r",
    "mouth",  "chest",     "belly",    "glove_l",   "glove_r",  "shoe_l",     "shoe_r",   "trunks",
    "belt",   "hair",      "hair_end", "cape",      "cape_end", "elbow_l",    "elbow_r",  "knee_l",
    "knee_r", "wrist_l",   "wrist_r",
};
// Entries 0 and 2 of FixedNames (entry 1 comes from another initialiser).
inline constexpr const char* kFixedCameraName = "camera";
inline constexpr const char* kFixedTargetName = "target";
inline constexpr const char* kFixedLightName = "light";
// The twelve names of RoundNameTable, by index.
inline constexpr const char* kRoundNameTexts[12] = {
    "round1", "round2", "round3", "round4",  "round5",  "round6",
    "round7", "round8", "round9", "round10", "round11", "round12",
};
// Motion names: the motion tasks read entry i as "motion" with its number.
inline constexpr uint32_t kMotionNameCount = 193;
inline constexpr char kMotionNameFormat[] = "motion%03u";
inline constexpr const char* kDrawingNameTexts[8] = {"line", "box",   "sphere", "cross",
                                                     "grid", "arrow", "circle", "text"};
inline constexpr const char* kCommandNameText = "command";

// Ring base values and constants: the ring's half-width a0, the rope
// height a1, the post height a2, the rope spacing k1, the apron factor k2,
// the post inset k3 and the floor offset k4; the rope value of the rope block.
// The lengths (a0, a1, a2, k3, k4) are world centimetres, as the fighters'
// places and bones are: a ring of 500 cm between the ropes, the top rope at
// the chest of a fighter about 180 cm tall; k1 and k2 are plain factors.
// The world's y grows downward (the floor is 0): the heights are negative.
inline constexpr float kRingHalfWidth = 250.0f;
inline constexpr float kRingRopeHeight = -120.0f;
inline constexpr float kRingPostHeight = -160.0f;
inline constexpr float kRingRopeSpacing = 1.0f;
inline constexpr float kRingApronFactor = 1.25f;
inline constexpr float kRingPostInset = 15.0f;
inline constexpr float kRingFloorOffset = 10.0f;
inline constexpr float kRopeValue = 0.35f;
// The in-game flow constant copied into its two blocks.
inline constexpr uint32_t kFlowConstant = 60;
