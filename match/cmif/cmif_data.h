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

// --- pad nodes -------------------------------------------------------------
inline constexpr int32_t kCmifPadNodeKinds = 50;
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
