// A byte-coded motion step (60 Hz decoder). First byte: bit 0 mirror,
// bits 1-3 a fixed count (7 = none), bits 4-7 the motion frame; the rest is
// the step.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_motion.h"
#include "match/motion/motion_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzMotionRig& rig = FuzzMotionRig::Get();
  rig.owner.requestFlag = data[0] & 1;
  const int32_t fixedCount = ((data[0] >> 1) & 7) == 7 ? -1 : (data[0] >> 1) & 7;
  const std::vector<uint8_t> step(data + 1, data + size);
  DecodeMotionStep(rig.modt, step.data(), uint32_t(step.size()), data[0] >> 4, fixedCount, 1);
  UpdateTaskMoHo(rig.moho);
  return 0;
}
