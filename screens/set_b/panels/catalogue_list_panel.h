// The catalogue list panels of set B (`CatalogueListPanel`: the Low class
// for kinds 29..35, the High class for 36..38): one category of the
// catalogue as a sortable list of eight rows with the record picture,
// name, value and grade picture of each entry, a caption naming the order,
// the counters and the detail view of the entry under the cursor. Both keep
// their position in their row of the kind table and the sort mode in their
// own word of the shared row.
#pragma once

#include <cstdint>

#include "screens/set_b/catalogue/catalogue_list_base.h"
#include "screens/set_b/panels/entry_collectors.h"
#include "screens/set_b/set_b_data.h"

struct CatalogueListRowState {
  int32_t enabled = 1;
  int32_t selected = 0;
};

class CatalogueListPanel : public CatalogueListBase {
 public:
  // ConstructCatalogueListPanel.
  CatalogueListPanel(const PanelDesc* desc, const set_b_data::CatalogueListConfig& config);
  // DestroyCatalogueListPanel: the position and sort mode saved.
  ~CatalogueListPanel() override;

  void LiveStep() override;
  void ArmedStep() override { PanelEnterLive(this); }
  void Confirm() override { StartItemTask(this); }
  void Secondary() override { SyncCatalogueDetail(); }
  int32_t CanConfirm() override { return CanAcceptCatalogueEntry(); }
  void Back() override { BackOutOfCatalogue(); }
  void Sort() override { NextSortMode(); }
  void CursorMoved(int32_t) override { AfterCursorMove(); }
  void InputUpdate() override;
  void LayoutFilled() override { UpdateCatalogueList(); }

  // The sort modes; by order and by grade need the item tasks.
  enum SortMode : int32_t { kSortByOrder = 0, kSortByName = 1, kSortByValue = 2, kSortByGrade = 3 };
  int32_t CategoryOfKind(int32_t kind) const;
  void LoadCatalogueCategory();
  void BuildCatalogueOrder(int32_t mode);
  void FillOrderPairs(ItemPair* pairs, int32_t bytes);
  void RefreshOrderPairs();
  void ShowColumnHeader();
  void PublishCurrentEntry(int32_t show);
  void UpdateCatalogueList();
  void RefreshCatalogueRows();
  int32_t CanAcceptCatalogueEntry();
  void NextSortMode();
  void AfterCursorMove();
  void SyncCatalogueDetail();
  void BackOutOfCatalogue();
  // The current entry's order pair (pair 0 outside 0..999).
  const ItemPair& CurrentOrderPair() const;
  // Logs what the list shows (caption, position, total, the rows' names
  // and values, the cursor's row marked) when its order or cursor moved.
  void LogShownList();

  const set_b_data::CatalogueListConfig& config;
  CatalogueListRowState rowFlags[8];
  int32_t column = 0;
  int32_t sortMode = 4;
  ItemPair orderPairs[set_b_data::kListEntries];
  int32_t entryCount = 0;
  // The sort mode, first entry and cursor row of the last logged list.
  int32_t lastLogged[3] = {-1, -1, -1};
};

ScreenSetBPanel* MakeCatalogueListPanelLow(const PanelDesc* desc);
ScreenSetBPanel* MakeCatalogueListPanelHigh(const PanelDesc* desc);
