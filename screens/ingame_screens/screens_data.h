// Values of the in-game screens (the display tree's elements, the round
// clock, the result, choice and gauge screens and the pause menus) that
// the game keeps in its data image: constants, tables, layout records and
// texts. The values are this port's, each with the reason it was chosen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game_root.h"

namespace screens_data {

// --- The constants of the whole subsystem -----------------------------------
// Zero and unit as the screens' float constants; the unit is also the value
// GetUnitConstant answers, as the flow's other units take 1.0.
inline constexpr float kZeroConstant = 0.0f;
inline constexpr float kUnitConstant = 1.0f;
// The depth of a node's reference point: the 2D screens draw at depth 0.
inline constexpr float kNodeDepthConstant = 0.0f;
// The first value of each row of a display-handle slot (the row's scale).
inline constexpr float kHandleRowConstant = 1.0f;
// Integer colours (0..255) times this are the 2D layer's colour floats.
inline constexpr float kColourScale = 1.0f / 255.0f;

}  // namespace screens_data

namespace screens_data {

// --- Screen layout mode and point tables ------------------------------------
// The layout extents are the display's scale float times these: the
// in-game menus' full width and height in layout units.
inline constexpr float kExtentFactorA = 640.0f;
inline constexpr float kExtentFactorB = 480.0f;

// A four-point table's fill constants: the x of points 1 and 3, the y of
// points 1 to 3 and the x of point 2; and the x and y point 0 starts with.
// Mode 0 (no display mode: the wider margin of a plain display) has its
// left point at the initial x and its right point at xA; mode 1 puts the
// left point at xB. The points are pixels of the 1280 x 720 frame the
// renderer draws; both modes share them.
struct LayoutPointSpec {
  float initialX;
  float initialY;
  float xA;  // points 1 and 3 (the right side)
  float y;   // points 1, 2 and 3
  float xB;  // point 2 (the left side of layout mode 1)
};
// GaugeOriginPointA .. 6: the gauge panels' origins A and B, the banner's,
// the notice lines', the actor plates' A and B (by side: index 0 left, 1
// right). Point 0 keeps its own y; the fill gives the other three one y.
// The panels sit in the top corners, 48 pixels in from the sides; the
// banner and the notices below them; the plates in the lower third.
inline constexpr LayoutPointSpec kLayoutPointSpecs[6] = {
    {48.0f, 64.0f, 1232.0f, 64.0f, 48.0f},    // gauge origin A
    {48.0f, 132.0f, 1232.0f, 132.0f, 48.0f},  // gauge origin B
    {96.0f, 196.0f, 1184.0f, 196.0f, 96.0f},  // banner
    {96.0f, 260.0f, 1184.0f, 260.0f, 96.0f},  // notice lines
    {96.0f, 600.0f, 1184.0f, 600.0f, 96.0f},  // plate, page 0
    {96.0f, 560.0f, 1184.0f, 560.0f, 96.0f},  // plate, page 1
};
// The single point of MessageStylePoint (the flow's message style point): the
// centre of the 1280 x 720 frame.
inline constexpr float kSinglePointX = 640.0f;
inline constexpr float kSinglePointY = 360.0f;

}  // namespace screens_data

namespace screens_data {

// --- Anchored quads ---------------------------------------------------------
// With 2 the near- and far-corner modes have the position at the centre of
// their rectangle, as the centred mode has.
inline constexpr float kCornerFactor = 2.0f;
// The weights of the weighted half-extent query: unweighted.
inline constexpr float kHalfExtentWeights[3] = {1.0f, 1.0f, 1.0f};
// The corners' offsets the quads start with: none (the flow's own quads
// set them when they want a slanted edge).
inline constexpr float kCornerOffsetRows[4][4] = {
    {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
// A quad set up on a texture is as large as the texture's image.
inline constexpr float kHalfImageFactor = 0.5f;
// The colour every item starts with.
inline constexpr int32_t kItemStartColour = 128;

}  // namespace screens_data

namespace screens_data {

// --- Quad and text templates ------------------------------------------------
// The text scale of each layout mode (applied while the display record's
// mode word is 0): texts of a plain display (mode 0) a quarter larger.
inline constexpr float kTextScaleTable[2][2] = {{1.25f, 1.25f}, {1.0f, 1.0f}};

}  // namespace screens_data

namespace screens_data {

// --- Flow queries -----------------------------------------------------------
// The control code of a fighter the computer controls.
inline constexpr int32_t kComputerControlCode = 6;

}  // namespace screens_data

namespace screens_data {

// --- Flow pack set and layouts ----------------------------------------------
// The texture set of a slot's resource set that holds its view keys.
inline constexpr uint16_t kViewPairTableId = 90;
// Layout packs lie at their id plus this in the resource set.
inline constexpr uint16_t kLayoutTableOffset = 10000;
// The layout mode word of a layout's text elements and of a text style
// table's first item.
inline constexpr uint32_t kTextElementModeWord = 2;

}  // namespace screens_data

namespace screens_data {

// --- Layout element classes -------------------------------------------------
// The text elements' measured half size is taken as it is.
inline constexpr float kTextElementExtentA = 1.0f;
inline constexpr float kTextElementExtentB = 1.0f;
// The two element names a layout entry may carry: a 2D display task and a
// text element.
inline constexpr char kDisplayTaskElementName[] = "g2DM";
inline constexpr char kTextElementName[] = "text";
// The screen layouts' animations run at the frame's duration.
inline constexpr float kLayoutTimeStepFactor = 1.0f;

}  // namespace screens_data

namespace screens_data {

// The render-state word 0 a layout's elements draw with (its sampler
// filter: 2, linear, for scaled 2D elements).
inline constexpr uint32_t kLayoutDrawStateWord = 2;

}  // namespace screens_data

namespace screens_data {

// --- Where the screens read the game statics ---------------------------------
// The round count, the winner's fighter (written by the judging screen, read
// by the statistics screen), the sequence code and the per-fighter
// statistics are the statics' own words. The loser's byte sits beside the
// winner's; the clock-visible byte, the gauge panel's display byte and the
// statics' restriction word take bytes of the match rules no other reader
// names.
struct ScreensStaticsLayout {
  static constexpr size_t kRoundCountByte = 1;                                   // u8
  static constexpr size_t kSequenceCode = GameStaticsLayout::kNextSequenceCode;  // u32
  static constexpr size_t kFighterStats = GameStaticsLayout::kFighterResults;    // 2 x 13 x s32
  static constexpr size_t kFighterStatWords = GameStaticsLayout::kFighterResultWords;
  static constexpr size_t kClockVisibleByte = 11;  // u8
  static constexpr size_t kPanelDisplayByte = 31;  // u8
  static constexpr size_t kRestrictionWord = 32;   // u32 (`StaticsRestrictionWord`)
};
// The sequence code of a match the prize draw follows: its judging screen
// hides fighter 1's marks and its pause menu asks the other quit text.
inline constexpr uint32_t kPrizeSequenceCode = 12;

}  // namespace screens_data

#include "screens/ingame_screens/elements/templates.h"

namespace screens_data {

// --- The round clock --------------------------------------------------------
// The clock rests just above the top centre of the 1280 x 720 frame
// (hidden) and slides down into view: four glyphs in a row (36 x 54 pixels,
// the separator half as wide), a frame plate behind them and a tab above
// it; the glyph texture is eleven cells wide (digits 0-9, then the
// separator).
struct ClockLayoutRecord {
  float basePoint[4];
  float framePoint[4];
  float offsetScale[2];
  float slotOffsets[4][4];
  float slotHalfExtents[4][2];
  float glyphRects[11][4];
};
inline constexpr ClockLayoutRecord kClockLayout = {
    {640.0f, -56.0f, 0.0f, 1.0f},
    {640.0f, -98.0f, 0.0f, 1.0f},
    {1.0f, 1.0f},
    {{-45.0f, 0.0f, 0.0f, 0.0f},
     {-18.0f, 0.0f, 0.0f, 0.0f},
     {9.0f, 0.0f, 0.0f, 0.0f},
     {45.0f, 0.0f, 0.0f, 0.0f}},
    {{18.0f, 27.0f}, {9.0f, 27.0f}, {18.0f, 27.0f}, {18.0f, 27.0f}},
    {{0.0f / 11.0f, 0.0f, 1.0f / 11.0f, 1.0f},
     {1.0f / 11.0f, 0.0f, 2.0f / 11.0f, 1.0f},
     {2.0f / 11.0f, 0.0f, 3.0f / 11.0f, 1.0f},
     {3.0f / 11.0f, 0.0f, 4.0f / 11.0f, 1.0f},
     {4.0f / 11.0f, 0.0f, 5.0f / 11.0f, 1.0f},
     {5.0f / 11.0f, 0.0f, 6.0f / 11.0f, 1.0f},
     {6.0f / 11.0f, 0.0f, 7.0f / 11.0f, 1.0f},
     {7.0f / 11.0f, 0.0f, 8.0f / 11.0f, 1.0f},
     {8.0f / 11.0f, 0.0f, 9.0f / 11.0f, 1.0f},
     {9.0f / 11.0f, 0.0f, 10.0f / 11.0f, 1.0f},
     {10.0f / 11.0f, 0.0f, 11.0f / 11.0f, 1.0f}},
};
inline constexpr QuadTemplate kClockFrameTemplateA = {
    0.0f, 0.0f, 0.0f, 0.0f, 84.0f, 40.0f, 0, {255, 255, 255, 255}, {0, 0, 0, 0}, 0, 0, 168.0f, 80.0f};
inline constexpr QuadTemplate kClockFrameTemplateB = {
    0.0f, 0.0f, 0.0f, 0.0f, 56.0f, 10.0f, 0, {255, 255, 255, 255}, {0, 0, 0, 0}, 0, 0, 112.0f, 20.0f};
// Shown, the clock is 112 pixels below its rest (its plate 16 pixels from
// the frame's top); the alpha runs to full; both over a quarter second of
// frames.
inline constexpr float kClockSlideDistance = 112.0f;
inline constexpr float kClockAlphaFull = 255.0f;
inline constexpr float kClockFadeTime = 15.0f;
// The view keys of the clock's quads (entries of view list 0) and the
// glyphs' colour record.
inline constexpr int32_t kClockGlyphViewEntry = 0;
inline constexpr int32_t kClockFrameViewEntry = 12;
inline constexpr int32_t kClockGlyphColourRecord = 102;
// The rate the clock takes when the display reports none.
inline constexpr uint32_t kClockFallbackRate = 60;

}  // namespace screens_data

namespace screens_data {

// --- The result screens (judging, statistics) --------------------------------
// The 2D layer of both screens: display slot 11 of the display slot hub.
inline constexpr int32_t kResultLayerSlot = 11;
// How long the judging and statistics screens wait for that layer to be
// built: a layer not there by then is missing, named once, and the screen
// goes on without it.
inline constexpr int32_t kResultLayoutWaitSeconds = 2;
// How long they wait for the winner side's marks to finish coming in:
// marks whose animations never end (looping, or not advanced) are named
// once and the screen goes on to its confirm, instead of holding the match.
inline constexpr int32_t kResultMarksWaitSeconds = 3;
// How long a judging or results screen waits for its confirming press when
// no fighter of the match is pad-controlled (the automatic match): nobody
// can press, and six seconds read the card or the counted rows.
inline constexpr int32_t kUnattendedShownSeconds = 6;
// Elements of the slot-11 layer (the layer's own numbering, fixed).
inline constexpr int32_t kMarkFirst = 7;  // 7..18: the twelve result marks
inline constexpr int32_t kMarkLast = 18;
// Per winner (0, 1): the two entry marks, the two hold marks and the two
// exit marks (the winner's side gets its winner mark, the other side its
// loser mark).
struct ResultMarks {
  int32_t entry[2];
  int32_t hold[2];
  int32_t exit[2];
};
inline constexpr ResultMarks kResultMarks[2] = {{{7, 16}, {9, 18}, {8, 17}}, {{10, 13}, {12, 15}, {11, 14}}};
inline constexpr int32_t kFighter0MarkFirst = 7;   // 7..12
inline constexpr int32_t kFighter1MarkFirst = 13;  // 13..18
inline constexpr int32_t kMarksPerSide = 6;
inline constexpr int32_t kFighterNameElement = 21;  // 21, 22
inline constexpr int32_t kPlayerNameElement = 23;   // 23, 24
inline constexpr int32_t kResultDrawNode = 37;
// The judging screen's rows: labels, the two fighters' cells, the totals.
inline constexpr int32_t kJudgingRows = 10;
inline constexpr int32_t kRoundLabelElement = 74;     // 74..83
inline constexpr int32_t kRoundCellElementA = 85;     // 85..94
inline constexpr int32_t kRoundCellElementB = 95;     // 95..104
inline constexpr int32_t kJudgingTotalElement = 105;  // 105, 106
inline constexpr int32_t kJudgingDrawRecord = 29;
inline constexpr int32_t kRoundLabelText = 6030;  // 6030 + i
inline constexpr int32_t kEmptyRowText = 6062;
// The statistics screen's rows.
inline constexpr int32_t kStatsRows = 6;
inline constexpr int32_t kStatCellElementA = 36;   // 36..41
inline constexpr int32_t kStatCellElementB = 42;   // 42..47
inline constexpr int32_t kStatsTotalElement = 48;  // 48, 49
inline constexpr int32_t kStatsDrawRecord = 28;
inline constexpr int32_t kFighterStatCount = 7;
// The reveal: one step every 41 frames at any rate.
inline constexpr int32_t kRevealStepFrames = 40;  // a step once the count exceeds it
inline constexpr int32_t kScoreRounds = 32;       // the scorecard's rounds
inline constexpr uint16_t kTickCue = 10007;
inline constexpr uint32_t kNoCue = 0xFFFF;
// The judging screen's colour entries (red, green, blue, alpha): 0 an equal
// round, 1 unused, 2 a round won, 3 a round lost.
inline constexpr int32_t kJudgingColours[4][4] = {
    {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 224, 64, 255}, {128, 128, 160, 255}};
// The statistics screen's: 0 the higher value of a row, 1 the lower.
inline constexpr int32_t kStatsColours[2][4] = {{255, 224, 64, 255}, {128, 128, 160, 255}};
// Intensity levels written into colour quads: full, dim and the highlight
// pair (the green and blue of a gold).
inline constexpr float kResultFullLevel = 1.0f;
inline constexpr float kResultDimLevel = 0.5f;
inline constexpr float kResultHighlightGreen = 0.85f;
inline constexpr float kResultHighlightBlue = 0.25f;
// The numbers' format and the name that counts as no name of its own.
inline constexpr char kNumberFormat[] = "%d";
inline constexpr char kDefaultPlayerName[] = "Player";
// The screens' fades: the opacity is taken as an integer 0..255 and scaled
// into the draw's factor.
inline constexpr float kScreenFadeIn[6] = {0.0f, 0.0f, 255.0f, 15.0f, 0.0f, 0.0f};
inline constexpr float kScreenFadeOut[6] = {255.0f, 255.0f, 0.0f, 15.0f, 0.0f, 0.0f};
inline constexpr size_t kNumberTextBytes = 16;
inline constexpr size_t kNameTextBytes = 98;  // a root slot name (97 bytes) and its terminator

}  // namespace screens_data

namespace screens_data {

// --- The fighter choice screen ----------------------------------------------
// Its layer: display slot 10; the layer's draw record 29.
inline constexpr int32_t kChoiceLayerSlot = 10;
inline constexpr int32_t kChoiceDrawRecord = 29;
// Its dispatcher groups: the draw a job of group 48, the update a frame
// handler of group 10, the automatic drivers of group 9 (before it).
inline constexpr int32_t kChoiceDrawGroup = 48;
inline constexpr int32_t kChoiceUpdateGroup = 10;
inline constexpr int32_t kAutoChoiceGroup = 9;
inline constexpr int32_t kChoiceSeconds = 31;
inline constexpr int32_t kChoiceOptions = 5;
inline constexpr int32_t kChoiceFinishFrames = 80;
inline constexpr int32_t kChoiceFadeOutAt = 10;
inline constexpr int32_t kChoiceCountStep = 111;
// Per fighter, the layer elements of the 32 columns (-1: no element):
// names, grade icons, numbers, the first of five cursor marks, the numbers'
// companions, option labels, the chosen marks, the status elements. What
// an update shows or colours only at times is among the elements every
// update resets first; the status elements, set once, are not.
inline constexpr int32_t kChoiceElementTable[2][32] = {
    {17, 30, 37, 38, 39, 25, 34, 35, 36, 45, -1, -1, -1, -1, 31, 32,
     -1, 50, 51, 52, 53, 54, 20, 21, -1, 18, 19, 24, 29, 40, 41, 42},
    {43, 56, 63, 64, 65, 26, 60, 61, 62, 71, -1, -1, -1, -1, 57, 58,
     -1, 76, 77, 78, 79, 80, 22, 23, -1, 66, 67, 68, 69, 70, 81, 82},
};
enum ChoiceColumn : int32_t {
  kColFighterName = 0,
  kColPlayerName = 1,
  kColGradeIcon = 2,  // 2..5
  kColNumber = 6,     // 6..8
  kColCursor = 9,
  kColCompanionA = 14,
  kColCompanionB = 15,
  kColLabel = 17,  // 17..21
  kColChosen = 22,
  kColChosenFifth = 23,
  kColStatusHidden = 25,
  kColStatusShown = 26,
  kColStatusOffA = 27,
  kColStatusOffB = 28,
  kColStatusOneLine = 29,
  kColStatusLineA = 30,
  kColStatusLineB = 31,
};
// Fixed elements of both fighters.
inline constexpr int32_t kChoiceWaitElement = 10;
inline constexpr int32_t kChoiceTimeUpElement = 11;
inline constexpr int32_t kChoiceSecondsFrame = 12;
inline constexpr int32_t kChoiceSecondsText = 13;
inline constexpr int32_t kChoiceChosenElement[2] = {15, 16};
// The four graded entries of the options 0..3: the limbs' parts of the
// counters block (the same parts whose values make the second number).
inline constexpr int32_t kChoiceEntryTable[4] = {3, 4, 5, 6};
inline constexpr int32_t kAutoChoiceEntryTable[4] = {3, 4, 5, 6};
// Colour levels: A the layer's own (every element's colour after a reset),
// B and C the grade colours' components, dim the unavailable labels, E and
// F the status lines; the cursor pulses between A and pulse high.
inline constexpr float kChoiceLevelA = 1.0f;
inline constexpr float kChoiceLevelB = 0.25f;
inline constexpr float kChoiceLevelC = 0.55f;
inline constexpr float kChoiceLevelDim = 0.4f;
inline constexpr float kChoiceLevelE = 1.0f;
inline constexpr float kChoiceLevelF = 0.8f;
inline constexpr float kChoicePulseHigh = 1.5f;
// The pulse's step per frame, rise x (scale / (rate x seconds)): from A to pulse high
// in half a second.
inline constexpr float kChoicePulseRise = kChoicePulseHigh - kChoiceLevelA;
inline constexpr float kChoicePulseScale = 1.0f;
inline constexpr float kChoicePulseSeconds = 0.5f;
// Element 13's parameter float: its own alpha from 20 seconds up, full
// below.
inline constexpr float kSecondsStyleOwnAlpha = -1.0f;
inline constexpr float kSecondsStyleFullAlpha = 1.0f;
// The feedback cues: chosen, refused, cursor moved.
inline constexpr uint16_t kChoiceTakenCue = 10000;
inline constexpr uint16_t kChoiceRefusedCue = 10002;
inline constexpr uint16_t kChoiceMovedCue = 10003;
// A lock word at this value makes its option unavailable.
inline constexpr int32_t kOptionLocked = 3;
// The two lines of a status message are parted by this string.
inline constexpr char kStatusSeparator[] = "|";
inline constexpr size_t kStatusLineBytes = 256;
inline constexpr int32_t kStatusCodeFirst = 1;
inline constexpr int32_t kStatusCodeLast = 9;
// The automatic driver: its first press after 120 runs, then one every 8;
// the input bits it presses.
inline constexpr int32_t kAutoChoiceWait = 120;
inline constexpr int32_t kAutoChoiceInterval = 8;
inline constexpr uint32_t kInputDownBit = 4;
inline constexpr uint32_t kInputConfirmBit = 64;

}  // namespace screens_data

namespace screens_data {

// --- The fighter gauge screen -----------------------------------------------
// The panel sits at the bottom left of the 1280 x 720 frame: three fixed
// pieces (the plate 0, the title strip 1 above it, the level badge 6 at its
// right), four bar frames (2..5) and four bars (7..10), one row per bar,
// each label at its row's left and the caption on the strip; a gauge of
// `unit` fills its bar.
struct GaugeLayoutRecord {
  float unit;
  float scaleY;
  float halfSizes[11][2];
  float places[11][4];
  float placeOffset[4];
  float captionPlace[4];
};
inline constexpr GaugeLayoutRecord kGaugeLayout = {
    1.0f,
    1.0f,
    {{136.0f, 44.0f},
     {136.0f, 8.0f},
     {64.0f, 6.0f},
     {64.0f, 6.0f},
     {64.0f, 6.0f},
     {64.0f, 6.0f},
     {20.0f, 20.0f},
     {62.0f, 4.0f},
     {62.0f, 4.0f},
     {62.0f, 4.0f},
     {62.0f, 4.0f}},
    {{136.0f, 0.0f, 0.0f, 1.0f},
     {136.0f, -52.0f, 0.0f, 1.0f},
     {150.0f, -24.0f, 0.0f, 1.0f},
     {150.0f, -8.0f, 0.0f, 1.0f},
     {150.0f, 8.0f, 0.0f, 1.0f},
     {150.0f, 24.0f, 0.0f, 1.0f},
     {244.0f, 0.0f, 0.0f, 1.0f},
     {88.0f, -28.0f, 0.0f, 1.0f},
     {88.0f, -12.0f, 0.0f, 1.0f},
     {88.0f, 4.0f, 0.0f, 1.0f},
     {88.0f, 20.0f, 0.0f, 1.0f}},
    {48.0f, 600.0f, 0.0f, 1.0f},
    {184.0f, 548.0f, 0.0f, 1.0f},
};
// The view keys (entries of view list 0) of the eleven elements.
// (Entries 0 to 2 are the round clock's.)
inline constexpr int32_t kGaugeElementViewIds[11] = {3, 4, 5, 5, 5, 5, 6, 7, 7, 7, 7};
// The bars' colours and the highlight's (red, green, blue, alpha).
inline constexpr int32_t kGaugeBarColours[4][4] = {
    {255, 96, 64, 255}, {255, 200, 64, 255}, {64, 200, 255, 255}, {96, 255, 96, 255}};
inline constexpr int32_t kGaugeHighlightColour[4] = {255, 255, 255, 255};
// The gauge each bar shows (bar widths and the highlight pair them so).
inline constexpr int32_t kGaugeBarGaugeIndex[4] = {3, 2, 0, 1};
// The quads' colour record (of the resource records) and the layout ids of
// the level indicator, the looping layout and the further one.
inline constexpr int32_t kGaugeColourRecord = 102;
inline constexpr int32_t kGaugeLevelLayoutId = 16;
inline constexpr int32_t kGaugeLoopLayoutId = 17;
inline constexpr int32_t kGaugeExtraLayoutId = 18;
// The text records: two names, four labels, the caption.
inline constexpr TextTemplate kGaugeNameTextRecords[2] = {
    {136.0f, -72.0f, 1.5f, 1.5f, 180, 0, {255, 255, 255, 255}, 0},
    {137.0f, -71.0f, 1.5f, 1.5f, 180, 0, {0, 0, 0, 128}, 0}};
inline constexpr TextTemplate kGaugeLabelTextRecords[4] = {
    {80.0f, -29.0f, 1.5f, 1.5f, 0, 2, {255, 255, 255, 255}, 6110},
    {80.0f, -13.0f, 1.5f, 1.5f, 0, 2, {255, 255, 255, 255}, 6111},
    {80.0f, 3.0f, 1.5f, 1.5f, 0, 2, {255, 255, 255, 255}, 6112},
    {80.0f, 19.0f, 1.5f, 1.5f, 0, 2, {255, 255, 255, 255}, 6113}};
inline constexpr TextTemplate kGaugeCaptionTextRecord = {0.0f, 0.0f, 1.5f, 1.5f, 0, 0, {255, 255, 255, 255},
                                                         6114};
// The text items' layout-mode words.
inline constexpr uint32_t kGaugeNameTextWord = 1;
inline constexpr uint32_t kGaugeLabelTextWord = 1;
// Pulses: the full bars' and the highlight's phase run between Z and unit
// by S a frame (half a second each way), the step times R at either end.
inline constexpr float kGaugeStep = 1.0f / 30.0f;
inline constexpr float kGaugeReverse = -1.0f;
// A full bar's alpha is phase x its swing + its base; a highlighted label's
// the same with its own two.
inline constexpr float kGaugeBarAlphaBase = 128.0f;
inline constexpr float kGaugeBarAlphaSwing = 127.0f;
inline constexpr float kGaugeLabelAlphaBase = 64.0f;
inline constexpr float kGaugeLabelAlphaSwing = 191.0f;
inline constexpr int32_t kGaugeHighlightBarAlpha = 128;
inline constexpr int32_t kGaugeLabelShownAlpha = 255;
// The level cues: held, stepped down.
inline constexpr uint32_t kGaugeLevelCue = 30196;
inline constexpr uint32_t kGaugeStepDownCue = 30197;
inline constexpr uint32_t kGaugeNoCue = 0xFFFF;
inline constexpr int32_t kGaugeLevels = 4;

}  // namespace screens_data

namespace screens_data {

// --- The in-game menus --------------------------------------------------------
// The menus' frame group and their progress: from the lower end (hidden) to
// the upper (shown) in ten updates, which is within the fade template's
// fifteen frames, so that an open or a close always ends while its fade
// still runs; a decision fades out as far as the decide end.
inline constexpr int32_t kMenuGroup = 4;
inline constexpr float kMenuLowerEnd = 0.0f;
inline constexpr float kMenuUpperEnd = 1.0f;
inline constexpr float kMenuDecideEnd = 0.0f;
inline constexpr float kMenuFadeTime = 10.0f;
inline constexpr float kMenuSecondTime = 20.0f;
// The menus' node sits at the layout's origin.
inline constexpr float kMenuPosition[3] = {0.0f, 0.0f, 0.0f};
// The 2D layer of the menus: display slot 0.
inline constexpr int32_t kMenuLayerSlot = 0;

// `ListItemRecord`: the pause menu's six rows (colour word, disabled word, two
// further words, text id): resume, quit, settings, records, profile, quit
// to the menu.
struct MenuRowTemplate {
  int32_t colourWord;
  int32_t disabledWord;
  int32_t words[2];
  int32_t textId;
};
// Their texts keep clear of the ids the results screen's choices and help
// take (6050, 6051, 6061), which are drawn over the same match.
inline constexpr MenuRowTemplate kPauseRowTable[6] = {{1, 0, {0, 0}, 6090}, {1, 0, {0, 0}, 6091},
                                                      {1, 0, {0, 0}, 6092}, {1, 0, {0, 0}, 6093},
                                                      {1, 0, {0, 0}, 6094}, {1, 0, {0, 0}, 6095}};
// `PauseRowTemplate`: the controller's own copy of six rows.
inline constexpr const MenuRowTemplate (&kPauseRowTemplate)[6] = kPauseRowTable;
// The one- and two-row tables of the service menus and the flow's message.
inline constexpr MenuRowTemplate kMessageBoxRows[2] = {{1, 0, {0, 0}, 6096}, {1, 0, {0, 0}, 6097}};
inline constexpr MenuRowTemplate kOneRowTable[1] = {{1, 0, {0, 0}, 0}};
// The pause menu's layer elements: row k's element, its highlight, the
// element of the extra word, the panels drawn with the menu's opacity.
inline constexpr int32_t kPauseRowElement = 534;
inline constexpr int32_t kPauseHighlightElement = 543;
inline constexpr int32_t kPauseRowBanks = 8;
inline constexpr int32_t kPauseExtraElement = 533;
inline constexpr int32_t kPausePanelA = 381;
inline constexpr int32_t kPausePanelB = 391;
// The four text elements of each row, after the front end's menus' row
// elements of the same layer.
inline constexpr int32_t kPauseRowTextElements[4][6] = {{440, 441, 442, 443, 444, 445},
                                                        {450, 451, 452, 453, 454, 455},
                                                        {460, 461, 462, 463, 464, 465},
                                                        {470, 471, 472, 473, 474, 475}};
// A row text with a line break is set smaller, its first and last two
// elements each with their own scale.
inline constexpr char kPauseRowMarker[] = "\n";
inline constexpr float kPauseRowScaleBrokenFirst = 0.75f;
inline constexpr float kPauseRowScaleBrokenLast = 0.6f;
inline constexpr float kPauseRowScaleFirst = 1.0f;
inline constexpr float kPauseRowScaleLast = 0.8f;
inline constexpr int32_t kPauseRowColourRecord = 2;
// The rows' colour: the record's four words (red, green, blue, alpha) on a
// scale of their own, where 130 is the full level. The front end reads the
// same record's first three words on a scale of 255, as its dimmed look;
// the pause menu's rows are lit at that look's level.
inline constexpr float kPauseRowColourScale = 1.0f / 130.0f;
// The guard actions that keep a quit from being offered (their state
// words and the selector value that opens the second and third group).
inline constexpr int32_t kGuardSelectorOpen = 3;
// The result value after a cancel.
inline constexpr float kPauseCancelValue = -1.0f;
// The name standing for a fighter without a name of its own, and the text
// of a player without one (owner code + 6073).
inline constexpr char kPlaceholderFighterName[] = "Fighter";
inline constexpr int32_t kOwnerNameTextBase = 6073;
inline constexpr size_t kOwnerNameBytes = 256;
// The controller's cues and texts.
inline constexpr uint32_t kPauseOpenCue = 100005;
inline constexpr uint32_t kPauseCloseCue = 100006;
inline constexpr int32_t kQuitText = 6070;
inline constexpr int32_t kQuitToMenuText = 6140;
inline constexpr int32_t kQuitPrizeText = 6072;
inline constexpr int32_t kQuitSelection = 70175;
// The HMCl state the pause menu asks for while it is up.
inline constexpr int32_t kPauseHmclState = 4;
// The service panel's and record list's construction words.
inline constexpr int32_t kServicePanelGroup = 4;
inline constexpr int32_t kRecordListMode = 4;

}  // namespace screens_data
