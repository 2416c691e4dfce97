// 'AG2D' images: whatever the bytes, preparing a holder either validates
// them or leaves it empty; an instance bound to it is updated through
// every frame and a few loops and drawn into attached objects, reading only
// inside the image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "ui/ag2d/ag2d_player.h"

namespace {

// Touches everything the draw step hands over, so that a value read from
// outside the image would be seen by the sanitizers.
class TouchingEntry : public Ag2dEntryObject {
 public:
  void SetPosition(int32_t param, float x, float y, float depth) override {
    sum += float(param) + x + y + depth;
  }
  void SetVertexColour(uint32_t vertex, const int32_t* c) override {
    sum += float(vertex + uint32_t(c[0] + c[3]));
  }
  volatile float sum = 0.0f;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  FuzzEnsureHeaps();
  SetThreadHeap(1);
  // An exact-size copy, so that any read past the image is a heap overflow.
  std::vector<uint8_t> bytes(data, data + size);
  Ag2dAssetHolder holder{};
  Ag2dHolderLoad(&holder, bytes.empty() ? nullptr : bytes.data(), uint32_t(size), nullptr);
  if (!Ag2dHolderEmpty(&holder)) {
    const int32_t entries = Ag2dEntryCount(&holder);
    for (int32_t i = -1; i <= entries && i < 64; ++i) {
      (void)Ag2dEntryLookup(&holder, i);
      (void)Ag2dEntryUsesCornerColours(&holder, i);
    }
  }
  Ag2dInstance instance{};
  Ag2dInstanceConstruct(&instance, 0, nullptr);
  Ag2dBindAsset(&instance, &holder);
  const int32_t entries = Ag2dEntryCount(&holder);
  Ag2dResizeEntryTables(&instance, entries < 64 ? entries : 64);
  std::vector<TouchingEntry> objects(size_t(instance.entryCount));
  for (int32_t i = 0; i < instance.entryCount; ++i) Ag2dSetEntryObject(&instance, i, &objects[size_t(i)]);
  instance.loop = 1;
  instance.step = 0.75f;
  for (int frame = 0; frame < 48; ++frame) {
    Ag2dUpdate(&instance);
    Ag2dDraw(&instance);
    Ag2dInstanceStep(&instance);
  }
  Ag2dInstanceDestroy(&instance);
  Ag2dAssetRelease(&holder);
  return 0;
}
