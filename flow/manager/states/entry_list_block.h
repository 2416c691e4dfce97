// The entries of one category as the category menu hands them to its list
// widget: a header word, one value word per list row and the address of
// each row's entry record (its words stored big-endian, as the record data
// keeps them).
#pragma once

#include <cstdint>

inline constexpr int32_t kEntryListRows = 64;

struct EntryListBlock {
  int32_t header;
  int32_t values[kEntryListRows];
  const uint8_t* records[kEntryListRows];
};

// The record-data filler: 1 when it filled the block for kind, 0 when the
// block is null, the kind is the no-entries kind (16) or no filler is
// installed (nothing written then). Arguments after the block: the kind,
// the record store's current category word, the kind again and the fill
// argument.
using EntryListFiller = int32_t (*)(EntryListBlock* block, int32_t kind, int32_t baseWord, int32_t kindAgain,
                                    int32_t argument);
void SetEntryListFiller(EntryListFiller filler);
int32_t FillEntryList(EntryListBlock* block, int32_t kind, int32_t baseWord, int32_t kindAgain,
                      int32_t argument);
