#include "render/models/skeleton_model.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "render/passes/list_passes.h"
#include "render/passes/node/model_batch.h"
#include "render/passes/skinned_mesh_pass.h"

namespace {

constexpr size_t kSkeletonBoneNameStride = kSpriteEntryNameBytes + 1;

Vector4 SkeletonBoneVector(const uint8_t* bone, uint32_t offset, float w) {
  return Vector4{LoadBEFloat(bone + offset), LoadBEFloat(bone + offset + 4), LoadBEFloat(bone + offset + 8),
                 w};
}

}  // namespace

SkeletonModel::SkeletonModel() = default;

SkeletonModel::~SkeletonModel() {
  // Arrays the node did not make (it counts its own in matrixCount) belong
  // to whoever lent them to the model; the node's teardown must not free them.
  if (matrixCount == 0) {
    localMatrices = nullptr;
    worldMatrices = nullptr;
    skinMatrices = nullptr;
    inverseBindMatrices = nullptr;
  }
}

void SkeletonModel::SetupModelRenderNode(RenderNodeB* ownerNode, const RenderNodePlayRecord* record) {
  ModelRenderNode::SetupModelRenderNode(ownerNode, record);
  ReadBones();
}

void SkeletonModel::ReadBones() {
  bones_.clear();
  boneNames_.clear();
  const int32_t count = SpriteNodeEntryCount();
  const uint8_t* entries = SpriteNodeEntries();
  if (count <= 0 || entries == nullptr) return;
  bones_.resize(size_t(count));
  boneNames_.assign(size_t(count) * kSkeletonBoneNameStride, 0);
  for (int32_t b = 0; b < count; ++b) {
    // The data node checked its bone array against its block when it loaded.
    const uint8_t* bone = entries + size_t(b) * kBoneRecordBytes;
    char* name = &boneNames_[size_t(b) * kSkeletonBoneNameStride];
    std::memcpy(name, bone, kSpriteEntryNameBytes);
    SkeletonBone& out = bones_[size_t(b)];
    out.position = SkeletonBoneVector(bone, bone_field::kTranslation, 1.0f);
    out.rotation = SkeletonBoneVector(bone, bone_field::kRotation, 0.0f);
    out.parent = int32_t(LoadBE32(bone + bone_field::kParent));
    out.name = name;
  }
}

// The model's own answers read its own bones (a qualified, not a virtual,
// count): a subclass that answers another count keeps its own records.
int32_t SkeletonModel::FindBoneByName(const char* boneName) {
  const int32_t index = SpriteNodeFindEntryByName(boneName);
  return index < SkeletonModel::BoneCount() ? index : -1;
}

int32_t SkeletonModel::BoneCount() {
  // The data node's count is asked again: a data node that let its data go
  // has no bones left, whatever was read at set-up.
  const int32_t entries = entryData != nullptr ? SpriteNodeEntryCount() : 0;
  if (entries <= 0) return 0;
  return std::min({entries, int32_t(bones_.size()), int32_t(matrixCount)});
}

const SkeletonBone* SkeletonModel::GetBone(int32_t index) {
  return index >= 0 && index < SkeletonModel::BoneCount() ? &bones_[size_t(index)] : nullptr;
}

// The whole model is its group 0, the batches' default group; a part is
// the group of that number. Both record into the calling thread's buffer
// with the pass its render words choose.
void SkeletonModel::DrawAll() { DrawSkinnedMeshPassForThread(this); }
void SkeletonModel::DrawPart(int32_t index) {
  if (index >= 0) RunPassObjectGroupDraw(this, uint32_t(index));
}
void SkeletonModel::OnRootTransformChanged() {}

void SkeletonModel::PostPoseUpdate() {
  SpriteMatrixUpdate(this);
  transformFields.position =
      Vector3{placementMatrix.at(3, 0), placementMatrix.at(3, 1), placementMatrix.at(3, 2)};
  transformFields.firstMatrices = worldMatrices;
  transformFields.secondMatrices = skinMatrices;
  transformFields.skeleton = &boneCounter_;
  if (localMatrices == nullptr || worldMatrices == nullptr) return;
  const int32_t count = BoneCount();
  for (int32_t b = 0; b < count; ++b) {
    const SkeletonBone* bone = GetBone(b);
    const int32_t parent = bone != nullptr ? bone->parent : -1;
    // A parent that does not come before its child is taken as the root.
    const Matrix4& base = parent >= 0 && parent < b ? worldMatrices[parent] : placementMatrix;
    SdkMatrixMultiply(&worldMatrices[b], localMatrices[b], base);
    if (skinMatrices != nullptr && inverseBindMatrices != nullptr)
      SdkMatrixMultiply(&skinMatrices[b], inverseBindMatrices[b], worldMatrices[b]);
  }
}

void SkeletonModel::SetDescriptorWord(uint32_t) {}
void SkeletonModel::PrepareNodes() {}
void SkeletonModel::AttachSharedObject(const void* object) { sharedObject = object; }
void SkeletonModel::DetachSharedObject(const void* object) {
  if (sharedObject == object) sharedObject = nullptr;
}
void SkeletonModel::FinishSetup() { SpriteNodeUpdateComposite(); }

ByteView SkeletonModel::GetMaterialTable() {
  return ByteView(materialData, materialData ? materialDataSize : 0);
}

SkeletonModel* ConstructSkeletonModel(void* memory) {
  return memory != nullptr ? new (memory) SkeletonModel() : nullptr;
}

SkeletonModel* DeleteSkeletonModel(SkeletonModel* model, uint32_t flags) {
  return DeleteHeapObject(model, flags);
}
