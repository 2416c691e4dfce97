// Values of the fighters' condition ('CHP ') and its hit tables that live in
// the title's data image, chosen here with their reasons; tests read them
// from this header.
#pragma once

#include <array>
#include <cstdint>

// The two part-mask tables, one 32-bit mask per area code: codes 0..11 name
// one body part each (one bit per part), every other code none.
inline constexpr std::array<uint32_t, 256> MakePartMaskTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t code = 0; code < 12; ++code) table[code] = 1u << code;
  return table;
}
inline constexpr std::array<uint32_t, 256> kPartMaskTableA = MakePartMaskTable();
inline constexpr std::array<uint32_t, 256> kPartMaskTableB = MakePartMaskTable();

// The grade thresholds t0, t1, t2 of a hit amount: below t0 a hit is
// special, from t1 it takes the 10 block, from t2 the 20 block.
inline constexpr float kGradeThresholdsA[3] = {10.0f, 40.0f, 80.0f};
