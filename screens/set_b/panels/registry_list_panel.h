// The registry list (kind 28, `RegistryListPanel`, also the flow's
// catalogue preview): the catalogue's entries of the listed kind, five rows
// at a time, with a position counter, per-row name and label, a marker for
// flagged entries and the item task of the registry panels' base on the
// entry under the cursor. Its list position survives the panel in its row
// of the kind table: the saved item brings the cursor back onto the same
// entry even when the list's count changed.
#pragma once

#include <array>
#include <cstdint>

#include "engine/slots/slot_types.h"
#include "screens/set_b/catalogue/catalogue_list_base.h"
#include "screens/set_b/set_b_data.h"

struct RegistryRowState {
  int32_t enabled = 1;
  int32_t selected = 0;
};

class RegistryListPanel final : public CatalogueListBase {
 public:
  // RegistryListPanelInit.
  explicit RegistryListPanel(const PanelDesc* desc);
  // The position saved (the item only while it is listed).
  ~RegistryListPanel() override;

  void LiveStep() override;
  void Confirm() override { StartItemTask(this); }
  void Back() override { ReturnToMenuPanel(this); }
  void ArmedStep() override { PanelEnterLive(this); }
  void CursorMoved(int32_t) override { OnRegistryCursorMoved(); }
  void LayoutFilled() override { RefreshRegistryListPanel(); }
  void InputUpdate() override;

  void RefreshRegistryListPanel();
  void RefreshRegistryRows();
  void OnRegistryCursorMoved();
  // Indicator 0 or 1: the record of state 0..3 shown (its animation
  // restarted), the other three hidden; anything else does nothing.
  void ShowIndicatorState(int32_t indicator, int32_t state);
  // The entry under the cursor shown on the current player with its ten
  // slot values, or the player hidden while it is not listed.
  void ApplyListedItemSlots();

  RegistryRowState rowStates[set_b_data::kRegistryRows];
  int32_t entryCount = 0;
  // The slots' items whose figures the rows last showed, named in the log
  // when they change (figuresNamed: once they have been).
  std::array<int32_t, kSlotsPerRow> figuresItems{};
  bool figuresNamed = false;
};

ScreenSetBPanel* MakeRegistryList(const PanelDesc* desc);
