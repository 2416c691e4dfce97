// Values of the game manager's state classes that live in the title's data.
#pragma once

#include <cstdint>

namespace hmcl_data {

// The state machine's and the mode panel's table files.
inline constexpr const char* kStateTableName = "HMCL/STATE.TBL";
inline constexpr const char* kModeTableName = "HMCL/MODE.TBL";
// The preview scene's owner pack.
inline constexpr const char* kOwnerPackName = "HMCL/PRV.PAK";

// The length in bytes of the character a byte starts, UTF-8's: 1 for
// ASCII, 2 to 4 for lead bytes; 0 for continuation bytes and bytes no
// character starts with.
constexpr uint32_t LeadByteLength(uint8_t b) {
  return b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 0;
}
// What stands for a character whose first byte starts none.
inline constexpr char kInvalidCharacterMark = '*';

// Fades of the state objects: the hidden and the shown end (a line's alpha,
// 0..255) and the length of a show or hide, in frame steps.
inline constexpr float kFadeLow = 0.0f;
inline constexpr float kFadeHigh = 255.0f;
inline constexpr float kFadeDuration = 12.0f;
// The text scale the state objects start with, and the factor the state
// machine's reset applies to it.
inline constexpr float kBaseTextScale = 1.0f;
inline constexpr float kTextScaleFactor = 1.0f;

// The state machine's row of lines.
inline constexpr int32_t kMachineLines = 5;
inline constexpr int32_t kMachineLineBytes = 145;
inline constexpr int32_t kMachineLineMaxChars = 142;
inline constexpr int32_t kMachineParamCount = 5;
inline constexpr int32_t kModePanelParamCount = 8;
inline constexpr int32_t kTargetSetParamCount = 1;
inline constexpr int32_t kStateParamCapacity = 10;
inline constexpr int32_t kResetLineGap = 32;
inline constexpr uint16_t kNoTextId = 0xFFFF;
// Row layout: the centre of a centred row, the shift factor (also the
// vertical placement's), the left edge of a left-aligned row, the text base
// line, the depth and the third scale value (also element 365's draw factor).
inline constexpr float kRowCentre = 640.0f;
inline constexpr float kRowShift = 0.5f;
inline constexpr float kRowLeft = 96.0f;
inline constexpr float kRowBaseLine = 72.0f;
inline constexpr float kRowDepth = 0.0f;
inline constexpr float kRowScaleZ = 1.0f;
// The element of the first display slot's 2D object drawn under the row.
inline constexpr int32_t kRowBackdropElement = 365;
// A text box's limit word and the flag bit the row sets on it.
inline constexpr int32_t kTextBoxLimit = 1024;
inline constexpr uint32_t kTextBoxRowFlag = 0x20;
// The front end's text boxes the game manager draws with.
inline constexpr int32_t kTextBoxCount = 4;

// The caption (target set): its layout records (backdrop, text), the
// element drawn, the fade durations of the backdrop and the text, the ends
// of their fades, the alpha of a shown record and the factor from a fade
// value to an alpha.
inline constexpr int32_t kTargetBackdropRecord = 58;
inline constexpr int32_t kTargetTextRecord = 59;
inline constexpr int32_t kTargetDrawElement = 366;
inline constexpr float kTargetBackdropDuration = 10.0f;
inline constexpr float kTargetTextDuration = 8.0f;
inline constexpr float kTargetShown = 1.0f;
inline constexpr float kTargetHidden = 0.0f;
inline constexpr float kTargetFullAlpha = 255.0f;
inline constexpr float kTargetAlphaScale = 255.0f;
inline constexpr int32_t kTargetTextBytes = 256;
// The caption's scroll: record 59's start x, the width it shows, the frames
// a long text holds before it moves, its speed (per frame step; negative is
// to the left), and the advance of one character in the record's layout.
inline constexpr float kTargetTextStartX = 0.0f;
inline constexpr float kTargetVisibleWidth = 480.0f;
inline constexpr float kTargetScrollHold = 60.0f;
inline constexpr float kTargetScrollSpeed = -2.0f;
inline constexpr float kTargetGlyphWidth = 12.0f;

// The mode panel: eight line entries of a main text (64 characters, 193
// bytes) and a short text (16, 49 bytes); the width a line may take before
// it is split over two entries; the least panel width; the text whose
// height is the line height when the record asks to measure it.
inline constexpr int32_t kModeLines = 8;
inline constexpr int32_t kModeMainBytes = 193;
inline constexpr int32_t kModeMainChars = 64;
inline constexpr int32_t kModeSplitMainChars = 190;
inline constexpr int32_t kModeShortBytes = 49;
inline constexpr int32_t kModeShortChars = 16;
inline constexpr int32_t kModeSplitWidth = 468;
inline constexpr int32_t kModeMinWidth = 406;
inline constexpr int32_t kModeTwoRowLines = 4;
inline constexpr int32_t kModeMeasureHeight = -1;
inline constexpr int32_t kModeHeightTextId = 24999;
inline constexpr float kModePairValue = 1.0f;
// The mode panel's transitions: the shown fade values of layout 0 and of
// the others, the off-screen position, the least rest position, the right
// edge a panel's width is taken from, the rest position of a panel of the
// widest kind and the width from which it applies, and the position the
// closing slide's start is weighed against.
inline constexpr float kModeShownA = 1.0f;
inline constexpr float kModeShownB = 0.8f;
inline constexpr float kModeOffScreen = 720.0f;
inline constexpr float kModeMinRest = 40.0f;
inline constexpr int32_t kModeRightEdge = 596;
inline constexpr int32_t kModeWideRest = 20;
inline constexpr int32_t kModeWideFrom = 577;
inline constexpr int32_t kModeOutWeigh = 678;

// The paged text panels: header, title base and line base text ids and the
// page counts of the two classes; the layout records of the header (two),
// the title, the first line and the two records kept hidden; the element
// drawn; the lines of a page and their buffer; the state the panels ask for.
inline constexpr int32_t kPanelAHeaderId = 20039;
inline constexpr int32_t kPanelATitleBase = 22000;
inline constexpr int32_t kPanelALineBase = 22020;
inline constexpr int32_t kPanelAPages = 10;
inline constexpr int32_t kPanelBHeaderId = 20040;
inline constexpr int32_t kPanelBTitleBase = 23000;
inline constexpr int32_t kPanelBLineBase = 23020;
inline constexpr int32_t kPanelBPages = 17;
inline constexpr int32_t kPanelHeaderRecords[2] = {1333, 1334};
inline constexpr int32_t kPanelTitleRecord = 1337;
inline constexpr int32_t kPanelFirstLineRecord = 1338;
inline constexpr int32_t kPanelHiddenRecords[2] = {1355, 1356};
inline constexpr int32_t kPanelDrawElement = 407;
inline constexpr int32_t kPanelLines = 17;
inline constexpr int32_t kPanelLineBytes = 256;
inline constexpr int32_t kPanelHmclState = 6;
inline constexpr int32_t kPanelCursorOptionFlags = 800;
// The line format, the panel scale (colours and opacity) and the opacity a
// panel must pass to be drawn.
inline constexpr const char* kPanelLineFormat = "%s";
inline constexpr float kPanelScale = 1.0f / 255.0f;
inline constexpr float kPanelDrawThreshold = 0.0f;
// The style prefix "(y)" and the resource records of its colour and of
// the plain colour.
inline constexpr char kPanelStyleMark = 'y';
inline constexpr int32_t kPanelStyleRecordMarked = 3;
inline constexpr int32_t kPanelStyleRecordPlain = 0;

}  // namespace hmcl_data
