#include "engine/indexed_registry.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/foundation/button_state.h"

IndexedRegistry* gIndexedRegistry = nullptr;
RegistryEntryCreator CreateRegistryEntry = &CreateButtonState;
RegistryFrameHeldQuery RegistryFrameHeld = nullptr;

namespace {
constexpr uint32_t kMaxRegistryEntries = 0x3FFFFFFF;
}  // namespace

void InitIoParamBlock(RegistryConfig* config) { *config = RegistryConfig{1, {4608, 512, 512, 0}}; }

IndexedRegistry::IndexedRegistry(RegistryDriver* driver) : driver(driver) {
  InitIoParamBlock(&config);
  if (driver != nullptr) driver->registry = this;
}

IndexedRegistry::~IndexedRegistry() {
  if (driver != nullptr) {
    DeleteHeapObject(driver, 1);
    driver = nullptr;
  }
  ClearRegistryEntries(this);
  if (gIndexedRegistry == this) gIndexedRegistry = nullptr;
}

void IndexedRegistry::OnFrameStart() {
  // Mended: the entries were stepped on every frame, held ones too, while
  // the readers of their presses and repeats (the menus, the pause button)
  // run only on the frames the game advances. A press begun on a held frame
  // was lost, and a short press held through a stall counted the stall and
  // repeated as if it had been held long. Held frames now pass the entries
  // by: a press counts the frames the player sees the game move.
  if (RegistryFrameHeld != nullptr && RegistryFrameHeld()) return;
  RegistryPhaseForward(this);
}

IndexedRegistry* CreateIndexedRegistry() {
  void* memory = AllocHeapBlock(sizeof(IndexedRegistry), kAllocObject);
  if (memory == nullptr) return nullptr;
  RegistryDriver* driver = CreateRegistryItem();
  auto* registry = new (memory) IndexedRegistry(driver);
  gIndexedRegistry = registry;
  return registry;
}

void ConfigureIndexedRegistry(IndexedRegistry* registry, const RegistryConfig& block) {
  ClearRegistryEntries(registry);
  registry->config = block;
  const uint32_t n = block.count <= kMaxRegistryEntries ? block.count : kMaxRegistryEntries;
  registry->config.count = 0;
  if (n > 0) {
    registry->entries = static_cast<ButtonState**>(AllocHeapBlock(n * sizeof(ButtonState*), kAllocArray));
    if (registry->entries == nullptr) {
      EngineLog().error("indexed registry: no room for {} entries", n);
    } else {
      registry->config.count = n;
      for (uint32_t i = 0; i < n; ++i) {
        ButtonState* entry = CreateRegistryEntry();
        registry->entries[i] = entry;
        // A failed entry stays null; nothing is called on it.
        if (entry != nullptr) {
          entry->parameters = &registry->config.repeat;
          entry->AttachToRegistry(registry);
        }
      }
    }
  }
  if (registry->driver != nullptr) registry->driver->Start();
}

void ClearRegistryEntries(IndexedRegistry* registry) {
  if (registry->entries == nullptr) return;
  for (uint32_t i = 0; i < registry->config.count; ++i) {
    if (registry->entries[i] != nullptr) {
      DeleteHeapObject(registry->entries[i], 1);
      registry->entries[i] = nullptr;
    }
  }
  HeapFree(registry->entries, kAllocArray);
  registry->entries = nullptr;
}

ButtonState* RegistryEntryAt(IndexedRegistry* registry, uint32_t index) {
  // The index is checked against the configured count.
  if (registry == nullptr || registry->entries == nullptr || index >= registry->config.count) return nullptr;
  return registry->entries[index];
}

ButtonState* GetRegistryEntry(uint32_t index) { return RegistryEntryAt(gIndexedRegistry, index); }

IndexedRegistry* DeleteIndexedRegistry(IndexedRegistry* registry, uint32_t flags) {
  return DeleteHeapObject(registry, flags);
}

void RegistryPhaseForward(IndexedRegistry* registry) {
  if (registry->driver != nullptr) registry->driver->Step();
}
