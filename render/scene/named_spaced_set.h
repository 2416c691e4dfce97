// The named spaced set: a record that post effects and a boot-created
// rendering service embed (a glare definition): a name, up to eight entries
// whose fourth value is spread evenly over a fixed span, three further
// values and a fixed table of eight four-component vectors. What the
// entries and the table mean is up to the code that reads the record.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/scene/scene_data.h"

inline constexpr uint32_t kNamedSpacedSetNameBytes = 256;

struct NamedSpacedSetEntry {
  uint32_t word;
  float a;
  float b;
  float spacedValue;
};

struct NamedSpacedSet {
  char name[kNamedSpacedSetNameBytes];
  uint32_t count;  // entries in use, at most kNamedSpacedSetEntries
  NamedSpacedSetEntry entries[kNamedSpacedSetEntries];
  float valueC;
  uint32_t wordD;
  uint32_t wordE;
  Vector4 table[8];
};

// The fill's arguments as the callers' data gives them.
struct NamedSpacedSetDesc {
  const char* name;
  uint32_t count;
  uint32_t entryWord;
  float a;
  float b;
  float ignored;  // the fill does not read it
  float c;
  uint32_t d;
  uint32_t e;
};

// Zeroes the whole name, count, word d and word e; value c = C1. The
// entries and the table stay as they are.
void ClearNamedSpacedSet(NamedSpacedSet* set);
// Copies the name as strncpy does with 255 characters (a shorter name is
// padded with zeros) and always ends the field with a zero; stores c, d, e
// and the count, cut to kNamedSpacedSetEntries (logged); fills entries 0 to
// count - 1 with {entry word, a, b, i x step}, step = B x (A / count); then
// writes the fixed table. Entries past the count keep what they held.
// Answers 1.
uint32_t FillNamedSpacedSet(NamedSpacedSet* set, const char* name, uint32_t count, uint32_t entryWord,
                            float a, float b, float ignored, float c, uint32_t d, uint32_t e);
// FillNamedSpacedSet with the descriptor's nine fields, in their order.
uint32_t FillNamedSpacedSetFromDesc(NamedSpacedSet* set, const NamedSpacedSetDesc* desc);
