// The front-end helpers' registry item: the controller device, the input
// registry's driver (ui/input/controller_device.h). The engine makes items
// through the type the front end installs.
#pragma once

#include <cstdint>

#include "engine/foundation/registry_item.h"
#include "ui/input/controller_device.h"

// Constructs the item (a controller device) in a block of at least
// sizeof(ControllerDevice) bytes.
RegistryDriver* RegistryItemInit(void* block);

// Hands the item to the engine's CreateRegistryItem, which makes the input
// registry's driver with it; the boot calls it before the pad input boot
// makes the registry.
void InstallRegistryItem();
// Whether the engine makes this item.
bool IsRegistryItemInstalled();
