// Values of the game's data that screen set A reads: the scene's words, the
// element, group and scene-entry numbers of the panels' tables on the set's
// 2D scene (display slot 8), their text ids and HMCl targets, the colour
// records, the constants of the information host and the limits of the
// panels. Each value is chosen once here; the 2D scene the sample data and
// the tests load (tools/fixtures/screen_set_a_scene_writer.h) is written from the
// same numbers, and no two tables share an element.
#pragma once

#include <cstdint>

namespace set_a_data {

// The scene: sequence id, name (at most 32 characters), heap category, the
// game statics' next-sequence code and the game mode word it sets, the
// state-module code of its steps, the display slot of its 2D scene.
inline constexpr int32_t kSceneSequenceId = 12;
inline constexpr const char* kSceneName = "ScreenSetA";
inline constexpr int32_t kSceneHeap = 47;
inline constexpr uint32_t kNextSequenceCode = 15;
inline constexpr uint32_t kGameMode = 5;
inline constexpr int32_t kStateModuleCode = 120;
inline constexpr int32_t kDisplaySlot = 8;
inline constexpr int32_t kOverlayCloseKind = 89;
inline constexpr int32_t kSuccessorHeap = 0;
inline constexpr int32_t kFrontEndEntryKind = 2, kFrontEndEntryArg = 5;  // routes 0 and 2
inline constexpr int32_t kSetBEntryKind = 4, kSetBEntryArg = 0;          // route 1

// Layers of the companion: the scene entries they draw and their groups.
inline constexpr int32_t kFadeLayerEntry = 138;
inline constexpr int32_t kInfoHostEntry = 139;
inline constexpr int32_t kInfoHostJobGroup = 50;
inline constexpr int32_t kInfoHostFrameGroup = 3;
inline constexpr int32_t kInfoPageGroup = 3;
inline constexpr int32_t kInfoPages = 4;

// The controller: its 53 image names (slot images 0..7, per-slot item
// images 8..42, slots 8..10 43..46, the extra image 47, grades 48..52) and
// the start value of ItemSelection word 8 (the turn value, a float).
inline constexpr int32_t kImageCount = 53;
inline constexpr float kItemSelectionTurnStart = 0.0f;
inline constexpr int32_t kPanelKinds = 27;
inline constexpr int32_t kPanelMemoryWords = 11;
// The words of a list panel's row of the panel memory: the first row shown,
// the cursor's row, the key and index of the item under the cursor and the
// list's count when the panel last closed.
inline constexpr int32_t kSavedListFirst = 4, kSavedListCursor = 5, kSavedListItemKey = 7,
                         kSavedListItemIndex = 8, kSavedListCount = 9;
inline constexpr int32_t kItemSelectionWords = 11;

// The panel request's last word's default (the words both sets share take
// the shared descriptor's defaults, screens/set_common/panel_desc_words.h).
inline constexpr int32_t kDefaultArgE = 2;
inline constexpr int32_t kPanelFadeGroup = 14, kPanelParamsGroup = 3, kPanelParamKeys = 5;
inline constexpr uint32_t kNoDialog = 0xFFFFFFF;
inline constexpr int32_t kTextBuffers = 10, kTextBufferBytes = 128;
inline constexpr int32_t kSlotTableEntries = 50;
// The state-name buffers a panel registers with the game state: two formats.
inline constexpr const char* kStateNameFormats[2] = {"SSA_NAME_A", "SSA_NAME_B"};
inline constexpr int32_t kStateNameBytes = 40;

// Colours: the resource records the panels take.
inline constexpr int32_t kColourNormal = 0, kColourDim = 2, kColourRise = 30, kColourFall = 31,
                         kColourOver = 32, kColourSelectedExtra = 33, kColourExtra = 34, kColourHeld = 35;

// The number formats of the panels' texts.
inline constexpr const char* kNumberFormat = "%d";
inline constexpr const char* kPlayerNumberFormat = "%d";
inline constexpr const char* kPlainTextFormat = "%s";
inline constexpr const char* kUnitFormat = "%d%s";
inline constexpr const char* kCostFormat = "%d/%d";
inline constexpr int32_t kUnitTextId = 13720;

// The ranks of the kind-order sort, by an item's kind byte.
inline constexpr int32_t kKindOrderTable[8] = {3, 1, 0, 2, 4, 5, 6, 7};

// Limits: the slot evaluation's ratios (use over capacity) warn strictly
// above this; the apply delay of the edit panels in frames.
inline constexpr float kRatioLimit = 1.0f;
inline constexpr int32_t kApplyDelayLimit = 20;
inline constexpr int32_t kBalanceLimit = 999999900;
inline constexpr int32_t kItemLevelLimit = 100;
inline constexpr uint32_t kSaleCue = 10009, kEquipCue = 10011, kLevelCue = 10010;

// Information pages: channel 0's keys (value, duration of the segment from
// it: one second a pass), its curve, and the value the page gives while its
// record does not fit.
inline constexpr float kIdElementKeyValues[4] = {1.0f, 0.35f, 1.0f, 1.0f};
inline constexpr float kIdElementKeyDurations[3] = {20.0f, 20.0f, 20.0f};
inline constexpr int32_t kIdElementCurve = 1;
inline constexpr float kIdElementIdleValue = 1.0f;
inline constexpr int32_t kIdECap = 100;

// Information host: the elements of the summary, the balance and the notice.
inline constexpr int32_t kSummaryLabels[5] = {4, 8, 5, 9, -1};
inline constexpr int32_t kSummaryValues[5] = {6, 10, 7, 11, 14};
inline constexpr int32_t kSummaryHidden[9] = {4, 6, 8, 10, 5, 7, 9, 11, 14};
inline constexpr int32_t kBalanceElement = 15;
inline constexpr int32_t kNoticeElement = 16;
inline constexpr int32_t kSummaryFields[4] = {12, 13, 18, 16};
inline constexpr int32_t kStatRowLabelSlotA = 13686, kStatRowFieldSlotA = 5;
inline constexpr int32_t kStatRowLabelOther = 13685, kStatRowFieldOther = 3;
// InfoStatRowTable: six rows {marker, label, value element, label text id,
// field, from the slot's block}; four entries {marker, label, value, up,
// down element} whose label and field the drawing chooses.
struct StatRowSpec {
  int32_t markerElement, labelElement, valueElement, labelTextId, fieldId, useSlotBlock;
};
struct StatEntrySpec {
  int32_t markerElement, labelElement, valueElement, upElement, downElement;
};
inline constexpr StatRowSpec kInfoStatRows[6] = {{17, 18, 19, 13680, 0, 1},  {20, 21, 22, 13685, 3, 1},
                                                 {26, 27, 28, 13687, 4, 1},  {29, 30, 31, 13688, 7, 1},
                                                 {32, 33, 34, 13689, 11, 0}, {35, 36, 37, 13690, 12, 0}};
inline constexpr StatEntrySpec kInfoStatEntries[4] = {
    {38, 39, 40, 41, 42}, {43, 44, 45, 46, 47}, {48, 49, 50, 51, 52}, {53, 54, 55, 56, 57}};
// The entries' candidates: {field, label text id}.
inline constexpr int32_t kStatEntryCandidates[7][2] = {{1, 13691}, {10, 13692}, {8, 13693}, {9, 13694},
                                                       {6, 13695}, {2, 13696},  {14, 13697}};
// The fixed entries of the pages of slots 8, 9 and 10, indexed by the
// page's slot - kFirstFixedEntriesSlot: candidate indexes.
inline constexpr int32_t kFirstFixedEntriesSlot = 8;
inline constexpr int32_t kFixedStatEntries[3][4] = {{0, 4, 5, 6}, {0, 1, 3, 2}, {0, 4, 2, 6}};

// Scene entries the panels draw (their request word 44).
inline constexpr int32_t kEntryPlayerSelect = 0, kEntrySlotMenu = 140, kEntrySlotItemList = 144,
                         kEntryOwnedItemMenu = 144, kEntryItemLevel = 154, kEntryItemList = 146,
                         kEntryItemAction = 147, kEntryEditMode = 148, kEntryEditPart = 148,
                         kEntryColourEdit = 149, kEntryStateEntryList = 150, kEntryProfileMenu = 145,
                         kEntryMotionList = 152, kEntryMotionSlotMenu = 151;
inline constexpr int32_t kLastSceneEntry = 154;
inline constexpr int32_t kLastGroup = 121;
inline constexpr int32_t kLastElement = 710;

// HMCl targets: text ids the targets resolve (one per option).
inline constexpr int32_t kTargetBase = 16000;

// Kind 1 (the slot menu): header, sub-menu groups, the main menu rows
// {normal, highlight, normal 2, highlight 2, label, label 2, text id,
// target} and the sub-menu rows {normal, highlight, label, text id, target}.
inline constexpr int32_t kSlotMenuHeaderA = 23, kSlotMenuHeaderB = 24, kSlotMenuHeaderC = 25;
inline constexpr int32_t kSlotMenuHeaderText = 13620, kSlotMenuHeaderTextC = 13626;
inline constexpr int32_t kSlotMenuGroups[3] = {91, 92, 93};
inline constexpr int32_t kSlotMenuCounts[4] = {7, 2, 2, 3};
inline constexpr int32_t kSlotMenuOpeners[4] = {-1, 2, 3, 5};
inline constexpr int32_t kSlotMenuHint = 30532;
inline constexpr uint32_t kSlotMenuOption = 0x200;
struct SlotMenuRow {
  int32_t normalElement, highlightElement, secondNormalElement, secondHighlightElement, labelElement,
      secondLabelElement, textId, hmclTarget;
};
struct SubMenuRow {
  int32_t normalElement, highlightElement, labelElement, textId, hmclTarget;
};
// Each row is labelled with what it opens: the places' names (13600 + the
// slot its list serves), the three sub-menus' own labels and the profile
// menu's (the header's "PROFILE"); the targets are the rows' captions.
inline constexpr SlotMenuRow kSlotMenuMain[7] = {
    {58, 59, 60, 61, 62, 63, 13603, 16040}, {64, 65, 66, 67, 68, 69, 13601, 16041},
    {70, 71, 72, 73, 74, 75, 13640, 16042}, {76, 77, 78, 79, 80, 81, 13641, 16043},
    {82, 83, 84, 85, 86, 87, 13602, 16044}, {88, 89, 90, 91, 92, 93, 13642, 16045},
    {94, 95, 96, 97, 98, 102, 13626, 16046}};
inline constexpr SubMenuRow kSlotMenuSub[7] = {{104, 106, 107, 13605, 16060}, {108, 110, 111, 13604, 16061},
                                               {112, 113, 114, 13607, 16062}, {115, 116, 117, 13606, 16063},
                                               {118, 119, 120, 13608, 16064}, {131, 132, 133, 13610, 16065},
                                               {134, 135, 136, 13609, 16066}};
inline constexpr int32_t kSubMenuFirstRow[4] = {0, 0, 2, 4};

// Kinds 2..8 (the slot item list): header elements and groups, the sort
// labels, the row table {normal, highlight, value, name, filled, level text,
// level colour, sub-record, owner mark, owner number} and the counters.
inline constexpr int32_t kSlotListShownGroups[2] = {94, 104};
inline constexpr int32_t kSlotListHiddenGroup = 103;
inline constexpr int32_t kSlotListNameText = 99, kSlotListSlotNameA = 101, kSlotListSlotNameB = 100;
inline constexpr int32_t kSlotListSortLabel = 109, kSlotListPosition = 103, kSlotListCount = 105;
inline constexpr int32_t kSortLabels[5] = {13653, 13654, 13655, 13656, 15008};
inline constexpr int32_t kSlotListWarnA = 30184, kSlotListWarnB = 30185, kHeldMarker = 16;
struct SlotItemRow {
  int32_t normalElement, highlightElement, valueElement, nameElement, filledElement, levelTextElement,
      levelColourElement, subRecordElement, ownerElement, ownerNumberElement;
};
inline constexpr SlotItemRow kSlotItemRows[8] = {
    {137, 138, 139, 140, 141, 142, 143, 144, 145, 146}, {147, 148, 149, 150, 151, 152, 153, 154, 155, 156},
    {157, 158, 159, 160, 161, 162, 163, 164, 165, 166}, {167, 168, 169, 170, 171, 172, 173, 174, 175, 176},
    {177, 178, 179, 180, 181, 182, 183, 184, 185, 186}, {187, 188, 189, 190, 191, 192, 193, 194, 195, 196},
    {197, 198, 199, 200, 201, 202, 203, 207, 209, 211}, {212, 213, 214, 215, 216, 217, 218, 219, 220, 221}};

// Kind 9 (the owned item menu): options {normal, highlight, tint, target},
// the info block and the groups its binding sets.
struct OptionRow {
  int32_t normalElement, highlightElement, tintElement, hmclTarget;
};
inline constexpr OptionRow kItemMenuOptions[4] = {
    {222, 223, 224, 16020}, {225, 227, 228, 16021}, {229, 230, 231, 16022}, {232, 233, 234, 16023}};
inline constexpr int32_t kItemMenuShownGroup = 94, kItemMenuHiddenGroups[2] = {103, 104};
inline constexpr int32_t kItemMenuSlotImage = 204, kItemMenuSlotNameA = 206, kItemMenuSlotNameB = 205;
inline constexpr int32_t kItemMenuPosition = 208, kItemMenuCount = 210, kItemMenuPrice = 226;
inline constexpr int32_t kItemMenuHeld[2] = {129, 130};
inline constexpr int32_t kNeedsFlagText = 30520, kSaleText = 30233, kEquipWarnA = 30524, kEquipWarnB = 30525;
inline constexpr int32_t kEditFlagId = 70;

// The item info block of kinds 9, 15, 16, 17 and 18.
inline constexpr int32_t kInfoFrameA = 121, kInfoFrameB = 122, kInfoItemImage = 123, kInfoItemName = 124,
                         kInfoLevelFrame = 125, kInfoLevelText = 126, kInfoLevelColour = 127,
                         kInfoGradeImage = 128;

// Kind 10 (the quantity / level dialog).
inline constexpr OptionRow kLevelOptions[3] = {
    {235, 236, 237, 16030}, {238, 239, 240, 16031}, {241, 242, 243, 16032}};
inline constexpr int32_t kLevelTabFirst = 681, kLevelTabLast = 688;
inline constexpr int32_t kLevelText = 694, kLevelColour = 695, kLevelQuantity = 678, kLevelPrice = 679,
                         kLevelPriceFrame = 675, kLevelCost = 680, kLevelCostFrames[2] = {676, 677},
                         kLevelItemName = 692, kLevelPlayer = 698, kLevelPlayerMark = 697, kLevelFrameA = 689,
                         kLevelFrameB = 690, kLevelItemImage = 691, kLevelGradeFrame = 693,
                         kLevelGradeImage = 696, kLevelExtraImage = 677;
inline constexpr int32_t kLevelMoneyText = 30226, kLevelPointsText = 30227;
inline constexpr uint32_t kHubPurchaseMark = 0x10;
inline constexpr int32_t kLevelStep = 5;

// Kinds 11..13 (the item list of slots 8..10): header, sort labels and rows
// {normal, highlight, image, name, second image, holder mark, holder number}.
inline constexpr int32_t kItemListSlotImage = 270, kItemListSlotNameA = 272, kItemListSlotNameB = 271,
                         kItemListPosition = 274, kItemListCount = 276, kItemListSortLabel = 279;
inline constexpr int32_t kItemListSortLabels[3] = {13653, 13654, 15008};
inline constexpr int32_t kItemListWarnA = 30184, kItemListWarnB = 30185;
struct ItemListRow {
  int32_t normalElement, highlightElement, imageElement, nameElement, secondImageElement, holderElement,
      holderNumberElement;
};
inline constexpr ItemListRow kItemListRows[8] = {
    {244, 245, 246, 247, 248, 249, 250}, {251, 252, 253, 254, 255, 256, 257},
    {258, 259, 260, 261, 262, 263, 264}, {265, 266, 267, 268, 269, 273, 275},
    {277, 278, 280, 281, 282, 283, 284}, {285, 286, 287, 288, 289, 290, 291},
    {292, 293, 294, 295, 296, 297, 298}, {299, 300, 301, 302, 303, 304, 305}};

// Kind 14 (the item action dialog).
inline constexpr OptionRow kItemActionOptions[2] = {{306, 307, 308, 16040}, {309, 310, 311, 16041}};
inline constexpr int32_t kActionSlotImage = 352, kActionSlotNameA = 354, kActionSlotNameB = 353,
                         kActionPosition = 356, kActionCount = 358, kActionPrice = 368, kActionFrameA = 369,
                         kActionFrameB = 370, kActionItemImage = 371, kActionItemName = 372,
                         kActionGradeImage = 373, kActionHeld[2] = {374, 375};

// Kind 15 (the edit mode panel): rows {plain, highlight, label, text id,
// target}; kinds 15 and 16 share the header.
inline constexpr SubMenuRow kModeChoices[2] = {{312, 313, 314, 14090, 16050}, {315, 316, 317, 14091, 16051}};
inline constexpr int32_t kEditHeaderImage = 413, kEditSlotNameA = 415, kEditSlotNameB = 414,
                         kEditPosition = 417, kEditCount = 419;
inline constexpr int32_t kEditLayoutGroups[4] = {118, 119, 120, 121};
// The turn value (key 1 of the parameter table) and the row objects' values.
inline constexpr float kSliderFillA = 0.0f, kSliderFillB = 1.0f, kTurnSpread = 0.5f;
inline constexpr float kTurnFrom = 0.0f, kTurnTo = 1.0f;
inline constexpr int32_t kTurnFrames = 120;
inline constexpr float kHighlightBase = 1.0f, kHighlightGain = 0.5f;
// The row objects: four rows of two, each named from the image table.
inline constexpr const char* kRowObjectNames[8] = {"PART0_A", "PART0_B", "PART1_A", "PART1_B",
                                                   "PART2_A", "PART2_B", "PART3_A", "PART3_B"};

// Kind 16 (the edit part panel): option table {text id, target} and the
// rows of the four layouts (2, 3, 4, 5 rows) {normal, highlight, name}.
inline constexpr int32_t kPartOptions[6][2] = {{14060, 16060}, {14061, 16061}, {14062, 16062},
                                               {14063, 16063}, {14064, 16064}, {-1, -1}};
struct PartRow {
  int32_t normalElement, highlightElement, nameElement;
};
inline constexpr PartRow kPartRowLayouts[4][5] = {
    {{318, 319, 320}, {321, 322, 323}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}},
    {{324, 325, 326}, {327, 328, 329}, {330, 331, 332}, {-1, -1, -1}, {-1, -1, -1}},
    {{333, 334, 335}, {336, 337, 338}, {339, 340, 341}, {342, 343, 344}, {-1, -1, -1}},
    {{345, 346, 347}, {348, 349, 350}, {351, 355, 357}, {359, 360, 361}, {362, 363, 364}},
};

// Kind 17 (the colour edit panel): its nine entries {plain, highlight,
// label, text id, target}, the value rows {number, slider A, slider B,
// display low, display high, minimum, maximum}, the swatch records and the
// colour conversions.
inline constexpr SubMenuRow kColourEditEntries[9] = {
    {365, 366, 367, 14040, 16070}, {376, 377, 378, 14041, 16071}, {379, 380, 381, 14042, 16072},
    {382, 383, 384, 14043, 16073}, {385, 386, 387, 14044, 16074}, {388, 389, 390, 14045, 16075},
    {391, 392, 393, 14046, 16076}, {394, 395, 396, 14047, 16077}, {397, 398, 399, 14048, 16078}};
struct ColourRangeSpec {
  int32_t textRecord, sliderRecordA, sliderRecordB;
  float displayLow, displayHigh, minimum, maximum;
};
inline constexpr ColourRangeSpec kColourRanges[4] = {
    {400, 401, 402, 0.0f, 1.0f, 0.0f, 255.0f},
    {403, 404, 405, 0.0f, 1.0f, 0.0f, 255.0f},
    {406, 409, 410, 0.0f, 1.0f, 0.0f, 255.0f},
    {411, 412, 416, 0.0f, 1.0f, 0.0f, 100.0f},
};
inline constexpr int32_t kPresetSwatchFirst = 528, kPresetMarkFirst = 518;
inline constexpr int32_t kSavedSwatchFirst = 548, kSavedMarkFirst = 538;
inline constexpr int32_t kHiddenMarkGroups[2] = {518, 538};
inline constexpr float kSliderVectorFillA = 1.0f, kSliderVectorFillB = 1.0f;
inline constexpr float kColourOut = 1.0f;  // K_out: a component (0..255) to a byte
inline constexpr float kColourIn = 1.0f;   // K_in: a byte to a component
inline constexpr float kSingleColourLevel = 50.0f;
inline constexpr float kDefaultLevelScale = 100.0f;  // K of ComputeDefaultLevel
inline constexpr int32_t kDefaultLevelRow = 5;
inline constexpr int32_t kColourEditInfoName = 473, kColourEditSlotNameA = 475, kColourEditSlotNameB = 474,
                         kColourEditCount = 479, kColourEditPosition = 477;
inline constexpr int32_t kColourSaveQuestion = 30182;

// Kind 18 (the entry list): rows {normal, highlight, name} and the header.
inline constexpr PartRow kEntryListRows[12] = {
    {418, 420, 421}, {422, 423, 424}, {425, 426, 427}, {428, 429, 430}, {431, 432, 433}, {434, 435, 436},
    {437, 438, 439}, {440, 441, 442}, {443, 444, 445}, {446, 447, 448}, {449, 450, 451}, {452, 453, 454}};
inline constexpr int32_t kEntryListSlotImage = 582, kEntryListSlotNameA = 584, kEntryListSlotNameB = 583,
                         kEntryListPosition = 586, kEntryListCount = 588;
inline constexpr uint32_t kApplyMaskList = 0x00050003;    // bits 0, 1, 16, 18: up and down
inline constexpr uint32_t kApplyMaskColour = 0x000A000C;  // bits 2, 3, 17, 19: left and right

// Kind 19 (the profile menu): items {normal, highlight, tint, text element,
// target}, the two key elements and its texts.
struct ProfileItemRow {
  int32_t normalElement, highlightElement, tintElement, textElement, hmclTarget;
};
inline constexpr ProfileItemRow kProfileMenuItems[7] = {
    {455, 456, 457, 458, 16080}, {459, 460, 461, 462, 16081}, {463, 464, 465, 466, 16082},
    {467, 468, 469, 470, 16083}, {471, 472, 476, 478, 16084}, {480, 481, 482, 483, 16085},
    {484, 485, 486, 487, 16086}};
inline constexpr int32_t kProfileMotionListElement = 407, kProfileKind21Element = 408;
inline constexpr int32_t kDefaultPlayerNames = 15000;
inline constexpr int32_t kProfileNameMaxChars = 22;
inline constexpr int32_t kDetailViewGroup = 51, kTextEntryHeap = 47;
// The profile record's keys: u16 entries of the record's extension (its
// byte 420), the kind 21 key at entry 0, the kind 20 key at entry 54.
inline constexpr int32_t kProfileItemsOffset = 420;
inline constexpr int32_t kKind21KeyEntry = 0, kMotionListKeyEntry = 54;
inline constexpr int32_t kMotionListExtraEntries[3] = {55, 56, 50};
inline constexpr int32_t kMotionListExtraKinds[3] = {4, 6, 7};

// Kinds 20, 21, 24, 25 (the category item lists): rows {plain, highlight,
// text}, title, counters and preview vectors.
inline constexpr PartRow kCategoryRows[13] = {
    {488, 489, 490}, {491, 492, 493}, {494, 495, 496}, {497, 498, 499}, {500, 501, 502},
    {503, 504, 505}, {506, 507, 508}, {509, 510, 511}, {512, 513, 514}, {515, 516, 517},
    {558, 559, 560}, {561, 562, 563}, {564, 565, 566}};
inline constexpr int32_t kCategoryTitleA = 703, kCategoryTitleB = 704, kCategoryPosition = 706,
                         kCategoryCount = 708, kCategoryHideMotionList = 710;
inline constexpr float kPreviewOff = 0.0f, kPreviewOn = 1.0f, kPreviewW = 1.0f;
inline constexpr int32_t kCategoryCapacity = 512;

// Kinds 22, 23 (the motion slot menus): rows {A, B, C, E}; D is the row's
// name element (653 + row, 709 for the finishing row).
struct GroupRowSpec {
  int32_t recordA, recordB, recordC, recordE;
};
inline constexpr GroupRowSpec kItemGroupRows[5] = {{567, 568, 569, 570},
                                                   {571, 572, 573, 574},
                                                   {575, 576, 577, 578},
                                                   {579, 580, 581, 585},
                                                   {587, 589, 590, 591}};
inline constexpr int32_t kItemGroupNames[5] = {653, 654, 655, 656, 709};
inline constexpr int32_t kSlotKeysMotionSlotMenu[4] = {29, 30, 27, 28};
inline constexpr int32_t kSlotKeysSecondMotionSlotMenu[4] = {32, 33, 34, 31};

}  // namespace set_a_data
