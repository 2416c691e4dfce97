// The match area's seams: what the boot installs and what stays empty.
#include "title/boot_seams.h"

std::span<const BootSeam> MatchSeams() { return {}; }

void InstallMatchSeams() {}

void RemoveMatchSeams() {}
