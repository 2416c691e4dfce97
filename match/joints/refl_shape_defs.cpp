#include "match/joints/refl_shape_defs.h"

#include <cstring>
#include <initializer_list>

#include "match/joints/joint_element_data.h"

ReflItemRecordHook gReflItemRecordHook = nullptr;

// The template: node 0, no radius, offset at the node, active; the flag
// words the construction gives (1, element 1 0x11, element 3 0x12). The
// trunk (0) has a body of its own, so fighters without items still push
// each other apart; the ground sphere (13) has a radius of its own: it is
// never filled from the items.
const ReflShapeDef kReflShapeDefTemplate[kReflShapeDefs] = {
    {0, kReflTrunkSphereRadius, {}, {0.0f, kReflTrunkSphereHeight, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x11, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x12, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, 0.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
    {0, kReflGroundSphereRadius, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x01, {}},
};

namespace {

struct Source {
  int32_t slot;
  int32_t shape;
};
// Definition d takes item shape `shape` of the item in `slot`.
constexpr Source kDefinitionSources[kReflShapeDefs - 1] = {
    {3, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {5, 0}, {5, 1}, {5, 2}, {7, 0}, {4, 0}, {4, 1}, {4, 2}, {6, 0}};

}  // namespace

int32_t FillReflShapeDefs(ReflShapeDef defs[kReflShapeDefs], Actor* owner) {
  std::memcpy(defs, kReflShapeDefTemplate, sizeof(kReflShapeDefTemplate));
  if (gReflItemRecordHook == nullptr) return 0;
  int32_t filled = 0;
  const SlotItemRecord* items[8] = {};
  for (int32_t slot : {3, 1, 4, 5, 6, 7}) items[slot] = gReflItemRecordHook(owner, slot);
  for (int32_t d = 0; d < kReflShapeDefs - 1; ++d) {
    const SlotItemRecord* record = items[kDefinitionSources[d].slot];
    if (record == nullptr) continue;
    const int16_t* v = record->subEntries[kFirstItemShapeEntry + kDefinitionSources[d].shape].values;
    defs[d].jointSlot = int32_t(v[0]);
    defs[d].shapeSize = float(v[1]) * kReflShapeScale;
    for (int k = 0; k < 3; ++k) defs[d].localOffset[k] = float(v[2 + k]) * kReflShapeScale;
    ++filled;
  }
  return filled;
}

void ShiftShapeSet(ShapeSet* set, const float d[3]) {
  if (set == nullptr || d == nullptr) return;
  set->boundCentre.x += d[0];
  set->boundCentre.y += d[1];
  set->boundCentre.z += d[2];
  if (set->elements == nullptr) return;
  for (int32_t k = 0; k < set->elementCount; ++k) {
    set->elements[k].centre.x += d[0];
    set->elements[k].centre.y += d[1];
    set->elements[k].centre.z += d[2];
  }
}
