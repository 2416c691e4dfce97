// TypedValueRecord: a value handed to a typed-value request: its type (1..4)
// and two numbers, the first used by types 1 and 2, the second by types 3
// and 4. For the statistics read the type is the query mode, the first
// number the count of the listed user ids, the second the row count, and the
// record also names the ids (owned by the caller) and a start value.
// TypedValueTarget: the object such a value is meant for; it says whether it
// accepts a number and, as a statistics reader, takes the rows read.
#pragma once

#include <cstdint>

#include "online/values/id_values.h"
#include "online/values/online_string.h"
#include "online/values/property_record.h"

struct TypedValueRecord {
  uint32_t type = 0;
  uint32_t first = 0;
  uint32_t second = 0;
  const Id64* userIds = nullptr;  // `first` ids, or null for none
  uint64_t startValue = 0;
};

// The number of a value by its type; 0 for a type outside 1..4.
inline uint32_t TypedValueNumber(const TypedValueRecord* value) {
  if (value->type == 1 || value->type == 2) return value->first;
  if (value->type == 3 || value->type == 4) return value->second;
  return 0;
}

// A statistics row as the reader keeps it: the row's values by field, its two
// 64-bit values, its user id and name.
class StatisticsItem : public PropertyRecord {
 public:
  int64_t firstValue = 0;
  int64_t secondValue = 0;
  Id64 userId;
  OnlineString name{2};
};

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
  virtual StatisticsItem* ItemAt(uint32_t index) {
    (void)index;
    return nullptr;
  }

  uint32_t filterEnabled = 0;
  int64_t filterValue = 0;
  uint32_t filterOperator = 0;
};
