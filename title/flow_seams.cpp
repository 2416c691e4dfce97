// The flow area's seams: what the boot installs and what stays empty.
#include "title/boot_seams.h"

std::span<const BootSeam> FlowSeams() { return {}; }

void InstallFlowSeams() {}

void RemoveFlowSeams() {}
