// The model slot that the model build slots fill, and the request record
// they serve (the slot manager's objects as the build slots and the pack
// loader use them: their fields and operations). A slot holds the
// built object, the model object that takes the pack's own data, the
// graphics holder with the textures of the pack's graphics resource sets,
// the resource entries and paired entries the pack names and the held
// block. Every array is a block of the heap that was current when it was
// made; ReleaseModelSlot frees them.
#pragma once

#include <cstdint>

#include "render/resources/graphics_resource.h"

struct PachHandle;

// The request: the id (its hundreds choose the build kind), the CMIF
// request slot (0 or 1; other values have no slot), the id byte the slot
// takes, whether the data block belongs to someone else, the render byte
// of the graphics sets, the heap of the build, the data block and size and
// the builder's two words.
struct ModelRequestRecord {
  uint32_t id = 0;
  uint8_t requestSlot = 0;
  uint8_t idByte = 0;
  uint8_t blockNotOwned = 0;
  uint8_t renderByte = 0;
  uint32_t heapIndex = 0;
  uint8_t* dataBlock = nullptr;
  uint32_t dataSize = 0;
  uint32_t builderWords[2] = {};
};

// The model object's operation 0: it takes the pack's own data (entry 0).
class ModelSlotObject {
 public:
  virtual ~ModelSlotObject() = default;
  virtual void TakeModelData(const uint8_t* block, uint32_t size) = 0;
};

struct ModelResourceEntry {
  uint32_t key;
  uint8_t* bytes;  // a copy of the unpacked entry (null: empty)
  uint32_t size;
};
struct ModelPairedEntry {
  uint32_t key;
  uint32_t pairedKey;
  uint32_t size;        // the first entry's unpacked size
  uint32_t pairedSize;  // the paired entry's unpacked size (0 when absent)
};

struct ModelSlot {
  uint32_t parentWord = 0;
  uint32_t elementCount = 0;
  int32_t wordA = -1;  // the id once built; -1 while building
  int32_t wordB = 14;  // the id byte once built; 14 while building
  uint32_t ready = 0;  // 1 once the build ended
  void* builtObject = nullptr;
  ModelSlotObject* modelObject = nullptr;
  ModelResourceEntry* entries = nullptr;
  uint32_t entryCount = 0;
  uint32_t entriesFilled = 0;
  ModelPairedEntry* paired = nullptr;
  uint32_t pairedCount = 0;
  uint32_t pairedFilled = 0;
  uint8_t* heldBlock = nullptr;
  uint32_t heldSize = 0;
  GraphicsResource graphics;  // the graphics holder
};

// `BuildResourceEntries` / `RebuildResourceEntries`: n empty entries on the
// current heap (the old ones freed first); none for 0 or a failed
// allocation.
void BuildResourceEntries(ModelSlot* slot, uint32_t n);
void RebuildResourceEntries(ModelSlot* slot, uint32_t n);
// `StoreResourceEntry`: the next entry takes a copy of the block; 0 (and
// nothing stored) when the entries are full.
int32_t StoreResourceEntry(ModelSlot* slot, const uint8_t* block, uint32_t size, uint32_t key);
// `StorePairedEntry`: the next paired entry takes the two keys and their
// sizes in the pack; 0 when full.
int32_t StorePairedEntry(ModelSlot* slot, const PachHandle* pack, uint32_t key, uint32_t pairedKey);
// The held block resized to `size` bytes (the old one freed), then the
// unpacked entry of `key` copied into it (`LoadResourceEntries`).
void LoadHeldBlock(ModelSlot* slot, const PachHandle* pack, uint32_t key);
// The graphics holder's array sized anew for n resources on the current
// heap (`GraphicsResourceAllocArray`; its old resources released).
void SizeModelSlotGraphics(ModelSlot* slot, uint32_t n);
// Creates the resources of the graphics resource set in `block` into the
// holder's free references (`GraphicsResourceCreateFromName`), their
// textures made in render mode `renderMode` (the image texture setting,
// put back after) and of kind `second`. A set that does not fit the
// holder's free references fills what it can; nothing for no block.
void CreateModelSlotGraphics(ModelSlot* slot, const uint8_t* block, uint32_t size, uint32_t renderMode,
                             uint32_t second);
// Frees the entries, the paired entries, the held block and the graphics
// holder's resources.
void ReleaseModelSlot(ModelSlot* slot);
