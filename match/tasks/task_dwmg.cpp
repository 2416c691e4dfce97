/*
 * Runs an engagement between an initiating actor and its opponent. The constructor changes state
 * on both actors and the scene, and the destructor puts it back, so every way of ending goes
 * through deletion. In between, DwmgUpdate runs one phase a frame: hold, where gauge input or
 * scripted counts raise the stage, then ending or release, which set finished. The task deletes
 * itself inside its own update, so nothing may touch it after that. A shared list of live tasks
 * lets EndEngagementsWith find those that involve a given actor.
 */
#include "match/tasks/task_dwmg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "engine/records/settled_result.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/bout/actor_walkers.h"
#include "match/arena/bout/bout_outcome.h"
#include "match/arena/bout/event_statistics.h"
#include "match/arena/bout/motion_decision.h"
#include "match/arena/bout/task_ynav.h"
#include "match/condition/task_chp.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/fighter/fighter_data.h"
#include "match/motion/actor_lookups.h"
#include "match/motion/task_lmog.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/steps/in_game_flow_port.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "match/tasks/record_facade.h"
#include "match/tasks/task_glms.h"
#include "match/tasks/task_look.h"
#include "match/tasks/task_pdst.h"
#include "match/ynav_manager.h"
#include "online/per_user_online_table.h"

namespace {

using namespace task_data;

constexpr int32_t kCproHeld = 20500;
constexpr int32_t kCproEngaged = 20512;

TaskCHP* Counters(const Actor* a) {
  return a != nullptr ? static_cast<TaskCHP*>(a->taskLinks[kTaskLinkCHP]) : nullptr;
}

// The two ratings of the counters block (the condition's scaled sums).
int32_t ComputeRatingA(const TaskCHP* chp) { return chp != nullptr ? ChpScaledValueA(chp) : 0; }
int32_t ComputeRatingB(const TaskCHP* chp) { return chp != nullptr ? ChpScaledValueB(chp) : 0; }

float ClampPart(float v) {
  if (v < kDwmgFloor) return kDwmgFloor;
  if (v > kDwmgPartMaximum) return kDwmgPartMaximum;
  return v;
}

// The award entry: array A of the pair table, when it holds word 27.
const uint32_t* AwardEntry() {
  const SlotDataTables* t = gSlotDataTables;
  if (t == nullptr || t->pairTable == nullptr || t->pairTable->arrayA == nullptr || t->pairTable->countA < 28)
    return nullptr;
  return t->pairTable->arrayA;
}
constexpr int kAwardAmount = 16, kAwardBaseA = 25, kAwardBaseB = 26, kAwardInterval = 27;

void StoreRecordWords(Actor* a, Actor* o, uint32_t value) {
  a->recordR2Word = value;
  if (o != nullptr) o->recordR2Word = value;
  a->recordR1Word = value;
  if (o != nullptr) o->recordR1Word = value;
}

void RestoreOpponentCpro(TaskDWMG* t) {
  // The mark is set only when there was an opponent whose halfword was changed, so no null test is
  // needed. Clearing it makes the later call from the destructor do nothing.
  if (t->cproMark == 0) return;
  SetCproHalfword(t->opponent, 0, kCproEngaged);
  t->cproMark = 0;
}

void SetOpponentFloats(Actor* o) {
  if (o == nullptr) return;
  for (int k = 0; k < 3; ++k) o->engagementFloats[k] = kDwmgOpponentFloats[k];
}

void RequestStageMotion(Actor* a, int32_t motion) {
  PostMotionRequest(a, uint32_t(int32_t(a->actionId)), motion, 0, kDwmgFloor);
}

int32_t FighterOf(const Actor* a) { return a != nullptr ? a->tableIndex : -1; }

const char* PhaseName(uint32_t phase) {
  switch (phase) {
    case TaskDWMG::kDwmgHold:
      return "hold";
    case TaskDWMG::kDwmgEnding:
      return "ending";
    case TaskDWMG::kDwmgRelease:
      return "release";
    default:
      return "none";
  }
}

// The debug log follows an engagement through its phases.
void EnterPhase(TaskDWMG* t, uint32_t phase) {
  // Logged before the assignment, so the line can show both the old and the new phase.
  EngineLog().debug(LOGLINE_ENGAGEMENT_PHASE({}, {}, {}, {}, {}) "{}", FighterOf(t->actor),
                    FighterOf(t->opponent), PhaseName(t->phase), PhaseName(phase), t->stage,
                    ScriptFrameNote());
  t->phase = phase;
}

void ReachStage(TaskDWMG* t, int32_t motion) {
  // Callers pick the motion with the stage as it was before the increment: the first stage reached
  // uses entry 0 and leaves stage at 1.
  RequestStageMotion(t->actor, motion);
  ++t->stage;
  EngineLog().debug(LOGLINE_ENGAGEMENT({}, {}) "stage {}{}", FighterOf(t->actor), FighterOf(t->opponent),
                    t->stage, ScriptFrameNote());
}

// The engagements under way (one per initiator, on the game thread), so
// that a fighter taken down ends those that name it.
std::vector<TaskDWMG*>& LiveEngagements() {
  static std::vector<TaskDWMG*> live;
  return live;
}

void AddDmyP(Actor* a) {
  if (a == nullptr || a->auxTaskList == nullptr) return;
  // A failed allocation hands the list nothing.
  if (TaskDmyP* task = NewHeapObject<TaskDmyP>(a)) a->auxTaskList->Append(task);
}

}  // namespace

// The initiator must not be null, since it is dereferenced throughout. The opponent is tested
// here, though CreateTaskDWMG refuses a null one as well.
TaskDWMG::TaskDWMG(Actor* a, Actor* o) : TaskBase(kTagDWMG), FrameHandler(10, 1), actor(a), opponent(o) {
  LiveEngagements().push_back(this);
  payload = static_cast<TaskBase*>(this);
  a->inputBlockedWord = 0;
  a->engagementRole = 1;
  if (o != nullptr) o->engagementRole = 2;
  blendTime = kDwmgFloor;
  RequestLMoGMotion(a, kDwmgHeldAction, 0, ActorPackedRecordCheck(a, kDwmgHeldAction, 0, 0),
                    ActionNotify::kNotify, kDwmgFloor);
  rating = ComputeRatingA(Counters(a));
  // A lower rating leaves fuller parts. A rating of 40 gives 40 * 10 / 16 = 25, taken off 16 times
  // from parts picked at random, which is 400 in total or about 100 a part. A rating of 1 would
  // divide to 0 and is raised to 1. Ratings at or above the limit leave the parts at their
  // defaults.
  if (rating < kDwmgRatingForParts) {
    for (float& p : parts) p = 999.0f;
    int32_t damage = rating * 10 / 16;
    if (damage < 1) damage = 1;
    for (int i = 0; i < 16; ++i) parts[NextRandomByte() & 3] -= float(damage);
    // Clamped only after the last hit: the parts start at 999, and the hits come off that value
    // before the maximum is applied.
    for (float& p : parts) p = ClampPart(p);
  }
  if (o != nullptr) {
    if (auto* look = PayloadOf<TaskLOOK>(&o->taskRoot, kTagLOOK)) look->EngagementStart();
    if (GetCproHalfword(o, 0) == kCproEngaged) {
      SetCproHalfword(o, 0, kCproHeld);
      // Remembers that the halfword was moved from engaged to held, so that RestoreOpponentCpro
      // changes back only what was changed here.
      cproMark = 1;
    }
    ManageYNavTask(o);
    SetOpponentFloats(o);
    if (TasklMoG* lmog = LinkedRecord(o)) {
      lmog->requestTimerA = kDwmgFloor;
      lmog->requestTimerB = kDwmgFloor;
    }
  }
  StoreRecordWords(a, o, 1);
  SetGLMSState(GetTaskGLMS(&a->taskRoot), 2);
  if (a->IsComputerActor() != 0) {
    rating = ComputeRatingB(Counters(a));
    const uint8_t r = NextRandomByte();
    // The second rating picks one of two tables and the low four bits of a random byte pick one of
    // its 16 rows. The row's four values are the bout counts at which DwmgScriptedStep reaches
    // each stage.
    const auto& row = kDwmgScriptedRows[rating > kDwmgScriptedSecondTable ? 1 : 0][r & 15];
    for (int k = 0; k < 4; ++k) scriptedThresholds[k] = row[k];
    scripted = 1;
  }
  const SlotDataTables* data = gSlotDataTables;
  if (data != nullptr && data->transitionBlock != nullptr)
    for (int k = 0; k < 64; ++k) transitionPoints[k] = data->transitionBlock->tail[k];
  // The threshold entry's first two records: the level steps, then the
  // decay steps (a shorter table leaves them 0).
  if (data != nullptr && data->engagementStepTable != nullptr && data->engagementStepTable->rows != nullptr &&
      data->engagementStepTable->count >= 2) {
    for (int k = 0; k < 4; ++k) levelSteps[k] = int16_t(data->engagementStepTable->rows[0].values[k]);
    for (int k = 0; k < 4; ++k)
      decaySteps[k] = float(int16_t(data->engagementStepTable->rows[1].values[k])) * kDwmgDecayScale;
  }
  // A scripted engagement opens no panel, as no player input drives it.
  if (InGameFlowTask* flow = InGameFlow().Current(); scripted == 0 && flow != nullptr)
    InGameFlow().OpenFlowPanel(flow);
  if (FacadeHostPresent() != 0 && data != nullptr) {
    // Both values are saved before they are lowered, because the destructor writes them back.
    savedScenePercentA = GetPercentSlot(3);
    savedScenePercentB = GetPercentSlot(1);
    if (const uint32_t* award = AwardEntry()) {
      // Each step is a quarter of the way from the base to the saved value. Saved 90 and base 50
      // give a step of 10, so stage 4 is back at 90. The shift drops a remainder: saved 93 also
      // gives 10, and the destructor restores the exact value.
      scenePercentStepA = (savedScenePercentA - award[kAwardBaseA]) >> 2;
      SetPercentSlotB(3, award[kAwardBaseA]);
      scenePercentStepB = (savedScenePercentB - award[kAwardBaseB]) >> 2;
      SetPercentSlotB(1, award[kAwardBaseB]);
    }
    SetEngagementMark(1);
  }
  frameCounter = 0;
}

TaskDWMG::~TaskDWMG() {
  std::vector<TaskDWMG*>& live = LiveEngagements();
  // Leaves the live list before anything else, so that the list holds no pointer to a task being
  // destroyed.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  EngineLog().debug(LOGLINE_ENGAGEMENT_OVER({}, {}, {}, {}) "{}", FighterOf(actor), FighterOf(opponent),
                    PhaseName(phase), stage, ScriptFrameNote());
  RestoreOpponentCpro(this);
  if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().CloseFlowPanel(flow);
  actor->recordR2Word = 0;
  if (opponent != nullptr) opponent->recordR2Word = 0;
  actor->engagementRole = 0;
  actor->engagementByte = 0;
  if (opponent != nullptr) {
    opponent->engagementRole = 0;
    opponent->engagementByte = 0;
  }
  if (FacadeHostPresent() != 0) {
    // A fill cue may still be playing when the engagement is cut short, since normally
    // DwmgPartFillStep stops it.
    if (effectHandle != kNoFacadeEffect && HostIsCueActive() != 0) {
      HostStopCue(uint16_t(effectHandle));
      effectHandle = kNoFacadeEffect;
    }
    SetPercentSlotB(3, savedScenePercentA);
    SetPercentSlotB(1, savedScenePercentB);
    SetEngagementMark(0);
  }
}

void TaskDWMG::Run() { DwmgUpdate(this); }

void TaskDWMG::ModeStep(Actor* a) { DwmgModeStep(this, a); }

int32_t TryStartEngagement(Actor* a) {
  // The result is 1 when the start is refused and 0 when the tests pass, the reverse of
  // CreateTaskDWMG. The value that function returns is not looked at.
  if (a->engagementRole != 0 || a->resultByte != 0) return 1;
  // Refused when condition word 1 is at 3, or when words 2 and 3 are both at 3; one of the latter
  // two alone does not refuse.
  if (ConditionWord(a, 1) == 3 || (ConditionWord(a, 2) == 3 && ConditionWord(a, 3) == 3)) return 1;
  const int32_t id = a->actionId;
  // The last knock-down action refuses in every sub-state, the first only once its sub-state has
  // left 0.
  if (id == kActionKnockDownLast || (id == kActionKnockDownFirst && a->actionSubState != 0)) return 1;
  CreateTaskDWMG(a, a->opponent);
  return 0;
}

int32_t CreateTaskDWMG(Actor* a, Actor* o) {
  // An initiator has at most one engagement, found through its second task list.
  if (a == nullptr || o == nullptr || GetTaskDWMG(a) != nullptr) return 0;
  HeapStateSave scope;
  // The heap chosen here stays in force until the SetThreadHeap call at the end, so an early
  // return in between would leave the thread on the wrong heap.
  EnterLastHeapScope(&scope);
  void* memory = NewObjectBlock(sizeof(TaskDWMG));
  TaskDWMG* task = memory != nullptr ? new (memory) TaskDWMG(a, o) : nullptr;
  // A failed allocation hands the list no task.
  if (task != nullptr && a->auxTaskList != nullptr) {
    a->auxTaskList->Append(task);
    EngineLog().debug(LOGLINE_ENGAGEMENT_BEGINS({}, {}, {}) "{}", FighterOf(a), FighterOf(o),
                      task->scripted != 0 ? "scripted" : "gauge", ScriptFrameNote());
    if (task->scripted != 0) {
      const uint32_t* at = task->scriptedThresholds;
      EngineLog().debug(LOGLINE_ENGAGEMENT_RATING({}, {}) "{}" LOGLINE_ENGAGEMENT_STAGES_AT "{} {} {} {}",
                        FighterOf(a), FighterOf(o), task->rating, at[0], at[1], at[2], at[3]);
    } else {
      const float* p = task->parts;
      EngineLog().debug(LOGLINE_ENGAGEMENT_RATING({}, {}) "{}" LOGLINE_ENGAGEMENT_PARTS
                                                          "{:.1f} {:.1f} {:.1f} {:.1f}",
                        FighterOf(a), FighterOf(o), task->rating, p[0], p[1], p[2], p[3]);
    }
  }
  SetThreadHeap(scope.first);
  // The value 1 means that the request passed the tests above; it is returned after a failed
  // allocation too.
  return 1;
}

void EndEngagementsWith(const Actor* a) {
  if (a == nullptr) return;
  // Works on a copy, because each deletion removes the task from the live list and would
  // invalidate a loop running over the list itself.
  const std::vector<TaskDWMG*> live = LiveEngagements();
  for (TaskDWMG* t : live)
    if (t->actor == a || t->opponent == a) DeleteTaskDWMG(t, 1);
}

TaskDWMG* GetTaskDWMG(Actor* a) {
  return a != nullptr ? PayloadOf<TaskDWMG>(a->auxTaskList, kTagDWMG) : nullptr;
}

TaskDWMG* DeleteTaskDWMG(TaskDWMG* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void DwmgUpdate(TaskDWMG* t) {
  const RoundEnd how = SettledResult::How();
  // These results end the engagement without its ending or release phase, so there is no award and
  // no end event. The destructor still restores the actors and the scene.
  if (how == RoundEnd::kRoundTimeUp || how == RoundEnd::kDecision) {
    DeleteTaskDWMG(t, 1);
    return;
  }
  if (gSlotDataTables != nullptr) {
    const uint32_t* award = AwardEntry();
    // An interval of 0 frames steps nothing.
    if (award != nullptr && award[kAwardInterval] != 0 && t->frameCounter % award[kAwardInterval] == 0 &&
        FacadeHostPresent() != 0) {
      const uint32_t targets[2][3] = {{3, t->scenePercentStepA, award[kAwardBaseA]},
                                      {1, t->scenePercentStepB, award[kAwardBaseB]}};
      for (const auto& s : targets) {
        const uint32_t current = GetPercentSlot(s[0]);
        // With a step of 10 and a base of 50, stage 2 aims at 70. The value climbs by 1 each
        // interval and is not lowered here.
        const uint32_t target = s[1] * t->stage + s[2];
        if (current < target) SetPercentSlotB(s[0], current + 1);
      }
    }
    ++t->frameCounter;
  }
  SetOpponentFloats(t->opponent);
  switch (t->phase) {
    case TaskDWMG::kDwmgHold:
      DwmgHoldPhase(t);
      break;
    case TaskDWMG::kDwmgEnding:
      DwmgEndingPhase(t);
      break;
    case TaskDWMG::kDwmgRelease:
      DwmgReleasePhase(t);
      break;
    default:
      break;
  }
  // Phases only set the flag. Deleting here, as the last step, keeps the task alive until the
  // phase function has returned.
  if (t->finished != 0) DeleteTaskDWMG(t, 1);
}

void DwmgEndingPhase(TaskDWMG* t) {
  Actor* a = t->actor;
  const TasklMoG* lmog = LinkedRecord(a);
  const int32_t count = LayerMotionRecordFrames(lmog);
  const float frames = count >= 0 ? float(count) : kDwmgFloor;
  // The end is the last frame of the motion, not its length: 60 frames give 59 * kDwmgFrameTime.
  const float endTime = (frames - 1.0f) * kDwmgFrameTime;
  // Waits for the motion to play out, unless the actor has already moved into the navigation
  // motions, where the held motion's length no longer matters.
  if (a->motionFrame < endTime &&
      IsActionIdValueInRange(a->actionId, kActionNavMotionFirst, kActionNavMotionLast) == 0)
    return;
  if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().ResetFlowTimers(flow, 0);
  SetGLMSState(GetTaskGLMS(&a->taskRoot), 3);
  TaskCHP* own = Counters(a);
  TaskCHP* other = Counters(t->opponent);
  if (own != nullptr) FloatKernelN(own);
  if (other != nullptr) FloatKernelN(other);
  if (own != nullptr && other != nullptr)
    EngineLog().debug(LOGLINE_ENGAGEMENT_CEILINGS({}, {}) "{:.1f} of {:.1f}, fighter {} {:.1f} of {:.1f}{}",
                      FighterOf(a), FighterOf(t->opponent), FighterOf(a), own->totalCurrent,
                      own->totalMaximum, FighterOf(t->opponent), other->totalCurrent, other->totalMaximum,
                      ScriptFrameNote());
  // Takes back the 1 that the constructor stored in both actors' record words.
  StoreRecordWords(a, t->opponent, 0);
  RestoreOpponentCpro(t);
  CallWithGlobalA();
  {
    HeapStateSave scope;
    EnterLastHeapScope(&scope);
    AddDmyP(a);
    AddDmyP(t->opponent);
    SetThreadHeap(scope.first);
  }
  RecordActorEvent(kDwmgEndEvent, a);
  t->finished = 1;
}

void DwmgReleasePhase(TaskDWMG* t) {
  RestoreOpponentCpro(t);
  // The hold phase comes here only when the initiator's result byte is set, so the award is added
  // on this route and not on the ending one.
  if (FacadeHostPresent() != 0 && gSlotDataTables != nullptr)
    if (const uint32_t* award = AwardEntry()) AddFacadeAward(award[kAwardAmount]);
  t->finished = 1;
}

int32_t IsActionIn2050To2051EvenState(const Actor* a) {
  if (IsActionInRange(a, kActionKnockDownFirst, kActionKnockDownLast) == 0) return 0;
  const int32_t st = a->actionSubState;
  // Only sub-states 0, 2, 4 and 6 count; odd ones and 8 or more give 0.
  return st == 0 || st == 2 || st == 4 || st == 6 ? 1 : 0;
}

void DwmgHoldPhase(TaskDWMG* t) {
  Actor* a = t->actor;
  t->ModeStep(a);
  bool requested = false;
  if (IsActionIn2050To2051EvenState(a) != 0 && a->resultByte != 0) {
    if (t->stage == 2 && t->opponent != nullptr) t->opponent->recordR1First = 0;
    // The finishing motion follows the number of stages reached: stage 3 takes entry 3, and
    // anything from 4 up takes entry 4.
    RequestStageMotion(a, kDwmgFinishMotions[t->stage < 5 ? t->stage : 4]);
    requested = true;
  }
  // The hold lasts as long as the knock-down action does. A finishing motion requested just above
  // ends it in the same frame, although the actor's action may not have changed yet.
  if (IsRepeatOrCountedKnockDown(a) != 0 && !requested) return;
  if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().CloseFlowPanel(flow);
  // Without a result the actors play out the ending; with one, both are let go at once.
  if (a->resultByte == 0) {
    EnterPhase(t, TaskDWMG::kDwmgEnding);
  } else {
    a->releaseWord = 0;
    if (t->opponent != nullptr) t->opponent->releaseWord = 0;
    EnterPhase(t, TaskDWMG::kDwmgRelease);
  }
}

void DwmgModeStep(TaskDWMG* t, Actor* a) {
  // Once a result is set, input and scripted counts no longer raise the stage.
  if (a->resultByte != 0) return;
  const GameRootPart* part = FindGameRootPart();
  if (part != nullptr && part->onlineSessionWord != 0) {
    const OnlineLobby* table = GetGlobalContextEntry();
    const Actor* local = table != nullptr ? GetActorTableEntry(int32_t(table->localUserSlot)) : nullptr;
    // In an online session cues are wanted only where the local user's actor is the initiator
    // (role 1). The flag is not raised again here.
    if (local != nullptr && local->engagementRole != 1) t->effectsEnabled = 0;
  }
  if (t->scripted != 0)
    DwmgScriptedStep(t);
  else if (t->mode == TaskDWMG::kDwmgGaugeMode)
    DwmgGaugeStep(t);
  else if (t->mode == TaskDWMG::kDwmgPartFillMode)
    DwmgPartFillStep(t);
}

void DwmgScriptedStep(TaskDWMG* t) {
  if (t->stage >= 4) return;
  // The test is for equality and runs once a call, so each stage is reached on the frame where the
  // count is exactly its threshold, and at most one stage is reached per frame.
  if (uint32_t(GetBoutCountValue()) != t->scriptedThresholds[t->stage]) return;
  ReachStage(t, kDwmgStageMotions[t->stage]);
}

void DwmgGaugeStep(TaskDWMG* t) {
  Actor* a = t->actor;
  int32_t points = 0;
  if (a->IsComputerActor() != 0) {
    --t->rating;
  } else {
    const int32_t in = a->inputCode;
    const int32_t o = t->previousInput;
    // An input code of -1 stands for no input. A change from 2 to 5 scores table entry 2 * 8 + 5 =
    // 21, while pressing 2 again scores one point, and only after a release. Holding an input
    // scores nothing further.
    if (in == -1) {
      if (o != -1) t->inputReleased = 1;
    } else if (o != -1 && o != in) {
      // Input codes outside 0..7 give no transition points.
      points = in >= 0 && in < 8 && o >= 0 && o < 8 ? int32_t(t->transitionPoints[o * 8 + in]) : 0;
      // A change worth 0 points leaves the previous input as it was, so the next input is still
      // compared with the older one.
      if (points != 0) {
        t->previousInput = in;
        t->inputReleased = 0;
      }
    } else if (t->inputReleased == 1) {
      points = 1;
      t->previousInput = in;
      t->inputReleased = 0;
    }
    // Comes after the input was recorded, so an input made while blocked is used up and does not
    // score later.
    if (a->inputBlockedWord != 0) points = 0;
  }
  a->gaugeLevelCap = 0;
  t->gauge += points;
  if (!(float(t->gauge) < kDwmgGaugeLimit)) {
    t->gauge = kDwmgGaugeFullValue;
    a->gaugeLevelCap = 1;
  }
  int32_t remainder = t->gauge;
  int32_t level = 0;
  // Each step must be exceeded, not just met. With steps of 10, 20, 30 and 40, a gauge of 35
  // leaves 25, then 5, then falls below 0, which is level 2; a gauge of exactly 10 is still level
  // 0.
  for (int32_t step : t->levelSteps) {
    remainder -= step;
    if (remainder <= 0) break;
    ++level;
  }
  // Set only in the call where the level changes, in either direction.
  a->gaugeLevelTrigger = level != a->gaugeLevel ? 1 : 0;
  a->gaugeLevel = level;
  a->gaugeHighlightIndex = 0;
  const TaskgPAD* pad = ActorPadTask(a);
  struct Choice {
    uint32_t command, part;
  } choices[] = {{8, 2}, {9, 3}, {10, 1}, {11, 0}};
  // The first pressed command in table order wins when several arrive together, and parts already
  // finished cannot be chosen again.
  for (const Choice& c : choices) {
    if (t->partDone[c.part] != 0) continue;
    if (TestPadCommand(pad, c.command, kPadPressedNow) != 0) {
      t->selectedPart = c.part;
      t->mode = TaskDWMG::kDwmgPartFillMode;
      break;
    }
  }
  // The cue starts only when no handle is held. The handle is kept so that DwmgPartFillStep can
  // stop the cue.
  if (t->effectsEnabled != 0 && t->mode == TaskDWMG::kDwmgPartFillMode && FacadeHostPresent() != 0 &&
      t->effectHandle == kNoFacadeEffect)
    t->effectHandle = HostPlayCue(kDwmgFillEffect);
  // The gauges shown are copied before the decay below, so they trail the stored parts by one
  // call.
  for (int k = 0; k < 4; ++k) a->gauges[k] = t->parts[k] * kDwmgDisplayScale;
  t->blendTime = kDwmgFloor;
  a->gaugeHighlightIndex = t->selectedPart;
  a->gaugeHighlightMode = 0;
  for (int k = 0; k < 4; ++k) {
    // A part at its maximum no longer decays. The others drain only in gauge mode, since a part
    // fill does not run this function.
    if (!(t->parts[k] < kDwmgPartMaximum)) continue;
    float v = t->parts[k] - t->decaySteps[k];
    if (v < kDwmgFloor) v = kDwmgFloor;
    t->parts[k] = v;
  }
}

void DwmgPartFillStep(TaskDWMG* t) {
  Actor* a = t->actor;
  const uint32_t k = t->selectedPart & 3;
  t->blendTime = t->blendTime + kDwmgBlendStep;
  // Clamping before taking the difference keeps the moving gauge from running past the maximum.
  // For a part at 200, a gauge of 100 and a blend time of 0.5, 250 is shown before scaling.
  const float fresh = ClampPart(t->parts[k] + float(t->gauge));
  const float delta = fresh - t->parts[k];
  a->gauges[k] = std::fma(delta, t->blendTime, t->parts[k]) * kDwmgDisplayScale;
  // While the blend runs only the display moves; the part and the gauge keep their values, so the
  // sum above comes out the same every frame.
  if (t->blendTime < kDwmgUnit) {
    a->gaugeHighlightMode = 1;
    return;
  }
  // The gauge is added to the part once and then emptied, so further calls in this mode add
  // nothing.
  t->parts[k] = ClampPart(t->parts[k] + float(t->gauge));
  t->gauge = 0;
  a->gauges[k] = t->parts[k] * kDwmgDisplayScale;
  // The blend left the highlight mode at 1, and this function does not lower it. The fill mode
  // therefore lasts until the actor's highlight mode has been put back to 0 elsewhere.
  if (a->gaugeHighlightMode == 0) t->mode = TaskDWMG::kDwmgGaugeMode;
  if (t->effectsEnabled != 0 && FacadeHostPresent() != 0 && t->effectHandle != kNoFacadeEffect &&
      HostIsCueActive() != 0) {
    HostStopCue(uint16_t(t->effectHandle));
    // Without this reset DwmgGaugeStep would start no cue for the next part.
    t->effectHandle = kNoFacadeEffect;
  }
  // Exact equality works because ClampPart returns the maximum itself for anything above it. The
  // done mark keeps a full part from raising the stage twice.
  if (t->stage < 4 && t->partDone[k] == 0 && t->parts[k] == kDwmgPartMaximum) {
    t->partDone[k] = 1;
    ReachStage(t, kDwmgStageMotions[t->stage]);
    if (t->effectsEnabled != 0 && FacadeHostPresent() != 0) HostPlayCue(kDwmgStageEffect);
  }
}
