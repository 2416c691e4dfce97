// Values of the stage figures that live in the title's read-only data.
// Each is chosen here once, with the reason for the choice; tests read them
// from this header.
#pragma once

#include <cstdint>

#include "render/passes/pass_data.h"  // kStripRestartIndex

inline constexpr int32_t kPrimaryFigureCount = 20;
inline constexpr int32_t kSecondaryFigureCount = 32;
inline constexpr int32_t kFigureCount = kPrimaryFigureCount + kSecondaryFigureCount;
inline constexpr int32_t kFigureKindCount = 20;
inline constexpr int32_t kFigureMeshSlots = 60;  // three groups of the twenty kinds
inline constexpr int32_t kFigurePartTableEntries = 22;
// Matrices of one pose record (a figure's skeleton) and of one palette.
inline constexpr int32_t kFigurePoseMatrices = 22;

// Pack entries of the figure set: the three mesh groups (group 2 falls back
// to group 1 per kind), the shared resource, the named resource and the two
// lookup tables.
inline constexpr uint32_t kFigureMeshEntryBase[3] = {20000, 20040, 20080};
inline constexpr uint32_t kFigureSharedEntry = 20200;
inline constexpr uint32_t kFigureResourceEntry = 21000;
inline constexpr uint32_t kFigureLookupEntryA = 21205;
inline constexpr uint32_t kFigureLookupEntryB = 21206;
// The stage display's placement table (the near figures' instance groups)
// and point table (the far figures' point groups), entries of the same
// pack: the loading step that reads the lookup tables reads them too, and
// the two keys follow the lookup tables' (no piece of the data names them).
inline constexpr uint32_t kFigurePlacementEntry = 21207;
inline constexpr uint32_t kFigurePointEntry = 21208;

// The default play rate of a figure whose request gives none (-1): normal
// speed.
inline constexpr float kStageFigureDefaultRate = 1.0f;
// The figures' plain action.
inline constexpr int32_t kFigurePlainActionId = 14001;
// `stageFigureMark` at construction.
inline constexpr uint16_t kStageFigureMarkNone = 0xFFFF;

// The square of the stage in which the motion driver keeps its figures
// (exclusive bounds, world units): the ring area.
inline constexpr float kSquareBoundMin = -1000.0f;
inline constexpr float kSquareBoundMax = 1000.0f;

// Names of the figure resource (format strings take the index j and, for
// the per-set variants, the set letter 'a' + s).
inline constexpr const char* kFigureGroupNameFormat = "fig%02d";       // format A
inline constexpr const char* kFigurePairNameFormat = "figpair%02d";    // format B
inline constexpr const char* kFigureArrayName = "figarray";            // name C
inline constexpr const char* kFigureGroupVariantFormat = "fig%02d%c";  // format D
// The slot map of CopyFigurePair: display group j uses pair j.
inline constexpr uint8_t kFigurePairSlotMap[20] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                   10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
// The bone whose world matrix a secondary figure's palette keeps beside its
// local matrices (the head: where its reactions look from).
inline constexpr const char* kSecondaryFigureBone = "Head";

// Skinned meshes: a SkinSubMesh record is 180 bytes; vertices 28 bytes.
inline constexpr uint32_t kSkinSubMeshBytes = 180;
inline constexpr uint32_t kSkinVertexBytes = 28;
inline constexpr uint32_t kSkinInfluenceBytes = 8;
inline constexpr uint32_t kSkinUvBytes = 8;
inline constexpr uint32_t kSkinStripBytes = 12;
// The heap the figure scene data and the figure buffers are made on.
inline constexpr uint32_t kFigureHeap = 12;
// The largest palette a sub-mesh may ask for.
inline constexpr uint32_t kFigurePaletteMatrices = 64;
// Buffer usage of the figure buffers (the strips restart at kStripRestartIndex).
inline constexpr uint32_t kFigureBufferUsage = 8;
// Format code of 16-bit index buffers of the graphics library.
inline constexpr uint32_t kFigureIndexFormat16 = 0x1A;
// The fixed weight one of the kernels (the implied last weight is one
// minus the others).
inline constexpr float kSkinOne = 1.0f;
inline constexpr float kSkinZero = 0.0f;

// The far figures' quad: a square of this half size in the x-y plane, the
// size of a figure's billboard (two metres).
inline constexpr float kStageFigureQuadHalfSize = 100.0f;

// The bounds of the stage figures' first distance class: a point whose x or
// z lies beyond them, about the ring centre, starts in the far class. The
// cull's default far distance (detail base + step), so that the frame
// before the first cull looks like the culled ones seen from the ring.
inline constexpr float kFarPointBoundX = 4000.0f;
inline constexpr float kFarPointBoundZ = 4000.0f;
