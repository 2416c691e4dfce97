// The compiled-effect archive: a pack whose entry 0 is a resource set of
// compiled effects. Each entry is created as an effect, indexed by its
// parameter names and begun pass by pass, as the shader library does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "render/resources/effect_technique.h"
#include "render/resources/graphics_resource.h"
#include "sdk/d3d/recording_device.h"
#include "sdk/fx/effect.h"

// Opens one archive over a copy of the input, walks its resource set and drives at most 16 effects
// through creation, parameter writes and passes. The effects share one parameter pool, so each is
// released inside the loop, before the pool goes. The recording device is static and carries over
// from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  static d3d::RecordingDevice device{std::make_shared<d3d::NullTraceSink>()};
  std::vector<uint8_t> blob(data, data + size);
  auto* archive = static_cast<EffectArchive*>(AllocHeapBlock(sizeof(EffectArchive), kAllocObject));
  if (!archive) return 0;
  EffectArchiveInit(archive, blob.data(), uint32_t(blob.size()), 0);
  fx::ParameterPool* pool = nullptr;
  fx::CreatePool(&pool);
  GraphicsResourceSet set;
  GraphicsResourceSetInit(&set, archive->data, archive->size);
  int32_t n = GraphicsResourceSetCount(&set);
  for (int32_t i = 0; i < n && i < 16; ++i) {
    const ResourceSetEntry* entry = GraphicsResourceEntry(&set, i);
    fx::EffectRecord* effect = nullptr;
    if (d3d::Failed(fx::CreateEffect(&device, ByteView(entry->data, entry->size), pool, &effect)) || !effect)
      continue;
    GameEffect game{};
    if (BuildEffectParameterIndex(&game, effect)) {
      for (int32_t p = 0; p < game.parameterCount; ++p) {
        const float value[4] = {1.0f, 2.0f, 3.0f, 4.0f};
        SetEffectVectorByName(&game, game.parameterNames[p], value);
      }
      for (uint32_t t = 0; t < game.techniqueCount && t < 8; ++t) {
        // Passes 0 and 1 are tried without asking how many the technique has; an end follows only
        // a begin that succeeded.
        for (uint32_t pass = 0; pass < 2; ++pass) {
          if (BeginEffectPassByIndex(&game, t, pass, 1)) EndEffectPass(&game);
        }
      }
      // Both arrays are still needed by the writes and passes above, so they are freed only here.
      HeapFree(game.parameterNames, kAllocArray);
      HeapFree(game.parameterHandles, kAllocArray);
    }
    fx::ReleaseEffect(effect);
  }
  GraphicsResourceSetRelease(&set);
  fx::ReleasePool(pool);
  // The data is freed apart from the archive object, whose field holds its pointer, so it goes
  // first.
  HeapFree(archive->data, kAllocPlain);
  EffectArchiveDelete(archive, 1);
  return 0;
}
