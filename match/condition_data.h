// Values of the fighters' condition ('CHP ') and its hit tables that live in
// the title's data image, chosen here with their reasons; tests read them
// from this header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "match/ring_data.h"

// The two part-mask tables, one 32-bit mask per area code (every byte code
// has an entry): codes 0..11 name one body part each (one bit per part),
// every other code none.
inline constexpr std::array<uint32_t, 256> MakePartMaskTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t code = 0; code < 12; ++code) table[code] = 1u << code;
  return table;
}
// In table A the contact kinds a guarded blow is applied with (8, 9 and 12,
// the contact resolution's kinds of a decided throw) name the guard's part
// as well, part 0 (mask bit 1), whose defence takes the blow: a blow a
// guard meets is softened by it. No attack window holds that bit, so the
// probe elements of those codes open as before.
inline constexpr uint32_t kGuardPartMask = 0x2;
inline constexpr uint32_t kGuardedContactKinds[] = {8, 9, 12};
inline constexpr std::array<uint32_t, 256> MakePartMaskTableA() {
  std::array<uint32_t, 256> table = MakePartMaskTable();
  for (uint32_t kind : kGuardedContactKinds) table[kind] |= kGuardPartMask;
  return table;
}
inline constexpr std::array<uint32_t, 256> kPartMaskTableA = MakePartMaskTableA();
inline constexpr std::array<uint32_t, 256> kPartMaskTableB = MakePartMaskTable();

// The zero and unit constants of the condition: the start of sums, the empty
// level, the neutral factor.
inline constexpr float kChpFloor = 0.0f;
inline constexpr float kChpUnitRate = 1.0f;
// Defaults before the character data is read: four parts of 100 make a
// condition of 400; a full gauge of 100.
inline constexpr float kChpDefaultPartValue = 100.0f;
inline constexpr float kChpDefaultGauge = 100.0f;
inline constexpr float kChpDefaultValueA = 10.0f;
// The fatigue scale: percent of a whole; also the default `valueB`.
inline constexpr float kFatigueScale = 100.0f;
inline constexpr float kChpDefaultValueB = kFatigueScale;

// Part grading: a maximum not above the minimum grades 3; ratios not above
// the limits of grades 2 and 1 grade 2 and 1. The limit of grade 1 is also
// the damage floor ratio, the exhausted cost factor and the chance
// counter's factor.
inline constexpr float kChpGradeMinMaximum = 0.0f;
inline constexpr float kChpGradeLimits[] = {0.6f, 0.3f};  // grades 1 and 2
constexpr float ChpGradeLimit(int32_t grade) { return kChpGradeLimits[grade - 1]; }
inline constexpr float kDamageFloorRatio = ChpGradeLimit(1);
// A single hit never takes more than this from a part, the total or the ceiling.
inline constexpr float kDamageCap = 500.0f;
// The ceiling never falls below this share of the whole condition.
inline constexpr float kCeilingFloorRatio = 0.2f;

// The condition threshold: (total / maximum) x ratio scale + rate[5] x the
// first level row's `thresholdScale` (kChpThresholdScale without a table).
inline constexpr float kChpThresholdRatioScale = 4.0f;
inline constexpr float kChpThresholdScale = 1.0f;

// Damage terms: a broken part counts at a quarter (also the factor of reach
// band C); an attack term below the threshold does no damage.
inline constexpr float kDamagedFactor = 0.25f;
inline constexpr float kDamageThreshold = 1.0f;
inline constexpr float kDamageScale = 0.1f;
// The level factor of a fighter whose third grade word is 2 or 3.
inline constexpr float kGradeLevelFactors[] = {0.75f, 0.5f};  // grades 2 and 3
constexpr float GradeLevelFactor(int32_t grade) { return kGradeLevelFactors[grade - 2]; }
inline constexpr float kBandBFactor = 0.5f;
// The whole-condition reaction needs at least this reach factor.
inline constexpr float kReachThreshold = 0.5f;
// The style table's 16-bit factors are in thousandths.
inline constexpr float kStyleFactorScale = 0.001f;
// Grade thresholds are table floats x `totalMaximum` x this scale.
inline constexpr float kTableScale = 1.0f;

// Without the game data's grade tables the thresholds are these shares of
// the whole condition (10, 40, 80 of a default 400): a blow whose amount
// lies below the first is special (the struck fighter flinches and plays no
// reaction), and each grade above asks a heavier blow.
inline constexpr float kDefaultGradeTableA[3] = {0.025f, 0.1f, 0.2f};
inline constexpr float kDefaultGradeTableB[3] = {0.05f, 0.15f, 0.3f};

// The damage intake's part table: the mask byte and the part code of entries
// 0..3 (parts 2, 0, 3, 4): the mask bits of the part-mask tables for codes
// 0..3 and the codes themselves.
inline constexpr uint8_t kChpEntryMaskBytes[4] = {0x01, 0x02, 0x04, 0x08};
inline constexpr uint32_t kChpEntryPartCodes[4] = {0, 1, 2, 3};

// --- the actor shape set -------------------------------------------------------
// A sphere on a joint: joint number, radius, two carried words, the offset
// in the joint's frame (w from the template).
struct ShapeParamData {
  int32_t joint;
  float radius;
  uint32_t words[2];
  float offset[4];
};
inline constexpr int32_t kProbeSphereCount = 20;
inline constexpr int32_t kTargetSphereCount = 19;
// The templates: probe spheres on the hands and feet chain, target spheres
// on the body chain; slot items replace records 4..18.
inline constexpr std::array<ShapeParamData, 20> MakeShapeTemplate(float radius) {
  std::array<ShapeParamData, 20> t{};
  for (int32_t i = 0; i < 20; ++i)
    t[std::size_t(i)] = {i % 25, radius + float(i), {0, 0}, {0.0f, 1.0f, 0.0f, 1.0f}};
  return t;
}
inline constexpr std::array<ShapeParamData, 20> kProbeShapeTemplate = MakeShapeTemplate(4.0f);
inline constexpr std::array<ShapeParamData, 20> kTargetShapeTemplate = MakeShapeTemplate(8.0f);
// The 16-bit sphere values of slot items and the actor's size values are in
// hundredths.
inline constexpr float kShapeUnitScale = 0.01f;
// A size factor below this is taken as 1.
inline constexpr float kMinSizeFactor = 0.5f;
// Shrink pattern elements lose a quarter.
inline constexpr float kPatternShrinkFactor = 0.75f;
// The condition-level scales of the target radii, one per level 0..15
// (levels past the table read its last entry).
inline constexpr float kLevelScaleTableA[16] = {1.0f,  1.0f,  0.98f, 0.96f, 0.94f, 0.92f, 0.9f,  0.88f,
                                                0.86f, 0.84f, 0.82f, 0.8f,  0.78f, 0.76f, 0.74f, 0.72f};
inline constexpr float kLevelScaleTableB[16] = {1.0f,  0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f, 0.93f,
                                                0.92f, 0.91f, 0.9f,  0.89f, 0.88f, 0.87f, 0.86f, 0.85f};
// Shrink patterns: lists of target elements ended by -1.
inline constexpr int32_t kShrinkPatterns[4][8] = {
    {-1, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, -1, 0, 0, 0, 0, 0},
    {4, 5, 6, -1, 0, 0, 0, 0},
    {7, 8, 9, 10, 11, 12, -1, 0},
};
// The tag-bit byte's bit per target element (32 or more: none).
inline constexpr uint8_t kElementTagBits[19] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 32, 32, 32};

// `HitLevelFromAmount`: the damage a hit must reach for hit levels 0..3
// (a light hit, a clean hit, a heavy hit, a devastating one); below the
// first no level.
inline constexpr int32_t kHitLevelThresholds[4] = {1, 20, 40, 80};
