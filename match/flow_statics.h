// The statics of the match tasks' manager side that the boot resets, the
// global game mode word, and the match's hold and freeze words that the
// frame gate of the fight sequence reads. All are plain words of the game
// thread.
#pragma once

#include <atomic>
#include <cstdint>

// The game mode word (`MatchModeWord`, `GlobalModeWord`): 1 the fight
// scene, 5 an online match starting, 6 a match of the match session, 7 the
// online sequences. The boot sets it to 1 after ResetFlowStatics. Read by
// the stage's drawing on the job workers.
extern std::atomic<uint32_t> GameModeWord;
// `PlayModeAux`: the second word of the mode block; while it is 0 the 'COPE'
// synchronisation step re-applies the interpreter value only for an actor
// whose reference float is not zero.
extern uint32_t PlayModeAux;

// Non-zero while the match is held (only the always-running groups pass).
extern uint32_t MatchHoldWord;
// `GlobalM`: frames the match stays frozen; a stored -n becomes n frozen
// frames at the next freeze step.
extern int32_t FreezeFrameCount;
// `GlobalN`: set when a group of 11 or more was gated; the next gate of a
// group below 11 steps the freeze count.
extern uint32_t FreezeStepPending;
// 1 holds frame group 11 (the characters' own frame work).
extern uint32_t Group11SkipFlag;

// The pad code's words of the manager set: the pad mask word (-2 clears
// pad buttons 0..13 when the pads are sampled) and the scene object whose
// reference angle turns the sticks into the view's frame (null: angle 0).
extern int32_t PadMaskWord;
struct ReferenceAngleObject {
  float referenceAngle = 0.0f;  // radians, as the actors' yaw
};
extern ReferenceAngleObject* gReferenceAngleObject;
float ReferenceAngle();

// The manager globals of the scene's flow managers that the match code
// reaches: global A (kept by the arena scene reset), global B (set by the
// bout's cue timers and the deferred cue), the shared scene flag and the
// outcome manager (null while absent).
extern uint32_t SceneGlobalA;
extern uint32_t SceneGlobalB;
extern uint32_t SharedSceneFlag;
extern void* OutcomeManagerObject;
inline void SetGlobalA(uint32_t v) { SceneGlobalA = v; }
inline uint32_t GetGlobalA() { return SceneGlobalA; }
inline void SetGlobalB(uint32_t v) { SceneGlobalB = v; }
// `ResetSceneManagerGlobals`: the manager globals back to their start
// values (global A, B and the shared flag 0), then the scene word stored.
void ResetSceneManagerGlobals(uint32_t sceneWord);
inline void ResetSceneGlobalsWith(uint32_t sceneWord) { ResetSceneManagerGlobals(sceneWord); }
extern uint32_t ManagerSceneWord;
// The scene start's first step: the check of the managers' start object
// and its action (their objects are the flow managers'; none exists yet:
// the check answers 0).
uint32_t SceneStartCheckA();
void SceneStartActionA();

// Resets the statics (every word becomes 0).
void ResetFlowStatics();
// The freeze step: when a step is pending, an online session clears the
// count, else a negative count becomes its absolute value and a positive
// one counts down; then the pending flag is cleared. Nothing otherwise.
void ManagerPartUpdate();
