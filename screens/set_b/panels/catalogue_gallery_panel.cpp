/*
 * Shows the gallery as a small state machine on top of the shared catalogue list code. The
 * constructor enters at sub-state 1, 5 or 7 depending on what is ready, and LiveStep moves it on
 * until the list takes input in 8 or the empty notice closes the panel from 10. EnterGalleryList
 * puts the shared catalogue into gallery order, and the rows, the picture and the saved place are
 * all positions in that order. The destructor writes the place back to the kind table.
 */
#include "screens/set_b/panels/catalogue_gallery_panel.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "render/context/render_interface.h"
#include "render/views/screen_view.h"
#include "render/views/sprite_view.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/service_operations.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/catalogue/system_task_poller.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/list_rows.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_motion_cue.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

// The cursor's row inside the window and the first entry shown travel together, because a place in
// the list needs both.
ListState GalleryListWords(int32_t count, int32_t row, int32_t first) {
  return ListState{
      1, 1, count, sbd::kGalleryRows, row, first, sbd::kListUpperMargin, sbd::kGalleryLowerMargin};
}

}  // namespace

CatalogueGalleryPanel::CatalogueGalleryPanel(const PanelDesc* desc) : CatalogueListBase(desc, 1) {
  for (GalleryRowState& r : rowFlags) r = GalleryRowState{};
  ownDesc.panelId = sbd::kGalleryElementIndex;
  itemCount = 0;
  subState = 0;
  {
    // The picture's material lives on the last heap; without room the
    // panel shows no picture.
    ScopedThreadHeap heap{LastHeapIndex()};
    pictureMaterial = NewHeapObject<SpriteView>();
  }
  SetFloatParamKey(&paramKeys, 0, sbd::kMenuRampStart, sbd::kMenuRampEnd, sbd::kMenuRampFrames);
  for (const int32_t record : sbd::kGalleryTextRecords)
    panel_elements::SetTextId(displayObject, record, sbd::kGalleryText);
  LayoutFilled();
  namedParams.holdWord = 0;
  EnterHmclPanelState();
  StateDirector* state = GetCurrentStateDirector();
  if (state != nullptr) SetActorWordAAndNotifyDirector(state, 0);
  // Without the current slot's figure the flow host's player steps come
  // first; then the catalogue's readiness decides where the start goes on.
  if (GetSlotEntryWord(state) == 0) {
    RequestHmclState(1);
    subState = 1;
  } else if (CatalogueSettled(gScreenSetBCatalogue) == 0) {
    RequestHmclState(1);
    subState = 5;
  } else {
    subState = 7;
    // Called from the constructor, this reaches the version of this class even if a derived class
    // overrides it.
    ContentReady();
  }
}

CatalogueGalleryPanel::~CatalogueGalleryPanel() {
  DeleteHeapObject(pictureMaterial, 1);
  pictureMaterial = nullptr;
  ScreenSetBController* ctl = gScreenSetBController;
  const int32_t own = ownDesc.kind;
  // The item is saved when the catalogue has something to show and the cursor is on a listed
  // entry; otherwise the earlier saved item stays. The count, row and offset below are written in
  // either case.
  if (CatalogueShowsNothing(gScreenSetBCatalogue) == 0 && IsCurrentItemListed(this) != 0) {
    SetKindTableWord(ctl, sbd::kMenuHubKind, 0, sbd::kGalleryHubWord);
    // What is saved is the position in the gallery order, not the entry's id, so it is checked
    // against the new count before it is used again.
    SetKindTableWord(ctl, own, sbd::kSavedItemWord, listState.Selected());
    if (StateDirector* state = GetCurrentStateDirector()) SetActorWordAAndNotifyDirector(state, 1);
  }
  SetKindTableWord(ctl, own, sbd::kSavedCountWord, itemCount);
  SetKindTableWord(ctl, own, sbd::kSavedRowWord, listState.cursorRow);
  SetKindTableWord(ctl, own, sbd::kSavedOffsetWord, listState.scrollOffset);
  EnterHmclIdleState();
  SetSceneOverlayShown(1);
  SetSceneInfoShown(0);
}

void CatalogueGalleryPanel::EnterGalleryList() {
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  // The ordering comes first: the count, the kept place and the cursor below all refer to the
  // order it produces.
  CatalogueOrderByCategories(cat, sbd::kHubGalleryKinds, 10);
  itemCount = cat != nullptr ? cat->displayOrderCount : 0;
  for (const int32_t record : sbd::kGalleryTextRecords)
    panel_elements::SetTextId(displayObject, record, sbd::kGalleryText);
  LayoutFilled();
  const KeptListPlace kept = LoadKeptListPlace(ownDesc.kind, itemCount);
  SetListState(this, GalleryListWords(itemCount, kept.row, kept.first));
  // Word 9 is never written, so the saved row and offset never come back:
  // step down to the saved entry when it is still listed.
  if (kept.item >= 0 && kept.item < itemCount)
    StepListCursorTo(this, GalleryListWords(itemCount, 0, 0), kept.item);
  ShowGalleryEntry();
  SelectionChanged(0);
  PanelBeginFadeIn(this);
}

void CatalogueGalleryPanel::ShowGalleryEntry() {
  const ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  const uint32_t id = CatalogueEntryId(cat, listState.Selected());
  HandleRef key{0, nullptr};
  // The default pair is loaded first, so a cursor on no listed entry, or an entry without a table
  // value, shows the default picture instead of an unset key.
  CatalogueDefaultPair(&key, cat);
  int32_t has = 0;
  if (IsCurrentItemListed(this) != 0 && CatalogueTableLastValueSet(cat, id) != 0) {
    // Narrowing to 16 bits before widening keeps a negative table value inside the 16-bit range:
    // -1 is looked up as 65535, not as 4294967295.
    CataloguePairLookup(&key, cat, uint32_t(uint16_t(CatalogueTableLastValue(cat, id))));
    has = 1;
  }
  // The notice is hidden when the entry has its own value, so it appears together with the default
  // picture.
  panel_elements::SetHidden(displayObject, sbd::kNoticeRecord, uint32_t(has));
  // A null material means there was no room for it at construction; SetImage is then given the
  // null.
  if (pictureMaterial != nullptr) ScreenViewSetup(pictureMaterial, key);
  panel_elements::SetImage(displayObject, sbd::kGalleryPictureRecord, pictureMaterial);
}

void CatalogueGalleryPanel::AfterGalleryCursorMove() {
  PulseScrollIndicators(this);
  ShowGalleryEntry();
  SelectionChanged(1);
}

void CatalogueGalleryPanel::InputUpdate() { ListInputStep(this); }

void CatalogueGalleryPanel::JobRun() { DrawGalleryPanel(this); }

// The panel's entry has to pass the sub-state and fade tests, while the status item does not, so a
// wait text set in sub-state 5 can be drawn before the list exists.
void DrawGalleryPanel(CatalogueGalleryPanel* p) {
  if (p == nullptr || p->state == 5) return;
  if (gScreenSetBMotionCue != nullptr && gScreenSetBMotionCue->drawGate != 0) return;
  ScopedDepthOff depthOff;
  const float level = p->fade.Current();
  if (p->subState >= 7 && level > scd::kFadeZero)
    panel_elements::DrawEntry(p->displayObject, p->ownDesc.panelId, level, p->phase);
  if (p->statusItem != nullptr) DrawListItem(p->statusItem);
}

void CatalogueGalleryPanel::LiveStep() {
  UpdateGalleryList();
  // While a message mode is active the rows are still laid out, but the sub-state stands still
  // until the message code leaves that range.
  if (messageMode >= kProfileMessage && messageMode <= kNotListedMessage) {
    DispatchMessageMode(this);
    return;
  }
  StepGalleryPanel();
}

void CatalogueGalleryPanel::UpdateGalleryList() {
  LayoutGalleryRows();
  SetSceneOverlayShown(0);
}

void CatalogueGalleryPanel::StepGalleryPanel() {
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  // One case runs per call, so a change of sub-state takes effect on the next step. The waiting
  // cases leave subState alone until their condition holds.
  switch (subState) {
    case 1:
      flowHost.StartFlow();
      subState = 2;
      break;
    case 2:
      if (flowHost.FlowFinished() != 0) subState = 3;
      break;
    case 3:
      ContinuePlayerFlow(&flowHost, ScreenSetBController::ControllerPlayerIndex());
      subState = 4;
      break;
    case 4:
      // The state module has to exist before the overlay is finished and the state director is
      // notified.
      if (GetCurrentStateModule() == nullptr) break;
      if (IsOverlayActive(gOverlayAnim) != 0) FinishOverlay(gOverlayAnim);
      SetActorWordAAndNotifyDirector(GetCurrentStateDirector(), 0);
      // The same choice as in the constructor: a settled catalogue skips the reset and wait of 5
      // and 6.
      if (CatalogueSettled(cat) != 0) {
        subState = 7;
        ContentReady();
      } else {
        subState = 5;
      }
      break;
    case 5:
      if (statusItem != nullptr) SetListStateArg(statusItem, sbd::kHubWaitText);
      // The reset has a step of its own, so the settled test in 6 is first made on a later call.
      CatalogueReset(cat);
      subState = 6;
      break;
    case 6:
      if (CatalogueSettled(cat) == 0) break;
      if (statusItem != nullptr) MarkListDirty(statusItem);
      // An empty catalogue goes 6, 9, 10: the picture is hidden, the message requested, and the
      // panel finishes once the message is gone. ContentReady is not called on this path.
      if (CatalogueShowsNothing(cat) != 0) {
        panel_elements::SetHidden(displayObject, sbd::kGalleryPictureRecord, 1);
        subState = 9;
      } else {
        ContentReady();
        subState = 7;
      }
      break;
    case 7:
      // Runs once per load: it raises the hold word that the constructor cleared and passes on to
      // 8, where input is handled on each step.
      RequestHmclState(sbd::kGalleryHmclListState);
      ShowGalleryEntry();
      namedParams.holdWord = 1;
      subState = 8;
      break;
    case 8:
      PanelInputGate(this);
      break;
    case 9:
      ServiceRequestCall(sbd::kGalleryEmptyMessage, nullptr);
      subState = 10;
      break;
    case 10:
      if (IsServiceMessageShowing() == 0) FinishWithoutResult();
      break;
    default:
      break;
  }
}

void CatalogueGalleryPanel::LayoutGalleryRows() {
  Object2D* d = displayObject;
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  float text[3];
  panel_elements::RecordColour(sbd::kGalleryTextColourRecord, scd::kTintScale, text);
  const float v = RegistryRowPulse(this);
  ShowRegistryListCursor(this, rowFlags, sbd::kGalleryCountRecord, itemCount, sbd::kGalleryPositionRecord);
  // All rows are hidden first and the filled ones shown again below, so a list shorter than the
  // window leaves no old rows on screen. A negative record number means the row has no such
  // element.
  for (int32_t k = 0; k < sbd::kGalleryRows; ++k) {
    const sbd::GalleryRowRecords r = sbd::GalleryRowRecordsOf(k);
    for (const int32_t n : {r.frame, r.highlight, r.name, r.value, r.marker})
      if (n >= 0) panel_elements::SetHidden(d, n, 1);
  }
  // The smaller of the entry count and the window: 5 entries fill 5 rows, 30 entries fill 14.
  const uint32_t n =
      uint32_t(itemCount) < uint32_t(sbd::kGalleryRows) ? uint32_t(itemCount) : sbd::kGalleryRows;
  for (uint32_t i = 0; i < n; ++i) {
    // Row i shows the entry i places below the scroll offset: with offset 20, row 3 shows entry
    // 23.
    const int32_t e = listState.scrollOffset + int32_t(i);
    const sbd::GalleryRowRecords r = sbd::GalleryRowRecordsOf(int32_t(i));
    int32_t flag = CatalogueEntryQueryB(cat, e) != 0 ? 1 : 0;
    // An unmarked entry loses its flag even when QueryB is non-zero.
    if (CatalogueEntryIsUnmarked(cat, e) == 1) flag = 0;
    ShowRegistryRow(d, cat, e, flag, CatalogueEntryName(cat, e),
                    {r.value, r.marker, r.frame, r.highlight, r.name}, rowFlags[i].selected, text, v);
  }
}

ScreenSetBPanel* MakeCatalogueGallery(const PanelDesc* desc) {
  return NewHeapObject<CatalogueGalleryPanel>(desc);
}
