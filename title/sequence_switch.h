// Top-level sequence switching: the creators of the next sequence, the id-3
// transition that hands over through a factory callback, and the switch to
// the front end's memory layout.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"

inline constexpr int32_t kTransitionSequenceId = 3;

// The transient id-3 sequence: builds the next sequence through its
// callback and deletes itself before its constructor returns.
class TransitionSequence final : public Sequence {
 public:
  TransitionSequence(int32_t handOverValue, void (*factory)());
  uint32_t zeroWord = 0;
  int32_t handOverValue;
  void (*factory)();
};

// Where the next sequence reads the id-3 hand-over value.
extern int32_t TransitionHandOverValue;

void ConstructTransitionSequence(void* memory, int32_t handOverValue, void (*factory)());
void CreateScreenTableSequence();
void CreateFightSceneSequenceOnDefaultHeap();
// The front end (id 4) after the fight, with the argument pairs (1, 1),
// (2, 6) and (1, 3).
void EnterFrontEndA();
void EnterFrontEndB();
void EnterFrontEndC();
// Tells the fight sequence (id 6) what to create when it ends.
void InstallFightSceneHandOvers();
void MakeMatchSessionSequence();
void MakeOnlineSceneSequence();
void MakeOnlineMenuSequence();

void NextSequenceSwitch();
void EnterFrontEndMemoryLayout(uint32_t ignored);
void ApplyFrontEndHeapLayout();
void CreateFrontEndSequence();
void CreateFrontEndSequenceB();
void CreateFrontEndSequenceC();
void CreateFrontEndSequenceD();
void CreateFrontEndSequenceE();
void CreateRestartSequence();
void CreateOnlineMenuTransitionOnDefaultHeap();
void CreateIntroTransition();

// The system services' switches of the top-level sequence, reached through
// the step table's routines: each deletes the sequence held in the
// switchable-sequence global (the id-2 sequence), clears it and creates the
// new sequence; 1 when it switched (a failed allocation still counts).
// The id-4 front end (0, 0) on heap 0; the caller's heap restored.
uint32_t SwitchToFrontEnd();
// The match set-up globals reset, then the id-22 sequence; heap 0 stays.
uint32_t SwitchToMatchSession();
// The id-3 transition to the id-10 sequence on heap 0, unless the start-up
// flow was skipped (StartupSkipFlag): then nothing and 0.
uint32_t SwitchToOnlineMenuTransition();
// The front-end memory layout, then an id-3 transition with value 1 to the
// id-22 sequence, on the current heap.
uint32_t SwitchToMatchSessionTransition();

// The end of the title's start-up chain: the routine the game data's
// routine table names for the launch kind (title_data.h's codes), its
// answer. A relaunch's routine other than the front end's runs once (the
// launch kind is then none); a kind the table holds no known routine for is
// logged and goes on to the front end.
uint32_t RunLaunchRoutine();

// The automatic match's round-robin counters: the two fighters, then the
// stage.
struct AutomaticMatchCounters {
  int32_t fighter[2];
  int32_t stage;
};
extern AutomaticMatchCounters gAutomaticMatchCounters;

// A match nobody chose: the next stage and the next two fighters (distinct)
// whose data files exist, written into the slot records, then the fight
// sequence. 1 once started; 0 (logged, nothing changed but the counters)
// when a full cycle finds no stage or no fighter.
uint32_t StartAutomaticMatch();

// Run once a frame: while the automatic match runs (the fight sequence
// that hands back to the title's table), START on any controller ends it.
// The in-game flow takes no pause in such a match, so the press the title
// screen waits for is watched here: the fight ends as a match scene's
// teardown ends it (the scene's fade and the forced fight end, which the
// fight-over test asks first) and the match flow goes through its end
// steps back to the title screen. The request is held until the fight
// sequence ends, so a press before the fight starts ends it at its first
// frame.
void WatchAutomaticMatchPress();
// The title's table is back (the fight sequence handed back to it): no
// match nobody chose runs any more.
void EndAutomaticMatch();
