// An effect set file loaded into a set: its index, nested item packs and
// definitions.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "engine/foundation/heap_new.h"
#include "fuzz/fuzz_heaps.h"
#include "render/effects/effect_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> blob(data, data + size);
  EffectSetDescriptor d;
  FillEffectSetDescriptor(&d, 4, 0, 0, 30, 39, 0);  // kind 4: no file of its own
  void* memory = NewObjectBlock(sizeof(EffectSet));
  if (!memory) return 0;
  EffectSet* set = new (memory) EffectSet(d);
  set->ready = 0;
  OnEffectSetFileLoaded(set, blob.data(), uint32_t(blob.size()));
  EffectSetFrameUpdate(set);
  EffectSetDeletingDtor(set, 1);
  return 0;
}
