#include <gtest/gtest.h>

#include <memory>

#include "engine/boot/facade_objects.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/camera/camera_object.h"
#include "match/cmif/task_cmwo.h"
#include "match/collision/task_rctl.h"
#include "match/fighter/task_actl.h"
#include "match/flow_statics.h"
#include "match/match_sequence.h"
#include "match/motion/element_set_record.h"
#include "match/motion/match_setup_job.h"
#include "match/motion/motion_slot_tables.h"
#include "match/motion/task_list_anchors.h"
#include "match/scene_view_object.h"
#include "match/stage/play_area_tracker.h"
#include "match/task_tags.h"
#include "match/view/managed_object_host.h"
#include "match/view/scene_phases.h"
#include "render/services/render_service_list.h"
#include "render/services/screen_effect_service.h"

namespace {

class SetupJobTest : public ::testing::Test {
 protected:
  SetupJobTest() {
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    GetGameStatics()->Zero();
    ResetFlowStatics();
  }
  ~SetupJobTest() override {
    DestroyCurrentSequencePart();
    DeleteRenderServiceList();
    gFacadeObjectA = nullptr;
    gFacadeObjectB = nullptr;
    DestroyManagedObjectHostSingleton();
    playAreaTracker = nullptr;
    gGameRoot = nullptr;
    ResetFlowStatics();
  }
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
  std::unique_ptr<GameRoot> root_;
};

// The set-up job makes facade objects A and B, the scene view object and
// the simulation object, and finishes; in game mode 2 it installs no
// factory.
TEST_F(SetupJobTest, TheSetUpMakesTheScenesObjects) {
  MatchListSlotA = MatchListSlotB = nullptr;
  GameModeWord = 2;
  MatchSetupJob* job = ConstructMatchSetupJob(AllocHeapBlock(sizeof(MatchSetupJob), kAllocObject));
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->Step(), kSceneJobFinished);
  EXPECT_NE(gFacadeObjectA, nullptr);
  EXPECT_NE(gFacadeObjectB, nullptr);
  ManagedObjectHost* views = gCameraManager;
  EXPECT_NE(views, nullptr);
  // A director already there is the scene's view manager.
  CreateSceneViewObject();
  EXPECT_EQ(gCameraManager, views);
  ASSERT_NE(playAreaTracker, nullptr);
  DeletePlayAreaTracker(playAreaTracker, 1);
  DeleteMatchSetupJob(job, 1);
  EXPECT_EQ(CreateMatchJob(nullptr, 3), nullptr);
}

// The director the last match left is made new by the next set-up: the
// scene's unload switched its frame handler off and the match turned its
// view and locked its selection, and the next match's views start from the
// construction's values with the handler running, nothing of the last
// match's sources kept.
TEST_F(SetupJobTest, TheNextSetUpStartsTheDirectorTheLastMatchLeftAsANewOne) {
  MatchListSlotA = MatchListSlotB = nullptr;
  GameModeWord = 2;
  CreateSceneViewObject();
  ManagedObjectHost* views = gCameraManager;
  ASSERT_NE(views, nullptr);
  const uint32_t descriptor[2] = {1, 1};
  SetupManagedObjectHost(views, descriptor);
  CameraObject* source = NewHeapObject<CameraObject>();
  ASSERT_EQ(AddViewSource(views, 1, source, 2), 1u);
  views->enabled = 0;
  views->viewHeading = 1.5f;
  views->headingSourceKey = 1;
  views->headingLocked = 1;
  views->selectionLocked = 1;
  views->sideCheckWord = 1;
  views->overrideActive = 1;
  views->viewMatrix.at(3, 2) = 700.0f;
  CreateSceneViewObject();
  ASSERT_EQ(gCameraManager, views);
  EXPECT_EQ(views->enabled.load(), 1u);
  EXPECT_EQ(views->viewSources.count, 0u);
  EXPECT_EQ(views->currentSource, nullptr);
  EXPECT_EQ(views->viewHeading, 0.0f);
  EXPECT_EQ(views->headingSourceKey, -1);
  EXPECT_EQ(views->headingLocked, 0u);
  EXPECT_EQ(views->selectionLocked, 0u);
  EXPECT_EQ(views->sideCheckWord, 0u);
  EXPECT_EQ(views->overrideActive, 0u);
  EXPECT_EQ(views->viewMatrix.at(3, 2), 0.0f);
  // The next scene's cameras are taken and selected again.
  SetupManagedObjectHost(views, descriptor);
  CameraObject* next = NewHeapObject<CameraObject>();
  ASSERT_EQ(AddViewSource(views, 1, next, 2), 1u);
  views->ReselectViewSource();
  EXPECT_EQ(views->currentSource, next);
}

// The set-up makes the match's render service list with both rendering
// services; as each exists once at a time, a list already there is kept.
TEST_F(SetupJobTest, TheSetUpMakesTheRenderServiceListOnce) {
  MatchListSlotA = MatchListSlotB = nullptr;
  GameModeWord = 2;
  ASSERT_EQ(gRenderServiceList, nullptr);
  MatchSetupJob job;
  RunMatchSetup(&job);
  RenderServiceList* list = gRenderServiceList;
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list->viewPass, nullptr);
  ASSERT_NE(list->screenEffects, nullptr);
  EXPECT_EQ(ScreenEffectServiceInstance.load(), list->screenEffects);
  if (playAreaTracker != nullptr) DeletePlayAreaTracker(playAreaTracker, 1);
  MatchSetupJob again;
  RunMatchSetup(&again);
  EXPECT_EQ(gRenderServiceList, list);
  EXPECT_EQ(ScreenEffectServiceInstance.load(), list->screenEffects);
  if (playAreaTracker != nullptr) DeletePlayAreaTracker(playAreaTracker, 1);
  DeleteRenderServiceList();
  EXPECT_EQ(gRenderServiceList, nullptr);
  EXPECT_EQ(ScreenEffectServiceInstance.load(), nullptr);
}

// The match set-up makes the game's one scene task list with the fade and
// vibration tasks; the scene systems the bout prepares (the attack test, the
// collision pass, the distance table) and the computer control's 'CMWO' task
// join it, and the end of the match deletes it with all of them.
TEST_F(SetupJobTest, TheSetUpMakesTheSceneTaskListThatTheMatchSystemsJoinAndTheMatchEndDeletes) {
  MatchListSlotA = &gSceneTaskList.first;
  MatchListSlotB = nullptr;
  GlobalTaskList = &gSceneTaskList;
  GameModeWord = 1;
  MatchSetupJob* job = ConstructMatchSetupJob(AllocHeapBlock(sizeof(MatchSetupJob), kAllocObject));
  ASSERT_NE(job, nullptr);
  job->Step();
  ASSERT_NE(GlobalTaskListFirst(), nullptr);
  EXPECT_NE(FindGlobalTask(kTagFADE), nullptr);
  EXPECT_NE(FindGlobalTask(kTagCVIB), nullptr);
  EXPECT_EQ(GetTaskACTL(), nullptr);
  EXPECT_EQ(GetTaskRCTL(), nullptr);
  SceneLoadPhase phase;
  EXPECT_EQ(phase.PrepareSceneSystems(), 1);
  EXPECT_NE(GetTaskACTL(), nullptr);
  EXPECT_NE(GetTaskRCTL(), nullptr);
  EXPECT_NE(FindGlobalTask(kTagCKyo), nullptr);
  TaskCMWO* cmwo = CreateTaskCMWO();
  ASSERT_NE(cmwo, nullptr);
  EXPECT_EQ(GetCmwoPayload(), cmwo);
  DeleteMatchSetupJob(job, 1);
  if (playAreaTracker != nullptr) DeletePlayAreaTracker(playAreaTracker, 1);

  void* memory = AllocHeapBlock(sizeof(FightSceneSequence), kAllocObject);
  ASSERT_NE(memory, nullptr);
  CreateFightSceneSequence(memory);
  FightSceneDeletingDestructor(static_cast<FightSceneSequence*>(memory), 1);
  EXPECT_EQ(gSceneTaskList.first, nullptr);
  EXPECT_EQ(GetTaskACTL(), nullptr);
  EXPECT_EQ(GetCmwoPayload(), nullptr);
  MatchListSlotA = nullptr;
}

// The restart brings the saved slots back, zeroes the result area and sets
// both winner bytes to 0xFF, though the zeroed area holds them; the save
// copies the slots the other way. Both start the sequence in the match's
// layout with the start word 0.
TEST_F(SetupJobTest, TheSequenceStartsSaveAndRestoreTheSlots) {
  SlotData* first = GetRootSlot(0);
  SlotData* saved = GetEntryB(GetRootTable(), 0);
  first[0].SetU8(0, 11);
  first[kRootSlotCount - 1].SetU8(3, 22);
  SharedFrameCountdown = 30;
  SaveRootSlotAndStartFightScene();
  EXPECT_EQ(saved[0].U8(0), 11);
  EXPECT_EQ(saved[kRootSlotCount - 1].U8(3), 22);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), kMatchMemoryLayout);
  EXPECT_EQ(SharedFrameCountdown, 0);
  DestroyCurrentSequencePart();
  first[0].SetU8(0, 99);
  GetGameStatics()->Fill(GameStaticsLayout::kMatchRecord, GameStaticsLayout::kMatchRecordSize, 0x5A);
  GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, 1);
  SharedFrameCountdown = 30;
  RestoreRootSlotAndStartFightScene();
  EXPECT_EQ(first[0].U8(0), 11);
  const GameStatics* statics = GetGameStatics();
  for (size_t k = 0; k < GameStaticsLayout::kMatchRecordSize; ++k) {
    const size_t at = GameStaticsLayout::kMatchRecord + k;
    const uint8_t expected = at == kStaticsWinnerByteA || at == kStaticsWinnerByteB ? 0xFF : 0;
    ASSERT_EQ(statics->U8(at), expected) << k;
  }
  EXPECT_EQ(statics->U32(GameStaticsLayout::kMemoryLayoutWord), kMatchMemoryLayout);
  EXPECT_EQ(SharedFrameCountdown, 0);
  EXPECT_NE(CurrentSequencePart, nullptr);
}

struct Latched {
  uint32_t latchWord = 1;
};
int gViewSteps = 0;

// The view manager steps twice, when it exists, and the latch word clears
// either way.
TEST(SlotRecords, TheViewManagerStepsTwice) {
  // A view source that counts the director's frame runs.
  class CountingSource : public CameraObject {
   public:
    void RunFrame() override { ++gViewSteps; }
  };
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  gViewSteps = 0;
  Latched latched;
  ASSERT_EQ(gCameraManager, nullptr);
  StepSceneViewTwice(&latched);
  EXPECT_EQ(latched.latchWord, 0u);
  ManagedObjectHost* views = CreateManagedObjectHost();
  ASSERT_NE(views, nullptr);
  uint32_t descriptor[2];
  InitSetupDescriptor(descriptor);
  SetupManagedObjectHost(views, descriptor);
  auto* source = NewHeapObject<CountingSource>();
  ASSERT_EQ(AddViewSource(views, 1, source, 0), 1u);
  latched.latchWord = 1;
  StepSceneViewTwice(&latched);
  EXPECT_EQ(gViewSteps, 2);
  EXPECT_EQ(latched.latchWord, 0u);
  StepSceneViewTwice(static_cast<Latched*>(nullptr));
  EXPECT_EQ(gViewSteps, 4);
  DestroyManagedObjectHostSingleton();  // deletes the source with it
  EXPECT_EQ(gCameraManager, nullptr);
}

class Counted : public SlotRecordFirst {
 public:
  int32_t IsBusy() override { return busy; }
  int32_t Run() override { return 10; }
  int32_t RunSecond() override { return 11; }
  int32_t busy = 0;
};
class CountedB : public SlotRecordSecond {
 public:
  int32_t Run() override { return 20; }
  int32_t RunSecond() override { return 21; }
};

// A slot with its flag set runs its first-kind record (0 while busy), else
// its second-kind record; slots outside the table answer 0.
TEST(SlotRecords, TheFlagPicksTheRecordKind) {
  Counted a0, a1;
  CountedB b0, b1;
  SlotRecordFirst* first[2] = {&a0, &a1};
  SlotRecordSecond* second[2] = {&b0, &b1};
  uint32_t flags[2] = {1, 0};
  TwoKindSlotTable table{0, first, second, flags, 2};
  EXPECT_EQ(RunSlotRecord(&table, 0), 10);
  EXPECT_EQ(RunSlotRecordSecond(&table, 0), 11);
  EXPECT_EQ(RunSlotRecord(&table, 1), 20);
  EXPECT_EQ(RunSlotRecordSecond(&table, 1), 21);
  a0.busy = 1;
  EXPECT_EQ(RunSlotRecord(&table, 0), 0);
  EXPECT_EQ(RunSlotRecordSecond(&table, 0), 11);  // the second operation asks no busy test
  for (int32_t i : {-1, 2, 1000}) {
    EXPECT_EQ(RunSlotRecord(&table, i), 0);
    EXPECT_EQ(RunSlotRecordSecond(&table, i), 0);
  }
  EXPECT_EQ(RunSlotRecord(nullptr, 0), 0);
}

// TryTakeOneShot twice answers 1, then 0; ClearOneShotWord opens it again.
TEST(OneShot, TakeTwiceThenClear) {
  struct Holder {
    uint32_t oneShotWord = 0;
  } holder;
  EXPECT_EQ(TryTakeOneShot(&holder), 1);
  EXPECT_EQ(TryTakeOneShot(&holder), 0);
  ClearOneShotWord(&holder);
  EXPECT_EQ(holder.oneShotWord, 0u);
  EXPECT_EQ(TryTakeOneShot(static_cast<Holder*>(nullptr)), 0);
}

// The copy takes every field, the references included.
TEST(ElementSetEntries, CopyTakesEveryField) {
  Matrix4 m;
  Vector4 v{};
  uint16_t f = 0;
  ElementSetEntry src;
  src.matrixRef = &m;
  src.vectorRef = &v;
  src.flagRef = &f;
  src.slot = 7;
  src.flagBytes[1] = 3;
  src.yaw = 1.25f;
  src.offset = {1.0f, 2.0f, 3.0f, 4.0f};
  ElementSetEntry dst;
  CopyElementSetEntry(&dst, &src);
  EXPECT_EQ(dst.matrixRef, &m);
  EXPECT_EQ(dst.vectorRef, &v);
  EXPECT_EQ(dst.flagRef, &f);
  EXPECT_EQ(dst.slot, 7);
  EXPECT_EQ(dst.flagBytes[1], 3);
  EXPECT_EQ(dst.yaw, 1.25f);
  EXPECT_EQ(dst.offset.w, 4.0f);
}

}  // namespace
