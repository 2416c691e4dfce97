// The item dialogs of screen set A: the owned item menu of list slots 1..7
// (PanelKind 9, `OwnedItemMenuPanel`, the screens' `OwnedItemMenuPanel`),
// its level dialog (PanelKind 10, `ItemLevelPanel`, the screens'
// `ItemLevelPanel`) and the item action dialog of list slots 8..10
// (PanelKind 14, `ItemActionPanel`).
#pragma once

#include <cstdint>

#include "screens/set_a/panel_base.h"

class OwnedItemMenuPanel final : public ScreenSetAPanel {
 public:
  explicit OwnedItemMenuPanel(const PanelRequest* request);  // ConstructOwnedItemMenuPanel
  ~OwnedItemMenuPanel() override;                            // DestroyOwnedItemMenuPanel

  void RefreshDisplay() override;    // RefreshOwnedItemMenuOptions, RefreshOwnedItemMenuSalePrice
  void UpdateLive() override;        // UpdateOwnedItemMenuAction
  void Confirm() override;           // ConfirmOwnedItemAction
  void Back() override;              // CancelOwnedItemMenuAction
  void SelectionChanged() override;  // OwnedItemMoved

  void RefreshOwnedItemEntries();  // UpdateOwnedItemMenuOptionFlags
  void LeaveForEditPart();         // OpenOwnedItemMenuFollowUp
  void SellOwnedItem();            // SellOwnedItemMenuItem
  void EquipOwnedItemMenuItem();   // ApplyItemToSlot
  void BindOwnedItemMenuDisplay();
  void RefreshOwnedItemMenuOptions();
  void RefreshOwnedItemMenuSalePrice();

  PanelItemFlags modeEntries[4];  // `itemFlags`
  int32_t contextId = 11;         // `listSlot`
  int32_t itemId = -1;            // `itemKey`
  int32_t entryIndex = -1;        // `itemIndex`
  int32_t shownNumber = 0;        // `itemCount`
  int32_t contextIdCopy = 0;
  int32_t itemIdCopy = -1;
  int32_t entryIndexCopy = -1;
  int32_t saleValue = 0;       // `salePrice`
  int32_t moneyAfterSale = 0;  // `balanceAfterSale`
  int32_t saleDone = 0;        // `closeRequested`
  char positionText[8] = {};
  char countText[8] = {};
  char levelText[8] = {};
  char salePriceText[16] = {};
  char playerNumberText[8] = {};
};

class ItemLevelPanel final : public ScreenSetAPanel {
 public:
  explicit ItemLevelPanel(const PanelRequest* request);
  ~ItemLevelPanel() override;  // DestroyItemLevelPanel

  void RefreshDisplay() override;    // CheckItemLevelPrices, RefreshItemLevelDisplay
  void UpdateLive() override;        // CompleteLevelPurchase
  void Confirm() override;           // ConfirmItemLevelOption
  int32_t CanConfirm() override;     // ItemLevelCanConfirm
  void Back() override;              // RequestKind10Back
  void SelectionChanged() override;  // ItemLevelInput
  // The frame's cursor moves, taken only while ItemLevelSideQuery allows.
  void InputUpdate() override;
  void MoveForward() override { ShowLevelPairA(); }
  void MoveBackward() override { ShowLevelPairB(); }

  // 0 while a page button is pressed off the amount row (entry 0), else
  // whether the game state's entry is set.
  int32_t ItemLevelSideQuery();
  // The leaving display (stage 4), then the forward (A) or backward (B)
  // leave.
  void ShowLevelPairA();
  void ShowLevelPairB();
  void SetItemLevelQuantityLimit(int32_t n);
  void SetItemLevelQuantityBase(int32_t value);
  void CheckItemLevelPrices();
  void RefreshItemLevelDisplay();
  void BindItemLevelDisplay();
  void SetItemLevelTabState(int32_t n);
  int32_t Quantity() const { return quantityLimit - quantityBase; }
  int32_t FirstPrice() const;
  int32_t SecondPrice() const;

  PanelItemFlags itemFlags[3];
  int32_t listSlot = 0;
  int32_t itemKey = 0;
  int32_t itemIndex = 0;
  int32_t itemCount = 0;
  int32_t tabState = 0;
  int32_t quantityLimit = 0;  // `ceiling`
  int32_t quantityBase = 0;   // `amount`
  char levelText[8] = {};
  char playerText[8] = {};
  char quantityText[8] = {};
  char priceText[32] = {};
  char costText[16] = {};
};

class ItemActionPanel final : public ScreenSetAPanel {
 public:
  explicit ItemActionPanel(const PanelRequest* request);  // ConstructItemActionPanel
  ~ItemActionPanel() override;

  void RefreshDisplay() override;    // RefreshItemOptions, RefreshSalePrice
  void UpdateLive() override;        // UpdateItemAction
  void Confirm() override;           // ConfirmItemAction
  void Back() override;              // CancelItemAction
  void SelectionChanged() override;  // HighlightItemOption

  void SellItem();
  void EquipItem();
  void FillItemActionDisplay();
  void RefreshItemOptions();
  void RefreshSalePrice();
  int32_t ReturnKind() const;

  PanelItemFlags itemFlags[2];
  int32_t listSlot = 0;
  int32_t itemKey = 0;
  int32_t itemIndex = 0;
  int32_t itemCount = 0;
  int32_t entrySlot = 0;
  int32_t entryItemKey = -1;
  int32_t entryIndex = -1;
  int32_t salePrice = 0;
  int32_t balanceAfterSale = 0;
  int32_t closeRequested = 0;
  char playerNumberText[8] = {};
  char salePriceText[16] = {};
  char itemCountText[8] = {};
  char listPositionText[8] = {};
};

// A balance after a sale, kept within 0..999,999,900.
int32_t ClampBalance(int64_t value);
