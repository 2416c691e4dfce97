// The stage table of the record store and the stage queries over it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/records/stage_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> image(data, data + size);
  LoadStageTable(ByteView(image.data(), image.size()));
  int32_t n = StageCount();
  for (uint32_t position = 0; position < 40; ++position) StageCodeAtPosition(position);
  for (uint32_t code = 0; code < 256; ++code) {
    if (FindStage(code)) {
      GetStagePropertyA(code);
      GetStagePropertyB(code);
      GetStagePropertyC(code);
    }
  }
  (void)n;
  LoadStageTable(ByteView());
  return 0;
}
