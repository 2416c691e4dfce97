// Values of the match scene that live in the title's data image, chosen here
// once with the reason for each choice. The builders, the slot manager, the
// figure records, the scorecard, the bone-pair task, the contact target task
// and the contact deciders read them from here; so do their tests.
#pragma once

#include <array>
#include <cstdint>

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

// ---------------------------------------------------------------------------
// Judges' points (classes 0..4: the level score of a decision on points,
// then the hit reactions 2100s, 2110s, 2120s and 2130s). A heavier reaction
// is worth more to the opponent; a tie-break is worth one point.
inline constexpr int32_t kJudgePointsTable[5] = {1, 1, 2, 2, 3};

// ---------------------------------------------------------------------------
// Bone names of the project's character skeletons.

// The 'CYLN' pair names: the first table's bone i is named by the format
// with i; its partner has 'B' as the third character instead of 'A'. The
// first table holds up to 64 pairs, the second up to 6.
inline constexpr const char* kCylnPairFormatA = "CyA%02d";
inline constexpr const char* kCylnPairFormatB = "CsA%d";
inline constexpr int32_t kCylnPairCountA = 64;
inline constexpr int32_t kCylnPairCountB = 6;
// The four fixed pairs of 'CYLN' (entries 0 and 1 twist the forearms, 2 and
// 3 bend the thighs); rows without a count, each always at its position.
struct BoneNamePair {
  const char* first;
  const char* second;
};
inline constexpr BoneNamePair kCylnFixedPairs[4] = {
    {"LeftForeArmRoll", "LeftHand"},
    {"RightForeArmRoll", "RightHand"},
    {"LeftUpLeg", "LeftLeg"},
    {"RightUpLeg", "RightLeg"},
};
// The contact target task's limbs, slot k by row k: the bone that touches
// the spot, and the bone its chain places (the limb's end above it).
inline constexpr const char* kReachBoneNames[4] = {"LeftHand", "RightHand", "LeftFoot", "RightFoot"};
inline constexpr const char* kReachBaseBoneNames[4] = {"LeftForeArm", "RightForeArm", "LeftLeg", "RightLeg"};

// ---------------------------------------------------------------------------
// Contact deciders.

// The seven entries of `ContactDeciders`, in table order: the throw test
// first (a throw takes the contact before a hit is weighed), then the hit,
// then no decision for the remaining entries.
enum class ContactDecider : uint8_t { kThrow, kHit, kNone };
inline constexpr ContactDecider kContactDeciderOrder[7] = {
    ContactDecider::kThrow, ContactDecider::kHit,  ContactDecider::kNone, ContactDecider::kNone,
    ContactDecider::kNone,  ContactDecider::kNone, ContactDecider::kNone,
};

// `CoinTable`: 256 bytes that many tasks draw from through one cursor. A
// permutation of 0..255 (a fixed shuffle), so that over a full turn of the
// cursor the coins (bit 0) fall 128 each way and every small number comes
// up equally often.
constexpr std::array<uint8_t, 256> MakeCoinTable() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[size_t(i)] = uint8_t(i);
  uint32_t state = 0x2545F491u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    const int j = int((state >> 8) % uint32_t(i + 1));
    const uint8_t swap = table[size_t(i)];
    table[size_t(i)] = table[size_t(j)];
    table[size_t(j)] = swap;
  }
  return table;
}
inline constexpr std::array<uint8_t, 256> kCoinTable = MakeCoinTable();

}  // namespace scene_data
