// Renderer handle arrays: tables of {handle, object} entries reached through
// 32-bit handles (16-bit serial above a 16-bit entry index), so a stale
// handle resolves to null. The program has one such class; its instances
// hold the render items (A), the game effects (B) and the vertex
// declarations of the graphics registry (the third array).
//
// An array carries its own lock: allocation (with growth) and release take
// it. A lookup (every draw resolves many handles, on several threads) reads
// without it and checks the array's change count around the read, taking
// the lock only when a change ran meanwhile; a vector replaced by growth is
// kept until the array is destroyed, so a lookup that still reads it reads
// memory that is there.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

struct HandleRef {
  uint32_t handle;
  void* object;  // cached at the last resolve
};

// One entry: the handle it answers to, or, while free, the index of the
// next free entry in the low half (high half 0, so no handle with a serial
// matches it); the object, null while free.
struct RendererArrayEntry {
  uint32_t handle;
  void* object;
};

// Fields in this order: the serial of the next handle (odd, 1 at
// construction), the first free entry, the entry vector (begin and end
// delimit the entries, capacityEnd the storage), the heap category the
// vector lives on, the capacity it was made with and the growth step.
struct RendererArray {
  uint32_t serial;
  uint32_t firstFree;
  RendererArrayEntry* begin;
  RendererArrayEntry* end;
  RendererArrayEntry* capacityEnd;
  uint32_t heapCategory;
  uint32_t capacity;
  uint32_t growth;           // third construction argument, stored unchanged
  mutable std::mutex mutex;  // held by the operations below; never by their callers
  // Odd while a change under the lock is under way; lookups read around it.
  std::atomic<uint32_t> changes{0};
  // The entries a lookup may read: set after the vector that has them is in
  // place, so a lookup that reads it finds at least that many.
  std::atomic<uint32_t> readable{0};
  // The vectors growth replaced, chained through their first entry's object
  // word; freed with the array's vector.
  RendererArrayEntry* retired = nullptr;

  // The array's lock, held for the life of the answer.
  std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(mutex); }
  // Entries between begin and end; the caller holds the lock.
  uint32_t EntryCount() const { return uint32_t(end - begin); }
};

// Sets serial 1, first free 0 and an empty vector and stores the arguments;
// with a capacity it grows the vector to that many free entries, each
// chained to the next (the last to `capacity`), on the given heap (the
// calling thread's selection is restored). Capacity 0 leaves the heap
// selection alone. Answers the array.
RendererArray* InitRendererArray(RendererArray* array, uint32_t heapCategory, uint32_t capacity,
                                 uint32_t growth);
// Frees the entry vector (array kind) and empties it; the array object stays.
// Under the lock, like the three operations below.
void DestroyHandleTable(RendererArray* array);

// Writes the new handle to *handle: the first free entry (the vector grows
// when none is free: by the growth step with capacity (resources_data.h)
// when the array was made with a capacity, else by its growth word), with
// the serial's low half above the entry index; the serial then advances by
// 2. 0 (no handle) when the array cannot grow; the array is then unchanged.
void AllocateHandle(uint32_t* handle, RendererArray* array, void* object);
// Frees the entry of a valid handle and answers its object; null for a
// handle that is not valid (the array is then unchanged). The freed entry
// becomes the first free one.
void* FreeHandle(RendererArray* array, const uint32_t* handle);
// The object of a valid handle, else null.
void* LookupHandle(const RendererArray* array, uint32_t handle);
// Resolves the reference against the array and stores the result in its
// cached word: the lookup that GetRendererArrayEntry, GetGraphicsArrayEntry
// and ResolveHandle make, each on its own array.
void* ResolveHandleRef(const RendererArray* array, HandleRef* ref);

// The three arrays of the renderer; each is published in two globals that
// always hold the same array (the other names are those of other code).
extern std::atomic<RendererArray*> gRenderItemTable;      // RendererArrayA: render items
extern std::atomic<RendererArray*> gEffectHandleTable;    // RendererArrayB: game effects
extern std::atomic<RendererArray*> gRegistryHandleTable;  // the third: the registry's vertex declarations
void* GetRendererArrayEntry(HandleRef* ref);
void* GetGraphicsArrayEntry(HandleRef* ref);
void* ResolveHandle(HandleRef* ref);

// InitRendererArray on the given memory, then publishing it.
void InstallRenderItemTable(RendererArray* array, uint32_t heapCategory, uint32_t capacity, uint32_t growth);
void InstallEffectHandleTable(RendererArray* array, uint32_t heapCategory, uint32_t capacity,
                              uint32_t growth);
void InstallRegistryHandleTable(RendererArray* array, uint32_t heapCategory, uint32_t capacity,
                                uint32_t growth);
// Clear the globals while they name this array, then DestroyHandleTable.
void RemoveRenderItemTable(RendererArray* array);
void RemoveEffectHandleTable(RendererArray* array);
void RemoveRegistryHandleTable(RendererArray* array);

// The boot's arrays on freshly allocated blocks: heap 0, the fixed
// capacities (resources_data.h), growth 0, published.
void CreateRendererArrayA(RendererArray* block);
void CreateRendererArrayB(RendererArray* block);
// Clear both globals of the instance and free its entry vector; the object
// itself is not freed here.
void DestroyRendererArrayA(RendererArray* array);
void DestroyRendererArrayB(RendererArray* array);
