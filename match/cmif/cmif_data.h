// Values of the computer control (CMIF) that live in the game's data image:
// the float tuning constants, the tables of the virtual pad, the names of the
// data files and the sizes of the data tables. Each value is chosen here with
// a one-line reason; tests read them from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "match/motion/motion_data.h"  // the one-period angle wrap

// --- game modes and frame thresholds --------------------------------------
// CMIF works only in these two game modes.
inline constexpr uint32_t kCmifGameModeA = 1;
inline constexpr uint32_t kCmifGameModeB = 6;
// The decision routine runs once the evaluating-pass count exceeds this.
inline constexpr int32_t kCmifDecisionPassThreshold = 4;
// The situation is evaluated once the match frame counter exceeds this.
inline constexpr int32_t kCmifEvaluateFrameThreshold = 9;
// The script table calls the watcher only once the match frame passed this.
inline constexpr int32_t kCmifWatcherFrameThreshold = 120;
// Frames (at 60 Hz) a retarget countdown lasts and the elapsed-time gate of
// condition code 10.
inline constexpr int32_t kCmifRetargetFrames = 60;
inline constexpr int32_t kCmifElapsedGateFrames = 30;

// The slot-state word value that the actor-state tests 8 and 12 ask of the
// slot-state words 2 and 1.
inline constexpr uint32_t kCmifSlotStateAsked = 3;

// --- floats of the situation and the geometry ------------------------------
// The neutral values of every float field: zero, and the w of a point.
inline constexpr float kOriginValue = 0.0f;
inline constexpr float kPointW = 1.0f;
// The "default float parameter" of the decision records is the origin value.
inline constexpr float kCmifDefaultFloat = kOriginValue;
// Angles in radians map to 4096 steps a turn; a full turn makes them positive.
inline constexpr float kAngleToSteps = 651.8986469f;  // 4096 / (2 pi)
inline constexpr float kAngleWrap = 6.2831853f;       // 2 pi
// The game's yaw 0 faces along -Z (the heading of YawBetweenPoints, the
// placement data's angles): a yaw is the bearing of a direction whose X is
// minus its sine and Z minus its cosine, three quarter turns from the arc
// tangent of (dz, dx).
inline constexpr float kYawOffset = 4.712389f;  // 3 pi / 2
// Length of the probe ahead of the actor (a direction, in world units).
inline constexpr float kForwardProbeLength = 1.0f;
// Farthest distance at which a target is searched (world units).
inline constexpr float kTargetSearchRadius = 1000.0f;
// The distance band of the reaction delays: [near band low, strike range).
inline constexpr float kNearBandLow = 60.0f;
inline constexpr float kStrikeRange = 160.0f;
// Sphere gap under which an opponent's strike counts as imminent.
inline constexpr float kStrikeGap = 12.0f;
// Frames ahead of its start mark at which an opponent's strike is tested.
inline constexpr int32_t kStrikeLeadFrames = 6;
// Initial threshold of gate counters and break tests (world units).
inline constexpr float kDefaultGateThreshold = 100.0f;
// The bearing test's arc: counter (degrees) x scale x factor - bias radians.
inline constexpr float kBearingScale = 0.017453292f;  // pi / 180
inline constexpr float kBearingFactor = 1.0f;
inline constexpr float kBearingBias = 0.0f;

// --- ratio thresholds of the actor-state test codes -----------------------
// K1 < K2 < K3 over a condition ratio; K2 is the 'CHP ' damaged factor.
inline constexpr float kCmifQuarter = 0.25f;
inline constexpr float kCmifHalf = 0.5f;
inline constexpr float kCmifThreeQuarters = 0.75f;

// --- the virtual pad ------------------------------------------------------
// The octant of a view-relative direction: steps(bias + view yaw), the same
// conversion as the facing steps.
inline constexpr float kOctantAngleBias = kAngleWrap;
inline constexpr float kOctantStepScale = kAngleToSteps;
// Frames (at 60 Hz) a neighbouring octant is held back against jitter.
inline constexpr float kOctantHoldFrames = 8.0f;
// Relative octant (0 = straight up the screen, clockwise) -> direction code
// (2..9) of the stick translation: directions 1..8 run clockwise from up.
inline constexpr std::array<int32_t, 8> kOctantPadCodeTable = {3, 2, 5, 7, 8, 9, 6, 4};
// Unit of the input record's step word (the record's step = unit / rate).
inline constexpr float kCmifInputStepUnit = 1.0f;
// The fixed direction code some move codes use (direction 1, up).
inline constexpr int32_t kCmifFixedDirectionCode = 3;

// The pad command's three codes (button set, direction, level), each a byte
// of the data's commands. Pad bits 0..3 are the D-pad, 4..7 the face
// buttons, 12 the left trigger (the hold).
// Button-set codes 1..35: the bits each adds to the pad word; two draw
// which button they add (their row here is 0).
inline constexpr int32_t kButtonSetDrawnFace = 25;  // bit 11 and a drawn face button
inline constexpr int32_t kButtonSetHold = 30;       // the left trigger alone
inline constexpr int32_t kButtonSetDrawnDpad = 31;  // a drawn D-pad bit
// The timed hold's two presses, taken in turn.
inline constexpr int32_t kButtonSetTimedFirst = 35;
inline constexpr int32_t kButtonSetTimedSecond = 34;
inline constexpr std::array<uint32_t, 36> kButtonSetBits = {
    0,      0x10,   0x80,   0x10,   0x80,   0x10,   0x80,   0x20,   0x40,   0x20,   0x40,   0x20,
    0x40,   0x1010, 0x1080, 0x1010, 0x1080, 0x1010, 0x1080, 0x1020, 0x1040, 0x1020, 0x1040, 0x1020,
    0x1040, 0,      0x840,  0x820,  0x880,  0x810,  0x1000, 0,      0x400,  0x2000, 0x40,   0x20};
inline constexpr std::array<uint32_t, 4> kDrawnFaceBits = {0x10, 0x40, 0x80, 0x20};
inline constexpr std::array<uint32_t, 4> kDrawnDpadBits = {0x1, 0x4, 0x8, 0x2};
// Direction codes 0..16: 2..11 a fixed direction (1..8 clockwise from up,
// 0 none), 12..16 a drawn one; any other code clears the direction.
inline constexpr std::array<int32_t, 12> kFixedDirections = {0, 0, 2, 1, 8, 3, 7, 4, 5, 6, 8, 4};
// The codes 2..9 a facing turns into (the octant table's codes).
inline constexpr int32_t kFirstOctantCode = 2;
inline constexpr int32_t kLastOctantCode = 9;
inline constexpr int32_t kDirectionDrawnSideways = 12;        // right or left
inline constexpr int32_t kDirectionDrawnStraight = 13;        // up, right, down or left
inline constexpr int32_t kDirectionDrawnStraightOrNone = 14;  // the same or none
inline constexpr int32_t kDirectionDrawnAny = 15;             // one of the eight
inline constexpr int32_t kDirectionDrawnAnyOrNone = 16;       // one of the eight or none
inline constexpr std::array<int32_t, 2> kSidewaysDirections = {3, 7};
inline constexpr std::array<int32_t, 5> kStraightOrNoneDirections = {5, 1, 3, 7, 0};
// Level codes: 1..4 a fixed level, three drawn; 0, 6..9 and codes above 11
// leave the level as it is.
inline constexpr std::array<int32_t, 5> kFixedLevels = {0, 1, 2, 4, 3};
inline constexpr int32_t kLevelDrawnAny = 5;          // 1..4
inline constexpr int32_t kLevelDrawnAboveFirst = 10;  // 2..4
inline constexpr int32_t kLevelDrawnNotThird = 11;    // 1, 2 or 4
inline constexpr std::array<int32_t, 3> kNotThirdLevels = {1, 2, 4};

// --- the script engine ----------------------------------------------------
// Continuing script nodes (random branches and gates) one pass may walk
// before the script is stopped as cyclic.
inline constexpr int32_t kCmifScriptStepCap = 256;
// Sizes of the behaviour tables.
inline constexpr int32_t kCmifTriggerCount = 64;
inline constexpr int32_t kCmifFirstGroupLast = 2;  // triggers 0..2 form the first group
inline constexpr int32_t kCmifResponseSlots = 16;
inline constexpr int32_t kCmifResponseRecords = 512;
inline constexpr int32_t kCmifPositionCount = kCmifTriggerCount * kCmifResponseSlots;  // 1024
inline constexpr uint32_t kCmifTableHeader = 16;
inline constexpr uint32_t kCmifTriggerRecordSize = 24;
inline constexpr uint32_t kCmifResponseRecordSize = 32;
inline constexpr uint32_t kCmifElementRecordSize = 24;
inline constexpr uint32_t kCmifGateRecordCount = 800;
inline constexpr uint32_t kCmifBreakRecordCount = 256;
inline constexpr uint32_t kCmifNodeSize = 32;
inline constexpr uint32_t kCmifNodeTableHeader = 20;    // header, count, converted flag
inline constexpr uint32_t kCmifCommandListOffset = 20;  // 1024 {start, count}
inline constexpr uint32_t kCmifCommandOffset = 4116;    // the commands after the lists
inline constexpr uint16_t kCmifNoEntry = 0xFFFF;        // "no list", "no script", "no response"
// Bytes of the delay table that its readers may reach (rows 0..10 of 10).
inline constexpr uint32_t kCmifDelayTableBytes = 110;
inline constexpr uint32_t kCmifDelayRowBytes = 10;

// --- the behaviour files' condition codes -------------------------------------
// A trigger record's condition ids (up to eight, all must hold).
enum class CmifTriggerCondition : uint32_t {
  kAlways = 2,
  kTimerIdle = 4,     // the fast timer at rest: marks the time
  kTimerRunning = 5,  // the fast timer running: marks the time, answers its phase
};
// A response record's condition codes, routed by hundreds: below 100 the
// situation's, 100..199 the subject actor's, 200..299 the opponent's state
// codes, 300..399 the actor's own.
inline constexpr uint32_t kCmifActorConditionFirst = 100;
inline constexpr uint32_t kCmifOpponentStateConditionFirst = 200;
inline constexpr uint32_t kCmifOwnStateConditionFirst = 300;
inline constexpr uint32_t kCmifConditionCodesEnd = 400;
enum class CmifSituationCondition : uint32_t {
  kAlways = 2,
  kMarked = 4,   // the situation's mark word
  kUnbound = 5,  // no response bound
  kMatchTimeReached = 10,
  kClockUnderMinute = 11,   // the match control count at 60 or less
  kClockUnderTen = 12,      // at 10 or less
  kProfileLevelFirst = 20,  // 20..24: the profile level is code - 20
  kProfileLevelLast = 24,
};
inline constexpr int32_t kCmifClockMinuteCount = 60;
inline constexpr int32_t kCmifClockTenCount = 10;
// The subject actor's conditions. The linked kinds are the 'lMoG' link's
// first to fourth kinds (CmifLinkedKindTest); the guard states the
// actor's guard states 0..3 (CmifGuardStateTest).
enum class CmifActorCondition : uint32_t {
  kLinkedFirstKind = 100,
  kLinkedThirdKind = 101,
  kLinkedFourthOrSecondKind = 102,
  kWordAWithoutWordB = 103,
  kWordAAndLinkedFirstKind = 104,
  kWordAAndLinkedThirdKind = 105,
  kPressState = 106,  // the test word B at kAlternatePressState
  kGuardFirstState = 107,
  kGuardThirdState = 108,
  kGuardFourthOrSecondState = 109,
  kFacingOpponentWide = 110,
  kFacedByOpponent = 111,
  kFacingOpponentNarrow = 112,
  kFacingOpponentNarrowest = 113,
  kListedMove = 114,
  kLastAttackBlock = 115,  // an action of the last attack block, the 2700s
  kLastAttackBlockWithEntryFlag = 116,
  kOpponentStrikeImminent = 117,
  kInFrontOfOpponent = 118,
  kTurning = 119,
  kCounterPositive = 120,
};
// The linked kinds and guard states the actor conditions ask for.
inline constexpr int32_t kCmifLinkedFirstKind = 11;
inline constexpr int32_t kCmifLinkedSecondKind = 13;
inline constexpr int32_t kCmifLinkedThirdKind = 15;
inline constexpr int32_t kCmifLinkedFourthKind = 17;
// The state codes 0..25 of an actor (the opponent's conditions 200..225, the
// actor's own 300..325). The part grades are the 'CHP ' parts' grades 1..3;
// the ratios the snapshot's total ratio and the status ratio A against a
// quarter, a half and three quarters.
enum class CmifStateCode : int32_t {
  kExhausted = 0,
  kStatusRatioBLow = 1,  // not exhausted, status ratio B at most a quarter
  kRepeatSecond = 2,
  kRepeat = 3,
  kStatusCountNext = 4,
  kFifthPartGradeFirst = 5,  // 5..7: the fifth part's grade is code - 4
  kFifthPartGradeLast = 7,
  kThirdSlotAsked = 8,
  kFourthPartGradeFirst = 9,  // 9..11: the fourth part's grade is code - 8
  kFourthPartGradeLast = 11,
  kSecondSlotAsked = 12,
  kThirdPartGradeFirst = 13,  // 13..15: the third part's grade is code - 12
  kThirdPartGradeLast = 15,
  kTotalAboveQuarter = 16,
  kTotalAtMostQuarter = 17,
  kTotalAtMostHalf = 18,
  kTotalAtMostThreeQuarters = 19,
  kStatusAboveQuarter = 20,
  kStatusAtMostQuarter = 21,
  kStatusAtMostHalf = 22,
  kStatusAtMostThreeQuarters = 23,
  kPositionTest = 24,
  kRecoveryHold = 25,
};
inline constexpr uint32_t kCmifStateCodeLast = 25;
// The grade a fighter without a 'CHP ' task reads as.
inline constexpr int32_t kCmifNoChpGrade = 3;
// A response record's parameter tests (code, value).
enum class CmifParameterTest : uint32_t {
  kChancePercent = 2,  // a drawn percent below the value
  kDistanceBelow = 3,
  kDistanceAbove = 4,
};

// --- the step elements' codes -------------------------------------------------
// Gate counters: count down (plainly, while word A, while word A or B,
// while the hold flags are set), the distance beyond the threshold (an
// abort, a finish), the bearing arc (a finish, an abort), the count run
// down (an abort).
enum CmifGateCounterCode : uint32_t {
  kGateCountDown = 1,
  kGateCountDownWordA = 2,
  kGateCountDownWordAOrB = 3,
  kGateCountDownHoldFlags = 4,
  kGateAbortBeyondDistance = 5,
  kGateDoneBeyondDistance = 6,
  kGateDoneWithinBearing = 7,
  kGateAbortWithinBearing = 8,
  kGateAbortCountedDown = 9,
};
// Gate waits: below 100 the situation's and the actor's, 100..199 the
// repeat and the mark; 200 and more none.
inline constexpr uint32_t kGateWaitHighFirst = 100;
inline constexpr uint32_t kCmifElementCodesEnd = 200;
enum CmifGateWaitCode : uint32_t {
  kGateWaitCodeProfileEmpty = 1,
  kGateWaitCodeWordA = 2,
  kGateWaitCodeWordAToggle = 10,
  kGateWaitCodeExchange = 50,
  kGateWaitCodeActionMark = 51,
  kGateWaitCodeUntilNeitherFaces = 52,
  kGateWaitCodeUntilNotFacingNarrow = 53,
  kGateWaitCodeLeaveRepeat = 100,
  kGateWaitCodeMarkA = 150,
};
enum CmifBreakTestCode : uint32_t {
  kBreakTestWithinDistance = 1,
  kBreakTestBeyondDistance = 2,
};
// Break tasks: below 100 the idle task, 100..199 the awaits.
inline constexpr uint32_t kBreakTaskHighFirst = 100;
enum CmifBreakTaskCode : uint32_t {
  kBreakTaskCodeIdle = 1,
  kBreakTaskCodeAwaitWordA = 100,
  kBreakTaskCodeAwaitCcboA = 101,
  kBreakTaskCodeAwaitCcboB = 102,
};

// --- pad nodes -------------------------------------------------------------
inline constexpr int32_t kCmifPadNodeKinds = 50;
// The node kinds whose class is not the value-once node's (kinds 1..12,
// 25..29 and 35..39).
inline constexpr int32_t kPadNodeKindClear = 0;
inline constexpr int32_t kPadNodeKindFirstAlternate = 13;
inline constexpr int32_t kPadNodeKindLastAlternate = 24;
// The value-hold kinds: 30..34, 40..44 and 48.
inline constexpr int32_t kPadNodeKindFirstHold = 30;
inline constexpr int32_t kPadNodeKindLastHold = 34;
inline constexpr int32_t kPadNodeKindFirstLateHold = 40;
inline constexpr int32_t kPadNodeKindLastLateHold = 44;
inline constexpr int32_t kPadNodeKindWaitThenHold = 45;
inline constexpr int32_t kPadNodeKindFacing = 46;
inline constexpr int32_t kPadNodeKindFacingAway = 47;
inline constexpr int32_t kPadNodeKindLoneHold = 48;
inline constexpr int32_t kPadNodeKindTimedHold = 49;
// The state word an alternate node presses its value on (else it holds).
inline constexpr int32_t kAlternatePressState = 2;
inline constexpr uint32_t kCmifPadNodeWord = 128;  // `nodeWord` of a new node

// --- the data files ---------------------------------------------------------
// The shared CMIF data pack and the content table file, in the disc's
// computer-control directory.
inline constexpr const char* kCmifDataFileName = "CMIF/DATA.PAK";
inline constexpr const char* kCmifContentTableFileName = "CMIF/CMTB.BIN";
// The content table file's magic (compared bytewise) and version.
inline constexpr std::array<uint8_t, 4> kCmifContentTableMagic = {'C', 'M', 'T', 'B'};
inline constexpr uint16_t kCmifContentTableVersion = 10;
// Keys of the CMIF data pack and of the behaviour files.
inline constexpr uint16_t kCmifKeyGateElements = 0;
inline constexpr uint16_t kCmifKeyBreakElements = 1;
inline constexpr uint16_t kCmifKeyDelayTable = 10;
inline constexpr uint16_t kCmifKeyCompanionTable = 11;
inline constexpr uint16_t kCmifKeyRoutine = 100;
inline constexpr uint16_t kCmifKeyScript = 200;
// Keys inside a routine pack and a script pack.
inline constexpr uint16_t kCmifKeyTriggerTable = 0;
inline constexpr uint16_t kCmifKeyResponseTable = 1;
inline constexpr uint16_t kCmifKeyResponseIndex = 2;
inline constexpr uint16_t kCmifKeyCommandLists = 0;
inline constexpr uint16_t kCmifKeyNodeTable = 1;
// Behaviour file names: four characters, the separator, four characters and
// an optional number (at most three digits), 15 characters at most. The
// files are found through the disc index, so the first four characters
// name the directory and the rest the file.
inline constexpr const char* kCmifDataNameSeparator = "/";
inline constexpr const char* kCmifDataNameNumberFormat = "%d";
inline constexpr uint32_t kCmifDataNameSize = 16;
// Defaults of a content source and of a content request.
inline constexpr uint32_t kCmifSourceDefaultHeap = 48;
inline constexpr uint32_t kCmifSourceDefaultContent = 2;  // also the "no variant" row
inline constexpr uint32_t kCmifRequestDefaultCategory = 512;
inline constexpr uint32_t kCmifRequestDefaultByte = 14;
// The heap a behaviour request's copies go to: the character record word plus this.
inline constexpr uint32_t kCmifRequestHeapBias = 12;
// File-record kinds that share (3 routine, 4 script) or take their data from
// the CMIF data pack (5 routine, 6 script).
inline constexpr uint16_t kCmifRecordShareRoutine = 3;
inline constexpr uint16_t kCmifRecordShareScript = 4;
inline constexpr uint16_t kCmifRecordStoreRoutine = 5;
inline constexpr uint16_t kCmifRecordStoreScript = 6;

// --- the snapshot -----------------------------------------------------------
// Spheres per 'CATA' list that the kick copies for the strike test: the
// actor shape set's probe set (20 spheres) is the longest list.
inline constexpr uint32_t kCmifSnapshotSphereCount = 20;

// --- the actor set-up --------------------------------------------------------
// The root slot's byte that carries the 'CMIF' setting (the profile level):
// the slot layout's unnamed byte 44 (the set-up names no offset for it).
inline constexpr size_t kRootSlotCmifSettingByte = 44;
// The profile levels (0 the easiest; conditions 20..24 and the delay
// table's columns ask for them). A computer fighter whose slot carries no
// setting takes, in a ladder bout, its level from its record's place on the
// ladder: the ladder's first record the easiest level, its last the
// hardest, the others spread between; a fighter the ladder does not hold, a
// ladder of one record and every other match (the automatic match among
// them), the easiest.
inline constexpr uint32_t kCmifLevels = 5;
// The decision flag the set-up gives a computer actor's new 'CMIF' task: it
// decides. (The root slot's flag byte marks the players' slots, so both
// fighters of an automatic match have it clear.)
inline constexpr uint32_t kCmifSetupDecisionFlag = 1;
