/*
 * Lists the catalogue entries of one kind and puts the entry under the cursor into the state's
 * slots, so that the figures beside the list can be evaluated from those slots. The constructor
 * orders the catalogue, restores the cursor and applies the entry; afterwards each cursor move
 * applies the new entry and then redraws. Every live frame redraws as well, then serves either an
 * open message or the input. The destructor stores the place in the kind table for the next visit.
 */
#include "screens/set_b/panels/registry_list_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_table.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "screens/set_a/info_pages.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/catalogue/system_task_poller.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/list_rows.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/scene/holder_display.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

// Only the entry count and the place vary; the window height is always kRegistryRows.
ListState RegistryListWords(int32_t count, int32_t row, int32_t offset) {
  return ListState{1, 1, count, sbd::kRegistryRows, row, offset, 2, 2};
}

// A negative record number stands for a piece the row does not have, and is skipped.
void HideRegistryRecord(Object2D* d, int32_t record, uint32_t hidden) {
  if (record >= 0) panel_elements::SetHidden(d, record, hidden);
}

void TintRegistryRecord(Object2D* d, int32_t record, const float c[3]) {
  if (record >= 0) panel_elements::SetTint(d, record, c[0], c[1], c[2]);
}

}  // namespace

RegistryListPanel::RegistryListPanel(const PanelDesc* desc) : CatalogueListBase(desc, 1) {
  for (RegistryRowState& s : rowStates) s = RegistryRowState{};
  entryCount = 0;
  ownDesc.panelId = sbd::kRegistryElementIndex;
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  const int32_t kinds[1] = {sbd::kRegistryListedKind};
  // Ordering comes before the count is read, because displayOrderCount belongs to the order just
  // built. Without a catalogue the list is empty.
  CatalogueOrderByCategories(cat, kinds, 1);
  entryCount = cat != nullptr ? cat->displayOrderCount : 0;

  const KeptListPlace kept = LoadKeptListPlace(sbd::kRegistryListKind, entryCount);
  SetListState(this, RegistryListWords(entryCount, kept.row, kept.first));
  // The saved row and offset are lost when the count changed (and word 9
  // is never written): step down to the saved entry from the top.
  if (entryCount > 0 && kept.item >= 0 && kept.item < entryCount)
    StepListCursorTo(this, RegistryListWords(entryCount, 0, 0), kept.item);
  // Needed before the first redraw, which takes the highlight's brightness from this ramp.
  SetFloatParamKey(&paramKeys, 0, sbd::kMenuRampStart, sbd::kMenuRampEnd, sbd::kMenuRampFrames);
  for (const int32_t layer : sbd::kRegistryShownLayers)
    panel_elements::SetGroupHidden(displayObject, layer, 0);
  for (const int32_t record : sbd::kRegistryCaptionRecords)
    panel_elements::SetTextId(displayObject, record, sbd::kRegistryCaptionText);
  LayoutFilled();
  ShowIndicatorState(0, 2);
  ShowIndicatorState(1, 2);
  namedParams.holdWord = 0;
  EnterHmclPanelState();
  TargetCurrentItem(this, 0);
  PanelIdRecord record;
  PanelIdRecordCtor(&record);
  SelectViewWithRecord(GetScreenSetBParamHolder(), sbd::kRegistryListView, &record);
  // Runs once the cursor has its final place, since the slots are filled from the entry it names.
  ApplyListedItemSlots();
  PanelBeginFadeIn(this);
}

RegistryListPanel::~RegistryListPanel() {
  ScreenSetBController* ctl = gScreenSetBController;
  const int32_t own = sbd::kRegistryListKind;
  // With no entry under the cursor the item word keeps its earlier value, while count, row and
  // offset are stored in any case. The count lets the next visit tell whether row and offset still
  // fit the list.
  if (IsCurrentItemListed(this) != 0) SetKindTableWord(ctl, own, sbd::kSavedItemWord, CurrentItemIndex(this));
  SetKindTableWord(ctl, own, sbd::kSavedCountWord, entryCount);
  SetKindTableWord(ctl, own, sbd::kSavedRowWord, listState.cursorRow);
  SetKindTableWord(ctl, own, sbd::kSavedOffsetWord, listState.scrollOffset);
  EnterHmclIdleState();
  ParamHolderSelectQuiet(GetScreenSetBParamHolder(), sbd::kRegistryNoView);
}

// Shows exactly one of the indicator's four records and restarts its animation. An indicator
// outside 0..1 or a state outside 0..3 changes nothing.
void RegistryListPanel::ShowIndicatorState(int32_t indicator, int32_t state) {
  if (indicator < 0 || indicator > 1 || state < 0 || state > 3) return;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t record = sbd::kRegistryIndicatorRecords[indicator][k];
    panel_elements::SetHidden(displayObject, record, k == state ? 0 : 1);
    if (k == state) panel_elements::RestartAnimation(displayObject, record);
  }
}

void RegistryListPanel::ApplyListedItemSlots() {
  StateDirector* player = GetCurrentStateDirector();
  if (IsCurrentItemListed(this) == 0) {
    // With nothing listed, the director gets 0 and the slots stay as they are.
    if (player != nullptr) SetActorWordAAndNotifyDirector(player, 0);
    return;
  }
  if (player != nullptr) SetActorWordAAndNotifyDirector(player, 1);
  const ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  const uint32_t key = CatalogueEntryId(cat, CurrentItemIndex(this));
  for (int32_t s = 1; s <= sbd::kRegistryItemSlots; ++s) {
    // Slots count from 1 and table columns from 0, so slot 1 reads column 0. The cast keeps the
    // low 16 bits as a signed number: 0xFFFF becomes -1, not 65535.
    const int32_t value = int16_t(CatalogueTableValue(cat, key, s - 1));
    // The last argument is 1 only for the final slot, when all the earlier ones have already been
    // applied.
    ApplyColumnRecord(0, s, value, s == sbd::kRegistryItemSlots ? 1 : 0);
  }
}

void RegistryListPanel::LiveStep() {
  RefreshRegistryListPanel();
  // While a message is open it takes the place of the input gate, so the cursor cannot move
  // beneath it; the list is still redrawn.
  if (messageMode >= kProfileMessage && messageMode <= kNotListedMessage) {
    DispatchMessageMode(this);
    return;
  }
  PanelInputGate(this);
}

void RegistryListPanel::InputUpdate() { ListInputStep(this); }

void RegistryListPanel::OnRegistryCursorMoved() {
  PulseScrollIndicators(this);
  ShowIndicatorState(0, 3);
  TargetCurrentItem(this, 1);
  // Must come before the refresh, or the redraw would evaluate the slots of the entry the cursor
  // has just left.
  ApplyListedItemSlots();
  RefreshRegistryListPanel();
}

void RegistryListPanel::RefreshRegistryListPanel() {
  RefreshRegistryRows();
  const int32_t listed = IsCurrentItemListed(this);
  ShowSetBFrame(listed);
  // The flag means hidden, so this record is visible only when no entry is listed.
  panel_elements::SetHidden(displayObject, sbd::kPanelHiddenRecord, uint32_t(listed));
  SetSceneInfoShown(0);
}

void RegistryListPanel::RefreshRegistryRows() {
  Object2D* d = displayObject;
  const ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  float text[3];
  panel_elements::RecordColour(0, scd::kTintScale, text);
  const float pulse = float(GetFloatParamKeyInt(&paramKeys, 0)) * scd::kTintScale;
  for (int32_t k = 0; k < sbd::kRegistryRows; ++k) rowStates[k].selected = listState.cursorRow == k ? 1 : 0;
  const bool running = poller != nullptr && poller->state == SystemTaskPoller::kRunning;
  SetDisplayRecordNumber(this, sbd::kRegistryCountRecord, entryCount);
  // Selected() counts from 0 and the display from 1: entry 12 is shown as 13.
  SetDisplayRecordNumber(this, sbd::kRegistryPositionRecord, listState.Selected() + 1);
  // All rows are blanked first and only the filled ones shown again below, so a list shorter than
  // the window leaves no old rows behind.
  for (int32_t k = 0; k < sbd::kRegistryRows; ++k)
    for (const int32_t w : {0, 1, 2, 3, 12}) HideRegistryRecord(d, sbd::RegistryRowRecord(k, w), 1);
  // The current slots evaluated (the statistics of the row the block's
  // cursor names).
  SlotSelection values;
  // A slot the collection does not fill then reads as -1.
  for (int32_t& id : values.ids) id = -1;
  CollectStateSlotValues(&values);
  SlotStatsRecord record;
  ClearSlotStatsRecords(&record);
  // Without the data tables the record stays cleared, and the figures are derived from that.
  if (gSlotDataTables != nullptr) RunSlotEvaluationAC(&gSlotDataTables->itemTable, &record, &values);
  // This runs on every redraw, so the line is logged only the first time and whenever the
  // collected ids differ from those last logged.
  if (!figuresNamed || !std::equal(figuresItems.begin(), figuresItems.end(), std::begin(values.ids))) {
    figuresNamed = true;
    std::copy(std::begin(values.ids), std::end(values.ids), figuresItems.begin());
    std::string items;
    // Slot 0 takes part in the comparison above but is left out of the logged ids.
    for (int32_t s = 1; s < kSlotsPerRow; ++s) items += fmt::format(" {}", values.ids[s]);
    EngineLog().debug(LOGLINE_SET_B_REGISTRY_FIGURES({}) "{})", items, DeriveSlotStatsValues(&record));
  }
  const int32_t n = entryCount < sbd::kRegistryRows ? entryCount : sbd::kRegistryRows;
  const float white = 255.0f * scd::kTintScale;
  // The highlight pulses with the ramp, but stays at full white for as long as the poller is
  // running.
  const float highlight[3] = {running ? white : pulse, running ? white : pulse, running ? white : pulse};
  for (int32_t i = 0; i < n; ++i) {
    const int32_t index = listState.scrollOffset + i;
    // The flag swaps two pieces of the row: when set, the value text is hidden and the marker
    // shown; when clear, the other way round.
    const int32_t flag = CatalogueEntryQueryA(cat, index) != 0 ? 1 : 0;
    const int32_t name = sbd::RegistryRowRecord(i, 2), label = sbd::RegistryRowRecord(i, 3);
    const int32_t marker = sbd::RegistryRowRecord(i, 12);
    HideRegistryRecord(d, name, 0);
    const char* nameText = CatalogueEntryName(cat, index);
    panel_elements::SetText(d, name, nameText != nullptr ? nameText : "");
    TintRegistryRecord(d, name, text);
    HideRegistryRecord(d, label, uint32_t(flag));
    // entryCount dates from construction, so the index is checked against the catalogue's present
    // count before it reaches valueTexts.
    const bool inOrder = cat != nullptr && index >= 0 && index < cat->displayOrderCount;
    panel_elements::SetText(d, label, inOrder ? cat->valueTexts[index] : "");
    TintRegistryRecord(d, label, text);
    HideRegistryRecord(d, marker, flag == 0 ? 1 : 0);
    TintRegistryRecord(d, marker, text);
    HideRegistryRecord(d, sbd::RegistryRowRecord(i, 0), uint32_t(rowStates[i].selected));
    HideRegistryRecord(d, sbd::RegistryRowRecord(i, 1), rowStates[i].selected == 0 ? 1 : 0);
    TintRegistryRecord(d, sbd::RegistryRowRecord(i, 1), highlight);
    // The figures belong to the panel and not to a row, so they are written once, on the pass for
    // the cursor's row. An empty list never gets here and leaves them untouched.
    if (i != namedParams.cursor) continue;
    SetDisplayRecordNumber(this, sbd::kRegistryDerivedRecord, DeriveSlotStatsValues(&record));
    for (int32_t j = 0; j < sbd::kSummaryFloatWords; ++j)
      SetDisplayRecordNumber(this, sbd::kRegistrySummaryRecord + j, ShownFigure(SlotSummaryFloat(record, j)));
    // These six numbers go into the records right after the float figures, in the order
    // kRegistrySummaryWords gives: if there were 4 floats, j = 2 would fill the record 6 past
    // kRegistrySummaryRecord.
    for (int32_t j = 0; j < 6; ++j)
      SetDisplayRecordNumber(
          this, sbd::kRegistrySummaryRecord + sbd::kSummaryFloatWords + j,
          SlotSummaryWord(record, sbd::kSummaryFloatWords + sbd::kRegistrySummaryWords[j]));
  }
}

ScreenSetBPanel* MakeRegistryList(const PanelDesc* desc) { return NewHeapObject<RegistryListPanel>(desc); }
