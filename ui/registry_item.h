// The front-end helpers' registry item: the base part, its own virtual
// table and one word, cleared.
#pragma once

#include <cstdint>

#include "engine/foundation/registry_item.h"

class RegistryItem final : public RegistryItemBase {
 public:
  uint32_t word = 0;
};

// Constructs the item in a block of at least sizeof(RegistryItem) bytes.
RegistryItemBase* RegistryItemInit(void* block);

// Hands the item to the engine's CreateRegistryItem; the front end's
// start-up calls it once.
void InstallRegistryItem();
