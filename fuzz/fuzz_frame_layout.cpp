// Nine-part frame layout tables of the 2D asset data: every whole record
// read builds a frame whose parts come only from the pages given, and the
// layout of any record's frame runs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "render/resources/handle_table.h"
#include "render/views/material.h"
#include "ui/text/nine_part_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  FuzzEnsureHeaps();
  SetThreadHeap(1);
  std::vector<FrameLayoutRecord> records(8);
  const uint32_t n = ReadFrameLayoutTable(data, uint32_t(size), records.data(), uint32_t(records.size()));
  if (n > records.size() || n > size / kFrameLayoutRecordBytes) __builtin_trap();
  const HandleRef pages[3] = {{0x10001u, nullptr}, {0x30002u, nullptr}, {0, nullptr}};
  for (uint32_t i = 0; i <= n; ++i) {
    NinePartFrame frame(int32_t(i), pages, 3, records.data(), n);
    frame.width = 100;
    frame.height = 50;
    frame.anchorMode = int32_t(i % 6);
    frame.mirrorFlag = int32_t(i & 1);
    NinePartFrameLayout(&frame);
  }
  return 0;
}
