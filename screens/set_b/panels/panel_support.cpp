/*
 * Gathers the steps that panels share: the gates that hold input back until the fade has finished,
 * the shared row through which one panel leaves values for the next, and the record arithmetic of
 * the menus. The two record functions turn a row and a word into a record or text number, and the
 * two draw functions write the row's look through them.
 */
#include "screens/set_b/panels/panel_support.h"

#include <cstring>

#include "base/blob.h"
#include "engine/slots/slot_catalogue.h"
#include "match/state/game_state_singleton.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/panels/screen_set_b_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/panel_requests.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/input/feedback_table.h"
#include "ui/input/input_focus.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

void SetDisplayRecordNumber(ScreenSetBPanel* p, int32_t item, int32_t value) {
  if (p != nullptr) panel_elements::SetValue(p->displayObject, item, value);
}

void ReleaseSlotTableImages(ScreenSetBPanel* p) {
  if (p != nullptr) ReleaseSlotImages(p->displayObject, p->slotTable, sbd::kSlotTableEntries);
}

void RunInputIfArmed(ScreenSetBPanel* p) {
  if (p != nullptr && p->fade.finished != 0) p->ArmedStep();
}

void PanelInputGate(ScreenSetBPanel* p) {
  if (p == nullptr) return;
  // The fade is tested first, so the idle step runs during it even while input is suspended or the
  // pads are held.
  if (p->fade.finished == 0) {
    p->IdleStep();
    return;
  }
  if (p->namedParams.holdState == 2) return;
  if (PadInputHold.load() > 0) return;
  p->InputStep();
}

void StepPressCounter(ScreenSetBPanel* p) {
  if (p == nullptr || p->fade.finished == 0) return;
  // CountedPress runs while the hold word still has its value; it is cleared only afterwards.
  p->CountedPress();
  p->namedParams.holdWord = 0;
  p->backPressCount += 1;
  // The count is not reset here, so PressLimitReached is called again on each further press after
  // the limit.
  if (p->backPressCount >= sbd::kPressLimit) p->PressLimitReached();
}

uint32_t SubmitPanelRequest(ScreenSetBPanel* p, const ServiceRequest* request, uint32_t tag) {
  return p != nullptr ? SubmitOneHubRequest(&p->pendingRequest, sbd::kNoPendingRequest, request, tag) : 0;
}

int32_t SelectListColumn(ScreenSetBPanel*, int32_t stateKey, int32_t column) {
  RemoveParticipant(stateKey, column >= 1 && column <= 7 ? 1 : 0);
  BuildCatalogueListing(GetStateGlobalA(), 0, column, sbd::kColumnListingMode, sbd::kColumnListingTag);
  if (ScreenSetBController* c = gScreenSetBController) {
    int32_t row[sbd::kSharedRowWords];
    // The row is copied out and back whole, so the words after the first two, such as the variant
    // a menu leaf puts in word 3, keep their values.
    std::memcpy(row, c->sharedRow, sizeof(row));
    row[0] = column;
    row[1] = int32_t(StateSlotItemId(column));
    std::memcpy(c->sharedRow, row, sizeof(row));
  }
  return 1;
}

uint16_t GetSelectedIdPartner(ScreenSetBPanel* p, int32_t column) {
  if (p == nullptr) return 0;
  const uint8_t* entry = IdTableEntry(p->SelectedIdIndex(column));
  // The entry is read as big-endian bytes, the partner being bytes 2 and 3: 00 12 01 2C gives
  // 0x012C, or 300.
  return entry != nullptr ? LoadBE16(entry + 2) : 0;
}

void GiveButtonFeedback(ScreenSetBPanel* p, uint32_t mask, int32_t refused) {
  if (p == nullptr) return;
  // The mask is merged into pressed only for the length of the call. Without the restore, later
  // readers in the frame would take these buttons for real presses.
  const uint32_t saved = p->namedParams.pressed;
  p->namedParams.pressed |= mask;
  EmitPadButtonFeedback(&p->namedParams, mask, refused);
  p->namedParams.pressed = saved;
}

void SetSharedRowWord(int32_t index, int32_t value) {
  ScreenSetBController* ctl = gScreenSetBController;
  if (ctl == nullptr || index < 0 || index >= sbd::kSharedRowWords) return;
  ctl->sharedRow[index] = value;
}

// The panel must not be null. The successor and both shared words are set before the finish call,
// so they are in place when the panel leaves.
void HandOverToMenuLeaf(ScreenSetBPanel* panel, int32_t kind, int32_t selection, int32_t variant) {
  panel->handoverDesc.kind = kind;
  panel->handoverDesc.argD = 0;
  SetSharedRowWord(0, selection);
  SetSharedRowWord(3, variant);
  panel->FinishWithResult();
}

// With textBase 100, page 2 and row 3, word 3 gives 123 and word 4 gives 173. A page has to stay
// under ten rows, or its numbers run into those of the next page.
int32_t MenuRowRecord(int32_t firstRecord, int32_t textBase, int32_t page, int32_t row, int32_t word) {
  switch (word) {
    case 0:
      return firstRecord;
    case 1:
      return firstRecord + 1;
    case 2:
      return firstRecord + 2;
    case 3:
      return textBase + 10 * page + row;
    default:
      return textBase + 50 + 10 * page + row;
  }
}

// Odd rows still take up six records, which keeps the stride even: with firstRecord 200, item 1
// has frames 206 and 207, names 208 and 209, and -1 for words 2 and 3. Its texts are numbered like
// those of a page 0 in MenuRowRecord.
int32_t MenuMainRowRecord(int32_t firstRecord, int32_t textBase, int32_t item, int32_t word) {
  const int32_t base = firstRecord + 6 * item;
  switch (word) {
    case 0:
      return base;
    case 1:
      return base + 1;
    case 2:
      return item % 2 == 0 ? base + 4 : -1;  // odd rows have no second looks
    case 3:
      return item % 2 == 0 ? base + 5 : -1;
    case 4:
      return base + 2;
    case 5:
      return base + 3;
    case 6:
      return textBase + item;
    default:
      return textBase + 50 + item;
  }
}

void DrawMenuMainRow(Object2D* d, int32_t firstRecord, int32_t textBase, int32_t item, int32_t selected,
                     int32_t enabled, float grey) {
  const auto row = [&](int32_t word) { return MenuMainRowRecord(firstRecord, textBase, item, word); };
  // A negative record (an odd row's second looks) is skipped by the writes.
  panel_elements::SetHidden(d, row(0), uint32_t(selected));
  panel_elements::SetHidden(d, row(1), selected != 0 ? 0 : 1);
  // Only the selected frame takes the grey, so a changing grey pulses the highlight and leaves the
  // names steady.
  panel_elements::SetTint(d, row(1), grey, grey, grey);
  panel_elements::SetHidden(d, row(2), uint32_t(selected));
  panel_elements::SetHidden(d, row(3), selected != 0 ? 0 : 1);
  for (const int32_t w : {4, 5}) {
    panel_elements::SetHidden(d, row(w), 0);
    panel_elements::SetTextId(d, row(w), row(6));
    // Colour record 0 is used for an enabled row and 2 for a disabled one.
    panel_elements::SetTintFromRecord(d, row(w), enabled != 0 ? 0 : 2, scd::kTintScale);
  }
}

// firstRecord is the row's own first record, with the offset of the earlier rows already added by
// the caller; page and row serve only to find the text.
void DrawMenuSubRow(Object2D* d, int32_t firstRecord, int32_t textBase, int32_t page, int32_t row,
                    int32_t selected, float grey) {
  const auto record = [&](int32_t word) { return MenuRowRecord(firstRecord, textBase, page, row, word); };
  panel_elements::SetHidden(d, record(0), uint32_t(selected));
  panel_elements::SetHidden(d, record(1), selected != 0 ? 0 : 1);
  panel_elements::SetTint(d, record(1), grey, grey, grey);
  panel_elements::SetHidden(d, record(2), 0);
  panel_elements::SetTextId(d, record(2), record(3));
}
