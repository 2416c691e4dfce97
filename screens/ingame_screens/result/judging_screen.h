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

// Its fields besides the fighter blocks and the round count are those it
// shares with the statistics screen (result_screens::RevealFields).
class JudgingScreen final : public FlowScreen, public result_screens::RevealFields {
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
  FighterScoreBlock fighter[2];
  int32_t roundCount = 0;
  int32_t tableNamed = 0;  // the revealed table named in the log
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
