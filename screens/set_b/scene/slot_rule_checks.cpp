/*
 * Tests how a slot setup fares under the slot tables without writing to the player's stored
 * record. Each check or evaluator builds a slot list on the stack, from the game state or from the
 * player's entries, may replace one slot in it or in a local copy of the entries, and then runs up
 * to two evaluation steps. The steps run in the order a, b and the later answer replaces the
 * earlier. The CheckSlotRules family hands the entry record to both steps, while evaluations with
 * a candidate rely on the list alone. The player index comes from the controller on each call, not
 * from the caller.
 */
#include "screens/set_b/scene/slot_rule_checks.h"

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_selection.h"
#include "match/state/game_state_singleton.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"

namespace sbd = set_b_data;

namespace {

SlotTable* SlotRuleSource() { return gSlotDataTables != nullptr ? &gSlotDataTables->itemTable : nullptr; }

// The common start: the list from the game state; false without a ready
// state (the check answers 0).
bool StateSlotList(SlotSelection* list) {
  if (GetCurrentStateModule() == nullptr) return false;
  // Filled before the collector runs, so a slot it does not write reads as -1.
  for (int32_t& id : list->ids) id = -1;
  CollectStateSlotValues(list);
  return true;
}

// With both a and b given, only the answer for b is returned; a caller that needs the answer for a
// passes b as null. With neither given the answer is 1, but a missing table gives 0 first.
int32_t RunRuleSteps(const SlotSelection& list, const SlotEntryRecord* record, SlotStatsRecord* a,
                     SlotStatsRecord* b) {
  SlotTable* source = SlotRuleSource();
  const int32_t player = ScreenSetBController::ControllerPlayerIndex();
  int32_t result = 1;
  if (source == nullptr) return 0;
  if (a != nullptr) result = RunSlotEvaluationAB(source, a, &list, record, player);
  if (b != nullptr) result = RunSlotEvaluation(source, b, &list, record, player);
  return result;
}

// The four fields after the id of the copy's slot entry = the id entry's
// four; an index with no entry (an empty id) leaves the copy's own.
void PutIdEntryIntoCopy(SlotEntryRecord* copy, int32_t slot, const uint8_t* entry) {
  if (slot < 0 || slot > 10 || entry == nullptr) return;
  SlotEntry& e = copy->entries[slot];
  // The id entry is read as four 16-bit words at byte offsets 0, 2, 4 and 6. The word at offset 2
  // is the item id, the same one that CheckSlotRulesWithItem puts into the list.
  e.slot = LoadBE16(entry);
  e.itemId = LoadBE16(entry + 2);
  e.value = LoadBE16(entry + 4);
  e.extra = LoadBE16(entry + 6);
}

// The sale value of id entry `id` (its own item id as the key).
int32_t IdEntrySaleValue(int32_t id) {
  // An id without an entry counts as 0, so CompareIdEntryPairs places it behind every id with a
  // positive value.
  const uint8_t* entry = IdTableEntry(id);
  return entry != nullptr ? GetIdEntryValue(GetRecordStoreBase(), id, LoadBE16(entry + 2)) : 0;
}

// Index 0 gives ids[2] and index 1 gives ids[3], which SelectViewWithRecord fills from itemBefore
// and itemAfter. Another index gives -1 instead of reading a different field.
int32_t CheckId(const ParamHolderEntry* record, int32_t i) {
  return i >= 0 && i <= 1 ? record->ids[2 + i] : -1;
}

}  // namespace

int32_t CheckSlotRules(ParamHolderEntry*, SlotStatsRecord* a, SlotStatsRecord* b) {
  SlotSelection list;
  if (!StateSlotList(&list)) return 0;
  // PlayerSlotEntries answers by value, so the steps work on this local. The holder entry is not
  // needed here, which is why its parameter has no name.
  const SlotEntryRecord own =
      PlayerSlotEntries(GetPlayerRecord(ScreenSetBController::ControllerPlayerIndex()));
  return RunRuleSteps(list, &own, a, b);
}

int32_t CheckSlotRulesWithItem(ParamHolderEntry* record, SlotStatsRecord* a, SlotStatsRecord* b, int32_t i) {
  // The entry's own Check comes first, so a refused item costs no list or evaluation.
  if (record == nullptr || record->Check(record->kind, CheckId(record, i)) == 0) return 0;
  const uint8_t* entry = IdTableEntry(CheckId(record, i));
  const int32_t slot = record->kind;
  SlotSelection list;
  if (!StateSlotList(&list)) return 0;
  // The list and the copy must name the same item for the slot, since both go to the same steps.
  // The list takes only the item id, the copy takes all four words.
  if (slot >= 0 && slot <= 10 && entry != nullptr) list.ids[slot] = LoadBE16(entry + 2);
  SlotEntryRecord copy = PlayerSlotEntries(GetPlayerRecord(ScreenSetBController::ControllerPlayerIndex()));
  PutIdEntryIntoCopy(&copy, slot, entry);
  return RunRuleSteps(list, &copy, a, b);
}

// Unlike the item check, this leaves the list as the state gave it and does not call the entry's
// Check.
int32_t CheckSlotRulesWithId(ParamHolderEntry* record, SlotStatsRecord* a, SlotStatsRecord* b, int32_t i) {
  if (record == nullptr) return 0;
  const int32_t slot = record->kind;
  SlotSelection list;
  if (!StateSlotList(&list)) return 0;
  SlotEntryRecord copy = PlayerSlotEntries(GetPlayerRecord(ScreenSetBController::ControllerPlayerIndex()));
  PutIdEntryIntoCopy(&copy, slot, IdTableEntry(CheckId(record, i)));
  // This must follow PutIdEntryIntoCopy, which has just written the value word from the id entry.
  // With the cap of 100, a level of 120 is stored as 100 and a level of 37 stays 37. With i = 0
  // the id entry's own value is kept.
  if (i == 1) {
    const int32_t level = record->ids[4];
    if (slot >= 0 && slot <= 10)
      copy.entries[slot].value = uint16_t(level > sbd::kSlotLevelCap ? sbd::kSlotLevelCap : level);
  } else if (i != 0) {
    return 0;
  }
  return RunRuleSteps(list, &copy, a, b);
}

namespace {

// Candidate c of the entry into its slot's list word (a candidate index
// outside the five ids or a slot outside 0..10 changes nothing).
void PutCandidate(SlotSelection* list, const ParamHolderEntry* entry, int32_t c) {
  // The range covers all five ids, so the caller decides which of them make sense as a list word;
  // the id is stored as it is, without a lookup.
  if (entry == nullptr || c < 0 || c >= sbd::kHolderEntryIds) return;
  if (entry->kind >= 0 && entry->kind <= 10) list->ids[entry->kind] = entry->ids[c];
}

}  // namespace

int32_t EvalStateSlots(SlotStatsRecord* a, SlotStatsRecord* b) {
  SlotSelection list;
  if (!StateSlotList(&list)) return 0;
  SlotTable* table = SlotRuleSource();
  int32_t result = 1;
  if (table == nullptr) return 0;
  if (a != nullptr) result = SlotEvalStepA(table, a, &list);
  if (b != nullptr) result = RunSlotEvaluationAC(table, b, &list);
  return result;
}

int32_t EvalStateSlotsWithCandidate(ParamHolderEntry* entry, SlotStatsRecord* a, SlotStatsRecord* b,
                                    int32_t c) {
  SlotSelection list;
  if (!StateSlotList(&list)) return 0;
  // Here c = 0 is a real candidate and puts ids[0] into the list. To leave the list unchanged,
  // pass a null entry or an index outside 0..4.
  PutCandidate(&list, entry, c);
  SlotTable* table = SlotRuleSource();
  int32_t result = 1;
  if (table == nullptr) return 0;
  if (a != nullptr) result = SlotEvalStepA(table, a, &list);
  if (b != nullptr)
    result = RunSlotEvaluation(table, b, &list, nullptr, ScreenSetBController::ControllerPlayerIndex());
  return result;
}

// Starts from the player's entries, so it needs no ready game state. Here c = 0 means no
// candidate, so ids[0] cannot be tried through this function; the steps then also receive the
// entry record. With a candidate the record is withheld, because it still describes the slot's
// former content.
int32_t EvalPlayerSlots(ParamHolderEntry* entry, SlotStatsRecord* a, SlotStatsRecord* b, int32_t c) {
  const int32_t player = ScreenSetBController::ControllerPlayerIndex();
  const SlotEntryRecord record = PlayerSlotEntries(GetPlayerRecord(player));
  SlotSelection list;
  for (int32_t& id : list.ids) id = -1;
  int32_t result = CollectPlayerSlotValues(SlotRuleSource(), &list, &record);
  SlotTable* table = SlotRuleSource();
  if (table == nullptr) return 0;
  if (c != 0) {
    PutCandidate(&list, entry, c);
    if (a != nullptr) result = SlotEvalStepA(table, a, &list);
    if (b != nullptr) result = RunSlotEvaluation(table, b, &list, nullptr, player);
  } else {
    if (a != nullptr) result = RunSlotEvaluationAB(table, a, &list, &record, player);
    if (b != nullptr) result = RunSlotEvaluation(table, b, &list, &record, player);
  }
  return result;
}

int32_t PanelSlotEntryId(int32_t slot) {
  const uint8_t* record = GetPlayerRecord(ScreenSetBController::ControllerPlayerIndex());
  return record != nullptr ? GetSlotEntryId(record, slot) : 0;
}

// A negative answer puts x first. Values 300 and 200 give -1; with equal values, numbers 4 and 7
// also give -1. Direct comparisons are used because a subtraction could overflow.
int32_t CompareIdEntryPairs(const void*, const IdEntryPair* x, const IdEntryPair* y) {
  const int32_t vx = IdEntrySaleValue(x->id);
  const int32_t vy = IdEntrySaleValue(y->id);
  if (vx > vy) return -1;
  if (vx < vy) return 1;
  if (x->number > y->number) return 1;
  if (x->number < y->number) return -1;
  return 0;
}

// The range test guards the table read: choice 1 reads element 0 and choice 2 reads element 1.
int32_t ChoiceTextId(int32_t choice) {
  return choice == 1 || choice == 2 ? sbd::kChoiceTextIds[choice - 1] : 0;
}
