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

// The mesh vertex cursor (`MeshVertexCursor`): walks every vertex of every
// vertex list of every mesh (group) in order, reading and writing
// positions in place. A list of a mesh holds the mesh's vertex count.
struct MeshVertexCursor {
  const MeshVertexSet* mesh;
  int32_t group;
  int32_t list;
  int32_t vertex;
  uint32_t reserved[2];
};

// InitMeshCursor: the mesh, group, list, vertex and both reserved words 0.
void InitMeshCursor(MeshVertexCursor* cursor, const MeshVertexSet* mesh);
// Sets the vertex index (after resetting the position when keep is 0) and
// carries it over lists and groups (empty ones passed over); true while
// the cursor lies inside the mesh.
bool SeekMeshCursor(MeshVertexCursor* cursor, int32_t vertexIndex, int32_t keep);
// The next vertex: false past the last one.
bool AdvanceMeshCursor(MeshVertexCursor* cursor);
// The current vertex's position; nothing outside the mesh.
void GetCursorVertexPosition(const MeshVertexCursor* cursor, Vector3* out);
void SetCursorVertexPosition(MeshVertexCursor* cursor, const Vector3& position);
// True while the cursor stands on a vertex.
bool VertexIteratorValid(const MeshVertexCursor* cursor);

// The drawing module's names: begin (init and settle on the first vertex),
// get, set, next.
void VertexIteratorBegin(MeshVertexCursor* cursor, const MeshVertexSet* mesh);
inline uint32_t VertexIteratorNext(MeshVertexCursor* cursor) { return AdvanceMeshCursor(cursor) ? 1 : 0; }
