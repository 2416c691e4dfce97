// The pause menu (`PauseMenu`): the six-row menu of a paused match (resume,
// quit, settings, records, profile, quit to the menu), an in-game menu of
// kind 0 whose rows are elements of the display slot 0 layer. At set-up it
// disables the rows the owner's profile, the fighters' guard actions and
// the networked match do not allow, fills the others with their texts,
// shows the selected row's highlight and draws two panels at the menu's
// progress; the cursor passes over disabled rows.
#pragma once

#include <cstdint>

#include "screens/ingame_screens/menus/in_game_menu.h"

class PauseMenu final : public InGameMenu {
 public:
  // ConstructPauseMenu: the controller's arguments, of which the initial
  // row, the owner index and the owner name (the menu's extra word, which
  // it shows) are used.
  PauseMenu(int32_t initialSelection, int32_t ownerIndex, int32_t flowWordA, int32_t flowWordB,
            uint32_t allRows, int32_t flowWordC, const char* ownerName, int32_t firstOpen);
  ~PauseMenu() override;

  void ActivateMenu() override;                            // PauseMenuActivate
  void OnDecide() override;                                // PauseMenuDecide
  void OnCancel() override;                                // PauseMenuCancel
  void SetSelection(int32_t index) override;               // PauseMenuSetSelection
  void Refresh() override;                                 // PauseMenuRefresh
  void Draw() override;                                    // DrawPauseMenu
  void OnListCursorMoved(ListCursorInput* view) override;  // PauseMenuCursorMoved
  void OnListCancelled(ListCursorInput* view) override;    // PauseMenuCursorCancel

  InGameMenu* nested = nullptr;
  int32_t panelElementA = screens_data::kPausePanelA;
  int32_t panelElementB = screens_data::kPausePanelB;
};

PauseMenu* ConstructPauseMenu(void* memory, int32_t initialSelection, int32_t ownerIndex, int32_t flowWordA,
                              int32_t flowWordB, uint32_t allRows, int32_t flowWordC, const char* ownerName,
                              int32_t firstOpen);
PauseMenu* DestroyPauseMenu(PauseMenu* menu, uint32_t flags);
void SetupPauseMenu(PauseMenu* menu);
void RefreshRowHighlight(PauseMenu* menu);
// 1 when one of the two fighters is in a guard action that keeps the quit
// rows from being offered.
int32_t AnyFighterInAFamily();
