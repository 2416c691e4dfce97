// Bit-packed motion frames. First five bytes: translation, rotation and
// narrow widths A and B, then flags (bit 0 omit the neck joint, bit 1 mirror);
// the rest is the step.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_motion.h"
#include "match/motion/motion_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  FuzzMotionRig& rig = FuzzMotionRig::Get();
  rig.modt->streamMode = 1;
  rig.modt->translationBits = data[0] % 24;
  rig.modt->rotationBits = data[1] % 24;
  rig.modt->narrowBitsA = data[2] % 24;
  rig.modt->narrowBitsB = data[3] % 24;
  rig.modt->omitNeckJoint = data[4] & 1;
  rig.owner.requestFlag = (data[4] >> 1) & 1;
  const std::vector<uint8_t> step(data + 5, data + size);
  DecodeMotionStep(rig.modt, step.data(), uint32_t(step.size()), 4, -1, 1);
  UpdateTaskMoHo(rig.moho);
  return 0;
}
