// Who controls the two fighters in the suites of the screens that go on by
// themselves only in a match no pad controls (the automatic match).
#pragma once

#include <cstdint>

struct UnattendedCase {
  const char* name;
  uint32_t computer[2];  // each fighter's computerControlled word
  bool goesOn;           // the screen goes on by itself
};

inline constexpr UnattendedCase kUnattendedCases[] = {{"both fighters the computer's", {1, 1}, true},
                                                      {"fighter 0 a player's", {0, 1}, false},
                                                      {"fighter 1 a player's", {1, 0}, false}};
