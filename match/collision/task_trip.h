// The 'TRIP' task: the stage's collision regions, loaded from the stage
// pack's shape data (entry 996: a count at 4, then 96-byte little-endian
// region records), with a bounding sphere around every region's triangle.
// It has no frame work of its own: the collision pass tests the bodies'
// spheres against it (TestTripShapes), without an index list (every
// region) and with the region-index lists of the stage's cells (entry 995).
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/collision/shape_set.h"
#include "match/collision/trip_geometry.h"

class TaskREFL;

inline constexpr uint32_t kTripRegionBytes = 96;
inline constexpr uint32_t kTripHeaderBytes = 8;

class TaskTRIP : public TaskBase {
 public:
  // ConstructTaskTRIP over the bytes of the shape data (only read).
  TaskTRIP(const uint8_t* data, uint32_t size);
  // TaskTRIPDtor: the records and the table freed.
  ~TaskTRIP() override;

  void* ownerReference = nullptr;  // null for the stage's task
  uint32_t ownerWords[2] = {};
  ShapeElement boundElement;   // encloses every region's triangle
  ShapeElement secondElement;  // the same sphere
  uint32_t regionCount = 0;
  TripRegion** regions = nullptr;
  // The world up direction of the last grouped surface hit.
  Vector4 surfaceDirection{0.0f, 0.0f, 0.0f, 1.0f};
  void (*hitCallback)(TaskREFL* body) = nullptr;  // null for the stage's task
};

// Builds the task in `memory` from the shape data. Data shorter than its
// count says, or a count past what a table can hold, gives a task without
// regions (logged); null memory gives null.
TaskTRIP* ConstructTaskTRIP(void* memory, const uint8_t* data, uint32_t size);
// A task on the object heap (null when the allocation fails).
TaskTRIP* NewTaskTRIP(const uint8_t* data, uint32_t size);
TaskTRIP* TaskTRIPDelete(TaskTRIP* task, uint32_t flags);

// One region in one mode (TripTestMode): the region's
// result word when it hits, else 0; may move the element's centre.
// What TestTripRegion does with the sphere (the values are the ones its
// result's top byte reports).
enum TripTestMode : int32_t {
  kTripSurfaceTest = 0,  // onto the triangle's surface when over it
  kTripCornerPush = 1,   // off the triangle's corners
  kTripEdgePush = 2,     // off its edges
};
uint32_t TestTripRegion(TripRegion* region, ShapeElement* element, int32_t mode);
// The element against every region (list null) or the listed ones (signed
// 16-bit indices; indices outside the regions are skipped): 0, or the
// result word with the pass in bits 24-31 (0 surface, 1 corner, 2 edge).
uint32_t TestTripShapes(TaskTRIP* task, ShapeElement* element, const uint16_t* list, int32_t count);
