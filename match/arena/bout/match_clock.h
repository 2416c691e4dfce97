// The match clock checks and the match globals of the bout: the questions
// the bout outcome task asks when a round's time runs out, the reset of the
// match globals when a scene (re)starts, and the forwarder that hands an
// actor to the ring camera's rope reaction. Game thread.
#pragma once

#include <cstdint>

class Actor;

// The match globals, in their order (only cleared by this code). The round
// index is the judges' `CurrentRoundIndex` (match/actors/task_jdgp.h) and
// the round frame counter the flow clock's `MatchClockFrames`
// (match/flow_statics.h).
extern uint32_t MatchWordA;
extern uint8_t MatchByteB;
extern uint8_t MatchByteC;
extern uint8_t MatchByteD;
extern uint32_t MatchBlockE[9];
// `AltLeadWord` of the fight sequence. The word after it is
// `ForcedFightEndWord` (screens/match_control/match_session.h), which the reset clears
// with these.
extern uint32_t MatchWordF;
extern uint32_t MatchWordH;  // kept across the reset
extern uint32_t MatchWordI;
// Set by other code when a fighter reaches the finishing level.
extern uint32_t EarlyFinishFlag;
// The scene word the reset keeps (the scene's manager word).
extern uint32_t SceneWord;

// 1 when the current round (0-based) is the last of a limited match.
int32_t IsFinalRound();
// 1 when the round frame counter reached minutes x display rate x 60 (a
// length of 0 never runs out).
int32_t IsRoundTimeUp();
// The manager globals reset with the scene word, then the match globals
// above cleared (word H kept).
void ResetManagerGlobals(uint32_t sceneWord);
// The ring camera's rope reaction for the actor (nothing without a camera).
void ForwardActorToRingEntry(Actor* actor);
