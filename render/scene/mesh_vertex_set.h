// The mesh vertex set of a model (its model descriptor, as the character
// rig and the mesh upload read it): the mesh count in the low 16 bits of a
// word, then the meshes. A mesh has its vertex count and a list of vertex
// arrays (the first is the base shape, the others morph targets); every
// array holds that many 28-byte vertices beginning with their position as
// three floats. The vertex data is built in memory by the code that makes
// the model; nothing here owns it.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

inline constexpr uint32_t kMeshVertexBytes = 28;

struct MeshRecord {
  int32_t vertexCount;
  uint32_t listCount;
  uint8_t** vertexLists;  // listCount arrays of vertexCount vertices
};

struct MeshVertexSet {
  uint32_t countWord;  // the mesh count in the low 16 bits
  MeshRecord* meshes;
};

inline uint32_t MeshCount(const MeshVertexSet* set) { return set ? set->countWord & 0xFFFFu : 0; }

// The vertex iterator over a set: mesh, vertex list and vertex positions,
// and two words.
struct VertexIterator {
  const MeshVertexSet* set;
  uint32_t mesh;
  uint32_t list;
  int32_t vertex;
  uint32_t words[2];
};

// VertexIteratorBegin: stores the set, clears the positions and the words.
void VertexIteratorBegin(VertexIterator* it, const MeshVertexSet* set);
// True while the iterator stands on a vertex (a set, a mesh, a list and a
// vertex inside their counts).
bool VertexIteratorValid(const VertexIterator* it);
// The three position floats of the current vertex; nothing when invalid.
void VertexIteratorGet(const VertexIterator* it, Vector3* out);
void VertexIteratorSet(VertexIterator* it, const Vector3& position);
// Moves to the next vertex, carrying over into the next list and the next
// mesh when the current one is exhausted (empty lists and meshes are passed
// over); non-zero while a vertex remains.
uint32_t VertexIteratorNext(VertexIterator* it);
