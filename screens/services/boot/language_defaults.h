// The text language chosen at boot: the region override first, then the
// console's user language (or, without one, the console region) when the
// language table offers it.
#pragma once

#include <cstdint>

// Selects on the published language table; nothing without it.
void ApplyLanguageDefaults();
// The console language code: the user setting, or one derived from the
// console's game region when the setting is 0, above 12 or unreadable.
uint32_t ConsoleLanguageCode();
