/*
 * Runs the break between two rounds as a flow state that owns one break sequence record. Entry
 * prepares the clock and the round index, starts the sequence and leaves the finished phase. From
 * then on an update polls the online session, steps the sequence and looks at the phase, which
 * waits first for the two fades and then for the sequence. The destructor clears the sequence's
 * active word before it frees the record.
 */
#include "match/steps/break_step.h"

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "match/actors/task_jdgp.h"
#include "match/fighter/forwarders.h"
#include "match/flow_statics.h"
#include "match/round_gate.h"
#include "match/steps/flow_fades.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_step_data.h"
#include "online/front_end_state.h"
#include "online/net_params.h"
#include "online/online_session.h"

RoundBreakStep::RoundBreakStep() : FlowState(10) { ConstructBreakStep(this); }

RoundBreakStep::~RoundBreakStep() {
  if (breakSequence != nullptr) {
    ClearBreakActiveWord(breakSequence);
    DeleteHeapObject(breakSequence, 1);
  }
  breakSequence = nullptr;
}

void DeleteBreakStep(RoundBreakStep* step, uint32_t flags) { DeleteFlowState(step, flags); }

void ConstructBreakStep(RoundBreakStep* step) {
  // Until Enter runs, the step counts as finished and an update does no more than poll the
  // session.
  step->phase = RoundBreakStep::kBreakDone;
  step->nextKind = 8;
  step->breakSequence = NewHeapObject<BreakSequence>();
  if (step->breakSequence != nullptr) InitBreakSequence(step->breakSequence);
}

void RoundBreakStep::Enter() { EnterBreakStep(this); }
void RoundBreakStep::Update() { UpdateBreakStep(this); }

void EnterBreakStep(RoundBreakStep* step) {
  MatchClockFrames = 0;                         // `RoundTickWord`
  // The index advances before the sequence starts, so the sequence begins with the coming round's
  // number: after round index 0 it sees 1.
  SetCurrentRoundIndex(CurrentRoundIndex + 1);  // `BreakStartCount`
  if (step->breakSequence != nullptr) StartBreakSequence(step->breakSequence);
  step->phase = RoundBreakStep::kBreakAwaitBlack;
}

void UpdateBreakStep(RoundBreakStep* step) {
  if (OnlineMatchSession* session = gOnlineSessionObject;
      session != nullptr && StepSessionEnd(session) != 0) {
    ApplyNetParams(gFrontEndState, 0, nullptr);
    step->phase = RoundBreakStep::kBreakDone;
    step->nextKind = 15;
  }
  // This also catches a session end found just above, so the sequence isn't stepped again and kind
  // 15 stands.
  if (step->phase == RoundBreakStep::kBreakDone) return;
  // Without its record the break has nothing to run: it is done.
  if (step->breakSequence != nullptr) StepBreakSequence(step->breakSequence);
  // The sequence has already been stepped, whatever the phase, so it plays on beneath the fades.
  // One update moves at most one phase on, so the break lasts at least three updates.
  switch (step->phase) {
    case RoundBreakStep::kBreakAwaitBlack: {
      TaskFADE* fade = SceneFadeTask();
      RaiseFlowActiveWord();
      if (FadeFinished(fade) != 0) {
        FadeInFromBlack(fade);
        step->phase = RoundBreakStep::kBreakAwaitFadeIn;
      }
      break;
    }
    case RoundBreakStep::kBreakAwaitFadeIn: {
      TaskFADE* fade = SceneFadeTask();
      RaiseFlowActiveWord();
      if (FadeFinished(fade) != 0) {
        ClearFade(fade);
        if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().SetInGameFlowActive(flow, 1);
        step->phase = RoundBreakStep::kBreakAwaitSequence;
      }
      break;
    }
    case RoundBreakStep::kBreakAwaitSequence:
      // A missing record counts as done, otherwise the step would wait here for ever.
      if (step->breakSequence == nullptr || IsBreakSequenceDone(step->breakSequence) == 1) {
        SettledResult::SetHow(RoundEnd::kNone);
        if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().ResetFlowOverlay(flow);
        if (RoundGate != nullptr) RoundGateReset(RoundGate, 0);
        FacadePlayCue(kBreakEndSound);
        step->phase = RoundBreakStep::kBreakDone;
      }
      break;
    default:
      break;
  }
}
