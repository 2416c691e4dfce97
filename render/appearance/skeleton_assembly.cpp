// The skeleton assembly: the bone table of one model block of a rig. The
// block's bone records are merged by global bone name (parts over the body,
// later parts over earlier ones); paired chain points move bone positions
// and, through the rig's eight nodes, the part and body vertices; the cloth
// bones are re-parented to the chest; the height scales come from the
// finished skeleton; every model of the block receives the table.
#include <cmath>
#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/euler.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/text/string_utils.h"
#include "render/appearance/character_rig.h"
#include "render/scene/mesh_vertex_set.h"
#include "render/scene/render_node_b.h"

namespace {

bool ValidBone(int32_t g) { return g >= 0 && uint32_t(g) < kGlobalBoneCount; }

Matrix4 LocalMatrix(const uint8_t* record) {
  Matrix4 m;
  MatrixFromRotationAndPosition(&m, BoneRecordPosition(record), BoneRecordRotation(record));
  return m;
}

bool Absent(const uint8_t* table, int32_t g) { return BoneTableEntry(table, g)[0] == 0; }

// Calls f for every non-null child model of the block, body first.
template <typename F>
void ForEachBlockModel(BodyModelHolder* body, PartModelHolder* const* parts, F f) {
  const auto walk = [&](ModelHolder* holder) {
    if (holder == nullptr) return;
    const int32_t children = holder->ChildCount();
    for (int32_t c = 0; c < children; ++c)
      if (RenderNodeB* child = holder->Child(c)) f(child);
  };
  walk(body);
  for (int i = 0; i < 6; ++i) walk(parts[i]);
}

void AddOffset(Vector4* v, float x, float y, float z) {
  v->x = v->x + x;
  v->y = v->y + y;
  v->z = v->z + z;
}

}  // namespace

void ComputeBoneWorldMatrices(Matrix4* world, const uint8_t* table, int32_t count) {
  if (world == nullptr || table == nullptr || count < 1) return;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* entry = BoneTableEntry(table, i);
    const Matrix4 local = LocalMatrix(entry);
    const int32_t parent = BoneRecordParent(entry);
    if (parent < 0 || parent >= i)
      world[i] = local;
    else
      SdkMatrixMultiply(&world[i], local, world[parent]);
  }
}

void ReparentBone(int32_t bone, int32_t newParent, const Matrix4* world, uint8_t* table, int32_t count) {
  if (world == nullptr || table == nullptr || count < 1) return;
  if (bone < 0 || bone >= count || newParent < 0 || newParent >= count) return;
  Matrix4 inverse, m;
  FloatKernelM(&inverse, world[newParent]);
  SdkMatrixMultiply(&m, world[bone], inverse);
  uint8_t* entry = BoneTableEntry(table, bone);
  Vector4 position = BoneRecordPosition(entry);
  position.x = m.at(3, 0);
  position.y = m.at(3, 1);
  position.z = m.at(3, 2);
  SetBoneRecordPosition(entry, position);
  Vector4 rotation = BoneRecordRotation(entry);
  EulerAnglesXYZFromMatrix(m, &rotation);  // MatrixToRotationAngles: the fourth float stays
  SetBoneRecordRotation(entry, rotation);
  SetBoneRecordParent(entry, newParent);
}

void OffsetNodeVertices(CharacterRig*, int32_t node, const Vector4& offset,
                        BodyModelHolder* const* bodyHolderRef, PartModelHolder* const* partHolders) {
  const auto move = [&](RenderNodeB* model) {
    if (model == nullptr) return;
    MeshVertexSet* set = model->GetModelDescriptor();
    MeshVertexCursor it;
    VertexIteratorBegin(&it, set);
    if (!VertexIteratorValid(&it)) return;  // a set without vertices is not touched
    do {
      Vector3 p;
      GetCursorVertexPosition(&it, &p);
      p = Vector3{p.x + offset.x, p.y + offset.y, p.z + offset.z};
      SetCursorVertexPosition(&it, p);
    } while (VertexIteratorNext(&it));
  };
  if (node == 1) {
    if (BodyModelHolder* body = *bodyHolderRef) move(body->model);
  } else if (node >= 2 && node <= 7) {
    for (int i = 0; i < 6; ++i)
      if (partHolders[i] && partHolders[i]->slot == node) move(partHolders[i]->model);
  }
}

int32_t AssembleSkeleton(CharacterRig* rig, CharacterStateObject* state, BodyModelHolder** bodyHolderRef,
                         PartModelHolder* const* partHolders, uint8_t** boneTableRef) {
  if (state == nullptr || rig == nullptr) return 0;
  BodyModelHolder* body = *bodyHolderRef;
  uint32_t total = 0;
  ForEachBlockModel(body, partHolders, [&](RenderNodeB* child) {
    const int32_t n = child->CountA();
    if (n > 0) total += uint32_t(n);
  });
  if (total > kGlobalBoneCount) return 0;

  // Mended: the new table and the world matrices are had before the old
  // table goes, so a heap without room keeps the old skeleton.
  uint8_t* table = nullptr;
  {
    ScopedThreadHeap heap(GetStateHeapIndex(state));
    table = static_cast<uint8_t*>(AllocHeapBlock(kBoneTableBytes, kAllocArray));
  }
  if (table == nullptr) return 0;
  std::memset(table, 0, kBoneTableBytes);
  Matrix4* world = nullptr;
  {
    ScopedThreadHeap heap(LastHeapIndex());
    SetHeapAllocMode(1);  // from the top, for the length of this call
    world =
        static_cast<Matrix4*>(HeapAllocUnits((kGlobalBoneCount * sizeof(Matrix4) + 15) / 16, kAllocArray));
  }
  if (world == nullptr) {
    HeapFree(table, kAllocArray);
    return 0;
  }
  if (*boneTableRef) HeapFree(*boneTableRef, kAllocArray);
  *boneTableRef = table;

  // Merge by name: a later record of a name replaces an earlier one.
  ForEachBlockModel(body, partHolders, [&](RenderNodeB* child) {
    const int32_t n = child->CountA();
    for (int32_t j = 0; j < n; ++j) {
      const uint8_t* record = child->ElementA(j);
      if (record == nullptr) continue;
      char raw[kBoneNameBytes + 1] = {};
      std::memcpy(raw, record, kBoneNameBytes);
      Name16 name;
      CopyName16(&name, raw);
      const int32_t g = FindNodeNameIndex(name.text);
      if (g >= 0) std::memcpy(BoneTableEntry(table, g), record, kBoneRecordBytes);
    }
  });
  ComputeBoneWorldMatrices(world, table, int32_t(kGlobalBoneCount));

  Vector4 nodeOffsets[kRigNodeCount];
  for (Vector4& v : nodeOffsets) v = Vector4{kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne};
  // Chain points: node value records, the node their global bone and the
  // three values their target point.
  NodeValueArray* points = &rig->chainPoints.values;
  for (int32_t i = 0; i < points->count; i += 2) {
    const NodeValueEntry* a = GetNodeValueEntry(points, i);
    const NodeValueEntry* b = GetNodeValueEntry(points, i + 1);
    // Mended: bones of the part data outside the table are passed over.
    if (a == nullptr || b == nullptr || b->node == -1 || !ValidBone(b->node) || !ValidBone(a->node)) continue;
    const uint8_t* rec = BoneTableEntry(table, b->node);
    if (BoneRecordParent(rec) != a->node) continue;
    Matrix4 t;
    MatrixIdentity(&t);
    t.at(3, 0) = b->valueA;
    t.at(3, 1) = b->valueB;
    t.at(3, 2) = b->valueC;
    t.at(3, 3) = kMatrixOne;
    Matrix4 p;
    SdkMatrixMultiply(&p, t, LocalMatrix(rec));
    const float dx = a->valueA - p.at(3, 0), dy = a->valueB - p.at(3, 1), dz = a->valueC - p.at(3, 2);
    PartTableRecord row;
    if (!FindPartRecord(&row, i + 1)) continue;
    for (int32_t bone : row.bones) {
      if (bone == kNoBone || !ValidBone(bone)) continue;
      uint8_t* entry = BoneTableEntry(table, bone);
      Vector4 pos = BoneRecordPosition(entry);
      AddOffset(&pos, dx, dy, dz);
      SetBoneRecordPosition(entry, pos);
    }
    if (row.node == int32_t(kRigNodeCount) || row.node < 0 || uint32_t(row.node) >= kRigNodeCount) continue;
    float q = dy * dy;
    q = std::fma(dz, dz, q);
    q = std::fma(dx, dx, q);
    if (!(kRigOffsetThreshold < q)) continue;
    Vector4 v;
    TransformVectorByTransposeInto(&v, world[a->node], Vector4{dx, dy, dz, kMatrixZero});
    AddOffset(&nodeOffsets[row.node], v.x, v.y, v.z);
    for (int32_t k = 0; k < int32_t(kRigNodeCount); ++k)
      if (IsPartAncestor(k, row.node)) AddOffset(&nodeOffsets[k], v.x, v.y, v.z);
  }
  for (int32_t k = 0; k < int32_t(kRigNodeCount); ++k) {
    const int32_t b = PartNodeIndex(k);
    if (b == 8 || !ValidBone(b)) continue;  // mended: only bones of the table
    AddOffset(&nodeOffsets[k], world[b].at(3, 0), world[b].at(3, 1), world[b].at(3, 2));
  }
  for (int32_t k = 0; k < int32_t(kRigNodeCount); ++k) {
    const Vector4& o = nodeOffsets[k];
    float s = o.x * o.x;
    s = std::fma(o.z, o.z, s);
    s = std::fma(o.y, o.y, s);
    if (s < kRigOffsetThreshold) continue;
    OffsetNodeVertices(rig, k, o, bodyHolderRef, partHolders);
  }
  ComputeBoneWorldMatrices(world, table, int32_t(kGlobalBoneCount));

  for (uint32_t g = 0; g < kGlobalBoneCount; ++g) {
    Name16 name;
    CopyName16(&name, GetNodeNameEntry(int32_t(g))->bytes);
    if (IsMarkedNodeName(name.text))
      ReparentBone(int32_t(g), kReparentTarget, world, table, int32_t(kGlobalBoneCount));
  }

  if (!Absent(table, 0)) {
    const auto y = [&](int32_t g) { return world[g].at(3, 1); };
    const auto positive = [](float d) { return d < 0.0f ? -d : d; };
    int32_t top = -1, bottom = -1;
    if (!Absent(table, 51) && !Absent(table, 52)) {
      top = 51;
      bottom = 52;
    } else if (!Absent(table, 4) && !Absent(table, 32)) {
      top = 4;
      bottom = 32;
    }
    if (top >= 0) {
      rig->heightScaleA = kRigHeightFactorA * positive(y(top) - y(bottom));
      rig->heightScaleB = kRigHeightFactorB * positive(y(0) - y(bottom));
    }
  }

  if (body && body->model) body->model->SetBoneTable(table, int32_t(kGlobalBoneCount));
  for (int i = 0; i < 6; ++i)
    if (partHolders[i] && partHolders[i]->model)
      partHolders[i]->model->SetBoneTable(table, int32_t(kGlobalBoneCount));
  HeapFree(world, kAllocArray);
  return 1;
}
