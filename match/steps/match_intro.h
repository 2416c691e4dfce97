// The match introduction: fighter 0's solo motion, fighter 1's, then both
// fighters' pair motion; then the fighters are handed back and the
// introduction waits for the in-game flow's screen animation. Collision
// handling is off, the scene runs at 1.0 and each fighter has a display of
// the in-game flow meanwhile. One `MatchIntro` record (CurrentMatchIntro)
// drives it; the introduction step (kind 7) steps it. Game thread.
#pragma once

#include <cstdint>

// Each fighter's display is its info plate.
class ActorInfoPlate;

// A plain record of nine words.
struct MatchIntro {
  int32_t introEndCode = 0;  // 3 when the introduction ended normally
  uint32_t introDone = 1;
  int32_t introFighter = 0;  // 0, 1, then 2 once both solo motions are over
  // Entry 1 starts set, so the pair motion ends with fighter 0's.
  uint32_t pairFinished[2] = {0, 1};
  ActorInfoPlate* introDisplays[2] = {};
  uint32_t skipCuePending = 1;
  int32_t introState = 1;  // 1 .. 5
};

// The ring camera's ring-list cue (its operation 13) asks nothing of the
// game's ring camera: the cues fired are only counted.
extern uint32_t gRingListCues;

void ConstructMatchIntro(MatchIntro* record);
// Answers 1.
int32_t BeginMatchIntro(MatchIntro* record);
// 1 once the introduction is complete (state 5), else 0; at most one state
// change a call.
int32_t StepMatchIntro(MatchIntro* record);
void EndMatchIntro(MatchIntro* record);
// Deletes both displays (nulls skipped) and clears them.
void ReleaseIntroDisplays(MatchIntro* record);
// The display of the introduced fighter on (flag 1: its next page shown)
// or off (hidden).
void SwitchIntroDisplay(MatchIntro* record, uint8_t flag);

// The introduction's motions, skip test and hand-over.
void StartIntroSoloMotion(MatchIntro* record);
void StartIntroPairMotions(MatchIntro* record);
void HandOverFromIntro(MatchIntro* record);
int32_t FighterRequestsSkip(MatchIntro* record, int32_t fighter);
// 1 in sequence 12 when one of the first six actors is character 101 or
// 111: that introduction can be skipped only once it has been seen.
int32_t IsSpecialIntroCase(const MatchIntro* record);
