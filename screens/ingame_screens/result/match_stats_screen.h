// The match statistics screen (`MatchStatsScreen`): the judging screen's
// sibling. Six statistics of each fighter side by side and a seventh in the
// totals row, all from the game statics, revealed one row every 41 frames
// with the same rolling number, tick cue, skip and confirm scans, marks and
// fade; the winner is the one the game statics name.
#pragma once

#include <cstdint>

#include "screens/ingame_screens/result/result_common.h"

class Object2D;

struct FighterStatsBlock {
  int32_t total;
  char totalText[screens_data::kNumberTextBytes];
  int32_t stats[screens_data::kFighterStatCount];
  char statText[screens_data::kFighterStatCount][screens_data::kNumberTextBytes];
  uint32_t nameDiffers;
};

// Its fields besides the fighter blocks and the row count are those it
// shares with the judging screen (result_screens::RevealFields).
class MatchStatsScreen final : public FlowScreen, public result_screens::RevealFields {
 public:
  // ConstructMatchStatsScreen (heap index).
  explicit MatchStatsScreen(int32_t heapIndex);
  ~MatchStatsScreen() override;
  // UpdateMatchStatsScreen and DrawMatchStatsScreen.
  void Update() override;
  void Draw() override;

  int32_t heapIndex;
  FighterStatsBlock fighter[2];
  int32_t rowCount = 0;
};

MatchStatsScreen* ConstructMatchStatsScreen(void* memory, int32_t heapIndex);
MatchStatsScreen* DeleteMatchStatsScreen(MatchStatsScreen* screen, uint32_t flags);
// RefreshStatsTable: the rows, names and totals of this frame, every mark
// hidden.
void RefreshStatsTable(MatchStatsScreen* screen);
// The four phase steps, those of the judging screen on this screen.
void StatsPhaseReveal(MatchStatsScreen* screen);
void StatsPhaseMarksIn(MatchStatsScreen* screen);
void StatsPhaseMarksWait(MatchStatsScreen* screen);
void StatsPhaseConfirm(MatchStatsScreen* screen);
