// 2D scene data: whatever the bytes, the reader either rejects them or
// builds tables whose groups lie inside the element table and whose
// expansion (mode 1) ends; every record of the tables is read back, and
// the object is built, reset and rebuilt over them, then drawn in every
// layer pass with an image list of two pictures.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "render/views/sprite_view.h"
#include "tools/fixtures/scene2d_pictures.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

class CountingView : public SpriteView {
 public:
  void Draw() override { ++draws; }
  uint32_t draws = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu || size < 1) return 0;
  FuzzEnsureHeaps();
  SetThreadHeap(1);
  // The first byte chooses the mode; an exact-size copy of the rest.
  const uint32_t mode = data[0] & 1;
  std::vector<uint8_t> bytes(data + 1, data + size);
  Object2D object(1);
  if (Parse2DSceneData(&object, bytes.data(), uint32_t(bytes.size()), mode) == 1) {
    volatile uint32_t sum = 0;
    for (int32_t g = 0; g < object.groupCount; ++g) {
      const Scene2DGroup& group = object.groupTable[g];
      if (group.firstIndex < 0 || group.elementCount < 0 ||
          int64_t(group.firstIndex) + group.elementCount > object.elementCount)
        __builtin_trap();
      for (int32_t e = 0; e < group.elementCount; ++e) sum = sum + group.firstElement[e].id;
    }
    for (int32_t n = 0; n < object.nodeCount; ++n) sum = sum + object.nodeTable[n].kind;
    for (int32_t w = 0; w < object.wordCount; ++w) sum = sum + object.wordTable[w];
    Build2DObjectFromResource(&object, 0, 0);
    for (int32_t n = 0; n < object.nodeCount; ++n)
      for (int32_t c = 0; c < object.nodeTable[n].childCount; ++c)
        sum = sum + object.nodeTable[n].children[c].id;
    for (int32_t e = 0; e < object.elementCount; ++e)
      if (const Scene2DNode* node = object.elementTable[e].node) sum = sum + node->kind;
    Reset2DObjectDisplay(&object);
    Build2DObjectFromResource(&object, 0, 1);

    CountingView view;
    Scene2DResource list;
    list.built = 1;
    fixtures::Scene2DPictures pictures(&list, {"a", "b"}, &view);
    object.imageList = &list;
    Build2DObjectFromResource(&object, 0, 1);
    Draw2DObject(&object, -1, 1, 0);
    Draw2DObject(&object, -1, 0, int8_t(data[0]));
    object.slotDrawingFlag = 1;
    Build2DObjectFromResource(&object, 0, 1);
    Draw2DObject(&object, -1, 1, 0);
    sum = sum + view.draws;
    object.imageList = nullptr;
  }
  return 0;
}
