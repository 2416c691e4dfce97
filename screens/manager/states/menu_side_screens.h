// The screens above the game manager that its menus open beside themselves
// and poll until they are done: the category menu's statistics page (the
// front end's `FrontEndController`, its row 7) and the item menu's mode
// set-up sub-screen (match control's leaderboard, `LeaderboardScreen`, its item
// 3). The boot installs their makers (the screen seams; tests install them
// or fakes); a menu whose screen has no maker opens none, as when the
// screen cannot be had.
#pragma once

#include <cstdint>

class FrontEndController;  // the front end's object: opaque to the game manager
class LeaderboardScreen;   // match control's object: opaque to the game manager

struct MenuSideScreens {
  // The statistics page: made on the last heap (null when it cannot be
  // had), 1 once it is done, and deleted (bit 0 of flags frees its block).
  FrontEndController* (*makeStatisticsPage)() = nullptr;
  int32_t (*isStatisticsPageDone)(FrontEndController* page) = nullptr;
  void (*deleteStatisticsPage)(FrontEndController* page, uint32_t flags) = nullptr;
  // The mode set-up sub-screen: made on the current heap for its heap and
  // group (null when it cannot be had), 1 once it is ready and has closed,
  // drawn (on the job workers, while its draw word is on) and deleted (bit
  // 0 of flags frees its block).
  LeaderboardScreen* (*makeModeSetupStep)(int32_t heapIndex, int32_t group) = nullptr;
  uint32_t (*isModeSetupStepDone)(LeaderboardScreen* screen) = nullptr;
  void (*drawModeSetupStep)(LeaderboardScreen* screen) = nullptr;
  LeaderboardScreen* (*deleteModeSetupStep)(LeaderboardScreen* screen, uint32_t flags) = nullptr;
};

void SetMenuSideScreens(const MenuSideScreens& screens);
const MenuSideScreens& GetMenuSideScreens();
