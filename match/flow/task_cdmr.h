// The damage blend task 'CDmR': a landed hit (re)starts it on the actor that
// was hit, which plays a motion chosen by kind and column and blends it out.
// The task, its motion table and its blend belong to the blend code, which
// is not built yet: this form keeps what ApplyCDmR was handed, so that its
// callers can be followed.
#pragma once

#include <cstdint>

class Actor;

struct DamageReactionTrace {
  uint32_t count = 0;
  Actor* actor = nullptr;
  int32_t kind = 0;
  int32_t column = 0;
};
extern DamageReactionTrace gDamageReactionTrace;

void ApplyCDmR(Actor* actor, int32_t kind, int32_t column);
