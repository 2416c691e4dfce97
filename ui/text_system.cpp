#include "ui/text_system.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/indexed_registry.h"
#include "runtime/xapi/kernel_object.h"

TextSystem* gTextSystem = nullptr;
TextWorker* gTextWorker = nullptr;

TextSystem* ConstructTextSystem(void* memory) {
  auto* system = new (memory) TextSystem{};
  const uint32_t heap = GetThreadHeap();
  system->cache = NewHeapObject<TextSystemPart>(TextSystemPart{heap, 40, 0});
  system->glyphs = NewHeapObject<TextSystemPart>(TextSystemPart{heap, 128, 0});
  return system;
}

void DestroyTextSystem(TextSystem* system) {
  DeleteHeapObject(system->glyphs, 1);
  system->glyphs = nullptr;
  DeleteHeapObject(system->cache, 1);
  system->cache = nullptr;
}

void CreateTextSystem() { CreateHeapSingleton(gTextSystem, &ConstructTextSystem); }

void DestroyTextSystemSingleton() { DestroyHeapSingleton(gTextSystem, &DestroyTextSystem); }

void CloseTextWorker(TextWorker* worker) {
  for (HANDLE& handle : worker->handles) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
  }
  if (gTextWorker == worker) gTextWorker = nullptr;
}

void CloseTextWorkerSingleton() { DestroyHeapSingleton(gTextWorker, &CloseTextWorker); }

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
