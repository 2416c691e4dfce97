/*
 * Computes the slot figures behind the information pages and runs the alternation between their
 * two states. A page holds a panel's id record, and channel 0 supplies both its alpha and the pass
 * that decides which state is shown. Each Evaluate builds a slot selection, and where needed a
 * changed copy of the player's slot entries, then runs the slot evaluation into the caller's
 * records. The player's own record is not written, so a proposed change can be evaluated every
 * frame without being applied.
 */
#include "screens/set_a/info_pages.h"

#include <cstring>

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_selection.h"
#include "engine/slots/slot_table.h"
#include "match/state/game_state_singleton.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"

namespace sad = set_a_data;

void CopyPanelIdRecord(PanelIdRecord* r, const PanelIdRecord* s) {
  // With either pointer null the destination keeps its old contents.
  if (r == nullptr || s == nullptr) return;
  r->slot = s->slot;
  r->valueBefore = s->valueBefore;
  r->valueAfter = s->valueAfter;
  r->itemBefore = s->itemBefore;
  r->itemAfter = s->itemAfter;
  r->idE = s->idE;
}

// The record must not be null here or in the three tests below. These four shapes exclude each
// other, and some records match none, such as slot 3 with every other field -1.
int32_t IsPanelIdRecordEmpty(const PanelIdRecord* r) {
  return r->slot == 0 && r->valueBefore == -1 && r->valueAfter == -1 && r->itemBefore == -1 &&
                 r->itemAfter == -1 && r->idE == -1
             ? 1
             : 0;
}
int32_t IsPanelIdRecordPairA(const PanelIdRecord* r) {
  return r->slot != 0 && r->valueBefore != -1 && r->valueAfter != -1 && r->itemBefore == -1 &&
                 r->itemAfter == -1 && r->idE == -1
             ? 1
             : 0;
}
int32_t IsPanelIdRecordPairB(const PanelIdRecord* r) {
  return r->slot != 0 && r->valueBefore == -1 && r->valueAfter == -1 && r->itemBefore != -1 &&
                 r->itemAfter != -1 && r->idE == -1
             ? 1
             : 0;
}
// Differs from pair B only in idE, which must be set here and must be -1 there.
int32_t IsPanelIdRecordPairBWithE(const PanelIdRecord* r) {
  return r->slot != 0 && r->valueBefore == -1 && r->valueAfter == -1 && r->itemBefore != -1 &&
                 r->itemAfter != -1 && r->idE != -1
             ? 1
             : 0;
}

InfoPage::InfoPage() : channels(HandlerGroup(sad::kInfoPageGroup)) { ResetIdElement(this); }
InfoPage::~InfoPage() = default;
int32_t InfoPage::IsOddStep() { return IsIdElementOddStep(this); }
float InfoPage::ElementValue() { return GetIdElementValue(this); }

void ResetIdElement(InfoPage* page) {
  if (page == nullptr) return;
  ResetPanelIdRecord(page);
  KeyframeChannel c;
  InitKeyframeChannel(&c);
  // Four key values need only three durations, one for each interval between neighbouring keys.
  for (int32_t k = 0; k < 4; ++k) c.keys[k].keyValue = sad::kIdElementKeyValues[k];
  for (int32_t k = 0; k < 3; ++k) c.keys[k].keyDuration = sad::kIdElementKeyDurations[k];
  c.curve = sad::kIdElementCurve;
  SetKeyframeChannel(&page->channels, 0, c);
}

float GetIdElementValue(InfoPage* page) {
  // A record that doesn't fit its page gives a constant value, so the figures don't pulse when
  // there is no change to show.
  if (page == nullptr || page->Fits() == 0) return sad::kIdElementIdleValue;
  return GetKeyframeChannel(&page->channels, 0)->value;
}

int32_t IsIdElementOddStep(InfoPage* page) {
  if (page == nullptr || page->Fits() == 0) return 1;
  // Loop counts 0 and 2 give 0 and count 1 gives 1, so the state alternates with each loop of the
  // channel.
  return (GetKeyframeChannel(&page->channels, 0)->loopCount & 1) != 0 ? 1 : 0;
}

namespace {

SlotTable* Context() { return gSlotDataTables != nullptr ? &gSlotDataTables->itemTable : nullptr; }

void EmptySelection(SlotSelection* s) {
  // -1 marks a slot as having no id. The collecting functions run after this and fill in the slots
  // they know.
  for (int32_t& id : s->ids) id = -1;
}

// The four fields after the id of slot entry `slot` of the copy = the four
// words of the id entry of `item`.
void WriteEntryIntoCopy(SlotEntryRecord* copy, int32_t slot, int32_t item) {
  if (slot < 0 || slot > 10) return;
  // An item index outside the table (an empty slot's 0xFFFF) names no
  // entry: the copy keeps the player's own fields.
  const uint8_t* entry = IdTableEntry(item);
  if (entry == nullptr) return;
  SlotEntry& e = copy->entries[slot];
  // The table is stored big-endian, so the bytes 01 02 read as 258 on any host.
  e.slot = LoadBE16(entry);
  e.itemId = LoadBE16(entry + 2);
  e.value = LoadBE16(entry + 4);
  e.extra = LoadBE16(entry + 6);
}

void RunTargets(SlotStatsRecord* step, SlotStatsRecord* full, const SlotSelection& s,
                const SlotEntryRecord* record, int32_t player) {
  SlotTable* context = Context();
  if (context == nullptr) return;
  // Either target may be null: the summary passes no step record, while the stat rows pass both.
  if (step != nullptr) RunSlotEvaluationAB(context, step, &s, record, player);
  if (full != nullptr) RunSlotEvaluation(context, full, &s, record, player);
}

}  // namespace

// The state argument is ignored, so before and after come out equal and no figure is coloured as a
// change.
void InfoPageCurrent::Evaluate(SlotStatsRecord* step, SlotStatsRecord* full, int32_t) {
  const int32_t player = GetControllerPlayer();
  const SlotEntryRecord record = PlayerSlotEntries(GetPlayerRecord(player));
  if (GetCurrentStateModule() == nullptr) return;
  SlotSelection s;
  EmptySelection(&s);
  CollectStateSlotValues(&s);
  RunTargets(step, full, s, &record, player);
}

void InfoPageIdPair::Evaluate(SlotStatsRecord* step, SlotStatsRecord* full, int32_t which) {
  if (GetCurrentStateModule() == nullptr) return;
  SlotSelection s;
  EmptySelection(&s);
  CollectStateSlotValues(&s);
  // Only the record's slot is replaced. With slot 3 and values 12 and 15, both states share the
  // other ids, and slot 3 has 12 before and 15 after.
  if (slot >= 0 && slot <= 10) s.ids[slot] = which == 0 ? valueBefore : valueAfter;
  SlotTable* context = Context();
  if (context == nullptr) return;
  if (step != nullptr) SlotEvalStepA(context, step, &s);
  // No slot entry record is passed, so RunTargets, which hands one to both evaluations, is not
  // used here.
  if (full != nullptr) RunSlotEvaluation(context, full, &s, nullptr, GetControllerPlayer());
}

void InfoPageItemPair::Evaluate(SlotStatsRecord* step, SlotStatsRecord* full, int32_t which) {
  const int32_t player = GetControllerPlayer();
  const int32_t item = which == 0 ? itemBefore : itemAfter;
  SlotEntryRecord copy = PlayerSlotEntries(GetPlayerRecord(player));
  // Has to come before the selection is collected, because CollectPlayerSlotValues reads the
  // changed copy.
  WriteEntryIntoCopy(&copy, slot, item);
  SlotSelection s;
  EmptySelection(&s);
  CollectPlayerSlotValues(Context(), &s, &copy);
  // The after state's slot value is the entry's item id, as the evaluation
  // reads it (the halfword the original placed at the word's start).
  if (which != 0 && slot >= 0 && slot <= 10) s.ids[slot] = copy.entries[slot].itemId;
  RunTargets(step, full, s, &copy, player);
}

void InfoPageItemPairWithValue::Evaluate(SlotStatsRecord* step, SlotStatsRecord* full, int32_t which) {
  const int32_t player = GetControllerPlayer();
  const int32_t item = which == 0 ? itemBefore : itemAfter;
  if (GetCurrentStateModule() == nullptr) return;
  SlotSelection s;
  EmptySelection(&s);
  // The ids come from the state module and not from the copy, so the item change reaches the
  // evaluation only through the record passed to RunTargets.
  CollectStateSlotValues(&s);
  SlotEntryRecord copy = PlayerSlotEntries(GetPlayerRecord(player));
  WriteEntryIntoCopy(&copy, slot, item);
  if (which == 1) {
    // Only the after state replaces the value taken from the item table. The comparison is
    // unsigned, so a negative idE counts as very large and becomes the cap.
    if (slot >= 0 && slot <= 10)
      copy.entries[slot].value = uint16_t(uint32_t(idE) <= uint32_t(sad::kIdECap) ? idE : sad::kIdECap);
  } else if (which != 0) {
    // A state other than 0 or 1 leaves the caller's records untouched.
    return;
  }
  RunTargets(step, full, s, &copy, player);
}
