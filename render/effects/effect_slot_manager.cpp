/*
 * Keeps sixteen effect sets in numbered slots behind one lock and publishes their combined state.
 * A slot is filled while empty and is emptied together with the others. The ready scan walks the
 * sets under the lock and leaves its answer in an atomic word, so asking for readiness needs no
 * lock. Callers reach the manager through the global, so creation at boot must come before any
 * load, and without it a load returns 0.
 */
#include "render/effects/effect_slot_manager.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/matrix.h"
#include "render/effects/effect_request_queue.h"

EffectSlotManager* gEffectSlotManager = nullptr;

EffectSlotManager::EffectSlotManager() {
  lock.held = 0;
  lock.initialised = 0;
  MutexInit(&lock);
  for (Vector4& p : points) p = {0.0f, 0.0f, 0.0f, 1.0f};
  MatrixIdentity(&transform);
  for (uint32_t i = 0; i < kEffectSlotCount; ++i) slots[i] = {i, nullptr};
  factor.store(0.0f);
  allReady.store(0);
  gEffectSlotManager = this;
}

EffectSlotManager::~EffectSlotManager() {
  if (gEffectSlotManager == this) gEffectSlotManager = nullptr;
  // The sets go while the lock still works, because ReleaseAllEffectSlots takes it. Releasing the
  // lock first would break that call.
  ReleaseAllEffectSlots(this);
  MutexRelease(&lock);
}

EffectSlotManager* EffectSlotManagerDeletingDtor(EffectSlotManager* manager, uint32_t flags) {
  if (!manager) return nullptr;
  manager->~EffectSlotManager();
  // Bit 0 of flags decides whether the memory is freed too. With flags 0 the destructor runs and
  // the caller keeps the block.
  if (flags & 1) HeapDelete(manager);
  return manager;
}

void CreateEffectSlotManager() {
  // The manager stands for the whole group: when it exists, the queue and the drawing settings are
  // not created again either.
  if (gEffectSlotManager) return;
  ScopedThreadHeap scope(0);
  CreateHeapSingleton(gEffectSlotManager);
  // The queue publishes itself.
  if (void* q = NewObjectBlock(sizeof(EffectRequestQueue))) new (q) EffectRequestQueue();
  CreateHeapSingleton(gEffectDrawSettings);
}

void DestroyBootEffectObjects() {
  if (gEffectRequestQueue) DestroyEffectRequestQueue(gEffectRequestQueue, 1);
  DestroyHeapSingleton(gEffectSlotManager, &EffectSlotManagerDeletingDtor);
  // Still here only when the update dispatcher has not deleted it with its
  // handlers; its destructor clears the global.
  DestroyHeapSingleton(gEffectDrawSettings,
                       [](EffectDrawSettings* settings) { settings->~EffectDrawSettings(); });
}

uint32_t LoadEffectSetIntoSlot(const EffectSetDescriptor& descriptor, uint32_t slot) {
  EffectSlotManager* m = gEffectSlotManager;
  if (!m || slot >= kEffectSlotCount) return 0;
  MutexLock(&m->lock);
  // An occupied slot keeps its set; there is no replacing in place.
  if (m->slots[slot].set) {
    MutexUnlock(&m->lock);
    return 0;
  }
  EffectSetDescriptor copy = descriptor;
  // Rounds the size up to a multiple of 128 in a private copy, leaving the caller's descriptor
  // alone: 1 and 128 both give 128, 129 gives 256.
  copy.size = uint16_t((copy.size + 127) & 0xFF80);
  // This thread already holds the lock here, so the lock has to be re-entrant, and two unlocks
  // follow to balance it.
  MutexLock(&m->lock);
  void* memory = NewObjectBlock(sizeof(EffectSet));
  m->slots[slot].set = memory ? new (memory) EffectSet(copy) : nullptr;
  MutexUnlock(&m->lock);
  MutexUnlock(&m->lock);
  return 1;
}

EffectSet* GetEffectSlotSet(uint32_t slot) {
  EffectSlotManager* m = gEffectSlotManager;
  if (!m || slot >= kEffectSlotCount) return nullptr;
  // The slot still owns the set, so the pointer is good only until the slots are released.
  return m->slots[slot].set;
}

void ReleaseAllEffectSlots(EffectSlotManager* m) {
  MutexLock(&m->lock);
  for (EffectSlotEntry& e : m->slots) {
    if (e.set) EffectSetDeletingDtor(e.set, 1);
    e.set = nullptr;
  }
  MutexUnlock(&m->lock);
}

void ReleaseAllEffectSlotsIfAny() {
  if (gEffectSlotManager) ReleaseAllEffectSlots(gEffectSlotManager);
}

void UpdateEffectSlotsReady(EffectSlotManager* m) {
  if (!m) return;
  MutexLock(&m->lock);
  bool all = true;
  // Empty slots do not count against readiness, so a manager with no sets reports 1. The first
  // unready set settles the answer.
  for (const EffectSlotEntry& e : m->slots)
    if (e.set && e.set->ready == 0) {
      all = false;
      break;
    }
  // One store: the loader thread's passes read the word meanwhile and must
  // not see a passing 0.
  m->allReady.store(all ? 1u : 0u);
  MutexUnlock(&m->lock);
}

uint32_t AreEffectSlotsReady(EffectSlotManager* m) { return m ? m->allReady.load() : 0; }

void SetEffectSetsJobEnabled(uint32_t value) {
  EffectSlotManager* m = gEffectSlotManager;
  if (!m) return;
  MutexLock(&m->lock);
  // Reaches the sets present now; a set loaded later does not receive this value from here.
  for (EffectSlotEntry& e : m->slots)
    if (e.set) e.set->jobPart.enabled.store(value);
  MutexUnlock(&m->lock);
}
