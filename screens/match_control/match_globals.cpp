/*
 * Holds the words that outlive a menu, with their start values, and helpers that read the game
 * root or run a creator on heap 0. They have static storage, so a selection written by one menu is
 * still there after its deletion for the next to read.
 */
#include "screens/match_control/match_globals.h"

#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "screens/match_control/match_session.h"

int32_t MatchExitCode = 0;
int32_t MatchExitValue = -1;

int32_t ReturnValid = 0;
int32_t ReturnSelectedId = 0;
int32_t ReturnCursor = 0;
int32_t ReturnDepth = 0;
int32_t ReturnEntryIds[8] = {};
int32_t ReturnSavedSelection = 0;
int32_t ReturnSavedRecord = 0;

int32_t AutomaticMatchWord = 0;
std::atomic<int32_t> MatchControlActiveWord{0};

MatchMenuControl* gMatchMenuControl = nullptr;
BannerPanel* gBannerPanel = nullptr;
PersistentRecordBlock* gScratchRecordBlock = nullptr;

MatchSequenceCreators gMatchSequenceCreators;

bool InMatchSequence() { return CurrentSequenceId() == kMatchSessionSequenceId; }

int32_t MatchActiveUser(int32_t fallback) {
  return gGameRoot != nullptr ? int32_t(GetGameRoot()->head.words[RootHeadWord::kActiveUser]) : fallback;
}

int32_t* GetBannerVariantCounter() {
  // Without the game root a word of its own stands in, so the address is
  // never null.
  static int32_t fallback = 0;
  if (gGameRoot == nullptr) return &fallback;
  // Points into the root itself, so a write through it changes the root's word.
  return reinterpret_cast<int32_t*>(&GetRootCyclePart()->words[0]);
}

void SetMatchSequenceCreators(const MatchSequenceCreators& creators) { gMatchSequenceCreators = creators; }

void CreateOnSequenceHeap(void (*creator)()) {
  if (creator == nullptr) return;
  // Heap 0 stays the thread's choice until the creator has returned.
  ScopedThreadHeap onHeapZero(0);
  creator();
}
