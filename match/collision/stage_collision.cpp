/*
 * Holds the pointer to the stage's collision data and the null-tolerant helpers that walk its
 * object list and read its second floor level.
 */
#include "match/collision/stage_collision.h"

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
  // The cursor is part of the list, so walks of one list cannot be nested.
  return list->objects[list->cursor++];
}

float GetFloorLevelB() { return gArenaCollision != nullptr ? gArenaCollision->floorLevelB : 0.0f; }

int32_t FloatKernelO(const TaskTRIP* task, const ShapeElement* element) {
  if (task == nullptr || element == nullptr) return 0;
  return FloatKernelO(task->boundElement, *element);
}
