// Values of the player records' operations that live in the game's data
// image, chosen here once, each with its reason.
#pragma once

#include <cstddef>
#include <cstdint>

namespace record_data {

// A table record keeps one slot item per slot 0..10, as a player record
// keeps one slot entry per slot.
inline constexpr int32_t kTableSlotItemCount = 11;
// The base value k of an item entry's sale value: 0, so an item of a slot
// outside 1..10 is worth nothing and a slot's value is its level rate alone.
inline constexpr float kItemValueBase = 0.0f;
// An item entry's value limit (SetSlotEntryValue), its level scale.
inline constexpr uint16_t kSlotValueLimit = 100;

// The bout set-up block's slot mode word after a reset.
inline constexpr int32_t kResetSlotModeWord = 12;
// Definition ids with a 7-byte code in the statics (one per mode).
inline constexpr int32_t kDefinitionCount = 135;
// The participants a new bout starts with, one per position: the first six
// table records (ids 100..105), so every position names a record of the
// game's data.
inline constexpr int32_t kDefaultParticipantIds[6] = {100, 101, 102, 103, 104, 105};
// The id the participant choice list never offers.
inline constexpr int32_t kExcludedChoiceId = 120;
// Profile bytes the bout set-up reads: the two variant bytes and the s16
// sort key.
inline constexpr size_t kFirstVariantByte = 20;
inline constexpr size_t kSecondVariantByte = 21;
inline constexpr size_t kSortKey = 398;

// The record screen's side markers: three marker elements per side, by
// marker state; the fourth column (the game data's) is none.
inline constexpr int32_t kSideMarkerElements[2][3] = {{54, 55, 56}, {57, 58, 59}};
inline constexpr int32_t kSideMarkerExtraElement[2] = {-1, -1};

// The record banner's element per mode (start, close, resume): the three
// banner elements the banner hides before showing one.
inline constexpr int32_t kBannerElements[3] = {2, 3, 4};
// The record screen's fades: a fade value times the colour scale is a node's
// alpha, drawn only above the threshold. The 2D layer's colour factors run
// 0..1, so the scale is 1 and a fully faded node (0) is not drawn.
inline constexpr float kRecordColourScale = 1.0f;
inline constexpr float kRecordDrawThreshold = 0.0f;

// The record entry carousel's thumbnail elements in the side's element
// group, positions 0..13 (the portrait is element 15): the group's first
// fourteen elements.
inline constexpr int32_t kThumbnailElements[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// The record side panel. Resource records hold colour components 0..255 and
// the 2D layer's colours run 0..1: the factor between them (also for the
// prompt pulse, whose key runs 0..255 as the components do).
inline constexpr float kRecordComponentScale = 1.0f / 255.0f;
// The prompt pulse's end value (its start is the threshold 0): a full
// component.
inline constexpr float kPromptPulseEnd = 255.0f;
// The pulse key's length in frames: half a second at 60 frames a second.
inline constexpr int32_t kPromptPulseFrames = 30;
// A side's ratio shows wins in per cent with one decimal; "100.0%" and its
// terminator fit the panel's 8-byte texts.
inline constexpr float kRatioScale = 100.0f;
inline constexpr char kRatioFormat[] = "%.1f%%";
// The name a side shows for a record without one.
inline constexpr char kNamePlaceholder[] = "---";
// The record option list's cells, row by row, three columns per row: the
// fifteen cell elements 22..36 of the screen's 2D object in order.
inline constexpr int32_t kOptionCells[15] = {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
// The name every option cell's service slot gets (a format without
// arguments): one name, as all cells show an option's picture.
inline constexpr char kOptionCellNameFormat[] = "optioncell";
// The record entry's slide after a cursor move: 22 units sideways over
// eight frame steps, no vertical movement (both directions).
inline constexpr float kEntrySlideDuration = 8.0f;
inline constexpr float kEntrySlideVertical[2] = {0.0f, 0.0f};  // by direction 0, 1
// The second name an accepted single-local bout gives each participant:
// the screen's title, the label and the participant's number (the game
// data's eight-byte format).
inline constexpr char kSecondNameFormat[] = "%s %s%d";
static_assert(sizeof(kSecondNameFormat) == 8);
}  // namespace record_data
