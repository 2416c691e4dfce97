// The file service's preloaded files: whole files whose contents the
// service already holds under their names, so that a loader can take them
// at once instead of starting a background read.
//
// An entry is a heap object whose first virtual operation is its deleting
// destructor; it owns its data block (an engine heap block) and frees it
// when it goes. Deleting an entry also takes it out of the registry. The
// registry is shared by every thread: registration, lookup and deletion
// are serialised by its lock. An entry found by one thread belongs to the
// one that deletes it: a caller that takes an entry deletes it once it has
// read the data, and nobody else deletes that entry.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class PreloadedFile {
 public:
  PreloadedFile(const char* name, uint8_t* data, uint32_t size);
  // Frees the data block and leaves the registry.
  virtual ~PreloadedFile();
  PreloadedFile(const PreloadedFile&) = delete;
  PreloadedFile& operator=(const PreloadedFile&) = delete;

  uint8_t* data;
  uint32_t size;
  std::atomic<uint32_t> loaded{0};  // 1 once the contents are complete
  std::string name;
};

// Registers `data` (size bytes, a block of the engine heaps, or null for an
// empty file) under `name` as a loaded entry; the entry takes the block.
// Answers the entry, or null (the caller keeps the block) for a null or
// empty name, a name already registered, or when no entry can be allocated.
PreloadedFile* RegisterPreloadedFile(const char* name, uint8_t* data, uint32_t size);
// The entry registered under the name (names compare byte for byte), or null.
PreloadedFile* FindPreloadedFile(const char* name);
// The loaded word of the entry of that name, or 0 when there is none.
uint32_t PreloadedFileReady(const char* name);
// The deleting destructor: destroys the entry (leaving the registry and
// freeing its data) and, when bit 0 of flags is set, frees the entry's
// block. Null does nothing. Answers the entry's address.
PreloadedFile* DeletePreloadedFile(PreloadedFile* entry, uint32_t flags);
// Deletes every entry (flags 1); for the file service's shutdown and tests.
void DeleteAllPreloadedFiles();
