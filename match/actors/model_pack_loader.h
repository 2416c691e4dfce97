// The model pack loader: fills a model slot from a 'PACH' model pack whose
// entries are found by integer key, either from pack data given with the
// request (built at once) or from a pack loaded by name through the
// resource layer, which runs ModelPackLoaded when the data is there. The
// build runs five entry builders: the model object's own data (key 0), the
// three graphics resource sets (10, 20, 12), the resource entries (26, 27,
// 28, 32, 33, 1, 10000..10999 and the game data's five keys), the paired
// entries ((0, 1000), (32, 1032), (33, 1033), (20000, 21000), (10000 + k,
// 11000 + k)) and the held block (80). Allocations of a build go to the
// request's heap; unpack buffers to the last heap, from its top.
#pragma once

#include <atomic>
#include <cstdint>

struct ModelRequestRecord;
struct ModelSlot;
class ModelBuildSlotB;
class ModelPackLoader;

// The resource layer and the graphics resources as the loader reaches them
// (installed by their owners; null until then: no named load starts, a
// load is never reported in progress (so never cancelled), a cancelled
// load counts as settled, no graphics resource is counted or made).
struct ModelPackPorts {
  // Starts loading the named pack; the layer sets the loader's loaded word
  // (and its pack data) and runs ModelPackLoaded when it is there.
  void (*startNamedLoad)(ModelPackLoader* loader, const char* name) = nullptr;
  // Non-zero while the named load is in progress or finished.
  int32_t (*loadActive)(const ModelPackLoader* loader) = nullptr;
  // Non-zero when the layer cancelled the load.
  int32_t (*cancelLoad)(ModelPackLoader* loader) = nullptr;
  // Non-zero once a cancelled load has settled.
  int32_t (*loadSettled)(const ModelPackLoader* loader) = nullptr;
  // The resources a graphics resource set of the block holds, and the
  // creation from it (render mode, the second creation argument).
  uint32_t (*graphicsSetCount)(const uint8_t* block, uint32_t size) = nullptr;
  void (*createFromSet)(ModelSlot* slot, const uint8_t* block, uint32_t size, uint32_t renderMode,
                        uint32_t second) = nullptr;
};
extern ModelPackPorts gModelPackPorts;

// The global render mode the graphics sets are made in (the record's
// render byte; set C always in mode 2).
extern uint32_t gModelRenderMode;

inline constexpr uint32_t kModelPackNameBytes = 16;

class ModelPackLoader {
 public:
  // ConstructModelPackLoader: the resource base, the owner, failure word 0,
  // state and self cleared.
  explicit ModelPackLoader(ModelBuildSlotB* owner);
  virtual ~ModelPackLoader() = default;
  // The operation the resource layer runs once the named pack is loaded:
  // self, state 1, BuildModelFromPack, state 3.
  virtual void ModelPackLoaded();

  // The resource base's fields.
  uint32_t resourceHandle = 0;
  std::atomic<uint32_t> loadedWord{0};  // set by the resource layer (any thread)
  uint32_t entryWords[4] = {};
  const uint8_t* packData = nullptr;
  uint32_t packSize = 0;
  char name[kModelPackNameBytes + 1] = {};
  // Its own.
  ModelSlot* target = nullptr;
  ModelRequestRecord* record = nullptr;
  uint32_t state = 0;  // 1 while a build runs, 3 after it
  ModelPackLoader* self = nullptr;
  uint32_t failureWord = 0;
  ModelBuildSlotB* owner;
};

ModelPackLoader* ConstructModelPackLoader(void* storage, ModelBuildSlotB* owner);
ModelPackLoader* DeleteModelPackLoader(ModelPackLoader* loader, uint32_t flags);
// 0 when the model was built at once from the given pack data, 1 when the
// pack is being loaded by name. The target's words A and B are -1 and 14
// until the build ends. Nothing (0) without a record or a target.
int32_t StartModelPackLoader(ModelPackLoader* loader, ModelRequestRecord* record, ModelSlot* target,
                             const uint8_t* packData, uint32_t packSize);
// The five entry builders on the loader's pack data, on the record's heap;
// then the target's words A and B take the record's id and id byte, and
// the record and target are let go.
void BuildModelFromPack(ModelPackLoader* loader);
// The pack name of an id: its decimal digits (at most 16 characters).
void ComposeModelPackName(uint32_t id, char* out, uint32_t capacity);
