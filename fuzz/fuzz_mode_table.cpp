// The two halves of the mode table (entries and rules) and the mode
// queries over them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/records/mode_table.h"
#include "engine/records/player_record_store.h"
#include "engine/records/stage_table.h"
#include "fuzz/fuzz_record_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureRecordStore();
  std::vector<uint8_t> image(data, data + size);
  // The same bytes as either half: each loader checks its own size.
  LoadModeEntries(ByteView(image.data(), image.size()));
  LoadModeRules(ByteView(image.data(), image.size()));
  for (int32_t mode = -1; mode <= 135; ++mode) {
    GetModeEntry(mode);
    GetModeRules(mode);
    GetModePositionCount(mode);
    GetModeStageRule(mode);
    GetModeFixedStage(mode);
    for (int32_t k = -1; k <= 6; ++k) {
      GetModeSideByte(mode, k);
      GetModeSlotWordByte(mode, k);
    }
    IsStageAllowedForMode(uint32_t(mode) & 0xFF, mode);
  }
  DestroyModeTable();
  return 0;
}
