// The first panel of screen set B (`EntryMenuPanel`, kind 0): two main
// items: item 0 opens a sub-page of two that lead to the shop's and the
// owned items' category menus (kinds 2 and 16); item 1 leads to the menu
// hub (kind 27) once the user's profile is ready, else it shows a message
// (and while a system task holds the front end it shows that one). Back on
// the main page leaves the set. Cursors and the open page survive the
// panel in its row of the kind table.
#pragma once

#include <cstdint>

#include "screens/set_b/panels/paged_menu_panel.h"

class EntryMenuPanel final : public ScreenSetBPanel {
 public:
  explicit EntryMenuPanel(const PanelDesc* desc);
  ~EntryMenuPanel() override;

  void LiveStep() override;  // the refresh, the dialog's close, the input gate
  // State 0: EntryMenuContinue while the blocker's player steps run (the
  // refresh; once they finished, the record chosen or prepared, then state
  // 1), else the base's opening.
  void OnIdleState() override;
  void EntryMenuContinue();
  // EntryMenuResume: once the game state is ready, the front end's overlay
  // finished and the menu refreshed; before, nothing.
  void ArmedStep() override;
  void Confirm() override { ConfirmEntryMenuItem(); }
  void Back() override { BackOutOfEntryMenu(); }
  void CursorFrameMoved() override;  // KeepEntryMenuTarget
  // The leave waits for the save the exit started: the save runs on this
  // panel's own flow host, which goes with the panel.
  void LeaveStep() override;

  void RefreshEntryMenu();
  void RefreshEntryMenuDisplay();
  void SwitchEntryMenuPage(int32_t page, int32_t targetFlag);
  void ConfirmEntryMenuItem();
  void BackOutOfEntryMenu();
  // Row (page 0: main, 1: sub-page) r's word w.
  int32_t EntryRow(int32_t page, int32_t row, int32_t word) const;

  MenuItemState items[2];
  int32_t page = 0;
  int32_t blockerStarted = 0;  // the construction started the blocker's sequence
};

ScreenSetBPanel* MakeEntryMenu(const PanelDesc* desc);
