// The motion preview of set B (`MotionPreviewPanel`, kind 39): the
// catalogue's category-3 entries with the TableA record each names, 13 rows
// at a time; the record under the cursor can be played on the preview
// actor. Leaving stops the preview and gives the preview block its normal
// preset back. The panel keeps its position in its row of the kind table.
#pragma once

#include <cstdint>

#include "engine/foundation/table_a.h"
#include "screens/set_b/catalogue/catalogue_list_base.h"
#include "screens/set_b/set_b_data.h"

struct RecordRowState {
  int32_t enabled = 1;
  int32_t selected = 0;
};

class MotionPreviewPanel : public CatalogueListBase {
 public:
  // ConstructMotionPreviewPanel.
  explicit MotionPreviewPanel(const PanelDesc* desc);
  // DestroyMotionPreviewPanel.
  ~MotionPreviewPanel() override;

  void LiveStep() override;
  void ArmedStep() override { PanelEnterLive(this); }
  void Confirm() override { StartItemTask(this); }
  int32_t CanConfirm() override { return IsCurrentItemListed(this) != 0 ? 1 : 0; }  // CanAcceptRecordEntry
  void Secondary() override { PreviewSelectedRecord(); }
  void Back() override { ReturnToMenuPanel(this); }
  void CursorMoved(int32_t) override;  // AfterRecordCursorMove
  void InputUpdate() override;
  void LayoutFilled() override { UpdateRecordList(); }
  void FinishWithResult() override;     // LeavePreviewBack
  void FinishWithoutResult() override;  // LeavePreviewForward

  void FillRecordEntries(TableAListItem* list, int32_t bytes);
  void PreviewSelectedRecord();
  void StopPreview();
  void UpdateRecordList();
  void RefreshRecordListRows();
  // The record entry under the cursor (entry 0 outside 0..99).
  const TableAListItem& SelectedRecordEntry() const;

  RecordRowState rowFlags[set_b_data::kMotionPreviewRows];
  int32_t titleColumn = 0;
  TableAListItem records[set_b_data::kMotionPreviewEntries] = {};
  int32_t entryCount = 0;
};

ScreenSetBPanel* MakeMotionPreview(const PanelDesc* desc);
