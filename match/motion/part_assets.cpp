#include "match/motion/part_assets.h"

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"

PartMember::PartMember() = default;
PartMember::~PartMember() { ResetPartMember(this); }

void InitPartMember(PartMember* member) {
  if (!member) return;
  member->word = 0;
  member->block = nullptr;
}

void ResetPartMember(PartMember* member) {
  if (!member) return;
  if (member->block) HeapFree(member->block, kAllocArray);
  member->block = nullptr;
  member->word = 0;
}

void DestroyPartMember(PartMember* member) { ResetPartMember(member); }

void LoadPartMember(PartMember* member, const PachHandle* view, uint32_t key) {
  if (!member) return;
  const int32_t index = PachFindEntry(view, key);
  if (index < 0) return;
  const uint32_t size = PachEntryUnpackedSize(view, index);
  auto* block = static_cast<uint8_t*>(HeapNew2(size ? size : 1));
  if (!block) return;
  if (!PachUnpackEntry(view, block, index, size)) {
    HeapFree(block, kAllocArray);
    return;
  }
  ResetPartMember(member);
  member->block = block;
  member->word = size;
}

void ReleasePartBlock(PartBlock* block) {
  if (!block) return;
  if (block->block) HeapFree(block->block, kAllocArray);
  *block = PartBlock{};
}
