// The category menu's filler of its entry list (the block itself is the
// match's record data: match/data/entry_list_block.h).
#pragma once

#include <cstdint>

#include "match/data/entry_list_block.h"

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
