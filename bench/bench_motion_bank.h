// The bank the motion benchmarks step through: motion 2300 of 1000 frames,
// a short pose of the 21 joints every second frame, each pose after the
// script's header where a script is given (the bank then carries the
// script records' lengths).
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "match/match_scene_data.h"
#include "match/motion/motion_data.h"
#include "tools/fixtures/motion_bank_writer.h"

namespace bench_support {

inline std::vector<uint8_t> BenchMotionBank(const std::vector<uint8_t>& script = {}) {
  std::vector<uint8_t> kinds(std::begin(kJointKindTable), std::end(kJointKindTable));
  for (uint8_t& k : kinds) k = k == 10 ? 2 : k == 14 ? 6 : k;
  kinds[15] = kinds[19] = 23;
  fixtures::MotionBankSpec recipe;
  fixtures::MotionSpec motion;
  motion.id = 2300;
  motion.frameCount = 1000;
  for (int f = 0; f < 1000; f += 2) {
    std::vector<fixtures::JointAngles> keys;
    for (int j = 0; j < 21; ++j) keys.push_back({uint16_t(f * 64 + j), uint16_t(f * 32), uint16_t(j * 128)});
    fixtures::MotionStepWriter step(kinds);
    if (!script.empty()) step.ScriptHeader(script);
    motion.blocks[f] = step.PoseShort(1, int16_t(f), 0, 0, keys).bytes();
  }
  recipe.motions = {motion};
  if (!script.empty()) recipe.lengthTable.assign(kS4atRecordLengths.begin(), kS4atRecordLengths.end());
  return fixtures::WriteMotionBank(recipe);
}

}  // namespace bench_support
