/*
 * Drives the fight step from its entry to the choice of the kind that follows. An update advances
 * the clock while no end code is set, runs the scene's handler chain, and then moves an end
 * machine along: a hook reports the fight over, the fighters are waited for, the scene fades to
 * black, and the end code picks the next kind. The virtual hooks forward to free functions, and
 * the local and network variants swap in their own fight-over tests. The step's fields keep the
 * progress between updates, while the settled result, FlowActiveWord and the game statics are
 * shared with other steps.
 */
#include "match/steps/fight_step.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "match/actors/actor.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/handler_chain.h"
#include "match/arena/bout/match_clock.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/fighter/action_variants.h"
#include "match/flow_statics.h"
#include "match/sound/cue_state_service.h"
#include "match/stage/stage_load_sequence.h"
#include "match/steps/break_sequence.h"
#include "match/steps/flow_fades.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_flow_steps.h"
#include "match/steps/match_step_data.h"
#include "match/steps/round_handler_entry.h"
#include "match/steps/screen_services_port.h"
#include "match/tasks/task_dwmg.h"
#include "online/front_end_state.h"
#include "online/net_params.h"
#include "online/online_session.h"
#include "render/display_timing.h"

// `AltLeadWord` is the fight sequence's `MatchWordF` (match/arena/bout/
// match_clock.h); the round handler list is the scene's handler chain:
// `RunRoundHandlers` / `EndRoundHandlers` / `CloseRoundHandlers` are its
// steps A and B and its end.

namespace {

RoundEnd FightEndCode() { return SettledResult::How(); }
// Answers 0 while there is no game root, which reads as no network play.
uint32_t NetworkPlayWord() { return gGameRoot != nullptr ? GetGameRootPart()->sharedFrameMode : 0; }

// The fighter may be sent to its rest action: not in its after-math or
// guard state, unless it is in action 2080 or 2081.
bool MaySendToRest(const Actor* fighter) {
  const bool held =
      ActorActionCheckAfterMath(fighter) != 0 || IsInGuardGroupOrSubState(fighter, GuardGroup::kFirst) != 0;
  const bool repeat =
      IsActionId(fighter, kActionRepeat) != 0 || IsActionId(fighter, kActionRepeatSecond) != 0;
  return !(held && !repeat);
}

}  // namespace

void FightStep::Enter() { AddRoundHandlerEntry(this); }
void FightStep::Update() { UpdateFightStep(this); }
void FightStep::OnFightExit() { EndFightOnExit(this); }
int32_t FightStep::WaitRoundEndB() { return WaitFightersRestMotion(this); }
int32_t FightStep::WaitLoserMotion() { return WaitLoserMotionEnd(this); }
int32_t FightStep::WaitRoundEndA() { return GatherFightersAtRoundEnd(this); }
int32_t FightStep::IsFightOver() { return CheckFightOverByFlow(this); }
int32_t FightStep::ConfirmFightEnd() { return FightEndIsFinal(this); }
int32_t FightStep::FlowOverHookA() { return FightEndReached(this); }
int32_t FightStep::FlowOverHookB() { return FightEndReached(this); }
int32_t FightStep::QueryFightExit() { return PauseMenuExit(this); }

int32_t PauseMenuExit(FightStep* /*step*/) {
  const InGameFlowTask* flow = InGameFlow().Current();
  if (flow == nullptr) return 0;
  return InGameFlow().StateCode(flow) == kFlowStateFightOverA ||
                 InGameFlow().StateCode(flow) == kFlowStateFightOverB
             ? InGameFlow().StateCode(flow)
             : 0;
}

void UpdateFightStep(FightStep* step) {
  // A finished step is inert: further updates touch neither the clock nor the handler chain.
  if (step->stepFinished != 0) return;
  const int32_t r = StepFightEnd(step);
  // During a hold StepFightEnd keeps answering 0 from state 6. Testing holdActive keeps this block
  // from running again, which would restart the hold and record the statistics twice.
  if (r == 0 && step->holdActive == 0) {
    // A time-up is not final, so the handler chain stays open and no statistics are recorded when
    // only a round has ended.
    if (step->ConfirmFightEnd() != 0) {
      if (HandlerChain* list = gSceneHandlerTable) {
        StepHandlerChainB(list);  // EndRoundHandlers
        EndHandlerChain(list);    // CloseRoundHandlers
      }
      RecordFightStatistics();
    }
    ChooseFightNextKind(step);
    if (step->holdActive == 0) step->stepFinished = 1;
  }
  if (step->holdActive != 0) {
    // The value before the decrement is tested, and the update that starts the hold already
    // counts. A hold of 3 sees 3, 2, 1 and 0 and finishes in its fourth update.
    const int32_t old = step->holdFrames;
    step->holdFrames = old - 1;
    if (old == 0) step->stepFinished = 1;
  }
}

// Writes the following kind into phase, which ChosenNextId returns. Only a decision also starts a
// hold, so the step stays alive for a while after its fade.
void ChooseFightNextKind(FightStep* step) {
  switch (FightEndCode()) {
    case RoundEnd::kRoundTimeUp:
      step->phase = kRoundBreakKind;
      break;
    case RoundEnd::kDecision:
      step->holdActive = 1;
      step->holdFrames = kJudgingHoldFrames;
      step->phase = kJudgingKind;
      break;
    case RoundEnd::kCounted:
    case RoundEnd::kEarlyFinish:
      step->phase = kVictoryKind;
      break;
    default:
      step->phase = kFightEndKind;
      break;
  }
}

int32_t StepFightEnd(FightStep* step) {
  // The clock stops as soon as any end code is set. The hold word pauses it only outside network
  // play.
  if (FightEndCode() == RoundEnd::kNone && (NetworkPlayWord() != 0 || ClockHoldWord == 0)) {
    ++MatchClockFrames;  // `RoundTickWord`
    FightTickWord.fetch_add(1);
  }
  // Runs after the tick and before the end test, so an end code set by a handler is acted on in
  // the same update. The handlers also keep running through the ending.
  if (HandlerChain* list = gSceneHandlerTable) StepHandlerChainA(list);  // RunRoundHandlers
  switch (step->endState) {
    case 0:
      // At most one state is passed per update. A time-up goes 0, 1, 2, 4, 5, 6; a count with a
      // loser goes 0, 3, 4, 5, 6; a decision goes 0, 4, 5, 6. State 6 answers 0 in the update
      // after it is reached.
      if (step->IsFightOver() != 0) {
        if (NetworkMatchWord() != 0) InGameFlow().CloseFlowSidePanels(InGameFlow().Current());
        switch (FightEndCode()) {
          case RoundEnd::kRoundTimeUp:
            step->endState = 1;
            break;
          case RoundEnd::kCounted:
          case RoundEnd::kEarlyFinish:
            // Without a loser there is no motion to wait for, so the fade comes next.
            step->endState = SettledResult::LoserByte() != SettledResult::kNoSlotByte ? 3 : 4;
            break;
          case RoundEnd::kDecision:
            step->endState = 4;
            break;
          default:
            // Other codes, and a forced end with no code, skip both the waits and the fade.
            step->endState = 6;
            break;
        }
      }
      break;
    case 1:
      if (step->WaitRoundEndA() != 0) step->endState = 2;
      break;
    case 2:
      if (step->WaitRoundEndB() != 0) step->endState = 4;
      break;
    case 3:
      if (step->WaitLoserMotion() != 0) step->endState = 4;
      break;
    case 4:
      FadeOutToBlack(SceneFadeTask());
      step->endState = 5;
      break;
    case 5:
      // FadeFinished answers 1 for a missing fade task, so a scene without one does not stall
      // here.
      if (FadeFinished(SceneFadeTask()) != 0) step->endState = 6;
      break;
    case 6:
      return 0;
    default:
      break;
  }
  // Exits are asked for only while the fight is still open; once an ending has begun it runs to
  // its end.
  if (step->endState != 0) return 1;
  const int32_t exit = step->QueryFightExit();
  if (exit == 0) return 1;
  step->exitCode = exit;
  // Exit code 4 is only recorded, and the fight goes on.
  if (exit == 4) return 1;
  // The base hook settles the code as kEndedLocally. The caller therefore treats the end as final,
  // closes the handler chain and chooses kFightEndKind.
  step->OnFightExit();
  sequenceMarkA = 2;  // `FightOutcomeWord`: ended locally
  return 0;
}

int32_t WaitLoserMotionEnd(FightStep* /*step*/) {
  // The slot byte read unsigned; ActorAt answers null past the table.
  Actor* loser = ActorAt(int32_t(SettledResult::LoserByte()));
  // With no loser to watch, the wait is over at once.
  if (loser == nullptr) return 1;
  const float lead = MatchWordF == 0 ? kLoserLeadTime : kLoserLeadTimeAlt;
  if (!MotionEndReachedWithLead(loser, lead)) return 0;
  // Reached only after the motion wait, so the loser keeps this task until then.
  if (TaskDWMG* engagement = GetTaskDWMG(loser)) DeleteTask(engagement, 1);
  return 1;
}

namespace {

bool InRoundEndState(const Actor* fighter) {
  return IsActionIdValueInRange(fighter->actionId, kActionNavMotionFirst, kActionNavMotionLast) != 0 ||
         ActorActionCheckAfterMath(fighter) != 0 ||
         IsInGuardGroupOrSubState(fighter, GuardGroup::kFirst) != 0 ||
         IsActionId(fighter, kActionRepeat) != 0 || IsActionId(fighter, kActionRepeatSecond) != 0;
}

// The round-end gathering's bound: 1 once the fighters were waited for long
// enough; the fighters still in no round-end state are then named once.
bool RoundEndGatherGivenUp(FightStep* step) {
  if (step == nullptr) return false;
  // The bound is in updates, scaled by the display rate. At a rate of 60, a bound of 5 seconds
  // would be 300: the first 299 waiting calls answer false and the 300th answers true.
  const int32_t limit = int32_t(gDisplayTiming.frameRate) * kRoundEndGatherSeconds;
  if (++step->gatherWaitFrames < limit) return false;
  if (!step->gatherMissingNamed) {
    step->gatherMissingNamed = true;
    for (int32_t i = 0; i < 2; ++i) {
      const Actor* fighter = ActorAt(i);
      if (fighter == nullptr || !InRoundEndState(fighter))
        EngineLog().warn("fight: fighter {} " LOGLINE_FIGHT_NO_ROUND_END
                         " (action {}); the round ends without it",
                         i, fighter != nullptr ? int32_t(fighter->actionId) : -1);
    }
  }
  return true;
}

}  // namespace

int32_t GatherFightersAtRoundEnd(FightStep* step) {
  int32_t count = 0;
  for (int32_t i = 0; i < 2; ++i) {
    const Actor* fighter = ActorAt(i);
    // An empty entry is in no state.
    if (fighter != nullptr && InRoundEndState(fighter)) ++count;
  }
  // The wait is counted only when fewer than two fighters are ready, because the second test is
  // skipped otherwise.
  if (count != 2 && !RoundEndGatherGivenUp(step)) return 0;
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    // Slot i gets its own rest action, kRestActionBase + i, the same number WaitFightersRestMotion
    // looks for afterwards. A fighter that may not be interrupted keeps its action.
    if (fighter != nullptr && MaySendToRest(fighter))
      PostMotionRequestReset(fighter, kRestActionBase + uint32_t(i));
  }
  return 1;
}

int32_t WaitFightersRestMotion(FightStep* /*step*/) {
  // One fighter whose rest motion has ended is enough to go on; slot 0 is looked at first. A
  // fighter not yet in its rest action gets the request again on every call for as long as it may
  // be sent there.
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    // An empty fighter slot has no rest action to play: as the loser's
    // wait does for an empty entry, it lets the round go on (a match whose
    // slots hold no fighter would otherwise wait after its bell for good).
    if (fighter == nullptr) {
      EngineLog().warn("fight: fighter slot {} is empty; the round goes on without its rest", i);
      return 1;
    }
    const int32_t rest = int32_t(kRestActionBase) + i;
    if (fighter->actionId == rest) {
      if (MotionEndReachedWithLead(fighter, kRestLeadTime)) return 1;
    } else if (MaySendToRest(fighter)) {
      PostMotionRequestReset(fighter, uint32_t(rest));
    }
  }
  return 0;
}

int32_t CheckFightOverByFlow(FightStep* step) {
  // The order matters: a forced end counts even in the mode without cues, which otherwise answers
  // 0 whatever the flow's state is.
  if (ForcedFightEndWord.load() != 0) return 1;
  if (GameModeWord.load(std::memory_order_relaxed) == kNoCueGameMode) return 0;
  const InGameFlowTask* flow = InGameFlow().Current();
  if (flow == nullptr) return 0;
  if (InGameFlow().StateCode(flow) == kFlowStateFightOverA) return step->FlowOverHookA();
  if (InGameFlow().StateCode(flow) == kFlowStateFightOverB) return step->FlowOverHookB();
  return 0;
}

namespace {

// 1 when the flow answers for the fight itself (the forced end, the mode
// without cues, its fight-over states): then `*over` holds its answer.
bool FlowAnswersFightOver(FightStep* step, int32_t* over) {
  *over = CheckFightOverByFlow(step);
  // A 0 from CheckFightOverByFlow can mean "not over yet" or "the flow has no say". Testing the
  // mode and the flow's state again tells them apart, so the caller doesn't override a real "not
  // yet".
  if (*over != 0 || GameModeWord.load(std::memory_order_relaxed) == kNoCueGameMode) return true;
  const InGameFlowTask* flow = InGameFlow().Current();
  return flow != nullptr && (InGameFlow().StateCode(flow) == kFlowStateFightOverA ||
                             InGameFlow().StateCode(flow) == kFlowStateFightOverB);
}

}  // namespace

int32_t CheckFightOverOffline(FightStep* step) {
  int32_t over = 0;
  if (FlowAnswersFightOver(step, &over)) return over;
  return FightEndReached(step);
}

int32_t CheckFightOverOnline(FightStep* step) {
  int32_t over = 0;
  if (FlowAnswersFightOver(step, &over)) return over;
  if (gOnlineSessionObject == nullptr) return FightEndReached(step);
  return SessionFightOver(step);
}

int32_t AbortFightStep(FightStep* step) {
  // Finishes the step directly, without the waits, the fade or the choice by end code.
  step->phase = kAbortFightKind;
  step->stepFinished = 1;
  return 0;
}

int32_t FightEndIsFinal(FightStep* /*step*/) { return FightEndCode() == RoundEnd::kRoundTimeUp ? 0 : 1; }

void EndFightOnExit(FightStep* /*step*/) {
  GameStatics* statics = GetGameStatics();
  // Replaces whatever end code was there, so later readers see a fight that was left, not its
  // earlier result.
  SettledResult::SetHow(RoundEnd::kEndedLocally);
  statics->SetU32(GameStaticsLayout::kFightTicks, uint32_t(FightTickWord.load()));
  if (statics->S32(GameStaticsLayout::kNextSequenceCode) == kSpecialIntroSequence) PlayerRecordTableRun();
}

int32_t FightEndReached(FightStep* /*step*/) {
  const RoundEnd how = FightEndCode();
  if (how == RoundEnd::kNone) return 0;
  // A time-up is reported at once, with no notice shown and FlowActiveWord left alone.
  if (how == RoundEnd::kRoundTimeUp) return 1;
  RaiseFlowActiveWord();
  const int32_t hold = int32_t(gDisplayTiming.frameRate) * kNetworkFightEndSeconds;
  // Only ever lengthens the hold. At a rate of 60 and 3 seconds the floor would be 180: a word of
  // 1 becomes 180, and 200 stays.
  if (NetworkMatchWord() != 0 && FlowActiveWord < hold) FlowActiveWord = hold;
  GetGameStatics()->SetU32(GameStaticsLayout::kFightTicks, uint32_t(FightTickWord.load()));
  // Until the notice answers non-zero the fight is not over, and the lines above run again on each
  // call. Repeating them does no harm, since StepFightEnd stops the tick count once an end code is
  // set.
  return InGameFlow().ShowFightEndNotice() != 0 ? 1 : 0;
}

void SetFightSequenceRequest() {
  GameStatics* statics = GetGameStatics();
  // A keep request wins: neither the request nor the rebuild flag is changed.
  if (statics->U32(GameStaticsLayout::kSequenceRequest) == kSequenceRequestKeep) return;
  statics->SetU32(GameStaticsLayout::kSequenceRequest, kSequenceRequestFight);
  statics->SetU8(GameStaticsLayout::kSkipActorRebuild, 1);
}

void RequestFightSequence(FightStep* /*step*/) { SetFightSequenceRequest(); }

void AddRoundHandlerEntry(FightStep* /*step*/) {
  if (GameModeWord.load(std::memory_order_relaxed) != 1) return;
  // Must stand before the allocation, so that the entry comes from this heap; it stays in force
  // until the function returns.
  const ScopedThreadHeap last{uint32_t(LastHeapIndex())};
  // A failed allocation links nothing.
  if (RoundHandlerEntry* entry = NewHeapObject<RoundHandlerEntry>()) {
    // A null answer means the entry was not linked, so it is still owned here and has to be
    // deleted.
    if (PushRoundHandlerEntry(nullptr, entry) == nullptr) DeleteHeapObject(entry, 1);
  }
}

LocalFightStep::LocalFightStep() { ScreenServices().RefreshRenderMode(); }
int32_t LocalFightStep::IsFightOver() { return CheckFightOverOffline(this); }
int32_t LocalFightStep::FlowOverHookB() { return SessionFightOver(this); }

int32_t NetworkFightStep::IsFightOver() { return CheckFightOverOnline(this); }

int32_t SessionFightOver(FightStep* step) {
  OnlineMatchSession* session = gOnlineSessionObject;
  if (session == nullptr) return 0;
  // matchEnded latches: once set, FightEndReached is no longer asked and the session's own end
  // decides.
  if (session->matchEnded == 0) {
    const int32_t reached = FightEndReached(step);
    if (reached != 0 && FightEndCode() == RoundEnd::kRoundTimeUp) {
      // A round's end steps the session once and reports at once, leaving matchEnded clear so that
      // the next round is tested afresh.
      StepSessionEnd(session);
      return 1;
    }
    session->matchEnded = reached != 0 ? 1 : 0;
  }
  // Runs even while no end has been reached, so a session that ends by itself also ends the fight.
  if (StepSessionEnd(session) == 0) return 0;
  sequenceMarkA = 1;  // `FightOutcomeWord`: ended through the session
  GetGameStatics()->SetU8(GameStaticsLayout::kResultSpare, 0);
  if (CueStateService* service = GetCueService()) SetCueState(service, kSessionEndCueState);
  ApplyNetParams(gFrontEndState, 0, nullptr);
  return 1;
}

int32_t SessionReadyWait(NetworkFightStep* step) {
  // Answers 1 only when the ready word is clear and there is no network play. The call that sees
  // the session ready sets the word and still answers 0.
  if (step->readyWord != 0) return 0;
  if (NetworkPlayWord() == 0) return 1;
  if (gOnlineSessionObject != nullptr && SessionReadyQuery(gFrontEndState) != 0) step->readyWord = 1;
  return 0;
}

int32_t IsSessionReadyClear(const NetworkFightStep* step) { return step->readyWord == 0 ? 1 : 0; }
