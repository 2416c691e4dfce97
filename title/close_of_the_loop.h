// What a player's close does to the game thread's frame loop: the loop ends
// at once, unless what the player just did is on its way into the saved
// game. A save of the game under way (a naming's, a match's) is let finish
// first with its notices; a match's result that the records counted but no
// save holds yet (the winner and results screens, the way back to the front
// end) is saved first, as the front end's records step would save it; and
// a bout whose winner is decided (a count out, a stoppage) but not yet
// counted is let count first, then saved. The frames go on meanwhile,
// unless the save waits for a player's answer nobody will give now, and at
// most kCloseSaveWaitMs from the close.
#pragma once

#include <cstdint>

class CloseOfTheLoop {
 public:
  // Asked after each frame (numbered `frame`): true when the loop ends.
  bool EndsFrames(uint64_t frame);

 private:
  enum class Phase { kPlaying, kAwaitingResult, kSaving, kEnded };
  bool EndsAwaitingResult(uint64_t frame);
  bool EndsSaving(uint64_t frame);
  bool PastTheBound(uint64_t frame, const char* what);
  // Begins the wait for a save, said in the log.
  void Save(uint64_t frame);

  Phase phase_ = Phase::kPlaying;
  uint64_t start_ = 0;
  uint32_t countedFights_ = 0;
};

// A bout of the match under way whose winner is decided but whose fight has
// not yet ended into its result (the fight step counts it in the records
// once it does).
bool BoutResultOnItsWay();
