// The effect slot manager: sixteen numbered slots, each empty or holding
// one effect set, guarded by one lock; created at boot with its two
// companions (the group-16 request queue and the drawing settings).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/mutex_record.h"
#include "engine/math/math_types.h"
#include "render/effects/effect_set.h"

inline constexpr uint32_t kEffectSlotCount = 16;

struct EffectSlotEntry {
  uint32_t slotId;
  EffectSet* set;
};

class EffectSlotManager {
 public:
  EffectSlotManager();           // EffectSlotManagerCtor
  virtual ~EffectSlotManager();  // EffectSlotManagerDtor

  MutexRecord lock;
  EffectSlotEntry slots[kEffectSlotCount];
  Vector4 points[4];
  Matrix4 transform;
  // The effect loaders' visibility range and enable word (EffectManager):
  // the loader thread's pass reads them while the game thread sets them.
  std::atomic<float> factor{0.0f};
  std::atomic<uint32_t> allReady{0};
};

extern EffectSlotManager* gEffectSlotManager;

void CreateEffectSlotManager();
void DestroyBootEffectObjects();
EffectSlotManager* EffectSlotManagerDeletingDtor(EffectSlotManager* manager, uint32_t flags);

// 1 when a set was created (or its creation attempted) in the empty slot;
// 0 without a manager, for a slot of 16 or more, or an occupied slot.
uint32_t LoadEffectSetIntoSlot(const EffectSetDescriptor& descriptor, uint32_t slot);
EffectSet* GetEffectSlotSet(uint32_t slot);
void ReleaseAllEffectSlots(EffectSlotManager* manager);
void ReleaseAllEffectSlotsIfAny();
void UpdateEffectSlotsReady(EffectSlotManager* manager);
uint32_t AreEffectSlotsReady(EffectSlotManager* manager);
void SetEffectSetsJobEnabled(uint32_t value);
