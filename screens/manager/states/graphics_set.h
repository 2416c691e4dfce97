// Graphics sets: graphics resources read from a named pack together with the
// 16-bit keys of each resource's entries, so that front-end code fetches
// entry i by index. GraphicsSet holds one resource (the pack's entry 0),
// TripleGraphicsSet three (entries 0-2); each has a loader that fills it when the
// pack has arrived. They are the data of the game manager's pair holders
// (TripleGraphicsSet for kind A, GraphicsSet for kind B).
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"
#include "render/resources/handle_table.h"

class GraphicsResource;

// The data object of a pair holder.
class HmclPairData {
 public:
  virtual ~HmclPairData() = default;
};

class GraphicsSet final : public HmclPairData {
 public:
  // ConstructGraphicsSet: the resource is made on heap (null without room).
  explicit GraphicsSet(int32_t heap);
  // DestroyGraphicsSet: the key array freed, the resource deleted.
  ~GraphicsSet() override;
  GraphicsSet(const GraphicsSet&) = delete;
  GraphicsSet& operator=(const GraphicsSet&) = delete;

  GraphicsResource* resource = nullptr;
  uint32_t* keys = nullptr;
  int32_t count = 0;
  int32_t heap;
};

class TripleGraphicsSet final : public HmclPairData {
 public:
  explicit TripleGraphicsSet(int32_t heap);
  ~TripleGraphicsSet() override;
  TripleGraphicsSet(const TripleGraphicsSet&) = delete;
  TripleGraphicsSet& operator=(const TripleGraphicsSet&) = delete;

  GraphicsResource* resources[3] = {};
  uint32_t* keys[3] = {};
  int32_t count = 0;          // the entry count of resource 2
  int32_t keyCounts[3] = {};  // the words in each key array
  int32_t heap;
};

// The loaders: a resource handle that fills its set once the pack is in
// memory; the data word is non-zero once a file arrived.
class HmclPairLoader : public ResourceHandle {
 public:
  explicit HmclPairLoader(int32_t heap) : heap(heap) {}
  int32_t heap;
  uint32_t dataWord = 0;
};

class GraphicsSetLoader final : public HmclPairLoader {
 public:
  explicit GraphicsSetLoader(int32_t heap) : HmclPairLoader(heap) {}
  ~GraphicsSetLoader() override { ResourceHandleDestroy(this); }
  // OnGraphicsSetLoaded.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;
  GraphicsSet* set = nullptr;
};

class TripleGraphicsSetLoader final : public HmclPairLoader {
 public:
  explicit TripleGraphicsSetLoader(int32_t heap) : HmclPairLoader(heap) {}
  ~TripleGraphicsSetLoader() override { ResourceHandleDestroy(this); }
  // OnTripleGraphicsSetLoaded.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;
  TripleGraphicsSet* set = nullptr;
};

// A new key array of count words on the set's heap; the old one is freed.
// A count the heap cannot hold leaves no array and a count of 0.
void AllocGraphicsSetKeys(GraphicsSet* set, int32_t count);
void AllocGraphicsSet3Keys(TripleGraphicsSet* set, int32_t k, int32_t count);
// Stores outside the array are dropped.
void SetGraphicsSetKey(GraphicsSet* set, int32_t i, uint32_t key);
void SetGraphicsSet3Key(TripleGraphicsSet* set, int32_t k, int32_t i, uint32_t key);
// Entry i of the resource (an empty entry outside it).
void GetGraphicsSetEntry(HandleRef* out, const GraphicsSet* set, int32_t i);
void GetGraphicsSet3Entry(HandleRef* out, const TripleGraphicsSet* set, int32_t k, int32_t i);
// Keeps set in the loader and loads the named pack.
void StartGraphicsSetLoad(GraphicsSetLoader* loader, GraphicsSet* set, const char* name);
void StartGraphicsSetLoad(TripleGraphicsSetLoader* loader, TripleGraphicsSet* set, const char* name);
// The data-ready work, also for fuzzing: fills the set from a pack in memory.
void FillGraphicsSet(GraphicsSet* set, const uint8_t* data, uint32_t size);
void FillTripleGraphicsSet(TripleGraphicsSet* set, const uint8_t* data, uint32_t size);
