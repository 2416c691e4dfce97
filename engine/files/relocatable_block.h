// Relocatable data blocks: a data block whose internal links are byte
// offsets from its start, stored in a chunked container beside a relocation
// table that lists the words holding those links. LoadRelocatableBlock
// copies the data chunk into an aligned block of its own and turns the
// relocation table into a side table of the linked words' offsets; the words
// keep their offsets (no address is written into the data), and readers
// follow a link through ResolveRelocatedWord or RelocatedView, which check
// that the word is listed and that its target lies inside the block.
//
// Container, big-endian: chunks of {4-character tag, u32 payload size,
// payload}, one after the other. A tag's kind comes from files_data::
// kChunkKinds (an unlisted tag has kind 0): kind -1 chunks are skipped,
// kind 1 is a relocation table, any other kind is a data chunk. A data chunk
// must be followed directly by its relocation chunk.
//
// Relocation table: entries that move a cursor through the block in 4-byte
// steps and mark the word at the cursor after each move; the top two bits
// of the first byte give the form: 00 skip this byte; 01 step = low 6 bits;
// 10 step = low 6 bits x 256 + next byte; 11 step = low 6 bits x 2^24 + the
// next three bytes (big-endian). The cursor starts at the block's start.
//
// The container comes from outside: every chunk must lie inside it, every
// marked word inside the block, and no word may be marked twice (a word
// relocated twice never held a valid link). A container that breaks any of
// this, or a block that cannot be allocated, gives null.
#pragma once

#include <cstdint>
#include <optional>

#include "base/blob.h"

struct RelocatableBlock {
  uint8_t* data;  // the copy of the data chunk, aligned as asked
  uint32_t size;
  const uint32_t* relocatedWords;  // ascending byte offsets of the words that hold links
  uint32_t relocatedCount;
};

// Optional allocator of the data copies (null: the current engine heap).
// The block header and its side table always come from the current heap.
using BlockAllocFunction = void* (*)(uint32_t size, uint32_t alignment);
using BlockFreeFunction = void (*)(void* data);
extern BlockAllocFunction BlockAllocHook;
extern BlockFreeFunction BlockFreeHook;

// The kind of a chunk tag (0 for a tag not in the table).
int32_t LookupChunkKind(const uint8_t tag[4]);

// Reads the container of size bytes at base from the offset *offsetInOut
// holds (0 without one). On success each out pointer that is not null
// receives the data chunk's kind, the relocation chunk's payload size and
// the offset just past the relocation chunk (where a next block begins).
RelocatableBlock* LoadRelocatableBlock(const uint8_t* base, uint32_t baseSize, int32_t* kindOut,
                                       uint32_t* relocSizeOut, uint32_t* offsetInOut, uint32_t alignment);
// Frees a block of LoadRelocatableBlock; null is ignored.
void FreeRelocatableBlock(RelocatableBlock* block);
// The number of words a relocation table of size bytes marks in a block of
// blockSize bytes, or nothing when the table is malformed; with a non-null
// out, their offsets are written there in order.
std::optional<uint32_t> ApplyBlockRelocations(const uint8_t* table, uint32_t size, uint32_t blockSize,
                                              uint32_t* out);

// The block's bytes.
ByteView RelocatableBlockBytes(const RelocatableBlock* block);
bool IsRelocatedWord(const RelocatableBlock* block, uint32_t wordOffset);
// The offset inside the block that the listed word at wordOffset links to;
// nothing for a word that is not listed or a link outside the block.
std::optional<uint32_t> ResolveRelocatedWord(const RelocatableBlock* block, uint32_t wordOffset);
// count bytes at the target of the listed word at wordOffset, when they lie
// inside the block.
std::optional<ByteView> RelocatedView(const RelocatableBlock* block, uint32_t wordOffset, uint32_t count);
