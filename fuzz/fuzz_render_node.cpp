// Render node data files: a loaded node's every element lies inside its
// loaded block, and a sprite node over it updates its hierarchy from any
// parent indices.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/relocatable_block.h"
#include "fuzz/fuzz_heaps.h"
#include "render/scene/render_node_b.h"
#include "render/scene/sprite_node.h"

namespace {

// An element may end exactly at the block's end: with a block of 100 bytes, a 20-byte element at
// offset 80 passes and one at 81 traps. A null element traps as well, because callers only ask for
// indices below the node's own count.
void CheckInside(const RelocatableBlock* block, const uint8_t* element, uint32_t bytes) {
  if (element == nullptr) __builtin_trap();
  if (element < block->data || element + bytes > block->data + block->size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  std::vector<uint8_t> file(data, data + size);
  RenderNodeB node;
  if (node.LoadData(file.empty() ? nullptr : file.data(), uint32_t(size)) == 0) {
    // A refused load must leave the node empty, with no data pointer and external at zero.
    if (node.data != nullptr || node.external != 0) __builtin_trap();
    return 0;
  }
  const RelocatableBlock* block = node.loadedBlock;
  for (int32_t i = 0; i < node.CountA(); ++i) CheckInside(block, node.ElementA(i), kNodeElementBytesA);
  for (int32_t i = 0; i < node.CountB(); ++i) CheckInside(block, node.ElementB(i), kNodeElementBytesB);
  for (int32_t i = 0; i < node.CountC(); ++i) CheckInside(block, node.ElementC(i), kNodeElementBytesC);
  for (int32_t i = 0; i < node.CountD(); ++i) CheckInside(block, node.ElementD(i), kNodeElementBytesD);
  for (int32_t i = 0; i < node.CountE(); ++i) CheckInside(block, node.ElementE(i), kNodeElementBytesE);
  for (int32_t i = 0; i < node.CountF(); ++i) CheckInside(block, node.ElementF(i), kNodeElementBytesF);
  SpriteNode sprite;
  sprite.entryData = &node;
  const int32_t count = sprite.SpriteNodeEntryCount();
  // Counts of zero or less, or above 4096, skip the hierarchy, and the update runs only once the
  // arrays were allocated.
  if (count > 0 && count <= 4096 && SpriteNodeAllocMatrixArrays(&sprite, uint32_t(count)) != 0) {
    SpriteNodeUpdateHierarchy(&sprite);
    sprite.SpriteNodeFindEntryByName("root");
  }
  // Reached on the skipped path too, when no arrays were allocated.
  SpriteNodeFreeArrays(&sprite);
  // The node is a local that the sprite only borrows, so the pointer is cleared before the
  // sprite's destructor runs.
  sprite.entryData = nullptr;
  return 0;
}
