// The arena area's seams: what the boot installs and what stays empty.
#include "title/boot_seams.h"

std::span<const BootSeam> ArenaSeams() { return {}; }

void InstallArenaSeams() {}

void RemoveArenaSeams() {}
