// The engine area's seams: what the boot installs and what stays empty.
#include "title/boot_seams.h"

std::span<const BootSeam> EngineSeams() { return {}; }

void InstallEngineSeams() {}

void RemoveEngineSeams() {}
