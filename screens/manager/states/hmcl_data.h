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

// The four-item menu (MenuStateObject): its item texts, the caption ids of
// the items (first + item), the state it holds the game manager in, the
// text of its service request when the system services are off, its job
// group; the scene numbers it writes: label and cursor elements (first +
// item, four records each), the two layer records of an item (first +
// item), the frame entries by the count of shown items (2, 3, 4), the fixed
// entry; the marker that asks for the second label size and the four sizes
// (cursor A, label B, cursor C, label D).
inline constexpr int32_t kMenuItems = 4;
inline constexpr int32_t kMenuItemTextIds[4] = {20060, 20061, 20062, 20063};
inline constexpr int32_t kMenuTargetBase = 20044;
inline constexpr int32_t kMenuHmclState = 9;
inline constexpr int32_t kMenuServiceTextId = 30228;
inline constexpr int32_t kMenuJobGroup = 46;
inline constexpr int32_t kMenuPageGroup = 3;
inline constexpr int32_t kMenuLabelElement = 22;
inline constexpr int32_t kMenuCursorElement = 31;
inline constexpr int32_t kMenuLayerA = 437;
inline constexpr int32_t kMenuLayerB = 441;
inline constexpr int32_t kMenuFrameEntries[3] = {369, 370, 371};
inline constexpr int32_t kMenuFixedEntry = 404;
inline constexpr const char* kMenuLabelMarker = "\n";
inline constexpr float kMenuSizes[4] = {1.0f, 1.0f, 0.8f, 0.8f};
// Resource records of the normal and the other colour, and of the marked
// row; the factor from a record's 0..255 components (and from a pulse key's
// 0..255 value) to a colour.
inline constexpr int32_t kNormalColourRecord = 0;
inline constexpr int32_t kOtherColourRecord = 2;
inline constexpr int32_t kMarkedColourRecord = 3;
inline constexpr float kColourScale = 1.0f / 255.0f;

// The record slot picker: its five entries, the id every entry starts with
// (no category), the title elements, the highlight, number, name and value
// elements (first + entry), its draw entry, the empty-entry text and the
// value of a taken entry's record it shows.
inline constexpr int32_t kSlotEntries = 5;
inline constexpr int32_t kSlotNoId = 512;
inline constexpr int32_t kSlotTitleElements[2] = {697, 698};
inline constexpr int32_t kSlotHighlightElement = 707;
inline constexpr int32_t kSlotNumberElement = 712;
inline constexpr int32_t kSlotNameElement = 717;
inline constexpr int32_t kSlotValueElement = 722;
inline constexpr int32_t kSlotDrawEntry = 382;
inline constexpr int32_t kSlotEmptyTextId = 94;
inline constexpr int32_t kSlotValueIndex = 10;
inline constexpr int32_t kSlotGroup = 3;

// The ready notice: its elements and texts, the event mask it sets, its
// draw entry and groups.
inline constexpr int32_t kNoticeElements[3] = {731, 732, 734};
inline constexpr int32_t kNoticeTextIds[3] = {602, 602, 603};
inline constexpr uint32_t kNoticeEventMask = 1024;
inline constexpr int32_t kNoticeDrawEntry = 395;
inline constexpr int32_t kNoticeStateGroup = 0;
inline constexpr int32_t kNoticeBlockGroup = 3;

// The system panel (settings page): three items, the texts of the option's
// two values and of an empty option line, the caption ids (first + item),
// the state it asks for, the option byte it edits, its highlight elements
// (first + item), its animations (part, element), its three sub-scene parts
// (highlight A, arrows B, rows C) and their elements, its draw entry; the
// two system flows it runs (save, then load, of the saved data), the
// overlay it starts after a load, and the frames it waits before the slots
// are reset.
inline constexpr int32_t kSystemItems = 3;
inline constexpr int32_t kSystemOptionOnText = 20066;
inline constexpr int32_t kSystemOptionOffText = 20067;
inline constexpr int32_t kSystemEmptyOptionText = 20099;
inline constexpr int32_t kSystemTargetBase = 20068;
inline constexpr int32_t kSystemHmclState = 15;
inline constexpr int32_t kSystemOptionByte = 71;
inline constexpr int32_t kSystemHighlightElement = 1313;
inline constexpr int32_t kSystemHighlightAnims[2][2] = {{230, 2}, {230, 6}};
inline constexpr int32_t kSystemLeftAnims[2][2] = {{227, 3}, {227, 6}};
inline constexpr int32_t kSystemRightAnims[2][2] = {{227, 7}, {227, 2}};
inline constexpr int32_t kSystemTableA = 1316;
inline constexpr int32_t kSystemTableB = 1317;
inline constexpr int32_t kSystemTableC = 1318;
inline constexpr int32_t kSystemTableElements = 8;
inline constexpr int32_t kSystemRowPlain = 5;
inline constexpr int32_t kSystemRowSelected = 8;
inline constexpr int32_t kSystemOptionLine = 14;
inline constexpr int32_t kSystemOptionArrow = 15;
inline constexpr int32_t kSystemDrawEntry = 406;
inline constexpr int32_t kSystemFlowA = 1;
inline constexpr int32_t kSystemFlowB = 3;
inline constexpr int32_t kSystemOverlayJobGroup = 89;
inline constexpr int32_t kSystemOverlayKind = 1;
inline constexpr int32_t kSystemWaitSteps = 3;

// The entry list: its help lines and its "no text" id.
inline constexpr int32_t kEntryListHelpElements[2] = {560, 561};
inline constexpr int32_t kEntryListNoText = 99999;
// The entry list's drawing: the node of display slot 0 it draws, the rows
// it shows and each row's three elements (the cursor's highlight, the place
// number, the entry's name) from the first, three a row; the text of a
// place without an entry (the player's own, or an open one), the form of
// an entry without a name (its value) and the bytes of a row's name.
inline constexpr int32_t kEntryListDrawNode = 409;
inline constexpr int32_t kEntryListShownRows = 5;
inline constexpr int32_t kEntryListRowElements = 740;
inline constexpr int32_t kEntryListOpenPlaceText = 20105;
inline constexpr const char* kEntryListValueFormat = "FIGHTER %d";
inline constexpr int32_t kEntryListNameBytes = 48;

// The caption (target set): its layout records (backdrop, text), the
// element drawn, the fade durations of the backdrop and the text, the ends
// of their fades, the alpha of a shown record and the factor from a fade
// value to an alpha (a record's alpha is the 2D layer's element alpha,
// 0..1 like the fades).
inline constexpr int32_t kTargetBackdropRecord = 58;
inline constexpr int32_t kTargetTextRecord = 59;
inline constexpr int32_t kTargetDrawElement = 366;
inline constexpr float kTargetBackdropDuration = 10.0f;
inline constexpr float kTargetTextDuration = 8.0f;
inline constexpr float kTargetShown = 1.0f;
inline constexpr float kTargetHidden = 0.0f;
inline constexpr float kTargetFullAlpha = 1.0f;
inline constexpr float kTargetAlphaScale = 1.0f;
inline constexpr int32_t kTargetTextBytes = 256;
// The caption's scroll: record 59's start x, the width it shows, the frames
// a long text holds before it moves and its speed (per frame step; negative
// is to the left).
inline constexpr float kTargetTextStartX = 0.0f;
inline constexpr float kTargetVisibleWidth = 480.0f;
inline constexpr float kTargetScrollHold = 60.0f;
inline constexpr float kTargetScrollSpeed = -2.0f;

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
// The third value the mode panel gives its text box's scale while it
// measures a line: the neutral factor.
inline constexpr float kModeMeasureScaleZ = 1.0f;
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

// The menus' list buttons besides the cursor moves: accept and back (the
// input layer's pressed-button bits).
inline constexpr uint32_t kMenuAcceptButton = 0x0010;
inline constexpr uint32_t kMenuBackButton = 0x0020;
// The menus' look: the colour scale (colour records hold 0..255), the
// factor from a fade value (0..1) to an opacity (1: a draw entry's opacity
// is its layer node's alpha factor, 0..1 like the fade), the opacity a
// menu must pass to be drawn, the part-value
// constants c1..c4 and the name fragment that selects c3/c4.
inline constexpr float kMenuColourScale = 1.0f / 255.0f;
inline constexpr float kMenuOpacityScale = 1.0f;
inline constexpr float kMenuDrawThreshold = 0.0f;
inline constexpr float kMenuPartValues[4] = {1.0f, 1.0f, 0.85f, 0.85f};
inline constexpr const char* kMenuNameFragment = "_w";
// Colour records: the available and the unavailable look.
inline constexpr int32_t kMenuColourAvailable = 0;
inline constexpr int32_t kMenuColourUnavailable = 2;
// Messages the menus post.
inline constexpr int32_t kMenuNoText = 99999;
inline constexpr int32_t kMenuServicesOffText = 30228;

// The category menu: 'HMCl' state, entry kinds and help texts by row for
// the eight- and nine-row menus, the panel element by visible rows, the
// entry kind of no entries, the capacity question and its limits (item
// entries below 1000, the counted value below 9999).
inline constexpr int32_t kCategoryMenuState = 9;
inline constexpr int32_t kCategoryRowsMax = 9;
inline constexpr int32_t kCategoryEntryKinds8[8] = {0, 1, 2, 3, 4, 16, 15, 16};
inline constexpr int32_t kNineRowCategoryEntryKinds[9] = {6, 7, 8, 9, 10, 11, 12, 13, 14};
inline constexpr int32_t kCategoryHelpTexts8[8] = {78, 79, 80, 81, 82, 99999, 99999, 84};
inline constexpr int32_t kNineRowCategoryHelpTexts[9] = {85, 86, 87, 88, 89, 90, 91, 92, 93};
inline constexpr int32_t kCategoryPanelIds[10] = {-1, 368, 369, 370, 371, 372, 373, 374, 375, 376};
inline constexpr int32_t kNoEntriesKind = 16;
inline constexpr int32_t kEntryFillArgument = 5;
inline constexpr int32_t kCapacityText = 30186;
inline constexpr uint32_t kEntryCapacity = 1000;
inline constexpr uint32_t kEntryValueLimit = 9999;
inline constexpr uint16_t kCapacityEntryKey = 0;

// The nine-item menu: 'HMCl' state, target ids, panel element by visible
// items, layout runs A and B, partner and highlight parts, the element drawn
// after the panel, the messages (profile not ready, system task busy, the
// back question, the finish question, the profile question) and the number
// operation 21 is called with after a confirmed finish.
inline constexpr int32_t kItemMenuState = 12;
inline constexpr int32_t kItemCount = 9;
inline constexpr int32_t kItemTargetIds[9] = {48, 49, 50, 52, 53, 54, 97, 55, 56};
inline constexpr int32_t kItemPanelIds[10] = {-1, -1, 369, 370, 371, 372, 373, 374, 375, 376};
inline constexpr int32_t kItemLayoutRunA = 366;
inline constexpr int32_t kItemLayoutRunB = 375;
inline constexpr int32_t kItemPartnerParts = 22;
inline constexpr int32_t kItemHighlightParts = 31;
inline constexpr int32_t kItemTitleElement = 377;
inline constexpr int32_t kItemHiddenItem = 6;
inline constexpr int32_t kProfileNotReadyText = 30511;
inline constexpr int32_t kSystemTaskBusyText = 30536;
inline constexpr int32_t kItemBackText = 30181;
inline constexpr int32_t kFinishQuestionText = 30517;
inline constexpr int32_t kProfileQuestionText = 30530;
inline constexpr int32_t kFinishSignal = 7;
inline constexpr int32_t kSubScreenHeapArg = 3;

// The settings panel: 'HMCl' state, the settings byte of each row, the
// switch texts, row target ids, {value count, wrap} per row, the number
// format, the 2D parts and records it writes, its element, and the cursor
// option bit it sets.
inline constexpr int32_t kSettingsState = 15;
inline constexpr int32_t kSettingsRows = 6;
inline constexpr int32_t kSettingsRowBytes[6] = {74, 75, 72, 47, 49, 51};
inline constexpr int32_t kSettingsOnText = 20098;
inline constexpr int32_t kSettingsOffText = 20099;
inline constexpr int32_t kSettingsRowTargetIds[6] = {20057, 20058, 20059, 20060, 20061, 20062};
inline constexpr int32_t kSettingsRowValues[6][2] = {{2, 1}, {2, 1}, {5, 0}, {11, 0}, {11, 0}, {11, 0}};
// The highlight's key: its ramp (ends and steps).
inline constexpr float kSettingsHighlightFrom = 128.0f;
inline constexpr float kSettingsHighlightTo = 255.0f;
inline constexpr int32_t kSettingsHighlightSteps = 60;
inline constexpr const char* kSettingsNumberFormat = "%d";
inline constexpr int32_t kSettingsTextBytes = 64;
inline constexpr int32_t kSettingsRowPart = 226;
inline constexpr int32_t kSettingsArrowPart = 227;
inline constexpr int32_t kSettingsHighlightRecords = 1272;
inline constexpr int32_t kSettingsRowColourRecords[2][6] = {{1278, 1279, 1280, 1281, 1282, 1283},
                                                            {1284, 1285, 1286, 1287, 1288, 1289}};
inline constexpr int32_t kSettingsElement = 403;
inline constexpr uint32_t kSettingsCursorOption = 0x80;
// The panel's cursor buttons: previous and next row, value down and up.
inline constexpr uint32_t kSettingsValueDownButton = 0x0040;
inline constexpr uint32_t kSettingsValueUpButton = 0x0080;

// The preview: the LIGX data's resource name, the camera's constants K0 (w of points), K1 (the other
// components and default angles) and its field of view.
inline constexpr const char* kLigxPackName = "HMCL/LIGX.PAK";
inline constexpr float kPreviewCameraUnit = 1.0f;
inline constexpr float kPreviewCameraZero = 0.0f;
inline constexpr float kCameraFieldOfView = 0.785398f;

// The front-end state classes' frame: the factor from a fade value to an
// opacity and the opacity an object must pass to be drawn (the same scale
// and threshold for every class). The opacity is a draw entry's layer node
// alpha factor, 0..1 like the fade values, hence a factor of 1.
inline constexpr float kStateOpacityScale = 1.0f;
inline constexpr float kStateOpacityThreshold = 0.0f;

// The panel pages' base: its draw entry, key 0's run (constants A and B
// over 60 steps) and the level bounds of ParamResourceByLevel with their
// resource records (the "(y)" prefix uses the paged panels' records).
inline constexpr int32_t kPanelStateDrawEntry = 377;
inline constexpr float kPanelKeyStart = 0.0f;
inline constexpr float kPanelKeyEnd = 255.0f;
inline constexpr int32_t kPanelKeySteps = 60;
inline constexpr uint32_t kLevelBounds[3] = {40, 60, 99};
inline constexpr int32_t kLevelRecords[4] = {70, 71, 72, 73};

// The sign-in prompt: its handler groups, its draw entry and the cue of a
// controller taken.
inline constexpr int32_t kSignInGroup = 3;
inline constexpr int32_t kSignInJobGroup = 46;
inline constexpr int32_t kSignInDrawEntry = 405;
inline constexpr uint16_t kSignInPressCue = 10000;
inline constexpr int32_t kSignInPads = 4;

// The record statistics panel: groups, draw entry, shown and hidden fade
// levels, page count and cue, the elements its destruction clears, the
// number formats, colour scale, ratio factor and fallback, the statistics
// rows {image element, value element, buffer, statistic} and the image names.
inline constexpr int32_t kStatsPanelGroup = 0;
inline constexpr int32_t kStatsPanelFadeGroup = 14;
inline constexpr int32_t kStatsPanelDrawEntry = 394;
inline constexpr float kStatsPanelShownLevel = 1.0f;
inline constexpr float kStatsPanelHiddenLevel = 0.0f;
inline constexpr int32_t kStatsPanelPages = 5;
inline constexpr uint16_t kStatsPanelPageCue = 10004;
inline constexpr int32_t kStatsPanelImageElements[8] = {617, 667, 671, 675, 679, 683, 687, 691};
inline constexpr int32_t kStatsPanelImages = 42;
inline constexpr int32_t kStatsPanelGradeImages = 35;
inline constexpr int32_t kStatsPanelTextBuffers = 18;
inline constexpr int32_t kStatsPanelTextBytes = 32;
inline constexpr int32_t kStatsPanelNameBytes = 67;
inline constexpr const char* kPanelNumberFormatA = "%d";
inline constexpr const char* kPanelNumberFormatB = "%d";
inline constexpr float kStatsColourScale = 1.0f / 255.0f;
inline constexpr float kStatsRatioFactor = 1000.0f;
inline constexpr float kStatsRatioFallback = 0.0f;
// The summary texts' first id, the page titles and row labels per page and
// the colour records of the panel.
inline constexpr int32_t kSummaryTextBase = 350;
inline constexpr int32_t kStatsPortraitElement = 617;
inline constexpr int32_t kStatsNameElements[2] = {618, 619};
inline constexpr int32_t kStatsRatingElement = 622;
inline constexpr int32_t kStatsCounterElements[3] = {632, 633, 634};
inline constexpr int32_t kStatsRatioElement = 635;
inline constexpr int32_t kStatsHiddenElement = 615;
inline constexpr int32_t kStatsPageTitleElement = 644;
inline constexpr int32_t kStatsPageLabels = 653;
inline constexpr int32_t kStatsPageValues = 659;
inline constexpr int32_t kStatsPageBuffers = 12;
inline constexpr int32_t kStatsSummaryElement = 665;
inline constexpr int32_t kStatsNormalColourRecord = 0;
inline constexpr int32_t kStatsDifferenceColourRecord = 40;
inline constexpr int32_t kStatsPageTitles[5] = {324, 325, 326, 327, 328};
inline constexpr int32_t kStatRowTable[7][4] = {{667, 668, 5, 1}, {671, 672, 6, 2}, {675, 676, 7, 3},
                                                {679, 680, 8, 4}, {683, 684, 9, 5}, {687, 688, 10, 6},
                                                {691, 692, 11, 7}};
inline constexpr const char* kRecordStatsImageNames[42] = {
    "grade1_0",  "grade1_1",  "grade1_2",  "grade1_3",  "grade1_4",  "grade2_0",  "grade2_1",
    "grade2_2",  "grade2_3",  "grade2_4",  "grade3_0",  "grade3_1",  "grade3_2",  "grade3_3",
    "grade3_4",  "grade4_0",  "grade4_1",  "grade4_2",  "grade4_3",  "grade4_4",  "grade5_0",
    "grade5_1",  "grade5_2",  "grade5_3",  "grade5_4",  "grade6_0",  "grade6_1",  "grade6_2",
    "grade6_3",  "grade6_4",  "grade7_0",  "grade7_1",  "grade7_2",  "grade7_3",  "grade7_4",
    "portrait0", "portrait1", "portrait2", "portrait3", "portrait4", "portrait5", "portrait6"};

// The player record chooser: groups, draw entries of the two lists, the
// list key's run, the cues, the pool and allowance bounds, the request text
// ids, the id of an empty record's name, the empty-record grey and the two
// target tables (only their target id word is kept: rows of the record list
// and of the action list).
inline constexpr int32_t kChooserGroup = 0;
inline constexpr int32_t kChooserJobGroup = 51;
// The chooser's mode of the record screen's detail view (no screen set
// scene, its own job group, its action list closes dismissed).
inline constexpr int32_t kChooserDetailMode = 8;
inline constexpr int32_t kChooserDetailModeJobGroup = 84;
inline constexpr int32_t kChooserFadeGroup = 14;
inline constexpr int32_t kChooserParamsGroup = 3;
inline constexpr int32_t kChooserRecordListEntry = 392;
inline constexpr int32_t kChooserActionListEntry = 393;
inline constexpr float kChooserKeyStart = 0.0f;
inline constexpr float kChooserKeyEnd = 255.0f;
inline constexpr int32_t kChooserKeySteps = 60;
inline constexpr uint16_t kChooserReleaseCue = 10009;
inline constexpr uint16_t kChooserApplyCue = 10010;
inline constexpr int32_t kChooserPoolMax = 999999900;
inline constexpr int32_t kChooserAllowanceMax = 9999;
inline constexpr int32_t kChooserStepMax = 100;
inline constexpr int32_t kChooserEmptyNameText = 310;
inline constexpr float kChooserEmptyGrey = 0.5f;
inline constexpr int32_t kChooserTextBytes = 32;
inline constexpr int32_t kChooserChoiceText = 30223;
inline constexpr int32_t kChooserOptionTexts[2] = {30224, 30225};
inline constexpr int32_t kChooserPayText = 30226;
inline constexpr int32_t kChooserStepText = 30227;
inline constexpr int32_t kChooserNoticeText = 30546;
inline constexpr int32_t kChooserSummaryText = 30521;
inline constexpr const char* kRequestTextFormat = "%s";
// The game data's own id for the step allowance's name: apart from 30228,
// the menus' services-off message.
inline constexpr int32_t kRequestGameDataTextId = 30290;
inline constexpr uint32_t kHubAmountMark = 0x10;
inline constexpr int32_t kChooserRecordTargetIds[8] = {31000, 31001, 31002, 31003,
                                                       31004, 31005, 31006, 31007};
inline constexpr int32_t kChooserOptionTargetIds[3] = {31010, 31011, 31012};
// The record list's rows: normal frame, cursor frame, name, mark, label
// elements and the label text.
struct ChooserRow {
  int32_t normalFrame;
  int32_t cursorFrame;
  int32_t nameElement;
  int32_t markElement;
  int32_t labelElement;
  char label[12];
};
inline constexpr ChooserRow kChooserRowTable[8] = {
    {560, 561, 562, 563, 564, "1"}, {565, 566, 567, 568, 569, "2"}, {570, 571, 572, 573, 574, "3"},
    {575, 576, 577, 578, 579, "4"}, {580, 581, 582, 583, 584, "5"}, {585, 586, 587, 588, 589, "6"},
    {590, 591, 592, 593, 594, "7"}, {595, 596, 597, -1, 598, "+"}};
inline constexpr int32_t kActionNameElement = 603;
inline constexpr int32_t kActionNormalFrames = 604;
inline constexpr int32_t kActionCursorFrames = 607;
inline constexpr int32_t kActionTexts = 610;

}  // namespace hmcl_data
