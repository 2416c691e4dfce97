// The pause menu controller (`PauseMenuController`, also `PauseMenu` of
// older code): the in-game flow's owner of the pause menus. OpenPauseMenu
// asks for the game pause and builds the six-row pause menu for the player
// who paused; every frame of the flow's pause state its update follows the
// player from menu to menu (the navigation) and, once the menus are left,
// leaves a close code the flow reads: 4 resumed, 5 and 6 the two confirmed
// exits. It owns at most two menus: the active one and a pause menu put
// aside while the record list is open.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/ingame_screens/elements/display_node.h"
#include "screens/ingame_screens/menus/in_game_menu.h"
#include "screens/ingame_screens/screens_data.h"

class Object2D;

class PauseMenuController : public DisplayNode {
 public:
  // ConstructPauseMenuController.
  PauseMenuController();
  // DestroyPauseMenuController.
  ~PauseMenuController() override;
  // UpdatePauseMenuController and DrawPauseMenuController.
  void Update() override;
  void Draw() override;

  // OpenPauseMenu with the controller's arguments.
  void OpenPauseMenu(int32_t ownerCode, int32_t flowWordA, int32_t flowWordB, int32_t allRows,
                     int32_t flowWordC);
  // ShutPauseMenu under the older code's name.
  uint32_t ClosePauseMenuPages();

  // The menu's states (`PauseMenuCloseCode`); the flow reads the three
  // ends.
  enum State : int32_t {
    kPauseIdle = 0,
    kPauseOpening = 1,
    kPauseOpen = 2,
    kPauseClosing = 3,
    kPauseResumed = 4,         // closed, the match resumes
    kPauseQuitByKind5Box = 5,  // closed by the kind-5 message box's confirmation
    kPauseQuitByKind1Box = 6,  // closed by the kind-1 message box's confirmation
  };
  int32_t state = kPauseIdle;
  uint32_t kind5Exit = 0;
  uint32_t kind1Exit = 0;
  uint32_t allRows = 0;
  int32_t ownerCode = -1;
  int32_t flowWordA = -1;
  int32_t flowWordB = -1;
  uint32_t flowWordC = 0;
  InGameMenu* activeMenu = nullptr;
  InGameMenu* suspendedMenu = nullptr;
  char ownerName[screens_data::kOwnerNameBytes] = {};
  ListItemRecord rows[6] = {};
  uint32_t suspendedWord = 0;
  uint32_t armedWord = 1;
  float resultValue;
  uint32_t reservedWord = 0;
  Object2D* layer = nullptr;
  void* secondHubEntry = nullptr;
  FloatParamArray params{1, screens_data::kMenuGroup};
  // Written by the flow when the guide pauses the match; not read here.
  uint32_t systemUiWord = 0;
};

PauseMenuController* ConstructPauseMenuController(void* memory);
PauseMenuController* DeletePauseMenuController(PauseMenuController* ctl, uint32_t flags);
void OpenPauseMenu(PauseMenuController* ctl, int32_t ownerCode, int32_t flowWordA, int32_t flowWordB,
                   int32_t allRows, int32_t flowWordC);
void UpdatePauseMenuController(PauseMenuController* ctl);
void DrawPauseMenuController(PauseMenuController* ctl);
// Drops the menus at once and ends the pause request; answers whether a
// menu existed.
uint32_t ShutPauseMenu(PauseMenuController* ctl);
void ClosePauseMenu(PauseMenuController* ctl);
void FinishPauseMenu(PauseMenuController* ctl);
// 1 asks for the game pause, 0 ends it: through the online session in a
// networked match, else posted for the next frame.
void RequestGamePause(int32_t value);

// The navigation (state 2).
void StepPauseMenu(PauseMenuController* ctl);
void OnPauseMenuDecided(PauseMenuController* ctl);
void OnPauseMenuCancelled(PauseMenuController* ctl);
InGameMenu* HandlePauseMenuChoice(PauseMenuController* ctl, int32_t row);
InGameMenu* HandleKind1Choice(PauseMenuController* ctl, int32_t row);
InGameMenu* HandleKind2Done(PauseMenuController* ctl);
InGameMenu* HandleKind5Choice(PauseMenuController* ctl, int32_t row);
// A new pause menu on the row (null when there is no room).
InGameMenu* NewPauseMenuOnRow(PauseMenuController* ctl, int32_t row, int32_t firstOpen);
