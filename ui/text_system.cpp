#include "ui/text_system.h"

#include "engine/indexed_registry.h"

void TextDebugDrawRoutine() {}

void InitTextResources() {}

ButtonState* FontRegistryHandles[kFontRegistryEntries] = {};

void InitFontRegistry() {
  IndexedRegistry* registry = CreateIndexedRegistry();
  if (registry == nullptr) return;
  RegistryConfig config;
  InitIoParamBlock(&config);
  config.count = kFontRegistryEntries;
  ConfigureIndexedRegistry(registry, config);
  for (uint32_t i = 0; i < kFontRegistryEntries; ++i) FontRegistryHandles[i] = RegistryEntryAt(registry, i);
}
