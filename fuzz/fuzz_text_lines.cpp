// The stage loader's text data through the line reader: every line's
// fields read as texts, integers and floats.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/thread_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "match/tasks/text_table_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  if (size > (1u << 20)) return 0;  // keep each run small
  std::vector<uint8_t> text(data, data + size);
  TextTableReader* reader = new TextTableReader;
  ConstructTextTableReader(reader, text.data(), uint32_t(text.size()), 100);
  for (int32_t count = ReadTextTableLine(reader); count >= 0; count = ReadTextTableLine(reader)) {
    for (int32_t n = 0; n <= count; ++n) {
      (void)GetTextField(reader, n);
      (void)GetTextFieldInt(reader, n);
      (void)GetTextFieldFloat(reader, n);
    }
  }
  DestroyTextTableReader(reader);
  delete reader;
  return 0;
}
