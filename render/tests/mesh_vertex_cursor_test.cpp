// The mesh vertex cursor: every vertex of every list of every group in
// order, empty groups passed over, seeks that carry over groups.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/scene/mesh_vertex_set.h"

namespace {

struct Meshes {
  std::vector<std::vector<uint8_t>> lists;
  std::vector<std::vector<uint8_t*>> pointers;
  std::vector<MeshRecord> records;
  MeshVertexSet set{0, nullptr};

  void Add(int32_t vertices, uint32_t listCount = 1) {
    pointers.emplace_back();
    for (uint32_t l = 0; l < listCount; ++l) {
      lists.emplace_back(size_t(vertices) * kMeshVertexBytes, 0);
      for (int32_t v = 0; v < vertices; ++v) {
        const float p[3] = {float(records.size()), float(l), float(v)};
        std::memcpy(lists.back().data() + size_t(v) * kMeshVertexBytes, p, sizeof p);
      }
    }
    records.push_back(MeshRecord{vertices, listCount, nullptr});
    size_t at = 0;
    for (size_t m = 0; m < records.size(); ++m) {
      pointers[m].clear();
      for (uint32_t l = 0; l < records[m].listCount; ++l) pointers[m].push_back(lists[at++].data());
      records[m].vertexLists = pointers[m].data();
    }
    set = MeshVertexSet{uint32_t(records.size()), records.data()};
  }
};

std::vector<Vector3> Walk(const MeshVertexSet* set) {
  std::vector<Vector3> out;
  MeshVertexCursor c;
  InitMeshCursor(&c, set);
  if (!SeekMeshCursor(&c, 0, 0)) return out;
  do {
    Vector3 p;
    GetCursorVertexPosition(&c, &p);
    out.push_back(p);
  } while (AdvanceMeshCursor(&c));
  return out;
}

TEST(MeshVertexCursor, WalksEveryVertexAndPassesEmptyGroups) {
  Meshes m;
  m.Add(3);
  EXPECT_EQ(Walk(&m.set).size(), 3u);
  m.Add(0);
  m.Add(2, 2);  // a base list and a morph list
  const std::vector<Vector3> all = Walk(&m.set);
  ASSERT_EQ(all.size(), 3u + 4u);
  EXPECT_EQ(all[2].z, 2.0f);
  EXPECT_EQ(all[3].x, 2.0f);  // from the last vertex of group 0 to the first of group 2
  EXPECT_EQ(all[5].y, 1.0f);  // the morph list follows the base list
  // Setting positions moves them in place.
  MeshVertexCursor c;
  VertexIteratorBegin(&c, &m.set);
  do {
    Vector3 p;
    GetCursorVertexPosition(&c, &p);
    SetCursorVertexPosition(&c, Vector3{p.x, p.y, p.z + 10.0f});
  } while (VertexIteratorNext(&c));
  EXPECT_EQ(Walk(&m.set)[6].z, 11.0f);
  EXPECT_FALSE(VertexIteratorValid(&c));
}

TEST(MeshVertexCursor, SeekCarriesOverGroups) {
  Meshes m;
  m.Add(3);
  m.Add(4);
  MeshVertexCursor c;
  InitMeshCursor(&c, &m.set);
  ASSERT_TRUE(SeekMeshCursor(&c, 5, 0));
  EXPECT_EQ(c.group, 1);
  EXPECT_EQ(c.list, 0);
  EXPECT_EQ(c.vertex, 2);
  EXPECT_FALSE(SeekMeshCursor(&c, 7, 0));  // past the last vertex: no record after the groups is read
  EXPECT_FALSE(SeekMeshCursor(&c, -1, 0));
  MeshVertexSet none{0, nullptr};
  InitMeshCursor(&c, &none);
  EXPECT_FALSE(SeekMeshCursor(&c, 0, 0));
  EXPECT_TRUE(Walk(&none).empty());
}

}  // namespace
