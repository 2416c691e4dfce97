#include <algorithm>
#include <array>
#include <iterator>

#include "match/motion/stage/task_auem.h"
#include "match/steps/match_step_data.h"
#include "tools/fixtures/reaction_pack_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

// A record over fighter ids [first, last] that every candidate group takes.
fixtures::ReactionRangeSpec EveryGroupReacts(uint32_t first, uint32_t last) {
  fixtures::ReactionRangeSpec record;
  record.firstId = int16_t(first);
  record.lastId = int16_t(last);
  record.percentA = kSampleReactionShare;
  record.chance.fill(kSampleReactionShare);
  return record;
}

}  // namespace

std::vector<std::vector<uint8_t>> SampleFigureReactionTables() {
  std::array<std::array<int8_t, kAuemKinds>, kAuemCountSets> countSets{};
  std::copy(std::begin(kSampleReactionKindCounts), std::end(kSampleReactionKindCounts), countSets[0].begin());
  std::vector<std::vector<uint8_t>> tables = {fixtures::WriteReactionSettings(countSets)};
  // The introduction's motions of the two fighters (fighter 0 is the one
  // the figures answer).
  tables.push_back(fixtures::WriteReactionRangeTable({EveryGroupReacts(kIntroSoloBase, kIntroSoloBase + 1)}));
  tables.push_back(fixtures::WriteReactionRangeTable({EveryGroupReacts(kIntroPairBase, kIntroPairBase + 1)}));
  for (int32_t k = 2; k < kAuemRangeTables; ++k) tables.push_back(fixtures::WriteReactionRangeTable({}));
  return tables;
}

}  // namespace sample_data
