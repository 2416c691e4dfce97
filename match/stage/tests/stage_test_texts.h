// A text bank registry that holds no text, for the stage tests: with it the
// text manager is there, which the bout's display step waits for.
#pragma once

#include <cstdint>

#include "engine/text/text_table.h"

namespace stage_test {

class NoTexts final : public RecordBlockRegistry {
 public:
  const char* FindByKey(int32_t, uint32_t) override { return nullptr; }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return kNoTextAttribute; }
};

}  // namespace stage_test
