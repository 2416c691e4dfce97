#include "screens/match_control/match_session.h"

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/mutex_record.h"
#include "engine/core/task_list.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/game_root.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/arena/bout/actor_walkers.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/stage/task_spds.h"
#include "match/camera/camera_object.h"
#include "match/camera/fixed_shot_camera.h"
#include "match/collision/task_rctl.h"
#include "match/collision/task_refl.h"
#include "match/cue_service.h"
#include "match/events/task_fade.h"
#include "match/fighter/task_actl.h"
#include "match/fighter/task_cata.h"
#include "match/match_sequence.h"
#include "match/motion/match_setup_job.h"
#include "match/motion/scene_resync.h"
#include "match/motion/sequence_part.h"
#include "match/ring/front_end_link.h"
#include "match/scene_load_director.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/in_game_flow_port.h"
#include "match/task_tags.h"
#include "match/view/managed_object_host.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/services/match_render_words.h"
#include "render/services/scene_param_tables.h"
#include "render/views/draw_manager.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/request_hub.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/match_menu_control.h"
#include "screens/match_control/menu_panels.h"
#include "screens/match_control/menu_presenter.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/service_phase_handler.h"
#include "ui/input/vibration_module.h"

namespace mt = match_data;

uint32_t MatchModeSubWord = 0;

namespace {

constexpr uint32_t kTagSPDSTask = FourCC("SPDS");
constexpr int32_t kControllerSlots = 8;

int32_t StagingState() { return gFrontEndLinkHolder != nullptr ? CallSlot5OfHeld(gFrontEndLinkHolder) : 0; }

TaskSPDS* ArenaSpds() {
  TaskgSTG* arena = ArenaObject.load();
  if (arena == nullptr) return nullptr;
  TaskBase* found = FindTaskByTag(static_cast<TaskBase*>(arena), kTagSPDSTask);
  return found != nullptr ? dynamic_cast<TaskSPDS*>(found) : nullptr;
}

void NotifyFlowOfHold() {
  if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().NotifyHold(flow);
}

TaskFADE* SceneFade() { return GetTaskFADE(GlobalTaskListFirst()); }

// The scene part's job factory: the match set-up job of the fight scene.
class MatchSceneJobFactory final : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t argument) override { return CreateSequencePartA(this, argument); }
};

}  // namespace

namespace {

// The step and end phase last named in the debug log; a new session names
// its own from the start.
int32_t gTracedSetupStep = -1;
int32_t gTracedEndPhase = -1;

}  // namespace

// --- the sequence ---------------------------------------------------------------

MatchSessionSequence::MatchSessionSequence() : Sequence(kMatchSessionSequenceId) {
  gTracedSetupStep = -1;
  gTracedEndPhase = -1;
  if (gGameRoot != nullptr) GetGameRoot()->head.words[4] = 0;
  ForEachProfileHandlerEntry(gProfileManager, 0);
}

MatchSessionSequence::~MatchSessionSequence() {
  if (sceneHandler != nullptr) DestroyMatchSceneHandler(sceneHandler, 1);
  sceneHandler = nullptr;
}

void MatchSessionSequence::OnFrameStart() { RunSetupStep(this); }
void MatchSessionSequence::OnFrameEnd() { RunEndCheck(this); }

uint32_t MatchSessionSequence::FrameGroupFilter(int32_t group, uint32_t enableWord) {
  return FilterFrameHandlerGroup(this, group, enableWord);
}

MatchSessionSequence* CreateMatchSessionSequence(void* memory) {
  return memory != nullptr ? new (memory) MatchSessionSequence() : nullptr;
}

MatchSessionSequence* DeleteMatchSessionSequence(MatchSessionSequence* sequence, uint32_t flags) {
  return DeleteHeapObject(sequence, flags);
}

void RecreateMatchMenuControl() {
  ScopedThreadHeap onHeapZero(0);
  if (MatchMenuControl* old = gMatchMenuControl) MatchMenuControlDelete(old, 1);
  gMatchMenuControl = nullptr;
  CreateMatchMenuControl();
  ResetMatchMenuControl(gMatchMenuControl);
}

void CreateSceneHandler(MatchSessionSequence* sequence) {
  if (sequence == nullptr) return;
  ScopedThreadHeap onHeapZero(0);
  sequence->sceneHandler = NewHeapObject<MatchSceneHandler>();
  AttachSceneHandler(gMatchMenuControl, sequence->sceneHandler);
}

namespace {

// Each step and end phase names its frame once in the debug log.
void TraceSessionStep(const char* what, int32_t value, int32_t& traced) {
  if (value == traced) return;
  traced = value;
  EngineLog().debug(LOGLINE_MATCH_SESSION "{} {}{}", what, value, ScriptFrameNote());
}

}  // namespace

void RunSetupStep(MatchSessionSequence* s) {
  if (s == nullptr) return;
  TraceSessionStep(LOGLINE_MATCH_SESSION_SETUP_STEP_WORDS, int32_t(s->setupStep), gTracedSetupStep);
  switch (s->setupStep) {
    case MatchSessionSequence::SetupStep::kCreateRoot:
      if (gHmclRoot == nullptr) EnsureHmclRoot(2);
      s->setupStep = MatchSessionSequence::SetupStep::kAwaitRoot;
      break;
    case MatchSessionSequence::SetupStep::kAwaitRoot:
      if (IsHmclRootRunning() == 1 && gDisplaySlotHub != nullptr &&
          IsDisplaySlotReady(gDisplaySlotHub, 0) != 0)
        s->setupStep = MatchSessionSequence::SetupStep::kMakeMenu;
      break;
    case MatchSessionSequence::SetupStep::kMakeMenu:
      RecreateMatchMenuControl();
      // Without the menu the scene handler would read through a null
      // control and the end check could never end the match: the step is
      // tried again next frame.
      if (gMatchMenuControl == nullptr) {
        EngineLog().warn("match session: no room for the match menu; tried again");
        break;
      }
      s->setupStep = MatchSessionSequence::SetupStep::kMakeSceneHandler;
      break;
    case MatchSessionSequence::SetupStep::kMakeSceneHandler:
      CreateSceneHandler(s);
      s->setupStep = MatchSessionSequence::SetupStep::kDone;
      break;
    default:
      break;
  }
}

void RunEndPhase(MatchSessionSequence* s) {
  MatchMenuControl* c = gMatchMenuControl;
  if (s == nullptr || c == nullptr) return;
  MatchMenuPresenter* presenter = c->presenter;
  TraceSessionStep(LOGLINE_MATCH_SESSION_END_PHASE_WORDS, int32_t(s->endPhase), gTracedEndPhase);
  switch (s->endPhase) {
    case MatchSessionSequence::EndPhase::kStartTransition:
      StartMenuTransition(c);
      c->NotifyMatchEnd();
      s->endPhase = MatchSessionSequence::EndPhase::kAwaitItemStart;
      break;
    case MatchSessionSequence::EndPhase::kAwaitItemStart:
      if (IsItemPastStart(presenter) == 0) break;
      s->endPhase = MatchSessionSequence::EndPhase::kAwaitItemClosed;
      if (presenter != nullptr && presenter->dialog != nullptr) presenter->dialog->BeginClose();
      break;
    case MatchSessionSequence::EndPhase::kAwaitItemClosed:
      if (AskHeldItemClosed(presenter) == 0) break;
      c->bannerUnloadRequest = 1;
      ReleasePresenterItem(c);
      s->endPhase = MatchSessionSequence::EndPhase::kAwaitBannerGone;
      break;
    case MatchSessionSequence::EndPhase::kAwaitBannerGone:
      if ((c->bannerState == MatchMenuControl::BannerStep::kIdle ||
           c->bannerState == MatchMenuControl::BannerStep::kGone) &&
          IsMenuPhaseDone(c) != 0)
        s->endPhase = MatchSessionSequence::EndPhase::kTearDownScene;
      break;
    case MatchSessionSequence::EndPhase::kTearDownScene:
      if (gHmclRoot != nullptr) AdvanceHmclRootPhase(gHmclRoot);
      if (s->sceneHandler != nullptr) BeginSceneTeardown(s->sceneHandler);
      s->endPhase = MatchSessionSequence::EndPhase::kAwaitSequenceIdle;
      break;
    case MatchSessionSequence::EndPhase::kAwaitSequenceIdle:
      if (s->sceneHandler != nullptr &&
          (CurrentSequencePart == nullptr || IsSequencePartIdle(CurrentSequencePart) == 0))
        break;
      s->endPhase = MatchSessionSequence::EndPhase::kAwaitRootFinished;
      break;
    case MatchSessionSequence::EndPhase::kAwaitRootFinished:
      if (gHmclRoot != nullptr) {
        if (IsHmclRootFinished(gHmclRoot) != 1) break;
        // The session made the game manager; finished, it goes with the
        // session, and whatever follows brings up its own.
        DestroyHmclRoot();
      }
      s->endPhase = MatchSessionSequence::EndPhase::kAwaitLoaders;
      break;
    case MatchSessionSequence::EndPhase::kAwaitLoaders:
      if (MatchExitCode == 1 && s->waitForLoaders == 1) {
        if (s->hostModeSet == 0) {
          ModeRequest request;
          InitModeRequest(&request, 1);
          SetPairedHostModeFrom(&request);
          s->hostModeSet = 1;
        }
        if (AllSlotsReady() == 0) break;
        s->waitForLoaders = 0;
        s->hostModeSet = 0;
      }
      // The session's fighters go with it, as a fight's do when its
      // sequence ends: left in their slots they would go on drawing over
      // the screens that follow. Another session keeps them for its set-up.
      if (MatchExitCode != 4) ResetActorSlotsIfReady();
      s->finished = 1;
      break;
    default:
      break;
  }
}

void RunEndCheck(MatchSessionSequence* s) {
  if (s == nullptr || gMatchMenuControl == nullptr || MatchExitCode == 0) return;
  RunEndPhase(s);
  if (s->finished == 1) {
    gMatchMenuControl->exitRequested = 1;
    DeleteMatchSessionSequence(s, 1);
  }
}

uint32_t FilterFrameHandlerGroup(MatchSessionSequence*, int32_t group, uint32_t defaultAnswer) {
  if (group >= 11) {
    FrameRanWord = 1;
  } else {
    ManagerPartUpdate();
  }
  if (GroupRestrictionWord == 0) return defaultAnswer;
  if (group == 22) return 1;
  if ((group >= 0 && group <= 4) || group == 28 || group == 29) return defaultAnswer;
  return 0;
}

// --- the scene handler ---------------------------------------------------------

SceneClearJob::SceneClearJob() : JobHandler(0) { enabled = 0; }
void SceneClearJob::Run() { EmitSceneClear(); }

MatchSceneHandler::MatchSceneHandler() : ManagerFramePart(0), ManagerJobPart(82), tintLevel(mt::kZero) {
  MatchIntroActive = 0;
  if (MatchPreparationProgress() == 0) {
    StartMatchPreparation(gMatchPreparationStatus);
    if (IsPairedHostReady() == 1) SetPairedHostMode(1);
  }
  itemTable = NewHeapObject<MenuItemTable>();
  clearJob = NewHeapObject<SceneClearJob>();
}

MatchSceneHandler::~MatchSceneHandler() {
  if (TaskSPDS* spds = ArenaSpds()) spds->mapRequest = 0;
  for (int32_t i = 0; i < kControllerSlots; ++i) SetControllerWordA(uint32_t(i), 1);
  if (textPanel != nullptr) DeleteMenuTextPanel(textPanel, 1);
  textPanel = nullptr;
  if (itemTable != nullptr) DeleteHeapObject(itemTable, 1);
  itemTable = nullptr;
  if (clearJob != nullptr) DeleteHeapObject(clearJob, 1);
  clearJob = nullptr;
  // The match is over for the renderer: the tint goes and the device's
  // match-end word is set.
  ClearScreenTint();
  gMatchEndWord = 1;
  DestroyCurrentSequencePart();
  // What the part's set-up job made ends with the match, as in the fight
  // sequence: a second session would otherwise find the first one's scene
  // lists, tracker, facades and services still in their globals.
  ReleaseMatchSetup();
  ResetServicePhase(gMatchPreparationStatus);
}

void MatchSceneHandler::OnFrameStart() { RunSceneFrame(this); }
void MatchSceneHandler::OnAfterFrameGroups() { SetArenaSpdsFlag(); }
void MatchSceneHandler::FrameRun() { RunSceneStage(this); }
void MatchSceneHandler::JobRun() { DrawSceneFrame(this); }

MatchSceneHandler* DestroyMatchSceneHandler(MatchSceneHandler* handler, uint32_t flags) {
  return DeleteHeapObject(handler, flags);
}

void HoldMatchAndStopRumble(MatchSceneHandler*) {
  MatchHoldWord = 1;
  StopAllVibration();
  for (int32_t i = 0; i < kControllerSlots; ++i) SetControllerWordA(uint32_t(i), 0);
}

void ReleaseInGameFlowHold() {
  InGameFlowHold = 0;
  for (int32_t i = 0; i < kControllerSlots; ++i) SetControllerWordA(uint32_t(i), 1);
}

void SetArenaSpdsFlag() {
  if (TaskSPDS* spds = ArenaSpds()) spds->mapRequest = 1;
}

void RunSceneFrame(MatchSceneHandler* h) {
  if (h == nullptr || CurrentSequencePart == nullptr) return;
  // The part's step starts the match set-up job from its factory and runs
  // it (the stage load and the match flow follow from it); its jobs live on
  // heap 0, as in the other sequences that step a part.
  {
    ScopedThreadHeap onHeapZero(0);
    SequencePartsStep(CurrentSequencePart);
  }
  StepSceneIntro(h);
  UpdateSceneTint(h);
  const MatchMenuControl* c = gMatchMenuControl;
  // The frame step may only run while the menu exists (the sequence makes
  // it one step before this handler); without it the match counts as held.
  const int32_t mode = c != nullptr ? int32_t(c->selectedId) : 1;
  const bool atFloor = h->tintLevel.load() == mt::kZero;
  if (MenuTextPanel* panel = h->textPanel) {
    ManagerJobPart* job = panel;
    if (mode == 0 && atFloor) job->enabled = 1;
    if (mode != 0) job->enabled = 0;
  }
  if (SceneClearJob* job = h->clearJob) {
    const uint32_t wanted = (h->sceneVisible == 0 && IsBootRenderServiceIdle() != 0) ? 1u : 0u;
    if (job->enabled.load() != wanted) job->enabled = wanted;
  }
  if (mode == 0 && atFloor && MatchIntroActive.load() == 0) {
    h->entryNotified = 0;
    MatchHoldWord = 0;
    if (h->textPanel == nullptr) return;
    if (IsMenuTextPanelReady(h->textPanel) != 0) {
      HoldMatchAndStopRumble(h);
      return;
    }
    RequestHub* hub = gRequestHub;
    if (hub != nullptr && RequestHubStatus(hub) == 0 && HubRequestWord(hub) != 99999) {
      HoldMatchAndStopRumble(h);
      return;
    }
    ReleaseInGameFlowHold();
    ++h->controllerResets;
    return;
  }
  HoldMatchAndStopRumble(h);
  if (InGameFlow().Current() != nullptr && h->entryNotified == 0) {
    NotifyFlowOfHold();
    h->entryNotified = 1;
  }
}

void RunSceneStage(MatchSceneHandler* h) {
  if (h == nullptr) return;
  switch (h->stage) {
    case MatchSceneHandler::kStagePreparation:
      RunPreparationStep(h);
      break;
    case MatchSceneHandler::kStagePlacement:
      RunPlacementStep(h);
      break;
    case MatchSceneHandler::kStageRelease:
      RunReleaseStep(h);
      break;
    default:
      break;
  }
}

void PrepareMatchParticipants(MatchSceneHandler* h) {
  // Each match the front end starts opens on the staged intro (the fixed
  // shot over the ring, faded in from black); a network match's
  // introduction is its session's set-up, so it fades in at once.
  if (h != nullptr) h->introRequested = NetworkMatchWord() == 0 ? 1 : 0;
  GameModeWord = 6;
  MatchModeSubWord = 0;
  SetupMatchParticipants();
  SequencePartParams params;
  InitSequenceParts(&params);
  params.words[0] = 1;
  params.words[1] = 0;
  params.words[2] = 1;
  void* memory = AllocHeapBlock(uint32_t(sizeof(SequencePart)), kAllocObject);
  SequencePart* part = memory != nullptr ? ConstructSequencePart(memory, params) : nullptr;
  // A failed allocation builds no part, or a part without its job factory.
  if (part != nullptr) SetPendingFactory(part, NewHeapObject<MatchSceneJobFactory>());
  ApplySceneParameters();
}

void RunPreparationStep(MatchSceneHandler* h) {
  if (h == nullptr) return;
  const bool staging = gFrontEndLinkHolder != nullptr;
  switch (h->step) {
    case MatchSceneHandler::kStepCheckPreparation:
      if (MatchPreparationProgress() == 0) {
        PrepareMatchParticipants(h);
        h->step = MatchSceneHandler::kStepAwaitCameraManager;
      } else {
        h->step = MatchSceneHandler::kStepAwaitPreparation;
      }
      break;
    case MatchSceneHandler::kStepAwaitPreparation:
      if (MatchPreparationProgress() == 9) {
        PrepareMatchParticipants(h);
        h->step = MatchSceneHandler::kStepAwaitCameraManager;
      }
      break;
    case MatchSceneHandler::kStepAwaitStaging:
      if (!staging || StagingState() >= 1) h->step = MatchSceneHandler::kStepAwaitStagingIntro;
      break;
    case MatchSceneHandler::kStepAwaitStagingIntro:
      if (!staging || StagingState() != 1) {
        MatchIntroActive = 1;
        h->introRequested = 0;
        h->step = MatchSceneHandler::kStepAwaitIntroCamera;
      }
      break;
    case MatchSceneHandler::kStepAwaitCameraManager: {
      // The intro's camera set-up (the manager-list operation with the intro
      // filter) comes with the match cameras' scripts; the manager is all
      // this step waits for.
      if (gCameraManager == nullptr) break;
      {
        ScopedThreadHeap onHeapZero(0);
        void* memory = AllocHeapBlock(uint32_t(sizeof(MenuTextPanel)), kAllocObject);
        h->textPanel = ConstructMenuTextPanel(memory);
      }
      if (h->introRequested == 1) {
        h->step = MatchSceneHandler::kStepAwaitStaging;
      } else {
        MatchIntroActive = 0;
        h->step = MatchSceneHandler::kStepShowWithoutIntro;
      }
      break;
    }
    case MatchSceneHandler::kStepAwaitIntroCamera: {
      const CameraObject* managed = gCameraManager != nullptr ? gCameraManager->currentSource : nullptr;
      if (managed == nullptr || managed->cameraId != mt::kManagedIntroId) break;
      SetArenaDrawEnabled(0, 1);
      SetArenaUpdateEnabled(0, 1);
      if (TaskFADE* fade = SceneFade()) {
        EnableFade(fade);
        PackFadeColour(fade, 0, 0, 0, 255);
        StartColourFade(fade, 0, 0, 0, 0, uint32_t(mt::kIntroFadeFrames));
      }
      h->step = MatchSceneHandler::kStepAwaitIntroFade;
      break;
    }
    case MatchSceneHandler::kStepAwaitIntroFade: {
      TaskFADE* fade = SceneFade();
      if (fade == nullptr) {
        h->step = MatchSceneHandler::kStepDone;
        break;
      }
      uint32_t elapsed;
      uint32_t total;
      {
        MutexRecordLock lock(&fade->fadeLock);
        elapsed = fade->frameCounter;
        total = fade->durationFrames;
      }
      if (total != 0 && elapsed > total + 1) {
        DisableFade(fade);
        h->step = MatchSceneHandler::kStepDone;
      }
      break;
    }
    case MatchSceneHandler::kStepShowWithoutIntro:
      if (TaskFADE* fade = SceneFade()) {
        EnableFade(fade);
        PackFadeColour(fade, 0, 0, 0, 255);
        StartColourFade(fade, 0, 0, 0, 255, 0);
        MutexRecordLock lock(&fade->fadeLock);
        fade->currentColour = 255;
      }
      h->step = MatchSceneHandler::kStepDone;
      break;
    default:
      break;
  }
}

void StartPlacementStage(MatchSceneHandler* h) {
  if (h == nullptr) return;
  StartMatchSetUpPhase(gMatchPreparationStatus);
  h->stage = MatchSceneHandler::kStagePlacement;
  h->step = MatchSceneHandler::kStepPrepareActors;
  h->reservedB = 0;
  h->cmifWaitFrames = 0;
  NotifyFlowOfHold();
}

namespace {

void PlacementStep(MatchSceneHandler* h) {
  switch (h->step) {
    case MatchSceneHandler::kStepPrepareActors:
      PrepareSceneActors(h);
      h->step = MatchSceneHandler::kStepAwaitActorsPrepared;
      break;
    case MatchSceneHandler::kStepAwaitActorsPrepared:
      if (MatchPreparationProgress() != 9) break;
      h->step = MatchSceneHandler::kStepPlacementCountdown;
      SlotManagerCallA();
      ActorPlacementRun();
      CallWithGlobalA();
      SetupActorPlacement();
      SlotManagerCallAA(1, 0);
      SlotManagerCallAC(0);
      if (ActorSlotManager* manager = gActorSlotManager) {
        for (uint32_t slot = 0; slot < 2; ++slot)
          if (Actor* entry = GetSlotStateEntry(manager, slot)) entry->setupWord = 1;
      }
      h->countdown = mt::kPlacementCountdown;
      break;
    case MatchSceneHandler::kStepPlacementCountdown:
      h->countdown = h->countdown - 1;
      if (h->countdown == 0) FindActorsRefl();
      if (h->countdown < 0) {
        h->step = MatchSceneHandler::kStepAwaitCmifTasks;
        SlotManagerCallAC(1);
        BindDeviceRenderWordC(gDeviceBindingBlock, 1);
      }
      break;
    case MatchSceneHandler::kStepAwaitCmifTasks: {
      // Only a fighter under the computer's control is given a 'CMIF' task
      // by its set-up; a player's fighter never has one, and waiting for
      // it would hold the set-up until the bound ends the match.
      bool all = true;
      for (int32_t k = 0; k < kActorTableSize && all; ++k) {
        Actor* actor = GetActorTableEntry(k);
        if (actor != nullptr && actor->IsComputerActor() != 0 && GetTaskCMIF(actor) == nullptr) all = false;
      }
      if (all) {
        h->step = MatchSceneHandler::kStepDone;
        break;
      }
      // Fighter data that never gives an actor its 'CMIF' task would hold
      // the set-up for ever: after the bound the match ends with its exit.
      if (++h->cmifWaitFrames >= mt::kCmifWaitFrames) {
        EngineLog().error("match set-up: an actor has no 'CMIF' task after {} frames; the match ends",
                          h->cmifWaitFrames);
        h->step = MatchSceneHandler::kStepDone;
        SetMenuExitCode(mt::kCmifWaitExitCode);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Each change of the placement's step names its frame in the debug log.
void RunPlacementStep(MatchSceneHandler* h) {
  if (h == nullptr) return;
  const int32_t entered = h->step;
  PlacementStep(h);
  if (h->step != entered)
    EngineLog().debug(LOGLINE_MATCH_SCENE_PLACEMENT_STEP({}, {}) "{}", entered, h->step, ScriptFrameNote());
}

void RunReleaseStep(MatchSceneHandler* h) {
  if (h == nullptr) return;
  switch (h->teardownStep) {
    case MatchSceneHandler::TeardownStep::kDisablePanel:
      if (MenuTextPanel* panel = h->textPanel) static_cast<ManagerJobPart*>(panel)->enabled = 0;
      h->teardownStep = MatchSceneHandler::TeardownStep::kSettleA;
      break;
    case MatchSceneHandler::TeardownStep::kSettleA:
      h->teardownStep = MatchSceneHandler::TeardownStep::kSettleB;
      break;
    case MatchSceneHandler::TeardownStep::kSettleB:
      h->teardownStep = MatchSceneHandler::TeardownStep::kDeleteObjects;
      break;
    case MatchSceneHandler::TeardownStep::kDeleteObjects:
      if (h->textPanel != nullptr) DeleteMenuTextPanel(h->textPanel, 1);
      h->textPanel = nullptr;
      if (h->itemTable != nullptr) DeleteHeapObject(h->itemTable, 1);
      h->itemTable = nullptr;
      h->teardownStep = MatchSceneHandler::TeardownStep::kDone;
      break;
    default:
      break;
  }
}

void DetachMatchActors(MatchSceneHandler* h) {
  if (h == nullptr) return;
  BindDeviceRenderWordC(gDeviceBindingBlock, 0);
  SlotManagerCallAA(0, 0);
  SlotManagerCallAC(0);
  TaskRCTL* rctl = GetTaskRCTL();
  TaskACTL* actl = GetTaskACTL();
  if (rctl != nullptr && actl != nullptr) {
    for (int32_t k = 0; k < kActorTableSize; ++k) {
      Actor* actor = GetActorTableEntry(k);
      if (actor == nullptr) continue;
      TaskBase* root = &actor->taskRoot;
      if (auto* refl = static_cast<TaskREFL*>(FindTaskByTag(root, kTagREFL))) RemoveRctlBody(rctl, refl);
      if (auto* cata = static_cast<TaskCATA*>(FindTaskByTag(root, kTagCATA))) RemoveRegistryEntry(actl, cata);
    }
  }
  SlotManagerCallAB();
  h->reservedB = 1;
  EngineLog().debug(LOGLINE_MATCH_SCENE_FIGHTERS_OUT "{}", ScriptFrameNote());
}

void SetSceneVisible(MatchSceneHandler* h, int32_t value) {
  if (h == nullptr) return;
  h->sceneVisible = value;
  if (ArenaObject.load() != nullptr) SetArenaDrawEnabled(0, 1);
}

void PrepareSceneActors(MatchSceneHandler*) {
  // The set-up preparation: the participants written again for the actors
  // of the placement.
  SetupMatchParticipants();
}

int32_t IsManagedIntroReady(MatchSceneHandler*) {
  const CameraObject* managed = gCameraManager != nullptr ? gCameraManager->currentSource : nullptr;
  if (managed == nullptr || managed->cameraId != mt::kManagedIntroId) return 1;
  return managed->doneWord != 0 ? 1 : 0;
}

void RequestManagedIntro(MatchSceneHandler* h) {
  // The intro shot goes to the fixed-shot camera first (nothing while there
  // is none), then the intro camera is made current.
  const int32_t record[3] = {mt::kManagedIntroId, 0, mt::kManagedIntroValue};
  const float values[5] = {mt::kZero, mt::kZero, mt::kZero, mt::kZero, mt::kZero};
  StartFixedCameraShot(h, record, values, 0, 1);
  if (gCameraManager != nullptr) {
    RaiseViewSource(gCameraManager, mt::kManagedIntroId);
    // The match is held while the shot shows: the manager's one run puts
    // the shot's view on screen, cut to at once (a blend would stand still
    // at its first frame).
    CutViewBlend(gCameraManager);
    gCameraManager->Run();
  }
  EngineLog().debug(LOGLINE_INTRO_FIXED_SHOT_STARTS "{}", ScriptFrameNote());
}

void StepSceneIntro(MatchSceneHandler* h) {
  if (h == nullptr || gCameraManager == nullptr || gFrontEndLinkHolder == nullptr) return;
  CameraObject* managed = gCameraManager->currentSource;
  if (managed == nullptr || gFrontEndLinkHolder->word != 0) return;
  // The intro's shot counts the frames it has been on screen.
  if (managed == FixedShotCameraInstance) StepFixedShot(FixedShotCameraInstance);
  if (StagingState() == 5) {
    NotifyPairedHandlers(1);
    h->stagingFiveSeen = 1;
  }
  if (StagingState() != 5 && h->stagingFiveSeen == 1) {
    if (MatchIntroActive.load() == 1) {
      if (IsManagedIntroReady(h) == 0) return;
      HeapStateSave scope;
      EnterLastHeapScope(&scope);
      NotifyRingListElement();
      LeaveLastHeapScope(&scope);
    }
    h->stagingFiveSeen = 0;
    MatchIntroActive = 0;
    SlotManagerCallAC(1);
    if (CueServiceCallA() == 0) CueServiceCallC();
  }
  const MatchMenuControl* c = gMatchMenuControl;
  if ((c != nullptr && c->selectedId != 0) || h->tintLevel.load() > mt::kZero) return;
  if (StagingState() == 9 && h->cueLoaded == 0) {
    ShowPanelText(h->textPanel);
    h->cueLoaded = 1;
  }
  const bool intro = MatchIntroActive.load() != 0 && MatchPreparationProgress() == 9;
  const bool introCamera = managed->cameraId == mt::kManagedIntroId;
  if (intro) {
    if (!introCamera) RequestManagedIntro(h);
  } else if (introCamera) {
    // The intro's end: its camera switched off hands the view back.
    ManagerObjectStep(managed, 0);
    EngineLog().debug(LOGLINE_INTRO_FIXED_SHOT_ENDS "{}", ScriptFrameNote());
  }
}

void UpdateSceneTint(MatchSceneHandler* h) {
  if (h == nullptr) return;
  const MatchMenuControl* c = gMatchMenuControl;
  const int32_t sel = c != nullptr ? int32_t(c->selectedId) : 0;
  float level = h->tintLevel;
  if (sel != 0 && sel != 101) {
    level = level + mt::kTintStep;
    if (level > mt::kTintMax) level = mt::kTintMax;
  } else {
    level = level - mt::kTintStep;
    if (mt::kZero > level) level = mt::kZero;
  }
  h->tintLevel = level;
  if (!(level == mt::kZero) && h->sceneVisible != 0) {
    const float colour[4] = {mt::kZero, mt::kTintGreen, mt::kTintBlue, level};
    SetScreenTint(level, colour);
  } else {
    ClearScreenTint();
  }
}

void BeginSceneTeardown(MatchSceneHandler* h) {
  if (h == nullptr) return;
  if (TaskFADE* fade = SceneFade()) EnableFade(fade);
  SceneFadeRequestWord = 1;
  h->teardownStep = MatchSceneHandler::TeardownStep::kDisablePanel;
  h->stage = MatchSceneHandler::kStageRelease;
  h->cueLoaded = 0;
  static_cast<ManagerJobPart*>(h)->enabled = 0;
}

void RefreshItemTable(MatchSceneHandler* h) {
  if (h != nullptr) RefreshMenuItemFlags(h->itemTable);
}

int32_t IsTextPanelReady(const MatchSceneHandler* h) {
  if (h == nullptr || h->textPanel == nullptr) return 0;
  return IsMenuTextPanelReady(h->textPanel);
}

void DrawSceneFrame(MatchSceneHandler*) {
  if (CurrentSequencePart == nullptr) return;
  SetRenderSplitPair(gDrawManager, 48, 80);
  CallHeldObjectSlot(CurrentSequencePart);
  if (MatchIntroActive.load() != 0) SlotManagerCallAC(0);
}

void EmitSceneClear() {
  // The clear of a hidden scene: colour, depth and stencil (flags 63),
  // black, at the clear depth.
  EmitClear(nullptr, 0, nullptr, 63, 0, mt::kClearDepth, 0);
}
