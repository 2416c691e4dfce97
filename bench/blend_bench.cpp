// The motion blender of two fighters with 60-joint skeletons: the whole
// 'lMoG' update (three channels of 80-track motions, pose blend, pose
// application, post-pose and the limb solve) and the limb solve with its
// pose evaluation alone, per frame for both fighters. Nothing is allocated
// per frame: the scratch poses live on the update's stack.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/motion_heaps.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/data/packed_record_tables.h"
#include "match/ik/task_ikte.h"
#include "match/motion/joint_group_data.h"
#include "match/motion/motion_blend_data.h"
#include "match/motion/task_lmog.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"
#include "tools/fixtures/motion_record_writer.h"

namespace {

constexpr int kJoints = 60;
// Tracks 60 to 79 have no bone in the skeleton, so looking up their names gives -1.
constexpr int kTracks = 80;

// Joint names: the 33 named joints first (so the limbs resolve), then
// numbered ones; the library names the 60 joints and 20 extra tracks.
std::vector<std::string> JointNames() {
  std::vector<std::string> names;
  // A name's place in the list is its bone index, and the fillers continue the count: after 33
  // table names the first is "Joint33", the last "Joint59".
  for (const JointGroupEntry& e : kJointGroupTable) names.push_back(e.name);
  while (names.size() < size_t(kJoints)) names.push_back("Joint" + std::to_string(names.size()));
  return names;
}

// Owns the storage behind the base class's matrix pointers and the bones' name pointers, so the
// vectors must keep their size once the constructor has run.
class BenchSkeleton : public SkeletonModel {
 public:
  BenchSkeleton()
      : names_(JointNames()),
        bones_(kJoints),
        local_(kJoints),
        world_(kJoints),
        skin_(kJoints),
        bind_(kJoints) {
    for (int i = 0; i < kJoints; ++i) {
      // The bones form one chain: bone 0 gets -1 as its parent, and every other bone i gets i - 1
      // with an offset of 0.3 along x.
      bones_[size_t(i)] = {{i == 0 ? 0.0f : 0.3f, 0.1f, 0.0f, 1.0f},
                           {0.0f, 0.0f, 0.0f, 0.0f},
                           i - 1,
                           names_[size_t(i)].c_str()};
      MatrixIdentity(&local_[size_t(i)]);
      MatrixIdentity(&world_[size_t(i)]);
      MatrixIdentity(&bind_[size_t(i)]);
    }
    localMatrices = local_.data();
    worldMatrices = world_.data();
    skinMatrices = skin_.data();
    inverseBindMatrices = bind_.data();
  }
  int32_t FindBoneByName(const char* name) override {
    for (int i = 0; i < kJoints; ++i)
      if (names_[size_t(i)] == name) return i;
    return -1;
  }
  int32_t BoneCount() override { return kJoints; }
  const SkeletonBone* GetBone(int32_t i) override {
    return i >= 0 && i < kJoints ? &bones_[size_t(i)] : nullptr;
  }

 private:
  std::vector<std::string> names_;
  std::vector<SkeletonBone> bones_;
  std::vector<Matrix4> local_, world_, skin_, bind_;
};

std::vector<uint8_t> Motions() {
  std::vector<fixtures::MotionRecordSpec> motions;
  for (uint16_t id = 1; id <= 3; ++id) {
    fixtures::MotionRecordSpec m;
    m.id = id;
    m.baseKeys = 61;
    for (uint16_t t = 0; t < kTracks; ++t) {
      fixtures::MotionTrackSpec track;
      track.id = t;
      track.rotationFormat = uint8_t(t % 4);
      track.samplingMode = uint8_t(t % 3);
      track.positionType = t < 4 ? 2 : (t % 5 == 0 ? 1 : 0);
      // The key count follows the sampling mode, t % 3: from 61 base keys, every key gives 61,
      // every second 60 / 2 + 1 = 31, every third 60 / 3 + 1 = 21.
      const int32_t keys = t % 3 == 0 ? 61 : (t % 3 == 1 ? 31 : 21);
      for (int32_t k = 0; k < keys; ++k) {
        if (track.positionType == 2) track.floatKeys.push_back({0.01f * float(k), 1.0f, 0.0f});
        if (track.positionType == 1) track.halfKeys.push_back({0x2000, 0x3C00, uint16_t(k)});
        // The key's size must match the rotation format: 4 bytes for format 0, 6 for format 2, 5
        // for formats 1 and 3.
        std::vector<uint8_t> key(track.rotationFormat == 2 ? 6 : (track.rotationFormat == 0 ? 4 : 5));
        // A repeatable pattern that wraps at 256: key 60, byte 0 of track 79 is 420 + 79 = 499,
        // stored as 243.
        for (size_t b = 0; b < key.size(); ++b) key[b] = uint8_t(k * 7 + int32_t(b) * 13 + t);
        track.rotationKeys.push_back(key);
      }
      m.tracks.push_back(track);
    }
    motions.push_back(m);
  }
  std::vector<std::string> names = JointNames();
  for (int i = kJoints; i < kTracks; ++i) names.push_back("Extra" + std::to_string(i));
  return fixtures::WriteMotionBlockTable(names, motions);
}

// The parts hold pointers to one another, so a fighter must stay at one address; the scene keeps
// each behind a unique_ptr.
struct Fighter {
  BenchSkeleton skeleton;
  Actor actor;
  std::unique_ptr<TasklMoG> lmog;
  std::unique_ptr<TaskIKTE> ikte;
  Fighter() {
    actor.skeletonModel = &skeleton;
    lmog = std::make_unique<TasklMoG>(&actor);
    skeleton.PostPoseUpdate();
    ikte = std::make_unique<TaskIKTE>(&actor, lmog.get());
    lmog->ikTask = ikte.get();
    StartChannelMotion(lmog.get(), 1, 0, 0, 0.0f);
    StartChannelMotionAt(lmog.get(), 1, 2, 0, 0, 3.0f);
    StartChannelMotionAt(lmog.get(), 2, 3, 0, 0, 5.0f);
    lmog->channels[1].weight.value = 0.5f;
    lmog->channels[2].weight.value = 0.3f;
    for (uint32_t c = 0; c < 4; ++c) {
      ikte->chains[c].rowB = {0.2f, 0.5f, 0.1f, 1.0f};
      ikte->chains[c].scalarB = 0.5f;
    }
  }
  ~Fighter() {
    // Users go before what they use: the limb task was given the blender, and the blender the
    // actor.
    ikte.reset();
    lmog.reset();
    actor.skeletonModel = nullptr;
  }
};

struct Scene {
  // Declared before the tables, which are attached to a view of these bytes, so it is destroyed
  // after them.
  std::vector<uint8_t> block = Motions();
  PackedRecordTables tables;
  std::unique_ptr<Fighter> fighters[2];
  Scene() {
    bench_support::EnsureMotionHeaps(40, 512);
    ConstructPackedRecordTables(&tables);
    AttachBlockTable(&tables, ByteView(block), 0);
    gPackedRecordTables = &tables;
    // The fighters come last because their constructors start motions by id, with no table passed
    // in.
    for (auto& f : fighters) f = std::make_unique<Fighter>();
  }
  ~Scene() { gPackedRecordTables = nullptr; }
};

void BM_LmogUpdateTwoFighters(benchmark::State& state) {
  // Built outside the timed loop, but again on each call the library makes while settling the
  // iteration count.
  Scene scene;
  for (auto _ : state) {
    for (auto& f : scene.fighters) {
      // Keep the three channels in play: rewind before the motions end.
      for (int c = 0; c < 3; ++c)
        if (f->lmog->channels[c].position > 100.0f) f->lmog->channels[c].position = 0.0f;
      // The rewind check comes first, so an update starts from a position of at most 100.
      UpdateTasklMoG(f->lmog.get());
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LmogUpdateTwoFighters);

void BM_IkSolveTwoFighters(benchmark::State& state) {
  Scene scene;
  // One untimed update poses both skeletons; the timed loop then repeats the solve without
  // blending again.
  for (auto& f : scene.fighters) UpdateTasklMoG(f->lmog.get());
  for (auto _ : state) {
    for (auto& f : scene.fighters) SolveIkteChains(f->ikte.get(), 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_IkSolveTwoFighters);

}  // namespace

BENCHMARK_MAIN();
