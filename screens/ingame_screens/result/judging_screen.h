// The judging screen (`JudgingScreen`): at the end of a match that went the
// distance it shows one row per round with the round's label and each
// fighter's points from the judges' scorecards ('JdgP'), reveals the rows
// one every 41 frames with a rolling number in the row being revealed,
// then both totals; it marks the winner the judges' decision settled (the
// match's result, match/arena/bout/bout_result.h), deciding on the totals
// itself (equal ones to fighter 0) only for a match no decision settled,
// plays winner and loser marks on each side and waits for a confirming
// press before it fades out.
// All it shows is the 2D layer of display slot 11, which it refreshes every
// frame; the flow reads `doneFlag` and `holdWord` after each update.
#pragma once

#include <cstdint>

#include "screens/ingame_screens/result/result_common.h"

class Object2D;

struct FighterScoreBlock {
  int32_t total;
  char totalText[screens_data::kNumberTextBytes];
  int32_t roundPoints[screens_data::kScoreRounds];
  char roundText[screens_data::kScoreRounds][screens_data::kNumberTextBytes];
  uint32_t nameDiffers;
};

class JudgingScreen final : public FlowScreen {
 public:
  // ConstructJudgingScreen (heap index, extra word).
  JudgingScreen(int32_t heapIndex, int32_t extraWord);
  // DeleteJudgingScreen's body.
  ~JudgingScreen() override;
  // UpdateJudgingScreen and DrawJudgingScreen.
  void Update() override;
  void Draw() override;

  int32_t heapIndex;
  int32_t extraWord;
  int32_t closeState = 0;
  Object2D* layer = nullptr;
  FloatParamArray fade{1, 0};
  int32_t doneFlag = 0;
  int32_t holdWord = -1;
  FighterScoreBlock fighter[2];
  int32_t winner = 0;
  int32_t phase = 0;
  int32_t stepFrames = 0;
  int32_t countdown = 0;
  int32_t roundCount = 0;
  int32_t revealed = 0;
  int32_t drawEnabled = 1;
  int32_t layoutWait = 0;   // frames waited for the layer
  int32_t marksWait = 0;    // frames waited for the marks to come in
  int32_t shownFrames = 0;  // frames updated, for the unattended confirm
  uint32_t tickCue = screens_data::kNoCue;
  result_screens::NameTexts names;
  int32_t tableNamed = 0;  // the revealed table named in the log
  int32_t markNamed = 0;   // the hold marks named in the log
};

JudgingScreen* ConstructJudgingScreen(void* memory, int32_t heapIndex, int32_t extraWord);
JudgingScreen* DeleteJudgingScreen(JudgingScreen* screen, uint32_t flags);
// RefreshScoreTable: the rows, names and totals of this frame, every mark
// hidden (the phase step shows its own).
void RefreshScoreTable(JudgingScreen* screen);
// Names in the log the rows and totals as the layer shows them (revealed).
void NameShownTable(JudgingScreen* screen);
// The four phase steps: the reveal, the entry marks, the wait for their
// end, the confirm.
void JudgingPhaseReveal(JudgingScreen* screen);
void JudgingPhaseMarksIn(JudgingScreen* screen);
void JudgingPhaseMarksWait(JudgingScreen* screen);
void JudgingPhaseConfirm(JudgingScreen* screen);
