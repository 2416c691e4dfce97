// The mode set-up sub-screen the front end's item menu opens for its item
// 3 is the online leaderboard screen (`ModeSetupStep` = `LeaderboardScreen`,
// flow/match/modesetup/leaderboard_screen.h).
#pragma once

<<<<<<< HEAD
#include "flow/match/modesetup/leaderboard_screen.h"
=======
#include <cstdint>

#include "ui/float_param.h"

class ModeSetupStep : public StateObject {
 public:
  // ModeSetupStep (object, heap index, mode).
  ModeSetupStep(int32_t heapIndex, int32_t mode);
  ~ModeSetupStep() override;
  // Operation 9: non-zero once its interaction has ended.
  virtual uint32_t Busy();
  // Operation 13: non-zero once its result is in.
  virtual uint32_t Done();

  int32_t heapIndex;
  int32_t mode;
  uint32_t drawWord = 1;
  uint32_t endedWord = 0;
  uint32_t doneWord = 0;
  uint32_t draws = 0;
};

// 1 when the object's operation 9 answers non-zero; 0 for null.
uint32_t MatchControlCheck(ModeSetupStep* object);
// Draws the sub-screen (counted here).
void MatchControlStep(ModeSetupStep* object);

// Match control's opening word (`GetMatchOpeningWord`, the arena scene
// reset's mode-six flag): in mode 6, 1 keeps the stage and the scene's
// managers through the reset. Least form: the word, set by match control.
extern uint32_t MatchOpeningWord;
uint32_t GetMatchOpeningWord();

// The watched-action object of match control (null while absent): the
// action id whose variants the fighters' random choice leaves alone.
struct WatchedActionRecord {
  int32_t watchedActionId = 0;
};
extern WatchedActionRecord* WatchedActionObject;
>>>>>>> h-46
