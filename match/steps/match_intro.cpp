/*
 * Plays the introduction as a five-state sequence kept in one MatchIntro record: two solo motions,
 * a joint motion, a wait for the screen animation, then done. BeginMatchIntro puts the actors, the
 * scene rate and the displays into introduction mode, StepMatchIntro is called until it answers 1,
 * and EndMatchIntro returns the shared globals to their fight values. HandOverFromIntro runs twice
 * on the way, after the second solo motion and after the pair motion. The displays outlive the end
 * and go only with ReleaseIntroDisplays.
 */
#include "match/steps/match_intro.h"

#include "engine/core/frame_note.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_indices.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/task_list.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/intro_seen_flag.h"
#include "match/actor_system.h"
#include "match/actors/actor.h"
#include "match/actors/display_record.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/camera/match_camera.h"
#include "match/camera/ring_camera.h"
#include "match/events/task_fade.h"
#include "match/fighter/action_request.h"
#include "match/fighter/forwarders.h"
#include "match/flow_statics.h"
#include "match/motion/actor_lookups.h"
#include "match/motion/task_lmog.h"
#include "match/pad/task_gpad.h"
#include "match/ring/ring_word_pair.h"
#include "match/steps/break_sequence.h"
#include "match/steps/flow_fades.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_step_data.h"
#include "match/task_tags.h"
#include "match/view/managed_object_host.h"
#include "match/ynav_manager.h"
#include "render/models/skeleton_model.h"
#include "render/services/scene_param_tables.h"

namespace {

int32_t ClampedFighter(int32_t index) { return index < 0 ? 0 : index > 1 ? 1 : index; }

// Only the low 16 bits count, and 0 means the action table has no motion, so fighter 1's solo
// motion falls back to 9000 + 1 = 9001.
uint32_t MotionFromEntry(Actor* actor, int32_t entry, uint32_t fallback) {
  const uint32_t m = uint32_t(GetCproHalfword(actor, entry)) & 0xFFFF;
  return m != 0 ? m : fallback;
}

}  // namespace

// The assignment overwrites the display pointers without deleting them, so a record that has been
// used needs ReleaseIntroDisplays first.
void ConstructMatchIntro(MatchIntro* record) { *record = MatchIntro{}; }

void StartIntroSoloMotion(MatchIntro* record) {
  Actor* a = ActorAt(ClampedFighter(record->introFighter));
  // The fighter being introduced is present for the whole introduction.
  if (a == nullptr) return;
  const uint32_t m = MotionFromEntry(a, kIntroSoloEntry, kIntroSoloBase + uint32_t(record->introFighter));
  RequestLMoGMotion(a, m, 0, 0, ActionNotify::kNotify, 0.0f);
  VisitActorTasks(a);
  // The fighter not being introduced is marked as having no body present; HandOverFromIntro later
  // copies its saved status record back.
  if (Actor* o = a->opponent) {
    RebuildYNav(o);
    StoreWordAtG(&o->statusRecord, 0);
    SetBodyPresent(&o->statusRecord, 0);
  }
}

void StartIntroPairMotions(MatchIntro* /*record*/) {
  for (int32_t i = 0; i < 2; ++i) {
    Actor* actor = ActorAt(i);
    if (actor == nullptr) continue;
    const uint32_t m = MotionFromEntry(actor, kIntroPairEntry, kIntroPairBase + uint32_t(i));
    RequestLMoGMotion(actor, m, 0, 0, ActionNotify::kNotify, 0.0f);
    VisitActorTasks(actor);
  }
  if (MatchCameraInstance != nullptr) StopMatchCamera(MatchCameraInstance);
  RunViewDirectorOnce();
  FireRingListCue();
  BreakRestoredWord = 1;
}

void HandOverFromIntro(MatchIntro* record) {
  ApplyDefaultPlacement();
  if (MatchCameraInstance != nullptr) StopMatchCamera(MatchCameraInstance);
  RunViewDirectorOnce();
  GlobalD = 0;
  SceneRateFactor = FightRateFactor;
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    fighter->statusRecord = fighter->savedStatusRecord;
    // The copy also undoes the introduction's hold word.
    fighter->recordR1Word = 0;
    RestorePinnedNodes(fighter);
    VisitActorTasks(fighter);
  }
  if (record->skipCuePending != 0) {
    FireRingListCue();
    record->skipCuePending = 0;
  }
  // StepMatchIntroState raises introFighter to 2 before either of its calls, so this applies to a
  // hand-over made while a solo motion is still running.
  if (record->introFighter == 0 || record->introFighter == 1)
    InGameFlow().IntroDisplayOff(record->introDisplays[record->introFighter]);
  if (TaskFADE* fade = SceneFadeTask()) {
    PackFadeColour(fade, 0, 0, 0, 0);
    DisableFade(fade);  // `ClearWord`: the fade's mode word 0
  }
}

int32_t IsSpecialIntroCase(const MatchIntro* /*record*/) {
  if (GetGameStatics()->S32(GameStaticsLayout::kNextSequenceCode) != kSpecialIntroSequence) return 0;
  // Looks beyond the two fighters to the first six actors. The division drops the last two digits,
  // so code 10102 counts as character 101.
  for (int32_t i = 0; i < 6; ++i) {
    const Actor* actor = ActorAt(i);
    if (actor == nullptr) continue;
    const int32_t number = actor->characterCode / 100;
    if (number == kSpecialIntroCharacters[0] || number == kSpecialIntroCharacters[1]) return 1;
  }
  return 0;
}

// In a network match the fighter's own pad task decides, and a missing actor or pad means no skip.
// Otherwise a human fighter's controller is asked, or that of the first human among actors 0 and 1
// when this one is computer-run: with a computer as fighter 0, the player of fighter 1 can still
// cut its solo short. With no human at all, controller word 0 is queried.
int32_t FighterRequestsSkip(MatchIntro* record, int32_t fighter) {
  if (NetworkMatchWord() != 0) {
    Actor* a = ActorAt(fighter);
    if (a == nullptr) return 0;
    const TaskgPAD* pad = ActorPadTask(a);
    if (pad == nullptr) return 0;
    return (pad->pressedNow & kPadSkipBit) != 0 ? 1 : 0;
  }
  if (IsSpecialIntroCase(record) == 1 && IntroSeenFlag == 0) return 0;
  Actor* local = nullptr;
  for (int32_t i = 0; i < 2 && local == nullptr; ++i) {
    Actor* candidate = ActorAt(i);
    if (candidate != nullptr && candidate->IsComputerActor() == 0) local = candidate;
  }
  Actor* own = ActorAt(fighter);
  int32_t c = 0;
  if (own != nullptr && own->IsComputerActor() == 0) {
    c = own->controllerWord;
  } else if (local != nullptr) {
    c = local->controllerWord;
  }
  return RegistryPressQuery(c) != 0 ? 1 : 0;
}

// Does not reset introFighter or pairFinished, so the record must be freshly constructed for the
// sequence to start at fighter 0.
int32_t BeginMatchIntro(MatchIntro* record) {
  SceneRateFactor = 1.0f;
  BreakRestoredWord = 0;
  record->introDone = 0;
  record->skipCuePending = 0;
  record->introState = 1;
  StartIntroSoloMotion(record);
  SetTaskMemberActive(SceneRctlTask(), 0);
  for (int32_t i = 0; i < 9; ++i) {
    Actor* actor = ActorAt(i);
    if (actor == nullptr) continue;
    actor->recordR1Word = 1;  // StoreWordAt80 (`embeddedHoldWord`)
    actor->unscaledStep = 1;
    TaskBase* refl = ActorReflTask(actor);
    if (i < 2) {
      // Makes the screen heap current just while the display is made, so later allocations in the
      // loop do not come from it.
      const ScopedThreadHeap screen{uint32_t(ScreenHeapIndex())};
      record->introDisplays[i] = InGameFlow().MakeIntroDisplay(actor, i);
    }
    SetTaskMemberActive(refl, 0);
  }
  ApplySceneParameters();
  GlobalI = 1;
  return 1;
}

namespace {

// States 1 and 2: the solo motion of the fighter being introduced.
bool SoloMotionOver(MatchIntro* record, int32_t skipper) {
  if (MotionEndReached(ActorAt(ClampedFighter(record->introFighter)))) return true;
  return FighterRequestsSkip(record, skipper) != 0;
}

void StopFighterDisplay(MatchIntro* record) {
  if (record->introFighter != 0 && record->introFighter != 1) return;
  if (ActorInfoPlate* display = record->introDisplays[record->introFighter])
    InGameFlow().StopIntroDisplay(display);
}

// One call's work of the introduction's state (at most one move).
int32_t StepMatchIntroState(MatchIntro* record) {
  InGameFlowTask* flow = InGameFlow().Current();
  switch (record->introState) {
    case 1:
      if (!SoloMotionOver(record, 0)) return 0;
      // Must precede the increment, because the display is looked up by introFighter.
      StopFighterDisplay(record);
      ++record->introFighter;
      StartIntroSoloMotion(record);
      record->introState = 2;
      return 0;
    case 2:
      if (!SoloMotionOver(record, 1)) return 0;
      StopFighterDisplay(record);
      ++record->introFighter;
      // The hand-over first puts back the status records and clears the hold words left by the
      // solo phase, then the pair motions are requested on restored fighters.
      HandOverFromIntro(record);
      StartIntroPairMotions(record);
      record->introState = 3;
      return 0;
    case 3:
      for (int32_t i = 0; i < 2; ++i) {
        // Each end is kept once seen, so the two motions may finish on different calls.
        if (MotionEndReached(ActorAt(i))) record->pairFinished[i] = 1;
      }
      if (record->pairFinished[0] != 0 && record->pairFinished[1] != 0) record->introDone = 1;
      if (record->introDone == 0) return 0;
      record->introEndCode = kIntroEndCode;
      HandOverFromIntro(record);
      if (flow != nullptr) {
        // The flow steps and draws again; its HUD layer waits for the fight.
        InGameFlow().SetInGameFlowActive(flow, 1);
        InGameFlow().ClearHudFlag(flow);
      }
      InGameFlow().FlowObjectListStep();
      InGameFlow().ShowRoundCaption(CurrentRoundIndex, 0);
      record->introState = 4;
      return 0;
    case 4:
      if (InGameFlow().IsFlowScreenAnimDone() != 0) {
        // The state changes before the answer does: this call still returns 0 and the next returns
        // 1, so the sound plays once.
        record->introState = 5;
        FacadePlayCue(kIntroEndSound);
      }
      return 0;
    case 5:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// Logs only when the state has moved. introFighter is read after the step, so the move from 1 to 2
// is logged with fighter 1.
int32_t StepMatchIntro(MatchIntro* record) {
  const int32_t before = record->introState;
  const int32_t result = StepMatchIntroState(record);
  if (record->introState != before)
    EngineLog().debug(LOGLINE_MATCH_INTRO_STATE_OF({}, {}, {}) "{}", before, record->introState,
                      record->introFighter, ScriptFrameNote());
  return result;
}

void EndMatchIntro(MatchIntro* record) {
  SwitchSceneCollisionOn();
  SetRingWordPair(0, 0);
  SceneRateFactor = FightRateFactor;
  BreakRestoredWord = 1;
  GlobalI = 0;
  // Once the flag is set, FighterRequestsSkip no longer refuses to skip the special introduction
  // in a local match.
  if (IsSpecialIntroCase(record) != 0) IntroSeenFlag = 1;
  // The begin ran every actor at the plain frame step; the fight scales its
  // steps again, or the fighters' navigation keeps its introduction pace and
  // they never walk.
  for (int32_t i = 0; i < 9; ++i) {
    if (Actor* actor = ActorAt(i)) actor->unscaledStep = 0;
  }
  // The introduction's start switched the fighters' control off before the
  // gate read their contact tasks' activity (their control was not on yet);
  // handed to the fight, the fighters' contacts are read again from the
  // control their motions have set by now, or no blow of the fight lands.
  SlotManagerCallAA(1, 0);
}

void ReleaseIntroDisplays(MatchIntro* record) {
  // Iterating by reference clears the record's own pointers, so a second call finds nulls and
  // deletes nothing.
  for (ActorInfoPlate*& display : record->introDisplays) {
    if (display != nullptr) InGameFlow().DeleteIntroDisplay(display, 1);
    display = nullptr;
  }
}

void SwitchIntroDisplay(MatchIntro* record, uint8_t flag) {
  if (record->introFighter != 0 && record->introFighter != 1) return;
  ActorInfoPlate* display = record->introDisplays[record->introFighter];
  if (display == nullptr) return;
  if (flag == 1) {
    InGameFlow().IntroDisplayOn(display);
  } else {
    InGameFlow().IntroDisplayOff(display);
  }
}
