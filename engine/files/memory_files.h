// Files held in memory: a block of bytes registered under a path, so that
// the rest of the game opens it through the file service like any file on
// the disc (content packages bring their game data this way). Registrations
// are numbered from 1 in the order they are made; a run of them is removed
// by its first and last id.
#pragma once

#include <cstdint>

struct MemoryFileView {
  const uint8_t* data = nullptr;
  uint32_t length = 0;
};

// Registers `length` bytes at `data` (not copied: they must outlive the
// registration) under `path`; the file-system core argument is the caller's
// and unused. The registration id (non-zero), or 0 for a null or empty path
// or when no room is left. A later registration of a path hides an earlier one.
uint32_t RegisterMemoryFile(void* fileSystemCore, const uint8_t* data, uint32_t length, const char* path);
// Removes the registrations with ids from firstId through lastId.
void UnregisterMemoryFiles(uint32_t lastId, uint32_t firstId);
// 1 and the bytes when a file is registered under `path` (case-insensitive,
// '/' and '\\' alike), else 0.
uint32_t FindMemoryFile(const char* path, MemoryFileView* view);
// The number of registrations held.
uint32_t MemoryFileCount();
