/*
 * Fills a caller's record with a name, evenly spaced entries, three loose values and a constant
 * table. FillNamedSpacedSetFromDesc only unpacks its descriptor into FillNamedSpacedSet, which
 * bounds both name and count before writing.
 */
#include "render/scene/named_spaced_set.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/math/math_data.h"

namespace {

constexpr float kC0 = kMatrixOne;
constexpr float kC1 = kMatrixZero;

constexpr Vector4 kFixedTable[8] = {
    {kSpacedSetTintHalf, kSpacedSetTintHalf, kSpacedSetTintHalf, kC1},
    {kSpacedSetTintBright, kSpacedSetTintLow, kSpacedSetTintLow, kC1},
    {kC0, kSpacedSetTintFaint, kSpacedSetTintFaint, kC1},
    {kSpacedSetTintHalf, kSpacedSetTintFaint, kSpacedSetTintMid, kC1},
    {kSpacedSetTintFaint, kSpacedSetTintFaint, kC0, kC1},
    {kSpacedSetTintFaint, kSpacedSetTintLow, kSpacedSetTintFull, kC1},
    {kSpacedSetTintFaint, kSpacedSetTintMid, kSpacedSetTintFaint, kC1},
    {kSpacedSetTintLow, kSpacedSetTintHalf, kSpacedSetTintLow, kC1},
};

}  // namespace

void ClearNamedSpacedSet(NamedSpacedSet* set) {
  std::memset(set->name, 0, sizeof set->name);
  set->count = 0;
  set->wordD = 0;
  set->wordE = 0;
  set->valueC = kC1;
}

// A null name is stored as an empty one. The unnamed float is accepted but has no effect.
uint32_t FillNamedSpacedSet(NamedSpacedSet* set, const char* name, uint32_t count, uint32_t entryWord,
                            float a, float b, float, float c, uint32_t d, uint32_t e) {
  std::strncpy(set->name, name ? name : "", kNamedSpacedSetNameBytes - 1);
  // A name of 255 characters or more would leave the field unterminated.
  set->name[kNamedSpacedSetNameBytes - 1] = 0;
  // The record holds eight entries; a larger count would write past them.
  if (count > kNamedSpacedSetEntries) {
    EngineLog().warn("named spaced set '{}': {} entries cut to {}", set->name, count, kNamedSpacedSetEntries);
    count = kNamedSpacedSetEntries;
  }
  set->valueC = c;
  set->wordD = d;
  set->wordE = e;
  set->count = count;
  // Guards the division below: a count of 0 writes no entries, though the table is still filled.
  if (count) {
    // The span is divided by the count, not by count - 1, so the last entry stops one step short
    // of its end: four entries get 0, 1/4, 1/2 and 3/4 of the span.
    const float step = kSpacedSetSpanB * (kSpacedSetSpanA / float(count));
    for (uint32_t i = 0; i < count; ++i)
      set->entries[i] = NamedSpacedSetEntry{entryWord, a, b, float(i) * step};
  }
  std::memcpy(set->table, kFixedTable, sizeof kFixedTable);
  return 1;
}

// Both pointers must be non-null, as neither is tested.
uint32_t FillNamedSpacedSetFromDesc(NamedSpacedSet* set, const NamedSpacedSetDesc* desc) {
  return FillNamedSpacedSet(set, desc->name, desc->count, desc->entryWord, desc->a, desc->b, desc->ignored,
                            desc->c, desc->d, desc->e);
}
