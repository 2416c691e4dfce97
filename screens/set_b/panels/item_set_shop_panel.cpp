/*
 * Prices item sets by evaluating their slots, shows them and sells the highlighted one as a whole.
 * The cursor on axisA ties the steps together: moving it changes the preview, and the confirm, the
 * dialog and the purchase each evaluate the set under it afresh instead of passing a price along.
 * ConfirmItemSet picks a tag, OpenSetShopDialog submits a request under it, and
 * HandleSetShopDialogResult, run from the live step, compares pendingRequest with the purchase tag
 * and buys on a yes. Both ways of finishing go through ResetShowcase before the base class's
 * leave.
 */
#include "screens/set_b/panels/item_set_shop_panel.h"

#include <cmath>
#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_selection.h"
#include "engine/slots/slot_table.h"
#include "engine/text/integer_text.h"
#include "engine/text/string_utils.h"
#include "match/fighter/facade_cues.h"
#include "match/motion/presented/camera_rig.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/motion/task_motp.h"
#include "match/state/game_state_singleton.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/request_hub.h"
#include "screens/service_request.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_a/panels_motion.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/list_rows.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "ui/object2d/object2d_services.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

// Truncation toward zero, saturated; NaN gives the lowest value.
int32_t SetShopFigure(float v) {
  // NaN needs its own test because comparisons with it are false, and converting it or an
  // out-of-range float to int32_t is undefined.
  if (std::isnan(v) || v <= -2147483648.0f) return INT32_MIN;
  // The literal rounds to 2147483648 as a float, so this catches the first value that no longer
  // fits; the next float below it, 2147483520, converts normally.
  if (v >= 2147483647.0f) return INT32_MAX;
  return int32_t(v);
}

// The class-wide texts: each entry's price and the eleven figures.
struct SetShopTexts {
  char prices[sbd::kSetShopEntries][32];
  char figures[11][8];
};
// Allocated on first use and never freed, so the character buffers handed to the display's records
// outlive any one panel. A later panel of this class writes into the same buffers.
SetShopTexts& SetShopTextArea() {
  static SetShopTexts* texts = new SetShopTexts();
  return *texts;
}

// Turns a missing text into an empty string, so the name can go straight into a format call.
const char* SetShopTextOrEmpty(int32_t textId) {
  const char* text = LookupText(textId);
  return text != nullptr ? text : "";
}

// Gives an index that is valid for the set tables whatever the axis holds: with five entries, a
// cursor of 5 or -1 becomes 0.
int32_t SetShopCursor(const ScreenSetBPanel* p) {
  const int32_t c = p->namedParams.axisA.cursor;
  return c >= 0 && c < sbd::kSetShopEntries ? c : 0;
}

}  // namespace

// Works on a copy that starts with the caller's ids, so a slot the collector does not write keeps
// the caller's value; callers here fill the array with -1 first to mean no item. The array must be
// as large as SlotSelection's ids, since that whole size is copied in and, on success, back.
int32_t FillSetSlotIds(int32_t* ids, int32_t setId) {
  if (ids == nullptr) return 0;
  SlotSelection selection;
  std::memcpy(selection.ids, ids, sizeof(selection.ids));
  if (CollectPresetSlotValues(&selection, uint32_t(setId)) == 0) return 0;
  std::memcpy(ids, selection.ids, sizeof(selection.ids));
  return 1;
}

// A null record or an index outside the table leaves the record untouched, which is why callers
// clear it beforehand. The evaluation is skipped while the slot data tables are not there, and the
// price is then read from the cleared record.
void EvaluateItemSet(SlotStatsRecord* record, int32_t i) {
  if (record == nullptr || i < 0 || i >= sbd::kSetShopEntries) return;
  SlotSelection selection;
  for (int32_t& id : selection.ids) id = -1;
  FillSetSlotIds(selection.ids, sbd::kSetShopIds[i]);
  if (gSlotDataTables != nullptr) RunSlotEvaluationAC(&gSlotDataTables->itemTable, record, &selection);
}

int32_t ItemSetPrice(const SlotStatsRecord& record) {
  return SlotSummaryWord(record, sbd::kSetShopPriceWord);
}

// Sets up the axis and key 0 before PrimeSetShopDisplay, because the refresh inside it reads the
// cursor and the highlight value. The fade-in starts last, once the display and the preview target
// are in place.
ItemSetShopPanel::ItemSetShopPanel(const PanelDesc* desc) : ScreenSetBPanel(desc) {
  for (SetShopEntryState& s : entryStates) s = SetShopEntryState{};
  // The exclusive or flips the accept bit, so the result depends on what the base constructor
  // left: a set bit is cleared, a clear one is set.
  namedParams.buttonMask ^= sbd::kShopAcceptBit;
  ownDesc.panelId = sbd::kItemSetShopElementIndex;
  namedParams.axisA = ListenerAxis{0, sbd::kSetShopReachable, 1, 1};
  SetFloatParamKey(&paramKeys, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  StateModuleStep(sbd::kSetShopIds[0], 0, 1);
  PrimeSetShopDisplay();
  namedParams.holdWord = 0;
  EnterHmclRecordState();
  SetHmclTargetById(sbd::kSetShopTargets[SetShopCursor(this)], 0);
  PanelBeginFadeIn(this);
}

// Counterpart of the constructor's EnterHmclRecordState; being in the destructor, it runs
// whichever way the panel ended.
ItemSetShopPanel::~ItemSetShopPanel() { EnterHmclIdleState(); }

void ItemSetShopPanel::ResetShowcase() {
  if (Actor* actor = GetPresentedActor()) StopOneShotMotion(actor);
  if (CameraRig* rig = GetPresentedCameraRig()) SelectCameraPreset(rig, sbd::kSetShopPreviewPreset);
}

// The preview is reset before the base's leave starts; FinishWithoutResult keeps the same order.
void ItemSetShopPanel::FinishWithResult() {
  ResetShowcase();
  ScreenSetBPanel::FinishWithResult();
}

void ItemSetShopPanel::FinishWithoutResult() {
  ResetShowcase();
  ScreenSetBPanel::FinishWithoutResult();
}

// Bits 0 and 1 of moved are up and down, so a frame without either leaves the preview and its
// target alone.
void ItemSetShopPanel::CursorFrameMoved() {
  if ((namedParams.moved & 3u) != 0) OnSetShopCursorMoved();
}

void ItemSetShopPanel::OnSetShopCursorMoved() {
  PulseScrollIndicators(this);
  const int32_t c = SetShopCursor(this);
  StateModuleStep(sbd::kSetShopIds[c], 0, 1);
  SetHmclTargetById(sbd::kSetShopTargets[c], 1);
}

// Zeroes this kind's saved row and offset words and fills the handover with the shop menu's kind
// before the leave begins.
void ItemSetShopPanel::LeaveSetShopPanel() {
  SetKindTableWord(gScreenSetBController, ownDesc.kind, sbd::kSavedRowWord, 0);
  SetKindTableWord(gScreenSetBController, ownDesc.kind, sbd::kSavedOffsetWord, 0);
  handoverDesc.argD = 1;
  handoverDesc.kind = sbd::kShopBackKind;
  FinishWithoutResult();
}

// Returns without effect until the game state entry is set, so it can be called again on each
// armed step. The rows are refreshed before the panel goes live, so it opens with the current
// balance's colours.
void ItemSetShopPanel::ResumeSetShopPanel() {
  if (IsGameStateEntrySet() == 0) return;
  if (gOverlayAnim != nullptr) FinishOverlay(gOverlayAnim);
  RefreshItemSetShop();
  PanelEnterLive(this);
}

// Checks money first, then room. A price equal to the balance can be paid; only a higher one opens
// the money dialog, and that path returns before the button feedback.
void ItemSetShopPanel::ConfirmItemSet() {
  SlotStatsRecord record;
  ClearSlotStatsRecords(&record);
  EvaluateItemSet(&record, SetShopCursor(this));
  if (ItemSetPrice(record) > GetRecordStoreBalance()) {
    OpenSetShopDialog(int32_t(sbd::kSetShopTagMoneyShort));
    return;
  }
  const uint32_t n = uint32_t(CountFilledEntryPairs(GetRecordStoreBase()));
  // The comparison is strict: if the filled entries plus the set's item slots come to exactly
  // kIdEntries, the table counts as full.
  OpenSetShopDialog(n + uint32_t(sbd::kSetShopItemSlots) < uint32_t(sbd::kIdEntries)
                        ? int32_t(sbd::kSetShopTagPurchase)
                        : int32_t(sbd::kSetShopTagFull));
  GiveButtonFeedback(this, sbd::kShopAcceptBit, 0);
}

// The mode doubles as the request's tag, which is how the answer is later told apart. An unknown
// mode submits nothing.
void ItemSetShopPanel::OpenSetShopDialog(int32_t mode) {
  const int32_t c = SetShopCursor(this);
  SlotStatsRecord record;
  ClearSlotStatsRecords(&record);
  EvaluateItemSet(&record, c);
  const int32_t price = ItemSetPrice(record);
  const int32_t money = GetRecordStoreBalance();
  ServiceRequest request;
  InitServiceRequest(&request);
  switch (uint32_t(mode)) {
    case sbd::kSetShopTagPurchase:
      request.kind = kServiceQuestion;
      request.textId = sbd::kSetShopPurchaseText;
      request.choice = 1;
      request.argTexts = textBufferList;
      // The three arguments are the set's name, its price and the balance left after buying, all
      // written before the request is submitted. With a balance of 5000 and a price of 1200 the
      // last one reads 3800; the subtraction is done in 64 bits so it cannot overflow.
      FormatString(textBuffers[0], sbd::kTextBufferBytes, sbd::kDialogNameFormat,
                   SetShopTextOrEmpty(sbd::kSetShopNameTexts[c]));
      FormatInteger(textBuffers[1], sbd::kTextBufferBytes, price, 1, 0);
      FormatInteger(textBuffers[2], sbd::kTextBufferBytes, int64_t(money) - price, 1, 0);
      SubmitPanelRequest(this, &request, sbd::kSetShopTagPurchase);
      break;
    case sbd::kSetShopTagFull:
      request.kind = kServiceSpecialPanel;
      request.textId = sbd::kSetShopFullText;
      SubmitPanelRequest(this, &request, sbd::kSetShopTagFull);
      break;
    case sbd::kSetShopTagMoneyShort:
      request.kind = kServiceSpecialPanel;
      request.textId = sbd::kMoneyShortText;
      SubmitPanelRequest(this, &request, sbd::kSetShopTagMoneyShort);
      break;
    default:
      break;
  }
}

// Runs on each live step and acts on an answer only when the hub reports it done. The refresh and
// the input gate at the end run in every case, also on the step that completes a purchase.
void ItemSetShopPanel::HandleSetShopDialogResult() {
  RequestHub* hub = gRequestHub;
  if (hub != nullptr && hub->Done() != 0) {
    // The tag is taken and cleared before anything else, so one answer cannot trigger a second
    // purchase on a later step.
    const uint32_t tag = pendingRequest;
    pendingRequest = sbd::kNoPendingRequest;
    const bool yes = hub->stateFlag != 0 && GetServiceResultWord(hub) == 1;
    if (tag == sbd::kSetShopTagPurchase && yes) {
      const int32_t c = SetShopCursor(this);
      uint8_t* store = GetRecordStoreBase();
      // Index 0 belongs to a slot the set does not sell; the buying loop starts at 1. The -1 fill
      // marks slots without an item.
      int32_t ids[11];
      for (int32_t& id : ids) id = -1;
      FillSetSlotIds(ids, sbd::kSetShopIds[c]);
      SlotStatsRecord record;
      ClearSlotStatsRecords(&record);
      EvaluateItemSet(&record, c);
      const int32_t price = ItemSetPrice(record);
      const int32_t money = GetRecordStoreBalance();
      uint8_t* player = GetPlayerRecord(ScreenSetBController::ControllerPlayerIndex());
      // Made on what the store holds now: short money, too few free owned
      // entries, no player record or no current game state buys nothing.
      const bool room = uint32_t(CountFilledEntryPairs(store)) + uint32_t(sbd::kSetShopItemSlots) <
                        uint32_t(sbd::kIdEntries);
      if (store != nullptr && player != nullptr && price <= money && room &&
          GetParticipantStateBlock() != nullptr) {
        for (int32_t k = 1; k <= sbd::kSetShopItemSlots; ++k) {
          // A set without an item for the slot leaves the slot as it is.
          if (ids[k] < 0) continue;
          // The new entry's index, not the item id, goes into the player's slot, so the slot
          // refers to the owned copy. A negative index means no entry was added and the slot stays
          // unchanged.
          const int32_t x = AddIdEntry(store, uint16_t(k), uint16_t(ids[k]), 0, 0);
          if (x >= 0) SetSlotEntryId(player, k, uint16_t(x));
        }
        // The state's motion entries become owned pairs too (a full pair
        // table takes none).
        for (const sbd::SetShopOwnedPair& pair : sbd::kSetShopOwnedPairs)
          FindOrAddOwnedPair(store, uint16_t(pair.category), ProfileRecordItem(pair.entry));
        SetRecordStoreBalance(ClampMoney(int64_t(money) - price));
        FacadePlayCue(sbd::kTradeCue);
        flowHost.BlockerAfterPurchase();
        FinishWithResult();
      }
    }
  }
  RefreshItemSetShop();
  PanelInputGate(this);
}

// Hiding comes first because the refresh shows records again; the other way round, a shown record
// inside this range would disappear. The range includes its last record.
void ItemSetShopPanel::PrimeSetShopDisplay() {
  for (int32_t n = sbd::kSetShopHiddenFirst; n <= sbd::kSetShopHiddenLast; ++n)
    panel_elements::SetHidden(displayObject, n, 1);
  RefreshItemSetShop();
}

// Rebuilds the display from nothing on each call: all entries' records are hidden first, then
// those with a name are shown again. An entry whose name text is -1 therefore stays hidden.
void ItemSetShopPanel::RefreshItemSetShop() {
  Object2D* d = displayObject;
  float normal[3], shortTint[3];
  panel_elements::RecordColour(sbd::kNormalTintRecord, scd::kTintScale, normal);
  panel_elements::RecordColour(sbd::kDimmedTintRecord, scd::kTintScale, shortTint);
  const float v = float(GetFloatParamKeyInt(&paramKeys, 0)) * scd::kTintScale;
  const int32_t c = namedParams.axisA.cursor;
  for (int32_t k = 0; k < sbd::kSetShopEntries; ++k) entryStates[k].selected = c == k ? 1 : 0;
  for (int32_t k = 0; k < sbd::kSetShopEntries; ++k) {
    const sbd::SetShopEntryRecords r = sbd::SetShopRecordsOf(k);
    for (const int32_t n : {r.unselected, r.selected, r.name, r.price, r.further})
      if (n >= 0) panel_elements::SetHidden(d, n, 1);
  }
  SetShopTexts& texts = SetShopTextArea();
  const int32_t money = GetRecordStoreBalance();
  for (int32_t k = 0; k < sbd::kSetShopEntries; ++k) {
    if (sbd::kSetShopNameTexts[k] == -1) continue;
    SlotStatsRecord record;
    ClearSlotStatsRecords(&record);
    EvaluateItemSet(&record, k);
    const int32_t price = ItemSetPrice(record);
    // Affordability is judged per entry, with equality counted as affordable: a balance of 500
    // dims a price of 501 but not one of 500.
    const float* priceTint = money < price ? shortTint : normal;
    const sbd::SetShopEntryRecords r = sbd::SetShopRecordsOf(k);
    const int32_t s = entryStates[k].selected;
    if (r.unselected >= 0) panel_elements::SetHidden(d, r.unselected, uint32_t(s));
    panel_elements::SetHidden(d, r.selected, s == 0 ? 1 : 0);
    panel_elements::SetTint(d, r.selected, v, v, v);
    panel_elements::SetHidden(d, r.name, 0);
    panel_elements::SetTextId(d, r.name, sbd::kSetShopNameTexts[k]);
    panel_elements::SetTint(d, r.name, normal[0], normal[1], normal[2]);
    panel_elements::SetHidden(d, r.price, 0);
    FormatInteger(texts.prices[k], sizeof(texts.prices[k]), price, 1, 0);
    panel_elements::SetText(d, r.price, texts.prices[k]);
    panel_elements::SetTint(d, r.price, priceTint[0], priceTint[1], priceTint[2]);
    // The detail figures describe just the highlighted set, so the other entries stop here after
    // their price.
    if (k != c) continue;
    // The first figure comes from deriving values on the record, done before the summary is read
    // for the others. Figures 1 to 4 take summary floats 0 to 3, and 5 to 10 take the words listed
    // in kSetShopFigureWords, so figure 7 uses its element 2.
    int32_t figures[11] = {DeriveSlotStatsValues(&record)};
    for (int32_t t = 1; t <= 4; ++t) figures[t] = SetShopFigure(SlotSummaryFloat(record, t - 1));
    for (int32_t t = 5; t < 11; ++t) figures[t] = SlotSummaryWord(record, sbd::kSetShopFigureWords[t - 5]);
    for (int32_t t = 0; t < 11; ++t) {
      FormatString(texts.figures[t], sizeof(texts.figures[t]), sbd::kSetShopFigureFormat, figures[t]);
      panel_elements::SetText(d, sbd::kSetShopDetailRecords[t], texts.figures[t]);
    }
  }
}

ScreenSetBPanel* MakeItemSetShopPanel(const PanelDesc* desc) { return NewHeapObject<ItemSetShopPanel>(desc); }
