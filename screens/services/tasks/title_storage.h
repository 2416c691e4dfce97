// The title-storage block: the reply of the title-storage download, a
// header (record count, header word, version) and 32-byte records, all
// little-endian in the file; converted in place into native integers.
#pragma once

#include <cstddef>
#include <cstdint>

// Converts one record in place: its 32-bit word at 0 and fourteen 16-bit
// words at 4..30.
void ConvertTitleStorageRecord(uint8_t* record);
// Converts a block of `size` bytes in place: the header, then the records
// it counts. Answers false (converting nothing) when the block is shorter
// than its header and the records it counts, or counts more than the image
// holds.
bool ConvertTitleStorageBlock(uint8_t* block, size_t size);
// Whether a reply of `size` bytes holds its header and every record it counts.
bool TitleStorageBlockComplete(const uint8_t* block, size_t size);
// Names a reply of the title's file `file` that is not its block, in a
// warning: what the player then misses is otherwise silent.
void WarnOfAnIncompleteTitleStorageBlock(const char16_t* file, size_t size);
