// The scene phases' middle classes: the counters and the stage render
// parameter, the busy resource set, the control tasks by game mode, the
// renderer's ready word, the closing overlay by mode and sequence, and the
// unload's passes while and after the overlay runs.
#include "match/view/scene_phases.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/handle_groups.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_runs.h"
#include "match/actors/tests/actor_status_flags.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/flow_statics.h"
#include "match/scene_load_director.h"
#include "match/steps/front_end_overlay_port.h"
#include "match/task_tags.h"
#include "match/view/managed_object_host.h"
#include "render/render_hook.h"
#include "render/services/render_task_list.h"
#include "screens/manager/front_end_overlay_provider.h"
#include "screens/manager/overlay_anim.h"

namespace {

class ScenePhasesTest : public ::testing::Test {
 protected:
  ScenePhasesTest() {
    root_ = GameRoot{};
    gGameRoot = &root_;
    GlobalTaskList = &holder_;
    holder_.first = &listRoot_;
    GameModeWord = 0;
    // The unload phase reaches the overlay through its port, as in the game.
    SetFrontEndOverlayPort(FrontEndOverlayProvider());
  }
  ~ScenePhasesTest() override {
    SetFrontEndOverlayPort(nullptr);
    DeleteTaskList(&listRoot_);
    GlobalTaskList = nullptr;
    gOverlayAnim = nullptr;
    gResourceSetBusy = 0;
    gRenderReadyObject = nullptr;
    GameModeWord = 0;
    for (Actor*& a : ActorPoolTable) a = nullptr;
    gGameRoot = nullptr;
  }
  int32_t CountTasks(uint32_t tag) {
    int32_t n = 0;
    for (TaskBase* m = listRoot_.next; m != nullptr; m = m->next) n += m->tag == tag;
    return n;
  }
  // An overlay the test moves through its states by hand.
  OverlayAnim* MakeOverlay(int32_t state) {
    overlay_ = std::make_unique<OverlayAnim>(30, 92, 0);
    overlay_->ManagerFramePart::enabled = 0;
    overlay_->state = state;
    gOverlayAnim = overlay_.get();
    return overlay_.get();
  }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20};
  GameRoot root_{};
  GlobalTaskListHolder holder_;
  TaskBase listRoot_{0u};
  std::unique_ptr<OverlayAnim> overlay_;
};

TEST_F(ScenePhasesTest, TheCountersAndTheStageRenderObject) {
  StageObject stage;
  StageObject* saved = gStageObject;
  gStageObject = &stage;
  ClockHoldWord = 5;
  FightTickWord = 77;
  SceneLoadPhase phase;
  EXPECT_EQ(phase.baseWord, 0u);
  EXPECT_EQ(phase.ResetMatchCounters(), 1);
  EXPECT_EQ(ClockHoldWord, 0u);
  EXPECT_EQ(FightTickWord.load(), 0);
  EXPECT_EQ(stage.resets, 1u);
  EXPECT_EQ(stage.resetValue, 0);
  // The stage render object is the render task list, its job in group 42.
  RenderTaskList* list = gRenderTaskList.load();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->job, nullptr);
  EXPECT_EQ(list->job->group, 42);
  EXPECT_NE(gRenderTaskRequest.load(), nullptr);
  EXPECT_NE(gRenderTaskSync.load(), nullptr);
  DestroyRenderTaskList();
  gStageObject = saved;
}

TEST_F(ScenePhasesTest, TheBusyResourceSetIsNotScanned) {
  SceneLoadPhase phase;
  const uint32_t scans = gRegistryTableScans;
  EXPECT_EQ(phase.ScanBootTableA(), 1);
  EXPECT_EQ(gRegistryTableScans, scans + 1);
  gResourceSetBusy = 1;
  EXPECT_EQ(phase.ScanBootTableB(), 0);
  gResourceSetBusy = 0;
  EXPECT_EQ(phase.ScanBootTableB(), AllSlotsReady());
}

TEST_F(ScenePhasesTest, GameModeFiveAddsOnlyTheDistanceTable) {
  SceneLoadPhase phase;
  GameModeWord = 5;
  EXPECT_EQ(phase.PrepareSceneSystems(), 1);
  EXPECT_EQ(CountTasks(kTagCKyo), 1);
  EXPECT_EQ(CountTasks(kTagACTL), 0);
  EXPECT_EQ(CountTasks(kTagRCTL), 0);
  GameModeWord = 0;
  EXPECT_EQ(phase.PrepareSceneSystems(), 1);
  EXPECT_EQ(CountTasks(kTagCKyo), 2);
  EXPECT_EQ(CountTasks(kTagACTL), 1);
  EXPECT_EQ(CountTasks(kTagRCTL), 1);
  // The attack test is made only when missing; the others are added anew.
  phase.PrepareSceneSystems();
  EXPECT_EQ(CountTasks(kTagACTL), 1);
  EXPECT_EQ(CountTasks(kTagRCTL), 2);
}

TEST_F(ScenePhasesTest, TheSlotsWaitForTheRenderer) {
  SceneLoadPhase phase;
  RenderReadyObject ready;
  gRenderReadyObject = &ready;
  EXPECT_EQ(IsRenderReady(), 0u);
  EXPECT_EQ(phase.SceneSlotsReady(), 0);
  ready.ready = 1;
  EXPECT_EQ(IsRenderReady(), 1u);
  gRenderReadyObject = nullptr;
  EXPECT_EQ(IsRenderReady(), 1u);  // no render side to wait for
}

TEST_F(ScenePhasesTest, TheClosingOverlayDependsOnModeAndSequence) {
  struct Case {
    uint32_t mode;
    uint32_t sequence;
    bool starts;
  };
  const Case cases[] = {{0, 0, true}, {7, 0, false}, {0, 8, false}, {6, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.sequence);
    OverlayAnim* overlay = MakeOverlay(0);
    GameModeWord = c.mode;
    GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, c.sequence);
    SceneUnloadPhase phase;
    EXPECT_EQ(phase.StartUnloadOverlay(), 1);
    EXPECT_EQ(overlay->state != OverlayAnim::kOverlayIdle, c.starts);
  }
}

TEST_F(ScenePhasesTest, TheUnloadWaitsForTheOverlayThenPassesFourTimes) {
  Actor pooled;
  pooled.statusRecord = StatusFlags(1, 2, 3, 4);
  pooled.actorPoolWord = 9;
  ActorPoolTable[3] = &pooled;
  StageRenderFlags.words[0] = 1;
  OverlayAnim* overlay = MakeOverlay(3);
  SceneUnloadPhase phase;
  EXPECT_EQ(phase.countdown, 3);
  EXPECT_EQ(phase.StopSceneRendering(), 0);
  EXPECT_EQ(phase.countdown, 3);
  EXPECT_EQ(StageRenderFlags.words[0], 1u);
  EXPECT_EQ(pooled.actorPoolWord, 9u);
  overlay->state = OverlayAnim::kOverlayCovering;  // ended
  const uint32_t marks = gHandleGroupMarks.calls.load();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(phase.StopSceneRendering(), 0) << i;
  EXPECT_EQ(phase.StopSceneRendering(), 1);
  EXPECT_EQ(gHandleGroupMarks.calls.load(), marks + 4);
  EXPECT_EQ(gHandleGroupMarks.value.load(), 1u);
  EXPECT_EQ(StageRenderFlags.words[0], 0u);
  EXPECT_EQ(pooled.statusRecord.recordPresent, 0u);
  EXPECT_EQ(pooled.statusRecord.DrawFlagD, 0u);
  EXPECT_EQ(pooled.statusRecord.bodyPresent, 2u);
  EXPECT_EQ(pooled.actorPoolWord, 0u);
  // Without an overlay nothing is waited for.
  gOverlayAnim = nullptr;
  SceneUnloadPhase other;
  EXPECT_EQ(other.StopSceneRendering(), 0);
  EXPECT_EQ(other.countdown, 2);
}

// The unload phase sees the overlay only through its port: a fake port
// hears the start and makes the unload wait while it plays.
class FakeOverlayPort : public FrontEndOverlayPort {
 public:
  void StartOverlay(int32_t jobGroup, int32_t kind) override { starts.emplace_back(jobGroup, kind); }
  uint32_t IsOverlayActive() override { return active; }
  uint32_t IsOverlayEnded() override { return ended; }
  std::vector<std::pair<int32_t, int32_t>> starts;
  uint32_t active = 1;
  uint32_t ended = 0;
};

TEST_F(ScenePhasesTest, TheOverlayIsReachedThroughItsPort) {
  FakeOverlayPort fake;
  SetFrontEndOverlayPort(&fake);
  GameModeWord = 0;
  GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, 0);
  SceneUnloadPhase phase;
  EXPECT_EQ(phase.StartUnloadOverlay(), 1);
  EXPECT_EQ(fake.starts, (std::vector<std::pair<int32_t, int32_t>>{{89, 1}}));
  EXPECT_EQ(phase.StopSceneRendering(), 0);
  EXPECT_EQ(phase.countdown, 3);  // held while the overlay plays
  fake.ended = 1;
  EXPECT_EQ(phase.StopSceneRendering(), 0);
  EXPECT_EQ(phase.countdown, 2);
  // With no port there is no overlay: nothing starts, nothing holds.
  SetFrontEndOverlayPort(nullptr);
  EXPECT_FALSE(FrontEndOverlayPortInstalled());
  SceneUnloadPhase alone;
  EXPECT_EQ(alone.StartUnloadOverlay(), 1);
  EXPECT_EQ(alone.StopSceneRendering(), 0);
  EXPECT_EQ(alone.countdown, 2);
  EXPECT_EQ(fake.starts.size(), 1u);
}

TEST_F(ScenePhasesTest, TheUnloadStopsTheViewDirector) {
  ManagedObjectHost* director = CreateManagedObjectHost();
  ASSERT_NE(director, nullptr);
  director->enabled = 1;
  SceneUnloadPhase phase;
  phase.StopSceneRendering();
  EXPECT_EQ(director->enabled.load(), 0u);
  DestroyManagedObjectHostSingleton();
  auto* made = NewHeapObject<SceneUnloadPhase>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(DeleteSceneUnloadPhase(made, 1), made);
}

}  // namespace
