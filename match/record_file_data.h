// Values of the match scene that live in the game's data image, chosen here.
#pragma once

#include <cstdint>

namespace match_data {
// Data-file name of an id's variant, as the directory index names files
// (DIR/NAME): the record files' directory, then the hundreds and the
// two-digit remainder as one name of five digits.
inline constexpr const char* kIdFileNameFormat = "RECS/%03u%02u";
// An id at or above this number never uses an alternate record's files.
inline constexpr uint32_t kAlternateIdLimit = 22500;
// Alternates chain; a chain longer than the id space is a loop in the data.
inline constexpr int kMaxAlternateDepth = 225;
}  // namespace match_data
