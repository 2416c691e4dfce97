// The two category menus of set B (`PagedMenuPanel`): the shop's (panel id
// 2) and the owned items' (panel id 16), one class on two configurations.
// A main page of items, some of which open a sub-page of two or three; a
// leaf hands its selection number (the item category) and variant to the
// next panel through the controller's hand-over row and leaves forward to
// the list panel of the item. Back on a sub-page returns to the main page,
// back on the main page leaves to the entry panel. Each page's cursor and
// the open page survive the panel in its row of the kind table.
#pragma once

#include <cstdint>

#include "screens/set_b/panels/screen_set_b_panel.h"

struct MenuItemState {
  int32_t enabled = 1;
  int32_t selected = 0;
};

class PagedMenuPanel final : public ScreenSetBPanel {
 public:
  // PagedMenuPanelInit: the base, the items enabled, the element index,
  // the remembered page opened (no HMCl target), the highlight ramp, the
  // display refreshed, HMCl state 52.
  PagedMenuPanel(const PanelDesc* desc, const set_b_data::MenuConfig& config);
  // PagedMenuPanelDestroy: the open page remembered, HMCl state 0.
  ~PagedMenuPanel() override;

  void LiveStep() override;
  void ArmedStep() override;
  void Confirm() override { ConfirmMenuItem(); }
  void Back() override { BackOutOfMenu(); }
  int32_t CanConfirm() override;
  void CursorFrameMoved() override;  // KeepMenuTarget

  void SwitchMenuPage(int32_t page, int32_t targetFlag);
  void TargetCurrentMenuItem(int32_t targetFlag);
  void RefreshMenuPanel();
  void RefreshMenuDisplay();
  void ConfirmMenuItem();
  void BackOutOfMenu();
  // Panel 2: to panel 1 forward; panel 16: backward once a player record
  // is in use.
  void LeaveToInterlude();
  void LeaveWhenPlayersActive();

  // The record numbers and ids of the menu's tables.
  int32_t MainRow(int32_t item, int32_t word) const;
  int32_t SubRow(int32_t page, int32_t row, int32_t word) const;

  const set_b_data::MenuConfig& config;
  MenuItemState items[set_b_data::kMenuMaxMain];
  int32_t page = 0;
};

ScreenSetBPanel* MakeShopCategoryMenu(const PanelDesc* desc);
ScreenSetBPanel* MakeOwnedCategoryMenu(const PanelDesc* desc);
