// The ropes' task 'ROPE'. Least form: the contact a rope hold applies (kept
// so that it can be seen) and the placement of a point on a ring side.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/task_tags.h"

struct RopeContact {
  int32_t side;   // 0..3
  int32_t level;  // 0..2, 0 the top rope
  float along;    // the coordinate along the rope
  float height;   // the point's height above the rope
  float depth;    // how far the point is past the rope line
};

class TaskROPE : public TaskBase {
 public:
  TaskROPE() : TaskBase(FourCC("ROPE")) { payload = this; }
  std::vector<RopeContact> contacts;
};

// `RopeApplyContact`: the rope gives way at the point (recorded here).
inline void RopeApplyContact(TaskROPE* rope, int32_t side, int32_t level, float along, float height,
                             float depth) {
  if (rope != nullptr) rope->contacts.push_back({side, level, along, height, depth});
}

// `PlaceOnRingSide`: x and z turned by (code mod 4) quarter turns, each
// (x, z) -> (z, -x), so that a point near side s, turned by -s, lies near
// side 0 (the rope line z = -distance); the second float, an angle, is not
// used by the rope holds and stays.
inline void PlaceOnRingSide(Vector4* point, int32_t code) {
  const int32_t turns = ((code % 4) + 4) % 4;
  for (int32_t i = 0; i < turns; ++i) {
    const float x = point->x;
    point->x = point->z;
    point->z = -x;
  }
}
