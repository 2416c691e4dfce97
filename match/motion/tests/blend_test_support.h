// Shared pieces of the motion blender tests: a skeleton with named bones and
// matrices, and a motion library attached from writer-made pack entries.
#pragma once

#include <string>
#include <vector>

#include "engine/math/angles.h"
#include "match/data/packed_record_tables.h"
#include "match/events/s4at_event_runner.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"
#include "tools/fixtures/motion_record_writer.h"

namespace blend_test {

// The writer's specs the blender tests build their motions from.
using fixtures::EventRecordSpec;
using fixtures::EventTrackSpec;
using fixtures::MotionRecordSpec;
using fixtures::MotionTrackSpec;

// A skeleton whose bones are given by name (a chain: each bone's parent is
// the one before it), with local, world and skin matrices.
class NamedSkeleton : public SkeletonModel {
 public:
  explicit NamedSkeleton(std::vector<std::string> names) : names_(std::move(names)) {
    bones_.resize(names_.size());
    local_.resize(names_.size());
    world_.resize(names_.size());
    for (size_t i = 0; i < names_.size(); ++i) {
      bones_[i].position = {0.0f, float(i) * 0.5f, 0.0f, 1.0f};
      bones_[i].rotation = {0.0f, 0.0f, 0.0f, 0.0f};
      bones_[i].parent = int32_t(i) - 1;
      bones_[i].name = names_[i].c_str();
    }
    localMatrices = local_.data();
    worldMatrices = world_.data();
  }
  ~NamedSkeleton() override {
    localMatrices = nullptr;
    worldMatrices = nullptr;
  }
  int32_t FindBoneByName(const char* name) override {
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return int32_t(i);
    return -1;
  }
  int32_t BoneCount() override { return int32_t(names_.size()); }
  const SkeletonBone* GetBone(int32_t i) override {
    return i >= 0 && size_t(i) < bones_.size() ? &bones_[size_t(i)] : nullptr;
  }
  void PostPoseUpdate() override {
    postPoseCalls += 1;
    SkeletonModel::PostPoseUpdate();
  }

  std::vector<SkeletonBone> bones_;
  int postPoseCalls = 0;

 private:
  std::vector<std::string> names_;
  std::vector<Matrix4> local_;
  std::vector<Matrix4> world_;
};

// A library holding the given pack entries in slot 0; installed as the
// match's tables while it lives.
class Library {
 public:
  Library(std::vector<uint8_t> block, std::vector<uint8_t> bare)
      : block_(std::move(block)), bare_(std::move(bare)) {
    BuildSineTable();
    ConstructPackedRecordTables(&tables);
    if (!block_.empty()) AttachBlockTable(&tables, ByteView(block_), 0);
    if (!bare_.empty()) AttachBareTable(&tables, ByteView(bare_), 0);
    previous_ = gPackedRecordTables;
    gPackedRecordTables = &tables;
  }
  ~Library() { gPackedRecordTables = previous_; }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  PackedRecordTables tables;

 private:
  std::vector<uint8_t> block_;
  std::vector<uint8_t> bare_;
  PackedRecordTables* previous_ = nullptr;
};

// The blender's pace held at one frame a step (the display step and the
// motion pace both 1) while it lives; the values before are put back.
class UnitPace {
 public:
  UnitPace() : savedStep_(gDisplayTiming.frameStep), savedRate_(phaseRate) {
    gDisplayTiming.frameStep = 1.0f;
    phaseRate = 1.0f;
  }
  ~UnitPace() {
    gDisplayTiming.frameStep = savedStep_;
    phaseRate = savedRate_;
  }
  UnitPace(const UnitPace&) = delete;
  UnitPace& operator=(const UnitPace&) = delete;

 private:
  float savedStep_;
  float savedRate_;
};

}  // namespace blend_test
