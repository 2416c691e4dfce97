// Index files (header length field and little-endian records) appended to
// the directory index, then looked up.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/files/directory_index.h"
#include "engine/files/directory_index_loading.h"
#include "fuzz/fuzz_directory_index.h"
#include "fuzz/fuzz_heaps.h"

// Loads the same bytes under two archive names into one index, so the second load meets records
// already there, then looks up fixed paths and one from the input; the answers are ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  // Input past 14336 bytes is dropped, and a shorter one leaves zeros behind it.
  std::vector<uint8_t> file(7 * 2048, 0);
  std::memcpy(file.data(), data, std::min(size, file.size()));
  FuzzDirectoryIndex holder;
  DirectoryIndex& index = holder.index;
  DirectoryIndexLoadFile(&index, "game:\\fuzz0.arc", file.data());
  DirectoryIndexLoadFile(&index, "game:\\fuzz1.arc", file.data());
  FileLocation loc;
  for (const char* path : {"ABCD/EFGH", "/A/B/C", "NUMS/00ab", "DIRNAME1/FILENAME", "x/y"})
    DirectoryIndexFind(&index, path, &loc);
  if (size > 16) {
    // The 17th byte stays zero and ends the path.
    char path[17] = {};
    std::memcpy(path, data + size - 16, 16);
    DirectoryIndexFind(&index, path, &loc);
  }
  return 0;
}
