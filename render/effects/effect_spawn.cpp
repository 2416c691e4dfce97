/*
 * Starts a randomly picked effect item of slot 0's set and, when the actor's joint can be found,
 * moves it there turned to the actor's heading. The start command goes out before the joint
 * lookup, so a failed lookup still leaves the effect running, just not placed.
 */
#include "render/effects/effect_spawn.h"

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/math_data.h"
#include "engine/math/rotation.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_slot_manager.h"
#include "sdk/crt/crt.h"

namespace {
// Indexed by part code: code 3 gives joint slot 6, and codes 4 and 15 share slot 7.
constexpr int32_t kPartCodeJointSlots[16] = {4, 2, 1, 6, 7, 8, 10, 11, 12, 13, 14, 15, 17, 18, 19, 7};
}  // namespace

int32_t PartCodeToJointSlot(uint32_t partCode) { return partCode <= 15 ? kPartCodeJointSlots[partCode] : -1; }

void SpawnEffectAtActorJoint(const EffectSpawnActor* actor, const uint8_t* record, int (*randomSource)()) {
  EffectSet* set = GetEffectSlotSet(0);
  if (!set) return;
  int r = randomSource ? randomSource() : crt::rand();
  // The cast to unsigned comes before the remainder, so even a negative random number gives an
  // item inside the range.
  uint32_t item = kSparkFirstItem + uint32_t(r) % kSparkItemCount;
  EffectCommand start{0, uint8_t(item), 0, 1, 0, 0};
  SendEffectStart(&start);
  // A missing record becomes code 0xFF, which maps to -1 and takes the unplaced path below.
  int32_t jointSlot = PartCodeToJointSlot(record ? record[2] : 0xFFu);
  Vector4 row;
  if (jointSlot < 0 || !actor || !actor->JointTranslation(jointSlot, &row)) {
    EngineLog().debug(LOGLINE_EFFECT_SPARK_ITEM "{} of slot 0 started where it stands", item);
    return;
  }
  EngineLog().debug(LOGLINE_EFFECT_SPARK_ITEM "{}" LOGLINE_EFFECT_SPARK_AT_JOINT
                                              "{} ({:.1f}, {:.1f}, {:.1f})",
                    item, jointSlot, row.x, row.y, row.z);
  float angle = actor->Heading() - kHeadingOffset;
  // One turn is added or taken off at most, so the heading must not be several turns out.
  if (angle > kHalfTurn)
    angle = angle - kFullTurn;
  else if (angle < -kHalfTurn)
    angle = angle + kFullTurn;
  Matrix4 m;
  MatrixRotationY(&m, angle);
  // The joint's position replaces row 3 after the rotation is built, so the item turns about its
  // own origin and then moves to the joint.
  m.at(3, 0) = row.x;
  m.at(3, 1) = row.y;
  m.at(3, 2) = row.z;
  m.at(3, 3) = row.w;
  RunEffectItemAt(set, item, m);
}
