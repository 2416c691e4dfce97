// IdList: the value handed to the statistics read is the
// library's IdList (the query mode is its kind, 1..4): the first number of
// kinds 1 and 2 is the number of listed ids, the second number of kinds 3
// and 4 is the pair word (the row count), the pair value the start value.
// The request keeps its own copy (IdListAssign), so the caller's list may go
// as soon as the begin returns.
// TypedValueTarget: the object such a value is meant for; it says whether it
// accepts a number and, as a statistics reader, takes the rows read into its
// items, which are named property records (two 64-bit values, a user id and
// a name beside the row's fields).
#pragma once

#include <cstdint>

#include "online/values/id_lists.h"
#include "online/values/named_property_record.h"

// The number of a value by its kind; 0 for a kind outside 1..4.
inline uint32_t TypedValueNumber(const IdList* value) {
  if (value->kind == 1 || value->kind == 2) return value->ids.count;
  if (value->kind == 3 || value->kind == 4) return value->pairWord;
  return 0;
}

// A statistics row as the reader keeps it: the row's values by field, its two
// 64-bit values, its user id and name.

class TypedValueTarget {
 public:
  virtual ~TypedValueTarget() = default;
  // The target's acceptance check: non-zero when it accepts the number.
  virtual uint32_t Accepts(uint32_t number) = 0;
  // How many items it can take (0 = none).
  virtual uint32_t Capacity() { return 0; }
  // The reply's second word.
  virtual void StoreWord(uint32_t word) { (void)word; }
  // The number of items filled.
  virtual void StoreCount(uint32_t count) { (void)count; }
  // The item at an index, or null when it has none there.
  virtual NamedPropertyRecord* ItemAt(uint32_t index) {
    (void)index;
    return nullptr;
  }

  uint32_t filterEnabled = 0;
  int64_t filterValue = 0;
  uint32_t filterOperator = 0;
};
