// The named joints of the motion blender: 33 joint names with their named
// slot (0..32) and blend group (0..6). Names are this port's skeleton
// naming; groups: 0 hips and spine, 1 head and neck, 2 left arm, 3 right
// arm, 4 left leg, 5 right leg, 6 hands' fingers and the tail joints.
#pragma once

#include <cstdint>

struct JointGroupEntry {
  char name[16];
  int32_t slot;
  int32_t group;
};

inline constexpr int32_t kJointGroupSlots = 33;
inline constexpr int32_t kNoJointSlot = 33;  // a name outside the table
inline constexpr int32_t kOtherJointGroup = 7;

inline constexpr JointGroupEntry kJointGroupTable[kJointGroupSlots] = {
    {"Hips", 0, 0},       {"Spine", 1, 0},     {"Spine1", 2, 0},    {"Spine2", 3, 0},   {"Neck", 4, 1},
    {"Head", 5, 1},       {"LShoulder", 6, 2}, {"LArm", 7, 2},      {"LForeArm", 8, 2}, {"LHand", 9, 2},
    {"RShoulder", 10, 3}, {"RArm", 11, 3},     {"RForeArm", 12, 3}, {"RHand", 13, 3},   {"LUpLeg", 14, 4},
    {"LLeg", 15, 4},      {"LFoot", 16, 4},    {"LToe", 17, 4},     {"RUpLeg", 18, 5},  {"RLeg", 19, 5},
    {"RFoot", 20, 5},     {"RToe", 21, 5},     {"LThumb", 22, 6},   {"LIndex", 23, 6},  {"LMiddle", 24, 6},
    {"RThumb", 25, 6},    {"RIndex", 26, 6},   {"RMiddle", 27, 6},  {"Jaw", 28, 1},     {"LEye", 29, 1},
    {"REye", 30, 1},      {"Tail", 31, 6},     {"Tail1", 32, 6},
};
