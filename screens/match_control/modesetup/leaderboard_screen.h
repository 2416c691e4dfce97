// The online leaderboard screen (`LeaderboardScreen`, `LeaderboardScreen`,
// the mode set-up sub-screen `LeaderboardScreen` of the front end's item menu):
// six categories of ranking rows (a 16-character name, integer columns and
// a win ratio), fifteen rows a page, loaded from the online layer in
// batches of forty-five rows by a numbered load step machine that waits on
// the operation watcher and the request hub. A game-manager state or an
// in-game screen keeps it, draws it and asks IsLeaderboardScreenReady.
//
// State object states: 1 opening (the fade's first preset), 2 shown (the
// load steps run), 4 closing (the second preset); the fade's end moves 1 to
// 2 and ends the screen in 4.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "ui/input/named_param_block.h"

class Object2D;
class ListItem;
class ServiceTaskObject;

class LeaderboardScreen final : public StateObject, public NamedParamBlock {
 public:
  // The constructor (`LeaderboardScreen`, `ConstructRecordListScreen`).
  LeaderboardScreen(int32_t heapIndex, int32_t group);
  // DestroyLeaderboardScreen.
  ~LeaderboardScreen() override;

  void ObjectFrameRun() override;
  void OnOpeningState() override;           // LeaderboardWaitFade
  void OnActiveState() override;            // StepLeaderboardLoad
  void OnClosingDismissedState() override;  // LeaderboardWaitFade

  // The class's operations in their order.
  virtual void Exit();           // the exit operation: the screen closes
  virtual void FadeFinished();   // the fade-finished operation
  virtual int32_t ReadyQuery();  // non-zero while the screen may be used
  virtual int32_t GetLeaderboardRow() const { return row; }
  // Non-zero once the screen has closed (the owner may delete it).
  virtual uint32_t Done() { return finished; }

  // The second base's operations.
  void ListenerFrame() override;           // LeaderboardInputUpdate
  void OnCancelPressed() override;         // LeaderboardForwardToExit (cancel)
  void OnLeftShoulderPressed() override;   // PreviousLeaderboardCategory
  void OnRightShoulderPressed() override;  // NextLeaderboardCategory
  int32_t AcceptsCancel() override { return 1; }
  int32_t AcceptsLeftShoulder() override { return 1; }
  int32_t AcceptsRightShoulder() override { return 1; }
  void OnInputAccepted(int32_t code) override;
  void OnInputRefused(int32_t code) override;

  Object2D* scene = nullptr;  // not owned
  ListItem* listItem = nullptr;
  ServiceTaskObject* serviceTask = nullptr;
  ParamTable highlight;
  FloatParam fade;
  int32_t category = 0;
  int32_t toggle = 0;
  int32_t row = 0;
  uint64_t ownRank = 0;
  uint64_t batchStart = 0;
  uint64_t totalRows = 0;
  uint64_t batchRows = 0;
  int32_t page = 0;
  int32_t batch = 0;
  int32_t loadStep = 0;
  int32_t ownsWatcher = 0;
  int32_t shownCount = 0;
  int32_t heapIndex;
  int32_t group;
  int32_t savedHmclState = 0;
  int32_t jumpToOwnRank = 1;
  char rowNames[15][16] = {};
  char rowRatios[15][8] = {};
  char ownName[16] = {};
  char ownRatio[8] = {};
  // The draw word the owners test (1: draw the screen) and the screen's
  // own ends: opened once the first fade finished, finished once closed.
  uint32_t drawWord = 1;
  uint32_t opened = 0;
  uint32_t finished = 0;
};

LeaderboardScreen* ConstructRecordListScreen(void* memory, int32_t heapIndex, int32_t group);
LeaderboardScreen* DeleteLeaderboardScreen(LeaderboardScreen* screen, uint32_t flags);
void BuildLeaderboardScreen(LeaderboardScreen* screen);
void OpenLeaderboardScreen(LeaderboardScreen* screen);
void CloseLeaderboardScreen(LeaderboardScreen* screen);
void LeaderboardWaitFade(LeaderboardScreen* screen);
void CountLeaderboardShow(LeaderboardScreen* screen);
// 1 when the ready query answers non-zero and the screen was shown more
// than twice (`MatchControlCheck`); 0 for null.
int32_t IsLeaderboardScreenReady(LeaderboardScreen* screen);
inline uint32_t MatchControlCheck(LeaderboardScreen* screen) {
  return uint32_t(IsLeaderboardScreenReady(screen));
}
// The draw (`DrawRecordListScreen`), on the job workers.
void DrawRecordListScreen(LeaderboardScreen* screen);

// The screen as the item menu's mode set-up sub-screen
// (screens/manager/states/menu_side_screens.h): made on the current heap,
// done once ready and closed again (a screen that is only ready is still in
// the player's hands), drawn while its draw word is on.
LeaderboardScreen* MakeModeSetupStep(int32_t heapIndex, int32_t group);
uint32_t IsModeSetupStepDone(LeaderboardScreen* screen);
void DrawModeSetupStep(LeaderboardScreen* screen);

// The list loading, the categories, the cursor and the rows.
void StepLeaderboardLoad(LeaderboardScreen* screen);
void LeaderboardReadOwnRank(LeaderboardScreen* screen);
void LeaderboardRequestBatch(LeaderboardScreen* screen);
void LeaderboardLoadFailed(LeaderboardScreen* screen);
void PreviousLeaderboardCategory(LeaderboardScreen* screen);
void NextLeaderboardCategory(LeaderboardScreen* screen);
void ResetLeaderboardCategory(LeaderboardScreen* screen);
void LeaderboardRowInput(LeaderboardScreen* screen);
// 0 moved, 1 the next batch is needed, 2 the previous batch, 3 no move.
int32_t MoveLeaderboardCursor(LeaderboardScreen* screen, int32_t direction);
void PulseLeaderboardHighlight(LeaderboardScreen* screen);
void ResetLeaderboardHighlight(LeaderboardScreen* screen);
void SetElementColor(Object2D* scene, int32_t element, int32_t part, const int32_t rgba[4]);
void ShowIndicatorVariant(LeaderboardScreen* screen, int32_t group, int32_t variant);
void SetIndicatorGroupHidden(LeaderboardScreen* screen, int32_t group, int32_t hidden);
void FormatRowRatio(LeaderboardScreen* screen, char destination[8], int32_t a, int32_t b);
void ClearLeaderboardRows(LeaderboardScreen* screen);
void SetLeaderboardRowHidden(LeaderboardScreen* screen, int32_t row, int32_t hidden);
void SetOwnRowHidden(LeaderboardScreen* screen, int32_t hidden);
void SetLeaderboardBaseColour(LeaderboardScreen* screen);
void FillLeaderboardRows(LeaderboardScreen* screen);
void FillLeaderboardOwnRow(LeaderboardScreen* screen);
// The stats view of a category: 1 for 0..2, 0 for 3..5, else 2.
int32_t LeaderboardStatsView(int32_t category);
