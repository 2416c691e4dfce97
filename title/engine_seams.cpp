// The engine area's seams: what the boot installs and what stays empty.
#include "render/effects/ctrp/data_file_loader.h"
#include "title/boot_seams.h"

namespace {

const BootSeam kEngineSeams[] = {
    // The graphics resource loader's client steps: the effect loaders'
    // frame swap and pass.
    {"SetResourceLoaderClientSteps", &EffectLoaderStepsInstalled, nullptr},
};

}  // namespace

std::span<const BootSeam> EngineSeams() { return kEngineSeams; }

void InstallEngineSeams() { InstallEffectLoaderSteps(); }

void RemoveEngineSeams() { RemoveEffectLoaderSteps(); }
