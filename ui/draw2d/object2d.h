// The 2D object: a scene of node definitions and elements read from 2D
// scene data, with the state its loading uses. Three layers, as the scene
// tables are shared by code that needs no more: Scene2DTables (the four
// owned tables and their counts), Object2DCore (the link to a second 2D
// object whose nodes this one's elements may name) and Object2D (the
// load request: heap, entry key, loaded flag, expansion mode).
//
// Object2DCore also holds what the build and the drawing use: the image
// list, the text slots, the draw state, the animation slots and the frame
// slots (draw2d.h draws the object).
//
// A 2D object belongs to its owner's thread; nothing locks.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"
#include "engine/math/math_types.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/record_chunk_list.h"
#include "ui/draw2d/scene2d_records.h"

class Scene2DTables {
 public:
  Scene2DTables() = default;
  virtual ~Scene2DTables();  // frees the word, group, element and node tables
  Scene2DTables(const Scene2DTables&) = delete;
  Scene2DTables& operator=(const Scene2DTables&) = delete;
  // Frees the four tables (word, group, element, node) and clears them.
  void ReleaseTables();

  Scene2DNode* nodeTable = nullptr;
  Scene2DElement* elementTable = nullptr;
  Scene2DGroup* groupTable = nullptr;
  Scene2DWordTable* wordTable = nullptr;
  int32_t nodeCount = 0;
  int32_t elementCount = 0;
  int32_t groupCount = 0;
  int32_t wordCount = 0;
  int32_t sceneVersion = 1;
};

class Object2D;
class Scene2DResource;  // the image list: pictures, animations, frame resources (ui/scene2d/)
class FontSet;
class NinePartFrame;

inline constexpr int32_t kObject2DTextSlots = 8;
inline constexpr int32_t kObject2DFrameSlots = 6;
inline constexpr int32_t kNineSlicePieces = 9;
inline constexpr uint32_t kObject2DLineBufferBytes = 384;
// Room of the item list: the screens that use it number their items from 1
// and use at most a few.
inline constexpr int32_t kObject2DItemCount = 8;

// An entry of the 2D object's item list: the selectable item a screen
// highlights (unselected word 0) and pulses.
struct Object2DItem {
  uint32_t unselected = 0;
  float pulse = 0.0f;
};

// Piece widths, piece heights and the nine element indices.
struct NineSliceDefinition {
  float pieceWidths[kNineSlicePieces];
  float pieceHeights[kNineSlicePieces];
  int32_t elementIndices[kNineSlicePieces];
};

class Object2DCore : public Scene2DTables {
 public:
  explicit Object2DCore(int32_t heap);
  // Object2DCoreDestroy: the animation instances last to first with their
  // array, the entry indices, the frame slot objects, an owned slot table;
  // then the tables.
  ~Object2DCore() override;

  Scene2DResource* imageList = nullptr;  // not owned
  FontSet* textPools[kObject2DTextSlots] = {};
  int32_t textRecordIndices[kObject2DTextSlots] = {};
  int32_t textGapValues[kObject2DTextSlots] = {};
  Object2D* link = nullptr;  // not owned
  Vector4 accumulatedTranslation;
  Vector4 accumulatedScale;
  Vector4 anchorSize;
  float colourFactors[4];
  uint32_t builtFlag = 0;
  float textAlphaFactor;
  uint32_t textAlphaMode = 0;
  Scene2DElement* currentGroupElement = nullptr;
  int32_t groupDepth = 0;           // group instances being drawn; bounded, as a group may place itself
  int32_t groupInstancesDrawn = 0;  // this draw's group instances so far; bounded too
  Ag2dInstance* animationInstances = nullptr;  // HeapNewArray: its count in front
  int32_t* animationEntryIndices = nullptr;    // HeapNewArray
  int32_t animationCount = 0;
  int32_t heapIndex = 0;  // the engine heap the build allocates from
  char lineBuffer[kObject2DLineBufferBytes] = {};
  NineSliceDefinition* slotTable = nullptr;  // kObject2DFrameSlots definitions (HeapNewArray)
  uint32_t slotTableOwned = 0;
  uint32_t slotDrawingFlag = 0;
  NinePartFrame* frameSlotObjects[kObject2DFrameSlots] = {};
  int32_t slotIds[kObject2DFrameSlots];
  NineSliceDefinition ownSlices;
  Object2DItem items[kObject2DItemCount];
};

class Object2D : public Object2DCore, public ResourceHandle {
 public:
  explicit Object2D(int32_t heap) : Object2DCore(heap), loadHeapIndex(heap) {}
  // The file request is cancelled first, then the tables go.
  ~Object2D() override;
  // The scene handle's data operation: Load2DSceneFromPack.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  // The scene handle's load request.
  int32_t loadHeapIndex = 0;  // the heap that receives the final tables
  uint32_t entryKey = 0;      // low 16 bits: the pack entry
  uint32_t loadedFlag = 0;
  uint32_t expansionMode = 0;
  // Loading state; all null again once a load returns.
  Scene2DNode* workingNodes = nullptr;
  Scene2DElement* workingElements = nullptr;
  Scene2DGroup* workingGroups = nullptr;
  uint32_t* firstUseCounters = nullptr;
  uint32_t headerNodeCount = 0;
  NodeChunkList* nodeChunks = nullptr;
  GroupChunkList* groupChunks = nullptr;
  ElementChunkList* elementChunks = nullptr;
  // The lists' tails and the nodes of their newest chunks, so that the
  // expansion appends and finds its copies without walking the lists.
  NodeChunkList* nodeChunkTail = nullptr;
  GroupChunkList* groupChunkTail = nullptr;
  ElementChunkList* elementChunkTail = nullptr;
  ElementChunkList* newestElements = nullptr;
};

// Constructs a 2D object in memory (Object2DCoreInit, the scene handle,
// the load fields) and answers it.
Object2D* Init2DObject(void* memory, int32_t heapIndex);
// The deleting destructor: bit 0 of flags frees the object's memory
// (a single object of the engine heaps).
void Object2DDelete(Object2D* object, uint32_t flags);

// The build (once, the first time the image list is ready): nodes bound to
// their groups, elements to their nodes, neutral display state, picture
// and animation names looked up in the image lists, content fetched by id,
// the slot table shared from the link or made, one animation instance per
// animation slot. keep non-zero: build even when built, binding into the
// instances the object has; reset non-zero: clear the built flag first.
void Build2DObjectFromResource(Object2D* object, int32_t keep, int32_t reset);
// Built, or its scene and image list are there for the build to run: what
// is written into the object now is not cleared by its first build.
bool Object2DBuildReady(const Object2D* object);
// Every node and element back to its neutral display state, content
// fetched again, the animations rewound (WalkListA).
void Reset2DObjectDisplay(Object2D* object);
// Rewinds the animations of a built object that has an image list: the
// list's own instances when it animates them, else the object's slots.
void WalkListA(Object2D* object);

// The link when it is set, else the object itself (also called
// Get2DObjectLink).
inline Object2D* ResolveLinkedObject2D(Object2D* object) { return object->link ? object->link : object; }

// The pack of size bytes delivered to the scene handle: its entry of the
// entry key (low 16 bits) unpacked into a buffer of whole 2048-byte blocks
// from the top of the last heap, read when it opens with the scene
// signature (with the expansion mode), freed. The loaded flag is set once
// the entry was found, also when its data are no scene. Answers 0.
uint32_t Load2DSceneFromPack(Object2D* object, const uint8_t* pack, uint32_t size);

// Reads an unpacked scene buffer of size bytes into the object: counts,
// version, the four tables, and with mode 1 the instance expansion; then
// the loaded flag. 1 when the tables were built; 0 for null data, and for
// a buffer that is not a sound scene (signature, counts, group sums or
// sections beyond the size) or whose tables cannot be had: the object is
// left unloaded, its tables as they were. Modes other than 1 read as 0.
int32_t Parse2DSceneData(Object2D* object, const uint8_t* data, uint32_t size, uint32_t mode);

// Gives every later placement of a kind-9 group, and every placement of a
// kind-10 group, among elements first to first + count - 1 of the element
// chunk list, its own node, group and elements, down the nesting. Runs
// while the object's chunk lists exist (inside Parse2DSceneData). False
// when a chunk could not be had.
bool Instantiate2DSceneGroup(Object2D* object, int32_t first, int32_t count);

// Item k of the object's item list; null without an object or outside the
// list.
inline Object2DItem* Object2DItemAt(Object2D* object, int32_t k) {
  if (object == nullptr || k < 0 || k >= kObject2DItemCount) return nullptr;
  return &object->items[k];
}
