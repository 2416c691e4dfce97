// The content key stamp: the key mask and highest level of the installed
// content entries, kept in the record statics, so that saved records are
// accepted only while the installed content still covers the stamp they
// carry. All three read the hub global.
#pragma once

#include <cstdint>

// The statics' stamp = the hub's entry key mask and maximum level. Nothing
// without the hub or the record store.
void StoreEntryKeyStamp();
// The same, but only when the installed keys hold every key of the stored
// stamp and more.
void UpdateEntryKeyStamp();
// 1 when the installed content covers a record block's stamp (its key mask
// and level, in the block's order): no key missing, level not above the
// installed maximum. The first word is not used.
uint32_t CheckRecordBlockKeys(uint32_t unused, const uint32_t* blockStamp);
// The statics' stamp words (0 without the record store).
uint32_t KeyStampMask();
uint32_t KeyStampLevel();
