// The front end's top-menu sequence (Sequence4, flow/flow_sequences.h): its
// step table, the top-menu result, the player pick and the mode switch that
// creates the next top-level sequence.
//
// Built steps: 0 and 1 (the front-end link), 3 (the hub's close), 5 and 6
// (after the system flow), 7 (no player records), 19, 21 and 22 (the top
// menu), 25 (the mode switch) and 26 (idle). The other steps wait where
// they are until the screens they build exist.
#pragma once

#include <cstdint>

#include "flow/flow_sequences.h"

inline constexpr int32_t kSequence4StepCount = 27;
inline constexpr int32_t kSequence4IdleStep = 26;
inline constexpr int32_t kSequence4ModeSwitchStep = 25;
inline constexpr int32_t kSequence4TopMenuStep = 22;

// The creators of the next top-level sequences, which live above the flow
// layer: the title installs them. A mode whose creator is missing deletes
// Sequence4 and creates nothing, as a failed allocation does.
struct Sequence4Creators {
  void (*sequence2)() = nullptr;
  void (*sequence6)() = nullptr;
  // Screen set A: (first, player index, 0).
  void (*screenSetA)(int32_t first, int32_t playerIndex, int32_t zero) = nullptr;
  // Screen set B: (player index, a, b).
  void (*screenSetB)(int32_t playerIndex, int32_t a, int32_t b) = nullptr;
  void (*sequence8)() = nullptr;
};
void SetSequence4Creators(const Sequence4Creators& creators);

// The title control's mode-six flag; the title installs the word.
extern uint32_t* gTitleModeSixFlag;

void RunSequence4Step(Sequence4* sequence);
// Step 22.
void ApplyTopMenuChoice(Sequence4* sequence);
// Step 25: may delete the sequence (nothing of it is touched after).
void SelectModeSequence(Sequence4* sequence);
// Fills an unset player index by the pick mode.
void ResolvePlayerIndex(PlayerPick* pick, int32_t hint);
// The category set-up of the constructor.
void InitSequence4Category(Sequence4* sequence);
