// Global tables that the static initialisers fill once before the title's
// main: corner values, name tables, the mask row and derived constant
// blocks. Nothing tears them down; they live for the whole run.
#pragma once

#include <cstdint>

#include "engine/text/string_utils.h"

extern float SquareCorners[16];  // eight values at a stride of two floats
extern Name16 BoneSlotNames[51];
extern Name16 FixedNames[3];
extern Name16 RoundNameTable[12];
extern Name16 MotionNameTable[193];
extern Name16 DrawingNameTable[8];
extern Name16 CommandName;
extern uint32_t MaskRow[24];

// Ring constant blocks derived from the ring base values.
extern float RingPostSideOffsets[7];
extern float RingPostCornerOffsets[16];
extern float RingApronRopeExtents[7];
extern float RingRopeHeights[3];
extern float RopeBlock[3];
extern float RingPostHeight;
// In-game flow constant blocks.
extern uint32_t FlowConstantPairBlock[7];
extern uint32_t FlowConstantSingleBlock[3];

void InitSquareCorners();
void InitBoneSlotNames();
void InitFixedCameraName();
void InitFixedTargetName();
void InitFixedLightName();
void InitRoundNameTable();
void InitMotionNameTable();
void InitDrawingNameTable();
void InitCommandName();
void InitMaskRow();
void InitRingConstants();
void InitFlowConstantBlocks();

// Runs every initialiser above in the order of the start-up table (the
// static initialisation of this module calls it once).
void RunStaticInitialisers();
