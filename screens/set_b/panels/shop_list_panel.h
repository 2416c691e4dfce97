// The item shops of set B: the items the game state offers in one category,
// sorted in one of four orders, eight rows at a time, bought with the
// game's money through a chain of dialogs and optionally equipped on the
// current player. `ItemShopPanel` (panel ids 10..12) and
// `PairedItemShopPanel` (3..9, which also offers the bought item in the
// partner category) share the list block (`ItemShopList`) and its
// operations in `ShopListPanel`; each has its own dialog chain. Both keep
// their position in their row of the kind table and the list order in
// their own word of the hand-over row.
#pragma once

#include <cstdint>

#include "screens/set_b/panels/entry_collectors.h"
#include "screens/set_b/panels/screen_set_b_panel.h"
#include "screens/set_b/set_b_data.h"

struct ShopRowState {
  int32_t enabled = 1;
  int32_t highlighted = 0;
};

// {item id, tag}: the listed items are (id, -1).

struct PendingShopRecord {
  int32_t category = 0;
  int32_t itemId = -1;
  int32_t ownedIndex = -1;
  int32_t equip = 0;
};

// The tags of the dialogs each shop's chain has in common with the other's.
struct ShopDialogTags {
  uint32_t requirements, buy, equip, refusedA, refusedB, warnA, warnB, tableFull, moneyShort;
};

class ShopListPanel : public ScreenSetBPanel {
 public:
  // The construction both shops share (ItemShopPanelInit's steps).
  ShopListPanel(const PanelDesc* desc, const set_b_data::ShopListConfig& config);
  // The position and order saved, HMCl state 0, view 0.
  ~ShopListPanel() override;

  void LiveStep() override { HandleShopDialogResult(); }
  void ArmedStep() override { ItemShopPanelResume(); }
  void Confirm() override { ConfirmShopItem(); }
  void Back() override { LeaveShopPanel(); }
  void Sort() override { CycleSortMode(); }
  void CursorMoved(int32_t) override { TrackSelectedItem(); }
  void InputUpdate() override;

  virtual void HandleShopDialogResult() = 0;
  virtual void ConfirmShopItem() = 0;

  void RebuildShopList(int32_t mode);
  void RefreshItemShopRows();
  void RefreshShopPanel();
  void InitShopHeader();
  void ItemShopPanelResume();
  void CycleSortMode();
  void TrackSelectedItem();
  void LeaveShopPanel();
  ItemPair SelectedShopEntry() const;
  void TargetSelectedItem(int32_t flag);
  void ShowItemInfo(int32_t show);
  void EquipPendingItem(const PendingShopRecord& record);

  // What the two dialog chains share: the selected item's price in a
  // category (0 without its record), the requirements notice, a question
  // with the ten texts as its lines, a plain notice, and the equipment
  // check with the record's item in its slot (0 passes; 1, 2 refused by
  // ratio A, B; 3, 4 asked by ratio A, B).
  int32_t ItemPrice(int32_t category, int32_t itemId) const;
  void OpenRequirementsDialog(uint32_t tag);
  void OpenShopQuestion(int32_t textId, uint32_t tag);
  void OpenShopNotice(int32_t textId, uint32_t tag);
  virtual int32_t RunEquipCheck(const PendingShopRecord& record) const;
  // One purchase of the item in the category made now: refused (answer -1,
  // nothing changed) when the money no longer covers the price or the
  // owned-items table is full; else the entry added, the money debited,
  // the cue played; answers the owned entry's index.
  int32_t BuyShopItem(int32_t category, int32_t itemId);
  // The item's name text for the dialogs ("" without a record).
  const char* ItemNameText(int32_t category, int32_t itemId) const;
  // Every pending record with its equip flag reported, the last one as the
  // last of the series.
  void ReportEquippedRecords();

  // The dialog a confirm opens on the selected item (-1 for an empty list):
  // the requirements while it is not offered (else it is marked seen), the
  // shortfall, the full table, or the purchase question.
  int32_t ConfirmDialogTag(const ShopDialogTags& tags);
  // The purchase question's texts: the name, the copies owned, the item's
  // price in the category and the money after it.
  void FormatBuyTexts(const char* name, int32_t category, int32_t itemId);
  // The equip question's texts: the item's name and the player's name.
  void FormatEquipTexts(int32_t category, int32_t itemId);
  // The answers to the equip question and the refusals and warnings after
  // it: 1 when a further dialog opened (the frame ends there), 0 when the
  // answer was taken, -1 for another tag.
  int32_t AnswerEquipDialogs(uint32_t tag, bool yes, const ShopDialogTags& tags);

  const set_b_data::ShopListConfig& config;
  ShopRowState rowStates[set_b_data::kListRows];
  int32_t listKind = 11;
  int32_t sortMode = 4;
  ItemPair entries[set_b_data::kListEntries];
  int32_t entryCount = 0;
  int32_t applyPending = 0;
  PendingShopRecord pending[2];
  int32_t pendingTop = -1;
};

class ItemShopPanel : public ShopListPanel {
 public:
  explicit ItemShopPanel(const PanelDesc* desc) : ShopListPanel(desc, set_b_data::kItemShopConfig) {}
  void HandleShopDialogResult() override;
  void ConfirmShopItem() override;
  void OpenShopDialog(int32_t mode);
};

class PairedItemShopPanel : public ShopListPanel {
 public:
  explicit PairedItemShopPanel(const PanelDesc* desc) : ShopListPanel(desc, set_b_data::kPairedShopConfig) {}
  void HandleShopDialogResult() override;
  void ConfirmShopItem() override;
  void OpenShopDialog(int32_t mode);
};

// The partner category: 4 <-> 5, 6 <-> 7; -1 for the others.
int32_t PairedKind(int32_t kind);

ScreenSetBPanel* MakeItemShopPanel(const PanelDesc* desc);
ScreenSetBPanel* MakePairedItemShopPanel(const PanelDesc* desc);
