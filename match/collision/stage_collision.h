// What the collision pass tests an element against on the stage, as the
// arena object holds it: its list of collision objects (each a 'TRIP'
// region task with an owner and a surface record, walked with a cursor),
// the stage's own regions with their index lists sorted into 120 bands by
// depth (a band names a run of the index array), and the second floor
// level of the ring. The arena code fills it (`gArenaCollision`, null while
// no stage exists). The element test of a region task is TestTripShapes
// (task_trip.h).
#pragma once

#include <cstdint>

#include "match/collision/shape_set.h"
#include "match/collision/task_trip.h"

class Actor;
class TaskREFL;

// The owner id of objects that elements with flag 0x20 skip.
inline constexpr int64_t kNoOwnerId = -2;
// The owner id of the stage's own regions: no actor carries it.
inline constexpr int64_t kStageRegionOwnerId = -1;

struct ArenaCollisionObject {
  Actor* owner = nullptr;
  int64_t ownerId = 0;
  TaskTRIP* regions = nullptr;
  uint8_t surface[16] = {};
  void (*contactCallback)(TaskREFL* body) = nullptr;
};

struct ArenaBand {
  uint16_t first;
  uint16_t count;
};
inline constexpr int32_t kArenaBands = 120;

struct ArenaCollisionList {
  ArenaCollisionObject** objects = nullptr;
  uint32_t count = 0;
  uint32_t cursor = 0;
};

struct ArenaCollision {
  ArenaCollisionList* objects = nullptr;  // null: no collision objects
  const ArenaBand* bands = nullptr;       // kArenaBands entries
  const uint16_t* indexArray = nullptr;   // null: no band structure
  uint32_t indexCount = 0;
  TaskTRIP* staticRegions = nullptr;
  uint8_t staticSurface[16] = {};
  float floorLevelB = 0.0f;  // the ring's second floor level
};
extern ArenaCollision* gArenaCollision;

// 1 when the actor's participation mode word is 5 or 9 (elements with
// flag 0x01 pass through the collision objects of such owners).
int32_t IsActorWord80FiveOrNine(const Actor* actor);

// `ListRewind` / `ListNextPayload`: the cursor to the first object / the
// object at the cursor, advancing it; null at the end.
void ListRewind(ArenaCollisionList* list);
ArenaCollisionObject* ListNextPayload(ArenaCollisionList* list);
// The second floor level; 0 without a stage.
float GetFloorLevelB();
// 1 when the element's sphere overlaps the region task's bounding element.
int32_t FloatKernelO(const TaskTRIP* task, const ShapeElement* element);
// The region tests of a task (TestTripShapes): the element against every
// region (null list) or the `count` listed ones; the result word, 0 for
// none.
inline uint32_t CollideElementWithShapes(TaskTRIP* task, ShapeElement* element, const uint16_t* indexList,
                                         uint32_t count) {
  return TestTripShapes(task, element, indexList, count > 0x7FFFFFFFu ? 0x7FFFFFFF : int32_t(count));
}
