// The 'CMOL' data resource: the input is the delivered file (a pack whose
// entry 0 should be a motion bank), handed to the light-set registry.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_heaps.h"
#include "match/light_set_registry.h"
#include "match/motion/presented/cmol_data_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  // An exact copy, so that a read past the file shows.
  std::vector<uint8_t> file(data, data + size);
  if (gLightSetRegistry == nullptr) CreateLightSetRegistry();
  {
    CmolDataResource handle;
    handle.OnData(file.data(), uint32_t(file.size()));
  }
  return 0;
}
