// Doubles and heaps for the tests of the actors and the fighter code.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/motion/task_lmog.h"
#include "render/models/skeleton_model.h"

namespace fighter_test {

// A skeleton model with named bones; bone i's world matrix is the identity
// with its translation row at (i, 10 * i, 100 * i).
class NamedBoneModel : public SkeletonModel {
 public:
  explicit NamedBoneModel(std::vector<std::string> names) : names_(std::move(names)), world_(names_.size()) {
    for (size_t i = 0; i < world_.size(); ++i) {
      MatrixIdentity(&world_[i]);
      world_[i].at(3, 0) = float(i);
      world_[i].at(3, 1) = 10.0f * float(i);
      world_[i].at(3, 2) = 100.0f * float(i);
    }
    worldMatrices = world_.data();
  }
  int32_t FindBoneByName(const char* name) override {
    ++lookups;
    for (size_t i = 0; i < names_.size(); ++i)
      if (name != nullptr && names_[i] == name) return int32_t(i);
    return answerForUnknown;
  }
  int32_t BoneCount() override { return int32_t(names_.size()); }

  int32_t answerForUnknown = -1;
  int lookups = 0;

 private:
  std::vector<std::string> names_;
  std::vector<Matrix4> world_;
};

// An 'lMoG' task that records the requests it hears.
class RecordingLmog : public TasklMoG {
 public:
  explicit RecordingLmog(Actor* actor) : TasklMoG(actor) {}
  struct Heard {
    uint32_t requestWord, subState, param;
    float time;
  };
  void SolveStep(uint32_t requestWord, uint32_t subState, uint32_t param, float time) override {
    heard.push_back({requestWord, subState, param, time});
  }
  std::vector<Heard> heard;
};

// An actor that counts its action notifications and frame updates.
class CountingActor : public Actor {
 public:
  using Actor::Actor;
  void OnActionRequested() override { ++notified; }
  void FrameUpdate(int32_t argument) override {
    ++frames;
    lastFrameArgument = argument;
  }
  int notified = 0;
  int frames = 0;
  int32_t lastFrameArgument = -1;
};

// Fresh engine heaps for each test (heap 0 current, allocation by units),
// and an empty actor table before and after.
class FighterTest : public ::testing::Test {
 protected:
  FighterTest() { ClearActorTable(); }
  ~FighterTest() override { ClearActorTable(); }
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
};

}  // namespace fighter_test
