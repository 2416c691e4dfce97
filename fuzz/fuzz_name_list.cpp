// The list file that names the index files.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/files/directory_index.h"
#include "engine/files/directory_index_loading.h"
#include "fuzz/fuzz_directory_index.h"
#include "fuzz/fuzz_heaps.h"
#include "fuzz/fuzz_support.h"

// Writes the input out as a list file, reads it back, and loads what it names once the list's
// bounds hold.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  FuzzRoot();
  FuzzWriteGameFile("names.lst", data, size);
  FuzzDirectoryIndex holder;
  DirectoryIndex& index = holder.index;
  DirectoryIndexReadNameList(&index, "game:\\names.lst");
  if (index.nameList) {
    if (index.nameList->count > 512) __builtin_trap();
    // A result of 64 means no terminator within 64 bytes, so 63 characters is the longest name
    // that passes.
    for (uint32_t i = 0; i < index.nameList->count; ++i)
      if (strnlen(index.nameList->names[i], 64) == 64) __builtin_trap();
    DirectoryIndexLoadListed(&index, "game:\\");
  }
  DirectoryIndexFreeNameList(&index);
  return 0;
}
