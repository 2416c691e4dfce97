// The packed record set: the word just before the actor table, which the
// action code asks whether an action has a record of a kind (an id, a kind
// and a sub-key: the motion variant pair a request would play). It is the
// match's packed record tables (match/data/packed_record_tables.h), asked
// with their walk: the match data holder publishes them once the pack is
// attached and withdraws them before they are released, and while there
// are none every record test answers 0.
#pragma once

#include <atomic>

#include "match/data/packed_record_tables.h"

// The set of the current match; null while there is none.
inline const PackedRecordTables* CurrentPackedRecordSet() {
  return gPackedRecordTables.load(std::memory_order_acquire);
}
