#include "match/motion/contact_guard.h"

#include "match/fighter/fighter_data.h"

int32_t ContactGuardTest(const Actor* owner, const Actor* partner, uint32_t, int32_t, int32_t, int32_t) {
  if (owner == nullptr || partner == nullptr) return 0;
  return 0;
}
