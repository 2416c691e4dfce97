// A state or mode table file of the 'HMCl' machines: whatever the bytes,
// the data handler keeps whole records only, inside the block it owns, and
// a lookup of any id answers 0 or 1 with a record whose id is that id.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_heaps.h"
#include "screens/manager/states/hmcl_state_table.h"

namespace {

void Check(HmclMachineResource* table, const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  table->OnData(bytes.empty() ? nullptr : bytes.data(), uint32_t(size));
  if (table->recordCount < 0 ||
      uint64_t(table->recordCount) * table->layout.recordBytes > uint64_t(table->dataSize))
    __builtin_trap();
  if (table->recordCount > 0 && table->records == nullptr) __builtin_trap();
  std::vector<uint8_t> out(table->layout.recordBytes);
  for (int32_t r = 0; r < table->recordCount && r < 64; ++r) {
    const uint8_t* key = table->records + uint32_t(r) * table->layout.recordBytes + table->layout.keyOffset;
    const int32_t id = key[0] << 8 | key[1];
    if (FindHmclMachineRecord(table, id, out.data()) != 1) __builtin_trap();
    if (out[table->layout.keyOffset] != key[0] || out[table->layout.keyOffset + 1] != key[1])
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  HmclStateTable state;
  HmclModeTable mode;
  Check(&state, data, size);
  Check(&mode, data, size);
  return 0;
}
