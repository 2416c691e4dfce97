// Values of the per-actor tasks that live in the game's data image: the
// 'CCBO' command table and the tasks' tuning constants. Each value is
// chosen here with a one-line reason.
#pragma once

#include <array>
#include <cstdint>

class TaskgPAD;

namespace task_data {

// One row of the 'CCBO' command table: its pad predicate, the next code it
// arms, the step word (the 'CPRO' entry whose value is the follow-up's
// action id), the follow-up's two keys and the request code it answers.
struct CcboCommandRow {
  int32_t (*predicate)(const TaskgPAD* pad);
  uint32_t nextCode;
  uint32_t stepWord;
  uint32_t keyA;
  uint32_t keyB;
  uint32_t requestCode;
};
inline constexpr uint32_t kCcboCommandRows = 28;
// The next code of an idle window (given).
inline constexpr uint32_t kCcboIdleNextCode = 28;
// The frames the arming threshold leads the start frame by (given).
inline constexpr int32_t kCcboLeadFrames = 15;
// A window whose record holds 0 frames (given).
inline constexpr int32_t kCcboNoFrame = 255;
// The weight the follow-up's motion decision is posted with: a full blend.
inline constexpr float kCcboDecisionWeight = 1.0f;

// The rows (in task_data.cpp beside the pad conditions they name): row k
// answers pad condition 14 + k; rows 0..13 answer request code 0 (the plain
// follow-ups), rows 14..27 code 1 (those of a stance: the task drops the
// code once neither stance command 51 nor 52 is held); the
// next code is k mod 7, the step word the 'CPRO' entry 8 + (k mod 4), the
// keys k and 0.
const std::array<CcboCommandRow, kCcboCommandRows>& CcboCommandTable();

}  // namespace task_data
