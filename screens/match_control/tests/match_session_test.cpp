// The match session over frames: the bring-up of the sequence, the scene
// handler's preparation with and without the staged intro, the placement's
// timing with two fighters, the hold of every frame (what MatchHoldWord and
// the controllers' vibration words show), the take-down by exit code and
// the bounded wait for the fighters' 'CMIF' tasks.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>

#include "engine/boot/facade_objects.h"
#include "engine/core/global_task_list.h"
#include "engine/core/log.h"
#include "engine/core/task_list.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource_table.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/stage/task_spds.h"
#include "match/camera/fixed_shot_camera.h"
#include "match/camera/match_camera_data.h"
#include "match/match_sequence.h"
#include "match/motion/match_setup_job.h"
#include "match/motion/sequence_part.h"
#include "match/motion/task_list_anchors.h"
#include "match/ring/front_end_link.h"
#include "match/stage/play_area_tracker.h"
#include "match/steps/in_game_flow_port.h"
#include "match/task_tags.h"
#include "match/view/managed_object_host.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/scene/scene_effect_settings.h"
#include "render/services/match_render_words.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/render_service_list.h"
#include "render/services/screen_effect_service.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/request_hub.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/menu_panels.h"
#include "screens/match_control/tests/match_test_support.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"

namespace mt = match_data;

namespace {

// The preparation's phases, one frame each, until it is finished (its
// neighbours are not installed here, so none of them is waited for).
void RunServicePhasesToTheEnd() {
  for (int frame = 0; frame < 16 && MatchPreparationProgress() != 9; ++frame)
    gServicePhaseHandler->OnFrameStart();
}

// The in-game flow as the session reaches it through the match's port: one
// is there (an opaque token; nothing reads it), and it counts the hold's
// notices.
class HeardFlow final : public InGameFlowPort {
 public:
  InGameFlowTask* Current() override { return reinterpret_cast<InGameFlowTask*>(this); }
  void NotifyHold(InGameFlowTask*) override { ++holds; }
  int32_t holds = 0;
};

class MatchSessionTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    CreateServicePhaseHandler();
  }
  void TearDown() override {
    RestoreListSlotsAndTheLog();
    if (matchSession_ != nullptr) DeleteMatchSessionSequence(matchSession_, 1);
    matchSession_ = nullptr;
    if (handler_ != nullptr) DestroyMatchSceneHandler(handler_, 1);
    handler_ = nullptr;
    DestroyCurrentSequencePart();
    DeleteRenderServiceList();
    for (int32_t k = 0; k < kActorTableSize; ++k) SetActorTableEntry(k, nullptr);
    SetInGameFlowPort(nullptr);
    DestroyServicePhaseHandlerSingleton();
    MatchFixture::TearDown();
  }

  // A current sequence part, as the scene's preparation makes one.
  void MakeSequencePart() {
    SequencePartParams params;
    InitSequenceParts(&params);
    void* memory = AllocHeapBlock(uint32_t(sizeof(SequencePart)), kAllocObject);
    ASSERT_NE(ConstructSequencePart(memory, params), nullptr);
  }

  void MakeHandler() {
    handler_ = NewHeapObject<MatchSceneHandler>();
    ASSERT_NE(handler_, nullptr);
    AttachSceneHandler(gMatchMenuControl, handler_);
  }

  // Every controller's vibration word, or -1 when they differ.
  int32_t VibrationWords() const {
    const int32_t first = gVibrationState.enabled[0];
    for (int32_t i = 1; i < 8; ++i)
      if (gVibrationState.enabled[i] != first) return -1;
    return first;
  }

  // The set-up's two scene list slots point at the test's own words while
  // the test runs; the engine log is also written into `lines_`.
  void UseOwnListSlotsAndCaptureTheLog() {
    savedSlotA_ = MatchListSlotA;
    savedSlotB_ = MatchListSlotB;
    MatchListSlotA = &listA_;
    MatchListSlotB = &listB_;
    sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
    EngineLog().sinks().push_back(sink_);
    savedLevel_ = EngineLog().level();
    EngineLog().set_level(spdlog::level::debug);
  }
  void RestoreListSlotsAndTheLog() {
    if (sink_ == nullptr) return;
    sink_ = nullptr;
    MatchListSlotA = savedSlotA_;
    MatchListSlotB = savedSlotB_;
    EngineLog().set_level(savedLevel_);
    EngineLog().sinks().pop_back();
  }

  MatchSessionSequence* matchSession_ = nullptr;
  TaskBase* listA_ = nullptr;
  TaskBase* listB_ = nullptr;
  TaskBase** savedSlotA_ = nullptr;
  TaskBase** savedSlotB_ = nullptr;
  std::ostringstream lines_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
  spdlog::level::level_enum savedLevel_ = spdlog::level::info;

 public:
  MatchSceneHandler* handler_ = nullptr;
};

TEST_F(MatchSessionTest, TheSequenceBuildsTheMenuAndThenTheSceneHandler) {
  matchSession_ =
      CreateMatchSessionSequence(AllocHeapBlock(uint32_t(sizeof(MatchSessionSequence)), kAllocObject));
  ASSERT_NE(matchSession_, nullptr);
  EXPECT_EQ(CurrentSequenceId(), kMatchSessionSequenceId);
  EXPECT_EQ(matchSession_->setupStep, MatchSessionSequence::SetupStep::kCreateRoot);
  EXPECT_EQ(matchSession_->waitForLoaders, 1);
  EnsureHmclRoot(2);
  ASSERT_NE(gHmclRoot, nullptr);
  RunSetupStep(matchSession_);
  EXPECT_EQ(matchSession_->setupStep, MatchSessionSequence::SetupStep::kAwaitRoot);
  // The root and display slot 0 must be ready.
  RunSetupStep(matchSession_);
  EXPECT_EQ(matchSession_->setupStep, MatchSessionSequence::SetupStep::kAwaitRoot);
  gHmclRoot->phase = HmclRootBase::kRootRunning;
  CreateDisplaySlotHub(44);
  gDisplaySlotHub->slotTable[0]->built = 1;
  gDisplaySlotHub->slotObject[0]->loadedFlag = 1;
  RunSetupStep(matchSession_);
  EXPECT_EQ(matchSession_->setupStep, MatchSessionSequence::SetupStep::kMakeMenu);
  RunSetupStep(matchSession_);
  ASSERT_NE(gMatchMenuControl, nullptr);
  EXPECT_EQ(matchSession_->setupStep, MatchSessionSequence::SetupStep::kMakeSceneHandler);
  RunSetupStep(matchSession_);
  EXPECT_EQ(matchSession_->setupStep, MatchSessionSequence::SetupStep::kDone);
  ASSERT_NE(matchSession_->sceneHandler, nullptr);
  EXPECT_EQ(gMatchMenuControl->sceneHandler, matchSession_->sceneHandler);
  EXPECT_EQ(gMatchMenuControl->presenter->sceneHandler, matchSession_->sceneHandler);
  // Without an exit code the end check never takes the match down.
  for (int32_t i = 0; i < 5; ++i) RunEndCheck(matchSession_);
  EXPECT_EQ(matchSession_->endPhase, MatchSessionSequence::EndPhase::kStartTransition);
  EXPECT_EQ(CurrentSequenceId(), kMatchSessionSequenceId);
}

TEST_F(MatchSessionTest, AMenuThatCannotBeHadKeepsTheBringUpInItsStep) {
  matchSession_ =
      CreateMatchSessionSequence(AllocHeapBlock(uint32_t(sizeof(MatchSessionSequence)), kAllocObject));
  matchSession_->setupStep = MatchSessionSequence::SetupStep::kMakeMenu;
  std::vector<void*> held;
  {
    ScopedThreadHeap onHeapZero(0);
    for (uint32_t size : {65536u, 4096u, 256u, 16u})
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
    RunSetupStep(matchSession_);
  }
  EXPECT_EQ(gMatchMenuControl, nullptr);
  EXPECT_EQ(matchSession_->setupStep, MatchSessionSequence::SetupStep::kMakeMenu);
  for (void* block : held) HeapFree(block, kAllocPlain);
  RunSetupStep(matchSession_);
  EXPECT_NE(gMatchMenuControl, nullptr);
  EXPECT_EQ(matchSession_->setupStep, MatchSessionSequence::SetupStep::kMakeSceneHandler);
}

// A network match's preparation goes straight to the fade-in; one the
// front end starts asks for the staged intro, which waits for the staging.
TEST_F(MatchSessionTest, ANetworkMatchsPreparationGoesStraightToTheFadeIn) {
  GetGameRootPart()->onlineSessionWord = 1;
  MakeControl();
  MakeHandler();
  // The handler started the preparation; the game mode is the match's.
  EXPECT_EQ(MatchPreparationProgress(), 1);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepCheckPreparation);
  RunPreparationStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitPreparation);  // waits for the preparation
  RunServicePhasesToTheEnd();
  EXPECT_EQ(MatchPreparationProgress(), 9);
  RunPreparationStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitCameraManager);
  EXPECT_EQ(GameModeWord.load(), 6u);
  EXPECT_NE(CurrentSequencePart, nullptr);
  EXPECT_EQ(handler_->introRequested, 0);
  // Step 5 waits for the camera manager.
  RunPreparationStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitCameraManager);
  ManagedObjectHost cameras;
  gCameraManager = &cameras;
  RunPreparationStep(handler_);
  gCameraManager = nullptr;
  GetGameRootPart()->onlineSessionWord = 0;
  EXPECT_NE(handler_->textPanel, nullptr);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepShowWithoutIntro);
  EXPECT_EQ(MatchIntroActive.load(), 0u);
  RunPreparationStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepDone);
}

TEST_F(MatchSessionTest, AMatchTheFrontEndStartsAsksForTheStagedIntro) {
  MakeControl();
  MakeHandler();
  RunPreparationStep(handler_);
  RunServicePhasesToTheEnd();
  RunPreparationStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitCameraManager);
  EXPECT_EQ(handler_->introRequested, 1);
  ManagedObjectHost cameras;
  gCameraManager = &cameras;
  RunPreparationStep(handler_);
  gCameraManager = nullptr;
  EXPECT_NE(handler_->textPanel, nullptr);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitStaging);
}

// The staged intro's request: the fixed-shot camera takes the intro shot
// (id, second key 0, value 50; five zero values; count 0, parameter 1) and
// is left waiting for it; without such a camera the request starts nothing.
TEST_F(MatchSessionTest, TheIntroRequestStartsTheIntroShotOnTheFixedShotCamera) {
  RequestManagedIntro(nullptr);  // no fixed-shot camera, no manager: nothing to reach
  FixedShotCamera camera;
  camera.doneWord = 1;
  camera.shotValues[3] = 7.0f;
  FixedShotCameraInstance = &camera;
  RequestManagedIntro(nullptr);
  FixedShotCameraInstance = nullptr;
  EXPECT_EQ(camera.shotKey, mt::kManagedIntroId);
  EXPECT_EQ(camera.shotKeyB, 0);
  EXPECT_EQ(camera.shotKeyC, mt::kManagedIntroValue);
  EXPECT_EQ(camera.shotValues[3], 0.0f);
  EXPECT_EQ(camera.shotCount, 0.0f);
  EXPECT_EQ(camera.shotPositive, 0u);
  EXPECT_EQ(camera.shotArgument, 1);
  EXPECT_EQ(camera.shotFlagA, 1u);
  EXPECT_EQ(camera.doneWord, 0u);
}

// With the match's cameras the request puts the fixed shot on screen at
// once (the match is held while it shows); the shot's frames are counted by
// the intro's step, and its end hands the view back.
TEST_F(MatchSessionTest, TheIntroShotIsOnScreenAtOnceAndHandsTheViewBack) {
  ManagedObjectHost cameras;
  gCameraManager = &cameras;
  uint32_t record[2];
  InitManagerRecord(record);
  ConfigureCameraManager(&cameras, record);
  CameraObject* ring = NewHeapObject<CameraObject>();
  FixedShotCamera* shot = NewHeapObject<FixedShotCamera>();
  AddViewSource(&cameras, 0, ring, 1);
  AddViewSource(&cameras, mt::kManagedIntroId, shot, kFixedShotCameraGroup);
  ManagerObjectStep(shot, 0);
  RaiseViewSource(&cameras, 0);
  ASSERT_EQ(cameras.currentSource, ring);
  RequestManagedIntro(nullptr);
  EXPECT_EQ(cameras.currentSource, shot);
  EXPECT_EQ(cameras.transition, nullptr);  // a cut, not a blend
  EXPECT_EQ(IsManagedIntroReady(nullptr), 0);
  // The view on screen is the shot's.
  EXPECT_EQ(cameras.viewMatrix.at(3, 1), shot->viewBlock.viewMatrix.at(3, 1));
  for (int32_t frame = 0; frame < kFixedShotFrames; ++frame) StepFixedShot(shot);
  EXPECT_EQ(IsManagedIntroReady(nullptr), 1);
  ManagerObjectStep(shot, 0);
  EXPECT_EQ(cameras.currentSource, ring);
  ManagerListHelper(&cameras, nullptr);
  gCameraManager = nullptr;
  EXPECT_EQ(FixedShotCameraInstance, nullptr);
}

// A job that counts its steps and is finished at the given one.
class CountedSceneJob final : public SceneJob {
 public:
  CountedSceneJob(int32_t finishAt, int32_t* steps) : finishAt_(finishAt), steps_(steps) {}
  int32_t Step() override { return ++*steps_ >= finishAt_ ? kSceneJobFinished : 0; }

 private:
  int32_t finishAt_;
  int32_t* steps_;
};
class CountedSceneJobFactory final : public SceneJobFactory {
 public:
  explicit CountedSceneJobFactory(int32_t* steps) : steps_(steps) {}
  SceneJob* Create(int32_t) override { return NewHeapObject<CountedSceneJob>(3, steps_); }

 private:
  int32_t* steps_;
};

TEST_F(MatchSessionTest, TheFrameHookStartsThePreparedPartsSetUpJobAndStepsItToItsEnd) {
  MakeControl();
  MakeHandler();
  RunPreparationStep(handler_);
  RunServicePhasesToTheEnd();
  RunPreparationStep(handler_);
  SequencePart* part = CurrentSequencePart;
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->factory, nullptr);
  // The preparation's part: the first frame makes the match set-up job.
  RunSceneFrame(handler_);
  EXPECT_EQ(part->factory, nullptr);
  EXPECT_NE(dynamic_cast<MatchSetupJob*>(part->job), nullptr);
  DestroyCurrentSequencePart();

  // Each frame steps the job; the frame it is finished, it is deleted and
  // the part is idle.
  MakeSequencePart();
  int32_t steps = 0;
  SetPendingFactory(CurrentSequencePart, NewHeapObject<CountedSceneJobFactory>(&steps));
  RunSceneFrame(handler_);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(IsSequencePartIdle(CurrentSequencePart), 0);
  RunSceneFrame(handler_);
  RunSceneFrame(handler_);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(IsSequencePartIdle(CurrentSequencePart), 0);
  RunSceneFrame(handler_);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(IsSequencePartIdle(CurrentSequencePart), 1);
}

// The scene's set-up job makes the match's rendering services, its scene
// task lists, the facades and the play-area tracker; the scene handler's
// end, the match's end, releases every one of them, so that a second match
// in a row finds none of the first one's objects in their globals (the
// set-up names any it finds in the log) and makes its own.
TEST_F(MatchSessionTest, TheHandlersEndReleasesWhatTheScenesSetUpMadeAndASecondMatchFindsNothingLeft) {
  UseOwnListSlotsAndCaptureTheLog();
  for (int match = 0; match < 2; ++match) {
    SCOPED_TRACE(match);
    if (gMatchMenuControl == nullptr) MakeControl();
    MakeHandler();
    RunPreparationStep(handler_);
    RunServicePhasesToTheEnd();
    RunPreparationStep(handler_);
    ASSERT_NE(CurrentSequencePart, nullptr);
    EXPECT_EQ(gRenderServiceList, nullptr);
    RunSceneFrame(handler_);  // the set-up job is made
    RunSceneFrame(handler_);  // and runs
    ASSERT_NE(gRenderServiceList, nullptr);
    EXPECT_NE(gRenderServiceList->viewPass, nullptr);
    EXPECT_EQ(ScreenEffectServiceInstance.load(), gRenderServiceList->screenEffects);
    EXPECT_NE(ScreenEffectServiceInstance.load(), nullptr);
    ASSERT_NE(listA_, nullptr);
    EXPECT_NE(FindTaskByTag(listA_, FourCC("FADE")), nullptr);
    EXPECT_NE(listB_, nullptr);
    EXPECT_NE(gFacadeObjectA, nullptr);
    EXPECT_NE(gFacadeObjectB, nullptr);
    EXPECT_NE(playAreaTracker, nullptr);
    DestroyMatchSceneHandler(handler_, 1);
    handler_ = nullptr;
    EXPECT_EQ(gRenderServiceList, nullptr);
    EXPECT_EQ(ScreenEffectServiceInstance.load(), nullptr);
    EXPECT_EQ(OffscreenViewPassInstance.load(), nullptr);
    EXPECT_EQ(listA_, nullptr);
    EXPECT_EQ(listB_, nullptr);
    EXPECT_EQ(gFacadeObjectA, nullptr);
    EXPECT_EQ(gFacadeObjectB, nullptr);
    EXPECT_EQ(playAreaTracker, nullptr);
    EXPECT_EQ(CurrentSequencePart, nullptr);
  }
  RestoreListSlotsAndTheLog();
  EXPECT_EQ(lines_.str().find("match set-up: the last match left"), std::string::npos) << lines_.str();
}

// A set-up that finds an earlier match's objects still in their globals
// names them: that match's end did not release them.
TEST_F(MatchSessionTest, ASetUpThatFindsTheLastMatchsObjectsNamesThemInTheLog) {
  UseOwnListSlotsAndCaptureTheLog();
  MatchSetupJob first;
  RunMatchSetup(&first);
  EXPECT_EQ(lines_.str().find("match set-up: the last match left"), std::string::npos) << lines_.str();
  // What the first set-up made, kept aside so that both can be released.
  TaskBase* const firstA = listA_;
  TaskBase* const firstB = listB_;
  PlayAreaTracker* const firstTracker = playAreaTracker;
  FacadeObjectA* const firstFacadeA = gFacadeObjectA;
  FacadeObjectB* const firstFacadeB = gFacadeObjectB;
  MatchSetupJob second;
  RunMatchSetup(&second);
  EXPECT_NE(lines_.str().find("match set-up: the last match left the scene task list, the second task list, "
                              "facade object B, the play-area tracker, the render service list"),
            std::string::npos)
      << lines_.str();
  ReleaseMatchSetup();
  EXPECT_NE(lines_.str().find("match scene: the set-up's objects are released"), std::string::npos)
      << lines_.str();
  EXPECT_EQ(listA_, nullptr);
  EXPECT_EQ(listB_, nullptr);
  EXPECT_EQ(playAreaTracker, nullptr);
  EXPECT_EQ(gFacadeObjectA, nullptr);
  EXPECT_EQ(gFacadeObjectB, nullptr);
  EXPECT_EQ(gRenderServiceList, nullptr);
  listA_ = firstA;
  listB_ = firstB;
  playAreaTracker = firstTracker;
  gFacadeObjectA = firstFacadeA;
  gFacadeObjectB = firstFacadeB;
  ReleaseMatchSetup();
  RestoreListSlotsAndTheLog();
}

TEST_F(MatchSessionTest, TheStagedIntroWaitsForTheStagingAndTheIntroCamera) {
  MakeControl();
  MakeHandler();
  FrontEndLink stage;
  FrontEndLinkHolder holder{0, &stage};
  gFrontEndLinkHolder = &holder;
  stage.stateWord = 0;
  handler_->step = MatchSceneHandler::kStepAwaitStaging;
  RunPreparationStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitStaging);  // staging state 0
  stage.stateWord = 1;
  RunPreparationStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitStagingIntro);
  RunPreparationStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitStagingIntro);  // still 1
  stage.stateWord = 5;
  RunPreparationStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitIntroCamera);
  EXPECT_EQ(MatchIntroActive.load(), 1u);
  // Step 6 waits until the intro camera is current.
  RunPreparationStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitIntroCamera);
  gFrontEndLinkHolder = nullptr;
}

// A player's fighter has no 'CMIF' task: the placement waits for those of
// the computer's fighters only.
TEST_F(MatchSessionTest, ThePlacementCountsTenFramesAndWaitsForTheComputerFightersCmifTasks) {
  MakeControl();
  MakeHandler();
  Actor a;  // the player's
  Actor b;
  b.computerControlled = 1;
  a.auxTaskList = nullptr;
  b.auxTaskList = nullptr;
  SetActorTableEntry(0, &a);
  SetActorTableEntry(1, &b);
  StartPlacementStage(handler_);
  EXPECT_EQ(handler_->stage, MatchSceneHandler::kStagePlacement);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepPrepareActors);
  RunPlacementStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitActorsPrepared);
  // Step 2 waits for the session phase 9 (the placement's restart set 2).
  ResetServicePhase(gMatchPreparationStatus);
  RunPlacementStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitActorsPrepared);
  gMatchPreparationStatus->phase = 9;
  RunPlacementStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepPlacementCountdown);
  EXPECT_EQ(handler_->countdown, mt::kPlacementCountdown);
  // Ten frames count down; the eleventh moves on to the 'CMIF' wait.
  for (int32_t frame = 1; frame <= 10; ++frame) {
    RunPlacementStep(handler_);
    EXPECT_EQ(handler_->step, MatchSceneHandler::kStepPlacementCountdown) << frame;
  }
  EXPECT_EQ(handler_->countdown, 0);
  RunPlacementStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitCmifTasks);
  // The computer's fighter has no 'CMIF' task yet.
  RunPlacementStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitCmifTasks);
  TaskBase cmifB(kTagCMIF);
  b.auxTaskList = &cmifB;
  RunPlacementStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepDone);
  EXPECT_EQ(MatchExitCode, 0);
  SetActorTableEntry(0, nullptr);
  SetActorTableEntry(1, nullptr);
  // The lists are the test's own.
  a.auxTaskList = nullptr;
  b.auxTaskList = nullptr;
}

TEST_F(MatchSessionTest, AFighterThatNeverGetsItsCmifTaskEndsTheMatchAfterTheBound) {
  MakeControl();
  MakeHandler();
  Actor a;
  a.computerControlled = 1;
  SetActorTableEntry(0, &a);
  handler_->stage = MatchSceneHandler::kStagePlacement;
  handler_->step = MatchSceneHandler::kStepAwaitCmifTasks;
  for (int32_t frame = 1; frame < mt::kCmifWaitFrames; ++frame) RunPlacementStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepAwaitCmifTasks);
  EXPECT_EQ(MatchExitCode, 0);
  RunPlacementStep(handler_);
  EXPECT_EQ(handler_->step, MatchSceneHandler::kStepDone);
  EXPECT_EQ(MatchExitCode, mt::kCmifWaitExitCode);
  SetActorTableEntry(0, nullptr);
}

TEST_F(MatchSessionTest, TheHoldOfEveryFrameFollowsTheSelectionTintOpeningPanelAndHub) {
  MakeControl();
  MakeHandler();
  MakeSequencePart();
  // A flow of its own to hear the hold's notices.
  HeardFlow flow;
  SetInGameFlowPort(&flow);
  EnsureRequestHub(0, mt::kHubJobGroup);
  MenuTextPanel* panel = handler_->textPanel;
  ASSERT_EQ(panel, nullptr);
  // No panel: the match runs, the vibration words are left alone.
  for (uint32_t i = 0; i < 8; ++i) SetControllerWordA(i, 7);
  MatchHoldWord = 1;
  RunSceneFrame(handler_);
  EXPECT_EQ(MatchHoldWord, 0u);
  EXPECT_EQ(VibrationWords(), 7);
  // With a panel the match runs and the vibration is allowed.
  handler_->textPanel = ConstructMenuTextPanel(AllocHeapBlock(uint32_t(sizeof(MenuTextPanel)), kAllocObject));
  ASSERT_NE(handler_->textPanel, nullptr);
  RunSceneFrame(handler_);
  EXPECT_EQ(MatchHoldWord, 0u);
  EXPECT_EQ(VibrationWords(), 1);
  EXPECT_EQ(handler_->controllerResets, 1);
  struct Case {
    const char* what;
    void (*apply)(MatchSessionTest*);
    uint32_t held;
    int32_t notified;
  };
  const Case cases[] = {
      {"the selection open", [](MatchSessionTest*) { gMatchMenuControl->selectedId = 5; }, 1, 1},
      {"the tint up", [](MatchSessionTest* t) { t->handler_->tintLevel = 0.25f; }, 1, 1},
      {"the opening", [](MatchSessionTest*) { MatchIntroActive = 1; }, 1, 1},
      {"the panel's pending change",
       [](MatchSessionTest*) { StoreBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord, 1); },
       1, 0},
      {"a hub request shown",
       [](MatchSessionTest*) {
         SetObjectActive(gRequestHub);
         gRequestHub->textId = 24999;
       },
       1, 0},
      {"a hub without a request",
       [](MatchSessionTest*) {
         SetObjectActive(gRequestHub);
         gRequestHub->textId = kServiceNoText;
       },
       0, 0},
  };
  for (const Case& c : cases) {
    gMatchMenuControl->selectedId = 0;
    handler_->tintLevel = 0.0f;
    MatchIntroActive = 0;
    StoreBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord, 0);
    SetObjectIdle(gRequestHub);
    handler_->entryNotified = 0;
    flow.holds = 0;
    c.apply(this);
    RunSceneFrame(handler_);
    EXPECT_EQ(MatchHoldWord, c.held) << c.what;
    EXPECT_EQ(VibrationWords(), c.held != 0 ? 0 : 1) << c.what;
    EXPECT_EQ(handler_->entryNotified, c.notified) << c.what;
    EXPECT_EQ(flow.holds, c.notified) << c.what;
    // A second held frame notifies no more; the latch stays.
    RunSceneFrame(handler_);
    EXPECT_EQ(handler_->entryNotified, c.notified) << c.what;
    EXPECT_EQ(flow.holds, c.notified) << c.what;
  }
  DeleteMenuTextPanel(handler_->textPanel, 1);
  handler_->textPanel = nullptr;
}

TEST_F(MatchSessionTest, TheTintRisesWithASelectionAndReachesTheScreenOnlyWhileVisible) {
  // The tint is the colour-matrix group of the scene effect settings.
  alignas(SceneEffectSettings) unsigned char storage[sizeof(SceneEffectSettings)] = {};
  SceneEffectSettings* settings = InitSceneEffectSettings(storage);
  gSceneEffectSettings.store(settings);
  MakeControl();
  MakeHandler();
  gMatchMenuControl->selectedId = 5;
  for (int32_t i = 0; i < 100; ++i) UpdateSceneTint(handler_);
  EXPECT_EQ(handler_->tintLevel.load(), mt::kTintMax);
  EXPECT_EQ(post_settings::ColourMatrixEnable(*settings), 1);
  EXPECT_EQ(post_settings::ColourMatrixScalar(*settings), mt::kTintMax);
  const float expected[4] = {mt::kZero, mt::kTintGreen, mt::kTintBlue, mt::kTintMax};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(post_settings::ColourMatrixColour(*settings)[i], expected[i]) << i;
  SetSceneVisible(handler_, 0);
  UpdateSceneTint(handler_);
  EXPECT_EQ(post_settings::ColourMatrixEnable(*settings), 0);
  SetSceneVisible(handler_, 1);
  gMatchMenuControl->selectedId = 101;  // falls back as with 0
  for (int32_t i = 0; i < 100; ++i) UpdateSceneTint(handler_);
  EXPECT_EQ(handler_->tintLevel.load(), mt::kZero);
  EXPECT_EQ(post_settings::ColourMatrixEnable(*settings), 0);
  // The match's end clears a tint still on.
  gMatchMenuControl->selectedId = 5;
  UpdateSceneTint(handler_);
  EXPECT_EQ(post_settings::ColourMatrixEnable(*settings), 1);
  DestroyMatchSceneHandler(handler_, 1);
  handler_ = nullptr;
  EXPECT_EQ(post_settings::ColourMatrixEnable(*settings), 0);
  EXPECT_EQ(gMatchEndWord.load(), 1u);
  gSceneEffectSettings.store(nullptr);
}

TEST_F(MatchSessionTest, WithoutTheSettingsBlockTheTintIsKeptOnlyByTheHandler) {
  ASSERT_EQ(gSceneEffectSettings.load(), nullptr);
  MakeControl();
  MakeHandler();
  gMatchMenuControl->selectedId = 5;
  for (int32_t i = 0; i < 3; ++i) UpdateSceneTint(handler_);
  EXPECT_EQ(handler_->tintLevel.load(), 3 * mt::kTintStep);
}

TEST_F(MatchSessionTest, TheExitCodeTakesTheMatchDownAndTheMenuSwitchesTheSequence) {
  struct Case {
    int32_t code;
    std::vector<int32_t> calls;
  };
  const std::vector<Case> cases = {{1, {3}}, {2, {36}}, {3, {2}}, {4, {}}, {5, {}}};
  for (const Case& c : cases) {
    match_test::gCreatorLog.calls.clear();
    matchSession_ =
        CreateMatchSessionSequence(AllocHeapBlock(uint32_t(sizeof(MatchSessionSequence)), kAllocObject));
    ASSERT_NE(MakeControl(), nullptr);
    CreateSceneHandler(matchSession_);
    ASSERT_NE(matchSession_->sceneHandler, nullptr);
    MatchMenuControl* control = gMatchMenuControl;
    // A figure entry waiting for its release keeps the loaders busy.
    FigureResourceTable figures;
    figures.releaseRequests[0] = 1;
    gFigureResourceTable = &figures;
    SetMenuExitCode(c.code);
    // Phases 0..4 take one frame each (the banner idle, the fade settled).
    control->phase = 3;
    for (int32_t frame = 0; frame < 5; ++frame) RunEndCheck(matchSession_);
    EXPECT_EQ(matchSession_->endPhase, MatchSessionSequence::EndPhase::kAwaitSequenceIdle) << c.code;
    EXPECT_EQ(matchSession_->sceneHandler->stage, MatchSceneHandler::kStageRelease) << c.code;
    EXPECT_EQ(SceneFadeRequestWord.load(), 1u) << c.code;
    // Phase 5 waits for an idle sequence part (none counts as busy).
    RunEndCheck(matchSession_);
    EXPECT_EQ(matchSession_->endPhase, MatchSessionSequence::EndPhase::kAwaitSequenceIdle);
    MakeSequencePart();
    for (int32_t frame = 0; frame < 2; ++frame) RunEndCheck(matchSession_);
    EXPECT_EQ(matchSession_->endPhase, MatchSessionSequence::EndPhase::kAwaitLoaders) << c.code;
    if (c.code == 1) {
      // The loader entries are waited for; the host switches once.
      for (int32_t frame = 0; frame < 3; ++frame) RunEndCheck(matchSession_);
      EXPECT_EQ(matchSession_->hostModeSet, 1);
      EXPECT_EQ(matchSession_->finished, 0);
    }
    gFigureResourceTable = nullptr;
    RunEndCheck(matchSession_);  // finished: the sequence deletes itself
    matchSession_ = nullptr;
    DestroyCurrentSequencePart();
    EXPECT_EQ(control->exitRequested, 1u) << c.code;
    MenuExitCheck(control);
    EXPECT_EQ(gMatchMenuControl, nullptr);
    EXPECT_EQ(match_test::gCreatorLog.calls, c.calls) << c.code;
    if (c.code == 4) {
      ASSERT_EQ(CurrentSequenceId(), kMatchSessionSequenceId);
      DeleteMatchSessionSequence(static_cast<MatchSessionSequence*>(SequenceTrackerRef->current), 1);
    } else {
      EXPECT_EQ(CurrentSequenceId(), 0) << c.code;
    }
    MatchExitCode = 0;
    SceneFadeRequestWord = 0;
  }
}

TEST_F(MatchSessionTest, TheGroupFilterLetsOnlyTheAlwaysRunningGroupsPassWhileHeld) {
  MatchHoldWord = 0;
  EXPECT_EQ(FilterFrameHandlerGroup(nullptr, 5, 1), 1u);
  EXPECT_EQ(FilterFrameHandlerGroup(nullptr, 22, 0), 0u);
  MatchHoldWord = 1;
  EXPECT_EQ(FilterFrameHandlerGroup(nullptr, 22, 0), 1u);
  EXPECT_EQ(FilterFrameHandlerGroup(nullptr, 5, 1), 0u);
  EXPECT_EQ(FilterFrameHandlerGroup(nullptr, 3, 1), 1u);
  EXPECT_EQ(FilterFrameHandlerGroup(nullptr, 29, 1), 1u);
  // A group of 11 or more marks the frame; a lower one steps the countdown.
  FreezeFrameCount = 3;
  FilterFrameHandlerGroup(nullptr, 12, 1);
  EXPECT_EQ(FreezeStepPending, 1u);
  FilterFrameHandlerGroup(nullptr, 2, 1);
  EXPECT_EQ(FreezeFrameCount, 2);
  EXPECT_EQ(FreezeStepPending, 0u);
  MatchHoldWord = 0;
  FreezeFrameCount = 0;
}

TEST_F(MatchSessionTest, TheReleaseStepsTakeThePanelAndTheItemTableAway) {
  MakeControl();
  MakeHandler();
  EXPECT_NE(handler_->itemTable, nullptr);
  BeginSceneTeardown(handler_);
  EXPECT_EQ(handler_->stage, MatchSceneHandler::kStageRelease);
  EXPECT_EQ(static_cast<ManagerJobPart*>(handler_)->enabled.load(), 0u);
  RunReleaseStep(handler_);  // no panel: still on
  EXPECT_EQ(handler_->teardownStep, MatchSceneHandler::TeardownStep::kSettleA);
  RunReleaseStep(handler_);
  RunReleaseStep(handler_);
  EXPECT_NE(handler_->itemTable, nullptr);
  RunReleaseStep(handler_);
  EXPECT_EQ(handler_->itemTable, nullptr);
  EXPECT_EQ(handler_->teardownStep, MatchSceneHandler::TeardownStep::kDone);
  // The handler's end lets every controller vibrate again.
  for (uint32_t i = 0; i < 8; ++i) SetControllerWordA(i, 0);
  DestroyMatchSceneHandler(handler_, 1);
  handler_ = nullptr;
  EXPECT_EQ(VibrationWords(), 1);
  EXPECT_EQ(gMatchEndWord.load(), 1u);
}

// The scene handler's phase operation after the frame groups asks the
// stage's spot map to draw (before the job groups run it); its end stops it.
TEST_F(MatchSessionTest, TheSceneHandlerAsksForTheSpotMapEveryFrameUntilItsEnd) {
  MakeControl();
  MakeHandler();
  handler_->OnAfterFrameGroups();  // no stage yet: nothing
  const uintptr_t params[3] = {0, 0, 0};
  auto* stage = NewHeapObject<TaskgSTG>(1u, params);
  ASSERT_NE(stage, nullptr);
  auto* spds = NewHeapObject<TaskSPDS>();
  ASSERT_NE(spds, nullptr);
  stage->Append(spds);
  ArenaObject.store(stage);
  EXPECT_EQ(spds->mapRequest.load(), 0u);
  handler_->OnAfterFrameGroups();
  EXPECT_EQ(spds->mapRequest.load(), 1u);
  DestroyMatchSceneHandler(handler_, 1);
  handler_ = nullptr;
  EXPECT_EQ(spds->mapRequest.load(), 0u);
  ArenaObject.store(nullptr);
  DeleteTaskgSTG(stage, 1);
}

}  // namespace
