// Set B's menu hub (kind 27, `MenuHubPanel`): nine main items, three of
// which open a sub-page; a leaf hands its selection number and variant on
// through the controller's hand-over row and leaves forward to one of the
// kinds 28 to 40. A main item is enabled only while the catalogue holds
// entries of its kinds. Before the menu takes input the hub waits for the
// catalogue (resetting it once when it is not ready); an empty catalogue
// shows its message and leaves, and back on the main page with the
// catalogue's dirty word set shows the dirty message first.
#pragma once

#include <cstdint>

#include "screens/set_b/catalogue/catalogue_list_base.h"
#include "screens/set_b/panels/paged_menu_panel.h"
#include "screens/set_b/set_b_data.h"

class MenuHubPanel final : public CatalogueListBase {
 public:
  // MenuHubPanelInit.
  explicit MenuHubPanel(const PanelDesc* desc);
  // MenuHubPanelDestroy: the open page remembered, HMCl state 0.
  ~MenuHubPanel() override;

  // MenuHubRun, the frame: RefreshMenuHub, then the current state's
  // handler behind the profile gate (RunStateWithProfileGate).
  void ObjectFrameRun() override;
  void LiveStep() override;  // MenuHubStep (activated first)
  void Confirm() override { ConfirmMenuHubItem(); }
  void Back() override { BackOutOfMenuHub(); }
  int32_t CanConfirm() override;  // CanConfirmMenuHubItem
  void CursorFrameMoved() override;
  void SelectionChanged(int32_t flag) override { TargetMenuHubItem(flag); }
  void LayoutFilled() override { RefreshMenuHub(); }

  // The first step once the panel is live (MenuHubActivate's choice).
  void MenuHubActivate();
  void MenuHubStep();
  void RefreshMenuHub();
  void RefreshMenuHubDisplay();
  void UpdateMenuHubAvailability();
  void SwitchMenuHubPage(int32_t page, int32_t targetFlag);
  void TargetMenuHubItem(int32_t targetFlag);
  void ConfirmMenuHubItem();
  void BackOutOfMenuHub();
  void LeaveMenuHubToOwnedMenu();

  int32_t MainRow(int32_t item, int32_t word) const;
  int32_t SubRow(int32_t page, int32_t row, int32_t word) const;

  MenuItemState items[set_b_data::kHubMainCount];
  int32_t page = 0;
  // The hub's steps (`step`).
  enum Step : int32_t {
    kStepInactive = 0,      // the first live frame activates the hub
    kStepStartBlocker = 1,  // the player steps, without the slot's figure
    kStepAwaitBlocker = 2,
    kStepContinuePlayerFlow = 3,
    kStepAwaitStateModule = 4,
    kStepResetCatalogue = 5,  // the catalogue is read again
    kStepAwaitCatalogue = 6,
    kStepShowHub = 7,
    kStepListening = 8,  // the menu takes input
    kStepAskDirty = 9,   // the catalogue changed: its message, then back out
    kStepAwaitDirtyMessage = 10,
    kStepAskEmpty = 11,  // nothing to show: its message, then back out
    kStepAwaitEmptyMessage = 12,
  };
  int32_t step = kStepInactive;
};

ScreenSetBPanel* MakeMenuHub(const PanelDesc* desc);
