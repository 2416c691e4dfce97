#include "match/motion/scene_resync.h"

#include "engine/random.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/motion/float_kernels.h"

void ResyncMatchScene(int32_t) {
  // The online session's shared seed is not built: every session seeds 0.
  const uint32_t seed = 0;
  SeedRandom(seed);
  RandomByteIndex.store(uint8_t(seed), std::memory_order_relaxed);
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    if (Actor* actor = GetActorTableEntry(k)) StoreFloatAtLeastZero(&actor->resyncFloat, 0.0f);
  }
  if (ActorSlotManager* slots = gActorSlotManager) {
    SetAllSlotActorsActive(slots, 1, 0);
    BroadcastSlotActorValue(slots, 1);
  }
}
