// The skinning kernels of the stage figures: for each vertex of a sub-mesh,
// the position and the normal blended over the palette matrices its
// influences name, written with the texture coordinate as half floats into
// the vertex buffer that is being filled. Kernel k takes k influences per
// vertex; the last weight is implied (one minus the others).
//
// Output vertex (28 bytes, host byte order): position x, y, z, normal x, y,
// z (floats), u, v (half floats, u first, packed by PackHalf2).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/figures/figure_data.h"

struct FigureSceneData;
struct SkinSubMeshView;

// `FigureBonePalette`: the matrices a sub-mesh's influences index (row
// vectors, translation in the last row), copied by the skinning job from
// the sub-mesh's pose record before its kernel runs.
struct FigureBonePalette {
  Matrix4 matrices[kFigurePaletteMatrices];
};

// The palette has `boneCount` matrices of the sub-mesh. An influence whose
// index is 0xFF, or that lies past the palette, adds nothing (kernel 1
// included, whose single influence otherwise applies in full). Made for 1..4
// influences (skinning_kernels.cpp).
template <int Influences>
void SkinFigureVertices(FigureSceneData* data, const SkinSubMeshView* subMesh, const Matrix4* palette,
                        uint8_t* out);
// The four kernels by their influence counts, as the skinning job picks
// them (SkinKernelFor).
void SkinFigureVertices1(FigureSceneData* data, const SkinSubMeshView* subMesh, const Matrix4* palette,
                         uint8_t* out);
void SkinFigureVertices2(FigureSceneData* data, const SkinSubMeshView* subMesh, const Matrix4* palette,
                         uint8_t* out);
void SkinFigureVertices3(FigureSceneData* data, const SkinSubMeshView* subMesh, const Matrix4* palette,
                         uint8_t* out);
void SkinFigureVertices4(FigureSceneData* data, const SkinSubMeshView* subMesh, const Matrix4* palette,
                         uint8_t* out);
// The kernel of an influence count, or null for counts other than 1..4.
using SkinKernel = void (*)(FigureSceneData*, const SkinSubMeshView*, const Matrix4*, uint8_t*);
SkinKernel SkinKernelFor(int32_t influences);
