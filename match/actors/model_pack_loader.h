// The model pack loader: fills a model slot from a 'PACH' model pack whose
// entries are found by integer key, either from pack data given with the
// request (built at once) or from a pack loaded by name: the loader is a
// hooked resource, whose data operation runs ModelPackLoaded on the I/O
// thread when the file is there, then sets the handle's ready word (the
// loaded word the model build slot polls). A missing or cut pack builds
// nothing and sets the failure word. The
// build runs five entry builders: the model object's own data (key 0), the
// three graphics resource sets (10, 20, 12), the resource entries (26, 27,
// 28, 32, 33, 1, 10000..10999 and the game data's five keys), the paired
// entries ((0, 1000), (32, 1032), (33, 1033), (20000, 21000), (10000 + k,
// 11000 + k)) and the held block (80). Allocations of a build go to the
// request's heap; unpack buffers to the last heap, from its top.
#pragma once

#include <cstdint>

#include "engine/boot/hooked_resource.h"

struct ModelRequestRecord;
struct ModelSlot;
class ModelBuildSlotB;
class ModelPackLoader;

// The resource layer and the graphics resources as the loader reaches them
// (installed by their owners; null until then: no named load starts, a
// load is never reported in progress (so never cancelled), a cancelled
// load counts as settled, no graphics resource is counted or made).
struct ModelPackPorts {
  // Starts loading the named pack (the hooked resource's named load); the
  // layer runs ModelPackLoaded with the data, then sets the ready word.
  void (*startNamedLoad)(ModelPackLoader* loader, const char* name) = nullptr;
  // Non-zero while the named load is in progress or finished.
  int32_t (*loadActive)(const ModelPackLoader* loader) = nullptr;
  // Non-zero when the layer cancelled the load.
  int32_t (*cancelLoad)(ModelPackLoader* loader) = nullptr;
  // Non-zero once a cancelled load has settled.
  int32_t (*loadSettled)(ModelPackLoader* loader) = nullptr;
  // The resources a graphics resource set of the block holds, and the
  // creation from it (render mode, the second creation argument).
  uint32_t (*graphicsSetCount)(const uint8_t* block, uint32_t size) = nullptr;
  void (*createFromSet)(ModelSlot* slot, const uint8_t* block, uint32_t size, uint32_t renderMode,
                        uint32_t second) = nullptr;
};
extern ModelPackPorts gModelPackPorts;

inline constexpr uint32_t kModelPackNameBytes = kHookedFileNameBytes;

// The base's fields as the loader uses them: its four configuration words
// are the entry words (1, 0, 0, 0 at each start: the data processed, the
// loader kept), data and dataSize the pack data, fileName the pack's name
// and the handle's ready word the loaded word.
class ModelPackLoader : public HookedResource {
 public:
  // ConstructModelPackLoader: the resource base, the owner, failure word 0,
  // state and self cleared.
  explicit ModelPackLoader(ModelBuildSlotB* owner);
  ~ModelPackLoader() override;
  // The named pack's data arrived (null and 0 when it could not be read).
  void HandleData(uint8_t* data, uint32_t size) override;
  // The operation the resource layer runs once the named pack is loaded:
  // self, kBuilding, BuildModelFromPack, kBuilt.
  virtual void ModelPackLoaded();

  // Its own.
  ModelSlot* target = nullptr;
  ModelRequestRecord* record = nullptr;
  // The build's states (`state`).
  enum State : uint32_t {
    kIdle = 0,
    kBuilding = 1,  // while a build runs
    kBuilt = 3,     // after it
  };
  uint32_t state = kIdle;
  ModelPackLoader* self = nullptr;
  uint32_t failureWord = 0;  // 1 after a missing or cut pack
  ModelBuildSlotB* owner;
};

ModelPackLoader* ConstructModelPackLoader(void* storage, ModelBuildSlotB* owner);
ModelPackLoader* DeleteModelPackLoader(ModelPackLoader* loader, uint32_t flags);
// 0 when the model was built at once from the given pack data, 1 when the
// pack is being loaded by name. Without a named load to start (no resource
// layer, or an id without a pack name) the load is over at once: ready,
// with the failure word 1. The target's words A and B are -1 and 14
// until the build ends. Nothing (0) without a record or a target.
int32_t StartModelPackLoader(ModelPackLoader* loader, ModelRequestRecord* record, ModelSlot* target,
                             const uint8_t* packData, uint32_t packSize);
// The five entry builders on the loader's pack data, on the record's heap;
// then the target's words A and B take the record's id and id byte, and
// the record and target are let go. Pack data that is missing or not a
// whole pack (its directory or an entry outside the data) builds nothing:
// the failure word is 1 and the target keeps its building words.
void BuildModelFromPack(ModelPackLoader* loader);
// The pack name of an id (`RecurseCategoryScore`): the data path the
// fighter-data table gives the id's category (its hundreds: "FGTR/F101"
// for the figure code 10100); empty for an id whose category the table
// does not hold, whose load then finds no file.
void ComposeModelPackName(uint32_t id, char* out, uint32_t capacity);
