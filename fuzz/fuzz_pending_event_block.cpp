// The pending event block, played at the 50 Hz rate. First byte: bit 0
// compact encoding, bit 1 mirror, bits 2-3 the duration factor - 1, bits 4-7
// the frame; the rest is the block. The holder then hands the pending keys
// over.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_motion.h"
#include "match/motion/motion_stream.h"
#include "render/display_timing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzMotionRig& rig = FuzzMotionRig::Get();
  SetFrameRateConstants(50);
  rig.modt->streamMode = data[0] & 1;
  rig.owner.requestFlag = (data[0] >> 1) & 1;
  const std::vector<uint8_t> block(data + 1, data + size);
  PlayPendingEventBlock(rig.modt, block.data(), uint32_t(block.size()), data[0] >> 4, -1,
                        ((data[0] >> 2) & 3) + 1);
  UpdateTaskMoHo(rig.moho);
  UpdateTaskMoHo(rig.moho);
  return 0;
}
