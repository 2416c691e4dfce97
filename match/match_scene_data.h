// Values of the match scene that live in the title's data image: judge
// points, the shared coin table, bone names, contact tables, the tuning values
// of the contact, aiming and drawing steps, and the builders', slot manager's,
// figure records' and match data's values, and the 'S4AT' opcode and length
// tables. Each is chosen here once with its reason; tests read them from this
// header.
#pragma once

#include <array>
#include <cstdint>
#include <numbers>

#include "engine/math/math_types.h"

// --- the judges' scorecard ---------------------------------------------------
inline constexpr uint32_t kJudgeClassCount = 5;
// Points per class 0..4: class 0 (a level score or another credit) is worth
// the least, and a harder hit reaction earns more.
inline constexpr int32_t JudgePointsTable[kJudgeClassCount] = {1, 1, 2, 3, 5};

// --- the contact resolution ('CATA') ---------------------------------------
// Motion request codes of a paired motion, 1-based by the owner's pair
// block: the partner plays an entry of table A, the owner the same entry of
// table B. Four pairs: one per pair stance.
inline constexpr uint32_t kPairMotionCount = 4;
inline constexpr uint32_t PairMotionTableA[kPairMotionCount] = {2200, 2201, 2202, 2203};
inline constexpr uint32_t PairMotionTableB[kPairMotionCount] = {2210, 2211, 2212, 2213};

// The seven contact deciders in the order they are asked: the throw decider
// first (a throw overrides a strike), the hit resolution second, and five
// places that never decide.
enum class ContactDeciderKind : uint8_t { kThrow, kHit, kNone };
inline constexpr uint32_t kContactDeciderCount = 7;
inline constexpr ContactDeciderKind kContactDeciderOrder[kContactDeciderCount] = {
    ContactDeciderKind::kThrow, ContactDeciderKind::kHit,  ContactDeciderKind::kNone,
    ContactDeciderKind::kNone,  ContactDeciderKind::kNone, ContactDeciderKind::kNone,
    ContactDeciderKind::kNone,
};

// The query's anchor height: the partner's size class times the step, less
// the offset (a size class is a head's height in world units).
inline constexpr float kContactHeightStep = 20.0f;
inline constexpr float kContactHeightOffset = 10.0f;
// 16-byte size records by size class (radius, height, reach, weight); a
// larger class reads the last record.
struct ContactSizeRecord {
  float radius, height, reach, weight;
};
inline constexpr uint32_t kContactSizeRecordCount = 4;
inline constexpr ContactSizeRecord kContactSizeRecords[kContactSizeRecordCount] = {
    {30.0f, 160.0f, 60.0f, 1.0f},
    {35.0f, 175.0f, 70.0f, 1.2f},
    {40.0f, 190.0f, 80.0f, 1.4f},
    {45.0f, 205.0f, 90.0f, 1.6f},
};

// --- the hit resolution ------------------------------------------------------
// `angle12` = (yaw - heading + offset) x scale: headings and yaws are radians
// counted the same way, so no offset is needed and a full turn is 4096.
inline constexpr float kHitAngleOffset = 0.0f;
inline constexpr float kHitAngleScale = float(4096.0 / (2.0 * std::numbers::pi));
// A hit taken while attacking is absorbed when its amount is below this
// ratio times the share of the condition left: a fresh fighter's attack
// goes on through any blow; once it is worn the heaviest blow (a kick's)
// stops it, then a hook's, and the more worn it is the lighter the blow
// that stops it.
inline constexpr float kHitFinishRatio = 30.0f;

// --- the bone-pair aiming ('CYLN') --------------------------------------------
// Pair names: each format takes the pair number; the third character ('A')
// becomes 'B' for the second bone of the pair.
inline constexpr const char* kCylnPairNameFormatA = "CyA%02d";
inline constexpr const char* kCylnPairNameFormatB = "CzA%02d";
inline constexpr int32_t kCylnPairNamesA = 64;
inline constexpr int32_t kCylnPairNamesB = 6;
// The four fixed pairs: two forearm twists (the roll bone follows the hand's
// height), then the two shoulders aiming at their upper arms.
inline constexpr uint32_t kCylnFixedPairCount = 4;
inline constexpr const char* kCylnFixedPairNames[kCylnFixedPairCount][2] = {
    {"LeftForeArmRoll", "LeftHand"},
    {"RightForeArmRoll", "RightHand"},
    {"LeftShoulder", "LeftArm"},
    {"RightShoulder", "RightArm"},
};
// The probe of a bone's axis: a point along its local Y, as the project's
// skeletons run their bones along Y.
inline constexpr Vector4 kCylnAimProbe = {0.0f, 10.0f, 0.0f, 0.0f};
// Fixed pairs 2 and 3: the first bone's reference axis (local Y) and the end
// point whose distance to the second bone pulls that bone along.
inline constexpr Vector4 kCylnReferenceAxis = {0.0f, 1.0f, 0.0f, 0.0f};
inline constexpr Vector4 kCylnEndPoint = {0.0f, 12.0f, 0.0f, 1.0f};
// Fixed pairs 0 and 1: the twist gain per unit of height difference and the
// angle limit (radians, negative: the twist runs from the limit to zero).
inline constexpr float kCylnTwistGain = 0.02f;
inline constexpr float kCylnTwistLimit = -0.5f;
// The attachment records: kind, selector and four bone names; kind 0 with
// selector 1 moves bone 0 after bone 3, kind 1 with selector 0 moves bone 1
// after bone 2 (an empty name is no bone).
struct CylnAttachmentRow {
  int32_t kind;
  int32_t selector;
  const char* boneNames[4];
};
inline constexpr CylnAttachmentRow kCylnAttachmentRows[2] = {
    {0, 1, {"LeftHandIndex1", "", "", "LeftHand"}},
    {1, 0, {"", "RightHandIndex1", "RightHand", ""}},
};

// --- the sub-models ('SUBM') -------------------------------------------------
// The model list's slots by entry position, for set-up index 0 and for the
// others; slot 3 is the actor's own model.
inline constexpr uint32_t kModelListSize = 16;
inline constexpr uint32_t kModelSlotTableSize = 12;
inline constexpr int32_t kModelSlotsFirst[kModelSlotTableSize] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
inline constexpr int32_t kModelSlotsOther[kModelSlotTableSize] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// The render record's first float for a sub-model: its models draw at the
// scale they were made in.
inline constexpr float kSubModelRecordScale = 1.0f;
// The same float for an actor's own model: the figure's data is made at
// the scale the fighters draw at.
inline constexpr float kActorModelRecordScale = 1.0f;
// The depth bias: s = depthBias / distance x scale.
inline constexpr float kDepthBiasScale = 0.5f;

// --- the contact target ('CNSP') and the limb locks ('CFLk') -----------------
inline constexpr uint32_t kContactSlotCount = 4;
// Reach bones (the limb ends) and their bases (the limb roots), slot by slot:
// left hand, right hand, left foot, right foot.
inline constexpr const char* ReachBoneNames[kContactSlotCount] = {"LeftHand", "RightHand", "LeftFoot",
                                                                  "RightFoot"};
inline constexpr const char* ReachBaseBoneNames[kContactSlotCount] = {"LeftArm", "RightArm", "LeftUpLeg",
                                                                      "RightUpLeg"};
// The pack's spot y and z are in the figure's data units, a tenth of the
// world's.
inline constexpr float kSpotOffsetScale = 10.0f;
// 'IKTE' chain keys and 'lMoG' bone roles of the four limb locks: the two
// feet, then the two hands; roles 27 and 31 also hold the bone after them.
inline constexpr uint32_t kLimbLockCount = 4;
inline constexpr uint32_t LimbChainKeys[kLimbLockCount] = {2, 3, 0, 1};
inline constexpr uint32_t LimbBoneRoles[kLimbLockCount] = {27, 31, 20, 24};

// --- the builders, the slot manager, the figure records, the match data ----

namespace scene_data {

// ---------------------------------------------------------------------------
// Builders and slots.

// The device's hold limit while an actor is built: a build keeps the
// graphics device at most this long (in the renderer's time unit) before it
// lets the render thread in at one of its three timed updates. Short, so a
// build on the async-job thread never holds up a frame for long.
inline constexpr float kBuildDeviceHoldLimit = 2.0f;

// `GameModeWord` value under which the builders start 'REFL', 'SARA' and
// 'LOOK' inactive.
inline constexpr uint32_t kInactiveStartMode = 5;
// The role of an actor that gets the reduced task set.
inline constexpr int32_t kReducedRole = 4;
// The id of an empty slot or figure (0xC800).
inline constexpr uint32_t kNoFigureId = 51200;
// Serial numbers of published actors run 1..kMaxActorSerial.
inline constexpr uint32_t kMaxActorSerial = 65535;
// 'SUBM' entries whose key never takes a broadcast directing value, and the
// entry that every broadcast switches off.
inline constexpr int16_t kSubmPinnedKeys[] = {30000, 30001, 30002};
inline constexpr int16_t kSubmBroadcastOffKey = 28;
// The play mode in which the slot assignment takes the style byte from the
// slot entry instead of the root-slot record.
inline constexpr uint32_t kEntryStylePlayMode = 6;
// The twelve figure records of the scene, one per figure the scene loads.
inline constexpr int32_t kFigureResourceCount = 12;
// Cue states of the figure releases.
inline constexpr uint32_t kCueFigureReleased = 66;
inline constexpr uint32_t kCueAllFiguresReleased = 65;

// ---------------------------------------------------------------------------
// Figure records and contact spots.

// The scale K of the contact spots' y and z: the pack stores them in
// decimetres, the scene works in centimetres.
inline constexpr float kSpotScale = 10.0f;
// A figure record's float (`scaleValue`) and kind word after construction.
inline constexpr float kFigureScale = 1.0f;
inline constexpr uint32_t kFigureKindCode = 14;
// The stamp of an empty descriptor entry.
inline constexpr uint32_t kEmptyStamp = 51200;

// ---------------------------------------------------------------------------
// Match data packs (the staged pack loader).

// File names as the directory index names files (DIR/NAME, names of four
// characters): the plain name of a file number and the name of a variant
// number (variants 0..3 are tried before the plain file of number 0).
inline constexpr const char* kMatchPackPlainFormat = "MDAT/P%03u";
inline constexpr const char* kMatchPackVariantFormat = "MDAT/V%03u";
// The last variant number a chain tries.
inline constexpr int32_t kLastMatchPackVariant = 3;
// Pack keys of the data a loader extracts: keys 0..3 into table kind A,
// key 100 into table kind B.
inline constexpr uint32_t kMatchPackTableKeys = 4;
inline constexpr uint32_t kMatchPackKeyB = 100;
// Pack keys of the key-stream banks of the three shared records (the
// default motion table the 'MoDt' tasks play from, the 'CMOP' tracks' bank,
// the third): numbers of our own, clear of the table keys.
inline constexpr uint32_t kMatchPackKeyStreamKeys[] = {200, 201, 202};
// The heap the extracted tables live on.
inline constexpr uint32_t kMatchDataHeap = 42;

}  // namespace scene_data

// ---- 'S4AT' event records -----------------------------------------------
// An event record is an opcode byte followed by its operand bytes; its
// length (opcode included) is the length table's entry for the opcode, and a
// length of 0 ends a stream. The motion code hands RunS4atEvents this table.
//
// Which operation serves which opcode is the title's choice; the call form of
// each opcode is fixed by the event runner (match/events/s4at_event_runner.cpp).
// The opcodes of the runner's terminal plain form (1-5, 10, 48, 50-52, 55,
// 88-90, 110) hold the motion requests, since a walk ends after them; the
// opcodes the event gate lets through while a motion plays (1-4, 10, 48,
// 50-55, 71, 89, 90, 110, 192, 193) hold the operations that act on the
// motion itself. Opcodes whose slot has no operation of its own run
// ReturnTrue.
enum S4atOpcode : uint8_t {
  kS4atOpNoOperation = 0,           // ReturnTrue
  kS4atOpRequestAction = 1,         // EventRequestAction (rec[1])
  kS4atOpRequestActionTimed = 2,    // EventRequestActionTimed (rec[1], rec[2])
  kS4atOpRequestActionWord = 3,     // EventRequestActionWordTimed (w(1), rec[3], rec[4])
  kS4atOpRequestMotion = 4,         // ScriptRequestMotion (u16(1), b3)
  kS4atOpRestartMotion = 5,         // ScriptRestartMotion
  kS4atOpRaiseControlFlag = 7,      // EventRaiseControlFlag
  kS4atOpClearControlBits = 8,      // EventClearControlBits
  kS4atOpRequestMotionB = 10,       // ScriptRequestMotionB (u16(1), b3, b4)
  kS4atOpControlEntry = 13,         // EventControlEntry (rec[1])
  kS4atOpPhaseRate = 14,            // the runner's own: phaseRate, phaseRateFrames (rec[1], rec[2])
  kS4atOpSetControlBits = 15,       // EventSetControlBits (rec[1])
  kS4atOpActorPreset = 16,          // EventActorPreset (rec[1])
  kS4atOpSetGratEntry = 18,         // EventSetGratEntry (rec[1], rec[2])
  kS4atOpClearGratEntry = 21,       // EventClearGratEntry (rec[1])
  kS4atOpManageYNav = 23,           // EventManageYNav
  kS4atOpApplyToSelf = 26,          // EventApplyToSelf
  kS4atOpApplyToTarget = 27,        // EventApplyToTarget
  kS4atOpSetPartnerSlot = 32,       // EventSetPartnerSlot (rec[1])
  kS4atOpCountRequest = 33,         // EventCountRequest
  kS4atOpFacadeAction = 34,         // EventFacadeAction (rec[1])
  kS4atOpFacadeActionWord = 35,     // EventFacadeActionWord (w(1))
  kS4atOpPostCue = 36,              // EventPostCue (rec[1..3])
  kS4atOpPostCueAt = 40,            // EventPostCueAt (rec[1..3], s(4), s(6), s(8))
  kS4atOpSetValue = 41,             // EventSetValue (rec[1])
  kS4atOpSubStateReset = 48,        // EventSubStateReset (rec[1])
  kS4atOpActionById = 49,           // the runner's id form (rec[1] + 256 rec[2]): ReturnTrue
  kS4atOpSetRequestState = 53,      // EventSetRequestState (rec[1], rec[2])
  kS4atOpPassPartner = 54,          // EventPassPartner (rec[1]); its answer ends the walk
  kS4atOpSetSwitch = 56,            // EventSetSwitch (rec[1])
  kS4atOpClearSwitch = 57,          // EventClearSwitch (rec[1])
  kS4atOpSetPendingTurn = 58,       // EventSetPendingTurn (s(1))
  kS4atOpCmopParam = 65,            // EventCmopParam (rec[1], s(2), s(4))
  kS4atOpContact = 67,              // OnContact: partner contact (rec[1..10])
  kS4atOpEndContact = 68,           // EventEndContact (rec[1], rec[2])
  kS4atOpIkTargetFromData = 69,     // EventIkTargetFromData (rec[1])
  kS4atOpIkOpponentChain = 70,      // EventIkOpponentChain (rec[1..3])
  kS4atOpSetActionFrames = 71,      // EventSetActionFrames (w(1))
  kS4atOpTargetContact = 74,        // OnContact: contact on a chosen target, or an 'IKTE' chain value
  kS4atOpIkTableChain = 76,         // EventIkTableChain (rec[1], rec[2])
  kS4atOpClearWordA = 78,           // ClearS4atEventWordA
  kS4atOpClearGate = 79,            // ClearS4atOverride
  kS4atOpPostActorEvent = 80,       // ScriptPostActorEvent (b1, b3)
  kS4atOpAddActorFloat = 81,        // ScriptAddActorFloat (b1)
  kS4atOpSetOwnerWord = 82,         // ScriptSetOwnerWord (b1)
  kS4atOpRequestVibration = 84,     // ScriptRequestVibration (b1)
  kS4atOpSetActorFlags = 86,        // ScriptSetActorFlags
  kS4atOpSaraStep = 87,             // ScriptSaraStep
  kS4atOpScriptCmopParam = 92,      // ScriptCmopParam (b1, s16(2))
  kS4atOpScriptCmopParams = 94,     // ScriptCmopParams (s16(1), s16(3), s16(5), b7)
  kS4atOpCmopSelect = 95,           // ScriptCmopSelect (b1)
  kS4atOpSubModelFollow = 107,      // ScriptSetSubModelFollow (u16(1), b3)
  kS4atOpSubModelVisible = 108,     // ScriptSetSubModelVisible (u16(1), b3)
  kS4atOpIkteStep = 109,            // ScriptIkteStep (b1, b2)
  kS4atOpSpawnCobl = 111,           // ScriptSpawnCobl (b1..b7)
  kS4atOpLook = 139,                // OnLook (rec[1..3])
  kS4atOpLookAlt = 140,             // the runner's byte form (rec[1]): ReturnTrue
  kS4atOpSetMotionTime = 192,       // ScriptSetMotionTime (b1)
  kS4atOpSetThirdActionWord = 193,  // ScriptSetThirdActionWord (b1)
  kS4atOpClearContactTarget = 229,  // OnContact: the slot's target back to the partner
  // The actor script task's own events (ActorScriptTask, match/events/motion_switch_events.h).
  kS4atOpPairedActionStart = 50,      // EventPairedActionStart (w(1))
  kS4atOpPairedActionStartFull = 51,  // EventPairedActionStartFull (w(1), rec[3..5])
  kS4atOpGroupActionStart = 52,       // EventGroupActionStart (w(1), rec[3])
  kS4atOpActionWithAlternate = 55,    // EventActionWithAlternate (w(1), rec[3], w(4), rec[6])
  kS4atOpSnapToLmogPose = 122,        // EventSnapToLmogPose
  kS4atOpReleaseSyncGroup = 124,      // EventReleaseSyncGroup (rec[1])
  kS4atOpSetLmogBlendFrames = 114,    // EventSetLmogBlendFrames (rec[1])
  kS4atOpSetTurn = 117,               // EventSetTurn (s(1))
  kS4atOpMoveByOffset = 118,          // EventMoveByOffset (s(1), s(3), s(5), s(7))
};

inline constexpr uint32_t kS4atOpcodeCount = 256;
// Opcodes 230 and above reach no event operation.
inline constexpr uint32_t kS4atFirstUnhandledOpcode = 230;

namespace scene_data_detail {
struct S4atLength {
  uint8_t opcode;
  uint8_t length;
};
// The opcodes with an operation and their lengths (opcode included): each
// operation's operand bytes, and 1 for the slots that run ReturnTrue.
inline constexpr S4atLength kS4atLengthList[] = {
    {0, 1},   {1, 2},    {2, 3},   {3, 5},   {4, 4},   {5, 1},   {7, 1},   {8, 1},   {10, 5},  {13, 2},
    {14, 3},  {15, 2},   {16, 2},  {18, 3},  {21, 2},  {23, 1},  {26, 1},  {27, 1},  {32, 2},  {33, 1},
    {34, 2},  {35, 3},   {36, 4},  {40, 10}, {41, 2},  {42, 1},  {43, 1},  {44, 1},  {45, 1},  {46, 1},
    {48, 2},  {49, 3},   {50, 3},  {51, 6},  {52, 4},  {53, 3},  {54, 2},  {55, 7},  {56, 2},  {57, 2},
    {58, 3},  {62, 1},   {63, 1},  {65, 6},  {66, 1},  {67, 11}, {68, 3},  {69, 2},  {70, 4},  {71, 3},
    {74, 11}, {75, 1},   {76, 3},  {78, 1},  {79, 1},  {80, 4},  {81, 2},  {82, 2},  {84, 2},  {86, 1},
    {87, 1},  {88, 1},   {89, 1},  {90, 1},  {92, 4},  {94, 8},  {95, 2},  {96, 1},  {97, 1},  {98, 1},
    {99, 1},  {100, 1},  {101, 1}, {102, 1}, {103, 1}, {105, 1}, {107, 4}, {108, 4}, {109, 3}, {110, 1},
    {111, 8}, {114, 2},  {117, 3}, {118, 9}, {120, 1}, {121, 1}, {122, 1}, {124, 2}, {125, 1}, {126, 1},
    {134, 1}, {137, 1},  {138, 1}, {139, 4}, {140, 2}, {141, 1}, {142, 1}, {143, 1}, {148, 1}, {149, 1},
    {150, 1}, {151, 1},  {153, 1}, {154, 1}, {155, 1}, {156, 1}, {157, 1}, {162, 1}, {166, 1}, {167, 1},
    {171, 1}, {173, 1},  {179, 1}, {180, 1}, {181, 1}, {182, 1}, {183, 1}, {184, 1}, {185, 1}, {186, 1},
    {187, 1}, {188, 1},  {189, 1}, {190, 1}, {191, 1}, {192, 2}, {193, 2}, {224, 1}, {225, 1}, {227, 1},
    {228, 1}, {229, 11},
};
constexpr std::array<uint8_t, kS4atOpcodeCount> BuildS4atLengths() {
  std::array<uint8_t, kS4atOpcodeCount> table{};
  for (const S4atLength& e : kS4atLengthList) table[e.opcode] = e.length;
  return table;
}
}  // namespace scene_data_detail

// The length table: every other opcode (no operation, or 230 and above) has
// length 0, so an unknown opcode ends the stream.
inline constexpr std::array<uint8_t, kS4atOpcodeCount> kS4atRecordLengths =
    scene_data_detail::BuildS4atLengths();
// ---- end of the 'S4AT' event records -------------------------------------
