// Values of the in-game flow: its handler groups, state codes, layers and
// order keys, draw masks, the places of the words it reads in the game
// statics and the game root, and its title-data constants.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/record_layouts.h"

inline constexpr int32_t kFlowFrameGroup = 4;
inline constexpr int32_t kFlowJobGroup = 48;

// State codes of InGameFlowTask.
enum FlowState : int32_t {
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
inline constexpr int32_t kOverlayControllerModeDefault = 2;
inline constexpr uint32_t kOverlayKindCount = 6;
// The overlay style words by overlay kind (game data).
inline constexpr uint32_t kOverlayStyleTable[kOverlayKindCount] = {0, 1, 2, 3, 4, 5};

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

// Where the flow reads the game statics (byte offsets of the 688-byte
// block).
struct FlowStaticsLayout {
  static constexpr size_t kFightLengthByte = 0;     // u8, 0 = 10
  static constexpr size_t kRoundCountByte = 1;      // u8
  static constexpr size_t kDetailSwitch = 2;        // u8
  static constexpr size_t kSecondDisplay = 3;       // u8
  static constexpr size_t kParticipantOptions = 4;  // 6 x u8
  static constexpr size_t kPauseBlockWord = 12;     // u32
  static constexpr size_t kWinnerSide = 16;         // u8
  static constexpr size_t kWinReward = 20;          // s32
  static constexpr size_t kLossReward = 24;         // s32
  static constexpr size_t kSequenceWord = 680;      // u32
  static constexpr size_t kNextSequenceCode = 684;  // u32
};

// Where the flow reads the game root: the head's first word (the local
// participant index), the service part's controller-presence and
// controller-group words, and the slot entries' bytes.
inline constexpr uint32_t kRootPresenceWord = 0;  // 8 words
inline constexpr uint32_t kRootGroupWord = 8;     // 2 words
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
inline constexpr uint32_t kBannerFacadeKind1 = 60146;
inline constexpr uint32_t kBannerFacadeKind2 = 60147;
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

// 2D element colours: components 0..255 become factors 0..1.
inline constexpr float kFlowColourScale = 1.0f / 255.0f;
// The colour sets of a released overlay item.
inline constexpr float kOverlayResetFirst = 1.0f;
inline constexpr float kOverlayResetSecond = 0.0f;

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
inline constexpr float kGaugeSlideStart = -40.0f;
inline constexpr float kGaugeIntroDuration = 20.0f;
// The banner origins by side.
inline constexpr float kGaugeBannerOrigin[2][2] = {{64.0f, 96.0f}, {576.0f, 96.0f}};

// The notice lines.
inline constexpr float kGaugeNoticeOrigin[2][2] = {{64.0f, 160.0f}, {576.0f, 160.0f}};
inline constexpr float kGaugeNoticeSlide[2] = {-120.0f, 120.0f};
inline constexpr char kGaugeNoticeNumberFormat[] = "%d";

// The panel layout: origins A and B by side, the key-0 ramp, the body-part
// table {'CHP ' part, block B element} and the part colours.
inline constexpr float kGaugeOriginA[2][3] = {{32.0f, 24.0f, 0.0f}, {608.0f, 24.0f, 0.0f}};
inline constexpr float kGaugeOriginB[2][3] = {{32.0f, 56.0f, 0.0f}, {608.0f, 56.0f, 0.0f}};
inline constexpr float kGaugeKey0Target = 255.0f;
inline constexpr int32_t kGaugeKey0Frames = 30;
inline constexpr int32_t kGaugeBodyParts[4][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
inline constexpr int32_t kGaugeYellow[4] = {255, 255, 0, 255};
inline constexpr int32_t kGaugeOrange[4] = {255, 128, 0, 255};
inline constexpr int32_t kGaugeDarkRed[4] = {128, 0, 0, 255};
// Statics bytes of the panel's drawing switches.
struct FlowDisplayStaticsLayout {
  static constexpr size_t kFirstDisplaySwitch = 10;  // u8
  static constexpr size_t kSecondDisplaySwitch = FlowStaticsLayout::kSecondDisplay;
};

// The scene chunk that holds the image table.
inline constexpr uint32_t kSceneImageChunk = 90;
