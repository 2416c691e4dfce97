// The catalogue shop of set B (`CatalogueShopPanel`, panel ids 13 and 14):
// the game catalogue's items of one category (the variant the category
// menu hands on), 13 rows at a time with name, price and an owned mark.
// An owned item is refused, an item not yet available shows its
// requirements, an available one is bought after a question into the
// owned-pair table for the game's money. The selected item can be played
// on the preview actor. The panel keeps its position in its row of the
// kind table.
#pragma once

#include <cstdint>

#include "engine/foundation/table_a.h"
#include "screens/set_b/panels/screen_set_b_panel.h"
#include "screens/set_b/scene/slot_rule_checks.h"
#include "screens/set_b/set_b_data.h"

struct CatalogueRowState {
  int32_t enabled = 1;
  int32_t cursorHere = 0;
};

struct CataloguePurchaseRecord {
  int32_t category = 0;
  int32_t itemId = -1;
  int32_t pairIndex = -1;
};

class CatalogueShopPanel : public ScreenSetBPanel {
 public:
  // CatalogueShopPanelInit.
  explicit CatalogueShopPanel(const PanelDesc* desc);
  // CatalogueShopPanelDestroy: the position saved, HMCl state 0.
  ~CatalogueShopPanel() override;

  void LiveStep() override { FinishCatalogueDialog(); }
  void ArmedStep() override;
  void Confirm() override { ConfirmCatalogueItem(); }
  void Secondary() override { PreviewCatalogueItem(); }
  void Back() override;
  void CursorMoved(int32_t) override { TrackCatalogueSelection(); }
  void InputUpdate() override;

  void ConfirmCatalogueItem();
  void TrackCatalogueSelection();
  void PreviewCatalogueItem();
  void FinishCatalogueDialog();
  void OpenCatalogueDialog(int32_t mode);
  void RefreshCatalogueRows();
  // The selected entry's catalogue entry (list entry 0 outside 0..99;
  // null when the list is empty).
  const TableAEntry* SelectedCatalogueItem() const;

  CatalogueRowState rowStates[set_b_data::kCatalogueRows];
  int32_t category = 0;
  TableAListItem list[set_b_data::kCatalogueListEntries] = {};
  int32_t count = 0;
  CataloguePurchaseRecord purchase;
  CataloguePurchaseRecord secondPurchase;
};

// `FillCatalogueList`: the catalogue's listable entries of the category
// whose first requirement is met, in catalogue order, at most as many as
// the list holds (its size in bytes); answers the number written.
int32_t FillCatalogueList(ScreenSetBPanel* panel, TableAListItem* list, int32_t sizeBytes, int32_t category);

ScreenSetBPanel* MakeCatalogueShopPanel(const PanelDesc* desc);
