// Fixtures of the appearance module's tests: models (render nodes with
// big-endian bone records and an attached vertex set), a part list on the
// test's own vectors, and a character state object with a part block and
// participants of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "render/appearance/character_rig.h"
#include "render/appearance/rig_support.h"
#include "render/appearance/skin_support.h"
#include "render/scene/mesh_vertex_set.h"
#include "render/scene/render_node_b.h"
#include "render/tests/render_test_support.h"

// One 80-byte big-endian bone record.
inline std::vector<uint8_t> BoneBytes(const std::string& name, Vector4 position, Vector4 rotation,
                                      int32_t parent) {
  std::vector<uint8_t> r(kBoneRecordBytes, 0);
  std::memcpy(r.data(), name.data(), std::min<size_t>(name.size(), 15));
  SetBoneRecordPosition(r.data(), position);
  SetBoneRecordRotation(r.data(), rotation);
  SetBoneRecordParent(r.data(), parent);
  for (uint32_t i = 52; i < kBoneRecordBytes; ++i) r[i] = uint8_t(i);  // carried along unchanged
  return r;
}

struct BoneSpec {
  std::string name;
  Vector4 position;
  int32_t parent;
  Vector4 rotation = {0, 0, 0, 0};
};

// A model's vertex set: meshes of vertex lists of 28-byte vertices.
struct TestMeshes {
  std::vector<std::vector<uint8_t>> lists;
  std::vector<std::vector<uint8_t*>> listPointers;
  std::vector<MeshRecord> meshes;
  MeshVertexSet set{0, nullptr};

  // One mesh with `lists` vertex arrays of the positions.
  void AddMesh(const std::vector<Vector3>& positions, uint32_t listCount = 1) {
    listPointers.emplace_back();
    for (uint32_t l = 0; l < listCount; ++l) {
      lists.emplace_back(positions.size() * kMeshVertexBytes, uint8_t(0x5A));
      for (size_t v = 0; v < positions.size(); ++v)
        std::memcpy(lists.back().data() + v * kMeshVertexBytes, &positions[v], 12);
    }
    meshes.push_back(MeshRecord{int32_t(positions.size()), listCount, nullptr});
    Rebind();
  }
  void Rebind() {
    size_t at = 0;
    for (size_t m = 0; m < meshes.size(); ++m) {
      listPointers[m].clear();
      for (uint32_t l = 0; l < meshes[m].listCount; ++l) listPointers[m].push_back(lists[at++].data());
      meshes[m].vertexLists = listPointers[m].data();
    }
    set = MeshVertexSet{uint32_t(meshes.size()), meshes.data()};
  }
  Vector3 Position(size_t mesh, uint32_t list, uint32_t v) const {
    size_t at = 0;
    for (size_t m = 0; m < mesh; ++m) at += meshes[m].listCount;
    Vector3 p;
    std::memcpy(&p, lists[at + list].data() + v * kMeshVertexBytes, 12);
    return p;
  }
};

// A render node that records the bone tables it is handed, in a shared log.
class TracingNode : public RenderNodeB {
 public:
  void SetBoneTable(const uint8_t* table, int32_t count) override {
    RenderNodeB::SetBoneTable(table, count);
    if (log) log->push_back(this);
  }
  std::vector<TracingNode*>* log = nullptr;
};

class AppearanceWorld : public RenderWorld {
 protected:
  void TearDown() override {
    for (RenderNodeB* node : nodes) RenderNodeBDelete(node, 1);
    for (void* block : blocks) HeapFree(block, kAllocPlain);
    RenderWorld::TearDown();
  }
  // A model with the bones; its vertex set when given.
  TracingNode* Model(const std::vector<BoneSpec>& bones, TestMeshes* meshes = nullptr) {
    auto* node = NewHeapObject<TracingNode>();
    node->CreateData();
    node->log = &handOvers;
    if (!bones.empty()) {
      auto* array =
          static_cast<uint8_t*>(AllocHeapBlock(uint32_t(bones.size() * kBoneRecordBytes), kAllocPlain));
      blocks.push_back(array);
      for (size_t i = 0; i < bones.size(); ++i) {
        const std::vector<uint8_t> r =
            BoneBytes(bones[i].name, bones[i].position, bones[i].rotation, bones[i].parent);
        std::memcpy(array + i * kBoneRecordBytes, r.data(), kBoneRecordBytes);
      }
      node->SetArrayA(array, uint32_t(bones.size()));
    }
    if (meshes) node->modelDescriptor = &meshes->set;
    nodes.push_back(node);
    return node;
  }

  std::vector<RenderNodeB*> nodes;
  std::vector<void*> blocks;
  std::vector<TracingNode*> handOvers;
};

// The part list on plain vectors; part entries get render nodes of their
// own, as the match's figure record gives them.
class TestPartList : public PartResourceList {
 public:
  explicit TestPartList(RenderNodeB* body) : body(body) {}
  ~TestPartList() override { ClearPartEntries(); }
  RenderNodeB* BodyModel() override { return body; }
  int32_t PartEntryCount() override { return int32_t(parts.size()); }
  RenderNodeB* PartEntryModel(int32_t i) override {
    return i >= 0 && size_t(i) < parts.size() ? parts[i].model : nullptr;
  }
  void SetPartEntryKey(int32_t i, uint16_t key) override {
    if (i >= 0 && size_t(i) < parts.size()) parts[i].key = key;
  }
  void BuildResourceEntries(uint32_t count) override {
    ClearPartEntries();
    ++builds;
    for (uint32_t i = 0; i < count; ++i) parts.push_back({AllocRenderNodeB(), 0});
  }
  void ClearPartEntries() override {
    for (auto& p : parts) RenderNodeBDelete(p.model, 1);
    parts.clear();
  }
  void RebuildResourceEntries(uint32_t count) override { data.assign(count, {}); }
  void ClearDataEntries() override { data.clear(); }
  int32_t DataEntryCount() override { return int32_t(data.size()); }
  void SetResourceEntryData(int32_t k, const uint8_t* bytes, uint32_t size, uint16_t keyA,
                            uint16_t keyB) override {
    if (k < 0 || size_t(k) >= data.size()) return;
    data[k].bytes.assign(bytes && size ? bytes : nullptr, bytes && size ? bytes + size : nullptr);
    data[k].keyA = keyA;
    data[k].keyB = keyB;
  }

  struct Part {
    RenderNodeB* model;
    uint16_t key;
  };
  struct Data {
    std::vector<uint8_t> bytes;
    uint16_t keyA = 0, keyB = 0;
  };
  RenderNodeB* body;
  std::vector<Part> parts;
  std::vector<Data> data;
  int builds = 0;
};

// The state module's drawing-side view on the test's own storage: a part
// block, participants that are appearance records, and a log of the slots
// whose participant data it was asked to release.
class TestStateObject : public CharacterStateObject {
 public:
  StatePartBlock* PartBlock() override { return &partBlock; }
  void ReleaseSlotData(int32_t slot) override { releasedSlots.push_back(slot); }
  const AppearanceRecord* Participant(uint32_t i) const override {
    return i < kParticipantCount ? participants[i] : nullptr;
  }

  StatePartBlock partBlock;
  const AppearanceRecord* participants[kParticipantCount] = {};
  std::vector<int32_t> releasedSlots;
};
