// Values of the fighter code that live in the title's read-only data. Each is
// chosen here once, with the reason for the choice; tests read them from
// this header.
#pragma once

#include <cstdint>

// The title data's float zero and one (vector defaults, reset values).
inline constexpr float kFloatZero = 0.0f;
inline constexpr float kFloatOne = 1.0f;

// Action request times on 50 Hz displays. Times count 60 Hz ticks and the
// frame step of a 50 Hz frame is 1.2 ticks: a request time is rounded to the
// nearest whole frame step (half a step added before the truncation), and a
// frame count becomes ticks at 60/50 ticks per frame.
inline constexpr float kFrameRoundingBias = 0.5f;
inline constexpr float kRefreshTimeScale = 1.2f;

// The fighter set-up's `pairValue`: the neutral factor, as no pairing has
// been measured yet.
inline constexpr float kPairDefault = 1.0f;

// Body level tests, in world units (centimetres; a fighter about 180 tall).
// The world's y grows downward (the floor is 0, heights above it negative),
// so the low-points test (every point's y below its line) holds for points
// raised above the line: a body lifted off its feet, its hips and feet more
// than 140 above its floor (height mode 0 the ground at 0, other modes the
// ring floor 100 up, mode 1 its own pose's height); a fighter standing or
// lying is not. The raised test's line (140 times the body scale, less 100
// in mode 0) lies under the floor with the heights negative: no pose on
// the floor reaches it, and the finishing actions' ids answer that test.
inline constexpr float kLowLineModeZero = -140.0f;        // `lowLineModeZero`
inline constexpr float kLowLineDefault = -240.0f;         // `lowLineDefault`: 140 above the ring floor
inline constexpr float kLowLineFloorMargin = 140.0f;      // `lowLineFloorMargin`: line = pose height - 140
inline constexpr float kRaisedLineFactor = 140.0f;        // `raisedLineFactor`: times the body scale
inline constexpr float kRaisedLineModeZeroDrop = 100.0f;  // `raisedLineModeZeroDrop`: the ring floor's height
inline constexpr float kFlatSpreadFactor = 30.0f;         // `flatSpreadFactor`: times the body scale
inline constexpr float kProbeLength = 25.0f;              // `probeLength`: the forward probe of point A

// The fighter set-up's bone table: {bone name, slot in `bonePointersA`, slot
// in `bonePointersB` or -1}, ended by a row whose A slot is -1. The names are
// those of the project's character skeletons; the body-level points are B 0
// (hips), 4 (head), 15 and 19 (hands), 16 and 20 (feet).
struct FighterBoneRow {
  const char* boneName;
  int32_t slotA;
  int32_t slotB;
};

inline constexpr FighterBoneRow kFighterBoneTable[] = {
    {"Hips", 0, 0},
    {"Spine", 1, 1},
    {"Spine1", 2, 2},
    {"Neck", 3, 3},
    {"Head", 4, 4},
    {"LeftShoulder", 5, 5},
    {"LeftArm", 6, 6},
    {"LeftForeArm", 7, 7},
    {"LeftUpLeg", 8, 8},
    {"LeftLeg", 9, 9},
    {"RightShoulder", 10, 10},
    {"RightArm", 11, 11},
    {"RightForeArm", 12, 12},
    {"RightUpLeg", 13, 13},
    {"RightLeg", 14, 14},
    {"LeftHand", 15, 15},
    {"LeftFoot", 16, 16},
    {"LeftToeBase", 17, 17},
    {"Spine2", 18, 18},
    {"RightHand", 19, 19},
    {"RightFoot", 20, 20},
    {"RightToeBase", 21, 21},
    {"HeadTop", 22, 22},
    {"LeftHandIndex1", 23, 23},
    {"RightHandIndex1", 24, 24},
    {"Jaw", 25, -1},
    {"LeftEye", 26, -1},
    {"RightEye", 27, -1},
    {"LeftHandThumb1", 28, -1},
    {"RightHandThumb1", 29, -1},
    {"LeftForeArmRoll", 30, -1},
    {"RightForeArmRoll", 31, -1},
    {"Root", 32, -1},
    {nullptr, -1, -1},
};

// The play mode in which `SetModeFlag` clears an object's mode flag (in
// every other mode it sets it).
inline constexpr uint32_t kModeFlagClearingPlayMode = 5;

// The title's table of 8-byte entries that TableEntryAddress addresses (two
// words each). No code of this system reads the entries' words, so they are
// zero; the size is the one room the table has in the title data.
struct TitleTableEntry {
  uint32_t wordA;
  uint32_t wordB;
};
static_assert(sizeof(TitleTableEntry) == 8);
inline constexpr int32_t kTitleEntryCount = 64;
inline constexpr TitleTableEntry kTitleEntryTable[kTitleEntryCount] = {};

// Action ids the fighter predicates name. The combo and repeat steps' ids
// (CopeInputCombo, CopeInputRepeat).
inline constexpr int32_t kActionCombo = 2020;
inline constexpr int32_t kActionRepeat = 2080;
// The turns the status flags and the navigator's cancel count: 2800..2850.
inline constexpr int32_t kActionTurnFirst = 2800;
inline constexpr int32_t kActionTurnCountedLast = 2850;
// The navigation motions: 20500..20523.
inline constexpr int32_t kActionNavMotionFirst = 20500;
inline constexpr int32_t kActionNavMotionLast = 20523;
// The throws 2000..2005, in pairs for the two sides of the partner's stance:
// the even ids answer stances 0 and 1, the odd ids stances 2 and 3.
inline constexpr int32_t kActionThrowFirst = 2000;
inline constexpr int32_t kActionThrowLast = 2005;
// The idle group the follow-up rows serve: 2010..2014.
inline constexpr int32_t kActionIdleFirst = 2010;
inline constexpr int32_t kActionIdleLast = 2014;
// The group in which the condition neither regenerates nor recovers (and
// the computer control's test row 25): 2070..2077. Nothing else names it,
// so it is named for that hold.
inline constexpr int32_t kActionRecoveryHoldFirst = 2070;
inline constexpr int32_t kActionRecoveryHoldLast = 2077;
// The knock-down group: 2050, 2051 and 2089.
inline constexpr int32_t kActionKnockDownFirst = 2050;
inline constexpr int32_t kActionKnockDownLast = 2051;
inline constexpr int32_t kActionKnockDownOther = 2089;
// The action asked beside the repeat wherever the repeat is.
inline constexpr int32_t kActionRepeatSecond = 2081;
// The four hit-reaction classes: ten ids each from 2100 (class 1 is
// 2100..2109, class 4 2130..2139).
inline constexpr int32_t kActionHitReactionFirst = 2100;
inline constexpr int32_t kActionHitClassSpan = 10;
inline constexpr int32_t kActionHitReactionLast = kActionHitReactionFirst + 4 * kActionHitClassSpan - 1;
// Hit-reaction class 1..4's ids.
constexpr bool IsHitReactionClassId(int32_t id, int32_t hitClass) {
  const int32_t first = kActionHitReactionFirst + (hitClass - 1) * kActionHitClassSpan;
  return id >= first && id < first + kActionHitClassSpan;
}
constexpr bool IsKnockDownId(int32_t id) {
  return (id >= kActionKnockDownFirst && id <= kActionKnockDownLast) || id == kActionKnockDownOther;
}
// The reactions: the four hit-reaction classes and the guard reactions
// (below) lie in 2100..2159; the hit from behind is 2160.
inline constexpr int32_t kActionReactionsLast = 2159;
inline constexpr int32_t kActionHitFromBehind = 2160;
// The knock-down's second action (2051) is held while its sub-state is 7.
inline constexpr int32_t kActionKnockDownHeldSubState = 7;
// The guard reactions 2150..2157, in three groups, each of which a guard
// sub-state (20..22) stands for as well.
inline constexpr int32_t kActionGuardFirst = 2150;
inline constexpr int32_t kActionGuardLast = 2157;
inline constexpr int32_t kActionGuardSubStateFirst = 20;
inline constexpr int32_t kActionGuardSubStateLast = 22;
struct ActionGuardGroup {
  int32_t first, last, subState;
  constexpr bool Holds(int32_t id) const { return id >= first && id <= last; }
};
inline constexpr ActionGuardGroup kActionGuardGroupFirst{kActionGuardFirst, 2153, 22};
inline constexpr ActionGuardGroup kActionGuardGroupSecond{2154, 2155, 20};
inline constexpr ActionGuardGroup kActionGuardGroupThird{2156, kActionGuardLast, 21};
// In GuardGroup's order (match/fighter/action_predicates.h).
inline constexpr ActionGuardGroup kActionGuardGroups[] = {kActionGuardGroupFirst, kActionGuardGroupSecond,
                                                          kActionGuardGroupThird};
// A guard block: a first-group action in its own sub-state, a second-group
// action in its own, a third-group action in its own or the second's.
constexpr bool IsGuardBlock(int32_t id, int32_t subState) {
  return (kActionGuardGroupFirst.Holds(id) && subState == kActionGuardGroupFirst.subState) ||
         (kActionGuardGroupSecond.Holds(id) && subState == kActionGuardGroupSecond.subState) ||
         (kActionGuardGroupThird.Holds(id) &&
          (subState == kActionGuardGroupSecond.subState || subState == kActionGuardGroupThird.subState));
}
// The attack blocks 2300..2799 (five blocks of a hundred: the punch's 2300s,
// the kick's 2400s, ...); the paired attacks 2750..2799 ask whether the
// pairing is allowed.
inline constexpr int32_t kActionAttackBlocksFirst = 2300;
inline constexpr int32_t kActionAttackBlocksLast = 2799;
inline constexpr int32_t kActionPairedAttackFirst = 2750;
inline constexpr int32_t kActionAttackBlockSpan = 100;
inline constexpr int32_t kActionPunchBlock = 2300;
inline constexpr int32_t kActionKickBlock = 2400;
inline constexpr int32_t kActionPairedBlock = 2700;  // holds the paired attacks
constexpr bool IsInActionBlock(int32_t id, int32_t block) {
  return id >= block && id < block + kActionAttackBlockSpan;
}
// The listed moves 2500..2699 (the stances, walk-ins and bows the profile's
// category lists offer), which go with the combo step's action; the
// guard-state tests read their second state word.
inline constexpr int32_t kActionListedMoveFirst = 2500;
inline constexpr int32_t kActionListedMoveLast = 2699;
