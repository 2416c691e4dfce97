// A mode table for a test in its own storage, in place of a loaded one:
// every entry zero until the test sets one; the table before it comes back
// when the scope ends.
#pragma once

#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "engine/records/mode_table.h"

class ModeTableScope {
 public:
  ModeTableScope() : saved_(gModeTable), table_(ModeTableLayout::kSize) { gModeTable = table_.data(); }
  ~ModeTableScope() { gModeTable = saved_; }
  ModeTableScope(const ModeTableScope&) = delete;
  ModeTableScope& operator=(const ModeTableScope&) = delete;

  // The count the mode entry `index` carries (its 16-bit word).
  void SetEntryCount(int32_t index, uint16_t count) {
    StoreBE16(GetModeEntry(index) + ModeEntryLayout::kPositionCount, count);
  }

 private:
  uint8_t* saved_;
  std::vector<uint8_t> table_;
};
