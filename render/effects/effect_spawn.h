// A random effect item of slot 0's set started and placed at a joint of an
// actor, turned by the actor's heading (the hit reactions' sparks).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// Joint slot of a part code 0..15 (an index into the 'CMMD' task's joint
// table), or -1.
int32_t PartCodeToJointSlot(uint32_t partCode);

// The actor as the spawn reads it, provided by the match code: its heading
// and the translation row of the joint that the 'CMMD' task's joint table
// names at a joint slot (false without the task or its component).
class EffectSpawnActor {
 public:
  virtual ~EffectSpawnActor() = default;
  virtual float Heading() const = 0;
  virtual bool JointTranslation(int32_t jointSlot, Vector4* row) const = 0;
};

// record: its third byte is the part code. The random number is the C
// runtime's rand (0..32767), given by the caller's generator.
void SpawnEffectAtActorJoint(const EffectSpawnActor* actor, const uint8_t* record, int (*randomSource)());
