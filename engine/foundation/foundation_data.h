// Values of the game data used by the foundation helpers. Chosen once here;
// tests read them from here.
#pragma once

#include <cstdint>

// TableA labels: the entry's name text, with added texts put in front.
inline constexpr char kTableALabelFormat[] = "%s";
inline constexpr char kTableAAppendFormat[] = "%s %s";  // added text first, label so far second
inline constexpr uint32_t kTableAFlaggedActionTextId = 25075;
inline constexpr uint32_t kTableALabelFlagTextId = 25074;
