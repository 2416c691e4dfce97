// The item-set shop of set B (`ItemSetShopPanel`, panel id 15): up to five
// item sets with name and price (price by affordability), the highlighted
// one's eleven figures from the slot evaluation, and the purchase of a
// whole set: its ten items into the owned-item table and the current
// player's slots for the game's money. Back leads to the shop menu.
#pragma once

#include <cstdint>

#include "screens/set_b/panels/screen_set_b_panel.h"
#include "screens/set_b/set_b_data.h"

struct SlotStatsRecord;

struct SetShopEntryState {
  int32_t enabled = 1;
  int32_t selected = 0;
};

class ItemSetShopPanel : public ScreenSetBPanel {
 public:
  // ItemSetShopPanelInit.
  explicit ItemSetShopPanel(const PanelDesc* desc);
  // HMCl state 0; nothing is saved.
  ~ItemSetShopPanel() override;

  void LiveStep() override { HandleSetShopDialogResult(); }
  void ArmedStep() override { ResumeSetShopPanel(); }
  void Confirm() override { ConfirmItemSet(); }
  void Back() override { LeaveSetShopPanel(); }
  void CursorFrameMoved() override;  // OnSetShopCursorMoved
  // The preview reset, then the leave forward / backward.
  void FinishWithResult() override;
  void FinishWithoutResult() override;

  void OnSetShopCursorMoved();
  void ConfirmItemSet();
  void LeaveSetShopPanel();
  void ResumeSetShopPanel();
  void HandleSetShopDialogResult();
  void OpenSetShopDialog(int32_t mode);
  void RefreshItemSetShop();
  void PrimeSetShopDisplay();
  // The preview actor's motion stopped and preset 1 of the preview block
  // chosen (each only when there is one).
  void ResetShowcase();

  SetShopEntryState entryStates[set_b_data::kSetShopEntries];
};

// `FillSetSlotIds`: the set's item ids into ids[slot] (slots 0..10); 0 and
// nothing written without the set.
int32_t FillSetSlotIds(int32_t* ids, int32_t setId);
// `EvaluateItemSet`: the set of entry i evaluated into the (cleared) record.
void EvaluateItemSet(SlotStatsRecord* record, int32_t i);
// The evaluated set's price (summary word 19).
int32_t ItemSetPrice(const SlotStatsRecord& record);

ScreenSetBPanel* MakeItemSetShopPanel(const PanelDesc* desc);
