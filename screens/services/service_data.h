// Values of the system-service tasks and their game-side services that live
// in the game's data image or are left open; chosen here once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/views/views_data.h"
#include "runtime/xapi/xapi_types.h"

// A console operation is in flight while its record's status is this.
inline constexpr uint32_t kOperationPending = ERROR_IO_PENDING;

// --- the task manager's title-storage download -----------------------------

// The title's file in online title storage: a fixed name of the game's.
inline constexpr char16_t kTitleStorageFileName[] = u"title_news.bin";
// The path buffer the server path is built into, in wide characters.
inline constexpr uint32_t kServerPathChars = 512;
// The buffer the download is delivered into.
inline constexpr uint32_t kDownloadBufferBytes = 59392;
// The platform's result record of a download.
inline constexpr uint32_t kDownloadResultsBytes = 20;
// The converted block the manager keeps: the header and 1,024 records.
inline constexpr uint32_t kTitleStorageHeaderBytes = 8;
inline constexpr uint32_t kTitleStorageRecordBytes = 32;
inline constexpr uint32_t kTitleStorageMaxRecords = 1024;
inline constexpr uint32_t kTitleStorageImageBytes =
    kTitleStorageHeaderBytes + kTitleStorageMaxRecords * kTitleStorageRecordBytes;
// Offsets in the block: the record count, the header word, the version.
inline constexpr uint32_t kTitleStorageCountOffset = 0;
inline constexpr uint32_t kTitleStorageHeaderWordOffset = 4;
inline constexpr uint32_t kTitleStorageVersionOffset = 6;
// A record: a 32-bit word, then fourteen 16-bit words from offset 4.
inline constexpr uint32_t kTitleStorageRecordHalfWords = 14;

// --- the task manager's content list ----------------------------------------

// Items one enumeration can list.
inline constexpr uint32_t kContentListRecords = 512;
// Content list records, as one enumeration passes them whole.
inline constexpr uint32_t kContentListBytes = kContentListRecords * 308;
// Content type of downloadable content packages.
inline constexpr uint32_t kContentTypePackage = 2;
// Open an existing package.
inline constexpr uint32_t kContentOpenExisting = 3;
// The root a package is mounted as, from its item index: "dlc<index>",
// one root per item so that two packages never share one.
inline constexpr char kContentRootNamePattern[] = "dlc%d";
// Room for a root name of any item index (sign, ten digits, terminator).
inline constexpr uint32_t kContentRootNameBytes = 16;
// A file inside an item's package: its root, then the file name.
inline constexpr char kContentFilePathPattern[] = "dlc%d:/%s";

// --- content catalogs ---------------------------------------------------------

// "DLCC" read as a little-endian 32-bit word.
inline constexpr uint32_t kContentCatalogMagic = 0x43434C44;
inline constexpr uint32_t kContentCatalogFormatVersion = 2;
inline constexpr uint32_t kCatalogNameChars = 128;
inline constexpr uint32_t kCatalogItemNameChars = 32;
inline constexpr uint32_t kCatalogTextChars = 256;
// Bit of an item record's flags that clears its selection word.
inline constexpr uint32_t kCatalogItemUnselectableFlag = 0x20;

// --- content entries and the content record table ----------------------------

// Entries the hub's entry list and entry table hold.
inline constexpr uint32_t kMaxContentEntries = 32;
// A catalog item record's second id is its type code; the valid codes.
inline constexpr uint32_t kContentTypeCodeCount = 17;
// Content record states: not listed, listed but not available, available.
inline constexpr uint32_t kContentRecordUnlisted = 0;
inline constexpr uint32_t kContentRecordListed = 1;
inline constexpr uint32_t kContentRecordAvailable = 2;

// --- storage-device notifications --------------------------------------------

// The notification the services listen for: the storage devices changed.
inline constexpr uint32_t kStorageDevicesChangedNotification = 11;
// The notification service's states.
inline constexpr uint32_t kNotifyServiceIdle = 0;
inline constexpr uint32_t kNotifyServiceWatching = 1;
inline constexpr uint32_t kNotifyServiceQueryPending = 2;
inline constexpr uint32_t kNotifyServiceConfirmed = 3;
inline constexpr uint32_t kNotifyServiceDeviceLost = 5;
// The hub's notification poller: its states and the packages it watches.
inline constexpr int32_t kPollerStopped = 0;
inline constexpr int32_t kPollerListening = 1;
inline constexpr int32_t kPollerQuerying = 2;
inline constexpr int32_t kPollerDeviceLost = 3;
inline constexpr uint32_t kPollerWatchedItems = 32;

// --- the entry factory ---------------------------------------------------------

// The catalog file every content package carries (a fixed name of the game's).
inline constexpr char kContentCatalogFileName[] = "catalog.dlcc";
// Paths inside a package the factory and the pack loader compose.
inline constexpr uint32_t kContentPathBytes = 256;
// The largest catalog file read: 512 KB holds 8,000 item records, far more
// than a package adds; a file that fills the whole buffer is refused.
inline constexpr uint32_t kMaxCatalogFileBytes = 512u << 10;
// File service open mode and share word of the factory's reads.
inline constexpr uint32_t kCatalogOpenMode = 4;
inline constexpr uint32_t kCatalogOpenShare = 511;
// --- the content pack loader -----------------------------------------------------

// The package's two pack files (fixed names of the game's): the first for
// selector 1, the second for any other.
inline constexpr char kFirstContentPackFileName[] = "content1.pak";
inline constexpr char kSecondContentPackFileName[] = "content2.pak";
// The name a segment without a catalog text record is registered under
// before the incomplete load is released again.
inline constexpr char kContentSegmentDefaultName[] = "segment.bin";
// Pack images are read in whole sectors into a block aligned to them.
inline constexpr uint32_t kContentPackSectorBytes = 2048;
// A pack record: a 12-byte head and 4 bytes per unit its second word's
// upper 12 bits count; a marker word's first byte is 0xFF.
inline constexpr uint32_t kContentPackRecordHeadBytes = 12;
inline constexpr uint32_t kContentPackUnitShift = 20;
inline constexpr uint32_t kContentPackMarkerByte = 0xFF;
inline constexpr uint32_t kContentPackEndMarker = 0xFFFFFFFF;
// The largest pack file read: the sample packages are a few KB, a full
// package about 64 MB; a larger file is refused rather than read.
inline constexpr uint32_t kMaxContentPackBytes = 256u << 20;

// Grant classes of a catalog item's value 1 (its last two decimal digits).
inline constexpr int32_t kFirstGrantClass = 11;
inline constexpr int32_t kLastGrantClass = 20;

// --- language defaults -------------------------------------------------------

// Console language codes 1..7 to the game's language ids; 0 selects nothing.
inline constexpr uint32_t kConsoleLanguageCodes = 13;  // codes 0..12
inline constexpr int32_t kLanguageForConsoleCode[kConsoleLanguageCodes] = {-1, 0,  6,  4,  3,  5, 2,
                                                                           7,  -1, -1, -1, -1, -1};
// Region override words 0..5 to language ids (-1: none).
inline constexpr uint32_t kRegionOverrideWords = 6;
inline constexpr int32_t kLanguageForRegionOverride[kRegionOverrideWords] = {0, -1, 0, 1, -1, 6};
// The console region that means the second language, and the region class
// (bits 8..15) that means the seventh.
inline constexpr uint32_t kRegionOfSecondLanguage = 0x0101;
inline constexpr uint32_t kRegionClassOfSeventhLanguage = 0x01;

// --- record snapshot blocks ---------------------------------------------------

// Ids a snapshot walks (0..224), the slots a block has, the record sizes.
inline constexpr int32_t kSnapshotIdCount = 225;
inline constexpr int32_t kSnapshotSlots = 175;
inline constexpr uint32_t kSnapshotMainRecordBytes = 420;
inline constexpr uint32_t kSnapshotSideRecordBytes = 132;
// Ids from this one on are always saved; those below only with their flag byte.
inline constexpr int32_t kSnapshotAlwaysFromId = 100;
inline constexpr uint32_t kSnapshotBlockBytes =
    4 + kSnapshotSlots * (kSnapshotMainRecordBytes + kSnapshotSideRecordBytes);
// The heap the spare block is made on.
inline constexpr uint32_t kSpareSnapshotHeap = 47;

// --- the content key stamp ----------------------------------------------------

// Word offsets, inside the record statics' four service words, of the
// stamp's key mask and level.
inline constexpr uint32_t kKeyStampMaskWord = 0;
inline constexpr uint32_t kKeyStampLevelWord = 1;

// --- the composite content tasks ------------------------------------------------

// The scan task's own result code: the content enumeration could not start.
inline constexpr uint32_t kScanEnumerationRefused = 2;

// The status a failed system operation leaves (the hub's last task result).
inline constexpr uint32_t kSystemOperationFailed = 1;

// --- the entry factory's grants ---------------------------------------------------

// Grants stop while the record store's id pairs, with one more, would reach this.
inline constexpr int32_t kGrantPairLimit = 1000;

// The records service: the two scales of the percentage settings (the
// settings record keeps the percentages as shown, 0..100, so both are 1),
// and the id tables' layout in the record store's base block.
inline constexpr float kRecordPercentScaleA = 1.0f;
inline constexpr float kRecordPercentScaleB = 1.0f;
inline constexpr size_t kIdTableSlotWords = 8;  // 16 words, reset to 4
inline constexpr int32_t kIdTableSlotWordCount = 16;
inline constexpr uint32_t kIdTableSlotWordReset = 4;
inline constexpr size_t kIdTableReserved = 72;  // 12 bytes
inline constexpr size_t kIdTableReservedBytes = 12;
inline constexpr size_t kIdTableTotal = 92;   // the clamped total, 0 after the reset
inline constexpr size_t kIdTableTail = 8516;  // three words, then four word pairs
inline constexpr uint32_t kIdTableTailWords[11] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
// The percentage settings of the 76-byte settings record, by slot.
inline constexpr size_t kPercentSettingBytes[4] = {49, 47, 51, 51};
// The settings record's display level byte and the renderer parameter each
// level gives: the same five display levels the options record applies (a
// byte outside the table changes nothing).
inline constexpr size_t kDisplayLevelSettingByte = 72;
inline constexpr float kRendererParamLevels[5] = {0.8f, 0.9f, 1.0f, 1.1f, 1.2f};
// The statics' pair table: 1,000 pairs from byte 16 of its block.
inline constexpr size_t kPairTableBlock = 3516;
inline constexpr size_t kPairTablePairs = 16;
inline constexpr int32_t kPairTablePairCount = 1000;
// The id tables' total from the game data is kept in 0..kIdTableTotalMax.
inline constexpr int32_t kIdTableTotalMax = 999999900;
// The locator set the service loads while its resource number word is set.
inline constexpr int32_t kRecordsServiceLocatorSet = 50;
// The service's mode resource: a one-part bundle of the records screens'
// pack, its part the pack's first entry.
inline constexpr const char* kRecordsModeResourceName = "FE/RECMODE.BIN";
inline constexpr uint16_t kRecordsModePartKey = 0;

// --- the start-up service flow ---------------------------------------------

namespace startup_data {
// The front end's overlay while the game is entered, and its flag.
inline constexpr int32_t kOverlayKind = 89;
inline constexpr int32_t kOverlayFlag = 1;
// The category of the root slot when the system services are closed.
inline constexpr int32_t kNoUserCategory = 100;
// The game-mode word once the game is entered.
inline constexpr uint32_t kGameMode = 7;
// The message shown when the scan rejected content.
inline constexpr int32_t kRejectedContentText = 30211;
// The system dialog flow the start-up runs.
inline constexpr int32_t kSystemFlowCode = 6;
// The word of the base record's id-table object that becomes the game
// statics' stage code.
inline constexpr uint32_t kIdObjectStageWord = 10;
// The sequence part's parameter words 0..2 when the game is entered.
inline constexpr int32_t kPartWords[3] = {1, 0, 1};
// The link state word that tells the front end the stage side is up.
inline constexpr int32_t kLinkStageUp = 3;
}  // namespace startup_data

// --- the title service screen ----------------------------------------------

namespace title_service_data {
// The screen's frame and draw groups, and its input block's group and
// controller (-1: every controller).
inline constexpr int32_t kFrameGroup = 14;
inline constexpr int32_t kDrawGroup = 48;
inline constexpr int32_t kInputGroup = 2;
inline constexpr int32_t kInputController = -1;
// The button that starts the services (the start button) and its bit.
inline constexpr uint32_t kPressButton = 0x4000;
inline constexpr int32_t kPressButtonBit = 14;
// Frames between the press and the profile check, and between the profile
// and the title-storage download (three seconds at 60 Hz).
inline constexpr int32_t kPressDelayFrames = 180;
// The front end's overlay while the title shows, and the facade's cues.
inline constexpr int32_t kOverlayKind = 46;
inline constexpr int32_t kOverlayFlag = 0;
inline constexpr uint32_t kFacadeSelectValueA = 70175;
inline constexpr uint32_t kFacadeSelectValueB = 1;
inline constexpr uint32_t kPressCue = 60174;
// Messages: no signed-in profile for the pad, content rejected by the
// scan, the services checked and ready.
inline constexpr int32_t kNoProfileText = 30528;
inline constexpr int32_t kRejectedContentText = 30211;
inline constexpr int32_t kReadyText = 30526;
// The final request's time-out in seconds (times the refresh rate).
inline constexpr int32_t kReadySeconds = 3;
// The flow controller's flows allocate from this heap.
inline constexpr int32_t kFlowControllerHeap = 42;
// The draw scale key: from 1 to 1.08 and back over 30 frames (a slow
// pulse of the title once it waits for the press).
inline constexpr float kPulseStart = 1.0f;
inline constexpr float kPulseTarget = 1.08f;
inline constexpr int32_t kPulseFrames = 30;
// K3: the key and the fade's whole value (the fades run 0..1) to the
// display's scale and alpha; C1 and C2: the scale and alpha outside the
// pulse.
inline constexpr float kDrawScale = 1.0f;
inline constexpr float kRestScale = 1.0f;
inline constexpr float kRestAlpha = 1.0f;
// The settings record's brightness byte (signed), applied on leaving.
inline constexpr size_t kBrightnessByte = 72;
// The leave handler's counted frames once the fade-out has ended.
inline constexpr int32_t kLeaveFrames = 2;
// Frames the press wait runs without a START before the title leaves for a
// match nobody chose (thirty seconds at 60 Hz), as a title does when
// nobody comes to play.
inline constexpr int32_t kAttractIdleFrames = 1800;
// The service phase handler's finished phase.
inline constexpr int32_t kServicePhaseFinished = 9;
// The start-up message box: texts, the user "any user", its flags.
inline constexpr uint32_t kBoxButtonText = 25102;
inline constexpr uint32_t kBoxTitleText = 30146;
inline constexpr uint32_t kBoxDefaultText = 30117;
inline constexpr uint32_t kBoxAlertText = 30209;
inline constexpr uint32_t kBoxNoticeText = 30210;
inline constexpr uint32_t kBoxRootFlagText = 30200;
inline constexpr uint32_t kBoxAnyUser = 255;
inline constexpr uint32_t kBoxAlertKind = 3;
inline constexpr uint32_t kBoxNoticeKind = 4;
inline constexpr uint32_t kBoxFlags = 3;
// The console answers this while another system screen is up.
inline constexpr uint32_t kBoxBusy = 5;
// UTF-16 units of the box's buffers; a text keeps one for its terminator.
inline constexpr uint32_t kBoxTextUnits = 256;
inline constexpr uint32_t kBoxMessageUnits = 512;
}  // namespace title_service_data

// --- the automatic match -----------------------------------------------------

namespace automatic_match_data {
// The stage counter runs 1..19, the two fighter counters 100..105.
inline constexpr int32_t kFirstStage = 1;
inline constexpr int32_t kLastStage = 19;
inline constexpr int32_t kFirstFighter = 100;
inline constexpr int32_t kLastFighter = 105;
// The counters' start values: the first match takes stage 1 and fighters
// 100 and 101.
inline constexpr int32_t kStageStart = kLastStage;
inline constexpr int32_t kFighterStart[2] = {kLastFighter, kFirstFighter};
// The slot-record holder's mode word and the slot record rebuilt from the
// settings record.
inline constexpr uint32_t kSetupMode = 8;
inline constexpr int32_t kSetupSlotRecord = 14;
// The settings record's changes: the rules byte and one more byte set, one
// byte and bytes 38..43 cleared.
inline constexpr size_t kSettingsRulesByte = 30;
inline constexpr size_t kSettingsSetByte = 69;
inline constexpr size_t kSettingsClearedByte = 66;
inline constexpr size_t kSettingsClearFirst = 38;
inline constexpr size_t kSettingsClearCount = 6;
// Slot records 0..5: the two fighters, then four empty slots.
inline constexpr int32_t kSlotCount = 6;
inline constexpr int32_t kEmptySlotId = 512;
// The statics' front-end memory word once the match is set up.
inline constexpr uint32_t kMemoryWord = 2;
}  // namespace automatic_match_data

// --- the service start step -------------------------------------------------

namespace service_start_data {
// Updates counted after the renderer has started, before the disk cache.
inline constexpr int32_t kCountedUpdates = 9;
// The records service's configuration at start-up: record stores afresh.
inline constexpr uint32_t kRecordsConfig[2] = {1, 1};
}  // namespace service_start_data

// --- the view block ----------------------------------------------------------

namespace view_block_data {
// The renderer's reset value of pair B, which the first configuration shares.
inline constexpr float kD1 = kMatrixZero;
// Pair A of the first configuration: the 2D layouts are authored for the
// frame the renderer draws, so no scale.
inline constexpr float kD2 = 1.0f;
// The second configuration (the video option word set): the same frame,
// unscaled and unshifted ...
inline constexpr float kE0 = 1.0f;
inline constexpr float kE1 = 1.0f;
inline constexpr float kE2 = 0.0f;
inline constexpr float kE3 = 0.0f;
// ... except in the letterboxed mode, which squeezes the height to three
// quarters and moves it down by an eighth of a 480-line frame.
inline constexpr float kE4 = 0.75f;
inline constexpr float kE5 = 60.0f;
// The video-mode word of the letterboxed mode.
inline constexpr uint32_t kWideVideoMode = 4;
}  // namespace view_block_data

// --- the service phase handler and its starters ------------------------------

namespace service_phase_data {
// The phases, named for what the common steps wait for in them; readers
// compare the phase word with kPhaseNone and kPhaseFinished only.
inline constexpr int32_t kPhaseNone = 0;
inline constexpr int32_t kPhaseAwaitSceneRequest = 1;  // no scene request in progress
inline constexpr int32_t kPhaseAwaitSceneEntries = 2;  // the scene's entries; the actor builds posted
inline constexpr int32_t kPhaseAwaitActorSlots = 3;    // every active actor slot
inline constexpr int32_t kPhaseAwaitSubObjects = 4;    // the scene sub-object set
inline constexpr int32_t kPhaseAwaitAuxObject = 5;     // the item list's auxiliary object
inline constexpr int32_t kPhaseSubObjectsReady = 6;
inline constexpr int32_t kPhaseAwaitCmif = 7;      // the CMIF data
inline constexpr int32_t kPhaseAwaitFlowIdle = 8;  // the flow state holder
inline constexpr int32_t kPhaseFinished = 9;
// The title demonstration's phase 2 waits for the auxiliary object.
inline constexpr int32_t kTitleDemoAwaitAuxObject = 2;
// The two-step finish: its first phase, then its last.
inline constexpr int32_t kFinishPhaseFirst = 6;
inline constexpr int32_t kFinishPhaseLast = 5;
// The kinds: the demonstration scene with the flow (1), a match's actors
// (2), a match (3 and 4), the title screens' demonstration scene (5), and
// a two-step finish (6).
inline constexpr int32_t kKindDemoScene = 1;
inline constexpr int32_t kKindMatchActors = 2;
inline constexpr int32_t kKindMatchA = 3;
inline constexpr int32_t kKindMatch = 4;
inline constexpr int32_t kKindTitleDemo = 5;
inline constexpr int32_t kKindFinish = 6;
// The game statics the demonstration scene resets: the first 64 bytes (the
// rules), then bytes 64..99, of which the word at 64 becomes 1.
inline constexpr size_t kRulesBytes = 64;
inline constexpr size_t kDemoBlockStart = 64;
inline constexpr size_t kDemoBlockEnd = 100;
inline constexpr uint32_t kDemoStaticsWord = 1;
// The demonstration's scene request: first parameter 1, the others 0.
inline constexpr int32_t kDemoSceneRequest = 1;
// The paired host's mode of a match load, and the notice at kind 2's end.
inline constexpr int32_t kMatchPairedHostMode = 1;
inline constexpr int32_t kActorsReadyNotice = 1;
// The in-game mode word's demonstration mode and the sound cue state of the
// demonstration scene.
inline constexpr uint32_t kDemoInGameMode = 6;
inline constexpr int32_t kDemoCueState = 7;
}  // namespace service_phase_data

// --- the sequence-select menu -------------------------------------------------

namespace sequence_select_data {
inline constexpr int32_t kSequenceId = 8;
inline constexpr char kSequenceName[] = "SequenceSelectMenu";
// Quiet frames after arming before the launch: 3, 2, 1, then 0 launches.
inline constexpr int32_t kArmCountdown = 3;
inline constexpr uint32_t kConfirmButton = 0x10;
// The input block listens to every pad, and its preset button mask is
// cleared so that no button handler takes the presses.
inline constexpr int32_t kAllControllers = -1;
inline constexpr uint32_t kNoHandlerButtons = 0;
inline constexpr int32_t kReadyNotice = 1;
// One row per pad mapping of the input block: word 0 moves the cursor back
// (up), word 2 forward (down); the d-pad alone, then the d-pad and the stick.
struct DirectionMaskRow {
  uint32_t words[4];
};
inline constexpr DirectionMaskRow kDirectionMaskTable[] = {
    {{0x1u, 0x4u, 0x2u, 0x8u}},
    {{0x4001u, 0x10004u, 0x8002u, 0x20008u}},
};
// The two passes: a dark green panel over the screen and a blue bar.
inline constexpr int32_t kPanelColour[4] = {16, 112, 16, 255};
inline constexpr float kPanelSize[2] = {560.0f, 400.0f};
inline constexpr float kPanelCorner = 40.0f;  // the three equal placement components
inline constexpr int32_t kBarColour[4] = {0, 128, 255, 255};
inline constexpr float kBarSize[2] = {480.0f, 24.0f};
inline constexpr float kBarCorner = 80.0f;  // x and depth
inline constexpr float kBarTop = 228.0f;    // y
}  // namespace sequence_select_data

// --- the logo and notice screens ----------------------------------------------

namespace screen_step_data {
// The levels: hidden, full (the draws use the level as an alpha), and the
// fades in seconds (half a second in and out; the notice's image leaves in
// a quarter).
inline constexpr float kHiddenLevel = 0.0f;
inline constexpr float kFullLevel = 255.0f;
inline constexpr float kFadeTime = 0.5f;
inline constexpr float kNoticeImageFadeOut = 0.25f;
// The groups: the state flow in frame group 0, the draw in job group 51.
inline constexpr uint32_t kFrameGroup = 0;
inline constexpr uint32_t kDrawGroup = 51;
// The logo screens' hold limits, backdrops and image packs.
inline constexpr int32_t kLightHoldLimit = 180;
inline constexpr int32_t kDarkHoldLimit = 240;
inline constexpr int32_t kLightBackdrop[3] = {255, 255, 255};
inline constexpr int32_t kDarkBackdrop[3] = {40, 40, 40};
inline constexpr char kLightImageName[] = "SYS/LOGO_L.PAK";
inline constexpr char kDarkImageName[] = "SYS/LOGO_D.PAK";
// The notice: its hold, the skip button and its image pack.
inline constexpr int32_t kNoticeHoldLimit = 180;
inline constexpr uint32_t kNoticeSkipButton = 0x4000;
inline constexpr char kNoticeImageName[] = "SYS/NOTICE.PAK";
inline constexpr int32_t kNoticeBackdropAlpha = 255;  // before the image has loaded
inline constexpr int32_t kNoticeBackdrop[3] = {0, 0, 0};
// The image's pack key, and the texture name its render item carries.
inline constexpr uint32_t kImageKey = 0;
inline constexpr char kScreenTextureName[] = "scrimage";
// The backdrop covers the 1280 x 720 frame the renderer draws from its
// top-left corner; the image is centred on it.
inline constexpr float kBackdropSize[2] = {1280.0f, 720.0f};
inline constexpr float kBackdropCorner[2] = {0.0f, 0.0f};
inline constexpr float kImageCentre[2] = {640.0f, 360.0f};
// The view block kind the screens install.
inline constexpr uint32_t kViewKind = 1;
}  // namespace screen_step_data

// --- the paired-host display ------------------------------------------------------

namespace paired_host_display_data {
inline constexpr uint32_t kDrawGroup = 91;
// The display entry's records: the three played in turn and the text one.
inline constexpr int32_t kFirstRecord = 1186;
inline constexpr int32_t kSecondRecord = 1187;
inline constexpr int32_t kThirdRecord = 1188;
inline constexpr int32_t kTextRecord = 1189;
// The texts of the two choices.
inline constexpr int32_t kTextFirstChoice = 20101;
inline constexpr int32_t kTextSecondChoice = 20102;
// The node the entry draws from, and the draw's advance and layer.
inline constexpr int32_t kDrawNode = 408;
inline constexpr int32_t kDrawAdvance = 1;
inline constexpr int32_t kDrawLayer = 0;
// The text record's fade: the fade parameter's value as it is (its presets
// already run between 0 and 1).
inline constexpr float kFadeScale = 1.0f;
// The sampler filter the draw sets on sampler 0, and the view block kind.
inline constexpr uint32_t kSamplerFilter = 2;
inline constexpr uint32_t kViewKind = 1;
}  // namespace paired_host_display_data

// --- the record stores' set-up and their per-id defaults -------------------

namespace record_store_setup_data {
// The heap the player record store is set up on.
inline constexpr int32_t kRecordStoreHeap = 1;
// The game statics' bytes of the set-up (the bout results after them stay).
inline constexpr size_t kSetupStaticsBytes = 688;
// The status block's word (big-endian, like the store's image) the boot
// set-up sets to 1.
inline constexpr size_t kStatusBlockReadyWord = 16;
// The per-id default records: one of 132 bytes (64 16-bit values, then one
// 32-bit value; little-endian in the pack) per id of the id table.
inline constexpr int32_t kDefaultIdRecordCount = 175;
inline constexpr int32_t kDefaultIdRecordValues = 64;
inline constexpr size_t kDefaultIdRecordBytes = 132;
// The room an entry is unpacked into: only its first 132 bytes are used, and
// an entry that does not fit is not unpacked (the id keeps its record).
inline constexpr uint32_t kDefaultIdUnpackBytes = 2048;
// The statics' initialised flag (its first word) and the mode summaries
// written from the mode table, one per mode.
inline constexpr size_t kStaticsInitialisedWord = 0;
inline constexpr int32_t kModeSummaryCount = 135;
}  // namespace record_store_setup_data
