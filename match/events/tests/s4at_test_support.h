// An actor with the tasks the 'S4AT' event operations reach, for the tests of
// the receiver, its runner and its operations.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/match_builder.h"
#include "match/events/task_s4at.h"
#include "match/match_scene_data.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"
#include "tools/fixtures/s4at_event_writer.h"

namespace s4at_test {

// A task that counts its per-frame visits (stands for 'SATK', 'CATA', the
// `taskListD` anchor).
class CountingTask : public TaskBase {
 public:
  explicit CountingTask(uint32_t tag) : TaskBase(tag) {}
  void Visit() override { ++visits; }
  int visits = 0;
};

// A fighter with a task root holding an 'MCTL' task, and the receiver made
// the way the builders make it (CreateS4atTask, kind 1).
class S4atTest : public ::testing::Test {
 protected:
  S4atTest() {
    ClearActorTable();
    mctl_ = ConstructTaskMCTL(AllocHeapBlock(sizeof(TaskMCTL), kAllocObject), &actor_, nullptr);
    TaskInsertByOrder(&actor_.taskRoot, mctl_, 10);
    actor_.motionControl = mctl_;
    actor_.tableIndex = 0;
    task_ = CreateS4atTask(&actor_, 1);
  }
  ~S4atTest() override { ClearActorTable(); }

  // Adds a task made on the heap to the actor's task root.
  template <typename T, typename... Args>
  T* AddToRoot(uint32_t order, Args&&... args) {
    T* t = NewHeapObject<T>(std::forward<Args>(args)...);
    TaskInsertByOrder(&actor_.taskRoot, t, order);
    return t;
  }

  // Runs one record through the receiver's own operation for its opcode.
  int32_t RunRecord(const fixtures::S4atEventSpec& record) {
    const auto bytes = fixtures::WriteS4atEvent(record);
    return task_->RunS4atEvents(int32_t(bytes.size()), bytes.data(), kS4atRecordLengths.data(), -1, 1);
  }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20};
  Actor actor_;
  TaskMCTL* mctl_ = nullptr;
  TaskS4AT* task_ = nullptr;
};

}  // namespace s4at_test
