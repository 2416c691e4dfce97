#include "render/models/skeleton_model.h"

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"

SkeletonModel::SkeletonModel() {
  MatrixIdentity(&rootMatrix);
  MatrixIdentity(&placementMatrix);
}

SkeletonModel::~SkeletonModel() = default;

int32_t SkeletonModel::FindBoneByName(const char*) { return -1; }
int32_t SkeletonModel::BoneCount() { return 0; }
const SkeletonBone* SkeletonModel::GetBone(int32_t) { return nullptr; }
void SkeletonModel::DrawAll() {}
void SkeletonModel::DrawPart(int32_t) {}
void SkeletonModel::OnRootTransformChanged() {}
void SkeletonModel::PostPoseUpdate() {
  if (localMatrices == nullptr || worldMatrices == nullptr) return;
  const int32_t count = BoneCount();
  for (int32_t b = 0; b < count; ++b) {
    const SkeletonBone* bone = GetBone(b);
    const int32_t parent = bone != nullptr ? bone->parent : -1;
    // A parent that does not come before its child is taken as the root.
    const Matrix4& base = parent >= 0 && parent < b ? worldMatrices[parent] : rootMatrix;
    SdkMatrixMultiply(&worldMatrices[b], localMatrices[b], base);
    if (skinMatrices != nullptr && inverseBindMatrices != nullptr)
      SdkMatrixMultiply(&skinMatrices[b], inverseBindMatrices[b], worldMatrices[b]);
  }
}
void SkeletonModel::SetDescriptorWord(uint32_t) {}
void SkeletonModel::LoadResource(uint32_t, const void*) {}
void SkeletonModel::PrepareNodes() {}
void SkeletonModel::FinishSetup() {}
ByteView SkeletonModel::GetMaterialTable() {
  return ByteView(materialData, materialData ? materialDataSize : 0);
}

SkeletonModel* DeleteSkeletonModel(SkeletonModel* model, uint32_t flags) {
  return DeleteHeapObject(model, flags);
}
