// The words of match control that outlive its objects: the match exit code,
// the exit value, the return selection that carries a finished match's menu
// selection into the next menu, the intro word, and the control, banner and
// scratch-record pointers. Also the hand-overs to the top-level sequences
// that the title creates (installed by the boot; a null entry does nothing).
#pragma once

#include <atomic>
#include <cstdint>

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

// 1 while the staged intro of the match runs (`MatchOpeningWord`). The
// arena scene update reads it through GetMatchOpeningWord.
extern std::atomic<uint32_t> MatchIntroActive;
inline constexpr std::atomic<uint32_t>& MatchOpeningWord = MatchIntroActive;
uint32_t GetMatchOpeningWord();

// Words of match control with no Part of their own, kept for their readers:
// the automatic match word (set while a match runs without players), the
// control-active word (1 while a MatchMenuControl exists) and the watched
// action object (the presenter's current item, null while none).
extern int32_t AutomaticMatchWord;
extern std::atomic<int32_t> MatchControlActiveWord;
// The watched-action object's word: the action id whose variants the
// fighters' random choice leaves alone (match/tasks/actor_frame_step.h).
struct WatchedActionRecord {
  int32_t watchedActionId = 0;
};
extern WatchedActionRecord* WatchedActionObject;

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
  void (*createSequence2)() = nullptr;         // the id-2 sequence
  void (*createSequence3WithCue)() = nullptr;  // id 3 with the value 3, then cue state 17
  void (*createSequence3OnHeap0)() = nullptr;  // id 3 with the value 6
  void (*returnToMainFrontEnd)() = nullptr;    // the id-4 front end with argument 3
};
extern MatchSequenceCreators gMatchSequenceCreators;
void SetMatchSequenceCreators(const MatchSequenceCreators& creators);
// The arena scene update's name for the intro word.
inline uint32_t GetModeSixFlag() { return GetMatchOpeningWord(); }
