// The scene start sequence: the match flow's state 13 (the state the
// results screen's rematch and an aborted fight lead to, before the
// fight's start, state 8). A ten-state sequence that brings the match scene
// from its entry to play: it waits for the in-game screen, resets the arena
// scene with each actor's start word set, fades the screen to black and
// back, waits for the round's text step, sets cue states 8 and 9, arms the
// deferred cue and clears the start words again. Its update advances the
// state (one state per call, held in the flow state's phase); it is
// finished in state 9. Game thread, inside the flow machine's update.
#pragma once

#include <cstdint>

#include "match/steps/flow_state_machine.h"

inline constexpr int32_t kSceneStartStateId = 13;
inline constexpr int32_t kSceneStartFinished = 9;

class SceneStartSequence : public FlowState {
 public:
  // ConstructSceneStartSequence: id 13, state 9 (finished until it is
  // entered), frame counter 0.
  SceneStartSequence();
  // The sequence's states before kSceneStartFinished, one a call.
  enum Phase : int32_t {
    kStartChecks = 0,   // the start check and the start word's clear
    kAwaitScreen = 1,   // the in-game screen ready
    kSettleFrameA = 2,  // two frames' wait
    kSettleFrameB = 3,
    kResetScene = 4,      // the arena reset, the fade to black begun
    kCountFrames = 5,     // the slots and parts once the counter passes 2
    kAwaitBlack = 6,      // the black fade ends: the fade in begins
    kAwaitFadeIn = 7,     // the fade in ends: the flow active again
    kAwaitRoundText = 8,  // the round's text step: the cues set
  };
  // The flow machine's entry starts the sequence at its first state.
  void Enter() override;
  void Update() override;       // SceneStartSequenceStep
  int32_t Finished() override;  // SceneStartSequenceDone

  int32_t frameCounter = 0;
};

// The scene words the sequence writes: the scene pass word (1 unless
// positive in states 4 and 6..8) and the start word (cleared in state 0).
extern int32_t ScenePassWord;
extern uint32_t SceneStartWord;

int32_t SceneStartSequenceDone(const SceneStartSequence* sequence);
void SceneStartSequenceStep(SceneStartSequence* sequence);
// 1 when the in-game screen is ready (after the layout computation).
int32_t SceneStartReadyCheck();
// The actor slots' switches and the stage parts switched on again.
void SceneRefreshSlotsAndParts();
