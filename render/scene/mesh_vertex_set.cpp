/*
 * Walks the vertices of a mesh set as one sequence, list after list and group after group, and
 * reads or writes positions in place. SeekMeshCursor does the carrying for both begin and advance,
 * while the position functions go through CurrentVertex, which accepts only a valid cursor.
 */
#include "render/scene/mesh_vertex_set.h"

#include <cstring>

namespace {

uint8_t* CurrentVertex(const MeshVertexCursor* cursor) {
  if (!VertexIteratorValid(cursor)) return nullptr;
  const MeshRecord& mesh = cursor->mesh->meshes[cursor->group];
  return mesh.vertexLists[cursor->list] + size_t(cursor->vertex) * kMeshVertexBytes;
}

// The lists of a group that can be walked (none without a list table).
int32_t ListsOf(const MeshRecord& group) {
  // Larger counts are treated as no lists, so the cast to int32_t stays non-negative.
  return group.vertexLists != nullptr && group.listCount < 0x7FFFFFFFu ? int32_t(group.listCount) : 0;
}

}  // namespace

void InitMeshCursor(MeshVertexCursor* cursor, const MeshVertexSet* mesh) {
  if (cursor != nullptr) *cursor = MeshVertexCursor{mesh, 0, 0, 0, {0, 0}};
}

// With keep set, the index counts from the start of the current list. From the beginning, index 7
// over a group of two lists of three vertices becomes 4, then 1, and lands on vertex 1 of the next
// group's first list.
bool SeekMeshCursor(MeshVertexCursor* cursor, int32_t vertexIndex, int32_t keep) {
  if (cursor == nullptr) return false;
  if (keep == 0) {
    cursor->group = cursor->list = cursor->vertex = 0;
    cursor->reserved[0] = cursor->reserved[1] = 0;
  }
  cursor->vertex = vertexIndex;
  const MeshVertexSet* set = cursor->mesh;
  const int32_t groups = set != nullptr && set->meshes != nullptr ? int32_t(MeshCount(set)) : 0;
  // Both carries stop at the last group: a cursor past the end is reported,
  // no record after the groups is read.
  while (cursor->group >= 0 && cursor->group < groups) {
    const MeshRecord& g = set->meshes[cursor->group];
    // A negative count is taken as 0; subtracting it would otherwise move the vertex index
    // forward.
    const int32_t count = g.vertexCount > 0 ? g.vertexCount : 0;
    const int32_t lists = ListsOf(g);
    if (cursor->list >= lists) {
      cursor->list = lists > 0 ? cursor->list - lists : 0;
      ++cursor->group;
      continue;
    }
    if (cursor->vertex >= 0 && cursor->vertex < count && g.vertexLists[cursor->list] != nullptr) return true;
    if (cursor->vertex < 0) return false;
    cursor->vertex -= count;
    ++cursor->list;
  }
  return false;
}

bool AdvanceMeshCursor(MeshVertexCursor* cursor) {
  if (cursor == nullptr) return false;
  return SeekMeshCursor(cursor, cursor->vertex + 1, 1);
}

// Seeking to 0 moves past leading groups that have no lists or no vertices. The result is dropped,
// so test an empty set with VertexIteratorValid.
void VertexIteratorBegin(MeshVertexCursor* cursor, const MeshVertexSet* mesh) {
  InitMeshCursor(cursor, mesh);
  SeekMeshCursor(cursor, 0, 1);
}

// Tests run from the outer pointer inwards, each one guarding the access that follows.
bool VertexIteratorValid(const MeshVertexCursor* cursor) {
  if (cursor == nullptr || cursor->mesh == nullptr || cursor->mesh->meshes == nullptr || cursor->group < 0 ||
      cursor->group >= int32_t(MeshCount(cursor->mesh)))
    return false;
  const MeshRecord& g = cursor->mesh->meshes[cursor->group];
  return cursor->list >= 0 && cursor->list < ListsOf(g) && g.vertexLists[cursor->list] != nullptr &&
         cursor->vertex >= 0 && cursor->vertex < g.vertexCount;
}

// Leaves out unchanged when the cursor is on no vertex.
void GetCursorVertexPosition(const MeshVertexCursor* cursor, Vector3* out) {
  if (const uint8_t* v = CurrentVertex(cursor)) std::memcpy(out, v, sizeof *out);
}

void SetCursorVertexPosition(MeshVertexCursor* cursor, const Vector3& position) {
  if (uint8_t* v = CurrentVertex(cursor)) std::memcpy(v, &position, sizeof position);
}
