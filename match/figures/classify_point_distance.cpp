/*
 * Tests x and z alone; height plays no part, and a point exactly on a bound stays near.
 */
#include "match/figures/classify_point_distance.h"

#include "match/figures/figure_data.h"

int32_t ClassifyPointDistance(const Vector4& position) {
  const bool far = position.x > kFarPointBoundX || position.x < -kFarPointBoundX ||
                   position.z > kFarPointBoundZ || position.z < -kFarPointBoundZ;
  return far ? 1 : 0;
}
