/*
 * Carries the match scene from entry to play as a state machine over the phase, changing state at
 * most once per call. Enter puts it at the first state, each SceneStartSequenceStep runs one case,
 * and SceneStartSequenceDone answers 1 once the phase is kSceneStartFinished. The arena is reset
 * only after the in-game screen is ready, and two of the later states wait on the fade task's own
 * frame counter. The actors' start words are set to 1 at the reset and cleared in the last working
 * state.
 */
#include "match/arena/bout/scene_start_sequence.h"

#include "engine/core/frame_note.h"
#include "engine/core/global_task_list.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/mutex_record.h"
#include "engine/game_root.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/arena_scene_reset.h"
#include "match/arena/stage/task_gstg.h"
#include "match/cue_service.h"
#include "match/events/task_fade.h"
#include "match/fighter/facade_cues.h"
#include "match/fighter/forwarders.h"
#include "match/flow_statics.h"
#include "match/steps/in_game_flow_port.h"
#include "match/tasks/group15_task.h"
#include "match/tasks/record_facade.h"
#include "render/services/scene_param_tables.h"

int32_t ScenePassWord = 0;
uint32_t SceneStartWord = 0;

namespace {

// The cue states of the sequence (given).
constexpr uint32_t kCueStateReset = 23;
constexpr uint32_t kCueStateFightA = 8;
constexpr uint32_t kCueStateFightB = 9;
// The facade's selection of the start (given): 70177, or 70178 when the
// scene lookup answers 1; the start cue.
constexpr int32_t kStartSelection = 70177;
constexpr uint16_t kStartCue = 50132;

// Lifts a zero or negative pass word to 1 and keeps a positive one. The waiting states after the
// slot refresh repeat it on each call, so a value cleared in the meantime is lifted again.
void PassWordUnlessPositive() {
  if (ScenePassWord <= 0) ScenePassWord = 1;
}

TaskFADE* SceneFade() { return GetTaskFADE(GlobalTaskListFirst()); }

// A fade of (r, g, b, a) from the start colour over the frames.
void Fade(int32_t startAlpha, int32_t targetAlpha, uint32_t frames, bool startFirst) {
  TaskFADE* fade = SceneFade();
  if (fade == nullptr) return;
  EnableFade(fade);
  // The flag decides whether the start colour is packed before or after the fade is started.
  if (startFirst) PackFadeColour(fade, 0, 0, 0, startAlpha);
  StartColourFade(fade, 0, 0, 0, targetAlpha, frames);
  if (!startFirst) PackFadeColour(fade, 0, 0, 0, startAlpha);
}

// A fade is over once its elapsed frames passed its length plus one (a
// fade of length 0 never is).
bool FadeOver() {
  TaskFADE* fade = SceneFade();
  // A missing fade task counts as over, so the states that wait on it are not held up for want of
  // one.
  if (fade == nullptr) return true;
  MutexLock(&fade->fadeLock);
  // Both numbers are read in one hold of the lock. A fade of 4 frames is over when the counter
  // reaches 6, since 5 is not above 4 + 1.
  const bool over = fade->durationFrames != 0 && fade->frameCounter > fade->durationFrames + 1;
  MutexUnlock(&fade->fadeLock);
  return over;
}

void StoreStartWords(uint32_t value) {
  for (int32_t slot = 0; slot < kActorTableSize; ++slot)
    if (Actor* a = GetActorTableEntry(slot)) a->startWordD = value;
}

void SetCue(uint32_t code) {
  if (CueStateService* service = GetCueService()) SetCueState(service, code);
}

// The statics' scene lookup on the scene id word: 1 for the first scene.
uint32_t ReadSceneAttribute() { return GetGameStatics()->U32(GameStaticsLayout::kSceneId) == 1 ? 1 : 0; }

}  // namespace

SceneStartSequence::SceneStartSequence() : FlowState(kSceneStartStateId) { phase = kSceneStartFinished; }

// What starts the sequence is this class's own choice: the machine enters
// it from its first state, so the start check and the start word's clear
// run before the wait for the screen.
void SceneStartSequence::Enter() { phase = kStartChecks; }
void SceneStartSequence::Update() { SceneStartSequenceStep(this); }
int32_t SceneStartSequence::Finished() { return SceneStartSequenceDone(this); }

int32_t SceneStartSequenceDone(const SceneStartSequence* s) {
  return s->phase == kSceneStartFinished ? 1 : 0;
}

int32_t SceneStartReadyCheck() {
  QueryPairedHandlerHost(1);
  // With no current flow task there is nothing to wait for and the check passes. While one exists
  // without its child A the answer is 0, and the scene parameters are applied only on a call that
  // passes.
  if (InGameFlowTask* flow = InGameFlow().Current();
      flow != nullptr && InGameFlow().ScreenHasChildA(flow) == 0)
    return 0;
  ApplySceneParameters();
  return 1;
}

void SceneRefreshSlotsAndParts() {
  SlotManagerCallAA(1, 1);
  SlotManagerCallAC(1);
  SwitchRingStageParts(1);
  SwitchAllStageParts(1);
}

namespace {

void SceneStartStep(SceneStartSequence* s);

}  // namespace

// Each change of the sequence's state names its frame in the debug log.
void SceneStartSequenceStep(SceneStartSequence* s) {
  // The step overwrites the phase, so the old value is kept to tell a change from a call that only
  // waited.
  const int32_t entered = s->phase;
  SceneStartStep(s);
  if (s->phase != entered)
    EngineLog().debug(LOGLINE_SCENE_START_STATE({}, {}) "{}", entered, s->phase, ScriptFrameNote());
}

namespace {

void SceneStartStep(SceneStartSequence* s) {
  switch (s->phase) {
    case SceneStartSequence::kStartChecks:
      if (SceneStartCheckA() != 0) SceneStartActionA();
      SceneStartWord = 0;
      FacadeActionCheck();
      s->phase = SceneStartSequence::kAwaitScreen;
      break;
    case SceneStartSequence::kAwaitScreen:
      if (SceneStartReadyCheck() != 0) s->phase = SceneStartSequence::kSettleFrameA;
      break;
    // The two settle states do nothing but use up one call each before the arena reset.
    case SceneStartSequence::kSettleFrameA:
      s->phase = SceneStartSequence::kSettleFrameB;
      break;
    case SceneStartSequence::kSettleFrameB:
      s->phase = SceneStartSequence::kResetScene;
      break;
    case SceneStartSequence::kResetScene:
      SetGlobalA(0);
      PassWordUnlessPositive();
      ResetArenaScene(0);
      StoreStartWords(1);
      SetCue(kCueStateReset);
      // Start and target alpha are both 255, so the colour holds at black for the fade's length
      // instead of blending.
      Fade(255, 255, 4, true);
      // Child A is what the ready check waited for, so it may be removed only after that wait has
      // passed.
      InGameFlow().DeleteChildA(InGameFlow().Current());
      if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().SetInGameFlowActive(flow, 0);
      s->phase = SceneStartSequence::kCountFrames;
      break;
    case SceneStartSequence::kCountFrames:
      s->frameCounter += 1;
      if (s->frameCounter > 2) {
        SceneRefreshSlotsAndParts();
        s->phase = SceneStartSequence::kAwaitBlack;
      }
      break;
    case SceneStartSequence::kAwaitBlack:
      PassWordUnlessPositive();
      if (FadeOver()) {
        // Alpha runs from 255 to 0 over 8 frames, so kAwaitFadeIn passes when the fade's counter
        // reaches 10.
        Fade(255, 0, 8, true);
        for (int32_t slot = 0; slot <= 1; ++slot)
          if (Actor* a = GetActorTableEntry(slot)) a->sequenceWord = 1;
        s->phase = SceneStartSequence::kAwaitFadeIn;
      }
      break;
    case SceneStartSequence::kAwaitFadeIn:
      PassWordUnlessPositive();
      if (FadeOver()) {
        Fade(0, 0, 1, false);
        if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().SetInGameFlowActive(flow, 1);
        InGameFlow().SetScreenClearedWord(InGameFlow().Current(), 0);
        InGameFlow().FlowObjectListStep();
        InGameFlow().ScreenVisibilityStep(CurrentRoundIndex, 0);
        s->phase = SceneStartSequence::kAwaitRoundText;
      }
      break;
    case SceneStartSequence::kAwaitRoundText:
      PassWordUnlessPositive();
      if (InGameFlow().FlowScreenText() != 0) {
        if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().SetInGameFlowActive(flow, 1);
        SetCue(kCueStateFightA);
        if (DeferredCueInstance != nullptr) ArmDeferredCue(DeferredCueInstance, 0);
        SetCue(kCueStateFightB);
        StoreStartWords(0);
        FacadeCallB();
        FacadeCallA();
        const uint32_t b = ReadSceneAttribute();
        FacadeSelect(1, kStartSelection + (b == 1 ? 1 : 0), 1);
        FacadePlayCue(kStartCue);
        // From here Finished answers 1, and a further step falls to the default case and changes
        // nothing.
        s->phase = kSceneStartFinished;
      }
      break;
    default:
      break;
  }
}

}  // namespace
