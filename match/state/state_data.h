// Values of the game data that the game state (match/state) uses: the
// category tables, parameter limits, pack-name formats, parameter names and
// override sizes, scales and the director's light rig. Each is chosen here
// once, with the reason for its value; tests read them from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace state_data {

// Entry codes (decimal digit groups). The limit and "no entry" code are
// fixed by the entry-code arithmetic itself.
inline constexpr int32_t kCodeLimit = 31000000;
inline constexpr int32_t kNoEntryCode = 99999999;

// Item categories 0..10 (0 = no item) and the selector (an item's variant
// byte) 0..1.
inline constexpr int32_t kCategoryCount = 11;
inline constexpr int32_t kSelectorCount = 2;

// CategoryCodeTable: per category {limit selector 0, limit selector 1,
// code selector 0, code selector 1}. One item of each selector fits a
// category; the codes of categories 1..7 lie below the code limit (the
// set's fixed places), those of 8..10 at or above it (the extra kinds that
// take the eleventh place); both selectors of a category share its family.
inline constexpr int32_t kCategoryCodeTable[kCategoryCount][4] = {
    {0, 0, kNoEntryCode, kNoEntryCode}, {1, 1, 1000000, 1500000},   {1, 1, 2000000, 2500000},
    {1, 1, 3000000, 3500000},           {1, 1, 4000000, 4500000},   {1, 1, 5000000, 5500000},
    {1, 1, 6000000, 6500000},           {1, 1, 7000000, 7500000},   {1, 1, 38000000, 38500000},
    {1, 1, 39000000, 39500000},         {1, 1, 40000000, 40500000},
};

// Material ids 0..51. MaterialCategoryTable gives each material's item
// category: four materials for each of categories 1..7 (ids 0..27, the same
// ids MaterialKeyTable names), eight for each of 8..10.
inline constexpr int32_t kMaterialCount = 52;
inline constexpr std::array<int32_t, kMaterialCount> kMaterialCategoryTable = [] {
  std::array<int32_t, kMaterialCount> t{};
  for (int32_t m = 0; m < kMaterialCount; ++m) t[m] = m < 28 ? m / 4 + 1 : 8 + (m - 28) / 8;
  return t;
}();

// MaterialKeyTable: 28 entries {key A, key B, material id}: category 1..7
// and part index 0..3 to the category's four materials. A pair of keys no
// entry holds answers DefaultMaterialId (no material).
struct MaterialKey {
  uint32_t keyA, keyB, materialId;
};
inline constexpr int32_t kMaterialKeyCount = 28;
inline constexpr uint32_t kDefaultMaterialId = 52;
inline constexpr std::array<MaterialKey, kMaterialKeyCount> kMaterialKeyTable = [] {
  std::array<MaterialKey, kMaterialKeyCount> t{};
  for (uint32_t i = 0; i < uint32_t(kMaterialKeyCount); ++i) t[i] = {i / 4 + 1, i % 4, i};
  return t;
}();

// PlacementBitTable: the reason bit reported when the last place is taken,
// by the module's extra item index 0..9; bits 11..20, clear of the other
// reason bits (0x40, 0x80, 0x400).
inline constexpr std::array<int32_t, 10> kPlacementBitTable = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
inline constexpr uint32_t kReasonNewFixedCategory = 0x40;
inline constexpr uint32_t kReasonCodeLimit = 0x80;
inline constexpr uint32_t kReasonCategoryLimit = 0x400;

// ParamLimits: {minimum, maximum, float A, float B} by parameter number.
// Entry 4 bounds levels A and B (bytes), 5 is the level range that the
// draw set maps marks onto (0.0 to 1.0), 8 bounds levels C and D (0..100),
// 9 bounds the default w (0..1000).
struct ParamLimit {
  int32_t minimum, maximum;
  float a, b;
};
inline constexpr std::array<ParamLimit, 10> kParamLimits = {{
    {0, 0, 0.0f, 0.0f},
    {0, 0, 0.0f, 0.0f},
    {0, 0, 0.0f, 0.0f},
    {0, 0, 0.0f, 0.0f},
    {0, 255, 0.0f, 255.0f},
    {0, 255, 0.0f, 1.0f},
    {0, 0, 0.0f, 0.0f},
    {0, 0, 0.0f, 0.0f},
    {0, 100, 0.0f, 100.0f},
    {0, 1000, 0.0f, 1000.0f},
}};
inline constexpr int32_t kLevelLimitEntry = 4;
inline constexpr int32_t kLevelRangeEntry = 5;
inline constexpr int32_t kLevelCDLimitEntry = 8;
inline constexpr int32_t kDefaultWLimitEntry = 9;

// SlotDefaultTable: rows of {u16 a, u16 b, u8 c, u8 d} (word 12, word 14,
// level C, level D) that a propagated item with byte 16 below 8 takes.
struct SlotDefault {
  uint16_t a, b;
  uint8_t c, d;
};
inline constexpr int32_t kSlotDefaultRows = 8;
inline constexpr std::array<SlotDefault, kSlotDefaultRows> kSlotDefaultTable = {{
    {0, 0, 0, 0},
    {100, 200, 10, 20},
    {110, 210, 11, 21},
    {120, 220, 12, 22},
    {130, 230, 13, 23},
    {140, 240, 14, 24},
    {150, 250, 15, 25},
    {160, 260, 16, 26},
}};

// The default item set: the player-record store's entry for this id gives
// the profile part; text 13,698 names it when the locator serves id 24,999;
// words 24 and 26 start at 16.
inline constexpr int32_t kDefaultProfileRecordId = 201;
inline constexpr uint32_t kDefaultTextQueryId = 24999;
inline constexpr uint32_t kDefaultTextId = 13698;
inline constexpr uint16_t kDefaultTableWord = 16;
// A selection number that builds nothing.
inline constexpr int32_t kNoSelection = 202;

// Item pack names: (category, pack number) as DIR/FILE names of the
// directory index (engine/files/directory_index.h): a 4-character directory
// per phase kind and an 8-character file name, 13 characters for any
// category byte and pack number.
inline constexpr size_t kPackNameSize = 16;
inline constexpr char kPackNameFormatA[] = "ITMA/%03u%05u";  // phase 0: parts
inline constexpr char kPackNameFormatB[] = "ITMB/%03u%05u";  // phase 1: base assets
inline constexpr char kPackNameFormatC[] = "ITMC/%03u%05u";  // phases 2-5: variant assets

// Keys inside an item pack (by part k 0..7 or variant record k 0..6).
inline constexpr uint16_t kPartPackedKey = 2000;
inline constexpr uint16_t kPartUnpackedKey = 2300;
inline constexpr uint16_t kPartMemberKey = 2400;
inline constexpr std::array<uint16_t, 4> kBaseAssetKeys = {1000, 1100, 1400, 1600};
inline constexpr uint16_t kVariantAssetKey = 1000;

// Render-node loaders: the work buffer the packed model data expands into,
// and the two sizes a loader's own node is configured with.
inline constexpr uint32_t kNodeWorkSize = 1024000;
inline constexpr uint32_t kNodeSecondSize = 983040;
// NodeParamTable: ten words handed to a loader's own node.
inline constexpr std::array<uint32_t, 10> kNodeParamTable = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// A material record of the model data is 180 bytes.
inline constexpr size_t kMaterialRecordSize = 180;

// Override parameters of an actor's draw set: {name, buffer size}. Four
// tint colours (a parameter header of 20 bytes and four floats) and one
// level (the header and a float, rounded up to the same 36 bytes).
struct OverrideParam {
  const char* name;
  uint32_t size;
};
inline constexpr int32_t kOverrideParamCount = 5;
inline constexpr std::array<OverrideParam, kOverrideParamCount> kOverrideParamTable = {{
    {"g_TintColour0", 36},
    {"g_TintColour1", 36},
    {"g_TintColour2", 36},
    {"g_TintColour3", 36},
    {"g_Level", 36},
}};
inline constexpr int32_t kLevelParam = 4;
// Colour bytes 0..255 to 0.0..1.0; marks 0..254 to 0.0..1.0 of the level range.
inline constexpr float kColourScale = 1.0f / 255.0f;
inline constexpr float kLevelScale = 1.0f / 254.0f;
// The diagonal of the identity matrix, a draw entry's default.
inline constexpr float kDrawEntryDefault = 1.0f;
inline constexpr uint8_t kNoDrawEntry = 0xFF;
inline constexpr int32_t kDrawEntryCount = 256;
// NodeMaterialTable: a render-pass byte per material id (1 for the
// categories' own materials, 2 for the extra kinds).
inline constexpr std::array<uint8_t, kMaterialCount> kNodeMaterialTable = [] {
  std::array<uint8_t, kMaterialCount> t{};
  for (int32_t m = 0; m < kMaterialCount; ++m) t[m] = m < 28 ? 1 : 2;
  return t;
}();
inline constexpr int32_t kNodeMaterialSecondBase = 100;

// Director queries: the level parameter, 1.0 when an actor has none.
inline constexpr float kQueryDefaultValue = 1.0f;
inline constexpr char kQueryParamName[] = "g_Level";

// The director's actor slots: heap categories 29 and 30, the shared 'MoHo'
// task's 21 entries, the order numbers of the ordered tasks, and the
// countdown after a build.
inline constexpr uint32_t kDirectorHeapBase = 29;
inline constexpr int32_t kSharedMoHoEntries = 21;
inline constexpr uint32_t kMoUpOrder = 18;
inline constexpr uint32_t kCYLNOrder = 27;
inline constexpr uint32_t klMoGOrder = 15;
inline constexpr int32_t kSwapCountdownStart = 3;

// The light rig of a shown actor: four lights from the front, above, the
// side and behind, and two extra levels. Colours are levels 0..255 scaled
// to 0..1; rotation parameters are quaternion components before the scale.
inline constexpr float kLight0ParamA = 0.25f;
inline constexpr float kLight0ParamB = -0.25f;
inline constexpr float kLight1ParamC = 0.5f;
inline constexpr float kLight2ParamC = -0.5f;
inline constexpr float kLight3ParamB = 0.75f;
inline constexpr float kLight3ParamC = 0.25f;
inline constexpr float kLight0Level = 224.0f;
inline constexpr float kLight1Level = 128.0f;
inline constexpr float kLight3Level = 64.0f;
inline constexpr float kExtraColourLevelFirst = 48.0f;
inline constexpr float kExtraColourLevelSecond = 32.0f;
inline constexpr float kRigScale = 1.0f / 255.0f;
inline constexpr float kRigRotationScale = 1.0f;
inline constexpr float kRigAxisLength = 1.0f;

}  // namespace state_data
