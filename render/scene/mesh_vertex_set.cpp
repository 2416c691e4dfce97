#include "render/scene/mesh_vertex_set.h"

#include <cstring>

namespace {

uint8_t* CurrentVertex(const VertexIterator* it) {
  if (!VertexIteratorValid(it)) return nullptr;
  const MeshRecord& mesh = it->set->meshes[it->mesh];
  return mesh.vertexLists[it->list] + size_t(it->vertex) * kMeshVertexBytes;
}

// Advances to the first vertex at or after the current position.
bool SettleOnVertex(VertexIterator* it) {
  const uint32_t meshes = MeshCount(it->set);
  while (it->set && it->set->meshes && it->mesh < meshes) {
    const MeshRecord& mesh = it->set->meshes[it->mesh];
    if (mesh.vertexCount > 0 && mesh.vertexLists && it->list < mesh.listCount &&
        it->vertex < mesh.vertexCount && mesh.vertexLists[it->list]) {
      return true;
    }
    if (mesh.vertexLists && it->list + 1 < mesh.listCount && mesh.vertexCount > 0) {
      ++it->list;
    } else {
      ++it->mesh;
      it->list = 0;
    }
    it->vertex = 0;
  }
  return false;
}

}  // namespace

void VertexIteratorBegin(VertexIterator* it, const MeshVertexSet* set) {
  *it = VertexIterator{set, 0, 0, 0, {0, 0}};
  SettleOnVertex(it);
}

bool VertexIteratorValid(const VertexIterator* it) {
  if (it == nullptr || it->set == nullptr || it->set->meshes == nullptr || it->mesh >= MeshCount(it->set))
    return false;
  const MeshRecord& mesh = it->set->meshes[it->mesh];
  return mesh.vertexLists && it->list < mesh.listCount && mesh.vertexLists[it->list] && it->vertex >= 0 &&
         it->vertex < mesh.vertexCount;
}

void VertexIteratorGet(const VertexIterator* it, Vector3* out) {
  if (const uint8_t* v = CurrentVertex(it)) std::memcpy(out, v, sizeof *out);
}

void VertexIteratorSet(VertexIterator* it, const Vector3& position) {
  if (uint8_t* v = CurrentVertex(it)) std::memcpy(v, &position, sizeof position);
}

uint32_t VertexIteratorNext(VertexIterator* it) {
  if (!VertexIteratorValid(it)) return 0;
  ++it->vertex;
  return SettleOnVertex(it) ? 1 : 0;
}
