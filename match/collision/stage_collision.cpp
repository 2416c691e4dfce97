#include "match/collision/stage_collision.h"

#include <cmath>

#include "match/actors/actor.h"

ArenaCollision* gArenaCollision = nullptr;

int32_t IsActorWord80FiveOrNine(const Actor* actor) {
  return actor != nullptr && (actor->mode == 5 || actor->mode == 9) ? 1 : 0;
}

void ListRewind(ArenaCollisionList* list) {
  if (list != nullptr) list->cursor = 0;
}

ArenaCollisionObject* ListNextPayload(ArenaCollisionList* list) {
  if (list == nullptr || list->objects == nullptr || list->cursor >= list->count) return nullptr;
  return list->objects[list->cursor++];
}

float GetFloorLevelB() { return gArenaCollision != nullptr ? gArenaCollision->floorLevelB : 0.0f; }

int32_t FloatKernelO(const ShapeSet* set, const ShapeElement* element) {
  if (set == nullptr || element == nullptr) return 0;
  const float dx = set->boundCentre.x - element->centre.x;
  const float dy = set->boundCentre.y - element->centre.y;
  const float dz = set->boundCentre.z - element->centre.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  return d < set->boundRadius + element->size ? 1 : 0;
}

uint32_t CollideElementWithShapes(const ShapeSet* set, ShapeElement* element, const uint16_t* indexList,
                                  uint32_t count, uint32_t /*mask*/) {
  if (set == nullptr || set->elements == nullptr || element == nullptr) return 0;
  const uint32_t n = indexList != nullptr ? count : uint32_t(set->elementCount > 0 ? set->elementCount : 0);
  uint32_t code = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t k = indexList != nullptr ? indexList[i] : i;
    if (int64_t(k) >= set->elementCount) continue;
    const ShapeElement& p = set->elements[k];
    if (p.size == 0.0f) continue;
    const float dx = element->centre.x - p.centre.x;
    const float dy = element->centre.y - p.centre.y;
    const float dz = element->centre.z - p.centre.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float depth = p.size + element->size - d;
    if (!(depth > 0.0f)) continue;
    if (d > 0.0f) {
      element->centre.x = element->centre.x + dx / d * depth;
      element->centre.y = element->centre.y + dy / d * depth;
      element->centre.z = element->centre.z + dz / d * depth;
    } else {
      element->centre.y = element->centre.y - depth;  // coincident: out upwards
    }
    code = p.tag != 0 ? p.tag : 0x00FFFFFFu;
  }
  return code;
}
