// A skeleton model for the tests of the bone tasks: named bones with
// parents and all four matrix arrays; every matrix starts as the identity,
// bone i's world and local translation at (i, 10 i, 100 i). It records the
// parts it draws and the combined matrix of the drawing thread at each draw.
#pragma once

#include <string>
#include <vector>

#include "engine/math/matrix.h"
#include "render/models/skeleton_model.h"
#include "render/renderer.h"
#include "render/tests/test_matrices.h"

namespace pose_test {

struct BoneSpec {
  std::string name;
  int32_t parent;
};

class PoseModel : public SkeletonModel {
 public:
  explicit PoseModel(std::vector<BoneSpec> bones) : specs_(std::move(bones)) {
    const size_t n = specs_.size();
    local_.resize(n);
    world_.resize(n);
    skin_.resize(n);
    inverseBind_.resize(n);
    records_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      for (std::vector<Matrix4>* a : {&local_, &world_, &skin_, &inverseBind_}) MatrixIdentity(&(*a)[i]);
      for (std::vector<Matrix4>* a : {&local_, &world_}) {
        (*a)[i].at(3, 0) = float(i);
        (*a)[i].at(3, 1) = 10.0f * float(i);
        (*a)[i].at(3, 2) = 100.0f * float(i);
      }
      records_[i] = SkeletonBone{{0, 0, 0, 1}, {0, 0, 0, 0}, specs_[i].parent, specs_[i].name.c_str()};
    }
    if (n != 0) {
      localMatrices = local_.data();
      worldMatrices = world_.data();
      skinMatrices = skin_.data();
      inverseBindMatrices = inverseBind_.data();
    }
  }
  int32_t FindBoneByName(const char* name) override {
    for (size_t i = 0; i < specs_.size(); ++i)
      if (name != nullptr && specs_[i].name == name) return int32_t(i);
    return -1;
  }
  int32_t BoneCount() override { return int32_t(specs_.size()); }
  const SkeletonBone* GetBone(int32_t i) override {
    return i >= 0 && size_t(i) < records_.size() ? &records_[size_t(i)] : nullptr;
  }
  void DrawAll() override { Draw(-1); }
  void DrawPart(int32_t index) override { Draw(index); }
  void OnRootTransformChanged() override { ++rootChanges; }
  void SetDescriptorWord(uint32_t word) override { descriptorWord = word; }
  void PrepareNodes() override { setupSteps.push_back(20); }
  void FinishSetup() override { setupSteps.push_back(11); }

  struct DrawCall {
    int32_t part;  // -1: the whole model
    uint32_t drawMode;
    Matrix4 combined;
  };
  std::vector<DrawCall> draws;
  int rootChanges = 0;
  uint32_t descriptorWord = 0;
  std::vector<int> setupSteps;

 private:
  void Draw(int32_t part) { draws.push_back({part, drawMode, *GetThreadMatrixBlock(nullptr)}); }

  std::vector<BoneSpec> specs_;
  std::vector<Matrix4> local_, world_, skin_, inverseBind_;
  std::vector<SkeletonBone> records_;
};

inline Matrix4 Translated(float x, float y, float z) { return render_test::Translation(x, y, z); }

}  // namespace pose_test
