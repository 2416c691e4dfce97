#include "match/tasks/pad_conditions.h"

#include "match/pad/pad_commands.h"
#include "match/task_data.h"

int32_t PadCondition14(const TaskgPAD* pad) { return PadCommandPredicate(pad, 14); }
int32_t PadCondition15(const TaskgPAD* pad) { return PadCommandPredicate(pad, 15); }
int32_t PadCondition16(const TaskgPAD* pad) { return PadCommandPredicate(pad, 16); }
int32_t PadCondition17(const TaskgPAD* pad) { return PadCommandPredicate(pad, 17); }
int32_t PadCondition18(const TaskgPAD* pad) { return PadCommandPredicate(pad, 18); }
int32_t PadCondition19(const TaskgPAD* pad) { return PadCommandPredicate(pad, 19); }
int32_t PadCondition20(const TaskgPAD* pad) { return PadCommandPredicate(pad, 20); }
int32_t PadCondition21(const TaskgPAD* pad) { return PadCommandPredicate(pad, 21); }
int32_t PadCondition22(const TaskgPAD* pad) { return PadCommandPredicate(pad, 22); }
int32_t PadCondition23(const TaskgPAD* pad) { return PadCommandPredicate(pad, 23); }
int32_t PadCondition24(const TaskgPAD* pad) { return PadCommandPredicate(pad, 24); }
int32_t PadCondition25(const TaskgPAD* pad) { return PadCommandPredicate(pad, 25); }
int32_t PadCondition26(const TaskgPAD* pad) { return PadCommandPredicate(pad, 26); }
int32_t PadCondition27(const TaskgPAD* pad) { return PadCommandPredicate(pad, 27); }
int32_t PadCondition28(const TaskgPAD* pad) { return PadCommandPredicate(pad, 28); }
int32_t PadCondition29(const TaskgPAD* pad) { return PadCommandPredicate(pad, 29); }
int32_t PadCondition30(const TaskgPAD* pad) { return PadCommandPredicate(pad, 30); }
int32_t PadCondition31(const TaskgPAD* pad) { return PadCommandPredicate(pad, 31); }
int32_t PadCondition32(const TaskgPAD* pad) { return PadCommandPredicate(pad, 32); }
int32_t PadCondition33(const TaskgPAD* pad) { return PadCommandPredicate(pad, 33); }
int32_t PadCondition34(const TaskgPAD* pad) { return PadCommandPredicate(pad, 34); }
int32_t PadCondition35(const TaskgPAD* pad) { return PadCommandPredicate(pad, 35); }
int32_t PadCondition36(const TaskgPAD* pad) { return PadCommandPredicate(pad, 36); }
int32_t PadCondition37(const TaskgPAD* pad) { return PadCommandPredicate(pad, 37); }
int32_t PadCondition38(const TaskgPAD* pad) { return PadCommandPredicate(pad, 38); }
int32_t PadCondition39(const TaskgPAD* pad) { return PadCommandPredicate(pad, 39); }
int32_t PadCondition40(const TaskgPAD* pad) { return PadCommandPredicate(pad, 40); }
int32_t PadCondition41(const TaskgPAD* pad) { return PadCommandPredicate(pad, 41); }

const PadConditionRoutine kPadConditions[28] = {
    &PadCondition14, &PadCondition15, &PadCondition16, &PadCondition17, &PadCondition18, &PadCondition19,
    &PadCondition20, &PadCondition21, &PadCondition22, &PadCondition23, &PadCondition24, &PadCondition25,
    &PadCondition26, &PadCondition27, &PadCondition28, &PadCondition29, &PadCondition30, &PadCondition31,
    &PadCondition32, &PadCondition33, &PadCondition34, &PadCondition35, &PadCondition36, &PadCondition37,
    &PadCondition38, &PadCondition39, &PadCondition40, &PadCondition41,
};

namespace task_data {

const std::array<CcboCommandRow, kCcboCommandRows>& CcboCommandTable() {
  static const std::array<CcboCommandRow, kCcboCommandRows> rows = [] {
    std::array<CcboCommandRow, kCcboCommandRows> t{};
    for (uint32_t k = 0; k < kCcboCommandRows; ++k)
      t[k] = {kPadConditions[k], k % 7, kCcboStepWordBase + (k % 4), k, 0, k < 14 ? 0u : 1u};
    return t;
  }();
  return rows;
}

}  // namespace task_data
