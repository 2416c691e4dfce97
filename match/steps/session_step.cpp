/*
 * Drives the introduction step through its `state` values. Construction configures a network
 * match's session and raises BreakActiveWord, entry selects the overlay state, and each update
 * makes at most one move towards kIntroDone. `phase` is separate: `Step7AwaitIntroScreen` loads it
 * with the countdown and `Step7OpenFight` counts it down. When there is no current MatchIntro, the
 * step does the placement, collision and session work itself.
 */
#include "match/steps/session_step.h"

#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/math/saturating_truncate.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/events/task_fade.h"
#include "match/flow_statics.h"
#include "match/motion/scene_resync.h"
#include "match/round_gate.h"
#include "match/sound/cue_state_service.h"
#include "match/steps/break_sequence.h"
#include "match/steps/flow_fades.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/front_end_overlay_port.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/intro_start.h"
#include "match/steps/match_intro.h"
#include "match/steps/match_step_data.h"
#include "match/steps/screen_services_port.h"
#include "online/front_end_state.h"
#include "online/net_params.h"
#include "online/online_session.h"
#include "render/services/scene_param_tables.h"

IntroductionStep::IntroductionStep() : FlowState(7) { ConstructSessionStep(this); }

IntroductionStep::~IntroductionStep() { BreakActiveWord = 0; }

void DeleteIntroductionStep(IntroductionStep* step, uint32_t flags) { DeleteFlowState(step, flags); }

// Small sessions get a fixed limit. From kSmallNetCount on it grows with the count: the scaled
// float is truncated, so a fraction is dropped rather than rounded.
uint32_t SessionNetLimit(uint32_t count) {
  if (count < kSmallNetCount) return kSmallNetLimit;
  return uint32_t(TruncateSaturating64(float(count) * kNetCountScale));
}

void ConstructSessionStep(IntroductionStep* step) {
  step->phase = FlowState::kFlowStateNewPhase;  // no countdown yet
  step->state = IntroductionStep::kIntroNew;
  if (NetworkMatchWord() != 0) {
    NetParams params{};
    // The defaults are filled in first, because only the mode and the flag are set by hand before
    // the whole set is applied.
    DefaultNetParams(&params);
    params.mode = kSessionNetMode;
    params.flag = kSessionNetFlag;
    FrontEndState* state = gFrontEndState;
    ApplyNetParams(state, 1, &params);
    SetNetFlag(state, 1);
    SetNetLimit(state, SessionNetLimit(QueryNetCount(state)));
    SetNetTimeout(state, kSessionNetTimeout);
  }
  BreakActiveWord = 1;
}

void IntroductionStep::Enter() { EnterSessionStep(this); }
void IntroductionStep::Update() { Step7Update(this); }
// Polled once per update. A flow holds the step here while `ScreenHasChildA` answers 0; without a
// flow it passes at once.
int32_t IntroductionStep::Step7AwaitIntroScreen() {
  InGameFlowTask* flow = InGameFlow().Current();
  if (flow != nullptr && InGameFlow().ScreenHasChildA(flow) == 0) return 0;
  // The introduction's record outlives its last step and is ended and destroyed only here, after
  // the screen check has passed.
  if (MatchIntro* intro = CurrentMatchIntro) {
    EndMatchIntro(intro);
    DestroyMatchIntro();
  }
  phase = kOpenFightCountdown;
  return 1;
}

// Leaving kIntroNew is what starts the step: the update has no case for that state, so without
// entry it would never finish.
void EnterSessionStep(IntroductionStep* step) {
  if (GetGameStatics()->S32(GameStaticsLayout::kNextSequenceCode) == kPairedHandlerSequence)
    ScreenServices().NotifyPairedHandlers(1);
  step->state = IntroductionStep::kIntroCloseOverlay;
}

int32_t Step7OpenFight(IntroductionStep* step) {
  // A countdown of N holds for N calls and opens the fight on the next. Loaded with 2, `phase`
  // goes to 1, then 0, then -1, and the third call carries on.
  if (--step->phase >= 0) return 0;
  InGameFlowTask* flow = InGameFlow().Current();
  if (NetworkMatchWord() != 0) {
    if (flow != nullptr) InGameFlow().ResetFlowOverlay(flow);
    if (TaskFADE* fade = SceneFadeTask()) PackFadeColour(fade, 0, 0, 0, 0);
    ApplySceneParameters();
  }
  // The round gate is reset whether or not a flow exists; only the calls below depend on the flow.
  if (RoundGate != nullptr) RoundGateReset(RoundGate, 0);
  if (flow != nullptr) {
    InGameFlow().SetInGameFlowActive(flow, 1);
    InGameFlow().DeleteChildA(flow);
    InGameFlow().FlowRefreshHook(flow);  // the flow's operation 3
  }
  return 1;
}

namespace {

// One frame's work of the step's state (at most one move).
void Step7UpdateState(IntroductionStep* step) {
  // A paused online session freezes the whole step, countdown included, since `phase` is only
  // decremented further down.
  if (NetworkMatchWord() != 0 && IsOnlineSessionObjectPresent() != 0 && gOnlineSessionObject->paused != 0)
    return;
  switch (step->state) {
    case IntroductionStep::kIntroCloseOverlay:
      FrontEndOverlay().FinishOverlay();
      if (CurrentMatchIntro != nullptr) {
        if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().DeleteChildA(flow);
        step->state = IntroductionStep::kIntroRunIntro;
      } else {
        // Without an introduction nothing hands the fighters over to their
        // spots: they are placed here, as the introduction's end would, and
        // the online session is flagged as its start would. The actors'
        // set-up left their collision bodies inert; the introduction's end
        // would switch them on, so the fighters collide from the fight's
        // first frame.
        ApplyDefaultPlacement();
        SwitchSceneCollisionOn();
        FlagOnlineSessionSampledInput();
        step->state = IntroductionStep::kIntroAwaitScreen;
      }
      break;
    case IntroductionStep::kIntroRunIntro:
      // A record the scene tear-down took away has nothing left to run.
      if (CurrentMatchIntro == nullptr || StepMatchIntro(CurrentMatchIntro) != 0)
        step->state = IntroductionStep::kIntroAwaitScreen;
      break;
    case IntroductionStep::kIntroAwaitScreen:
      if (step->Step7AwaitIntroScreen() != 0) step->state = IntroductionStep::kIntroOpenFight;
      break;
    case IntroductionStep::kIntroOpenFight:
      // kIntroDone is set last, so the flow word and the cue state are already in place when
      // `Finished` first answers 1. A missing cue service does not hold the step back.
      if (Step7OpenFight(step) != 0) {
        RaiseFlowActiveWord();
        if (CueStateService* service = GetCueService()) SetCueState(service, kIntroStepCueState);
        step->state = IntroductionStep::kIntroDone;
      }
      break;
    default:
      break;
  }
}

}  // namespace

void Step7Update(IntroductionStep* step) {
  // Comparing the state before and after gives one log line per move and none for the frames spent
  // waiting.
  const int32_t before = step->state;
  Step7UpdateState(step);
  if (step->state != before)
    EngineLog().debug(LOGLINE_MATCH_INTRO_STEP_STATE({}, {}) "{}", before, step->state, ScriptFrameNote());
}
