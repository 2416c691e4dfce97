/*
 * Carries a 2D object from construction through the arrival of its scene to its destruction. The
 * constructors put neutral draw state and default slot definitions in place; OnData hands a
 * delivered pack to Load2DSceneFromPack, which unpacks one entry into a temporary buffer and gives
 * it to the parser that fills the tables. Destruction runs from the derived class down: the file
 * request and working tables, then animation instances and frame objects, then the scene tables.
 */
#include "ui/draw2d/object2d.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/text/nine_part_frame.h"

Scene2DTables::~Scene2DTables() { ReleaseTables(); }

void Scene2DTables::ReleaseTables() {
  HeapDeleteArray(wordTable);
  HeapDeleteArray(groupTable);
  HeapDeleteArray(elementTable);
  HeapDeleteArray(nodeTable);
  wordTable = nullptr;
  groupTable = nullptr;
  elementTable = nullptr;
  nodeTable = nullptr;
}

Object2DCore::Object2DCore(int32_t heap) : heapIndex(heap) {
  using namespace draw2d_data;
  accumulatedTranslation = Vector4{kOriginConstant, kOriginConstant, kOriginConstant, kUnitConstant};
  accumulatedScale = Vector4{kUnitConstant, kUnitConstant, kUnitConstant, kUnitConstant};
  anchorSize = Vector4{kOriginConstant, kOriginConstant, kOriginConstant, kUnitConstant};
  for (float& f : colourFactors) f = kUnitConstant;
  textAlphaFactor = kUnitConstant;
  for (int32_t i = 0; i < kObject2DFrameSlots; ++i) slotIds[i] = kFirstFrameSlotId + i;
  for (int32_t i = 0; i < kNineSlicePieces; ++i) {
    ownSlices.pieceWidths[i] = kDefaultPieceSize;
    ownSlices.pieceHeights[i] = kDefaultPieceSize;
    ownSlices.elementIndices[i] = i;
  }
}

Object2DCore::~Object2DCore() {
  if (animationInstances) {
    for (uint32_t i = HeapArrayCount(animationInstances); i > 0; --i)
      Ag2dInstanceDestroy(&animationInstances[i - 1]);
    HeapDeleteArray(animationInstances);
  }
  animationInstances = nullptr;
  HeapDeleteArray(animationEntryIndices);
  animationEntryIndices = nullptr;
  for (NinePartFrame*& frame : frameSlotObjects) {
    if (frame) NinePartFrameDelete(frame, 1);
    frame = nullptr;
  }
  // The table may be borrowed from the link, which still uses it; the owned flag is 1 just when
  // the build allocated it for this object.
  if (slotTableOwned == 1) {
    HeapDeleteArray(slotTable);
    slotTable = nullptr;
  }
}

Object2D* Init2DObject(void* memory, int32_t heapIndex) {
  return memory ? new (memory) Object2D(heapIndex) : nullptr;
}

void Object2DDelete(Object2D* object, uint32_t flags) {
  if (!object) return;
  object->~Object2D();
  if (flags & 1) HeapDelete(object);
}

Object2D::~Object2D() {
  ResourceHandleDestroy(this);
  HeapDeleteArray(workingNodes);
  HeapDeleteArray(workingElements);
  HeapDeleteArray(workingGroups);
  HeapDeleteArray(firstUseCounters);
}

uint32_t Object2D::OnData(uint8_t* buffer, uint32_t size) { return Load2DSceneFromPack(this, buffer, size); }

uint32_t Load2DSceneFromPack(Object2D* object, const uint8_t* pack, uint32_t size) {
  ScopedThreadHeap heap(uint32_t(object->loadHeapIndex));
  SetAllocFromTop();
  PachHandle handle{};
  PachOpen(&handle, pack, size, 0);
  const int32_t index = PachFindEntry(&handle, object->entryKey & 0xFFFF);
  if (index >= 0 && PachEntryData(&handle, index)) {
    object->sceneVersion = 1;
    const uint32_t unpacked = PachEntryUnpackedSize(&handle, index);
    // Rounds up to whole blocks: with 2048-byte blocks, 5000 bytes become 3 blocks, 6144 bytes.
    // The sum is 64-bit so that a size near the 32-bit limit cannot wrap to a small buffer; an
    // empty entry gives 0 and gets no buffer.
    const uint64_t rounded = (uint64_t(unpacked) + draw2d_data::kSceneBufferBlock - 1) /
                             draw2d_data::kSceneBufferBlock * draw2d_data::kSceneBufferBlock;
    uint8_t* buffer = nullptr;
    if (rounded != 0 && rounded <= 0xFFFFFFFFu) {
      // The buffer comes from the last heap. This scope closes before the parse, which therefore
      // runs with the object's load heap as the thread's heap.
      ScopedThreadHeap last(LastHeapIndex());
      SetAllocFromTop();
      buffer = static_cast<uint8_t*>(HeapAllocFromTop(uint32_t(rounded / 16), kAllocPlain));
    }
    // An entry that cannot be unpacked whole is no scene.
    if (buffer && PachUnpackEntry(&handle, buffer, index, uint32_t(rounded)) == 1 &&
        unpacked >= draw2d_data::kScene2DSignatureLength &&
        std::memcmp(buffer, draw2d_data::kScene2DSignature, draw2d_data::kScene2DSignatureLength) == 0)
      Parse2DSceneData(object, buffer, unpacked, object->expansionMode);
    // The parser works from this buffer, so it is freed after the parse, whether or not the entry
    // held a scene.
    if (buffer) HeapFree(buffer, kAllocPlain);
    object->loadedFlag = 1;
  }
  PachRelease(&handle);
  return 0;
}
