// The slot-rule checks of the set-B panels and the parameter holder's
// entries: whether the current player's record satisfies the slot rules as
// it is, with a listed item put into one slot, or with an id and a level
// put into one slot. Each assembles the slot-value list from the game state
// and a (changed copy of the) player record and runs the slot evaluation's
// two steps: a non-zero `a` runs RunSlotEvaluationAB with it, a non-zero
// `b` RunSlotEvaluation. The answer is the last step's result (1 when
// neither runs) and 0 without a ready game state. The player's own record
// is never changed.
#pragma once

#include <cstdint>

class ParamHolderEntry;
struct SlotStatsRecord;

int32_t CheckSlotRules(ParamHolderEntry* record, SlotStatsRecord* a, SlotStatsRecord* b);
// 0 when the record's Check answers 0; else the check with the id entry of
// the record's ids[2 + i] in slot `kind` (list and copy).
int32_t CheckSlotRulesWithItem(ParamHolderEntry* record, SlotStatsRecord* a, SlotStatsRecord* b, int32_t i);
// The copy only; with i = 1 its level is the record's ids[4] capped at
// 100; an i past 1 runs no step.
int32_t CheckSlotRulesWithId(ParamHolderEntry* record, SlotStatsRecord* a, SlotStatsRecord* b, int32_t i);

// The slot evaluators: the slot-value list from the game state (0 at once
// without a ready state) or from the edited player record, optionally with
// candidate c of the holder entry (ids[c]) in its slot `kind`, then the
// first step with a and the second with b (a null record skips its step).
// Each answers the last step's result, else the collector's (1).
int32_t EvalStateSlots(SlotStatsRecord* a, SlotStatsRecord* b);
int32_t EvalStateSlotsWithCandidate(ParamHolderEntry* entry, SlotStatsRecord* a, SlotStatsRecord* b,
                                    int32_t c);
int32_t EvalPlayerSlots(ParamHolderEntry* entry, SlotStatsRecord* a, SlotStatsRecord* b, int32_t c);

// The current player's slot id (GetSlotEntryId of the player's record).
int32_t PanelSlotEntryId(int32_t slot);
// Two {number, id} pairs: the larger id-entry value first, then the smaller
// number.
struct IdEntryPair {
  int32_t number;
  int32_t id;
};
int32_t CompareIdEntryPairs(const void* context, const IdEntryPair* x, const IdEntryPair* y);
// 15525 for 1, 15526 for 2, 0 otherwise.
int32_t ChoiceTextId(int32_t choice);
