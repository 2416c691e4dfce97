// Values of the match scene that live in the title's data image: judge
// points, the shared coin table, bone names, contact tables, the tuning values
// of the contact, aiming and drawing steps, and the builders', slot manager's,
// figure records' and match data's values. Each is chosen here
// once with its reason; tests read them from this header.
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

// --- the coin table ------------------------------------------------------------
// `CoinTable`: 256 bytes read through one game-wide cursor. Every byte value
// appears once (an odd multiplier permutes 0..255), so a full cycle of draws
// is even, and bit 0 alternates as a fair coin.
inline constexpr std::array<uint8_t, 256> MakeCoinTable() {
  std::array<uint8_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) table[i] = uint8_t((i * 167u + 13u) & 0xFF);
  return table;
}
inline constexpr std::array<uint8_t, 256> CoinTable = MakeCoinTable();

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
// ratio times the share of the condition left.
inline constexpr float kHitFinishRatio = 100.0f;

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
// The heap the extracted tables live on.
inline constexpr uint32_t kMatchDataHeap = 42;

}  // namespace scene_data
