// An owner pack of a preview scene: whatever the bytes, each routine is
// called at most once, with a payload inside the entry it came from, and
// the temporary blocks all go back to the last heap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "screens/manager/states/owner_pack_loader.h"

namespace {

struct Owner {
  int calls = 0;
  uint64_t bytes = 0;
};

void Take(void* o, uint32_t, const uint8_t* payload, uint32_t size) {
  auto* owner = static_cast<Owner*>(o);
  ++owner->calls;
  for (uint32_t i = 0; i < size; ++i) owner->bytes += payload[i];  // every payload byte is readable
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> bytes(data, data + size);
  const uint8_t* file = bytes.empty() ? nullptr : bytes.data();
  const uint32_t before = FuzzHeapFreeBytes(LastHeapIndex());
  Owner mmps, mmmn;
  UnpackTaggedEntry(&mmps, file, uint32_t(size), kOwnerPackMmpsKey, kOwnerPackMmpsTag, &Take);
  UnpackTaggedEntry(&mmmn, file, uint32_t(size), kOwnerPackMmmnKey, kOwnerPackMmmnTag, &Take);
  if (mmps.calls > 1 || mmmn.calls > 1) __builtin_trap();
  if (FuzzHeapFreeBytes(LastHeapIndex()) != before) __builtin_trap();
  return 0;
}
