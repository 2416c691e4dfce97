#include "match/motion/contact_guard.h"

#include "match/fighter/fighter_data.h"

float FloatKernelT(const Actor*, const Actor*) { return kFloatZero; }

int32_t ContactGuardTest(const Actor* owner, const Actor* partner, float, int32_t, int32_t, int32_t) {
  if (owner == nullptr || partner == nullptr) return 0;
  return 0;
}
