// The entries of one category as the category menu hands them to its list
// widget: a header word, one value word per list row and the address of
// each row's entry record (its words stored big-endian, as the record data
// keeps them). The match's rule records fill it (rule_choices.h); the
// menu's list widget installs that filler (screens/manager/states/).
#pragma once

#include <cstdint>

inline constexpr int32_t kEntryListRows = 64;

struct EntryListBlock {
  int32_t header;
  int32_t values[kEntryListRows];
  const uint8_t* records[kEntryListRows];
};
