// Values of the arena and stage code that the game image holds and that are
// chosen here: float constants, table sizes and the stage part tags. Tests
// read them from here or set their own.
#pragma once

#include <cstdint>

#include "match/task_tags.h"

// --- match event statistics ---------------------------------------------------
inline constexpr int32_t kMatchEventCodeCount = 37;  // event codes 0..36
inline constexpr int32_t kMatchStatColumns = 6;      // table slots 0..5
inline constexpr int32_t kMatchStatCategories = 6;   // categories 0..5
inline constexpr uint16_t kMatchEventCountCap = 32766;

// --- the 'Mspt' watcher -------------------------------------------------------
// XZ distance within which a watcher starts: about two arm's lengths of a
// fighter in stage units.
inline constexpr float kMsptCreationRange = 250.0f;
// While the opponent's action is held, the window is kept open this long.
inline constexpr int32_t kMsptHoldCountdown = 2;

// --- result settlement ----------------------------------------------------------
inline constexpr int32_t kResultCategoryCount = 5;
// Scales the counters block's ratio into the counter of event 30 (a percentage).
inline constexpr float kSettlementRatioFactor = 100.0f;
// Scales the product of event 30's scoring entry (a percentage back to points).
inline constexpr float kSettlementCode30Scale = 0.01f;
// Parameter growth: a denominator at or below the guard uses the default
// ratio; the ratio picks a grade bonus by the thresholds, tested in order.
inline constexpr float kGrowthRatioGuard = 0.0f;
inline constexpr float kGrowthDefaultValue = 0.0f;
inline constexpr float kGrowthThresholds[4] = {0.8f, 0.6f, 0.4f, 0.2f};
inline constexpr int32_t kGrowthParameterCount = 6;
inline constexpr int32_t kPlayerRecordCount = 7;
inline constexpr int32_t kCounterSaturation = 2147483647;
// Awards granted by the numbers of wins and losses: {threshold, id}.
struct OutcomeAward {
  int32_t threshold;
  int32_t id;
};
inline constexpr OutcomeAward kWinAwards[3] = {{1, 38}, {3, 47}, {10, 43}};
inline constexpr OutcomeAward kLossAwards[3] = {{1, 40}, {3, 50}, {7, 52}};

// --- the 'CMVB' timed value -----------------------------------------------------
// The value pushed when a count-down ends (and the starting value); the
// share of the value removed over the first half of a count-down.
inline constexpr float kCmvbResetValue = 0.0f;
inline constexpr float kCmvbStepScale = 1.0f;

// --- the stage root ---------------------------------------------------------------
inline constexpr int32_t kStageObjectCount = 399;      // stage object ids 0..398
inline constexpr int32_t kPartRecordCount = 406;       // ids 0..398 and the seven special records
inline constexpr int32_t kStageObjectTableSize = 192;  // animated objects
inline constexpr int32_t kStageTripSlots = 8;
inline constexpr uint32_t kStageFrameGroup = 10;
inline constexpr uint32_t kStageJobGroup = 23;
inline constexpr uint32_t kStageHeapIndex = 10;
// The creation record's two fixed words; its third is the parameter block.
inline constexpr uint32_t kStageCreationFixedWords[2] = {0x01000000, 0x20030000};
inline constexpr uint32_t kPartRegistrySize = 128;
inline constexpr uint32_t kPartRegistryJobGroup = 0;
inline constexpr uint32_t kPartRegistrySizeLimit = 1u << 16;  // a size past this is refused
// Tags of the tasks the stage root's list accepts: every task the stage
// appends (its own parts, the ring and rope parts, the stage display, the
// object tasks).
inline constexpr uint32_t kStageAllowedTags[] = {
    FourCC("CMVB"), FourCC("LkCl"), FourCC("TRIP"), FourCC("ROPE"), FourCC("RING"), FourCC("BRC0"),
    FourCC("SDL0"), FourCC("SDTR"), FourCC("SDTA"), FourCC("CSDP"), FourCC("SDPC"), FourCC("SPDS"),
    FourCC("CSAC"), FourCC("OBJM"), FourCC("OBJB"), FourCC("C3DD")};

// --- the stage's crowd setting --------------------------------------------------
// The stage pack's entry that holds the arena's crowd setting (the sound
// code's crowd loops and levels): a free key beside the light records'.
inline constexpr uint32_t kStageCrowdSettingKey = 30010;

// --- the stage's bloom setting -------------------------------------------------
// The stage pack's entry that holds how the hall's bright areas glow (the
// bloom chain's switches and strengths): the next free key after the
// crowd's.
inline constexpr uint32_t kStageBloomSettingKey = 30020;
// A glow or streak strength past this is refused (the composite adds the
// glow times it: 4 already washes the frame out).
inline constexpr float kStageBloomStrengthLimit = 4.0f;

// --- the stage layout text ---------------------------------------------------------
inline constexpr int32_t kLayoutLineCount = 400;
inline constexpr int32_t kLayoutLineBytes = 64;  // 63 characters and a terminator
inline constexpr int32_t kLayoutWordLimit = 10;
inline constexpr int32_t kLayoutWordBytes = 32;  // 31 characters and a terminator
// f(x,y,z): the placement is (x * S1, z * S2, y * S1, W): layout units are
// centimetres, the stage works in the same units with y up.
inline constexpr float kLayoutPlacementScaleXZ = 1.0f;
inline constexpr float kLayoutPlacementScaleY = 1.0f;
inline constexpr float kLayoutPlacementW = 1.0f;
inline constexpr uint32_t kStageRegistryDefaultKey = 100;

// --- the bout placement -----------------------------------------------------------
// The slot entry code that parks an actor.
inline constexpr uint32_t kParkCode = 0xC800;
// The switches of an actor's parameter records, by field index.
inline constexpr int32_t kSwitchA = 0;   // 1st field
inline constexpr int32_t kSwitchB = 2;   // 3rd
inline constexpr int32_t kSwitchC = 4;   // 5th
inline constexpr int32_t kSwitchD = 22;  // 23rd
inline constexpr int32_t kSwitchE = 36;  // 37th
inline constexpr int32_t kSwitchF = 48;  // 49th
// The reset value of `resetFloat` (also the motion decision's default
// weight) and the default of `presetFloat`.
inline constexpr float kPlacementResetFloat = 0.0f;
inline constexpr float kPresetFloatDefault = 1.0f;

// --- 'gGsf' --------------------------------------------------------------------------
inline constexpr float kGsfRest = 0.0f;   // R: level and step at rest
inline constexpr float kGsfHigh = 1.0f;   // H: the full level
inline constexpr float kGsfScale = 1.0f;  // S: applied to the written values
inline constexpr int32_t kGsfEntryLimit = 16;

// --- 'COBL' --------------------------------------------------------------------------
// One fade phase is half a turn of the cosine: the level runs 0..pi in, pi..2pi out.
inline constexpr float kCoblRest = 0.0f;                  // R
inline constexpr float kCoblMaxStep = 3.14159265f;        // M
inline constexpr float kCoblFadeInEnd = 3.14159265f;      // L1
inline constexpr float kCoblFadeOutEnd = 6.28318531f;     // L2
inline constexpr float kCoblStepFactor = 1.0f;            // F
inline constexpr float kCoblDefaultScale = 1.0f;          // S0
inline constexpr float kCoblHalf = 0.5f;                  // C1
inline constexpr float kCoblCosineFactor = -0.5f;         // C2
inline constexpr float kCoblAlphaFactor = 2.0f / 255.0f;  // C3
inline constexpr float kCoblStrengthHigh = 2.0f;          // HIGH
inline constexpr int32_t kCoblDefaultAlpha = 128;
inline constexpr uint32_t kCoblFrameGroup = 7;

// --- 'CMSL' --------------------------------------------------------------------------
inline constexpr float kCmslBase = 0.0f;             // c
inline constexpr float kCmslEndThreshold = 0.5f;     // k: seconds left when the effect is last written
inline constexpr float kCmslDefaultStrength = 1.0f;  // with no task holder
inline constexpr uint32_t kCmslFrameGroup = 5;

// --- 'DmyP' ---------------------------------------------------------------------------
inline constexpr int32_t kDmyPFrameShortfall = 12;  // lives the display rate minus this
inline constexpr uint32_t kDmyPFrameGroup = 8;
inline constexpr int32_t kDmyPColourFirstActor = 0xE00000;
inline constexpr int32_t kDmyPColourOther = 0xA00000;

// --- node trees ---------------------------------------------------------------------
inline constexpr uint32_t kNodeTreeEntryA = 50020;
inline constexpr uint32_t kNodeTreeEntryB = 50030;
inline constexpr uint32_t kNodeTreeColumnLimit = 100;
inline constexpr char kNodeTreeKeyword[] = "NODETREE";  // column 0 of a tree's first row
inline constexpr float kNodeTreeScaleK = 1.0f;          // K: the transform's middle columns
inline constexpr float kNodeTreeW = 1.0f;               // W
// The far distances of the holders' frusta: holder A's is the view's own
// (negative), so that what lies in view is drawn; holder B's reaches a short
// way past the camera, for the parts that would stand in front of it.
inline constexpr float kNodeTreeRefreshA = -1.0f;
inline constexpr float kNodeTreeRefreshB = 300.0f;
inline constexpr uint32_t kNodeTreeRowsPerNode = 5;
// The fewest bytes of a row the reader counts: one field character and the
// line break.
inline constexpr uint32_t kNodeTreeMinRowBytes = 2;
// Deeper trees are cut: the loader recurses once per level.
inline constexpr uint32_t kNodeTreeDepthLimit = 64;

// --- the draw lists -------------------------------------------------------------------
inline constexpr uint32_t kDrawListGroupGeneral = 22;
inline constexpr uint32_t kDrawListGroupSDTR = 29;
inline constexpr uint32_t kDrawListGroupSDTA = 33;
inline constexpr uint32_t kDrawListGroupCSDP = 33;
inline constexpr uint32_t kDrawListGroupSDPC = 35;
// The render-context state pair of 'SDL0' with and without the thread's
// word B.
inline constexpr uint32_t kSdl0PairWithWordB[2] = {48, 80};
inline constexpr uint32_t kSdl0PairPlain[2] = {32, 96};

// --- the object draw ------------------------------------------------------------------
// The fade near the camera: opaque beyond the far limit, clear inside the
// near limit, linear between; not drawn at or below the threshold.
inline constexpr float kStageFadeFar = 300.0f;                      // A
inline constexpr float kStageFadeNear = 100.0f;                     // B
inline constexpr float kStageFadeSlope = 1.0f / (300.0f - 100.0f);  // K
inline constexpr float kStageFadeThreshold = 0.01f;                 // T
inline constexpr float kStageFadeFarValue = 1.0f;                   // Vfar
inline constexpr float kStageFadeNearValue = 0.0f;                  // Vnear
inline constexpr float kPartObjectInitialValue = -1.0f;             // no value written yet
// The shader parameter the stage object's fade value is written into.
inline constexpr char kPartObjectParamName[] = "stage_fade_a";

// --- the stage resource ---------------------------------------------------------------
// The stage file of a stage number (one integer conversion).
// A name the disc index can hold: a directory of up to four characters and
// a file name of eight.
inline constexpr char kStageFileFormat[] = "STG/S%04d.PK";
inline constexpr int32_t kStageNumberLimit = 10000;

// --- shared data ------------------------------------------------------------------------
inline constexpr int32_t kSharedDataSlots = 6;
inline constexpr uint32_t kSharedDataHeapIndex = 11;
// The files of the three shared data kinds (0, 1 and 4).
inline constexpr char kSharedDataFileA[] = "shrdata0.pac";
inline constexpr char kSharedDataFileB[] = "shrdata1.pac";
inline constexpr char kSharedDataFileC[] = "shrdata4.pac";

// --- the arena parts builder ----------------------------------------------------------
inline constexpr uint32_t kAnimObjectFirstKey = 60010;
inline constexpr int32_t kAnimObjectKeyCount = 16;
inline constexpr uint32_t kAnimTextBytes = 512;  // 511 characters and a terminator
inline constexpr uint32_t kAnimJobGroupLetterA = 13;
inline constexpr uint32_t kAnimJobGroup = 3;
inline constexpr uint32_t kShapeIndexKey = 995;
inline constexpr uint32_t kShapeDataKey = 996;
inline constexpr uint32_t kShapeSecondTableOffset = 800;
// The model names whose unlinked objects are marked listed: the stage's
// audience and light rigs.
inline constexpr const char* kListedPartNames[] = {
    "crowd_a",  "crowd_b",  "crowd_c",  "crowd_d", "crowd_e", "light_a", "light_b",  "light_c",  "light_d",
    "light_e",  "light_f",  "flash_a",  "flash_b", "flash_c", "flash_d", "screen_a", "screen_b", "banner_a",
    "banner_b", "banner_c", "banner_d", "smoke_a", "smoke_b", "spot_a",  "spot_b"};

// The mode record the arena's camera holder is set to.
inline constexpr uint32_t kControllerModeWords[2] = {2, 7};

// --- the bout's boot entries --------------------------------------------------------
// The root slot each actor slot reads: slots 0..5, then the root's 30..32.
inline constexpr int32_t kBootSlotOrder[9] = {0, 1, 2, 3, 4, 5, 30, 31, 32};
inline constexpr int32_t kBootActorSlots = 9;
inline constexpr uint32_t kBootParkCode = 0xC800;  // a parked slot: its long entry keeps its reset values
inline constexpr uint8_t kBootShortCodeKind = 5;   // the short entry's kind for codes below 5000
// The long entry's two placement blocks (d, d, d, e): the origin.
inline constexpr float kBootPlacementD = 0.0f;
inline constexpr float kBootPlacementE = 1.0f;
inline constexpr int32_t kBootPlayMode = 6;  // the mode whose first two slots take the pads' selection

// --- the stage pack loaders ------------------------------------------------------------
inline constexpr uint32_t kStageConfigKey = 50010;
inline constexpr uint32_t kPartSwitchKey = 50040;
inline constexpr uint32_t kStageSpecialModelKey = 5000;
inline constexpr uint32_t kStageAuxModelKey = 31000;
inline constexpr uint32_t kStageTextureKeys[3] = {400, 401, 402};
inline constexpr uint32_t kStageExtraTextureKey = 403;
// The ring's models: twelve rope models from 900 on, else four from the
// second key set (and, for the stage number below, four alternative ropes);
// the projected, side and corner models, the ring base model and the cover.
inline constexpr uint32_t kRingRopeKeyA = 900;
inline constexpr uint32_t kRingRopeKeysB[4] = {960, 962, 963, 961};
inline constexpr uint32_t kRingAltRopeKeys[4] = {1000, 1002, 1003, 1001};
inline constexpr uint32_t kRingAltRopeStage = 1;
inline constexpr uint32_t kRingProjectedKeys[4] = {956, 958, 959, 957};
inline constexpr int32_t kRingGroupOrder[4] = {2, 0, 3, 1};  // the slot each key of a group of four fills
inline constexpr uint32_t kRingBaseModelKey = 953;
inline constexpr uint32_t kRingSideKeys[4] = {968, 969, 970, 971};
inline constexpr int32_t kRingSideOrder[4] = {1, 0, 3, 2};
inline constexpr uint32_t kRingCornerKeys[4] = {974, 973, 974, 973};
inline constexpr uint32_t kRingCoverKey = 40200;
// The stage motion data: the scene store's nested pack and the motion
// driver's tables (entry 0 the main table, entries 1..5 the slots).
inline constexpr uint32_t kStageMotionObjectKey = 20000;
inline constexpr uint32_t kStageMotionTablesKey = 20001;
inline constexpr int32_t kStageMotionSlotCount = 5;
inline constexpr uint32_t kStageMotionHeapIndex = 12;

// --- 'SPDS' ----------------------------------------------------------------------------
inline constexpr uint32_t kSpotMapGroup = 0;  // the frame's first job group
inline constexpr uint32_t kSpotMapWidth = 512;
inline constexpr uint32_t kSpotMapHeight = 512;
inline constexpr uint32_t kSpotMapHalfExtent = 300;  // floor half extent mapped onto the target
inline constexpr uint32_t kSpotMapFormat = 0x18280186u;
inline constexpr uint32_t kSpotMapTextureUsage = 1;
inline constexpr int32_t kSpotCount = 10;
inline constexpr int32_t kSpotActorLimit = 9;  // actor indices 0..8 lend their positions
inline constexpr int32_t kSpotModeWithActors = 5;
inline constexpr uint32_t kSpotSetKeyActors = 21;
inline constexpr uint32_t kSpotSetKeyPlain = 20;
// The map resource: the variant digit goes into character 9.
inline constexpr char kSpotMapName[] = "spot_map_0";
inline constexpr int32_t kSpotMapDigitPosition = 9;
inline constexpr float kSpotMapK = 0.5f;           // half the target per unit of (1 + x q)
inline constexpr float kSpotMapClearDepth = 1.0f;  // clear depth and the numerator of q
inline constexpr float kSpotMapZ = 0.0f;           // also the "off" colour component
inline constexpr float kSpotColourScale = 255.0f;
inline constexpr uint32_t kSpotMapRestoreColour = 0xFF000000u;
inline constexpr uint32_t kSpotMapClearFlags = 15;
inline constexpr int32_t kSpotViewWordA = 1;
inline constexpr int32_t kSpotViewWordB = -1;

// --- 'CSAC' ----------------------------------------------------------------------------
inline constexpr int32_t kCsacFrameCount = 32;
inline constexpr uint32_t kCsacFrameGroup = 7;
// The frame names: the two digits of the frame go into characters 6 and 7.
inline constexpr char kCsacFrameName[] = "stganiXX";
inline constexpr int32_t kCsacDigitPosition = 6;
// The shader vectors: A starts (a, b, a, z) and leans towards the view's
// direction by the lean factor; B and C are fixed.
inline constexpr float kCsacA = 0.0f;
inline constexpr float kCsacB = 1.0f;
inline constexpr float kCsacZ = 0.0f;
inline constexpr float kCsacLean = 0.5f;
inline constexpr float kCsacVectorB[4] = {1.0f, 1.0f, 1.0f, 0.0f};
inline constexpr float kCsacVectorCY = 1.0f;
inline constexpr float kCsacVectorCW = 0.5f;

// --- the bout's set-up and release steps --------------------------------------------
// The step table of the intermediate step classes (game image data): which
// scene phase operation each of their versions of the steps carries. The
// order follows what each needs: the set-up's build fills the boot entries
// from the root slots, so its step starts the slots' figure loads; the scene
// load step waits for every slot's data and then posts the actor builds; the
// display step waits for the built actors; the start turns rendering on.
inline constexpr int32_t kBoutStepStartLoads = 1;      // ResetMatchCounters, ScanBootTableA, RefreshAllSlots
inline constexpr int32_t kBoutStepBuildActors = 2;     // ScanBootTableB, then PrepareSceneSystems
inline constexpr int32_t kBoutStepActorsReady = 3;     // SceneSlotsReady
inline constexpr int32_t kBoutStepStartRendering = 4;  // StartSceneRendering
// The release's forwarded steps: the closing overlay, then rendering off.
inline constexpr int32_t kBoutReleaseStepOverlay = 3;  // StartUnloadOverlay
inline constexpr int32_t kBoutReleaseStepStop = 4;     // StopSceneRendering
// How long the bout display waits for the 2D scenes of its two display
// slots: two seconds at 60 Hz; a scene not there by then is missing, named
// once, and the bout starts without it.
inline constexpr int32_t kBoutDisplayWaitFrames = 120;
// How long the match's start gate waits for the stage's figure data to
// finish its build: two seconds at 60 Hz, like the display's scenes; data
// whose skins never load is missing, named once, and the match starts.
inline constexpr int32_t kStartGateStoreWaitFrames = 120;
