// Named graphics resources: bundles of render items, each with a name of at
// most 15 lower-case characters, filled from a resource set or a pack and
// found by name; and resource sets, directories of named data blocks inside
// a loaded data file.
#pragma once

#include <cstdint>
#include <vector>

#include "render/resources/handle_table.h"

struct PachHandle;

// One entry of a resource set as read from its blob.
struct ResourceSetEntry {
  char name[16];        // as stored (zero-padded; at most 15 characters used)
  uint32_t size;        // bytes of data (0 when the entry has none)
  const uint8_t* data;  // inside the blob, or null
};

// A resource set read from a blob. The blob is read through a bounds-checked
// view; entries whose data does not lie inside the blob have none.
//
// Stored form, little-endian: header {s32 count, u32, u32 set-up flag,
// u32 entry table offset}; entries of 32 bytes {16-byte name, u32, u32
// size, u32 data offset (0 none), u32}.
struct GraphicsResourceSet {
  uint32_t ownsBlob = 0;  // the release frees the blob (HeapFree, plain kind)
  uint32_t reserved = 0;
  const uint8_t* blob = nullptr;
  uint32_t blobSize = 0;
  uint8_t** entryBuffers =
      nullptr;  // one buffer per entry, filled by the caller if at all (engine heap blocks)
  std::vector<ResourceSetEntry> entries;
};

void GraphicsResourceSetInit(GraphicsResourceSet* set, const uint8_t* blob, uint32_t blobSize);
int32_t GraphicsResourceSetCount(const GraphicsResourceSet* set);
const ResourceSetEntry* GraphicsResourceEntry(const GraphicsResourceSet* set, int32_t i);
const uint8_t* GraphicsResourceEntryData(const GraphicsResourceSet* set, int32_t i);
uint32_t GraphicsResourceEntrySize(const GraphicsResourceSet* set, int32_t i);
void GraphicsResourceSetRelease(GraphicsResourceSet* set);

class GraphicsResource {
 public:
  GraphicsResource();           // GraphicsResourceInit
  virtual ~GraphicsResource();  // GraphicsResourceDestroy
  GraphicsResource(const GraphicsResource&) = delete;
  GraphicsResource& operator=(const GraphicsResource&) = delete;

  HandleRef* refs = nullptr;
  int32_t refCount = 0;
  uint32_t reserved = 0xFFFFFFFFu;
  uint32_t extractFlag = 0;  // 1: pack entries are unpacked before use
};

GraphicsResource* GraphicsResourceDelete(GraphicsResource* resource, uint32_t flags);
void GraphicsResourceRelease(GraphicsResource* resource);
void GraphicsResourceAllocArray(GraphicsResource* resource, int32_t count);
void GraphicsResourceBuild(GraphicsResource* resource, const GraphicsResourceSet* set, uint32_t ignored,
                           uint32_t extra);
void GraphicsResourceAddFromSet(GraphicsResource* resource, const GraphicsResourceSet* set, uint32_t ignored,
                                uint32_t extra);
void GraphicsResourceAddNamed(GraphicsResource* resource, int32_t index, const char* name,
                              const uint8_t* data, uint32_t size, uint32_t ignored, uint32_t extra);
class GraphicsObject;
// i outside the reference array changes nothing.
void GraphicsResourceSetEntry(GraphicsResource* resource, GraphicsObject* object, int32_t i);
void GraphicsResourceLoadFromPack(GraphicsResource* resource, const PachHandle* pack, uint32_t ignored,
                                  uint32_t extra);
// name: a 16-byte buffer, zero-padded after its terminator.
void FindGraphicsResource(HandleRef* out, GraphicsResource* resource, const char name[16]);
GraphicsObject* GraphicsResourceFindObject(GraphicsResource* resource, const char name[16]);
// Null for a freed object or an i outside the reference array.
GraphicsObject* GraphicsResourceResolveEntry(GraphicsResource* resource, int32_t i);
