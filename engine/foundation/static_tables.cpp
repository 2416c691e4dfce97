/*
 * Fills the global tables from compile-time constants during static initialisation. Each
 * initialiser writes its own elements and reads no other table. The run is started by the constant
 * at the end, so static initialisers in other source files cannot count on finding these tables
 * filled.
 */
#include "engine/foundation/static_tables.h"

#include <cmath>
#include <initializer_list>

#include "engine/foundation/static_tables_data.h"

// These definitions must stay above the constant that starts the filling: objects of one source
// file are initialised in the order of their definition.
float SquareCorners[16];
Name16 BoneSlotNames[51];
Name16 FixedNames[3];
Name16 RoundNameTable[12];
Name16 MotionNameTable[193];
Name16 DrawingNameTable[8];
Name16 CommandName;
uint32_t MaskRow[24];
float RingPostSideOffsets[7];
float RingPostCornerOffsets[16];
float RingApronRopeExtents[7];
float RingRopeHeights[3];
float RopeBlock[3];
float RingPostHeight;
uint32_t FlowConstantPairBlock[7];
uint32_t FlowConstantSingleBlock[3];

void InitSquareCorners() {
  const float c = kSquareCornerHalfSize;
  const float values[8] = {-c, -c, -c, c, c, c, c, -c};
  // Taken in pairs, the values walk round the square: (-c, -c), (-c, c), (c, c), (c, -c). They go
  // to even elements only, so value 3 lands in element 6, and the odd elements stay 0.
  for (int i = 0; i < 8; ++i) SquareCorners[2 * i] = values[i];
}

void InitBoneSlotNames() {
  for (int i = 0; i < 51; ++i) CopyName16(&BoneSlotNames[i], kBoneSlotNameTexts[i]);
}

void InitFixedCameraName() { CopyName16(&FixedNames[0], kFixedCameraName); }
void InitFixedTargetName() { CopyName16(&FixedNames[1], kFixedTargetName); }
void InitFixedLightName() { CopyName16(&FixedNames[2], kFixedLightName); }

void InitRoundNameTable() {
  for (int i = 0; i < 12; ++i) CopyName16(&RoundNameTable[i], kRoundNameTexts[i]);
}

void InitMotionNameTable() {
  for (uint32_t i = 0; i < kMotionNameCount; ++i) {
    char text[16];
    // Entry 7 becomes "motion007". The highest number is 192, so each name is nine characters and
    // fits the buffer with its terminator.
    FormatString(text, sizeof text, kMotionNameFormat, i);
    CopyName16(&MotionNameTable[i], text);
  }
}

void InitDrawingNameTable() {
  for (int i = 0; i < 8; ++i) CopyName16(&DrawingNameTable[i], kDrawingNameTexts[i]);
}

void InitCommandName() { CopyName16(&CommandName, kCommandNameText); }

void InitMaskRow() {
  // A bit does not identify one entry: entries 16 to 19 share a value, and 20 to 23 repeat those
  // of entries 1, 2, 0 and 3.
  const uint32_t values[24] = {0x40,       0x10,       0x20,       0x80,       0x100,  0x200,  0x1,    0x2,
                               0x4,        0x8,        0x400,      0x800,      0x1000, 0x2000, 0x4000, 0x8000,
                               0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x10,   0x20,   0x40,   0x80};
  for (int i = 0; i < 24; ++i) MaskRow[i] = values[i];
}

void InitRingConstants() {
  // With the present constants x is 250 * 1 - 15 = 235.
  float x = std::fma(kRingHalfWidth, kRingRopeSpacing, -kRingPostInset);
  RingPostSideOffsets[1] = RingPostSideOffsets[2] = -x;
  RingPostSideOffsets[5] = RingPostSideOffsets[6] = x;
  // Only even elements are written. Taken in pairs they give the corners in the same order as
  // SquareCorners: (-x, -x), (-x, x), (x, x), (x, -x).
  for (int i : {0, 2, 4, 14}) RingPostCornerOffsets[i] = -x;
  for (int i : {6, 8, 10, 12}) RingPostCornerOffsets[i] = x;
  RingPostHeight = kRingPostHeight;
  // The apron pair becomes 250 * 1.25 = 312.5 and the rope pair 250; elements 0, 3 and 4 keep
  // their initial 0.
  RingApronRopeExtents[1] = RingApronRopeExtents[2] = kRingHalfWidth * kRingApronFactor;
  RingApronRopeExtents[5] = RingApronRopeExtents[6] = kRingHalfWidth * kRingRopeSpacing;
  RopeBlock[2] = kRopeValue;
  RingRopeHeights[0] = RingRopeHeights[2] = kRingRopeHeight;
}

void InitFlowConstantBlocks() {
  FlowConstantPairBlock[2] = FlowConstantPairBlock[6] = kFlowConstant;
  FlowConstantSingleBlock[2] = kFlowConstant;
}

void RunStaticInitialisers() {
  InitSquareCorners();
  InitBoneSlotNames();
  InitFixedCameraName();
  InitFixedTargetName();
  InitFixedLightName();
  InitRoundNameTable();
  InitMotionNameTable();
  InitDrawingNameTable();
  InitCommandName();
  InitMaskRow();
  InitRingConstants();
  InitFlowConstantBlocks();
}

namespace {
// The start-up table: run once before main, on the start-up thread.
const bool kStaticTablesReady = (RunStaticInitialisers(), true);
}  // namespace
