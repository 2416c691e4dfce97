// Match-flow kind 9: the fight. The base counts fight time, pumps the round
// handler list and, once a hook reports the fight over, plays a short
// ending chosen by the fight end code, fades to black and finishes; the
// fight then hands over to the break (10), the judging screen (18), the
// victory (19) or kind 15. Two variants: 9B in a network match, 9A
// otherwise. Game thread, inside the runner's update.
#pragma once

#include <cstdint>

#include "match/steps/flow_state_machine.h"

// The base. `phase` holds the kind that follows the fight. The hooks, in
// their slot order after the six of the step protocol; which body fills
// which slot is the game image's data, so this is our table:
//   OnFightExit      EndFightOnExit (a fight left early ends with code 7)
//   WaitRoundEndB    WaitFightersRestMotion
//   WaitLoserMotion  WaitLoserMotionEnd
//   WaitRoundEndA    GatherFightersAtRoundEnd
//   IsFightOver      CheckFightOverByFlow; 9A CheckFightOverOffline,
//                    9B CheckFightOverOnline
//   ConfirmFightEnd  FightEndIsFinal
//   FlowOverHookA    FightEndReached (the flow's state 8)
//   FlowOverHookB    the variant's: 9A SessionFightOver, 9B FightEndReached
//   QueryFightExit   PauseMenuExit (the pause menu's exits leave the fight)
// The entry adds the round's handler entry (AddRoundHandlerEntry).
class FightStep : public FlowState {
 public:
  FightStep() : FlowState(9) {}  // ConstructFightStepBase
  void Enter() override;
  void Update() override;  // UpdateFightStep
  int32_t Finished() override { return stepFinished != 0 ? 1 : 0; }
  int32_t ChosenNextId() override { return phase; }

  virtual void OnFightExit();
  virtual int32_t WaitRoundEndB();
  virtual int32_t WaitLoserMotion();
  virtual int32_t WaitRoundEndA();
  virtual int32_t IsFightOver();
  virtual int32_t ConfirmFightEnd();
  virtual int32_t FlowOverHookA();
  virtual int32_t FlowOverHookB();
  virtual int32_t QueryFightExit();

  uint32_t stepFinished = 0;
  int32_t exitCode = 0;
  int32_t endState = 0;
  uint32_t holdActive = 0;
  int32_t holdFrames = 0;
  // The frames the round's end waited for the fighters' round-end states
  // (bounded by kRoundEndGatherSeconds), and whether it named them.
  int32_t gatherWaitFrames = 0;
  bool gatherMissingNamed = false;
};
void UpdateFightStep(FightStep* step);
// The fight's exit request: the in-game flow's state once a pause menu exit
// took it to 8 or 9 (the player quits the match), else 0.
int32_t PauseMenuExit(FightStep* step);
// 1 while the fight end machine is busy, 0 once it finished or the fight is
// left.
int32_t StepFightEnd(FightStep* step);
void ChooseFightNextKind(FightStep* step);

// 9A: other matches; its construction refreshes the storage devices.
class LocalFightStep : public FightStep {
 public:
  LocalFightStep();
  int32_t IsFightOver() override;    // CheckFightOverOffline
  int32_t FlowOverHookB() override;  // SessionFightOver
};
// Whether a network match's fight is over: a round's end (code 5) at once,
// once the end notice is done; the match's end waits, with the session's
// `matchEnded` set, until the session's run machine has ended it with the
// peer. 0 without a session.
int32_t SessionFightOver(FightStep* step);

// 9B: network matches, with the session's ready word.
class NetworkFightStep : public FightStep {
 public:
  NetworkFightStep() = default;
  int32_t IsFightOver() override;  // CheckFightOverOnline
  uint32_t readyWord = 0;
};
int32_t SessionReadyWait(NetworkFightStep* step);
int32_t IsSessionReadyClear(const NetworkFightStep* step);
// Both variants.
void RequestFightSequence(FightStep* step);

// The hook bodies and fight-end routines.
int32_t WaitLoserMotionEnd(FightStep* step);
int32_t GatherFightersAtRoundEnd(FightStep* step);
int32_t WaitFightersRestMotion(FightStep* step);
int32_t CheckFightOverByFlow(FightStep* step);
// An offline fight also ends on the bout's own result: what the flow says
// in its states 8/9 (or the forced end) holds; otherwise a non-zero fight
// end code (a knock-out, time-up at a round's end) ends it, except in the
// mode without cues, whose fights end only when forced.
int32_t CheckFightOverOffline(FightStep* step);
// A network fight: the flow's answer as offline; otherwise the bout's end
// passes through the session (SessionFightOver), which holds the match's
// end until both consoles have ended it. Without a session, as offline.
int32_t CheckFightOverOnline(FightStep* step);
int32_t AbortFightStep(FightStep* step);
int32_t FightEndIsFinal(FightStep* step);
void EndFightOnExit(FightStep* step);
int32_t FightEndReached(FightStep* step);
void SetFightSequenceRequest();
void AddRoundHandlerEntry(FightStep* step);
