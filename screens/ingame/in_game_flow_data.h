// Values of the in-game flow: its handler groups, state codes, layers and
// order keys, draw masks, the places of the words it reads in the game
// statics and the game root, and its title-data constants.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game_root.h"
#include "engine/records/record_layouts.h"

inline constexpr int32_t kFlowFrameGroup = 4;
inline constexpr int32_t kFlowJobGroup = 48;

// State codes of InGameFlowTask.
enum InGameFlowStateCode : int32_t {
  kFlowFight = 0,
  kFlowReserved = 1,
  kFlowWinner = 2,
  kFlowJudging = 3,
  kFlowInterim = 4,
  kFlowResults = 5,
  kFlowPause = 6,
  kFlowOverlay = 7,
  kFlowFinished = 8,
  kFlowQuit = 9,
};

// Pause menu outcomes.
inline constexpr uint32_t kPauseResume = 4;
inline constexpr uint32_t kPauseQuitA = 5;
inline constexpr uint32_t kPauseQuitB = 6;
// The pause menu's state while one of its lists is active.
inline constexpr uint32_t kPauseListActive = 2;

inline constexpr int32_t kOverlayNone = 6;
// The overlay the flow gate opens and closes itself; only it is stepped from outside.
inline constexpr int32_t kOverlaySelfClosing = 4;
inline constexpr int32_t kOverlayControllerModeDefault = 2;
inline constexpr uint32_t kOverlayKindCount = 6;
// The overlay style words by overlay kind (game data): the text of the
// message the overlay puts up. Kind 1 is the storage device's removal
// during the fight ("THE STORAGE DEVICE WAS REMOVED."); the others keep
// their kind as their word.
inline constexpr uint32_t kOverlayStyleTable[kOverlayKindCount] = {0, 30102, 2, 3, 4, 5};

// Layers and order keys of the flow's own nodes.
inline constexpr uint32_t kHudLayer = 2;
inline constexpr int32_t kPanelOrderKey = 100;
inline constexpr int32_t kTimerOrderKey = 102;
inline constexpr int32_t kNodeScreenOrderKey = 102;

// Layer masks.
inline constexpr uint32_t kUpdateMaskStart = 30;   // layers 1 to 4
inline constexpr uint32_t kDrawMaskBlur = 16;      // layer 4 only
inline constexpr uint32_t kDrawMaskNoHud = 18;     // layers 1 and 4
inline constexpr uint32_t kDrawMaskHud = 22;       // layers 1, 2 and 4
inline constexpr uint32_t kDrawMaskHudExtra = 30;  // layers 1 to 4

// Game-mode words that let the flow run; the pause-lock word stops mode 6.
inline constexpr uint32_t kFlowModeFight = 1;
inline constexpr uint32_t kFlowModeReplay = 5;
inline constexpr uint32_t kFlowModeOnline = 6;

// Next-sequence codes the flow tests.
inline constexpr uint32_t kSequenceSuspend = 8;
inline constexpr uint32_t kSequenceNoReward = 13;
inline constexpr uint32_t kSequenceWordNoHud = 9;

inline constexpr uint32_t kDefaultFightLength = 10;
inline constexpr uint32_t kRootSlotKindLeftOut = 51200;
inline constexpr int32_t kComputerDisplayIndex = 6;
inline constexpr uint32_t kControllerCount = 8;
inline constexpr uint32_t kParticipantCount = 6;
inline constexpr int32_t kScannedRootSlots = 33;

// The title-data constant B of the 2D scales.
inline constexpr float kTwoDScaleBConstant = 1.0f;

// The in-game screens' timing values are the frame rate times these
// factors: one second of frames, and the quarter second the screens' short
// fades last.
inline constexpr float kFlowRateFactorA = 1.0f;
inline constexpr float kFlowRateFactorB = 0.25f;

// Where the flow reads the game statics (byte offsets of the 688-byte
// block).
struct FlowStaticsLayout {
  static constexpr size_t kFightLengthByte = 0;     // u8, 0 = 10
  static constexpr size_t kRoundCountByte = 1;      // u8
  static constexpr size_t kDetailSwitch = 2;        // u8
  static constexpr size_t kSecondDisplay = 3;       // u8
  static constexpr size_t kParticipantOptions = 4;  // 6 x u8
  static constexpr size_t kPauseBlockWord = 12;     // u32
  static constexpr size_t kWinReward = 20;          // s32
  static constexpr size_t kLossReward = 24;         // s32
  static constexpr size_t kSequenceWord = 680;      // u32
  static constexpr size_t kNextSequenceCode = 684;  // u32
};

// Where the flow reads the game root: the head's first word (the local
// participant index), the head's controller-presence words (its player-slot
// flags) and controller-group words (its two slot words), and the slot
// entries' bytes.
inline constexpr uint32_t kRootPresenceWord = RootHeadWord::kSlotFlags;  // 8 words
inline constexpr uint32_t kRootGroupWord = RootHeadWord::kSlotWordA;     // 2 words
struct FlowRootSlotLayout {
  static constexpr size_t kParticipantByte = SlotDataLayout::kPosition;
  static constexpr size_t kExclusionByte = SlotDataLayout::kNoPosition;
  static constexpr size_t kKindWord = SlotDataLayout::kVariantCode;
  static constexpr size_t kControllerByte = SlotDataLayout::kSlotByte;
};

// The gauge panel's title-data levels and the notice timing.
inline constexpr float kGaugeHiddenLevel = 0.0f;
inline constexpr float kGaugeFullLevel = 1.0f;
inline constexpr float kGaugeNoticeFadeRate = 4.0f;  // per second
inline constexpr int32_t kGaugeNoticeShownSteps = 90;

// Announcements.
inline constexpr int32_t kAnnounceLingerSeconds = 3;
inline constexpr float kAnnounceCueFraction = 0.5f;
inline constexpr int32_t kAnnounceNumberKeyBase = 5;
inline constexpr int32_t kAnnounceNumberMax = 10;
inline constexpr uint32_t kAnnounceNumberFacadeBase = 60133;
inline constexpr int32_t kAnnounceCountKey = 4;
inline constexpr uint32_t kAnnounceCountFacadeBase = 60148;
// The style records: the first two values, then two title-data floats
// (their bit patterns).
inline constexpr uint32_t kNumberStyleRecord[4] = {0, 0, 0x3F800000u, 0x3F800000u};
inline constexpr uint32_t kMessageStyleRecord[4] = {0, 0, 0x3F800000u, 0x3F800000u};

// The status banner.
inline constexpr uint32_t kFirstBannerFacadeCue = 60146;
inline constexpr uint32_t kSecondBannerFacadeCue = 60147;
inline constexpr uint32_t kBannerCue = 100094;
inline constexpr uint32_t kBannerStyleRecord[4] = {0, 0, 0x3F800000u, 0x3F800000u};
inline constexpr float kBannerTintPair[2] = {1.0f, 1.0f};
inline constexpr float kBannerTintLevel = 1.0f;

// Where the status-banner requests read the game statics.
struct FlowBannerStaticsLayout {
  static constexpr size_t kModeWord = 76;            // u32, the statics' mode word
  static constexpr size_t kSuppressFlag = 28;        // u8
  static constexpr size_t kSuppressedArgument = 29;  // s8
  static constexpr size_t kBannerArgument = 30;      // s8
};

// The gauge bars and the damage trail.
inline constexpr float kGaugeFlashStartLevel = 64.0f;
inline constexpr float kGaugeAlphaMaximum = 255.0f;
inline constexpr int32_t kGaugeFlashSteps = 4;
inline constexpr float kGaugeTrailDuration = 30.0f;  // frame steps
inline constexpr float kGaugePartThreshold = 0.0f;
inline constexpr float kGaugePrimaryBarLength = 200.0f;
inline constexpr float kGaugeSecondaryBarLength = 120.0f;
inline constexpr float kGaugeLowThreshold = 0.25f;
inline constexpr float kGaugeAlphaScale = 1.0f / 255.0f;  // the fade runs up to the alpha maximum
inline constexpr float kGaugeDefaultScale[2] = {1.0f, 1.0f};
inline constexpr int32_t kGaugeLowTint[4] = {255, 0, 0, 0};
inline constexpr int32_t kGaugeTextCount = 12;

// The gauge panel's pictures: images of scene 0 (block A's elements, block
// B's by side, block C's pop-ups), and its texts' styles: display set 1
// for the twelve texts, 2 for the extra (number) text, with their layout
// words (1: the label keeps its own line layout).
inline constexpr int32_t kGaugeImageScene = 0;
inline constexpr int32_t kGaugeBlockAImages[6] = {13, 14, 14, 15, 16, 16};
inline constexpr int32_t kGaugeBlockBImages[2][5] = {{17, 18, 19, 20, 21}, {17, 18, 19, 21, 20}};
inline constexpr int32_t kGaugeBlockCImages[2] = {30, 31};
inline constexpr int32_t kGaugeTextStyleSet = 1;
inline constexpr int32_t kGaugeExtraTextStyleSet = 2;
inline constexpr uint32_t kGaugeTextStyleWord = 1;
inline constexpr uint32_t kGaugeExtraTextStyleWord = 1;

// The gauge banner, pop-up and intro.
inline constexpr int32_t kGaugeBannerShownFrames = 90;
inline constexpr float kGaugeBannerSpeed = 6.0f;  // levels per second
inline constexpr float kGaugeFirstLineOffset = 8.0f;
inline constexpr float kGaugeLineSpacing = 16.0f;
inline constexpr char kGaugeLineSeparator[] = "\n";
inline constexpr size_t kGaugeLineBufferBytes = 512;
inline constexpr int32_t kGaugeBannerId = 18;
inline constexpr int32_t kGaugeBadgeId = 19;
inline constexpr float kGaugePopupStartScale = 3.0f;
inline constexpr float kGaugePopupZoomIn = 0.5f;
inline constexpr float kGaugePopupZoomOut = 0.25f;
inline constexpr float kGaugePopupSlope = 0.5f;
inline constexpr int32_t kGaugePopupHoldFrames = 10;
inline constexpr float kGaugeSlideStart = -120.0f;  // the panels come down from above the frame
inline constexpr float kGaugeIntroDuration = 20.0f;
// The notice lines slide in from the frame's edge on their side.
inline constexpr float kGaugeNoticeSlide[2] = {-240.0f, 240.0f};
inline constexpr char kGaugeNoticeNumberFormat[] = "%d";

// The panel layout (its origins are the screens' layout points,
// screens/ingame_screens/screens_data.h): the key-0 ramp, the body-part table
// {'CHP ' part, block B element} and the part colours.
inline constexpr float kGaugeKey0Target = 255.0f;
inline constexpr int32_t kGaugeKey0Frames = 30;
inline constexpr int32_t kGaugeBodyParts[4][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
inline constexpr int32_t kGaugeYellow[4] = {255, 255, 0, 255};
inline constexpr int32_t kGaugeOrange[4] = {255, 128, 0, 255};
inline constexpr int32_t kGaugeDarkRed[4] = {128, 0, 0, 255};
// The badge: its picture key (two 8-byte values; the last word is replaced by
// the user's online value) and its offsets from origin A by side (x, y,
// third value).
inline constexpr uint32_t kGaugeBadgePictureKey[4] = {0x62616467u, 0x65000000u, 0u, 0u};
inline constexpr float kGaugeBadgeOffsets[2][3] = {{-24.0f, 0.0f, 0.0f}, {24.0f, 0.0f, 0.0f}};
// The text change: the root slot's text replaces the fighter's for this many
// seconds of display frames, and the change plays this facade cue.
inline constexpr int32_t kGaugeTextChangeSeconds = 4;
inline constexpr uint16_t kGaugeTextChangeCue = 10000;
// Statics bytes of the panel's drawing switches.
struct FlowDisplayStaticsLayout {
  static constexpr size_t kFirstDisplaySwitch = 10;  // u8
  static constexpr size_t kSecondDisplaySwitch = FlowStaticsLayout::kSecondDisplay;
};

// The place of a display part's word: the first word after its 8-byte
// resource reference.
inline constexpr uint32_t kDisplayPartWordOffset = 8;

// The scene chunk that holds the image table.
inline constexpr uint32_t kSceneImageChunk = 90;

// The results screen of state 5: its scene slot of the display slot hub,
// the element numbers of its rows, its formats and title-data constants.
inline constexpr int32_t kResultsSceneSlot = 11;
// How long the results screen waits for that scene to be built: a scene not
// there by then is missing, named once, and the screen counts without it.
inline constexpr int32_t kResultsSceneWaitSeconds = 2;
inline constexpr int32_t kResultsWaitFrames = 30;
inline constexpr int32_t kResultsPointsElement = 125;
inline constexpr int32_t kResultsPointsGainElement = 154;
inline constexpr int32_t kResultsLevelElement = 144;       // rows 144..148
inline constexpr int32_t kResultsLevelGainElement = 155;   // rows 155..159
inline constexpr int32_t kResultsLevelGaugeElement = 171;  // gauges 171, 174, ..., 183
inline constexpr int32_t kResultsLevelGaugeStride = 3;
inline constexpr int32_t kResultsStatElement = 206;  // rows 206..212
inline constexpr int32_t kResultsStatRowCount = 7;
// The stat rows' marker elements in row order.
inline constexpr int32_t kResultsStatMarkers[kResultsStatRowCount] = {190, 185, 186, 189, 187, 188, 191};
inline constexpr int32_t kResultsPrizeElement = 166;  // rows 166..168
inline constexpr int32_t kResultsPrizeCount = 3;
inline constexpr size_t kResultTextBytes = 32;
inline constexpr char kResultsPlainFormat[] = "%d";
inline constexpr char kResultsPositiveFormat[] = "+%d";
inline constexpr char kResultsStatFormat[] = "%d";
inline constexpr char kResultsPrizeFormat[] = "%d";
// A level row's points scaled into its gauge (999 points fill it).
inline constexpr float kResultsLevelGaugeScale = 1.0f / 999.0f;
inline constexpr float kResultsZeroConstant = 0.0f;
inline constexpr float kResultsUnitConstant = 1.0f;
// The pulse step: (Ka / (D x Kb)) x Kc.
inline constexpr float kResultsPulseKa = 1.0f;
inline constexpr float kResultsPulseKb = 1.0f;
inline constexpr float kResultsPulseKc = 1.0f;
// Stat bands: values up to 40, 41..60, 61..99, 100 and above; {red, green,
// blue, unused}.
inline constexpr int32_t kResultsStatBandLimits[3] = {40, 60, 99};
inline constexpr int32_t kResultsStatBandColours[4][4] = {
    {128, 128, 128, 255}, {255, 255, 255, 255}, {255, 224, 64, 255}, {255, 96, 32, 255}};
// The fighter entry's slot each stat row shows.
inline constexpr int32_t kResultsStatSlots[kResultsStatRowCount] = {1, 2, 3, 4, 5, 6, 7};
// The prize draw's next-sequence code.
inline constexpr uint32_t kSequencePrizeDraw = 12;
// Only actors of ids below this earn prizes.
inline constexpr int32_t kPrizeKindIdLimit = 5000;
// The prize slots: slot k shows its picture in element 166 + k - 6 and its
// label in 166 + k - 3.
inline constexpr int32_t kPrizeViewOffset = -6;
inline constexpr int32_t kPrizeLabelOffset = -3;
// The prize draw's keys: key A the inventory's first header word (the
// selected player record, the only per-player word in front of the owned
// items), key B the root slot's kind word divided by 100 (its category, as
// with actor ids).
inline constexpr size_t kPrizeKeyOffset = 0;
inline constexpr size_t kPrizeTierWordOffset = FlowRootSlotLayout::kKindWord;
inline constexpr uint32_t kPrizeTierDivisor = 100;
inline constexpr int32_t kPrizeRootSlotEntry = 1;
// The owned-item list accepts a prize while fewer than this many entries
// are filled after it.
inline constexpr int32_t kPrizeOwnedItemLimit = 1000;
// The catalogue listing a prize's kind is looked up in: row 0, mode 0, tag 2.
inline constexpr int32_t kPrizeListingMode = 0;
inline constexpr int32_t kPrizeListingTag = 2;
// Kind 10 with the alternate-kind byte shows the pictures of kind 11.
inline constexpr int16_t kPrizeAlternateFromKind = 10;
inline constexpr int16_t kPrizeAlternateKind = 11;
// Bytes of an item's 40-byte extra record: its picture variant and its
// alternate-kind flag (bytes no other reader of the record names).
inline constexpr size_t kPrizeExtraVariantByte = 6;
inline constexpr size_t kPrizeExtraAlternateByte = 9;
// The prize pictures: five variants per kind for kinds 0..11, and one
// picture for every counted prize (names of the results scene's images).
inline constexpr int32_t kPrizeKindCount = 12;
inline constexpr int32_t kPrizeVariantCount = 5;
inline constexpr char kPrizeNamePattern[] = "prize_%02d_%d";
inline constexpr size_t kPrizeNameBytes = 16;
inline constexpr char kCountedPrizeName[] = "prize_counted";
// Where the results screen reads a side's level gains in the game statics:
// the side's 52-byte result record in the match record (after its three
// head words), whose first five words are the gains of the five level rows.
// They are the settlement's fighter result blocks.
inline constexpr size_t kSideGainsOffset = GameStaticsLayout::kFighterResults;
inline constexpr size_t kSideGainsStride = GameStaticsLayout::kFighterResultBytes;

// The winner screen: its scene slot, elements, name colour and the slot
// name that counts as no name of its own.
inline constexpr int32_t kWinnerSceneSlot = 11;
// The round break's fighter choice screen draws on the bout's other scene.
inline constexpr int32_t kChoiceSceneSlot = 10;
// How long the winner screen shows its intro before it fades out: nothing
// else in the flow moves it on, and three seconds read the winner's name.
inline constexpr int32_t kWinnerShownSeconds = 3;
inline constexpr int32_t kWinnerIntroElement = 213;
inline constexpr int32_t kWinnerReplayElement = 214;
inline constexpr int32_t kWinnerStillElement = 215;
inline constexpr int32_t kWinnerSideElements[2] = {216, 217};
inline constexpr int32_t kWinnerNameElement = 218;
inline constexpr int32_t kWinnerSecondElement = 219;
inline constexpr int32_t kWinnerNameColour[4] = {255, 255, 255, 255};
inline constexpr char kDefaultSlotName[] = "Player";
inline constexpr int32_t kWinnerDrawNode = 39;

// The results screen's refresh: the name, help, side and choice elements,
// the texts by id, the pulse's lower bound, the draw scale and node.
inline constexpr int32_t kResultsNameElement = 113;
inline constexpr int32_t kResultsHelpElement = 108;
inline constexpr int32_t kResultsSideElements[2] = {111, 112};
inline constexpr int32_t kResultsHighlightElement = 117;  // 117..119
inline constexpr int32_t kResultsChoiceCount = 3;
inline constexpr int32_t kResultsChoiceElements[6] = {114, 120, 115, 121, 116, 122};
inline constexpr int32_t kResultsChoiceTextElements[2] = {120, 121};
inline constexpr int32_t kResultsHelpText = 6061;
inline constexpr int32_t kResultsForcedHelpText = 6040;
inline constexpr int32_t kResultsChoiceTexts[2] = {6050, 6051};
inline constexpr int32_t kResultsNoRewardChoiceTexts[2] = {6080, 6079};
inline constexpr int32_t kResultsSceneGroupCount = 7;
inline constexpr uint32_t kResultsIntegerTextBytes = 16;
inline constexpr float kResultsPulseLowerBound = 0.5f;
inline constexpr float kResultsDrawScale = 1.0f / 255.0f;
inline constexpr int32_t kResultsDrawNode = 38;

// The results screen's counting: the gain rows' fixed step, the cues, the
// wait before the choice after a skip, and the pad masks its polls read
// (pressed buttons, logical input codes).
inline constexpr int32_t kResultsGainStep = 3;
inline constexpr int32_t kResultsAccelerateAfter = 10;
inline constexpr uint16_t kResultsCountingCue = 10007;
inline constexpr uint16_t kResultsMoveCue = 10003;
inline constexpr uint32_t kResultsNoCue = 0xFFFF;
inline constexpr int32_t kResultsSkipWaitFrames = 2;
// The results screen reads no pad for the first display rate / this of its
// frames (half a second, as the judging screen's first countdown): presses
// made as the screens before it closed are not its.
inline constexpr int32_t kResultsPadSettleDivisor = 2;
// The results screen's steps: a wait, the points counted, one step per level
// row (kLevelRowCount from the first), the counting's two closing steps, the
// skip that shows every target at once, then the choice.
inline constexpr uint32_t kResultsStepWait = 0;
inline constexpr uint32_t kResultsStepPoints = 1;
inline constexpr uint32_t kResultsStepFirstLevel = 2;
inline constexpr uint32_t kResultsStepLevelsCounted = 7;
inline constexpr uint32_t kResultsStepCountingDone = 8;
inline constexpr uint32_t kResultsStepSkipCounting = 9;
inline constexpr uint32_t kResultsStepChoice = 10;
// Its stages: shown, fading out after the choice, then one more for each
// frame after the fade; past kResultsStageDoneAfter the flow takes the choice.
inline constexpr int32_t kResultsStageShown = 0;
inline constexpr int32_t kResultsStageFadingOut = 1;
inline constexpr int32_t kResultsStageDoneAfter = 3;
// A result row's mode: a counted value, a statistic, a prize.
inline constexpr uint32_t kResultItemCounted = 0;
inline constexpr uint32_t kResultItemStat = 1;
inline constexpr uint32_t kResultItemPrize = 3;
inline constexpr uint32_t kPadConfirmMask = (1u << 6) | (1u << 8);  // face bottom, start
// The choices stand side by side: left and right move between them.
inline constexpr uint32_t kPadPreviousMask = 1u << 3;      // pad left
inline constexpr uint32_t kPadPreviousAltMask = 1u << 19;  // left stick left
inline constexpr uint32_t kPadNextMask = 1u << 1;          // pad right
inline constexpr uint32_t kPadNextAltMask = 1u << 17;      // left stick right

// The actor info plate: its handler groups, text objects per page, the
// display-set entry and style word of each, the banner's scene and id, the
// banner states by index, the fade and the layout records (64-byte text
// records: page 0 of index i from record 4i, page 1 from record 8 + 9i).
inline constexpr int32_t kPlateFrameGroup = 4;
inline constexpr int32_t kPlateJobGroup = 46;
inline constexpr int32_t kPlateFirstPageCount = 4;
inline constexpr int32_t kPlateSecondPageCount = 9;
inline constexpr int32_t kPlateFirstPageEntries[kPlateFirstPageCount] = {1, 1, 1, 0};
inline constexpr int32_t kPlateSecondPageEntries[kPlateSecondPageCount] = {1, 1, 0, 0, 0, 0, 2, 2, 2};
inline constexpr uint32_t kPlateStyleA = 0;
inline constexpr uint32_t kPlateStyleB = 1;
inline constexpr uint32_t kPlateStyleC = 2;
inline constexpr uint32_t kPlateFirstPageStyles[kPlateFirstPageCount] = {kPlateStyleA, kPlateStyleA,
                                                                         kPlateStyleA, kPlateStyleB};
inline constexpr uint32_t kPlateSecondPageStyles[kPlateSecondPageCount] = {
    kPlateStyleA, kPlateStyleA, kPlateStyleB, kPlateStyleB, kPlateStyleB,
    kPlateStyleB, kPlateStyleC, kPlateStyleC, kPlateStyleC};
inline constexpr int32_t kPlateBannerScene = 0;
inline constexpr int32_t kPlateBannerId = 3;
inline constexpr float kPlateBannerTint = 1.0f;
inline constexpr int32_t kPlateShowStateBase[2] = {0, 2};
inline constexpr int32_t kPlateHideStateBase[2] = {4, 6};
inline constexpr float kPlateHiddenLevel = 0.0f;
inline constexpr float kPlateShownLevel = 255.0f;
inline constexpr float kPlateFadeDuration = 15.0f;
inline constexpr int32_t kPlateIndexCount = 9;
inline constexpr int32_t kPlateLayoutRecordCount = 8 + 9 * kPlateIndexCount;
inline constexpr float kPlateTextScale[2] = {1.0f, 1.0f};
// The plate's lines, laid out for the 1280 x 720 frame from the page's
// origin (the plate origins of the layout points): page 0 the category
// line over the name and the second line below it; page 1 the name, the
// second line and the slot's three short texts in a row. Index 1 mirrors
// index 0 leftwards from its origin; the other indexes take index 0's.
// Objects without a text keep their place.
struct PlateLine {
  float x;
  float y;
  float scale;
};
inline constexpr PlateLine kPlateFirstPageLines[kPlateFirstPageCount] = {
    {0.0f, -34.0f, 3.0f}, {0.0f, -34.0f, 3.0f}, {0.0f, 0.0f, 5.0f}, {0.0f, 40.0f, 3.0f}};
inline constexpr PlateLine kPlateSecondPageLines[kPlateSecondPageCount] = {
    {0.0f, 0.0f, 5.0f},  {0.0f, 0.0f, 5.0f},    {0.0f, 40.0f, 3.0f},
    {0.0f, 40.0f, 3.0f}, {0.0f, 40.0f, 3.0f},   {0.0f, 40.0f, 3.0f},
    {0.0f, 76.0f, 3.0f}, {120.0f, 76.0f, 3.0f}, {240.0f, 76.0f, 3.0f}};
inline constexpr int32_t kPlateTextColour[3] = {255, 255, 255};

// The name the flow's shared resource is loaded by: the disc index finds
// only "DIR/FILE" names (a directory of 4 characters, a file of 8), so the
// flow's resources have a directory of their own.
inline constexpr char kFlowSharedResourceName[] = "FLOW/SHARED";
