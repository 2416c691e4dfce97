// Handle tables: slots of {handle, object} reached through 32-bit handles
// (16-bit serial above a 16-bit slot index), so a stale handle resolves to
// null. Render items, game effects and vertex declarations each live in one.
#pragma once

#include <atomic>
#include <cstdint>

struct HandleRef {
  uint32_t handle;
  void* object;  // cached at the last resolve
};

struct HandleSlot {
  uint32_t handle;  // a free slot holds the next free index in its lower half
  void* object;
};

struct HandleTable {
  uint32_t serial;
  uint32_t freeHead;
  HandleSlot* slots;
  uint32_t slotCount;
  uint32_t heap;
  uint32_t initialCapacity;
  uint32_t growth;
};

// Grows by this many slots when the table was built with an initial capacity.
inline constexpr uint32_t kHandleTableGrowthWithCapacity = 10;
// A table never grows past the 16-bit slot index.
inline constexpr uint32_t kMaxHandleSlots = 0xFFFF;

void ConstructHandleTable(HandleTable* table, uint32_t heap, uint32_t initialCapacity, uint32_t growth);
// Frees the slot array; the table is empty afterwards.
void DestroyHandleTable(HandleTable* table);
// Writes the new handle to *handle; 0 (no handle) when the table cannot grow.
void AllocateHandle(uint32_t* handle, HandleTable* table, void* object);
// Releases a valid handle's slot and answers its object; null for a handle
// that is not valid (the table is then unchanged).
void* FreeHandle(HandleTable* table, const uint32_t* handle);
// The object of a valid handle, else null.
void* LookupHandle(const HandleTable* table, uint32_t handle);
// Resolves the reference and stores the result in its cached word.
void* ResolveHandleRef(const HandleTable* table, HandleRef* ref);

// The three tables of the renderer; each is published in two globals that
// always hold the same table (the other names are those of other code).
extern std::atomic<HandleTable*> gRenderItemTable;      // RendererArrayA
extern std::atomic<HandleTable*> gEffectHandleTable;    // RendererArrayB
extern std::atomic<HandleTable*> gRegistryHandleTable;  // RendererRegistry
void* GetRendererArrayEntry(HandleRef* ref);
void* GetGraphicsArrayEntry(HandleRef* ref);

void InstallEffectHandleTable(HandleTable* table, uint32_t heap, uint32_t capacity, uint32_t growth);
void RemoveEffectHandleTable(HandleTable* table);
void InstallRegistryHandleTable(HandleTable* table, uint32_t heap, uint32_t capacity, uint32_t growth);
void RemoveRegistryHandleTable(HandleTable* table);
void InstallRenderItemTable(HandleTable* table, uint32_t heap, uint32_t capacity, uint32_t growth);
void RemoveRenderItemTable(HandleTable* table);
