/*
 * Answers a blend entry by index, with null for a missing table too.
 */
#include "match/blend_table_holder.h"

BlendTableHolder* gBlendTableHolder = nullptr;

const BlendEntry* GetBlendEntry(const BlendTableHolder* holder, int32_t i) {
  if (holder == nullptr || holder->entries == nullptr || i < 0 || i >= holder->count) return nullptr;
  return holder->entries[i];
}
