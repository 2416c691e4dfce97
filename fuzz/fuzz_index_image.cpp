// The prebuilt index image read from a file, split into nodes, looked up.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/files/directory_index.h"
#include "engine/files/directory_index_loading.h"
#include "fuzz/fuzz_directory_index.h"
#include "fuzz/fuzz_heaps.h"
#include "fuzz/fuzz_support.h"

// Stores the input as a game file, loads it as a whole index image and, only when the load answers
// 0, sets the write end, builds the nodes and looks up fixed paths, ignoring the answers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  FuzzRoot();
  FuzzWriteGameFile("image.img", data, size);
  FuzzDirectoryIndex holder;
  DirectoryIndex& index = holder.index;
  // A refused image ends the run here, with no nodes built.
  if (DirectoryIndexLoadImage(&index, "game:\\image.img") == 0) {
    DirectoryIndexSetWriteEnd(&index);
    DirectoryIndexBuildNodes(&index, "game:\\");
    FileLocation loc;
    for (const char* path : {"ABCD/EFGH", "NUMS/0001", "DIRNAME1/FILENAME", "A/B/C/D"})
      DirectoryIndexFind(&index, path, &loc);
  }
  return 0;
}
