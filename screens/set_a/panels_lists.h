// The list panels of screen set A: the slot item list of list slots 1..7
// (PanelKinds 2..8, `SlotItemListPanel`, the screens' `SlotItemListPanel`),
// the item list of list slots 8..10 (PanelKinds 11..13,
// `ItemListPanel`) and the entry list of a slot's state entries
// (PanelKind 18, `StateEntryListPanel`).
#pragma once

#include <cstdint>

#include "screens/set_a/panel_base.h"
#include "screens/set_a/panel_item_lists.h"

class SlotItemListPanel final : public ScreenSetAPanel {
 public:
  explicit SlotItemListPanel(const PanelRequest* request);  // ConstructSlotItemListPanel
  ~SlotItemListPanel() override;                            // DestroySlotItemListPanel

  void RefreshDisplay() override { RedrawSlotItemList(); }
  void UpdateLive() override;  // SlotItemListFrameB
  void InputUpdate() override { ListInputStep(&list, &input); }
  void Confirm() override;  // ConfirmSlotItem
  void Back() override;
  void Sort() override;       // CycleSlotItemListSort
  void Secondary() override;  // ApplySlotItemListEntryToSlot
  void SelectionChanged() override;

  void BuildSlotItemList(int32_t mode);  // RebuildSlotItemList
  void SetSlotItemPreviewTarget(int32_t flag);
  void RedrawSlotItemRows();
  void RedrawSlotItemList();  // RefreshSlotItemListPage
  void ShowSlotHeader();
  void ShowSelectedItemDetail(int32_t show);
  void CommitSlotItemListSelection();
  const ItemPair& Selected() const { return entries[SelectedListIndex(this, 1000)]; }

  PanelItemFlags rowPairs[8];
  int32_t contextId = 11;  // `listSlot`
  int32_t sortMode = 5;
  ItemPair entries[1000];
  int32_t entryCount = 0;  // `itemCount`
  char positionText[8] = {};
  char countText[8] = {};
  char rowTexts[8][2][8] = {};
};

class ItemListPanel final : public ScreenSetAPanel {
 public:
  explicit ItemListPanel(const PanelRequest* request);
  ~ItemListPanel() override;

  void RefreshDisplay() override;
  void UpdateLive() override;
  void InputUpdate() override { ListInputStep(&list, &input); }
  void Confirm() override;           // ConfirmItemListEntry
  void Back() override;              // CancelItemList
  void Sort() override;              // CycleItemListSort
  void SelectionChanged() override;  // UpdateItemListSelection

  void RebuildItemList(int32_t mode);
  void RefreshItemListPage();
  void ShowSelectedItemInfo(int32_t show);
  void RefreshItemListHeader();
  void CommitItemSelection();
  const ItemPair& Selected() const { return entries[SelectedListIndex(this, 1000)]; }

  PanelItemFlags itemFlags[8];
  int32_t listSlot = 0;
  int32_t sortMode = 0;
  ItemPair entries[1000];
  int32_t itemCount = 0;
  char positionText[8] = {};
  char countText[8] = {};
  char holderTexts[8][8] = {};
};

class StateEntryListPanel final : public ScreenSetAPanel {
 public:
  explicit StateEntryListPanel(const PanelRequest* request);
  ~StateEntryListPanel() override;  // DestroyStateEntryListPanel

  void RefreshDisplay() override { RefreshStateEntryListPage(); }
  void OnOpeningState() override;  // StateEntryListFrameApply
  void UpdateLive() override;      // StateEntryListFrameInput
  void InputUpdate() override { ListInputStep(&list, &input); }
  void Confirm() override;           // ConfirmStateEntryListEntry
  void Back() override;              // CancelStateEntryList
  void SelectionChanged() override;  // UpdateStateEntryListSelection

  void BindStateEntryListDisplay();
  void RetargetStateEntryListDisplay(int32_t mode);
  int32_t ApplyStateEntryListEntry();
  void RefreshStateEntryListPage();

  PanelItemFlags itemFlags[12];
  int32_t listSlot = 0;
  int32_t itemKey = 0;
  ItemPair entries[512];
  int32_t entryCount = 0;
  int32_t applyDelay = 0;
  int32_t applyPending = 0;
  char countText[8] = {};
  char positionText[8] = {};
  char valueText[8] = {};
};

// The item retarget of the list panels: the HMCl target of the selected
// entry's catalogue record (left as it was without one).
void RetargetSelectedItem(ScreenSetAPanel* panel, uint32_t itemKey, int32_t mode);
// The item info block (elements 121..128) of an item (list slot, key, id
// entry index), with its level text in `levelText`.
void BindItemInfoBlock(ScreenSetAPanel* panel, int32_t listSlot, int32_t itemKey, int32_t itemIndex,
                       char* levelText);
// The elements of an item's picture block.
struct ItemPictureElements {
  int32_t frameA, frameB, itemImage, itemName, gradeImage;
};
// An item's frames, picture, name (none for a key the catalogue does not
// know) and grade picture, all shown.
void BindItemPicture(ScreenSetAPanel* panel, const ItemPictureElements& elements, int32_t listSlot,
                     int32_t itemKey);
// The slot evaluation of the current player's slot set with `itemKey` in
// `listSlot`: 0 within the limits, 1 over by the first ratio, 2 by the
// second (each strictly above the limit); a slot outside 0..10 is refused
// as 3.
int32_t EvaluateSlotWithItem(int32_t listSlot, int32_t itemKey);
// The first player record 0..6 (other than `except`, -1 for none) whose slot
// `slot` holds the id entry index; -1 when none.
int32_t FindSlotHolder(int32_t slot, int32_t itemIndex, int32_t except);
