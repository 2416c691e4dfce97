// The skinned meshes of the stage figures as loaded from the figure pack: a
// mesh entry holds a count word (the sub-mesh count in its low 16 bits), the
// 180-byte `SkinSubMesh` records and their streams, big-endian. The records'
// stream fields are offsets from the entry's start; ParseFigureMesh checks
// every count and offset against the entry once, so the kernels read only
// bytes that are there.
//
// SkinSubMesh: vertex count (s32, 0), strip count (4), bone count (8), bone
// list offset (12; bone-count bytes, each a matrix of the figure's pose
// record), influences per vertex (92), source vertex stream (104; 28 bytes
// per vertex: position, normal, 4 unread), influence stream (108; per
// vertex `influences` records of 8 bytes: palette index, 3 pad, weight),
// UV stream (112; two floats per vertex), strip list (152; 12-byte records:
// a word, the index count, the offset of that many 16-bit indices).
#pragma once

#include <cstdint>
#include <vector>

#include "base/blob.h"

struct SkinStrip {
  uint32_t indexCount = 0;
  const uint8_t* indices = nullptr;  // big-endian 16-bit
};

struct SkinSubMeshView {
  int32_t vertexCount = 0;  // 0 when the record's streams do not fit: nothing is skinned
  int32_t influences = 0;   // 1..4 select a kernel; any other count is not skinned
  uint32_t boneCount = 0;
  const uint8_t* boneList = nullptr;
  const uint8_t* sourceVertices = nullptr;
  const uint8_t* influenceRecords = nullptr;
  const uint8_t* uvs = nullptr;
  std::vector<SkinStrip> strips;
};

struct FigureMesh {
  std::vector<uint8_t> bytes;  // the entry, owned
  std::vector<SkinSubMeshView> subMeshes;
};

// Reads a mesh entry: false (the mesh left empty) when the count word or a
// record does not fit; a record whose streams do not fit keeps vertex count
// 0 and no strips.
bool ParseFigureMesh(FigureMesh* mesh, std::vector<uint8_t> bytes);
