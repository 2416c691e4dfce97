// The summary card popup a list page opens for its selected entry: the
// entry's name, level icon, number, three counts and ratio over two
// options. The current option's item is highlighted and pulses; confirming
// chooses it. The creating page owns the dialog and deletes it.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/frontend/online_entry.h"
#include "screens/frontend/screens/option_page_screen.h"

class Object2D;

class SummaryCardDialog : public OptionPageScreen {
 public:
  // ConstructSummaryCardDialog: the card copied whole, the pulse table, the
  // parent's 2D object and kind; screen code 1. The parent allocates it on
  // the last heap index.
  SummaryCardDialog(Object2D* object, ListStatePanel* statusPanel, const SummaryCardBlock* block,
                    int32_t kind);
  // DestroySummaryCardDialog: the owned option list goes with it.
  ~SummaryCardDialog() override;

  // EnterSummaryCardDialog.
  void PrepareOpen() override;
  // DrawSummaryCardDialog's card nodes (the base's draw follows).
  void DrawScreen() override;
  // UpdateSummaryCardInput.
  void ListenerFrame() override;
  // ConfirmSummaryCardOption (button 0x10).
  void OnConfirmPressed() override;
  // Button 0x20 backs out of the card as its second option does.
  void OnCancelPressed() override;
  void OnFirstStep() override;
  void ReenterIdle() override;
  void ResumeStep() override;

  SummaryCardBlock card{};
  ParamTable pulse;
  int32_t kind;
};

void RefreshOptionHighlight(SummaryCardDialog* dialog);
void PulseOptionHighlight(SummaryCardDialog* dialog);
void ShowCardIcon(SummaryCardDialog* dialog, int32_t iconIndex);
void FillSummaryCard(SummaryCardDialog* dialog, const SummaryCardBlock* block);
// The deleting destructor: destroys, and frees when flags bit 0 is set.
void DeleteSummaryCardDialog(SummaryCardDialog* dialog, uint32_t flags);
