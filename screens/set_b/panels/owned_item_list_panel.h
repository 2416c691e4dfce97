// The owned-item lists of set B (`OwnedItemListPanel`): the owned items of
// one category that no player record holds, sorted in one of five orders,
// eight rows at a time. `ItemSellPanel` (panel ids 17..23) sells the chosen
// item for its value after a question; `ItemPickPanel` (24..26) reports it
// for the current player's slot of the category. Both keep the selected
// entry, the cursor and the count in their row of the kind table and the
// list order in their own word of the hand-over row, and find the saved
// entry again when they are built anew.
#pragma once

#include <cstdint>

#include "screens/set_b/panels/entry_collectors.h"
#include "screens/set_b/panels/screen_set_b_panel.h"
#include "screens/set_b/set_b_data.h"

struct OwnedRowState {
  int32_t reserved = 1;
  int32_t highlighted = 0;
};

// {item id, owned-entry index}; (-1, -1) is an empty entry.

struct SaleRecord {
  int32_t category = 0;
  int32_t itemId = -1;
  int32_t ownedIndex = -1;
  int32_t saleValue = 0;
  int32_t moneyAfter = 0;
};

class OwnedItemListPanel : public ScreenSetBPanel {
 public:
  // ItemPickPanelInit / ItemSellPanelInit.
  OwnedItemListPanel(const PanelDesc* desc, const set_b_data::OwnedListConfig& config);
  // ItemPickPanelDestroy / ItemSellPanelDestroy: the position and order
  // saved, HMCl state 0, view 0.
  ~OwnedItemListPanel() override;

  // The frame operation (`HandleSellDialogResult`): the dialog's close
  // acted on, the refresh, the input gate.
  void LiveStep() override { HandleSellDialogResult(); }
  void ArmedStep() override { OwnedListPanelResume(); }
  void Sort() override { CycleOwnedSortMode(); }
  void Back() override;
  void InputUpdate() override;

  void RebuildOwnedList(int32_t mode);
  void RefreshOwnedListPanel();
  void RefreshOwnedItemRows();
  void InitOwnedListHeader();
  void TargetSelectedOwnedItem(int32_t flag);
  void ShowOwnedItemInfo(int32_t show);
  void RefreshThenCoreStep();
  void OwnedListPanelResume();
  void HandleSellDialogResult();
  void CycleOwnedSortMode();
  ItemPair SelectedOwnedEntry() const;

  const set_b_data::OwnedListConfig& config;
  OwnedRowState rowStates[set_b_data::kListRows];
  int32_t listKind = 11;
  int32_t sortMode = 5;
  ItemPair entries[set_b_data::kListEntries];
  int32_t entryCount = 0;
  SaleRecord saleRecord;
};

class ItemPickPanel : public OwnedItemListPanel {
 public:
  explicit ItemPickPanel(const PanelDesc* desc) : OwnedItemListPanel(desc, set_b_data::kItemPickConfig) {}
  void Confirm() override { PickSelectedOwnedItem(); }
  int32_t CanConfirm() override { return CanPickOwnedItem(); }
  int32_t CanPickOwnedItem();
  void PickSelectedOwnedItem();
};

class ItemSellPanel final : public OwnedItemListPanel {
 public:
  explicit ItemSellPanel(const PanelDesc* desc) : OwnedItemListPanel(desc, set_b_data::kItemSellConfig) {}
  void Confirm() override { ConfirmSellItem(); }
  int32_t CanConfirm() override { return CanConfirmOwnedItem(); }
  void CursorMoved(int32_t) override { TrackSelectedOwnedItem(); }
  void ConfirmSellItem() { OpenSellDialog(0); }
  int32_t CanConfirmOwnedItem();
  void TrackSelectedOwnedItem();
  void OpenSellDialog(int32_t prepareOnly);
};

// `CoreCanAcceptInput`: 0 without the game state's entry record, else 1
// (the panels' blocker does not block).
int32_t CoreCanAcceptInput(ScreenSetBPanel* panel);

ScreenSetBPanel* MakeItemSellPanel(const PanelDesc* desc);
ScreenSetBPanel* MakeItemPickPanel(const PanelDesc* desc);
