// Recipes of written motion banks for the suites: a motion's entry, script
// records, and two-motion banks whose actors play the script headers of a
// motion's frames.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "match/match_scene_data.h"
#include "match/motion/motion_data.h"
#include "tools/fixtures/motion_bank_writer.h"

namespace motion_test {

// A motion's entry: its id, state bytes a and b, frame count and the blocks
// of the frames that have one.
inline fixtures::MotionSpec BankMotion(uint16_t id, uint8_t a, uint8_t b, int32_t frames,
                                       std::map<int32_t, std::vector<uint8_t>> blocks = {},
                                       bool noStream = false) {
  return {.id = id, .a = a, .b = b, .frameCount = frames, .noStream = noStream, .blocks = std::move(blocks)};
}

// One script record: the op, then its operands, zero-filled (or cut) to the
// op's record length.
inline std::vector<uint8_t> ScriptRecord(uint8_t op, std::vector<uint8_t> operands) {
  operands.resize(kS4atRecordLengths[op] > 0 ? kS4atRecordLengths[op] - 1 : 0, 0);
  operands.insert(operands.begin(), op);
  return operands;
}

// A bank of two motions of `frames` still frames each: `scriptedId`, whose
// frame f carries the script header header(f) (none where it is empty), and
// `plainId`, with no headers.
inline std::vector<uint8_t> ScriptedPairBank(uint16_t scriptedId, uint16_t plainId, int frames,
                                             const std::function<std::vector<uint8_t>(int)>& header) {
  // The motion holder's kinds after its set-up in mode 1: compact kinds
  // widened, the ankles free.
  std::vector<uint8_t> kinds(std::begin(kJointKindTable), std::end(kJointKindTable));
  for (uint8_t& k : kinds) k = k == 10 ? 2 : k == 14 ? 6 : k;
  kinds[15] = kinds[19] = 23;
  fixtures::MotionBankSpec recipe;
  recipe.lengthTable.assign(kS4atRecordLengths.begin(), kS4atRecordLengths.end());
  const std::vector<fixtures::JointAngles> keys(21, fixtures::JointAngles{0, 0, 0});
  fixtures::MotionSpec a;
  a.id = scriptedId;
  a.frameCount = frames;
  for (int f = 0; f < frames; ++f) {
    fixtures::MotionStepWriter w(kinds);
    const std::vector<uint8_t> records = header(f);
    if (!records.empty()) w.ScriptHeader(records);
    a.blocks[f] = w.PoseShort(1, 0, 0, 0, keys).bytes();
  }
  fixtures::MotionSpec b = a;
  b.id = plainId;
  b.blocks.clear();
  for (int f = 0; f < frames; ++f)
    b.blocks[f] = fixtures::MotionStepWriter(kinds).PoseShort(1, 0, 0, 0, keys).bytes();
  recipe.motions = {a, b};
  return fixtures::WriteMotionBank(recipe);
}

}  // namespace motion_test
