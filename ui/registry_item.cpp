/*
 * Pairs the item's size with its placement constructor, so that one registered type describes how
 * to build it.
 */
#include "ui/registry_item.h"

#include <new>

namespace {
const RegistryItemType kRegistryItemType{uint32_t(sizeof(RegistryItem)), RegistryItemInit};
}  // namespace

RegistryItemBase* RegistryItemInit(void* block) { return new (block) RegistryItem(); }

void InstallRegistryItem() { SetRegistryItemType(&kRegistryItemType); }
