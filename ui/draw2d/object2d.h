// Least form of the front end's 2D object: a scene layout of numbered
// element records and parts that screens hide, show, colour and label, built
// from scene data (a pack entry or a named graphics resource) and drawn
// element by element through the render context. The scene format and the
// drawing are not built yet: the scene data here is read for its counts
// only (two big-endian words, element count and part count, at most
// kMaxObject2DRecords each), and Draw2DObject records what it was asked to
// draw. Records are plain readable fields for their users.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/files/resource_handle.h"
#include "ui/ag2d/ag2d_instance.h"

class FontPackFile;
class ObjectTable;

inline constexpr uint32_t kMaxObject2DRecords = 4096;
inline constexpr int32_t kObject2DPartStates = 20;
inline constexpr int32_t kObject2DSlotPairs = 6;

struct Scene2DElement {
  uint32_t hidden = 0;  // 1: not drawn
  float value = 0.0f;   // the draw factor (opacity) or the x position
  float scale[3] = {1.0f, 1.0f, 1.0f};
  float position[3] = {};
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const char* text = nullptr;
  int32_t textId = 0;
  uint32_t textWord = 0;  // the number-display flag; cleared whenever a text is set
};

struct Scene2DPartState {
  uint32_t hidden = 0;
  float colour[3] = {1.0f, 1.0f, 1.0f};
  float value[2] = {};
  const char* text = nullptr;
  int32_t textId = 0;
};

struct Scene2DPart {
  Scene2DPartState states[kObject2DPartStates];
};

struct Object2DSlotPair {
  FontPackFile* textResource = nullptr;
  int32_t channel = 0;
  int32_t variant = 0;
};

// One Draw2DObject call that drew.
struct Draw2DCall {
  int32_t element;
  int32_t a;
  int32_t b;
  float factor;  // the element's draw factor at the time (0 for element -1)
};

class Object2D {
 public:
  // Init2DObject (object, heap): empty, not built.
  explicit Object2D(int32_t heapIndex);
  virtual ~Object2D();
  Object2D(const Object2D&) = delete;
  Object2D& operator=(const Object2D&) = delete;

  // The graphics resource loaded by name; its ready word is the object's
  // loaded-resource word.
  class Resource final : public ResourceHandle {
   public:
    explicit Resource(Object2D* owner) : owner(owner) {}
    ~Resource() override { ResourceHandleDestroy(this); }
    uint32_t OnData(uint8_t* buffer, uint32_t size) override;
    Object2D* owner;
  };

  int32_t heapIndex;
  Resource resource{this};
  std::vector<uint8_t> sceneData;           // the scene data the object was given
  std::atomic<uint32_t> loadedResource{0};  // non-zero once it has them
  ObjectTable* tableLink = nullptr;
  Object2D* baseObject = nullptr;
  // The buffer the object was given (a static buffer when staticBuffer is 1).
  uint8_t* buffer = nullptr;
  uint32_t bufferCount = 0;
  uint32_t staticBuffer = 0;
  std::atomic<uint32_t> built{0};
  uint32_t wordA = 0;
  uint32_t wordB = 0;
  Object2DSlotPair slotPairs[kObject2DSlotPairs];
  std::vector<Scene2DElement> elements;
  std::vector<Scene2DPart> parts;
  std::vector<Ag2dInstance> animations;  // one per element, keyed by element index
  std::mutex drawLock;                   // drawing runs on the job workers
  std::vector<Draw2DCall> draws;
};

// The loaded-resource word: non-zero once the object has its scene data (its
// named resource has arrived, or a buffer was given).
uint32_t Object2DResourceLoaded(const Object2D* object);
// Builds the object from its loaded resource (nothing while it has not
// arrived, or once built); a scene whose counts are missing or too large
// leaves it unbuilt.
void Build2DObjectFromResource(Object2D* object, uint32_t, uint32_t);
// Gives the object scene data from memory (size bytes: the buffer's size is
// passed, so that nothing past it is read); the object is built from them
// as from a loaded resource.
void Build2DObjectFromBuffer(Object2D* object, const uint8_t* buffer, uint32_t size);
// Every element shown, its colour back to white, its text cleared.
void Build2DLayer(Object2D* object);
// Draws element `element` (-1: the whole object) with the two flag words:
// builds the object first when it can; nothing is drawn until it is built.
void Draw2DObject(Object2D* object, int32_t element, int32_t a, int32_t b);
// Binds a text resource, channel and variant to slot pair `pair` (0..5).
void Set2DSlotPair(Object2D* object, int32_t pair, FontPackFile* textResource, int32_t channel,
                   int32_t variant);
// Null for an index outside the built object.
Scene2DElement* Object2DElement(Object2D* object, int32_t index);
Scene2DPartState* Object2DPartState(Object2D* object, int32_t part, int32_t state);
