/*
 * Hands out aligned blocks from the C heap; a zero size gives null, and FilesFree accepts null.
 */
#include "engine/files/files_memory.h"

#include <cstdlib>

void* FilesAlloc(size_t size, size_t alignment) {
  if (size == 0) return nullptr;
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 take 128.
  size_t rounded = (size + alignment - 1) / alignment * alignment;
  return std::aligned_alloc(alignment, rounded);
}

void FilesFree(void* block) { std::free(block); }
