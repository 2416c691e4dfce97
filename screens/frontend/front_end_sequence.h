// The front end's top-menu sequence (FrontEndSequence, screens/frontend/flow_sequences.h): its
// step table, the top-menu result, the player pick and the mode switch that
// creates the next top-level sequence.
//
#pragma once

#include <cstdint>

#include "screens/frontend/flow_sequences.h"

// The creators of the next top-level sequences, which live above the flow
// layer: the title installs them. A mode whose creator is missing deletes
// FrontEndSequence and creates nothing, as a failed allocation does.
struct FrontEndSequenceCreators {
  void (*screenTable)() = nullptr;
  void (*fightScene)() = nullptr;
  // Screen set A: (first, player index, 0).
  void (*screenSetA)(int32_t first, int32_t playerIndex, int32_t zero) = nullptr;
  // Screen set B: (player index, a, b).
  void (*screenSetB)(int32_t playerIndex, int32_t a, int32_t b) = nullptr;
  void (*sequenceSelectMenu)() = nullptr;
  // Sequence 3 on heap 0 (the main menu's hand-over).
  void (*onlineMenuTransition)() = nullptr;
};
void SetFrontEndSequenceCreators(const FrontEndSequenceCreators& creators);

// The title control's mode-six flag (the notification pump's launch mode);
// the title installs the word.
extern uint32_t* gTitleModeSixFlag;

void RunFrontEndStep(FrontEndSequence* sequence);
// kFrontEndTopMenu.
void ApplyTopMenuChoice(FrontEndSequence* sequence);
// kFrontEndModeSwitch: may delete the sequence (nothing of it is touched after).
void SelectModeSequence(FrontEndSequence* sequence);
// The system-flow and menu steps (kFrontEndServiceCheck, kFrontEndStartRecords,
// kFrontEndBuildModeMenu, kFrontEndModeMenu, kFrontEndSecondMenu,
// kFrontEndBuildListMenu). A step polling an
// empty menu slot goes back to the step that builds it.
void FrontEndStateServiceCheck(FrontEndSequence* sequence);
void FrontEndStateStartRecords(FrontEndSequence* sequence);
void FrontEndStateBuildModeMenu(FrontEndSequence* sequence);
void FrontEndStateMainMenu(FrontEndSequence* sequence);
void FrontEndStateMenuResult(FrontEndSequence* sequence);
void FrontEndStateBuildListMenu(FrontEndSequence* sequence);
// Fills an unset player index by the pick mode.
void ResolvePlayerIndex(PlayerPick* pick, int32_t hint);
// The category set-up of the constructor.
void InitFrontEndCategory(FrontEndSequence* sequence);
