/*
 * Shows one catalogue category as a scrolling list and sells from it. The constructor fills the
 * list once, and the redraw then reads balance, ownership and flags anew. Confirming an item never
 * buys it: it opens a dialog whose tag tells purchase from requirements, and the live step acts on
 * the answer after checking ownership and money again. Category and list must be set before the
 * cursor is restored or a row drawn. The cursor's place outlives the panel in the kind table,
 * which the destructor writes.
 */
#include "screens/set_b/panels/catalogue_shop_panel.h"

#include <cstring>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/unlock_items.h"
#include "engine/slots/slot_table.h"
#include "engine/text/integer_text.h"
#include "engine/text/string_utils.h"
#include "match/fighter/facade_cues.h"
#include "match/motion/presented/camera_rig.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/motion/task_motp.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/request_hub.h"
#include "screens/service_request.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/list_rows.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/panels/state_commits.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "ui/object2d/object2d_services.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

// Joins a count and a place with the fixed window height and scroll margins, so that restoring the
// kept place and stepping to an item work with the same geometry.
ListState CatalogueListWords(int32_t count, int32_t row, int32_t first) {
  return ListState{
      1, 1, count, sbd::kCatalogueRows, row, first, sbd::kListUpperMargin, sbd::kCatalogueLowerMargin};
}

// Keeps a missing text from reaching FormatString as a null pointer, whether it serves as the
// format or as an argument.
const char* CatalogueTextOrEmpty(int32_t textId) {
  const char* text = LookupText(textId);
  return text != nullptr ? text : "";
}

// The class-wide texts: the two counters and each row's name and price.
struct CatalogueRowTexts {
  char position[sbd::kHeaderTextBytes];
  char count[sbd::kHeaderTextBytes];
  // Indexed by screen row, not by list entry: after scrolling, the same buffer holds another
  // item's text.
  char names[sbd::kCatalogueRows][64];
  char prices[sbd::kCatalogueRows][32];
};
// Allocated at the first call and never freed, so the buffers outlive any one panel. Two panels
// alive together would write into the same texts.
CatalogueRowTexts& CatalogueTexts() {
  static CatalogueRowTexts* texts = new CatalogueRowTexts();
  return *texts;
}

// The -1 for a null entry is also what the destructor saves when nothing is selected.
int32_t CatalogueItemId(const TableAEntry* e) { return e != nullptr ? int32_t(TableAEntryId(*e)) : -1; }
// A different number from the item id: the entry's extra word, used only to choose the HMCl
// target.
int32_t CatalogueTargetId(const TableAEntry* e) {
  return e != nullptr ? int32_t(TableAEntryExtraWord(*e)) : -1;
}

}  // namespace

int32_t FillCatalogueList(ScreenSetBPanel*, TableAListItem* list, int32_t sizeBytes, int32_t category) {
  // The size test must come before the cast below, where a negative size would become a huge
  // unsigned capacity. The division drops trailing bytes too few for a whole item.
  if (list == nullptr || sizeBytes <= 0) return 0;
  // The list's own size bounds the fill (the catalogue may list more).
  TableAList out{list, 0, uint32_t(sizeBytes) / uint32_t(sizeof(TableAListItem))};
  ForEachTableAEntry(&out, 0, uint16_t(category), sbd::kCatalogueListFlags);
  return int32_t(out.count);
}

CatalogueShopPanel::CatalogueShopPanel(const PanelDesc* desc) : ScreenSetBPanel(desc) {
  for (CatalogueRowState& s : rowStates) s = CatalogueRowState{};
  category = 0;
  count = 0;
  purchase = secondPurchase = CataloguePurchaseRecord{};
  // Accept is taken out of the button mask; ConfirmCatalogueItem reports the outcome of a press
  // itself through GiveButtonFeedback.
  namedParams.buttonMask &= ~sbd::kShopAcceptBit;
  ownDesc.panelId = sbd::kCatalogueShopElementIndex;
  ScreenSetBController* ctl = gScreenSetBController;
  category = ctl != nullptr ? ctl->sharedRow[sbd::kCatalogueCategoryWord] : 0;
  count = FillCatalogueList(this, list, int32_t(sizeof(list)), category);
  // The kept row and offset are applied first, then the list is searched for the kept item. If it
  // now stands at index 20, the cursor is stepped there starting from row 0, offset 0. If it is no
  // longer listed, the kept row and offset remain in force.
  const KeptListPlace kept = LoadKeptListPlace(ownDesc.kind, count);
  SetListState(this, CatalogueListWords(count, kept.row, kept.first));
  for (int32_t i = 0; i < count; ++i) {
    if (CatalogueItemId(list[i].entry) != kept.item) continue;
    StepListCursorTo(this, CatalogueListWords(count, 0, 0), i);
    break;
  }
  // Without the preview block there is no preset to choose.
  if (CameraRig* rig = GetPresentedCameraRig()) SelectCameraPreset(rig, sbd::kCatalogueCameraPreset);
  // Key 0 drives the brightness of the cursor's highlight; RefreshCatalogueRows reads it at each
  // redraw.
  SetFloatParamKey(&paramKeys, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  const int32_t h = ChoiceTextId(category);
  for (const int32_t record : sbd::kCatalogueHeaderRecords)
    panel_elements::SetTextId(displayObject, record, h);
  RefreshCatalogueRows();
  EngineLog().debug(LOGLINE_SET_B_SHOP_LISTS({}, {}) "{}", category, count, ScriptFrameNote());
  // Each listed item, and whether the player may buy it or it stays locked
  // until its requirements are met.
  for (int32_t i = 0; i < count; ++i) {
    if (list[i].entry == nullptr) continue;
    char name[256] = {};
    RecordDisplayUpdate(&list[i], name, sizeof name);
    const bool offered =
        TestTableAFlag(category, CatalogueItemId(list[i].entry), sbd::kCatalogueAvailable) != 0;
    EngineLog().debug(LOGLINE_SET_B_SHOP_ITEM({}, {}), name, offered ? "offered" : "locked");
  }
  namedParams.holdWord = 0;
  EnterHmclPanelState();
  SetHmclTargetById(CatalogueTargetId(SelectedCatalogueItem()), 0);
  namedParams.buttonMask |= sbd::kCatalogueSecondaryBit;
  // The fade starts last, when list, cursor, row texts and target are already in place.
  PanelBeginFadeIn(this);
}

// The item id is saved beside row and offset because positions shift when the category lists more
// or fewer entries; the constructor looks for the id first of all.
CatalogueShopPanel::~CatalogueShopPanel() {
  ScreenSetBController* ctl = gScreenSetBController;
  const int32_t own = ownDesc.kind;
  SetKindTableWord(ctl, own, sbd::kSavedItemWord, CatalogueItemId(SelectedCatalogueItem()));
  SetKindTableWord(ctl, own, sbd::kSavedCountWord, count);
  SetKindTableWord(ctl, own, sbd::kSavedRowWord, listState.cursorRow);
  SetKindTableWord(ctl, own, sbd::kSavedOffsetWord, listState.scrollOffset);
  EnterHmclIdleState();
}

// An index past count but inside the array reaches a slot that was zeroed and never filled, so its
// entry is null and the callers' null checks cover that case too.
const TableAEntry* CatalogueShopPanel::SelectedCatalogueItem() const {
  if (count <= 0) return nullptr;
  const int32_t i = listState.Selected();
  return list[i >= 0 && i < sbd::kCatalogueListEntries ? i : 0].entry;
}

void CatalogueShopPanel::ArmedStep() {
  RefreshCatalogueRows();
  PanelEnterLive(this);
}

void CatalogueShopPanel::InputUpdate() { ListInputStep(this); }

void CatalogueShopPanel::Back() {
  handoverDesc.argD = 1;
  handoverDesc.kind = sbd::kShopBackKind;
  FinishWithoutResult();
}

void CatalogueShopPanel::ConfirmCatalogueItem() {
  const TableAEntry* item = SelectedCatalogueItem();
  // An empty category has nothing to buy.
  if (item == nullptr) return;
  const int32_t id = CatalogueItemId(item);
  // Ownership is tested first, so an owned item gets feedback 1 and opens neither dialog, whatever
  // its flags or price.
  if (FindShortEntryA(GetRecordStoreBase(), category, id) != 0) {
    GiveButtonFeedback(this, sbd::kShopAcceptBit, 1);
    return;
  }
  // Confirming marks an available item as seen even when it is too dear, which ends its fresh tint
  // at the next redraw. A locked item is not marked, so it can still appear fresh once it becomes
  // available.
  if (TestTableAFlag(category, id, sbd::kCatalogueAvailable) != 0)
    SetTableAFlagBits(category, id, sbd::kCatalogueSeen);
  if (TestTableAFlag(category, id, sbd::kCatalogueAvailable) != 0) {
    // The comparison includes equality: with a balance of 500, an item at 500 opens the question
    // and one at 501 is refused.
    if (TableAEntryPrice(*item) <= GetRecordStoreBalance()) {
      OpenCatalogueDialog(int32_t(sbd::kCatalogueTagPurchase));
      GiveButtonFeedback(this, sbd::kShopAcceptBit, 0);
    } else {
      GiveButtonFeedback(this, sbd::kShopAcceptBit, 1);
    }
    return;
  }
  OpenCatalogueDialog(int32_t(sbd::kCatalogueTagRequirements));
  GiveButtonFeedback(this, sbd::kShopAcceptBit, 0);
}

// Rows are not redrawn here; the live step does that, so this only has to update the scroll marks
// and the HMCl target.
void CatalogueShopPanel::TrackCatalogueSelection() {
  PulseScrollIndicators(this);
  SetHmclTargetById(CatalogueTargetId(SelectedCatalogueItem()), 1);
}

void CatalogueShopPanel::PreviewCatalogueItem() {
  Actor* actor = GetPresentedActor();
  const TableAEntry* item = SelectedCatalogueItem();
  if (actor == nullptr || item == nullptr) return;
  StartOneShotMotion(actor, TableAEntryId(*item), TableAEntryKeyA(*item), TableAEntryKeyB(*item),
                     sbd::kCataloguePreviewPose);
}

// The mode is the same value as the request tag, which is how FinishCatalogueDialog later knows
// which dialog was answered. Any other mode submits nothing.
void CatalogueShopPanel::OpenCatalogueDialog(int32_t mode) {
  const TableAEntry* item = SelectedCatalogueItem();
  if (item == nullptr) return;
  const int32_t price = TableAEntryPrice(*item);
  const int32_t money = GetRecordStoreBalance();
  ServiceRequest request;
  InitServiceRequest(&request);
  if (mode == int32_t(sbd::kCatalogueTagPurchase)) {
    request.kind = kServiceQuestion;
    request.textId = sbd::kCataloguePurchaseText;
    request.choice = 1;
    request.argTexts = textBufferList;
    FormatString(textBuffers[0], sbd::kTextBufferBytes, sbd::kDialogNameFormat,
                 CatalogueTextOrEmpty(TableAEntryNameTextId(*item)));
    FormatInteger(textBuffers[1], sbd::kTextBufferBytes, price, 1, 0);
    // The third text is the balance left after buying: 1200 with a price of 450 gives 750. The
    // subtraction is done in 64 bits so it cannot overflow.
    FormatInteger(textBuffers[2], sbd::kTextBufferBytes, int64_t(money) - price, 1, 0);
    SubmitPanelRequest(this, &request, sbd::kCatalogueTagPurchase);
    return;
  }
  if (mode != int32_t(sbd::kCatalogueTagRequirements)) return;
  // The buffers are shared with the purchase question, and fewer requirements than buffers may be
  // written, so old texts are wiped first.
  std::memset(textBuffers, 0, sizeof(textBuffers));
  const int32_t id = CatalogueItemId(item);
  int32_t line = 0;
  for (int32_t j = 0; j < sbd::kRequirements; ++j) {
    // Absent requirements use up no buffer: if only 0 and 2 apply, they fill buffers 0 and 1
    // without a gap.
    if (TableARequirementAbsent(j, id) != 0) continue;
    char* text = textBuffers[line++];
    const uint8_t level = item->bytes[102 + j];
    // Requirement 0 names a position through its own format text. The others state the needed
    // count and the progress so far, with a text id found by adding j, so those texts must stay in
    // requirement order.
    if (j == 0) {
      FormatString(text, sbd::kTextBufferBytes, CatalogueTextOrEmpty(sbd::kRequirementLevelFormat),
                   CatalogueTextOrEmpty(PositionTextId(level)));
    } else {
      FormatCountMessage(this, text, sbd::kTextBufferBytes, level, RequirementProgress(j),
                         sbd::kRequirementLineText + j);
    }
  }
  request.kind = kServiceSpecialPanel;
  request.textId = sbd::kRequirementsText;
  request.argTexts = textBufferList;
  SubmitPanelRequest(this, &request, sbd::kCatalogueTagRequirements);
}

void CatalogueShopPanel::FinishCatalogueDialog() {
  RequestHub* hub = gRequestHub;
  if (hub != nullptr && hub->Done() != 0) {
    const uint32_t tag = pendingRequest;
    // The tag is taken and cleared before it is acted on, so one answer cannot buy twice.
    pendingRequest = sbd::kNoPendingRequest;
    const TableAEntry* item = SelectedCatalogueItem();
    const bool yes = hub->stateFlag != 0 && GetServiceResultWord(hub) == 1;
    if (tag == sbd::kCatalogueTagPurchase && yes && item != nullptr) {
      uint8_t* store = GetRecordStoreBase();
      const int32_t id = CatalogueItemId(item);
      const int32_t price = TableAEntryPrice(*item);
      const int32_t money = GetRecordStoreBalance();
      // The answer came later than the question: an item owned, money short
      // or a full pair table now buys nothing and takes no money.
      if (store != nullptr && FindShortEntryA(store, category, id) == 0 && price <= money) {
        // The pair is added before money is touched; a negative index leaves the balance, the
        // purchase record and the changed flag as they were.
        const int32_t index = FindOrAddOwnedPair(store, uint16_t(category), uint16_t(id));
        if (index >= 0) {
          // The entry menu reads this flag when the player backs out and starts the save because
          // of it.
          if (ScreenSetBController* ctl = gScreenSetBController) ctl->changedFlag = 1;
          purchase = secondPurchase = CataloguePurchaseRecord{};
          purchase = CataloguePurchaseRecord{category, id, index};
          SetRecordStoreBalance(ClampMoney(int64_t(money) - price));
          FacadePlayCue(sbd::kTradeCue);
        }
      }
    }
  }
  // Redrawing after the purchase lets the owned mark and the new balance's tints appear in the
  // same step.
  RefreshCatalogueRows();
  PanelInputGate(this);
}

// Hides every record of all rows first and then shows those in use, so a short list leaves nothing
// behind from an earlier draw.
void CatalogueShopPanel::RefreshCatalogueRows() {
  Object2D* d = displayObject;
  float normal[3], dim[3], fresh[3];
  panel_elements::RecordColour(sbd::kNormalTintRecord, scd::kTintScale, normal);
  panel_elements::RecordColour(sbd::kDimmedTintRecord, scd::kTintScale, dim);
  panel_elements::RecordColour(sbd::kFreshTintRecord, scd::kTintScale, fresh);
  const float v = float(GetFloatParamKeyInt(&paramKeys, 0)) * scd::kTintScale;
  for (int32_t k = 0; k < sbd::kCatalogueRows; ++k)
    rowStates[k].cursorHere = listState.cursorRow == k ? 1 : 0;
  CatalogueRowTexts& texts = CatalogueTexts();
  ShowListHeaderNumber(d, sbd::kCatalogueCountRecord, texts.count, count);
  ShowListHeaderNumber(d, sbd::kCataloguePositionRecord, texts.position, listState.Selected() + 1);
  for (int32_t k = 0; k < sbd::kCatalogueRows; ++k) {
    const sbd::CatalogueRowRecords r = sbd::CatalogueRowRecordsOf(k);
    // A negative record number means the row has no such element.
    for (const int32_t n : {r.background, r.highlight, r.name, r.price, r.owned})
      if (n >= 0) panel_elements::SetHidden(d, n, 1);
  }
  uint8_t* store = GetRecordStoreBase();
  const int32_t money = GetRecordStoreBalance();
  // At most one window of rows: 5 entries give 5. A negative count turns into a large unsigned
  // number, is capped as well, and the index test below then rejects each row.
  const uint32_t n = uint32_t(count) < uint32_t(sbd::kCatalogueRows) ? uint32_t(count) : sbd::kCatalogueRows;
  for (uint32_t k = 0; k < n; ++k) {
    const int32_t index = listState.scrollOffset + int32_t(k);
    if (index < 0 || index >= count) continue;
    const TableAListItem& e = list[index];
    if (e.entry == nullptr) continue;
    const int32_t id = CatalogueItemId(e.entry);
    const int32_t price = TableAEntryPrice(*e.entry);
    const bool dear = money < price;
    const bool owned = FindShortEntryA(store, category, id) != 0;
    const bool available = TestTableAFlag(category, id, sbd::kCatalogueAvailable) != 0;
    const bool seen = TestTableAFlag(category, id, sbd::kCatalogueSeen) != 0;
    const float* nameTint = normal;
    const float* priceTint = normal;
    // Later tests override earlier ones. An available, unseen, unowned item at 800 with 500 in
    // hand gets a fresh name but a dimmed price.
    if (!available || owned) nameTint = priceTint = dim;
    if (available && !seen) nameTint = fresh;
    if (dear) priceTint = dim;
    const sbd::CatalogueRowRecords r = sbd::CatalogueRowRecordsOf(int32_t(k));
    const int32_t here = rowStates[k].cursorHere;
    // The highlight replaces the background on the cursor's row, so exactly one of them shows
    // there when both exist.
    if (r.background >= 0) panel_elements::SetHidden(d, r.background, uint32_t(here));
    panel_elements::SetHidden(d, r.highlight, here == 0 ? 1 : 0);
    panel_elements::SetTint(d, r.highlight, v, v, v);
    panel_elements::SetHidden(d, r.name, 0);
    RecordDisplayUpdate(&e, texts.names[k], sizeof(texts.names[k]));
    panel_elements::SetText(d, r.name, texts.names[k]);
    panel_elements::SetTint(d, r.name, nameTint[0], nameTint[1], nameTint[2]);
    // Price and owned mark exclude each other; the mark borrows the price tint, which is dimmed
    // for an owned item.
    panel_elements::SetHidden(d, r.price, owned ? 1 : 0);
    FormatInteger(texts.prices[k], sizeof(texts.prices[k]), price, 1, 0);
    panel_elements::SetText(d, r.price, texts.prices[k]);
    panel_elements::SetTint(d, r.price, priceTint[0], priceTint[1], priceTint[2]);
    panel_elements::SetHidden(d, r.owned, owned ? 0 : 1);
    panel_elements::SetTint(d, r.owned, priceTint[0], priceTint[1], priceTint[2]);
  }
}

ScreenSetBPanel* MakeCatalogueShopPanel(const PanelDesc* desc) {
  return NewHeapObject<CatalogueShopPanel>(desc);
}
