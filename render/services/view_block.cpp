#include "render/services/view_block.h"

#include <bit>

#include "engine/math/math_data.h"
#include "render/views/display_mode_object.h"

const uint32_t kDisplayModeDefaultWords[8] = {std::bit_cast<uint32_t>(kMatrixOne),
                                              std::bit_cast<uint32_t>(kMatrixOne),
                                              std::bit_cast<uint32_t>(kMatrixZero),
                                              std::bit_cast<uint32_t>(kMatrixZero),
                                              0,
                                              0,
                                              0,
                                              0};

void CopyViewBlock(uint32_t* destination) {
  DisplayModeObject* mode = gDisplayModeObject;
  if (mode == nullptr || destination == nullptr) return;
  Copy32Bytes(destination, mode);
  Copy32Bytes(mode, kDisplayModeDefaultWords);
}
