#include "screens/controller_registry_item.h"

#include <new>

namespace {
const RegistryItemType kRegistryItemType{uint32_t(sizeof(RegistryItem)), RegistryItemInit};
}  // namespace

RegistryDriver* RegistryItemInit(void* block) { return new (block) RegistryItem(); }

void InstallRegistryItem() { SetRegistryItemType(&kRegistryItemType); }

bool IsRegistryItemInstalled() { return CurrentRegistryItemType() == &kRegistryItemType; }
