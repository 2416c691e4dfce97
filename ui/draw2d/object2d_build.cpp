// The build of a 2D object and the reset of its display state. Indices the
// scene holds are checked where they are used: a group index outside the
// group table gives a node no children, a node index outside its table
// leaves the element without a node (it is not drawn), a word index
// outside the word table fetches no content.
#include <algorithm>
#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/string_utils.h"
#include "engine/text/text_table.h"
#include "render/resources/graphics_object.h"
#include "ui/ag2d/ag2d_player.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/nine_part_frame.h"

using namespace draw2d_data;

namespace {

// An element id packs a kind and a number as kind * 1000 + number.
constexpr int32_t kKindDivisor = 1000;
constexpr int32_t kOwnPictureKind = 3, kLinkPictureKind = 4;
constexpr int32_t kOwnAnimationKind = 5, kLinkAnimationKind = 6;

// The element's content by its word-table entry, through the text table
// (the object locator): null and -1 when it has none.
void FetchContent(Object2D* o, Scene2DElement* e) {
  if (e->contentFlag == 0) return;
  // Leaving early keeps what the caller set: content is null from NeutralElement, and contentId is
  // -1 in the build but keeps its earlier value in a display reset.
  if (!o->wordTable || e->contentWord >= uint32_t(o->wordCount)) return;
  const uint32_t w = o->wordTable[e->contentWord];
  e->content = gTextTable ? gTextTable->FindTextEntry(w) : nullptr;
  e->contentId = int32_t(w);
}

void NeutralNode(Scene2DNode* n) {
  n->hidden = 0;
  for (float& f : n->colourFactors) f = kUnitConstant;
  n->textAlphaFactor = kUnitConstant;
  n->textAlphaMode = 0;
}

// Drops the content too, so callers follow it with FetchContent; the other order would lose the
// fetched text.
void NeutralElement(Scene2DElement* e) {
  e->hidden = 0;
  for (float& f : e->tint) f = kUnitConstant;
  e->alphaOverride = kDefaultAlphaOverride;
  e->caseMode = 0;
  e->lineSpacing = 0;
  e->fixedPitch = 0;
  e->variant = -1;
  e->attachedView = nullptr;
  e->elementFlags = 0;
  e->content = nullptr;
}

// Leaves both pointers null, so the build can allocate new arrays straight after. The instance
// count is read from the array's own header, not from animationCount, which the build has already
// recounted by then.
void DestroyAnimationSlots(Object2D* o) {
  if (o->animationInstances) {
    for (uint32_t i = HeapArrayCount(o->animationInstances); i > 0; --i)
      Ag2dInstanceDestroy(&o->animationInstances[i - 1]);
    HeapDeleteArray(o->animationInstances);
  }
  o->animationInstances = nullptr;
  HeapDeleteArray(o->animationEntryIndices);
  o->animationEntryIndices = nullptr;
}

int32_t FindName(const char (*names)[kScene2DResourceNameBytes], int32_t count, const char* name) {
  if (!names) return -1;
  // One byte longer than a stored name and zero-filled, so a name that uses its whole field, with
  // no terminator, still ends. The last byte of entry is never written for the same reason.
  char wanted[kScene2DResourceNameBytes + 1] = {};
  char entry[kScene2DResourceNameBytes + 1] = {};
  for (uint32_t i = 0; i < kScene2DResourceNameBytes && name[i]; ++i) wanted[i] = name[i];
  for (int32_t k = 0; k < count; ++k) {
    for (uint32_t i = 0; i < kScene2DResourceNameBytes; ++i) entry[i] = names[k][i];
    // With duplicate names the lowest index wins.
    if (CompareStringsNoCase(entry, wanted) == 0) return k;
  }
  return -1;
}

// The index of the scene's picture whose name equals `name` ignoring case,
// or -1 (freed pictures are skipped).
int32_t FindPicture(const Scene2DResource* list, const char* name) {
  char wanted[kScene2DResourceNameBytes + 1] = {};
  char entry[kScene2DResourceNameBytes + 1] = {};
  for (uint32_t i = 0; i < kScene2DResourceNameBytes && name[i]; ++i) wanted[i] = name[i];
  const int32_t count = Scene2DPictureCount(list);
  for (int32_t k = 0; k < count; ++k) {
    const GraphicsObject* picture = Scene2DPicture(list, k);
    // A freed picture is passed over but still counts as a position, so the answer remains a valid
    // index into the list.
    if (picture == nullptr) continue;
    std::memcpy(entry, picture->name, kScene2DResourceNameBytes);
    if (CompareStringsNoCase(entry, wanted) == 0) return k;
  }
  return -1;
}

// One frame object per slot, made from the slot table's definitions and
// the pictures of the link's image list (the object's own without one).
void MakeFrameSlotObjects(Object2D* object) {
  Object2D& o = *object;
  Scene2DResource* source = ResolveLinkedObject2D(object)->imageList;
  if (!source) source = o.imageList;
  // All the layouts are filled before the first frame is made, because each frame receives the
  // whole array together with its own slot number k.
  FrameLayoutRecord layouts[kObject2DFrameSlots];
  for (int32_t k = 0; k < kObject2DFrameSlots; ++k) {
    for (int32_t i = 0; i < kNineSlicePieces; ++i) {
      layouts[k].widths[i] = o.slotTable ? o.slotTable[k].pieceWidths[i] : kDefaultPieceSize;
      layouts[k].heights[i] = o.slotTable ? o.slotTable[k].pieceHeights[i] : kDefaultPieceSize;
      layouts[k].textureIndices[i] = o.slotTable ? o.slotTable[k].elementIndices[i] : kFramePartNone;
    }
  }
  const HandleRef* pages = Scene2DHandleArray(source);
  const uint32_t pageCount = uint32_t(Scene2DPictureCount(source));
  for (int32_t k = 0; k < kObject2DFrameSlots; ++k) {
    // A rebuild finds the frames of the build before it here; they are deleted before their
    // pointers are overwritten.
    if (o.frameSlotObjects[k]) NinePartFrameDelete(o.frameSlotObjects[k], 1);
    o.frameSlotObjects[k] =
        NewHeapObject<NinePartFrame>(k, pages, pageCount, layouts, uint32_t(kObject2DFrameSlots));
  }
}

}  // namespace

// Applies the same conditions as Build2DObjectFromResource: the scene must have loaded, and an
// image list, if there is one, must be built. An object without an image list can be built.
bool Object2DBuildReady(const Object2D* object) {
  if (object == nullptr) return false;
  if (object->builtFlag != 0) return true;
  return object->loadedFlag != 0 && (object->imageList == nullptr || object->imageList->built != 0);
}

// Works in a fixed order: slot table, frames, nodes, elements, then animation instances. Elements
// are walked before any instance is made because that walk counts the animation slots. An early
// return leaves the object unbuilt, so a later call tries again.
void Build2DObjectFromResource(Object2D* object, int32_t keep, int32_t reset) {
  Object2D& o = *object;
  ScopedThreadHeap heap(uint32_t(o.heapIndex));
  if (reset != 0) o.builtFlag = 0;
  if (keep == 0 && o.builtFlag != 0) return;
  if (o.imageList && o.imageList->built == 0) return;
  // A scene that has not arrived yet would mark the object built, empty,
  // for good: the build waits for it as it waits for the image list.
  if (o.loadedFlag == 0) return;

  Object2D* link = ResolveLinkedObject2D(object);
  // The borrowed table stays marked as not owned, so the destructor leaves it to the link. Without
  // a link, link is the object itself and this test fails.
  if (!o.slotTable && link->slotTable) {
    o.slotTable = link->slotTable;
    o.slotDrawingFlag = link->slotDrawingFlag;
  }
  if (!o.slotTable && o.slotTableOwned == 0) {
    o.slotTable = HeapNewArray<NineSliceDefinition>(kObject2DFrameSlots);
    o.slotTableOwned = 1;
    for (int32_t k = 0; o.slotTable && k < kObject2DFrameSlots; ++k)
      for (int32_t i = 0; i < kNineSlicePieces; ++i) {
        o.slotTable[k].pieceWidths[i] = kDefaultPieceSize;
        o.slotTable[k].pieceHeights[i] = kDefaultPieceSize;
        // Gives the slots consecutive runs of nine indices: slot 0 has 0 to 8, slot 2 has 18 to
        // 26.
        o.slotTable[k].elementIndices[i] = kNineSlicePieces * k + i;
      }
  }

  if (o.slotDrawingFlag == 1) MakeFrameSlotObjects(object);

  o.animationCount = 0;
  int32_t* slotEntries = nullptr;
  int32_t* slotSources = nullptr;
  {
    // Scratch arrays for the asset index and source list of each animation slot. An element claims
    // at most one slot, so elementCount entries are enough.
    ScopedThreadHeap last(LastHeapIndex());
    SetAllocFromTop();
    slotEntries = HeapNewArray<int32_t>(uint32_t(o.elementCount));
    slotSources = HeapNewArray<int32_t>(uint32_t(o.elementCount));
  }

  for (int32_t i = 0; i < o.nodeCount; ++i) {
    Scene2DNode& n = o.nodeTable[i];
    n.translation = Vector4{kOriginConstant, kOriginConstant, kOriginConstant, kUnitConstant};
    n.scale = Vector4{kUnitConstant, kUnitConstant, kUnitConstant, kUnitConstant};
    if (n.groupIndex < uint32_t(o.groupCount)) {
      n.children = o.groupTable[n.groupIndex].firstElement;
      n.childCount = o.groupTable[n.groupIndex].elementCount;
    } else {
      n.children = nullptr;
      n.childCount = 0;
    }
    NeutralNode(&n);
  }

  for (int32_t j = 0; j < o.elementCount; ++j) {
    Scene2DElement& e = o.elementTable[j];
    e.animatedOffset = Vector4{kOriginConstant, kOriginConstant, kOriginConstant, kUnitConstant};
    e.animatedScale = Vector4{kUnitConstant, kUnitConstant, kUnitConstant, kUnitConstant};
    e.node = nullptr;
    // The sign picks the table: 5 is this object's node 5, -5 is the link's node 5. Zero counts as
    // this object's, so the link's node 0 cannot be named. Without a link, -5 also means this
    // object's node 5.
    if (e.nodeIndex >= 0) {
      if (e.nodeIndex < o.nodeCount) e.node = &o.nodeTable[e.nodeIndex];
    } else if (link->nodeTable && -int64_t(e.nodeIndex) < link->nodeCount) {
      // Negated in 64 bits, as the lowest 32-bit value has no positive counterpart.
      e.node = &link->nodeTable[-int64_t(e.nodeIndex)];
    }
    NeutralElement(&e);
    // Set before the fetch, which writes contentId just when the element has a word in range.
    e.contentId = -1;
    FetchContent(object, &e);
    e.numberShown = 0;
    e.numberValue = 0;
    const int32_t id = int32_t(e.id);
    const int32_t kind = id / kKindDivisor;
    // Id 3012 gives kind 3 and slot 12. For pictures and animations this number is the fallback:
    // it stands when the list is absent or the name is not found, and is replaced by the found
    // index otherwise.
    e.slotIndex = id - kKindDivisor * kind;
    if (kind == kOwnPictureKind || kind == kLinkPictureKind) {
      Scene2DResource* list = kind == kOwnPictureKind ? o.imageList : link->imageList;
      if (!list) continue;
      const int32_t k = FindPicture(list, e.shortName);
      if (k >= 0) e.slotIndex = k;
    } else if (kind == kOwnAnimationKind || kind == kLinkAnimationKind) {
      const int32_t source = kind == kOwnAnimationKind ? 0 : 1;
      // Written before the name is looked up. If the lookup fails the count does not move, and the
      // next animation element overwrites this entry.
      if (slotSources) slotSources[o.animationCount] = source;
      Scene2DResource* list = source == 0 ? o.imageList : link->imageList;
      if (!list) continue;
      const int32_t k = FindName(list->assetNames, list->assetCount, e.shortName);
      if (k < 0) continue;
      // When the object's own image list animates its assets, the element refers to the asset
      // index and takes no slot. WalkListA makes the same choice when it rewinds.
      if (o.imageList && o.imageList->createInstances == 1) {
        e.slotIndex = k;
      } else if (slotEntries && slotSources) {
        // Two elements naming the same asset get separate slots, and so separate instances that
        // can play independently.
        e.slotIndex = o.animationCount;
        slotEntries[o.animationCount] = k;
        ++o.animationCount;
      }
    }
  }

  const int32_t n = o.animationCount;
  if (n > 0) {
    if (keep == 0) {
      // A build after a reset may still have the instances of the previous one; they are destroyed
      // before the array is replaced.
      DestroyAnimationSlots(object);
      o.animationInstances = HeapNewArray<Ag2dInstance>(uint32_t(n));
      for (int32_t i = 0; o.animationInstances && i < n; ++i)
        Ag2dInstanceConstruct(&o.animationInstances[i], 0, nullptr);
      o.animationEntryIndices = HeapNewArray<int32_t>(uint32_t(n));
    }
    // With keep, only the instances the object already has are bound.
    const int32_t bound = keep == 0 ? n : std::min<int32_t>(n, int32_t(HeapArrayCount(o.animationInstances)));
    // A positive count implies that both scratch arrays exist, since a slot is claimed just when
    // they do.
    for (int32_t i = 0; o.animationInstances && i < bound; ++i) {
      Scene2DResource* list = slotSources[i] == 1 ? link->imageList : o.imageList;
      if (o.animationEntryIndices && uint32_t(i) < HeapArrayCount(o.animationEntryIndices))
        o.animationEntryIndices[i] = slotEntries[i];
      Ag2dBindAsset(&o.animationInstances[i], Scene2DAssetAt(list, slotEntries[i]));
    }
  }
  HeapDeleteArray(slotEntries);
  HeapDeleteArray(slotSources);
  // Set last, after the tables are bound; from here on calls with keep 0 and reset 0 return at
  // once.
  o.builtFlag = 1;
}

void WalkListA(Object2D* object) {
  if (object->builtFlag == 0 || !object->imageList) return;
  Scene2DResource* list = object->imageList;
  if (list->createInstances == 1) {
    for (int32_t i = 0; list->instances && i < list->assetCount; ++i) Ag2dResetInstance(&list->instances[i]);
    return;
  }
  for (uint32_t i = 0; i < HeapArrayCount(object->animationInstances); ++i)
    Ag2dResetInstance(&object->animationInstances[i]);
}

// Lighter than a build: node and element bindings, translations, scales, slot indices and
// numberValue stay as they are. On an unbuilt object the animation step does nothing, but the
// tables are still made neutral.
void Reset2DObjectDisplay(Object2D* object) {
  WalkListA(object);
  for (int32_t i = 0; i < object->nodeCount; ++i) NeutralNode(&object->nodeTable[i]);
  for (int32_t j = 0; j < object->elementCount; ++j) {
    Scene2DElement& e = object->elementTable[j];
    NeutralElement(&e);
    // Needed because NeutralElement has just cleared the content; the lookup runs again, so the
    // element takes what the text table holds now.
    FetchContent(object, &e);
    e.numberShown = 0;
  }
}
