// Values of the match scene that live in the game's data image, chosen here.
#pragma once

#include <cstdint>

namespace match_data {
// Data-file name of an id's variant: hundreds, then the two-digit remainder.
inline constexpr const char* kIdFileNameFormat = "id%03u%02u.pak";
// An id at or above this number never uses an alternate record's files.
inline constexpr uint32_t kAlternateIdLimit = 22500;
// Alternates chain; a chain longer than the id space is a loop in the data.
inline constexpr int kMaxAlternateDepth = 225;
}  // namespace match_data
