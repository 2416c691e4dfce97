/*
 * Keeps the scene's actors in a file-local array of atomics behind range-checked access.
 */
#include "match/actor_table.h"

#include <atomic>

namespace {
// ActorTable.
std::atomic<Actor*> gActorTable[kActorTableSize] = {};
}  // namespace

Actor* GetActorTableEntry(int32_t k) {
  return k >= 0 && k < kActorTableSize ? gActorTable[k].load(std::memory_order_acquire) : nullptr;
}

void SetActorTableEntry(int32_t k, Actor* actor) {
  if (k >= 0 && k < kActorTableSize) gActorTable[k].store(actor, std::memory_order_release);
}

// Entries are cleared one by one, so a concurrent reader can still meet later ones set.
void ClearActorTable() {
  for (auto& entry : gActorTable) entry.store(nullptr, std::memory_order_release);
}

int32_t FindActorTableIndex(const Actor* actor) {
  // Without this check null would match the first empty entry.
  if (actor == nullptr) return -1;
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    if (gActorTable[k].load(std::memory_order_acquire) == actor) return k;
  }
  return -1;
}
