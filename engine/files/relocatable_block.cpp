/*
 * Turns a data chunk and its relocation chunk into a separately owned block with a sorted list of
 * its link words. Loading runs the relocation decoder twice, first to validate and count, then to
 * fill the list once its memory exists. Readers search that list before they trust a word as a
 * link, and check the link's target against the block size.
 */
#include "engine/files/relocatable_block.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/files/files_data.h"

// Allocation and release each look at their own hook at the time of the call, so set both together
// and leave them unchanged while any block is alive.
BlockAllocFunction BlockAllocHook = nullptr;
BlockFreeFunction BlockFreeHook = nullptr;

namespace {

constexpr uint32_t kChunkHeaderSize = 8;

struct Chunk {
  uint32_t offset;  // of its header
  int32_t kind;
  uint32_t payloadSize;
  // ReadChunk accepts only chunks inside a container whose size fits 32 bits, so this sum stays in
  // range.
  uint32_t End() const { return offset + kChunkHeaderSize + payloadSize; }
};

// The chunk at offset, when its header and payload lie inside the container.
std::optional<Chunk> ReadChunk(ByteView container, uint32_t offset) {
  auto size = container.BE32(size_t(offset) + 4);
  if (!size || !container.Has(offset, size_t(kChunkHeaderSize) + *size)) return std::nullopt;
  return Chunk{offset, LookupChunkKind(container.data() + offset), *size};
}

uint8_t* AllocData(uint32_t size, uint32_t alignment) {
  return static_cast<uint8_t*>(BlockAllocHook ? BlockAllocHook(size, alignment)
                                              : HeapAllocAligned(size, alignment, kAllocPlain));
}

void FreeData(uint8_t* data) {
  if (!data) return;
  if (BlockFreeHook)
    BlockFreeHook(data);
  else
    HeapFree(data, kAllocPlain);
}

}  // namespace

int32_t LookupChunkKind(const uint8_t tag[4]) {
  for (const auto& entry : files_data::kChunkKinds)
    if (std::memcmp(entry.tag, tag, 4) == 0) return entry.kind;
  return 0;
}

// Table bytes 40 42 81 02 (hex) give steps 0, 2 and 258, marking offsets 0, 8 and 1040. A step of
// 0 is accepted only for the first mark, which is how the word at offset 0 gets listed.
std::optional<uint32_t> ApplyBlockRelocations(const uint8_t* table, uint32_t size, uint32_t blockSize,
                                              uint32_t* out) {
  if (!table && size != 0) return std::nullopt;
  // 64 bits wide, because the longest form can move the cursor by nearly 2^32 bytes and a wrapped
  // cursor would pass the bounds check.
  uint64_t cursor = 0;
  uint32_t count = 0;
  uint32_t i = 0;
  while (i < size) {
    const uint8_t first = table[i];
    const uint32_t form = first >> 6;
    const uint32_t length = form == 0 ? 1 : form == 1 ? 1 : form == 2 ? 2 : 4;
    // Compared with the bytes remaining, as i + length could wrap for a huge size.
    if (length > size - i) return std::nullopt;  // an entry cut by the table's end
    uint64_t step = first & 0x3F;
    for (uint32_t k = 1; k < length; ++k) step = (step << 8) | table[i + k];
    i += length;
    if (form == 0) continue;
    // A step of 0 after the first mark would mark the same word again.
    if (step == 0 && count > 0) return std::nullopt;
    cursor += 4 * step;
    if (cursor + 4 > blockSize) return std::nullopt;
    if (out) out[count] = uint32_t(cursor);
    ++count;
  }
  return count;
}

RelocatableBlock* LoadRelocatableBlock(const uint8_t* base, uint32_t baseSize, int32_t* kindOut,
                                       uint32_t* relocSizeOut, uint32_t* offsetInOut, uint32_t alignment) {
  const ByteView container(base, baseSize);
  uint32_t offset = offsetInOut ? *offsetInOut : 0;
  std::optional<Chunk> data = ReadChunk(container, offset);
  while (data && data->kind == files_data::kChunkKindSkip) data = ReadChunk(container, data->End());
  if (!data) return nullptr;
  std::optional<Chunk> relocations = ReadChunk(container, data->End());
  if (!relocations || relocations->kind != files_data::kChunkKindRelocations) return nullptr;
  const uint8_t* table = base + relocations->offset + kChunkHeaderSize;
  // The table is checked before anything is allocated.
  std::optional<uint32_t> count =
      ApplyBlockRelocations(table, relocations->payloadSize, data->payloadSize, nullptr);
  if (!count) return nullptr;
  // The header and its word list share one allocation: three marked words add 12 bytes. The sum is
  // formed in 64 bits so that the limit check sees its true value before it is narrowed.
  const uint64_t headerBytes = sizeof(RelocatableBlock) + uint64_t(*count) * sizeof(uint32_t);
  if (headerBytes > 0xFFFFFFFFu) return nullptr;
  auto* block = static_cast<RelocatableBlock*>(AllocHeapBlock(uint32_t(headerBytes), kAllocPlain));
  if (!block) return nullptr;
  uint8_t* copy = AllocData(data->payloadSize, alignment);
  if (!copy) {
    // The header is already allocated here and must go back when the data copy fails.
    HeapFree(block, kAllocPlain);
    return nullptr;
  }
  std::memcpy(copy, base + data->offset + kChunkHeaderSize, data->payloadSize);
  auto* words = reinterpret_cast<uint32_t*>(block + 1);
  // Same table and block size as the counting pass, so it succeeds again and writes exactly the
  // counted number of offsets.
  ApplyBlockRelocations(table, relocations->payloadSize, data->payloadSize, words);
  *block = RelocatableBlock{copy, data->payloadSize, words, *count};
  // Out values are written only on success; after a failure the caller's offset still names the
  // place where reading began.
  if (kindOut) *kindOut = data->kind;
  if (relocSizeOut) *relocSizeOut = relocations->payloadSize;
  if (offsetInOut) *offsetInOut = relocations->End();
  return block;
}

void FreeRelocatableBlock(RelocatableBlock* block) {
  if (!block) return;
  // The data goes first, since its pointer is stored in the header freed next. The word list goes
  // with the header.
  FreeData(block->data);
  HeapFree(block, kAllocPlain);
}

ByteView RelocatableBlockBytes(const RelocatableBlock* block) {
  return block ? ByteView(block->data, block->size) : ByteView();
}

bool IsRelocatedWord(const RelocatableBlock* block, uint32_t wordOffset) {
  if (!block) return false;
  // Binary search needs ascending offsets, which the decoder guarantees by refusing zero steps
  // after the first mark. Offsets are multiples of 4, so asking for 6 finds nothing.
  return std::binary_search(block->relocatedWords, block->relocatedWords + block->relocatedCount, wordOffset);
}

std::optional<uint32_t> ResolveRelocatedWord(const RelocatableBlock* block, uint32_t wordOffset) {
  if (!IsRelocatedWord(block, wordOffset)) return std::nullopt;
  std::optional<uint32_t> target = RelocatableBlockBytes(block).BE32(wordOffset);
  // A target equal to the size is refused too: in a 64-byte block the last valid target is 63.
  if (!target || *target >= block->size) return std::nullopt;
  return target;
}

std::optional<ByteView> RelocatedView(const RelocatableBlock* block, uint32_t wordOffset, uint32_t count) {
  std::optional<uint32_t> target = ResolveRelocatedWord(block, wordOffset);
  if (!target) return std::nullopt;
  return RelocatableBlockBytes(block).Sub(*target, count);
}
