// Values of the appearance module (the character rig and skin) that live in
// the game's constant data: the node names and the part tables (the
// rig's nodes), the part slots' pack keys, the skin's texture descriptions,
// names and messages, the colour presets. Each is chosen once here with a
// one-line reason; tests read them from this header.
#pragma once

#include <cstdint>

#include "engine/math/math_data.h"
#include "render/scene/render_node_b.h"  // kBoneRecordBytes

// --- Node numbers: 193 named nodes; the number 193 stands for no node.
inline constexpr int32_t kNodeNameCount = 193;
inline constexpr int32_t kNoNode = kNodeNameCount;
// The rig's bone table holds one record per node number (its global bones).
inline constexpr uint32_t kGlobalBoneCount = uint32_t(kNodeNameCount);
// Node value records (the rig's chain points among them): groups 0..11 in
// loaded data.
inline constexpr int32_t kNodeValueGroups = 12;
// "None" in the part tables.
inline constexpr int32_t kNoBone = kNoNode;
inline constexpr uint32_t kBoneTableBytes = kGlobalBoneCount * kBoneRecordBytes;  // 15,440
inline constexpr uint32_t kBoneNameBytes = 16;
// The named nodes: number and name. Every other number g is named "bn" and
// its three decimal digits ("bn007"). Each name's parent stands before it
// (the table is in hierarchy order); the four "cyB" names are the cloth
// bones that the assembly re-parents to bone 4.
struct NamedBone {
  uint32_t index;
  const char* name;
};
inline constexpr NamedBone kNamedBones[] = {
    {0, "root"},       {1, "hips"},        {2, "spine1"},      {3, "spine2"},     {4, "chest"},
    {5, "neck"},       {6, "head"},        {7, "l_clavicle"},  {8, "l_upperarm"}, {9, "l_forearm"},
    {10, "l_hand"},    {11, "r_clavicle"}, {12, "r_upperarm"}, {13, "r_forearm"}, {14, "r_hand"},
    {15, "l_thigh"},   {16, "l_calf"},     {17, "l_foot"},     {18, "r_thigh"},   {19, "r_calf"},
    {20, "r_foot"},    {32, "l_toe"},      {51, "head_top"},   {52, "l_heel"},    {180, "cyB01_n0"},
    {181, "cyB02_n1"}, {182, "cyB03_n2"},  {183, "cyB04_n3"},
};

// --- Parts (the rig's nodes): part 0 the character, 1 the body, 2 to 7 the
// part slots; 8 stands for no part.
inline constexpr int32_t kPartCount = 8;
inline constexpr int32_t kNoPart = kPartCount;
inline constexpr uint32_t kRigNodeCount = uint32_t(kPartCount);
// The node number of each part (8 skips the part in the assembly's bone
// step; the body has none of its own).
inline constexpr int32_t kPartNodeTable[kPartCount] = {0, 8, 6, 4, 10, 14, 17, 20};
// The parent of each part (8 ends a walk): the slots hang under the body,
// the body under the character.
inline constexpr int32_t kPartParentTable[kPartCount] = {8, 0, 1, 1, 1, 1, 1, 1};
// Part records: the chain-point pair id, four node numbers the pair's
// offset moves (193 = none) and the part whose vertices it carries (8 =
// none).
struct PartTableRecord {
  int32_t id;
  int32_t bones[4];
  int32_t node;
};
static_assert(sizeof(PartTableRecord) == 24);
inline constexpr int32_t kNodePartRecordCount = 6;
inline constexpr PartTableRecord kPartRecordTable[kNodePartRecordCount] = {
    {1, {6, 51, 193, 193}, 2}, {3, {10, 193, 193, 193}, 4}, {5, {14, 193, 193, 193}, 5},
    {7, {17, 52, 32, 193}, 6}, {9, {20, 193, 193, 193}, 7}, {11, {193, 193, 193, 193}, 8},
};
// Squared length below which an offset does not move a node (one
// thousandth of a unit).
inline constexpr float kRigOffsetThreshold = 1.0e-6f;
// Height factors: the head's height over the heel and the whole height.
inline constexpr float kRigHeightFactorA = 1.0f;
inline constexpr float kRigHeightFactorB = 1.0f;
inline constexpr float kRigHeightScaleInitial = kMatrixOne;
// The bone the marked cloth bones are re-parented to.
inline constexpr int32_t kReparentTarget = 4;

// The rig's row table (written at construction): rows {row, c1, c2, c3}.
inline constexpr uint32_t kRigRowCount = 18;
inline constexpr int32_t kRigRows[kRigRowCount][3] = {
    {0, 2, 7}, {0, 7, 7}, {0, 0, 3}, {0, 0, 1}, {0, 0, 1}, {2, 1, 3}, {2, 3, 7}, {2, 0, 7}, {2, 0, 1},
    {2, 4, 7}, {1, 0, 7}, {2, 0, 7}, {2, 0, 7}, {2, 2, 7}, {0, 0, 2}, {2, 0, 1}, {0, 4, 5}, {0, 0, 5},
};
// RigNodeStates: five arrays of 210 entries (four floats, four floats, a
// rotation, two 4 x 4 matrices): 36,960 bytes.
inline constexpr uint32_t kRigNodeStateEntries = 210;

// --- Part slots 2 to 7: the pack key of each slot's model and data.
inline constexpr uint16_t kPartSlotKeys[6] = {200, 201, 202, 203, 204, 205};
inline constexpr uint16_t kPartDataKeyOffset = 1000;  // the data entry's second key: key + 1000
inline constexpr uint32_t kPartSlotNone = 8;
inline constexpr uint32_t kParticipantCount = 11;

// --- Character skin.
inline constexpr uint32_t kSkinTextureCount = 8;
inline constexpr uint32_t kSkinComponentCount = 7;
inline constexpr char kSkinResourceName[] = "chara/skin.pak";
inline constexpr char kSkinItemName[16] = "skinmodel";
inline constexpr uint16_t kSkinItemEntryKey = 40;  // pack entry 40: the render items' data
inline constexpr uint32_t kSkinItemDataKind = 8;   // the render item's load kind
inline constexpr uint32_t kSkinKindCount = 3;      // kinds 0, 1 and 2; 3 and above load nothing
// Texture formats the upload knows.
inline constexpr uint32_t kSkinFormatArgbTiled = 0x18280186;
inline constexpr uint32_t kSkinFormatArgbLinear = 0x18280086;
inline constexpr uint32_t kSkinFormatDxt1 = 0x1A200052;
inline constexpr uint32_t kSkinFormatDxt5 = 0x1A200054;
// The description records are the texture set's creation records (table,
// kind, format, width, height, the level count at +20 and the heap at +24):
// every texture is a render item on the device, one table per texture
// index, and a table's records follow each other (buffer 0, then buffer 1).
// Work textures are linear 32-bit; the full-size components are 512 texels
// square, the detail and fourth images half that, the third images a
// quarter.
inline constexpr uint32_t kSkinTextureKind = 1;  // render items
inline constexpr uint32_t kSkinSizes[kSkinTextureCount] = {512, 512, 256, 256, 128, 128, 256, 256};
// The four tables' initial contents (copied per skin; the skin writes the
// level and heap words of its copy).
inline constexpr uint32_t kSkinTableD1Records = 8;
inline constexpr uint32_t kSkinTableD2Records = 16;
inline constexpr uint32_t kSkinTableD2Kind2Records = 12;
inline constexpr uint32_t kSkinTableW1Records = 8;
inline constexpr uint32_t kSkinTableW2Records = 8;
inline constexpr uint32_t kSkinTableW2Kind2Records = 6;
// Device formats of table D2 by texture index: the full-size textures with
// alpha DXT5, the rest DXT1.
inline constexpr uint32_t SkinD2Format(uint32_t index) {
  return index < 2 ? kSkinFormatDxt5 : kSkinFormatDxt1;
}
// The level count a description starts with, and the default heap.
inline constexpr uint32_t kSkinDefaultLevels = 1;
inline constexpr uint32_t kSkinDefaultHeap = 0;
// The eight 16-byte binding descriptors of BindSkinToTarget.
inline constexpr char kSkinBindingNames[kSkinTextureCount][16] = {"skin_body", "skin_body2", "skin_det",
                                                                  "skin_det2", "skin_third", "skin_third2",
                                                                  "skin_four", "skin_four2"};
inline constexpr uint32_t kSkinTargetEntries = 9;  // eight textures and the render item
// The compression's alpha reference and the heap made current around it.
inline constexpr float kSkinAlphaReference = 0.5f;
inline constexpr uint32_t kSkinCompressionHeap = 4;
inline constexpr uint32_t kSkinCompressionFlags = 2;
// The painter's destination row step: 1,024 texels, as the console's
// full-size work textures are wide; rows follow the texture's own pitch
// here.
inline constexpr uint32_t kSkinPainterRowBytes = 4096;
// The copy routines' messages.
inline constexpr char kSkinMessageNoBase[] = "skin: no base image";
inline constexpr char kSkinMessageNoDetail[] = "skin: no detail image";
inline constexpr char kSkinMessageNoThird[] = "skin: no third image";
inline constexpr char kSkinMessageThirdMissing[] = "skin: third image not loaded";
inline constexpr char kSkinMessageNoFourth[] = "skin: no fourth image";
inline constexpr uint32_t kSkinMessageBytes = 256;
// Alpha thresholds: the masked detail copy writes above 5, the keyed copy
// above 3, the layer rules apply above 2.
inline constexpr uint8_t kMaskedDetailAlpha = 5;
inline constexpr uint8_t kKeyedPaletteAlpha = 3;
inline constexpr uint8_t kLayerRuleAlpha = 2;
inline constexpr uint32_t kSkinCompositionModes = 3;

// --- Layer rules: a layer's combine rule is a byte of the catalogue extra
// record (CatalogueExtraLayout::kLayerRule) of the layer's item, the item
// of the layer id in this row, in the slot of the descriptor's mode.
inline constexpr int32_t kSkinLayerRuleRow = 1;

// --- Snapshot handler and loaders.
inline constexpr uint32_t kAppearanceChunkCount = 11;
inline constexpr uint32_t kAppearanceChunkDataBytes = 17408;
inline constexpr uint32_t kAppearanceChunkBytes = 4 + 4 + kAppearanceChunkDataBytes + 4;          // 17,420
inline constexpr uint32_t kAppearanceBlockBytes = kAppearanceChunkCount * kAppearanceChunkBytes;  // 191,620
inline constexpr uint32_t kAppearanceParticipantLimit = 10;
inline constexpr uint32_t kResourceEntryLoaderCount = 15;
// Colour presets: ids from 1,100 on, eight 16-bit values each: the words of
// the skin component of the same position (width, height, x, y, texture
// index, three spare). Components 0, 2, 5 and 6 (composition mode 0) share
// the first full-size texture, 1, 3 and 4 (mode 1) the second; each is a
// quarter or a half of its 512-texel square, so no two overlap.
inline constexpr uint32_t kSkinColourPresetBase = 1100;
inline constexpr uint16_t kSkinColourPresets[kSkinComponentCount][8] = {
    {256, 256, 0, 0, 0, 0, 0, 0},     {256, 256, 0, 0, 1, 0, 0, 0},   {256, 256, 256, 0, 0, 0, 0, 0},
    {256, 256, 256, 0, 1, 0, 0, 0},   {512, 256, 0, 256, 1, 0, 0, 0}, {256, 256, 0, 256, 0, 0, 0, 0},
    {256, 256, 256, 256, 0, 0, 0, 0},
};
