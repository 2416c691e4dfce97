// The 'ATTS' record dispatcher on a 'MotS' task's event stream: byte 0 the
// filter code (255: any), byte 1 the owner's current layer, 256 bytes of
// record lengths, then the stream, scanned record by record as the 'MotS'
// scan does.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/thread_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "match/motion/task_atts.h"
#include "match/motion/task_mots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  if (size < 258 || size > (1u << 16)) return 0;
  const int32_t filter = data[0] == 255 ? -1 : int32_t(data[0]);
  std::vector<uint8_t> lengths(data + 2, data + 258);
  std::vector<uint8_t> stream(data + 258, data + size);
  TaskMotS* owner = new TaskMotS(nullptr, 0);
  owner->eventChannel = int32_t(int8_t(data[1]));
  TaskATTS* atts = new TaskATTS(owner);
  const uint8_t* p = stream.data();
  int32_t remaining = int32_t(stream.size());
  (void)atts->ProcessRecordStream(remaining, p, lengths.data(), filter);
  while (remaining > 0) {
    const int32_t n = lengths[*p];
    if (n == 0 || n > remaining) break;
    if (atts->ProcessRecordStream(remaining, p, lengths.data(), -1) == 0) break;
    p += n;
    remaining -= n;
  }
  delete atts;
  delete owner;
  return 0;
}
