// The directory index the index targets read into: over a 64 KiB buffer of
// its own, made empty and destroyed with the holder.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/files/directory_index.h"

struct FuzzDirectoryIndex {
  FuzzDirectoryIndex() { DirectoryIndexInit(&index, {buffer.data(), uint32_t(buffer.size()), 8, 0}); }
  ~FuzzDirectoryIndex() { DirectoryIndexDestroy(&index); }
  FuzzDirectoryIndex(const FuzzDirectoryIndex&) = delete;
  FuzzDirectoryIndex& operator=(const FuzzDirectoryIndex&) = delete;

  std::vector<uint8_t> buffer = std::vector<uint8_t>(65536);
  DirectoryIndex index;
};
