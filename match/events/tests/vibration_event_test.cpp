// The vibration gate: RequestActorVibration's tests in their order, the
// 'CVIB' task's presence, and the pad index of VibrateActorPad.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "match/actors/actor.h"
#include "match/events/events_data.h"
#include "match/events/task_cvib.h"
#include "match/task_tags.h"
#include "tools/fixtures/vibration_pack_writer.h"
#include "ui/input/vibration_module.h"

namespace {

// Sixteen one-step patterns, so that any pattern number below 16 starts.
inline void LoadTestVibrationPatterns() {
  // Every pattern holds the same single step, so the tests tell patterns apart by number alone.
  std::vector<fixtures::VibrationPatternSpec> patterns(16, fixtures::VibrationPatternSpec{1, {{1, 1}}});
  const std::vector<uint8_t> data = fixtures::WriteVibrationPatternData(patterns, true);
  LoadVibrationPatternData(data.data(), uint32_t(data.size()));
  InstallPendingVibrationData();
}

// The override turns the mute query into a plain field that a test can set; it starts at 0, so the
// actor is not muted.
class MutableActor : public Actor {
 public:
  int32_t IsVibrationMuted() override { return muted; }
  int32_t muted = 0;
};

// The constructor sets up the controllers, the patterns and the actor so that requests can pass,
// but adds no gate task. A test adds one with AddGate, then breaks one condition at a time and
// reads the outcome through Started.
class VibrationTest : public ::testing::Test {
 protected:
  VibrationTest() {
    GlobalTaskList = &holder_;
    // A word of 1 switches a controller on; one case below writes 0 to controller 2 to see the
    // request refused.
    for (uint32_t i = 0; i < kVibrationControllers; ++i) SetControllerWordA(i, 1);
    LoadTestVibrationPatterns();
    // This value is the controller number, which is why the tests look for the pattern in slot 2.
    actor_.slotStyle = 2;
    actor_.vibrationEnabled = 1;
    // The game statics outlive the fixture and some tests write these two words, so the values
    // found here are put back in the destructor.
    statics_ = GetGameStatics()->U32(kStaticsModeWordOffset);
    suspend_ = GetGameStatics()->U32(kStaticsSuspendWordOffset);
  }
  ~VibrationTest() override {
    // The list goes while the global pointer and the heaps still exist; the members are destroyed
    // only after this body has run.
    DeleteTaskList(&root_);
    GlobalTaskList = nullptr;
    gVibrationEnableWord = kVibrationEnableWord;
    GetGameStatics()->SetU32(kStaticsModeWordOffset, statics_);
    GetGameStatics()->SetU32(kStaticsSuspendWordOffset, suspend_);
  }
  // The gate is linked into the list that starts at `root_`, so the destructor frees it together
  // with the list unless a test has deleted it before.
  TaskCVIB* AddGate() {
    TaskCVIB* gate = ConstructTaskCVIB(AllocHeapBlock(sizeof(TaskCVIB), kAllocObject));
    GlobalTaskListAppend(gate);
    return gate;
  }
  // Gives the number of the pattern started on that slot, or -1 when none has started.
  int32_t Started(int32_t slot) const { return VibrationPatternOf(slot); }

  // Members are built from top to bottom and destroyed in reverse, so the heaps outlast everything
  // below them. `root_` must also stay above `holder_`, which is given its address.
  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
  VibrationService module_;
  TaskBase root_{0};
  GlobalTaskListHolder holder_{&root_};
  MutableActor actor_;
  uint32_t statics_ = 0, suspend_ = 0;
};

TEST_F(VibrationTest, ConstructionAndDeletion) {
  TaskCVIB* gate = AddGate();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->tag, kTagCVIB);
  // The payload points back at the gate itself. A null payload makes a request fail, as a case
  // further down shows.
  EXPECT_EQ(gate->payload, static_cast<TaskBase*>(gate));
  EXPECT_EQ(FindTaskByTag(GlobalTaskListFirst(), kTagCVIB), gate);
  DeleteTaskCVIB(gate, 1);
  // Deleting the gate also takes it out of the list, so the root has no successor left.
  EXPECT_EQ(root_.next, nullptr);
}

// The gate a scene set-up makes goes with the scene's list, and with it
// every further vibration.
TEST_F(VibrationTest, ANewGateGoesWithItsList) {
  TaskCVIB* gate = NewTaskCVIB();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->tag, kTagCVIB);
  GlobalTaskListAppend(gate);
  RequestActorVibration(&actor_, 12);
  EXPECT_EQ(Started(2), 12);
  DeleteTaskList(&root_);
  EXPECT_EQ(FindTaskByTag(GlobalTaskListFirst(), kTagCVIB), nullptr);
  RequestActorVibration(&actor_, 7);
  // Still 12: the request for 7 was refused, and deleting the list did not stop the pattern
  // already started.
  EXPECT_EQ(Started(2), 12);
}

TEST_F(VibrationTest, NothingVibratesWithoutTheGateTask) {
  RequestActorVibration(&actor_, 12);
  EXPECT_EQ(Started(2), -1);
  AddGate();
  RequestActorVibration(&actor_, 12);
  EXPECT_EQ(Started(2), 12);
  // A second request replaces the pattern.
  RequestActorVibration(&actor_, 0);
  EXPECT_EQ(Started(2), 0);
}

// Each failing test alone stops the request.
TEST_F(VibrationTest, EveryConditionStopsTheRequest) {
  TaskCVIB* gate = AddGate();
  // `set` breaks or changes one condition, and `reaches` tells whether pattern 5 should start all
  // the same. The lambdas capture nothing, so they convert to plain function pointers.
  struct Case {
    std::string name;
    void (*set)(VibrationTest*, MutableActor*, TaskCVIB*);
    bool reaches;
  };
  const Case cases[] = {
      {"all met", [](VibrationTest*, MutableActor*, TaskCVIB*) {}, true},
      {"enable word 0", [](VibrationTest*, MutableActor*, TaskCVIB*) { gVibrationEnableWord = 0; }, false},
      {"muted", [](VibrationTest*, MutableActor* a, TaskCVIB*) { a->muted = 1; }, false},
      {"mode 2 suspended",
       [](VibrationTest*, MutableActor*, TaskCVIB*) {
         // The suspend word counts only in mode 2: mode 2 with suspend 1 refuses, while mode 2
         // with suspend 0 and mode 3 with suspend 1 both let the request through.
         GetGameStatics()->SetU32(kStaticsModeWordOffset, 2);
         GetGameStatics()->SetU32(kStaticsSuspendWordOffset, 1);
       },
       false},
      {"mode 2 not suspended",
       [](VibrationTest*, MutableActor*, TaskCVIB*) { GetGameStatics()->SetU32(kStaticsModeWordOffset, 2); },
       true},
      {"suspended in mode 3",
       [](VibrationTest*, MutableActor*, TaskCVIB*) {
         GetGameStatics()->SetU32(kStaticsModeWordOffset, 3);
         GetGameStatics()->SetU32(kStaticsSuspendWordOffset, 1);
       },
       true},
      {"actor may not vibrate", [](VibrationTest*, MutableActor* a, TaskCVIB*) { a->vibrationEnabled = 0; },
       false},
      {"gate payload null", [](VibrationTest*, MutableActor*, TaskCVIB* g) { g->payload = nullptr; }, false},
      {"no controller", [](VibrationTest*, MutableActor* a, TaskCVIB*) { a->slotStyle = uint32_t(-1); },
       false},
      {"controller switched off", [](VibrationTest*, MutableActor*, TaskCVIB*) { SetControllerWordA(2, 0); },
       false},
  };
  for (const Case& c : cases) {
    // Without this stop, a 5 left over from an earlier passing case would look like a success in a
    // case that must refuse.
    StopAllVibration();
    c.set(this, &actor_, gate);
    RequestActorVibration(&actor_, 5);
    EXPECT_EQ(Started(2) == 5, c.reaches) << c.name;
    // Back to the state where every test passes.
    gVibrationEnableWord = kVibrationEnableWord;
    actor_.muted = 0;
    actor_.vibrationEnabled = 1;
    actor_.slotStyle = 2;
    gate->payload = static_cast<TaskBase*>(gate);
    SetControllerWordA(2, 1);
    // Both words go to 0 here, not to the saved values, so the next case starts outside mode 2.
    GetGameStatics()->SetU32(kStaticsModeWordOffset, 0);
    GetGameStatics()->SetU32(kStaticsSuspendWordOffset, 0);
  }
  RequestActorVibration(nullptr, 5);  // no actor: nothing, no crash
}

// The pad index: the actor's style word, with bit 3 when muted (outside the
// controllers); the gate's record is not read.
TEST_F(VibrationTest, VibrateActorPadUsesThePadIndex) {
  // No gate task exists in this test and a null one is passed, yet the pattern starts: unlike
  // RequestActorVibration, this call does not depend on the gate.
  VibrateActorPad(nullptr, &actor_, 7);
  EXPECT_EQ(Started(2), 7);
  // Style 2 with bit 3 set gives pad 10, which is no controller. Slot 2 therefore keeps 7, and the
  // loop checks that 8 did not land on another slot.
  actor_.muted = 1;
  VibrateActorPad(nullptr, &actor_, 8);
  EXPECT_EQ(Started(2), 7);
  for (int32_t slot = 0; slot < int32_t(kVibrationControllers); ++slot) {
    if (slot != 2) {
      EXPECT_EQ(Started(slot), -1) << slot;
    }
  }
  actor_.muted = 0;
  actor_.slotStyle = 9;  // outside 0..7: the input layer ignores it
  VibrateActorPad(nullptr, &actor_, 3);
  VibrateActorPad(nullptr, nullptr, 3);
}

}  // namespace
