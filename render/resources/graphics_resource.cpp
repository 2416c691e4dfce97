/*
 * Fills arrays of handle references with render items built from named data blocks, and finds
 * those items again by name. The data comes from a resource set, whose directory is parsed once
 * into checked entries, or straight from a pack. GraphicsResourceAllocArray must lay out the slots
 * before anything can be added to them. A slot is judged by resolving its handle in
 * gRenderItemTable, so one whose object was deleted elsewhere counts as free.
 */
#include "render/resources/graphics_resource.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/files/pach.h"
#include "engine/text/string_utils.h"
#include "render/resources/texture_object.h"

namespace {

constexpr uint32_t kSetEntryBytes = 32;

// Creates one render item into the reference, named from the source (at
// most 15 characters, lower-cased). A failed allocation leaves {0, 0}.
void CreateObjectInto(HandleRef* ref, int32_t index, const char* nameSource, const uint8_t* data,
                      uint32_t size, uint32_t extra) {
  Name16 name;
  CopyName16(&name, nameSource);
  LowerName16(&name);
  TextureObject* item = AllocRenderItem();
  if (!item) {
    EngineLog().error("graphics resource: no memory for object '{}'", name.text);
    *ref = HandleRef{0, nullptr};
    return;
  }
  item->BuildTextureFromImage(index, data, size, extra);
  // FindGraphicsResource compares all 16 bytes, so the whole buffer is copied, not just the text
  // up to its terminator.
  std::memcpy(item->name, name.text, 16);
  RegisterRenderItem(ref, item);
  // Not registered (no item table, or a full one): nothing else would ever
  // free it or its texture.
  if (ref->handle == 0) {
    item->ReleaseTextures();
    DeleteGraphicsObject(item, 1);
  }
}

GraphicsObject* Resolve(HandleRef* ref) { return static_cast<GraphicsObject*>(GetRendererArrayEntry(ref)); }

// A stored name may fill all 16 bytes without a terminator; the last byte is forced to 0, so a
// sixteenth character is lost.
void NameFrom16(char out[16], const char in[16]) {
  std::memcpy(out, in, 16);
  out[15] = 0;
}

}  // namespace

void GraphicsResourceSetInit(GraphicsResourceSet* set, const uint8_t* blob, uint32_t blobSize) {
  set->blob = blob;
  set->blobSize = blob ? blobSize : 0;
  set->ownsBlob = 0;
  set->reserved = 0;
  set->entryBuffers = nullptr;
  set->entries.clear();
  ByteView view(blob, set->blobSize);
  auto count = view.LE32(0);
  auto table = view.LE32(12);
  // A blob too short for either header word leaves a valid, empty set.
  if (!count || !table) return;
  int32_t n = int32_t(*count);
  if (n <= 0) return;
  // Only entries that lie wholly inside the blob are read.
  uint64_t fit = *table <= view.size() ? (view.size() - *table) / kSetEntryBytes : 0;
  // With a 100-byte blob and the table at 16, (100 - 16) / 32 gives 2 whole entries, so an
  // announced count of 3 is cut to 2.
  if (uint64_t(n) > fit) {
    EngineLog().error("resource set: {} entries announced, {} fit in {} bytes", n, fit, view.size());
    n = int32_t(fit);
  }
  set->entries.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    size_t at = *table + size_t(i) * kSetEntryBytes;
    ResourceSetEntry& e = set->entries[size_t(i)];
    std::memcpy(e.name, view.data() + at, 16);
    // Read without a test because the count was limited above: all 32 bytes of this entry lie
    // inside the blob.
    uint32_t size = *view.LE32(at + 20);
    uint32_t offset = *view.LE32(at + 24);
    e.size = 0;
    e.data = nullptr;
    // An entry without data still keeps its place, so indices match the stored directory.
    if (offset == 0) continue;
    if (auto data = view.Sub(offset, size)) {
      e.data = data->data();
      e.size = size;
    } else {
      EngineLog().error("resource set: entry {} data ({} bytes at {}) is outside the blob", i, size, offset);
    }
  }
}

int32_t GraphicsResourceSetCount(const GraphicsResourceSet* set) {
  return set && set->blob ? int32_t(set->entries.size()) : 0;
}

const ResourceSetEntry* GraphicsResourceEntry(const GraphicsResourceSet* set, int32_t i) {
  if (!set || !set->blob || i < 0 || i >= int32_t(set->entries.size())) return nullptr;
  return &set->entries[size_t(i)];
}

const uint8_t* GraphicsResourceEntryData(const GraphicsResourceSet* set, int32_t i) {
  const ResourceSetEntry* e = GraphicsResourceEntry(set, i);
  return e ? e->data : nullptr;
}

uint32_t GraphicsResourceEntrySize(const GraphicsResourceSet* set, int32_t i) {
  const ResourceSetEntry* e = GraphicsResourceEntry(set, i);
  return e ? e->size : 0;
}

void GraphicsResourceSetRelease(GraphicsResourceSet* set) {
  if (!set) return;
  if (set->entryBuffers) {
    // The length of entryBuffers is not kept separately; it must hold one pointer for each entry.
    for (size_t i = 0; i < set->entries.size(); ++i) HeapFree(set->entryBuffers[i], kAllocPlain);
    HeapFree(set->entryBuffers, kAllocPlain);
  }
  if (set->ownsBlob && set->blob) HeapFree(const_cast<uint8_t*>(set->blob), kAllocPlain);
}

GraphicsResource::GraphicsResource() = default;

GraphicsResource::~GraphicsResource() { GraphicsResourceRelease(this); }

GraphicsResource* GraphicsResourceDelete(GraphicsResource* resource, uint32_t flags) {
  return DeleteHeapObject(resource, flags);
}

// Deletes the objects that are still alive, then the array. The fields end as null and 0, so the
// destructor may run this again after an explicit release.
void GraphicsResourceRelease(GraphicsResource* r) {
  if (!r) return;
  RendererArray* table = gRenderItemTable.load();
  for (int32_t i = 0; r->refs && i < r->refCount; ++i) {
    HandleRef* ref = &r->refs[i];
    if (GraphicsObject* object = Resolve(ref)) {
      object->ReleaseTextures();
      ResolveHandleRef(table, ref);
      // The entry is freed before the object is deleted, so later lookups of this handle give null
      // instead of an object under destruction.
      if (void* freed = FreeHandle(table, &ref->handle))
        DeleteGraphicsObject(static_cast<GraphicsObject*>(freed), 1);
      ref->object = nullptr;
    }
  }
  r->refCount = 0;
  HeapFree(r->refs, kAllocArray);
  r->refs = nullptr;
}

// The old contents go first, whatever n is; with n of 0 or less, or after a failed allocation, the
// resource is left empty.
void GraphicsResourceAllocArray(GraphicsResource* r, int32_t n) {
  GraphicsResourceRelease(r);
  if (n <= 0) return;
  auto* refs =
      static_cast<HandleRef*>(AllocHeapBlock(uint32_t(n) * uint32_t(sizeof(HandleRef)), kAllocArray));
  if (uint64_t(n) * sizeof(HandleRef) > 0xFFFFFFF0u) refs = nullptr;
  if (!refs) {
    // Without its array the resource stays empty rather than claiming n references.
    EngineLog().error("graphics resource: no memory for {} references", n);
    return;
  }
  // Handle 0 is never given out, so it marks a slot as free.
  for (int32_t i = 0; i < n; ++i) refs[i] = HandleRef{0, nullptr};
  r->refs = refs;
  r->refCount = n;
}

void GraphicsResourceBuild(GraphicsResource* r, const GraphicsResourceSet* set, uint32_t, uint32_t extra) {
  int32_t n = GraphicsResourceSetCount(set);
  GraphicsResourceAllocArray(r, n);
  // Bounded by refCount rather than n: it is 0 when the array could not be allocated.
  for (int32_t j = 0; j < r->refCount; ++j) {
    char name[16];
    NameFrom16(name, GraphicsResourceEntry(set, j)->name);
    CreateObjectInto(&r->refs[j], j, name, GraphicsResourceEntryData(set, j),
                     GraphicsResourceEntrySize(set, j), extra);
  }
}

// Puts the set's entries into free slots, in order, and drops those that find none. With 4 slots
// of which 0 and 2 are live, entries 0 and 1 go to slots 1 and 3 and a third entry is dropped.
// Each object's id is its position in the set, not its slot.
void GraphicsResourceAddFromSet(GraphicsResource* r, const GraphicsResourceSet* set, uint32_t,
                                uint32_t extra) {
  int32_t n = GraphicsResourceSetCount(set);
  int32_t i = 0;
  for (int32_t j = 0; j < n; ++j, ++i) {
    while (i < r->refCount && Resolve(&r->refs[i])) ++i;
    if (i >= r->refCount) return;
    char name[16];
    NameFrom16(name, GraphicsResourceEntry(set, j)->name);
    CreateObjectInto(&r->refs[i], j, name, GraphicsResourceEntryData(set, j),
                     GraphicsResourceEntrySize(set, j), extra);
  }
}

// Only the first free slot is used; when every slot is live, nothing is added and nothing is
// logged.
void GraphicsResourceAddNamed(GraphicsResource* r, int32_t index, const char* name, const uint8_t* data,
                              uint32_t size, uint32_t, uint32_t extra) {
  for (int32_t i = 0; i < r->refCount; ++i) {
    if (Resolve(&r->refs[i])) continue;
    CreateObjectInto(&r->refs[i], index, name, data, size, extra);
    return;
  }
}

void GraphicsResourceSetEntry(GraphicsResource* r, GraphicsObject* object, int32_t i) {
  // Returning here leaves the object with the caller; beyond this test the resource takes it over.
  if (!r->refs || !object || i < 0 || i >= r->refCount) return;
  HandleRef* ref = &r->refs[i];
  if (GraphicsObject* old = Resolve(ref)) {
    old->Replaced();
    DestroyRenderItemRef(ref);
  }
  RegisterRenderItem(ref, object);
  // The resource owns what it is given: an object it cannot register (no
  // table, or the table is full) is released here rather than lost.
  if (ref->handle == 0) {
    object->ReleaseTextures();
    DeleteGraphicsObject(object, 1);
  }
}

void GraphicsResourceLoadFromPack(GraphicsResource* r, const PachHandle* pack, uint32_t, uint32_t extra) {
  GraphicsResourceRelease(r);
  if (!pack) return;
  // A pack without the magic counts as one entry.
  int32_t n = pack->hasMagic ? int32_t(pack->count) : 1;
  GraphicsResourceAllocArray(r, n);
  for (int32_t j = 0; j < r->refCount; ++j) {
    const uint8_t* data;
    uint32_t size;
    uint8_t* copy = nullptr;
    if (r->extractFlag) {
      // The unpacked copy lives only until the end of this pass, so BuildTextureFromImage must be
      // done with the bytes when it returns.
      copy = PachExtractEntry(pack, j);
      data = copy;
      size = copy ? PachEntryUnpackedSize(pack, j) : 0;
    } else {
      // Bytes in place are the stored bytes: the object gets their stored size.
      data = PachEntryData(pack, j);
      size = PachEntrySize(pack, j);
    }
    // An entry without bytes leaves its slot free, and the later entries keep their own indices.
    if (data) {
      uint16_t key = pack->hasMagic ? PachEntryKey(pack, j) : 0;
      // The 16-bit key is the name, high byte first: 0x5431 gives "T1", which CreateObjectInto
      // stores as "t1".
      char name[3] = {char(key >> 8), char(key & 0xFF), 0};
      // A zero high byte means an empty name, so the low byte is cleared as well.
      if (name[0] == 0) name[1] = 0;
      CreateObjectInto(&r->refs[j], j, name, data, size, extra);
    }
    if (copy) HeapFree(copy, kAllocPlain);
  }
}

void FindGraphicsResource(HandleRef* out, GraphicsResource* r, const char name[16]) {
  Name16 query;
  std::memcpy(query.text, name, 16);
  LowerName16(&query);
  for (int32_t i = 0; r && r->refs && i < r->refCount; ++i) {
    GraphicsObject* object = Resolve(&r->refs[i]);
    // Both names are lower-cased, so case does not matter; among duplicates the lowest slot wins.
    if (object && std::memcmp(object->name, query.text, 16) == 0) {
      *out = HandleRef{r->refs[i].handle, object};
      return;
    }
  }
  *out = HandleRef{0, nullptr};
}

GraphicsObject* GraphicsResourceFindObject(GraphicsResource* r, const char name[16]) {
  HandleRef found;
  FindGraphicsResource(&found, r, name);
  if (!found.object) return nullptr;
  // The search result is a copy. Resolving the slot itself refreshes its cached pointer and gives
  // null if the object has been freed since.
  for (int32_t i = 0; i < r->refCount; ++i)
    if (r->refs[i].handle == found.handle) return Resolve(&r->refs[i]);
  return nullptr;
}

GraphicsObject* GraphicsResourceResolveEntry(GraphicsResource* r, int32_t i) {
  if (!r || !r->refs || i < 0 || i >= r->refCount) return nullptr;
  return Resolve(&r->refs[i]);
}
