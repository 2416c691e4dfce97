// The pad condition forwarders: one routine per pad command id 14..41
// (`PadCondition<id>`), each answering the pad command predicate of its
// command for the pad task (match/pad/pad_commands.h). The game data's
// routine tables (the 'CCBO' command table, match/task_data.h) name them.
#pragma once

#include <array>
#include <cstdint>

#include "match/pad/pad_commands.h"

class TaskgPAD;

inline constexpr uint32_t kFirstPadConditionCommand = 14;
inline constexpr uint32_t kPadConditionCount = 28;

template <uint32_t kCommand>
int32_t PadCondition(const TaskgPAD* pad) {
  static_assert(kCommand >= kFirstPadConditionCommand &&
                kCommand < kFirstPadConditionCommand + kPadConditionCount);
  return PadCommandPredicate(pad, kCommand);
}

// The forwarders in command order (entry k is command 14 + k).
using PadConditionRoutine = int32_t (*)(const TaskgPAD* pad);
extern const std::array<PadConditionRoutine, kPadConditionCount> kPadConditions;
