/*
 * Collects an action's usable variants until the first gap, then draws one.
 */
#include "match/fighter/motion_requests.h"

#include "engine/random.h"
#include "match/data/packed_record_set.h"

int32_t PickRandomActionVariant(int32_t id) {
  if (TestPackedRecord(CurrentPackedRecordSet(), uint32_t(id), 1, 0) == 0) return 0;
  int32_t candidates[5] = {0, 1};
  int32_t count = 2;
  for (int32_t v = 2; v <= 4; ++v) {
    if (TestPackedRecord(CurrentPackedRecordSet(), uint32_t(id), uint32_t(v), 0) == 0) break;
    candidates[count++] = v;
  }
  const uint8_t r = NextRandomByte();
  // With variants 2 and 3 recorded, count is 4, so a byte of 7 gives index 3, which is variant 3.
  return candidates[r % count];
}
