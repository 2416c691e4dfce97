// TypedValueRecord: a value handed to a typed-value request: its type (1..4)
// and two numbers, the first used by types 1 and 2, the second by types 3
// and 4. TypedValueTarget: the object such a value is meant for; it says
// whether it accepts a number.
#pragma once

#include <cstdint>

struct TypedValueRecord {
  uint32_t type = 0;
  uint32_t first = 0;
  uint32_t second = 0;
};

// The number of a value by its type; 0 for a type outside 1..4.
inline uint32_t TypedValueNumber(const TypedValueRecord* value) {
  if (value->type == 1 || value->type == 2) return value->first;
  if (value->type == 3 || value->type == 4) return value->second;
  return 0;
}

class TypedValueTarget {
 public:
  virtual ~TypedValueTarget() = default;
  // The target's acceptance check: non-zero when it accepts the number.
  virtual uint32_t Accepts(uint32_t number) = 0;
};
