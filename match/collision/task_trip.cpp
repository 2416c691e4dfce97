/*
 * Turns a block of shape data into a table of triangle regions with one bounding sphere, and
 * pushes spheres off those regions. The constructor copies each record to the heap, so the source
 * bytes are not needed afterwards. TestTripShapes drives the tests: it first classifies the sphere
 * against the regions, then runs TestTripRegion in a surface pass and, if nothing was hit, in the
 * push passes. TestTripRegion works in the region's local space and writes the element back in
 * world space only when the sphere has moved. A region's index in the table is its record number,
 * which the index lists depend on.
 */
#include "match/collision/task_trip.h"

#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/collision/collision_data.h"
#include "match/task_tags.h"

namespace {

// The region's rigid local-to-world inverse (the x range out of the w
// column first).
Matrix4 TripLocalToWorld(const TripRegion& region) {
  Matrix4 m = region.matrix;
  // This clears a copy, so the region keeps its x range. Left in place, the range values would be
  // inverted as if they were part of the transform.
  m.at(0, 3) = 0.0f;
  m.at(1, 3) = 0.0f;
  FloatKernelM(&m, m);
  return m;
}

void TripReadRegion(TripRegion* region, const uint8_t* p) {
  for (int k = 0; k < 16; ++k) region->matrix.m[k] = LoadLEFloat(p + 4 * k);
  // The six coordinates are written through a pointer to the first, so TripTriangle must keep them
  // adjacent and in the data's order.
  float* t = &region->triangle.x0;
  for (int k = 0; k < 6; ++k) t[k] = LoadLEFloat(p + 64 + 4 * k);
  region->halfSize = LoadLEFloat(p + 88);
  // The word is little-endian, so the bytes lie in the data as group, attribute, kind, state. The
  // bytes 05 06 01 02 read as 0x02010605: group 5, attribute 6, kind 1 and state 2.
  const uint32_t bytes = LoadLE32(p + 92);
  region->state = uint8_t(bytes >> 24);
  region->kind = uint8_t(bytes >> 16);
  region->attribute = uint8_t(bytes >> 8);
  region->group = uint8_t(bytes);
}

void TripWiden(Vector4* lo, Vector4* hi, const Vector4& v) {
  if (v.x < lo->x) lo->x = v.x;
  if (v.y < lo->y) lo->y = v.y;
  if (v.z < lo->z) lo->z = v.z;
  if (v.x > hi->x) hi->x = v.x;
  if (v.y > hi->y) hi->y = v.y;
  if (v.z > hi->z) hi->z = v.z;
}

}  // namespace

TaskTRIP::TaskTRIP(const uint8_t* data, uint32_t size) : TaskBase(kTagTRIP) {
  ownsFollowers = 0;
  boundElement.centre = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  secondElement.centre = boundElement.centre;
  uint32_t n = data != nullptr && size >= kTripHeaderBytes ? LoadLE32(data + 4) : 0;
  // The count must be covered by the bytes present: a count the data does
  // not hold gives no regions instead of records read past its end.
  if (n != 0 && (n > (size - kTripHeaderBytes) / kTripRegionBytes || n > 0x3FFFFFFFu)) {
    EngineLog().error(LOGLINE_TRIP_SHAPE_DATA " {} regions do not fit in {} bytes", n, size);
    n = 0;
  }
  if (n == 0) return;
  void* table = AllocHeapBlock(uint32_t(n * sizeof(TripRegion*)), kAllocArray);
  if (table == nullptr) {
    EngineLog().error(LOGLINE_TRIP_SHAPE_DATA " no table for {} regions", n);
    return;
  }
  regions = static_cast<TripRegion**>(table);
  // Every slot is nulled before the count is published, so a record whose allocation fails stays a
  // null entry that the tests and the destructor pass over.
  for (uint32_t i = 0; i < n; ++i) regions[i] = nullptr;
  regionCount = n;
  Vector4 lo{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 hi = lo;
  bool first = true;
  for (uint32_t i = 0; i < n; ++i) {
    void* memory = AllocHeapBlock(uint32_t(sizeof(TripRegion)), kAllocObject);
    // The slot is left empty rather than closed up, so later regions keep their record numbers.
    if (memory == nullptr) continue;  // the region stays out
    TripRegion* region = new (memory) TripRegion{};
    regions[i] = region;
    TripReadRegion(region, data + kTripHeaderBytes + size_t(i) * kTripRegionBytes);
    const Matrix4 toWorld = TripLocalToWorld(*region);
    const TripTriangle& t = region->triangle;
    Vector4 corners[3] = {{t.x0, 0.0f, t.z0, 1.0f}, {t.x1, 0.0f, t.z1, 1.0f}, {t.x2, 0.0f, t.z2, 1.0f}};
    for (Vector4& c : corners) TransformVectorByTranspose(&c, toWorld);
    int k = 0;
    if (first) {
      // The box starts from a real corner. Starting from zero would pull the origin in: corners
      // between x 10 and 12 would give a box from 0 to 12.
      lo = hi = corners[0];
      first = false;
      k = 1;
    }
    for (; k < 3; ++k) TripWiden(&lo, &hi, corners[k]);
  }
  if (first) return;  // no record: the zero sphere at the origin
  const float half = collision_data::kMidpointFactor;
  // The radius is half the box diagonal, so the sphere reaches the box's own corners. A box from
  // (0, 0, 0) to (3, 0, 4) has diagonal 5, giving radius 2.5 around (1.5, 0, 2).
  const float radius = half * Vec3Distance(Vector3{lo.x, lo.y, lo.z}, Vector3{hi.x, hi.y, hi.z});
  const Vector4 centre{half * (lo.x + hi.x), half * (lo.y + hi.y), half * (lo.z + hi.z), lo.w};
  boundElement.centre = centre;
  boundElement.size = radius;
  secondElement.centre = centre;
  secondElement.size = radius;
}

TaskTRIP::~TaskTRIP() {
  if (regions != nullptr) {
    for (uint32_t i = 0; i < regionCount; ++i) {
      // Records go before the table that holds their pointers, and each block is freed with the
      // same kind it was allocated with.
      if (regions[i] != nullptr) HeapFree(regions[i], kAllocObject);
      regions[i] = nullptr;
    }
    HeapFree(regions, kAllocArray);
    regions = nullptr;
  }
}

TaskTRIP* ConstructTaskTRIP(void* memory, const uint8_t* data, uint32_t size) {
  return memory != nullptr ? new (memory) TaskTRIP(data, size) : nullptr;
}

TaskTRIP* NewTaskTRIP(const uint8_t* data, uint32_t size) {
  return ConstructTaskTRIP(AllocHeapBlock(uint32_t(sizeof(TaskTRIP)), kAllocObject), data, size);
}

TaskTRIP* TaskTRIPDelete(TaskTRIP* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

// Filters by kind and flags, then tests a local copy of the element, so a miss leaves the caller's
// element unchanged.
uint32_t TestTripRegion(TripRegion* region, ShapeElement* element, int32_t mode) {
  if (region == nullptr || element == nullptr || region->state == kTripRegionSkipped) return 0;
  // A kind 2 region only meets elements that carry flag 0x80.
  if (region->kind == 2 && (element->flags & 0x80u) == 0) return 0;
  bool probe = false;
  // Kind 3 regions ignore both flags below. For other kinds 0x100 is looked at first, so an
  // element with both 0x100 and 0x2 is a probe and not a miss.
  if (region->kind != 3) {
    if ((element->flags & 0x100u) != 0)
      probe = true;
    else if ((element->flags & 0x2u) != 0)
      return 0;
  }
  ShapeElement local = *element;
  local.centre.w = 1.0f;
  TransformVectorByTranspose(&local.centre, region->matrix);
  // The region's matrix still has its x range in the w column, so the transform can leave w other
  // than 1.
  local.centre.w = 1.0f;
  const bool surface = (region->state & 2) != 0 && PointInTriangleXZ(region->triangle, local.centre) != 0;
  // A probe reports a surface hit without being moved, and finds nothing in the push modes.
  if (probe) return mode == kTripSurfaceTest && surface ? TripResultWord(*region) : 0;
  bool moved = false;
  switch (mode) {
    case kTripSurfaceTest:
      if (surface) {
        // The triangle lies in the local plane y = 0, so a sphere of size 0.5 is put at y -0.5 and
        // just touches it from the negative side.
        local.centre.y = -element->size;
        moved = true;
      }
      break;
    case kTripCornerPush:
      moved = PushSphereOffTriangleCorners(*region, &local) != 0;
      break;
    case kTripEdgePush:
      moved = PushSphereOffTriangleEdges(*region, &local) != 0;
      break;
    default:
      break;
  }
  if (!moved) return 0;
  Vector4 world{local.centre.x, local.centre.y, local.centre.z, 1.0f};
  TransformVectorByTranspose(&world, TripLocalToWorld(*region));
  element->centre = world;
  return TripResultWord(*region);
}

namespace {

// The region of list entry k, or null when the index is outside the task.
TripRegion* TripListedRegion(const TaskTRIP* task, const uint16_t* list, int32_t k) {
  // Entries are read as signed, so 0xFFFF becomes -1 and yields null.
  const int32_t index = int16_t(list[k]);
  if (index < 0 || uint32_t(index) >= task->regionCount) return nullptr;
  return task->regions[index];
}

// The kind-1 and surface-direction steps of a surface hit.
void TripAfterSurfaceHit(TaskTRIP* task, const TripRegion& region, ShapeElement* element,
                         const Vector4& before, uint32_t r) {
  // In this case the hit may change only the height: x and z go back to their values from before
  // the test, which is why the caller saves the centre first.
  if ((r >> 16) == 1) {
    element->centre.x = before.x;
    element->centre.z = before.z;
  }
  const uint32_t group = r & 0xFF;
  // Groups 0 and 0xFF leave surfaceDirection as an earlier hit set it.
  if (group != 0 && group != 0xFF) LocalUpVector(region.matrix, &task->surfaceDirection);
}

}  // namespace

// Without a list the first hit ends the search. With a list the surface pass visits every listed
// region and joins the result words, and each hit starts from where the last one left the sphere.
uint32_t TestTripShapes(TaskTRIP* task, ShapeElement* element, const uint16_t* list, int32_t count) {
  if (task == nullptr || element == nullptr || task->regions == nullptr) return 0;
  if (list == nullptr) {
    const uint32_t n = task->regionCount;
    // All regions are classified before the first test, against the element's starting position.
    for (uint32_t i = 0; i < n; ++i)
      if (task->regions[i] != nullptr) ClassifySphereAgainstRegion(task->regions[i], *element);
    for (uint32_t i = 0; i < n; ++i) {
      TripRegion* region = task->regions[i];
      if (region == nullptr) continue;
      const Vector4 before = element->centre;
      const uint32_t r = TestTripRegion(region, element, kTripSurfaceTest);
      if (r == 0) continue;
      TripAfterSurfaceHit(task, *region, element, before, r);
      return r;
    }
    for (int32_t mode = kTripCornerPush; mode <= kTripEdgePush; ++mode) {
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t r = TestTripRegion(task->regions[i], element, mode);
        if (r != 0) return r | uint32_t(mode) << 24;
      }
    }
    return 0;
  }
  if (count < 1) return 0;
  for (int32_t k = 0; k < count; ++k)
    if (TripRegion* region = TripListedRegion(task, list, k)) ClassifySphereAgainstRegion(region, *element);
  bool hit = false;
  uint32_t accumulator = 0;
  for (int32_t k = 0; k < count; ++k) {
    TripRegion* region = TripListedRegion(task, list, k);
    if (region == nullptr || region->state == kTripRegionSkipped) continue;
    const Vector4 before = element->centre;
    const uint32_t r = TestTripRegion(region, element, kTripSurfaceTest);
    if (r == 0) continue;
    hit = true;
    // A word with all 24 bits set would swamp the bits of the other hits, so it is left out of the
    // OR, but it still counts as a hit. Words 0x010203 and 0x000004 join to 0x010207.
    if ((r & 0xFFFFFFu) != 0xFFFFFFu) accumulator |= r & 0xFFFFFFu;
    TripAfterSurfaceHit(task, *region, element, before, r);
  }
  if (hit) return accumulator;
  // Listed regions get no corner pass; the edge pass follows directly, and only when no surface
  // was hit. A null region simply gives 0.
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t r = TestTripRegion(TripListedRegion(task, list, k), element, 2);
    if (r != 0) return r | 0x02000000u;
  }
  return 0;
}
