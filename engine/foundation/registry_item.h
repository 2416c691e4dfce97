// The front-end helpers' registry item: the input registry's driver, as the
// engine makes it. The engine knows only the driver's base; the front end
// installs the item's size and constructor at start-up, so the engine never
// depends on the front end. Until then (and in engine-only programs) the
// item is the plain driver, which does nothing.
#pragma once

#include <cstdint>

class IndexedRegistry;

class RegistryItemBase {
 public:
  virtual ~RegistryItemBase() = default;
};

// The driver of the indexed registry (engine/indexed_registry.h): told once
// at the end of each configuration and stepped every frame.
class RegistryDriver : public RegistryItemBase {
 public:
  ~RegistryDriver() override = default;
  // Once at the end of each configuration.
  virtual void Start() {}
  // The per-frame work.
  virtual void Step() {}

  IndexedRegistry* registry = nullptr;
  uint32_t word = 0;
};

struct RegistryItemType {
  uint32_t size;                              // bytes of the complete item
  RegistryDriver* (*construct)(void* block);  // constructs the item in a block of `size` bytes
};

// Installs the front end's item; null puts the plain driver back.
void SetRegistryItemType(const RegistryItemType* type);
// The item type CreateRegistryItem makes now.
const RegistryItemType* CurrentRegistryItemType();

// Allocates the item on the calling thread's current heap (NewObjectBlock) and
// constructs it there; null when the allocation fails. Release it with
// DeleteHeapObject(item, 1).
RegistryDriver* CreateRegistryItem();
