// What the collision pass tests an element against on the stage, as the
// arena object holds it: its list of collision objects (each a shape set
// with an owner and a surface record, walked with a cursor), the static
// shapes sorted into 120 bands by depth (a band names a run of the index
// array), and the second floor level of the ring. The arena code fills it
// (`gArenaCollision`, null while no stage exists). The element test of a
// shape set (`CollideElementWithShapes`) belongs to the shape code, which
// keeps it as a least form here: each overlapped sphere primitive pushes
// the element out along the line of the centres, and the contact code is
// the primitive's tag word (0xFFFFFF, no codes, when its tag is 0).
#pragma once

#include <cstdint>

#include "match/collision/shape_set.h"

class Actor;
class TaskREFL;

// The owner id of objects that elements with flag 0x20 skip.
inline constexpr int64_t kNoOwnerId = -2;

struct ArenaCollisionObject {
  Actor* owner = nullptr;
  int64_t ownerId = 0;
  ShapeSet* shapes = nullptr;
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
  ShapeSet* staticShapes = nullptr;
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
// 1 when the element's sphere overlaps the set's bound.
int32_t FloatKernelO(const ShapeSet* set, const ShapeElement* element);
// Tests the element against the set's primitives (all, or the `count`
// named by the index list; indices beyond the set are skipped), moving its
// centre out of what it hits; the contact code of the last hit, 0 for none.
uint32_t CollideElementWithShapes(const ShapeSet* set, ShapeElement* element, const uint16_t* indexList,
                                  uint32_t count, uint32_t mask);
