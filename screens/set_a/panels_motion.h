// The motion panels of screen set A: the category item lists of PanelKinds
// 20, 21, 24 and 25 (`CategoryItemListPanel`, the screens'
// `CategoryItemListPanel`, made as `MotionListPanel`), which list
// the TableA items of one category, preview the one under the cursor on the
// presented actor and put the chosen one into the game state's profile
// record; and the motion slot menus of PanelKinds 22 and 23
// (`ScreenSetAMotionSlotMenuPanel`, the screens' `ScreenSetAMotionSlotMenuPanel`, made as
// `MotionSlotMenuPanel`), four profile slots and a finishing row.
#pragma once

#include <cstdint>

#include "screens/set_a/panel_base.h"
#include "screens/set_a/panel_item_lists.h"

class CategoryItemListPanel : public ScreenSetAPanel {
 public:
  // ConstructCategoryItemListPanel (panel, request, category).
  CategoryItemListPanel(const PanelRequest* request, int32_t category);
  ~CategoryItemListPanel() override;  // DestroyCategoryItemListPanel = DestroyScreenSetAMotionListPanel

  void RefreshDisplay() override { RedrawCategoryList(); }
  void UpdateLive() override;  // CategoryListFrame
  void InputUpdate() override { ListInputStep(&list, &input); }
  void Confirm() override;           // ConfirmCategoryItem
  void Back() override;              // CancelMotionList
  void SelectionChanged() override;  // PanelHighlightStep, CategoryCursorMoved, PreviewSelectedMotion

  void RedrawCategoryList();
  void CategoryCursorMoved();
  void PreviewSelectedMotion();
  void ApplyCategoryItem(int32_t position, int32_t itemId, int32_t key);
  const TableAListItem& Selected() const { return entries[SelectedListIndex(this, 512)]; }

  PanelItemFlags rowPairs[13];
  TableAListItem entries[512];
  int32_t entryCount = 0;
  char positionText[16] = {};
  char countText[16] = {};
  float previewVectorA[4];  // `previewParams`
  float previewVectorB[4];
  int32_t nextKind = 22;  // `ownerKind`
  int32_t category;
  char rowTexts[13][64] = {};
};

class MotionListPanel final : public CategoryItemListPanel {
 public:
  // The four constructors (kinds 20, 21, 24, 25): the category, title and
  // owner kind of the kind's row.
  MotionListPanel(const PanelRequest* request, int32_t panelKind);
};

class ScreenSetAMotionSlotMenuPanel : public ScreenSetAPanel {
 public:
  explicit ScreenSetAMotionSlotMenuPanel(
      const PanelRequest* request);           // ConstructScreenSetAMotionSlotMenuPanel
  ~ScreenSetAMotionSlotMenuPanel() override;  // DestroyItemGroupPanel = DestroyScreenSetAMotionSlotMenuPanel

  void RefreshDisplay() override { RedrawItemGroup(); }
  // Fading in, the rows keep the constructor's look.
  void OnOpeningState() override { ItemGroupPhaseEntry(); }
  void InputUpdate() override { ListInputStep(&list, &input); }
  void Confirm() override;  // ConfirmMotionSlotOption
  int32_t CanConfirm() override { return ItemGroupReadyEntry(); }
  void Back() override;  // ItemGroupBack
  void SelectionChanged() override { PanelHighlightStep(this); }

  void RedrawItemGroup();
  void ItemGroupPhaseEntry() { PanelDrawStepB(this); }
  int32_t ItemGroupReadyEntry() { return IsGameStateEntrySet(); }

  PanelItemFlags itemFlags[5];  // `rowPairs`
  int32_t targetKind = -1;      // `listKind`
  int32_t slotKeys[4] = {};     // `positionItems`
  char slotNameTexts[4][84] = {};
};

class MotionSlotMenuPanel final : public ScreenSetAMotionSlotMenuPanel {
 public:
  explicit MotionSlotMenuPanel(const PanelRequest* request);
};

// The u16 entries of the game state's profile record (its items array):
// entry k; 0 without the record.
uint16_t ProfileRecordItem(int32_t k);
void SetProfileRecordItem(int32_t k, uint16_t value);
