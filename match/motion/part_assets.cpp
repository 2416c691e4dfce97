/*
 * Frees the array a part block owns, then resets the record.
 */
#include "match/motion/part_assets.h"

#include "engine/core/engine_heap.h"

void ReleasePartBlock(PartBlock* block) {
  if (!block) return;
  if (block->block) HeapFree(block->block, kAllocArray);
  *block = PartBlock{};
}
