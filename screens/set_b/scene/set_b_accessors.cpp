/*
 * Gives the panels guarded access to the objects that the whole set-B scene shares. The visibility
 * functions look the scene up in its display slot on each call, so they keep no pointer that could
 * outlive it. The functions on the parameter holder fetch entries through one index check, and
 * those that select write the current index, the entry's look and the comparison state together.
 * SelectViewWithRecord fills an entry and then selects it through ParamHolderSelect, so a panel
 * needs a single call to show a record.
 */
#include "screens/set_b/scene/set_b_accessors.h"

#include "engine/records/player_record_services.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/set_a/info_pages.h"
#include "screens/set_b/panels/panel_desc.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_common/kind_word_table.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/slot_pictures.h"

namespace sbd = set_b_data;

void SetKindTableWord(ScreenSetBController* ctl, int32_t row, int32_t col, int32_t value) {
  if (ctl != nullptr) SetKindWord(ctl->kindTable, row, col, value);
}

int32_t GetKindTableWord(const ScreenSetBController* ctl, int32_t row, int32_t col) {
  return ctl != nullptr ? GetKindWord(ctl->kindTable, row, col) : 0;
}

// The controller is tested here because its picture table is read through it; with no controller
// the selector still runs, on a null table.
SpriteView* ControllerPictureForContext(ScreenSetBController* ctl, int32_t context) {
  return ContextPicture(ctl != nullptr ? ctl->pictures : nullptr, context);
}

SpriteView* ControllerPictureForItem(ScreenSetBController* ctl, int32_t slot, int32_t itemId) {
  return SlotItemPicture(ctl != nullptr ? ctl->pictures : nullptr, slot, itemId);
}

SpriteView* ControllerPictureExtra(ScreenSetBController* ctl, int32_t n) {
  return FivePicturesAt(ctl != nullptr ? ctl->pictures : nullptr, sbd::kPictureExtraFirst, n);
}

void SetSceneOverlayShown(int32_t show) {
  ScreenSetBOverlayRoot* root = gScreenSetBOverlayRoot;
  if (root == nullptr) return;
  // The flag is written before the scene lookup, so the holder knows the wanted state even while
  // the slot has no scene. It keeps show as given, while the records below only distinguish zero
  // from non-zero.
  if (root->paramHolder != nullptr) root->paramHolder->shown = show;
  Object2D* scene = GetDisplaySlotObject(gDisplaySlotHub, sbd::kDisplaySlot);
  if (scene == nullptr) return;
  // SetHidden takes the opposite sense: show 0 passes 1 (hide), show 1 or 5 passes 0.
  for (int32_t r = sbd::kOverlayShownFirst; r <= sbd::kOverlayShownLast; ++r)
    panel_elements::SetHidden(scene, r, show == 0 ? 1 : 0);
}

// The scene is looked up again because the overlay call returns early without a root; the frame
// layer still follows show in that case.
void ShowSetBFrame(int32_t show) {
  SetSceneOverlayShown(show);
  Object2D* scene = GetDisplaySlotObject(gDisplaySlotHub, sbd::kDisplaySlot);
  if (scene != nullptr) panel_elements::SetGroupHidden(scene, sbd::kFrameLayer, show == 0 ? 1 : 0);
}

// Both records also lie in the range that SetSceneOverlayShown switches, so the later of the two
// calls decides what is seen. To hide only the info, call this after the overlay has been shown.
void SetSceneInfoShown(int32_t show) {
  Object2D* scene = GetDisplaySlotObject(gDisplaySlotHub, sbd::kDisplaySlot);
  if (scene == nullptr) return;
  panel_elements::SetHidden(scene, sbd::kInfoRecordA, show == 0 ? 1 : 0);
  panel_elements::SetHidden(scene, sbd::kInfoRecordB, show == 0 ? 1 : 0);
}

namespace {

// Treats a missing holder, an index out of range and an empty place alike, so callers need one
// null test before they write anything.
ParamHolderEntry* HolderEntry(ScreenSetBParamHolder* holder, int32_t i) {
  if (holder == nullptr || i < 0 || i >= sbd::kHolderEntries) return nullptr;
  return holder->entries[i];
}

}  // namespace

void ParamHolderSelect(ScreenSetBParamHolder* holder, int32_t i, int32_t x) {
  ParamHolderEntry* entry = HolderEntry(holder, i);
  if (entry == nullptr) return;
  holder->currentEntry = i;
  // currentEntry is already i when Select runs. The look and the comparison state are cleared
  // afterwards, so they end at 0 whatever Select did to them.
  entry->Select(x);
  entry->lookWord = 0;
  holder->comparisonState = 0;
}

void SelectViewWithRecord(ScreenSetBParamHolder* holder, int32_t i, const PanelIdRecord* record) {
  ParamHolderEntry* entry = HolderEntry(holder, i);
  if (entry == nullptr) return;
  PanelIdRecord empty;
  const PanelIdRecord& r = record != nullptr ? *record : empty;
  entry->kind = r.slot;
  // The order is relied on elsewhere: the slot-rule checks read ids[2] and ids[3] as the two item
  // ids and ids[4] as the level. Kind and ids are stored before the selection, so Select finds the
  // new record in place.
  const int32_t ids[sbd::kHolderEntryIds] = {r.valueBefore, r.valueAfter, r.itemBefore, r.itemAfter, r.idE};
  for (int32_t k = 0; k < sbd::kHolderEntryIds; ++k) entry->ids[k] = ids[k];
  ParamHolderSelect(holder, i, r.slot);
}

void ParamHolderSelectQuiet(ScreenSetBParamHolder* holder, int32_t i) {
  ParamHolderEntry* entry = HolderEntry(holder, i);
  if (entry == nullptr) return;
  holder->currentEntry = i;
  entry->lookWord = 0;
  holder->comparisonState = 0;
}

void ParamHolderResetCurrent(ScreenSetBParamHolder* holder) {
  if (holder == nullptr) return;
  // An invalid current index only skips the entry's reset; the comparison state is still cleared
  // and currentEntry is left as it was.
  if (ParamHolderEntry* entry = HolderEntry(holder, holder->currentEntry)) entry->lookWord = 0;
  holder->comparisonState = 0;
}

void EnterHmclRecordState() {
  RequestHmclState(CountActivePlayerRecords() == 0 ? sbd::kHmclNoRecordState : sbd::kHmclRecordState);
  RequestHmclMode(0, 1);
}

int32_t IsFreshSelectionRecord(const PanelDesc* r) {
  if (r == nullptr) return 0;
  return r->paramArgA != 0 && r->paramArgB == -1 && r->previousKind == -1 && r->kind == -1 &&
                 r->childKind == -1 && r->jobGroup != -1
             ? 1
             : 0;
}
