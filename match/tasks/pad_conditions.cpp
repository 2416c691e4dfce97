/*
 * Turns pad command ids into a table of plain function pointers, then builds the command rows on
 * top of it, one condition per row.
 */
#include "match/tasks/pad_conditions.h"

#include <utility>

#include "match/pad/pad_commands.h"
#include "match/task_data.h"

namespace {

template <uint32_t... kOffsets>
constexpr std::array<PadConditionRoutine, sizeof...(kOffsets)> MakePadConditions(
    std::integer_sequence<uint32_t, kOffsets...>) {
  // Offsets 0 to 27 expand to commands 14 to 41, so entry 0 tests command 14.
  return {&PadCondition<kFirstPadConditionCommand + kOffsets>...};
}

}  // namespace

const std::array<PadConditionRoutine, kPadConditionCount> kPadConditions =
    MakePadConditions(std::make_integer_sequence<uint32_t, kPadConditionCount>());

namespace task_data {

const std::array<CcboCommandRow, kCcboCommandRows>& CcboCommandTable() {
  static const std::array<CcboCommandRow, kCcboCommandRows> rows = [] {
    std::array<CcboCommandRow, kCcboCommandRows> t{};
    // The row number indexes kPadConditions directly, so kCcboCommandRows must not exceed
    // kPadConditionCount.
    for (uint32_t k = 0; k < kCcboCommandRows; ++k)
      t[k] = {kPadConditions[k],
              k % kCcboArmCodes,
              kCcboStepWordBase + (k % kCcboFollowUpEntries),
              k,
              0,
              k < kCcboPlainRows ? kCcboPlainRequest : kCcboStanceRequest};
    return t;
  }();
  return rows;
}

}  // namespace task_data
