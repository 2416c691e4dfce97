// The parameter holder's six entries, one class each, by the view the
// panels select: 0 no view (the fighter as the game state holds it), 1 a
// registry row (the edited player record as it is), 2 an id with a level,
// 3 an owned item (the selected owned entry put into its slot), 4 a
// candidate put into the game state's set, 5 a shop or catalogue item (the
// item put into the edited record's slot). Each fills the holder's figures
// through the slot evaluators and the slot-rule checks: variant 0 the set
// as it is, variant 1 with the entry's candidate; an entry compares (its
// CompareMode answers 0) only while it holds a candidate.
#pragma once

#include <cstdint>

class ParamHolderEntry;

// Entry class k (0..5; a larger k makes class 5), on the current heap.
ParamHolderEntry* NewHolderEntry(int32_t k);
