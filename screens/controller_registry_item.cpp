/*
 * Constructs the controller device in a caller's block and gives the engine a type holding its
 * size and constructor.
 */
#include "screens/controller_registry_item.h"

#include <new>

namespace {
const RegistryItemType kRegistryItemType{uint32_t(sizeof(ControllerDevice)), RegistryItemInit};
}  // namespace

RegistryDriver* RegistryItemInit(void* block) { return new (block) ControllerDevice(); }

void InstallRegistryItem() { SetRegistryItemType(&kRegistryItemType); }

bool IsRegistryItemInstalled() { return CurrentRegistryItemType() == &kRegistryItemType; }
