// The menus of screen set A: the slot menu (PanelKind 1, `SlotMenuPanel`,
// the screens' `SlotMenuPanel`) with its main menu of seven options
// and three sub-menus, and the profile menu (PanelKind 19,
// `ProfileMenuPanel`) with its name entry, motion panels and detail
// view.
#pragma once

#include <cstdint>

#include "screens/set_a/panel_base.h"

class RecordStatsPanel;
class TextEntryContainer;

class SlotMenuPanel final : public ScreenSetAPanel {
 public:
  explicit SlotMenuPanel(const PanelRequest* request);  // ConstructSlotMenuPanel
  ~SlotMenuPanel() override;                            // DestroySlotMenuPanel

  void RefreshDisplay() override { RefreshSlotMenu(); }
  void OnOpeningState() override;               // SlotMenuFrameD
  void UpdateLive() override;                   // UpdateSlotMenu
  void Confirm() override;                      // ConfirmMenuEntry
  int32_t CanConfirm() override;                // CanConfirmMenuEntry
  void Back() override;                         // CancelSlotMenu
  void Secondary() override;                    // OpenSlotMenuDrawState
  void OnInputAccepted(int32_t code) override;  // MenuCursorMoved

  void SetSlotMenu(int32_t menu, int32_t notify);
  void RequestMenuEntryTarget(int32_t notify);
  void ShowMenuHeader();
  void RefreshSlotMenu();
  void RefreshSlotMenuItems();

  PanelItemFlags rowPairs[7];  // `itemFlags`
  int32_t menu = 0;            // `subMenu`
};

enum ProfileMenuMode : int32_t { kProfileIdle = 0, kProfileDetailView = 1, kProfileTextEntry = 2 };

class ProfileMenuPanel final : public ScreenSetAPanel {
 public:
  explicit ProfileMenuPanel(const PanelRequest* request);
  ~ProfileMenuPanel() override;  // DestroyProfileMenuPanel

  void RefreshDisplay() override { RefreshProfileMenu(); }
  void OnOpeningState() override;    // RefreshAndDrawIfActive
  void UpdateLive() override;        // UpdateProfileMenu
  void Confirm() override;           // ConfirmProfileItem
  void Back() override;              // CancelProfileMenu
  void SelectionChanged() override;  // HighlightProfileItem
  // The cursor's step; none while the keyboard is open (it reads the same
  // pads for its key grid).
  void InputUpdate() override;
  int32_t IsProfileMenuIdle() const { return mode == kProfileIdle ? 1 : 0; }

  void SetProfileMenuMode(int32_t newMode);
  void RefreshProfileMenu();
  const char* GetDefaultPlayerName() const;
  // The profile record (`ProfileEditRecord`): the state's current
  // participant record; null without a game state.
  uint8_t* ProfileRecord() const;

  PanelItemFlags itemFlags[7];
  int32_t mode = kProfileIdle;
  RecordStatsPanel* detailView = nullptr;
  TextEntryContainer* textEntry = nullptr;  // the name's text entry
  char initialName[128] = {};
  char enteredName[128] = {};
  int32_t kind21Key = 0;
  int32_t kind20Key = 0;
  char nameText[32] = {};  // row 0's text buffer
};
