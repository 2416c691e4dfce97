// The scene globals block behind the actor table: the game mode word, the
// flags, counters and small values that the match flow, the in-game flow,
// the match control and the front end share, with its accessors, its reset
// and the scaled frame step; beside it the statics of the match tasks'
// manager side. All are plain words of the game thread except the game mode
// word and the fight tick, which other threads read.
#pragma once

#include <atomic>
#include <cstdint>

#include "match/motion/shared_frame.h"

class Actor;

// `BlurHost`: the object whose task list may hold the 'BLUR' task; nothing
// stores it, so it stays null.
extern void* BlurHost;
// `GlobalC`: cleared by the reset and set by nothing.
extern uint32_t GlobalC;
// `GlobalD`: a record-limit marker some motion objects set and clear.
extern uint32_t GlobalD;
// `GlobalA` (also the pause request `PendingManagerValue`): -1 means no value
// is set. The per-frame callback takes a set value and clears it.
extern int32_t GlobalA;
inline void SetGlobalA(int32_t value) { GlobalA = value; }
inline int32_t GetGlobalA() { return GlobalA; }
inline uint32_t IsGlobalASet() { return GlobalA != -1 ? 1u : 0u; }
inline void ClearGlobalA() { GlobalA = -1; }

// The game mode word (`MatchModeWord`, `GlobalModeWord`): 1 the fight
// scene, 5 an online match starting, 6 a match of the match session, 7 the
// online sequences. The boot sets it to 1 after ResetFlowStatics. Read by
// the stage's drawing on the job workers and by the CMIF manager's thread.
extern std::atomic<uint32_t> GameModeWord;
// `ClockHoldWord` (`SecondModeFlag`, `ModeCompanionWord`: the word beside
// the game mode word): while 0 the fight clock runs.
extern uint32_t ClockHoldWord;
inline constexpr uint32_t& ModeCompanionWord = ClockHoldWord;
// `LocalFightWord`: the argument of ResetSceneGlobalsWith; non-zero sends the
// match flow from kind 8 to kind 11 instead of 9.
extern uint32_t LocalFightWord;
// `FlowActiveWord`: 30 after the reset; several flow steps raise it to 1.
extern int32_t FlowActiveWord;
// `GlobalB`: stored by SetGlobalB, read by nothing.
extern uint32_t GlobalB;
inline void SetGlobalB(uint32_t value) { GlobalB = value; }
// `FightTickWord`: the frames of the current fight, the match's local frame
// counter (match/motion/shared_frame.h).
inline std::atomic<int32_t>& FightTickWord = MatchFrameCounter;
// `GlobalI`: a 'REFL' user's result flag.
extern uint32_t GlobalI;
// `FightActiveWord`: 1 while a fight runs. It is the in-game flow's
// pause-allowed word: START and a lost controller open the pause menu, and
// the guide's notices are taken, only while it is set.
extern uint32_t FightActiveWord;
// `GlobalK`: cleared by the reset and set by nothing.
extern uint32_t GlobalK;
// `VictoryStepWord`: 1 while the victory step runs. It is the in-game
// flow's result gate, which lets the winner screen open: the winner's
// victory action opens it.
extern uint32_t ResultGateWord;
inline uint32_t& VictoryStepWord = ResultGateWord;
// `ElapsedFrameCounter` (`RoundTickWord`): frames of the running round; the
// match flow counts them, the fight HUD's round clock shows them.
extern uint32_t MatchClockFrames;
// The list whose root the 'BLUR' and 'FADE' lookups start from.
class TaskBase;
extern TaskBase* SceneTaskList;
// 1 while the staged intro of the match runs (`MatchOpeningWord`); the match
// session sets it. The arena scene update reads it through
// GetMatchOpeningWord (its name there `GetMatchOpeningWord`).
extern std::atomic<uint32_t> MatchIntroActive;
inline constexpr std::atomic<uint32_t>& MatchOpeningWord = MatchIntroActive;
uint32_t GetMatchOpeningWord();
// The watched action object (the match presenter's current item, null while
// none): the action id whose variants the fighters' random choice leaves
// alone (match/tasks/actor_frame_step.h).
struct WatchedActionRecord {
  int32_t watchedActionId = 0;
};
extern WatchedActionRecord* WatchedActionObject;
// Set to 1 when the match scene is taken down (`ForcedFightEndWord`): the
// fight is over whatever the flow says.
extern std::atomic<uint32_t> SceneFadeRequestWord;
inline constexpr std::atomic<uint32_t>& ForcedFightEndWord = SceneFadeRequestWord;
// `GlobalM` (`PadMaskWord`, `FreezeFrameCount`): frames the match stays
// frozen; a stored -n becomes n frozen frames at the next freeze step, and
// the pad sampling clears pad buttons 0..13 while it is -2.
extern int32_t FreezeFrameCount;
inline int32_t& GlobalM = FreezeFrameCount;
inline int32_t& PadMaskWord = FreezeFrameCount;
// `GlobalN` (`FreezeStepPending`): the request that ManagerPartUpdate consumes.
extern uint32_t FreezeStepPending;
inline uint32_t& GlobalN = FreezeStepPending;
// `GlobalByteO`: cleared by the reset and set by nothing.
extern uint8_t GlobalByteO;
// The block's two singleton pointers are the locator's `gRecordLocator`
// (engine/text/record_locator.h) and the view director's `gCameraManager`
// (match/view/managed_object_host.h), each set and cleared by its object.

// `FrameStepScale`: the factor on the frame step; 1.0 after the reset.
extern float FrameStepScale;

// `ActorAt`: the actor table entry of index 0..8, else null.
Actor* ActorAt(int32_t index);
// `ResetSceneGlobals`: every reset value of the block (the words documented
// as kept keep theirs: the game mode, LocalFightWord, GlobalI, GlobalN, the
// fallbacks and the singleton pointers).
void ResetSceneGlobals();
// `ResetSceneGlobalsWith`: ResetSceneGlobals, then LocalFightWord = value.
void ResetSceneGlobalsWith(uint32_t value);
// `ScaledFrameStep`: the frame step times FrameStepScale, in single precision.
float ScaledFrameStep();

// `PlayModeAux`: the second word of the mode block; while it is 0 the 'COPE'
// synchronisation step re-applies the interpreter value only for an actor
// whose reference float is not zero.
extern uint32_t PlayModeAux;

// Non-zero while the match is held (only the always-running groups pass).
extern uint32_t MatchHoldWord;
// 1 holds frame group 11 (the characters' own frame work).
extern uint32_t Group11SkipFlag;

// The scene object whose reference angle turns the sticks into the view's
// frame (null: angle 0).
struct ReferenceAngleObject {
  float referenceAngle = 0.0f;  // radians, as the actors' yaw
};
extern ReferenceAngleObject* gReferenceAngleObject;
float ReferenceAngle();

// The shared scene flag the 'PDST' grades clear (0 after the reset) and the
// outcome manager (null while absent).
extern uint32_t SharedSceneFlag;
extern void* OutcomeManagerObject;
// The scene start's first step: the check of the managers' start object
// and its action (their objects are the flow managers'; none exists yet:
// the check answers 0).
uint32_t SceneStartCheckA();
void SceneStartActionA();

// Resets the manager-side statics (every word becomes 0).
void ResetFlowStatics();
// `ManagerPartUpdate`, the freeze step: when a step is pending, an online
// session clears the count, else a negative count becomes its absolute value
// and a positive one counts down; then the pending flag is cleared.
void ManagerPartUpdate();
