#include "match/steps/early_steps.h"

#include <string>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/slot_record_host.h"
#include "match/actors/actor.h"
#include "match/arena/bout/actor_walkers.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/task_ynav.h"
#include "match/camera/fixed_shot_camera.h"
#include "match/cmif/task_cmif.h"
#include "match/condition/task_chp.h"
#include "match/events/task_fade.h"
#include "match/flow_statics.h"
#include "match/round_gate.h"
#include "match/steps/cope_handlers.h"
#include "match/steps/flow_fades.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/in_game_flow_port.h"
#include "match/view/managed_object_host.h"
#include "online/online_session.h"
#include "render/services/scene_param_tables.h"

void StagePreparationStep::Enter() { Step1Enter(this); }
void StagePreparationStep::Update() { Step1Update(this); }

void Step1Enter(StagePreparationStep* step) {
  SlotHostNotify();
  if (NetworkMatchWord() != 0) {
    if (gGameRoot != nullptr && GetGameRootPart()->sharedFrameMode != 0 &&
        IsOnlineSessionObjectPresent() != 0)
      gOnlineSessionObject->useSampledInput = 0;
    if (NetMatchObject == nullptr) EnsureNetMatchObject();
  }
  step->phase = StagePreparationStep::kPrepareEntered;
}

void Step1Update(StagePreparationStep* step) {
  switch (step->phase) {
    case StagePreparationStep::kPrepareEntered:
      step->phase = StagePreparationStep::kPrepareStage;  // one frame after the entry
      break;
    case StagePreparationStep::kPrepareStage:
      Step1PrepareStage(step);
      step->phase = StagePreparationStep::kPrepareDone;
      break;
    default:
      break;
  }
}

void Step1PrepareStage(StagePreparationStep* /*step*/) {
  CopyRootSlotBytes();
  if (InGameFlowTask* flow = InGameFlow().Current()) {
    InGameFlow().SetInGameFlowActive(flow, 0);
    InGameFlow().FlowRefreshHook(flow);  // the flow's operation 3
  }
  if (HandlerChain* list = gSceneHandlerTable) {
    StageVisitor visitor;
    BeginSingleWhenChainEmpty(list, &visitor);  // RoundHandlerListVisit
    CallHandlerTable(list);
  }
  StageRenderFlags.words[1] = 0;
}

void ActorPlacementStep::Enter() { Step3Enter(this); }

void Step3Enter(ActorPlacementStep* step) {
  SetupActorPlacement();
  step->phase = FlowState::kFlowStateNewPhase;  // finished at once all the same
}

void SceneFadeClearStep::Update() { Step5Update(this); }

int32_t SceneFadeClearStep::Finished() { return phase == kFadeCleared && IsFixedShotHolding() == 0 ? 1 : 0; }

int32_t IsFixedShotHolding() {
  const FixedShotCamera* shot = FixedShotCameraInstance;
  if (shot == nullptr || gCameraManager == nullptr || gCameraManager->currentSource != shot) return 0;
  return shot->doneWord == 0 ? 1 : 0;
}

void Step5Update(SceneFadeClearStep* step) {
  if (step->phase != SceneFadeClearStep::kFadeClearPending) return;
  ApplySceneParameters();
  if (TaskFADE* fade = SceneFadeTask()) PackFadeColour(fade, 0, 0, 0, 0);
  step->phase = SceneFadeClearStep::kFadeCleared;
}

void FightStartStep::Enter() {
  phase = kAwaitRoundGate;
  FightStart(this);
}

void FightStartStep::Update() {
  if (phase == kAwaitRoundGate) FightStart(this);
}

void FightStart(FightStartStep* step) {
  FlowActiveWord = 1;
  if (RoundGate != nullptr && RoundGateQuery(RoundGate) == 0) return;
  SetCopeTasksActive(1);
  // The fighters' pads drive them from the fight's start: their 'COPE'
  // tasks run the pad, the control step and the input handlers.
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    fighter->copeMode = 1;
    // Mended: the round's end leaves each fighter a pending request that only
    // its next navigation takes; a fighter that stood still through the break
    // carried it into this round, where no blow lands on it or by it until it
    // walks. The fight's start drops what the round before left pending.
    fighter->controlRecord[kRequestWord] = 0;
    // Mended: a computer fighter's script begun before the bell played on
    // after the break, a punch thrown from where the round placed it; the
    // fight's start has it decide afresh.
    RestartActorCmifDecisions(fighter);
  }
  LogFightersAtStart();
  AddStandbyTasks();
  FightActiveWord = 1;
  step->phase = FightStartStep::kFightStarted;
}

void LogFightersAtStart() {
  // The world place of a bone (B slot), as the pose built it this frame.
  auto place = [](const Matrix4* m) {
    return m != nullptr ? fmt::format("({:.1f}, {:.1f}, {:.1f})", m->m[12], m->m[13], m->m[14])
                        : std::string("none");
  };
  for (int32_t i = 0; i < 2; ++i) {
    const Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    EngineLog().debug(
        LOGLINE_FIGHT_START_AT({}) "{:.1f}, {:.1f}, {:.1f}) facing {:.4f} heading {:.4f}; hips at {}, fist "
        "at {}",
        i, fighter->position.x, fighter->position.y, fighter->position.z, fighter->facingAngle,
        fighter->orientation.y, place(fighter->bonePointersB[kLoggedHipsSlot]),
        place(fighter->bonePointersB[kLoggedFistSlot]));
    // The whole pose the fight starts from: every bone of the B slots
    // relative to where the fighter stands, its action and its condition.
    std::string bones;
    for (const Matrix4* m : fighter->bonePointersB) {
      if (!bones.empty()) bones += ' ';
      bones += m != nullptr ? fmt::format("({:.1f}, {:.1f}, {:.1f})", m->m[12] - fighter->position.x,
                                          m->m[13] - fighter->position.y, m->m[14] - fighter->position.z)
                            : std::string("none");
    }
    const auto* chp = static_cast<const TaskCHP*>(fighter->taskLinks[kTaskLinkCHP]);
    EngineLog().debug(LOGLINE_FIGHT_START_POSE({}) LOGLINE_FIGHT_START_ACTION
                      "{}" LOGLINE_FIGHT_START_CONDITION "{}, bones {}",
                      i, fighter->actionId.load(),
                      chp != nullptr
                          ? fmt::format("{:.1f} of {:.1f}" LOGLINE_FIGHT_START_GAUGE "{:.1f} of {:.1f}",
                                        chp->totalCurrent, chp->totalMaximum, chp->gauge, chp->gaugeMax)
                          : std::string("none"),
                      bones);
    // Without the status word the fighter's frame run stops before its task
    // lists; without the presence word it is not drawn.
    EngineLog().debug(LOGLINE_FIGHT_START_PART({}) "{}, present {}", i, fighter->statusRecord.recordPresent,
                      fighter->statusRecord.bodyPresent);
  }
}

void AddStandbyTasks() {
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    fighter->breakFactor = 0.0f;
    // A failed allocation adds nothing: the list never holds a null member.
    TaskDmyP* task = NewHeapObject<TaskDmyP>(fighter);
    if (task == nullptr || fighter->auxTaskList == nullptr) {
      DeleteHeapObject(task, 1);
      continue;
    }
    fighter->auxTaskList->Append(task);
  }
}
