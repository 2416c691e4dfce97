// Values of match control and the mode set-up that live in the title's data
// image: the menu's float constants, the tint and transition constants, the
// navigation masks, the leaderboard's tables, the names of the 2D scenes
// the panels load, and the frame bounds of the waits this port bounds. Each
// is chosen once here with the reason for its value; tests read them from
// here.
#pragma once

#include <cstdint>

#include "match/camera/match_camera_data.h"

namespace match_data {

// The zero and one constants the menu and scene code compare with (the
// fade floor F0 and the tint floor; the transition's full level).
inline constexpr float kZero = 0.0f;
inline constexpr float kOne = 1.0f;
// F2: the top of the menu's fade level and of the parameter table's key 0.
inline constexpr float kFadeTop = 1.0f;
// KA, KB: the closing and the opening transition speed, times the frame
// step (1 a frame at 60 Hz); a full fade takes 16 frames.
inline constexpr float kTransitionCloseSpeed = -0.0625f;
inline constexpr float kTransitionOpenSpeed = 0.0625f;
// The frames of key 0 of the menu parameters (F0 to F2) and of the scene
// panel's key 0.
inline constexpr int32_t kMenuParamKeyFrames = 120;
inline constexpr int32_t kPanelParamKeyFrames = 30;

// The six layout words of the menu (the menu panel's width, row height,
// margins and visible rows as the drawing reads them).
inline constexpr int32_t kMenuLayoutWords[6] = {268, 18, 16, 16, 16, 6};
// The menu's layout floats: the lead float, layoutBase, the three floats
// after it (a value, the base value, a spare), the clamp bounds of the
// sub-entry panel and the panel's collapsed and open heights. The panel
// grows to 128 and must fit 480 lines with the base of 200.
inline constexpr float kMenuLeadFloat = 1.0f;
inline constexpr float kLayoutBase = 200.0f;
inline constexpr float kLayoutValue = 0.0f;
inline constexpr float kLayoutBaseValue = 32.0f;
inline constexpr float kLayoutSpare = 0.0f;
inline constexpr float kClampHigh = 160.0f;
inline constexpr float kClampLow = 16.0f;
inline constexpr float kCollapsedHeight = 0.0f;
inline constexpr float kSubEntryHeight = 128.0f;  // F1 of the selection's page recount
// The layout limit and the fit factor of FitMenuLayout: the panel may
// reach the safe area's bottom (480 - 32); half of an excess is taken off
// both shifts.
inline constexpr float kLayoutLimit = 448.0f;
inline constexpr float kLayoutFitFactor = 0.5f;

// The menu's four parameter rows of each array: start, target, frames and
// delay of a row's tween. The forward template slides the rows in a little
// apart; the back template slides them in from the other side.
struct MenuParamRow {
  float start, target, frames, delay;
};
inline constexpr MenuParamRow kItemAnimRowsA[4] = {
    {0.0f, 1.0f, 8.0f, 0.0f}, {0.0f, 1.0f, 8.0f, 2.0f}, {0.0f, 1.0f, 8.0f, 4.0f}, {0.0f, 1.0f, 8.0f, 6.0f}};
inline constexpr MenuParamRow kItemAnimRowsB[4] = {
    {1.0f, 0.0f, 8.0f, 0.0f}, {1.0f, 0.0f, 8.0f, 2.0f}, {1.0f, 0.0f, 8.0f, 4.0f}, {1.0f, 0.0f, 8.0f, 6.0f}};
inline constexpr MenuParamRow kItemAnimRowsC[4] = {{0.0f, -1.0f, 8.0f, 0.0f},
                                                   {0.0f, -1.0f, 8.0f, 2.0f},
                                                   {0.0f, -1.0f, 8.0f, 4.0f},
                                                   {0.0f, -1.0f, 8.0f, 6.0f}};
inline constexpr MenuParamRow kItemAnimRowsD[4] = {{-1.0f, 0.0f, 8.0f, 0.0f},
                                                   {-1.0f, 0.0f, 8.0f, 2.0f},
                                                   {-1.0f, 0.0f, 8.0f, 4.0f},
                                                   {-1.0f, 0.0f, 8.0f, 6.0f}};
// The cursor's tween (the single parameter) after a mode: in over 8 frames.
inline constexpr MenuParamRow kCursorAnimRow = {0.0f, 1.0f, 8.0f, 0.0f};

// The transition pass: two description floats, two colour constants and
// the factors k1..k3 that turn the level into the pass's three integer
// parameters (alpha 0..255 and two sizes).
inline constexpr float kTransitionPassFloatA = 0.0f;
inline constexpr float kTransitionPassFloatB = 1.0f;
inline constexpr float kTransitionGreen = 0.0f;
inline constexpr float kTransitionBlue = 0.0f;
inline constexpr float kTransitionMaxAlpha = 255.0f;
inline constexpr float kTransitionFullWidth = 1280.0f;
inline constexpr float kTransitionFullHeight = 720.0f;

// The scene handler's tint: step per frame, maximum and the colour
// constants; a half-dark blue-grey veil over 16 frames.
inline constexpr float kTintStep = 0.03125f;
inline constexpr float kTintMax = 0.5f;
inline constexpr float kTintGreen = 0.1f;
inline constexpr float kTintBlue = 0.15f;
// The clear command's float (the depth the scene's clear writes).
inline constexpr float kClearDepth = 1.0f;
// The intro filter word of the manager-list operation.
inline constexpr uint32_t kIntroFilterWord = 15485;
inline constexpr int32_t kManagedIntroId = kFixedShotCameraId;  // the fixed-shot camera's id
inline constexpr int32_t kManagedIntroValue = 50;
// The fade-in of the staged intro.
inline constexpr int32_t kIntroFadeFrames = 30;

// Set-up step 8 waits for every actor's 'CMIF' task; fighter data that
// never gives one would keep the match there for ever. After this many
// frames (ten seconds at 60 Hz) the wait ends with exit code 3.
inline constexpr int32_t kCmifWaitFrames = 600;
inline constexpr int32_t kCmifWaitExitCode = 3;
// The set-up countdown of the placement.
inline constexpr int32_t kPlacementCountdown = 10;

// The navigation masks by controller row: {previous, confirm, next, back}
// in the listener layout (rows as the listener's cursor sets: D-pad and
// stick up and down on the default row 4; confirm the bottom face button,
// back the right one).
inline constexpr uint32_t kNavigationMaskTable[8][4] = {
    {0x1, 0x10, 0x2, 0x20},         {0x4, 0x10, 0x8, 0x20},         {0x10000, 0x10, 0x40000, 0x20},
    {0x80000, 0x10, 0x20000, 0x20}, {0x10001, 0x10, 0x40002, 0x20}, {0x80004, 0x10, 0x20008, 0x20},
    {0x10001, 0x10, 0x40002, 0x20}, {0x1, 0x10, 0x2, 0x20},
};
inline constexpr int32_t kNavigationRows = 8;
// The buttons of the selection: open (START), close (BACK), and the three
// confirm buttons whose source controller the selection takes.
inline constexpr uint32_t kOpenButton = 0x4000;
inline constexpr uint32_t kCloseButton = 0x8000;
// The menu's listener level: its own fade holds the pad-input word at 1
// while the menu shows, so the menu listens at that level (a prompt's hold
// of 2 still silences it).
inline constexpr int32_t kMenuInputLevel = 1;
inline constexpr uint32_t kConfirmButton = 0x10;
inline constexpr uint32_t kBackButton = 0x20;
inline constexpr uint32_t kPadWordBButton = 0x10;
inline constexpr uint32_t kPadWordCButton = 0x20000;
inline constexpr uint32_t kPadWordAButton = 0x8;
// Event bits of the selection.
inline constexpr uint32_t kEventPrevious = 1;
inline constexpr uint32_t kEventNext = 2;
inline constexpr uint32_t kEventRefused = 0x80000000u;
// Cues of the selection.
inline constexpr int32_t kCueSelectA = 100008;
inline constexpr int32_t kCueSelectB = 100029;
inline constexpr int32_t kCueConfirmPage = 100018;
inline constexpr int32_t kCueConfirmLast = 100020;
inline constexpr int32_t kCueBack = 100019;

// Menu prompts: the message and the hub's creation.
inline constexpr int32_t kPromptTextId = 24999;
inline constexpr int32_t kHubJobGroup = 84;

// The banner: its scene pattern (by variant 0..11) and the job groups.
// Both names carry the front end's scene directory: the disc index finds a
// file only as DIR/FILE (a file name of at most 8 characters).
inline constexpr const char* kBannerSceneFormat = "FE/BNR%02d";
inline constexpr const char* kBannerResourceName = "FE/BANNER";
inline constexpr int32_t kBannerGroupInMatch = 50;
inline constexpr int32_t kBannerGroupOutside = 81;
inline constexpr int32_t kBannerVariants = 12;
inline constexpr uint32_t kBannerTableIdA = 7001;
inline constexpr uint32_t kBannerTableIdB = 7002;

// The menu text panel: its scene and its line room.
inline constexpr const char* kTextPanelSceneName = "mtpanel";
inline constexpr int32_t kPanelLines = 9;
inline constexpr int32_t kPanelLineBytes = 128;
inline constexpr int32_t kPanelFadeCycles = 6;
// The seven layout floats of the panel (position, size, spacing, scale).
inline constexpr float kPanelLayout[7] = {640.0f, 600.0f, 960.0f, 96.0f, 24.0f, 1.0f, 1.0f};

// The item table: 89 records of 40 bytes; the flag byte is byte 28. The
// template is zero but for the records' indices in their first word.
inline constexpr int32_t kMenuItemCount = 89;
inline constexpr int32_t kMenuItemBytes = 40;
inline constexpr int32_t kMenuItemFlagByte = 28;
inline constexpr float kMenuItemFloatA = 1.0f;
inline constexpr float kMenuItemFloatB = 1.0f;

// The presenter's display slot of the records screen.
inline constexpr int32_t kRecordsDisplaySlot = 3;

}  // namespace match_data

namespace match_data {

// The value the online menu hands the online layer when it opens at its
// first screen (the online entry); the leaderboard's entry and exit values.
inline constexpr float kOnlineEntryValue = 1.0f;
inline constexpr float kLeaderboardEntryValue = 1.0f;
inline constexpr float kLeaderboardExitValue = 0.0f;
// The facade selection of the set-up sequences.
inline constexpr int32_t kSetupFacadeId = 70175;
// The heap the online 2D scene is loaded on.
inline constexpr int32_t kOnlineSceneHeap = 44;
// The stage state the online scene waits for, and the mode it requests.
inline constexpr int32_t kStageReadyState = 12;
inline constexpr int32_t kStageRequestedMode = 3;

// The leaderboard: the page and batch sizes, the categories and their
// title ids, the message ids, the highlight and the ratio column.
inline constexpr int32_t kRowsPerPage = 15;
inline constexpr int32_t kPagesPerBatch = 3;
inline constexpr int32_t kRowsPerBatch = 45;
inline constexpr int32_t kCategories = 6;
inline constexpr int32_t kCategoryTitleIds[6] = {521, 522, 523, 524, 525, 526};
inline constexpr int32_t kCategoryTitleRecord = 930;
inline constexpr int32_t kLoadingListArgument = 16000;
inline constexpr int32_t kMessageNoRows = 30514;
inline constexpr int32_t kMessageNoStats = 30515;
// The scene's layer the screen draws (its list) and the two column views'
// layers over it.
inline constexpr int32_t kLeaderboardListNode = 400;
inline constexpr int32_t kLeaderboardOptionNodes[2] = {401, 402};
inline constexpr int32_t kRowElementBase[3] = {162, 180, 198};
inline constexpr int32_t kOwnRowElements[3] = {177, 195, 213};
inline constexpr int32_t kBaseHighlightRecord = 80;
inline constexpr int32_t kRowColourRecord = 24;
inline constexpr int32_t kHighlightRed = 20;
// Key 0 of the highlight pulses between these over 60 frames (green and
// blue of the cursor row).
inline constexpr float kHighlightLow = 96.0f;
inline constexpr float kHighlightHigh = 255.0f;
inline constexpr int32_t kHighlightFrames = 60;
// The button mask the screen listens with.
inline constexpr uint32_t kLeaderboardButtons = 0x32B;
// The channels of the four indicator groups' four variants (-1 none):
// the up and down arrows, the category arrows and the wait mark.
inline constexpr int32_t kIndicatorChannels[4][4] = {
    {300, 301, 302, 303}, {310, 311, 312, 313}, {320, 321, 322, -1}, {330, 331, 332, -1}};
// The colour scale K of the element colours (0..255 to 0..1).
inline constexpr float kColourScale = 1.0f / 255.0f;
// The ratio column: both columns 0 show the first constant; else the
// share of the first column in per cent.
inline constexpr float kRatioEmpty = 0.0f;
inline constexpr float kRatioScale = 100.0f;
inline constexpr const char* kRatioFormat = "%.1f";
// The direction masks of the screen's cursor sets: previous row, -, next
// row, - (the listener's cursor sets).
inline constexpr int32_t kLeaderboardStatsViews = 3;

}  // namespace match_data
