// The round break's shared test: whether a fighter's current motion has
// played to its end. The fight end, the victory and the introduction use
// it too. Game thread.
#pragma once

#include <cstdint>

class Actor;

// The round break's globals, which the introduction and the opening share.
// `BreakActiveWord`: non-zero while a presentation sequence runs.
extern uint32_t BreakActiveWord;
// `BreakRestoredWord`: 0 from the start of a presentation until the
// fighters are handed back.
extern uint32_t BreakRestoredWord;
// `SceneRateFactor`: the scene's rate, 1.0 while a presentation runs and
// `FightRateFactor` otherwise.
extern float SceneRateFactor;
extern float FightRateFactor;
// `OpeningParamFloat`: the standing height the placement and the opening
// give the fighters.
extern float OpeningParamFloat;
// `BreakStartCount` is the judges' round index `CurrentRoundIndex`
// (match/actors/task_jdgp.h).

// The first layer of the fighter's 'lMoG' task has reached the end of its
// bound motion: its play position is not below n x f - f, where n is the
// motion's 16-bit frame count (0 without a motion) and f the frame step; a
// NaN counts as reached. An empty fighter or one without an 'lMoG' task has
// nothing to wait for: reached.
bool MotionEndReached(const Actor* fighter);
// The same test with the end moved `lead` before the motion's end (n x f -
// lead); MotionEndReached is the lead of one frame step.
bool MotionEndReachedWithLead(const Actor* fighter, float lead);

// The break between two rounds, owned by the kind-10 step: both fighters
// are taken out of play and placed, object scripts repeat while the break
// screen runs, both play the common action, each shows the reaction its
// condition asks, and once the reactions have played the fighters are
// handed back.
struct BreakSequence {
  int32_t outcome = 0;  // 3 once both fighters settled
  // The break's stages (`stage`); done is kBreakDoneStage.
  enum Stage : int32_t {
    kBreakScripts = 0,       // scripts repeat until the break screen is done
    kBreakCommonMotion = 1,  // the common action plays: placement, reactions
    kBreakReactions = 2,     // the reactions settle: control handed back
    kBreakScreenOut = 3,     // the break screen's animation ends
  };
  int32_t stage = kBreakScripts;
  int32_t scriptIndex = 0;
  int32_t spanFrames = 0;
  int32_t scriptCount = 0;
  uint32_t settledA = 0;
  uint32_t settledB = 1;  // so the break waits for fighter 0's reaction
  uint32_t ringCallPending = 1;
  int32_t savedLevel = 0;
  int32_t savedPercent = 0;
  // Whether `savedPercent` holds a saved value: only a start with a rule
  // set saves it, and only a saved value is restored.
  uint32_t percentSaved = 0;
};

void InitBreakSequence(BreakSequence* record);
// Answers 1.
int32_t StartBreakSequence(BreakSequence* record);
void StepBreakSequence(BreakSequence* record);
int32_t IsBreakSequenceDone(const BreakSequence* record);
void ClearBreakActiveWord(BreakSequence* record);
void PlaceFightersForBreak(BreakSequence* record);
void NextBreakScript(BreakSequence* record);
// The transitions.
void PlayConditionReactions(BreakSequence* record);
void RestoreHostLevels(BreakSequence* record);
int32_t CheckBreakSettled(BreakSequence* record);
int32_t HandBackFighters(BreakSequence* record);
void RestoreFighterControl(BreakSequence* record);
// The actors' own reset for the coming round, once their control is back:
// for each fighter the round reset (ResetActorForRound: a fighter the
// computer plays takes its round state back), the light refresh from the
// stage's current light set, and its heading toward the opponent it was
// placed against.
void ResetFightersForRound(BreakSequence* record);
// A host level lowered by the break rule's penalty, not below its floor.
int32_t LoweredHostLevel(int32_t level, int32_t penalty, int32_t floor);
// The reaction action of fighter i for its condition ratio and its
// action-table entry.
uint32_t BreakReactionAction(int32_t fighter, float ratio, uint32_t entry);
