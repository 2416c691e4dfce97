// The words of match control that outlive its objects: the match exit code,
// the exit value, the return selection that carries a finished match's menu
// selection into the next menu, the intro word, and the control, banner and
// scratch-record pointers. Also the hand-overs to the top-level sequences
// that the title creates (installed by the boot; a null entry does nothing).
#pragma once

#include <atomic>
#include <cstdint>

#include "match/flow_statics.h"

class MatchMenuControl;
class BannerPanel;
struct PersistentRecordBlock;

// 0 while the match runs; 1..4 what follows it (1 the leave cue and the
// id-3 sequence with value 3, 2 the id-3 sequence with value 6, 3 the
// id-2 sequence, 4 another match session); 5 ends the menu without a
// switch.
extern int32_t MatchExitCode;
// The value MenuExitCheck stores from selectedSlot; -1 after a reset.
extern int32_t MatchExitValue;

// The return selection (zero at load).
extern int32_t ReturnValid;
extern int32_t ReturnSelectedId;
extern int32_t ReturnCursor;
extern int32_t ReturnDepth;
extern int32_t ReturnEntryIds[8];
extern int32_t ReturnSavedSelection;
extern int32_t ReturnSavedRecord;

// The intro word (`MatchOpeningWord`) and the watched action object are the
// match's (match/flow_statics.h).

// Words of match control with no Part of their own, kept for their readers:
// the automatic match word (set while a match runs without players) and the
// control-active word (1 while a MatchMenuControl exists).
extern int32_t AutomaticMatchWord;
extern std::atomic<int32_t> MatchControlActiveWord;

// The current menu control (the control pointer); null when none.
extern MatchMenuControl* gMatchMenuControl;
// The shared banner panel (the banner pointer); null when none.
extern BannerPanel* gBannerPanel;
// The scratch record block of the presenter and the online menu.
extern PersistentRecordBlock* gScratchRecordBlock;

// True while the match session sequence is the current one.
bool InMatchSequence();
// The game root's active user; `fallback` while there is no root.
int32_t MatchActiveUser(int32_t fallback);

// The banner variant counter of the game root (0..11).
int32_t* GetBannerVariantCounter();

// The top-level sequences match control hands over to, created by the
// title. Each runs on the calling thread's heap choice as the title's
// creators do; null entries do nothing.
struct MatchSequenceCreators {
  void (*createScreenTableSequence)() = nullptr;                 // the id-2 sequence
  void (*createIntroTransition)() = nullptr;                     // id 3 with the value 3, then cue state 17
  void (*createOnlineMenuTransitionOnSequenceHeap)() = nullptr;  // id 3 with the value 6
  void (*returnToMainFrontEnd)() = nullptr;                      // the id-4 front end with argument 3
};
extern MatchSequenceCreators gMatchSequenceCreators;
void SetMatchSequenceCreators(const MatchSequenceCreators& creators);
// One of the creators run on heap 0, where the next top-level sequence
// lives; nothing when it is null.
void CreateOnSequenceHeap(void (*creator)());
