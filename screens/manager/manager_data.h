// Values of the game manager and its system flows that live in the title's
// data: heap choices, handler groups, text ids, file names, element indices
// and the constants of the panels. One value each, with the reason it was
// chosen where the data leaves it open.
#pragma once

#include <cstddef>
#include <cstdint>

namespace manager_data {

// --- The system flows' messages: the text ids of what the save, load,
// sign-in, storage and content flows and the overlay tell the player.
inline constexpr uint32_t kMsgCheckingDevice = 30101;
inline constexpr uint32_t kMsgDeviceRemoved = 30102;
inline constexpr uint32_t kMsgDeviceUnusable = 30103;
inline constexpr uint32_t kMsgNoFreeSpace = 30104;
inline constexpr uint32_t kMsgSavingGame = 30105;
inline constexpr uint32_t kMsgGameSaved = 30106;
inline constexpr uint32_t kMsgGameNotSavedGoOn = 30107;
inline constexpr uint32_t kMsgSaveGameQuestion = 30108;
inline constexpr uint32_t kMsgSaveOverQuestion = 30109;
inline constexpr uint32_t kMsgLoadingGame = 30110;
inline constexpr uint32_t kMsgNoSaveCreateQuestion = 30111;
inline constexpr uint32_t kMsgGameLoaded = 30112;
inline constexpr uint32_t kMsgCreatingSave = 30113;
inline constexpr uint32_t kMsgSaveCreated = 30114;
inline constexpr uint32_t kMsgNoDeviceGoOn = 30115;
inline constexpr uint32_t kMsgNotSignedInGoOn = 30116;
inline constexpr uint32_t kMsgLoadFailedBackupNext = 30118;
inline constexpr uint32_t kMsgNoSaveOnDevice = 30119;
inline constexpr uint32_t kMsgDeviceRemovedWhileLoading = 30120;
inline constexpr uint32_t kMsgSaveDamaged = 30121;
inline constexpr uint32_t kMsgSaveDamagedCreateQuestion = 30122;
inline constexpr uint32_t kMsgSavePlayerQuestion = 30147;
inline constexpr uint32_t kMsgDeviceRemovedPlayerNotSaved = 30148;
inline constexpr uint32_t kMsgPlayerNotSaved = 30149;
inline constexpr uint32_t kMsgSavingPlayer = 30150;
inline constexpr uint32_t kMsgContentNotWrittenGoOn = 30151;
inline constexpr uint32_t kMsgNoFreeSpaceKbNeeded = 30152;
inline constexpr uint32_t kMsgWritingContent = 30153;
inline constexpr uint32_t kMsgPreparingContent = 30154;
inline constexpr uint32_t kMsgPlayerSaved = 30155;
inline constexpr uint32_t kMsgWriting = 30159;
inline constexpr uint32_t kMsgContentWritten = 30160;
inline constexpr uint32_t kMsgPreparing = 30161;
inline constexpr uint32_t kMsgPlaceInUseQuestion = 30162;
inline constexpr uint32_t kMsgEmptyPlaceQuestion = 30163;
inline constexpr uint32_t kMsgCheckingSave = 30164;
inline constexpr uint32_t kMsgSaveOfAnotherPlayerQuestion = 30165;
inline constexpr uint32_t kMsgPleaseWait = 30166;
inline constexpr uint32_t kMsgReadingContent = 30167;
inline constexpr uint32_t kMsgContentRead = 30168;
inline constexpr uint32_t kMsgDeviceChangedSavedOnNew = 30169;
inline constexpr uint32_t kMsgDeviceRemovedContentUnchanged = 30170;
inline constexpr uint32_t kMsgDeleteContentQuestion = 30171;
inline constexpr uint32_t kMsgDeleteAllContentQuestion = 30172;
inline constexpr uint32_t kMsgContentNotChanged = 30173;
inline constexpr uint32_t kMsgSaveMismatch = 30176;
inline constexpr uint32_t kMsgDeleting = 30177;
inline constexpr uint32_t kMsgLoadSaveQuestion = 30178;
inline constexpr uint32_t kMsgSaveNotLoadedNothingSaved = 30347;
inline constexpr uint32_t kMsgSaveMismatchRepairQuestion = 30529;
inline constexpr uint32_t kMsgPressStart = 30180;
inline constexpr uint32_t kMsgBackToTitleQuestion = 30181;
inline constexpr uint32_t kMsgSaveColoursQuestion = 30182;

// --- The root and its task ------------------------------------------------
inline constexpr uint32_t kHmclTag = 0x484D436C;  // 'HMCl'
inline constexpr int32_t kRootFrameGroup = 0;
inline constexpr int32_t kRootJobGroup = 90;
inline constexpr int32_t kTaskFrameGroup = 4;
inline constexpr int32_t kTaskJobGroup = 85;
inline constexpr int32_t kTargetSetJobGroup = 84;
inline constexpr int32_t kRequestHubFrameGroup = 4;
inline constexpr int32_t kRequestHubJobGroup = 84;
inline constexpr int32_t kOverlayFrameGroup = 3;
inline constexpr int32_t kOverlayJobGroup = 81;
inline constexpr int32_t kResourceSlotLoaderGroup = 0;
// Modes 0..3 of EnsureHmclRoot take heap 44; others the last heap.
inline constexpr int32_t kRootHeapModes = 3;
inline constexpr int32_t kRootModeWithoutViewParams = 3;
inline constexpr int32_t kViewParamMode = 1;
inline constexpr int32_t kShutdownFrames = 6;
// The countdown values at which the shut-down removes its objects.
inline constexpr int32_t kShutdownRemoveTask = 5;
inline constexpr int32_t kShutdownRemoveDisplay = 3;
inline constexpr int32_t kShutdownFinish = 1;
// The root's text resource: the two 16-bit tag values, its eight assets,
// the name of the set the root part's first word selects.
inline constexpr uint32_t kRootTextTag = (7680u << 16) | 9723u;
inline constexpr uint32_t kRootTextAssetCount = 8;
inline constexpr const char* kRootTextName = "FRONTEND";
inline constexpr uint32_t kRootTextEntriesNamed[] = {0, 1, 2, 4};
inline constexpr uint32_t kRootTextEntriesPlain[] = {0, 1, 2};
// The two data files of the pair holders.
inline constexpr const char* kPairNameA = "HMCL/PAIRA.BIN";
inline constexpr const char* kPairNameB = "HMCL/PAIRB.BIN";
// The mode-change phase of the task.
inline constexpr int32_t kModeChangeIdle = 0;
inline constexpr int32_t kModeChangeCountdown = 1;
inline constexpr int32_t kModeChangeWaiting = 2;
inline constexpr uint32_t kParamGateBit = 0x8000;  // bit 15 of the parameter block's option word
inline constexpr int32_t kPadInputHoldValue = 2;

// --- The display slot hub and the scene loaders ----------------------------
inline constexpr uint32_t kHubEntryScene = 7000;
inline constexpr uint32_t kHubEntryTableA = 7001;
inline constexpr uint32_t kHubEntryTableB = 7002;
// Slot pairs of slot 0 (pair, channel, variant) and of a loaded scene.
struct SlotPairBinding {
  int32_t pair;
  int32_t channel;
  int32_t variant;
};
inline constexpr SlotPairBinding kBaseSlotPairs[6] = {{0, 0, 0}, {1, 1, 2}, {2, 2, 0},
                                                      {4, 4, 0}, {3, 3, 0}, {5, 0, 0}};
inline constexpr SlotPairBinding kSceneSlotPairs[3] = {{0, 0, 0}, {1, 1, 2}, {2, 2, 0}};
// Scene name records: the 2D object's resource name (at most 11 characters)
// and the object table's base name (at most 7), one per loader, then the
// hub's own base name.
struct SceneNameRecord {
  const char* resourceName;
  const char* tableBaseName;
};
// The disc index finds a file only by directory and file name, so the
// scenes' files lie in directory kSceneDirectory (the object tables of a
// language in kSceneDirectory + infix).
inline constexpr const char* kSceneDirectory = "FE";
inline constexpr SceneNameRecord kSceneNameRecords[7] = {
    {"FE/RECORD", "FERC"}, {"FE/OVERLAY", "FEOV"}, {"FE/SETA", "FESA"},  {"FE/SETB", "FESB"},
    {"FE/STAGE", "FEST"},  {"FE/STAGE2", "FES2"},  {"FE/MATCH", "FEMT"},
};
inline constexpr const char* kHubBaseName = "FEBASE";
inline constexpr int32_t kSceneSlots[7] = {1, 3, 8, 9, 10, 11, 12};
inline constexpr uint32_t kSceneLoadLastArgument[7] = {1, 0, 0, 0, 0, 0, 0};
// Language infixes, by language index 0..8 (0 and 1 the same, 3 and 8 the same).
inline constexpr const char* kLanguageInfixes[9] = {"E", "E", "J", "G", "F", "S", "I", "K", "G"};
inline constexpr const char* kLanguageNameFormat = "FE%s/%s";
inline constexpr const char* kPlainNameFormat = "FE/%s";
inline constexpr uint32_t kSceneNameBytes = 12;

// --- The overlay ------------------------------------------------------------
inline constexpr int32_t kOverlayNoKind = 2;
inline constexpr int32_t kOverlayInitialPhase = 3;
// Per kind: the element of the intro, the outro and the hold (-1: none).
inline constexpr int32_t kOverlayKindEntries[4][3] = {{0, 1, 2}, {3, 4, -1}, {-1, -1, -1}, {5, 6, 7}};
inline constexpr int32_t kOverlayKindCount = 4;
// The three text records: element and text id.
struct OverlayTextRecord {
  int32_t element;
  int32_t textId;
};
inline constexpr OverlayTextRecord kOverlayTextRecords[3] = {
    {8, kMsgPressStart}, {9, kMsgBackToTitleQuestion}, {10, kMsgSaveColoursQuestion}};
inline constexpr uint32_t kOverlayTextBytes = 248;
inline constexpr float kOverlayElementsValue = 1.0f;
inline constexpr int32_t kOverlayWordElement = 4;
inline constexpr int32_t kOverlayValueElements[2] = {5, 6};
inline constexpr int32_t kOverlayGraceRuns = 2;  // state 6 counts up to this, then one more run ends it
inline constexpr int32_t kOverlayTitleDrawNode = 7;
inline constexpr int32_t kOverlayEntriesDrawNode = 8;
inline constexpr uint16_t kOverlayStartCue = 10015;
inline constexpr uint16_t kOverlayFinishCue = 10016;

// --- The resource slot loader ------------------------------------------------
inline constexpr const char* kResourceSlotNameFormat = "MATCH/SLOT%d.PAK";
inline constexpr uint32_t kResourceSlotNameBytes = 16;

// --- The request hub ---------------------------------------------------------
inline constexpr float kServicePopScale = 1.25f;
inline constexpr float kServiceRestScale = 1.0f;
// Key 0 of the panel parameters ramps 0 to this over the display rate's
// frames (one second).
inline constexpr float kServicePanelKeyEnd = 1.0f;
inline constexpr uint16_t kServiceCueMessage = 10014;
// The data word a service request hands the record store's flag (the
// statics' changed mark): 0, so the mark is cleared as the request's save or
// records flow begins, and set again only by what changes the records.
inline constexpr uint32_t kServiceRecordStoreFlagWord = 0;
// The records byte of the stored rules record (a records sign-in is due).
inline constexpr size_t kStoredRulesRecordsByte = 71;
inline constexpr uint16_t kServiceCueQuestion = 10005;
inline constexpr uint16_t kServiceCueClose = 10006;
// The dialog's manager states.
inline constexpr int32_t kDialogStateMessage = 5;
inline constexpr int32_t kDialogStateMessageArgument = 8;
inline constexpr int32_t kDialogStateQuestion = 2;
inline constexpr int32_t kDialogStateQuestionArgument = 4;
inline constexpr int32_t kDialogStateNotice = 1;
inline constexpr uint32_t kDialogButtonBits = 0xff003f;
inline constexpr uint32_t kDialogSecondButtonBit = 16;
inline constexpr uint32_t kDialogFirstButtonBit = 32;
// Per panel variant 0..2: the open and close animation keys, and the layout
// rows {first element, last element, line element count, first line
// element, (unread), three elements every layout shows}.
inline constexpr int32_t kServiceOpenKey[3] = {20, 40, 60};
inline constexpr int32_t kServiceCloseKey[3] = {21, 41, 61};
struct ServicePanelLayout {
  int32_t firstElement;
  int32_t lastElement;
  int32_t lineElementCount;
  int32_t firstLineElement;
  int32_t unread;
  int32_t shown[3];
};
inline constexpr ServicePanelLayout kServicePanelLayouts[3] = {
    {0, 19, 14, 2, 0, {0, 1, -1}},
    {22, 39, 14, 24, 0, {22, 23, 66}},
    {42, 59, 14, 44, 0, {42, 43, 67}},
};
inline constexpr int32_t kServiceOptionElement = 62;  // option i highlights element 62 + i
inline constexpr int32_t kServiceLegendElements[2] = {64, 65};
inline constexpr int32_t kServiceLegendTexts[2] = {20030, 20031};
inline constexpr float kServiceColourScale = 1.0f / 255.0f;
inline constexpr float kServiceSelectedLook = 1.0f;
inline constexpr float kServiceUnselectedLook = 0.5f;
// The element each variant draws the panel with, and its scale.
inline constexpr int32_t kServiceDrawElement[3] = {0, 22, 42};
inline constexpr float kServiceDrawScale = 1.0f;
// The drawing modes of DrawRequestHub.
inline constexpr int32_t kServiceDrawOpen = 1;
inline constexpr int32_t kServiceDrawClosing = 2;
inline constexpr int32_t kServiceDrawShown = 3;
// The text box each variant measures its lines with: the part (and layout
// record) of slot 0's 2D object at the variant's first line element, whose
// record's width is the line's; the state of that part that holds the text
// element; the 2D layer's node kind of text elements; and the third value
// of the text scale (the 2D layer's unit).
inline constexpr int32_t kServiceTextBoxPart[3] = {2, 24, 44};
inline constexpr int32_t kServiceTextBoxState = 4;
inline constexpr uint32_t kServiceTextNodeKind = 1;
inline constexpr float kServiceTextBoxScaleZ = 1.0f;
// "<$" + this code + ">" or a digit and ">": an argument reference.
inline constexpr char kServiceReferenceCode[4] = "ARG";
// The relayout's base scale of the panel elements.
inline constexpr float kServiceBaseScale = 1.0f;

// --- The sub-panel menu ------------------------------------------------------
inline constexpr int32_t kSubPanelItems = 3;
inline constexpr int32_t kSubPanelTargetIds[3] = {20044, 20045, 20046};
inline constexpr int32_t kSubPanelLabelTexts[3] = {20047, 20048, 20049};
inline constexpr int32_t kSubPanelUnavailableText = 30228;
inline constexpr int32_t kSubPanelState = 9;
inline constexpr int32_t kSubPanelBackgrounds[2] = {384, 391};
inline constexpr int32_t kSubPanelFirstPart = 119;   // item k's first part: 119 + k
inline constexpr int32_t kSubPanelSecondPart = 128;  // item k's second part: 128 + k
inline constexpr int32_t kSubPanelHelpPart = 137;    // one help state per item: 11 + k
inline constexpr int32_t kSubPanelHelpState = 11;
// The help part's states hidden as the menu opens (first and last of each run).
inline constexpr int32_t kSubPanelHiddenHelpStates[2][2] = {{5, 10}, {14, 19}};
inline constexpr const char* kSubPanelLabelMarker = "\n";
inline constexpr float kSubPanelLabelSizes[4] = {1.0f, 1.0f, 0.8f, 0.8f};  // a, b, c, d
inline constexpr float kSubPanelColourScale = 1.0f / 255.0f;
// The three-choice layout's scale from a resource record's integer
// coordinates to element positions.
inline constexpr float kSubPanelLayoutScale = 1.0f;
inline constexpr float kSubPanelOpacityScale = 1.0f;
inline constexpr float kSubPanelDrawThreshold = 0.0f;
inline constexpr int32_t kSubPanelHeap = 39;

// --- The system flow controller ---------------------------------------------
inline constexpr int32_t kFlowFrameGroup = 3;
inline constexpr int32_t kFlowJobGroup = 88;
// The flow codes (`flowCode`, 0 when no flow runs). The saves: code 1 asks
// first, code 2 does not; the loads.
inline constexpr int32_t kFlowNone = 0;
inline constexpr int32_t kFlowSaveAsked = 1;
inline constexpr int32_t kFlowSave = 2;
inline constexpr int32_t kFlowLoadMachine = 3;
inline constexpr int32_t kFlowLoad = 4;
inline constexpr int32_t kFlowSigninLoad = 5;
inline constexpr int32_t kFlowAutoLoad = 6;
inline constexpr int32_t kFlowSignInCheck = 7;
// The four content kinds' six machines each, from the kind's first code on:
// device select, item store, item remove, content request, write, read.
inline constexpr int32_t kFlowFirstDeviceSelect = 8;
inline constexpr int32_t kFlowFirstItemStore = 9;
inline constexpr int32_t kFlowFirstItemRemove = 10;
inline constexpr int32_t kFlowFirstContentRequest = 11;
inline constexpr int32_t kFlowFirstContentWrite = 12;
inline constexpr int32_t kFlowFirstContentRead = 13;
inline constexpr int32_t kFlowSecondDeviceSelect = 14;
inline constexpr int32_t kFlowSecondItemStore = 15;
inline constexpr int32_t kFlowSecondItemRemove = 16;
inline constexpr int32_t kFlowSecondContentRequest = 17;
inline constexpr int32_t kFlowSecondContentWrite = 18;
inline constexpr int32_t kFlowSecondContentRead = 19;
inline constexpr int32_t kFlowContentUpdate = 20;
inline constexpr int32_t kFlowThirdDeviceSelect = 21;
inline constexpr int32_t kFlowThirdItemStore = 22;
inline constexpr int32_t kFlowThirdItemRemove = 23;
inline constexpr int32_t kFlowThirdContentRequest = 24;
inline constexpr int32_t kFlowThirdContentWrite = 25;
inline constexpr int32_t kFlowThirdContentRead = 26;
inline constexpr int32_t kFlowFourthDeviceSelect = 27;
inline constexpr int32_t kFlowFourthItemStore = 28;
inline constexpr int32_t kFlowFourthItemRemove = 29;
inline constexpr int32_t kFlowFourthContentRequest = 30;
inline constexpr int32_t kFlowFourthContentWrite = 31;
inline constexpr int32_t kFlowFourthContentRead = 32;
// The content save (33 asks first), the item delete and re-save (36 of
// every item), the free-space check, the storage command (38 seeks from the
// current place, 39 from the start), the verified save and the two spare
// operations of the controller.
inline constexpr int32_t kFlowContentSaveAsked = 33;
inline constexpr int32_t kFlowContentSave = 34;
inline constexpr int32_t kFlowItemDeleteResave = 35;
inline constexpr int32_t kFlowAllItemsDeleteResave = 36;
inline constexpr int32_t kFlowFreeSpace = 37;
inline constexpr int32_t kFlowStorageCommand = 38;
inline constexpr int32_t kFlowStorageCommandFromStart = 39;
inline constexpr int32_t kFlowVerifiedSave = 40;
inline constexpr int32_t kFlowSpareA = 41;
inline constexpr int32_t kFlowSpareB = 42;
inline constexpr int32_t kMaxFlowCode = kFlowSpareB;
// The flows that write the saved game (the saves, the image saves, the item
// delete and re-save, the verified save) and their write's request: a close
// lets such a flow's write be performed first.
inline constexpr int32_t kSavedGameWriteFlows[] = {kFlowSaveAsked,        kFlowSave,
                                                   kFlowContentSaveAsked, kFlowContentSave,
                                                   kFlowItemDeleteResave, kFlowAllItemsDeleteResave,
                                                   kFlowVerifiedSave};
inline constexpr uint32_t kSavedGameWriteRequest = 101;
inline constexpr uint32_t kHoldStorage = 1;  // hold bit while a storage command runs
inline constexpr uint32_t kHoldSignin = 2;   // hold bit while the sign-in screen is up
inline constexpr int32_t kCountdownShort = 60;
inline constexpr int32_t kCountdownLong = 180;
inline constexpr uint32_t kOverlappedPending = 997;
inline constexpr uint32_t kNoticeKind = 6;
// Bounded retries of a failing sign-in screen or listener close (frames):
// after them the flow goes on as if the screen had closed.
inline constexpr int32_t kSigninRetryLimit = 60;
// The message box: titles, buttons and flags.
inline constexpr int32_t kBoxTitleOneButton = 30175;
inline constexpr int32_t kBoxTitleTwoButtons = 30174;
inline constexpr int32_t kBoxButtonOk = 20032;
inline constexpr int32_t kBoxButtonYes = 20030;
inline constexpr int32_t kBoxButtonNo = 20031;
inline constexpr uint32_t kBoxFlags = 2;
inline constexpr uint32_t kMessageTextBytes = 512;
inline constexpr uint32_t kBoxTitleUnits = 32;
// The size formats of the item flows and the save flow (KB), and of the
// device and free-space flows (MB).
inline constexpr const char* kSizeFormatKB = "%s KB";
inline constexpr const char* kSizeFormatMB = "%s MB";
// The name format of a numbered content (StartSecondContentStoreOrRemove without a name).
inline constexpr const char* kContentNameFormat = "DATA%s";
// The fixed content name of the content update flow.
inline constexpr const char* kContentUpdateName = "UPDATE";
inline constexpr int32_t kItemFallbackText = 24999;
// The default content names of the two content request operations (flows
// 9/10 and 22/23) when the caller gives none: short fixed names, one per
// family, so a stored item is never nameless.
inline constexpr const char* kContentFlowTextA = "GAMEDATA";
inline constexpr const char* kContentFlowTextB = "EXTRADATA";
// The content requests by content kind 0..3 (flow codes 8/14/21/27 group).
inline constexpr uint32_t kListingRequest[4] = {112, 118, 125, 131};
inline constexpr uint32_t kContentRequest[4] = {115, 121, 128, 134};
inline constexpr uint32_t kWriteRequest[4] = {116, 122, 129, 135};
inline constexpr uint32_t kReadRequest[4] = {117, 123, 130, 136};
// The item families of the store and remove flow: store and remove requests.
inline constexpr uint32_t kStoreRequest[4] = {113, 119, 126, 132};
inline constexpr uint32_t kRemoveRequest[4] = {114, 120, 127, 133};
// The profile option byte from the third profile setting (0..2; larger: 1).
inline constexpr uint8_t kProfileOptionByThird[3] = {1, 0, 2};

// --- The saved-data image and the stored options ------------------------------
inline constexpr uint32_t kSaveImageVersion = 33;
// The display levels byte 72 of the options record selects (0..4); a byte
// outside the table is ignored.
inline constexpr float kDisplayLevels[5] = {0.8f, 0.9f, 1.0f, 1.1f, 1.2f};
// The options' percentages: value = truncate(float(byte) x A) x B; a byte
// of 0..10 steps becomes 0..100 percent.
inline constexpr float kOptionScaleA = 10.0f;
inline constexpr float kOptionScaleB = 1.0f;
inline constexpr size_t kOptionByteDisplayLevel = 72;
// The three level bytes: percent slot 0, slot 1, and slots 2 and 3.
inline constexpr size_t kOptionByteFirstLevel = 49;
inline constexpr size_t kOptionByteSecondLevel = 47;
inline constexpr size_t kOptionByteLaterLevels = 51;

// --- The front end's top-menu sequence ----------------------------------------
// The list menu's nine entries: the ids whose flag test marks an entry
// unavailable (state 3), and the menu's header and per-entry id bases.
inline constexpr int32_t kListMenuIds[9] = {20, 21, 22, 23, 24, 25, 26, 27, 28};
inline constexpr int32_t kListMenuHeader[2] = {372, 379};
inline constexpr int32_t kListMenuBlockBase[5] = {411, 402, 65, 56, 158};
inline constexpr int32_t kListMenuEntries = 9;
inline constexpr int32_t kListMenuUnavailable = 3;
// The second menu's eight rows: rows 1 to 4 test these ids.
inline constexpr int32_t kSecondMenuRowIds[4] = {20, 21, 22, 23};
inline constexpr int32_t kSecondMenuRows = 8;
// The second menu's rows refused without the system services: those that
// lead to no match. The rows 0 to 5 lead to one and stay open; nothing is
// saved then.
inline constexpr int32_t kRowsNeedingServices[] = {7};
// The second menu's own rows (first + row, as the list menu's block):
// layout records of runs A and B, highlight parts, partner parts (-1: the
// rows have none) and caption targets; and its title entry. Without them
// the menu would show no row, cursor or title.
inline constexpr int32_t kSecondMenuBlockBase[5] = {420, 428, 82, -1, 130};
inline constexpr int32_t kSecondMenuTitle = 378;
inline constexpr uint16_t kServiceNoticeCue = 10013;

// The record screens the front-end sequence opens: the next-sequence codes
// the records list (step 14) and a list menu's record (step 15) set, the
// fixed words 3, 4, 6, 7 and 8 of the records list's set-up record, and the
// feedback cue of a record screen's return ending.
inline constexpr uint32_t kRecordListSequenceCode = 13;
inline constexpr uint32_t kListRecordSequenceCode = 12;
inline constexpr int32_t kRecordListScreenWords[5] = {217, 99999, 14, 100, 102};
inline constexpr uint16_t kRecordReturnCue = 10001;

// The display records of the hub's current display object whose layout
// fields survive a slot rebuild: records 4, 5 and 6.
inline constexpr int32_t kFirstKeptDisplayRecord = 4;
inline constexpr int32_t kKeptDisplayRecordCount = 3;

}  // namespace manager_data
