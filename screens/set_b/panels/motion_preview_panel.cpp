/*
 * Shows a scrolling list of catalogue entries and plays the motion record of the selected one on
 * the presented actor. The constructor orders the catalogue, counts the entries, builds the
 * records and then restores the cursor; each of these steps uses the one before. From then on a
 * live frame redraws the rows and goes either to a pending message or to the input gate. Both ways
 * of finishing stop the motion and restore the camera, while the destructor only saves the list
 * position.
 */
#include "screens/set_b/panels/motion_preview_panel.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "match/motion/presented/camera_rig.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/motion/task_motp.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/catalogue/system_task_poller.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/list_rows.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/scene/slot_rule_checks.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

ListState RecordListWords(int32_t count, int32_t row, int32_t first) {
  return ListState{1,
                   1,
                   count,
                   sbd::kMotionPreviewRows,
                   row,
                   first,
                   sbd::kListUpperMargin,
                   sbd::kMotionPreviewLowerMargin};
}

// Returns -1 for an entry without a record, the same value that stands for no saved item in the
// constructor.
int32_t RecordId(const TableAListItem& e) {
  return e.entry != nullptr ? int32_t(TableAEntryId(*e.entry)) : -1;
}

// The class-wide texts: each row's record name.
char (&RecordNameTexts())[sbd::kMotionPreviewRows][64] {
  // Allocated once, zero-filled and never freed, so every instance of the panel shares the same
  // buffers and the texts stay valid after a panel is destroyed.
  static char(*texts)[sbd::kMotionPreviewRows][64] = new char[1][sbd::kMotionPreviewRows][64]();
  return *texts;
}

void SetPreviewPreset(int32_t preset) {
  if (CameraRig* rig = GetPresentedCameraRig()) SelectCameraPreset(rig, uint32_t(preset));
}

}  // namespace

MotionPreviewPanel::MotionPreviewPanel(const PanelDesc* desc) : CatalogueListBase(desc, 1) {
  for (RecordRowState& r : rowFlags) r = RecordRowState{};
  ownDesc.panelId = sbd::kMotionPreviewElementIndex;
  ScreenSetBController* ctl = gScreenSetBController;
  titleColumn = ctl != nullptr ? ctl->sharedRow[sbd::kMotionPreviewTitleWord] : 0;
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  const int32_t list[1] = {sbd::kMotionPreviewCategory};
  // The count below is that of the order made here, so the two must stay in this sequence.
  CatalogueOrderByCategories(cat, list, 1);
  entryCount = cat != nullptr ? cat->displayOrderCount : 0;
  // Reads entryCount, which must therefore be set already.
  FillRecordEntries(records, int32_t(sizeof(records)));
  const KeptListPlace kept = LoadKeptListPlace(ownDesc.kind, entryCount);
  SetListState(this, RecordListWords(entryCount, kept.row, kept.first));
  // Word 9 is never written: the saved row and offset never come back, so
  // the cursor steps down to the saved record wherever it now stands.
  const int32_t n = entryCount < sbd::kMotionPreviewEntries ? entryCount : sbd::kMotionPreviewEntries;
  // The test for -1 matters because entries without a record also give -1, and an unset place
  // would match the first of them. For a saved record now at index 20 the cursor starts at row 0,
  // offset 0 and is stepped to 20. If the record is gone, the state set above stays.
  for (int32_t i = 0; i < n && kept.item != -1; ++i) {
    if (RecordId(records[i]) != kept.item) continue;
    StepListCursorTo(this, RecordListWords(entryCount, 0, 0), i);
    break;
  }
  // StopPreview puts the normal preset back. It is reached through the two finishing methods and
  // not through the destructor.
  SetPreviewPreset(sbd::kPreviewPreset);
  SetFloatParamKey(&paramKeys, 0, sbd::kMenuRampStart, sbd::kMenuRampEnd, sbd::kMenuRampFrames);
  const int32_t title = ChoiceTextId(titleColumn);
  for (const int32_t record : sbd::kMotionPreviewTitleRecords)
    panel_elements::SetTextId(displayObject, record, title);
  // A virtual call in a constructor runs this class's own version, so the rows are drawn once
  // before the fade starts.
  LayoutFilled();
  namedParams.holdWord = 0;
  EnterHmclPanelState();
  TargetCurrentItem(this, 0);
  namedParams.buttonMask |= sbd::kMotionPreviewOptionBit;
  PanelBeginFadeIn(this);
}

MotionPreviewPanel::~MotionPreviewPanel() {
  ScreenSetBController* ctl = gScreenSetBController;
  const int32_t own = ownDesc.kind;
  // With no listed item under the cursor the saved record id is left as it was; the count, row and
  // offset are written in either case.
  if (IsCurrentItemListed(this) != 0)
    SetKindTableWord(ctl, own, sbd::kSavedItemWord, RecordId(SelectedRecordEntry()));
  SetKindTableWord(ctl, own, sbd::kSavedCountWord, entryCount);
  SetKindTableWord(ctl, own, sbd::kSavedRowWord, listState.cursorRow);
  SetKindTableWord(ctl, own, sbd::kSavedOffsetWord, listState.scrollOffset);
  EnterHmclIdleState();
}

// The list is capped at kMotionPreviewEntries even when the catalogue holds more. The rest of the
// panel reads records[i] as the record of display entry i.
void MotionPreviewPanel::FillRecordEntries(TableAListItem* list, int32_t bytes) {
  if (list == nullptr || bytes <= 0) return;
  const ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  uint16_t ids[sbd::kMotionPreviewEntries] = {};
  const int32_t n = entryCount < sbd::kMotionPreviewEntries ? entryCount : sbd::kMotionPreviewEntries;
  for (int32_t i = 0; i < n; ++i)
    ids[i] = uint16_t(int16_t(CatalogueTableValue(cat, CatalogueEntryId(cat, i), 0)));
  // The size arrives in bytes and becomes a number of entries, so passing sizeof(records) gives
  // exactly the length of the array.
  TableAList out{list, 0, uint32_t(bytes) / uint32_t(sizeof(TableAListItem))};
  CollectTableAEntriesById(&out, ids, uint32_t(n));
}

// An index outside the array falls back to entry 0, so the reference is always to an element. Its
// `entry` pointer can still be null and callers must check it.
const TableAListItem& MotionPreviewPanel::SelectedRecordEntry() const {
  const int32_t e = listState.Selected();
  return records[e >= 0 && e < sbd::kMotionPreviewEntries ? e : 0];
}

void MotionPreviewPanel::PreviewSelectedRecord() {
  Actor* actor = GetPresentedActor();
  const TableAListItem& e = SelectedRecordEntry();
  // An entry past the records built has no record to play.
  if (actor == nullptr || e.entry == nullptr) {
    EngineLog().debug(LOGLINE_SET_B_PREVIEW_NOTHING " (actor {}, record {})", actor != nullptr,
                      e.entry != nullptr);
    return;
  }
  EngineLog().debug(LOGLINE_SET_B_PREVIEW_PLAYED({}), TableAEntryId(*e.entry));
  StartOneShotMotion(actor, TableAEntryId(*e.entry), TableAEntryKeyA(*e.entry), TableAEntryKeyB(*e.entry),
                     sbd::kMotionPreviewPose);
}

// The preset is restored even when there is no actor to stop.
void MotionPreviewPanel::StopPreview() {
  if (Actor* actor = GetPresentedActor()) StopOneShotMotion(actor);
  SetPreviewPreset(sbd::kNormalPreset);
}

// The preview is stopped before the panel is handed over, as in FinishWithoutResult; `result` is
// what tells the two exits apart.
void MotionPreviewPanel::FinishWithResult() {
  StopPreview();
  result = 1;
  CatalogueLeaveForward(this);
}

void MotionPreviewPanel::FinishWithoutResult() {
  StopPreview();
  result = 0;
  HidePanelRecordAndLeaveBack(this);
}

void MotionPreviewPanel::CursorMoved(int32_t) {
  PulseScrollIndicators(this);
  SelectionChanged(1);
}

void MotionPreviewPanel::InputUpdate() { ListInputStep(this); }

void MotionPreviewPanel::LiveStep() {
  UpdateRecordList();
  // The range test relies on the message modes being consecutive values. While one is active it
  // takes the whole frame and the input gate is not run.
  if (messageMode >= kProfileMessage && messageMode <= kNotListedMessage) {
    DispatchMessageMode(this);
    return;
  }
  PanelInputGate(this);
}

void MotionPreviewPanel::UpdateRecordList() {
  RefreshRecordListRows();
  ShowNotListedNotice(this, true);
}

void MotionPreviewPanel::RefreshRecordListRows() {
  Object2D* d = displayObject;
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  float normalTint[3];
  panel_elements::RecordColour(sbd::kNormalTintRecord, scd::kTintScale, normalTint);
  const float v = RegistryRowPulse(this);
  // Comes before the rows because they read rowFlags[i].selected below, and elsewhere this class
  // only resets those flags.
  ShowRegistryListCursor(this, rowFlags, sbd::kMotionPreviewCountRecord, entryCount,
                         sbd::kMotionPreviewPositionRecord);
  // All rows are hidden first and the filled ones shown again afterwards, so a list shorter than
  // the page leaves no old rows behind. A negative record number means that the row has no such
  // element.
  for (int32_t k = 0; k < sbd::kMotionPreviewRows; ++k) {
    const sbd::GalleryRowRecords r = sbd::GalleryRowRecordsOf(k);  // the gallery's row format and records
    for (const int32_t n : {r.frame, r.highlight, r.name, r.value, r.marker})
      if (n >= 0) panel_elements::SetHidden(d, n, 1);
  }
  auto& names = RecordNameTexts();
  // The smaller of the entry count and the page size: 5 entries fill 5 rows, 40 fill 13.
  const uint32_t n = uint32_t(entryCount) < uint32_t(sbd::kMotionPreviewRows) ? uint32_t(entryCount)
                                                                              : sbd::kMotionPreviewRows;
  for (uint32_t i = 0; i < n; ++i) {
    // Row i shows the entry i places after the scroll offset: with an offset of 20, row 3 shows
    // entry 23.
    const int32_t e = listState.scrollOffset + int32_t(i);
    const sbd::GalleryRowRecords r = sbd::GalleryRowRecordsOf(int32_t(i));
    const int32_t flag = CatalogueEntryQueryB(cat, e) != 0 ? 1 : 0;
    // An entry past the records built shows an empty name.
    names[i][0] = '\0';
    if (e >= 0 && e < sbd::kMotionPreviewEntries)
      RecordDisplayUpdate(&records[e], names[i], sizeof(names[i]));
    ShowRegistryRow(d, cat, e, flag, names[i], {r.value, r.marker, r.frame, r.highlight, r.name},
                    rowFlags[i].selected, normalTint, v);
  }
}

ScreenSetBPanel* MakeMotionPreview(const PanelDesc* desc) { return NewHeapObject<MotionPreviewPanel>(desc); }
