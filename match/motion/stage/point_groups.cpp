/*
 * Places the stage's points and decides for each frame which of them are visible, at which detail
 * level and in which distance class. FillPointGroups writes the shared positions and counts from
 * the parsed table. CullPointGroups then projects them through the calling thread's camera and
 * stores the results in the half that is not drawn. Once FlipPointGroupParity has run, the draw
 * functions read those results.
 */
#include "match/motion/stage/point_groups.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/math/matrix.h"
#include "engine/math/saturating_truncate.h"
#include "match/motion/stage/placement_table.h"
#include "match/scene_view_object.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"

namespace {

Vector4 gPointPositions[kPointGroups * kPointsPerGroup];
int32_t gPointCounts[kPointGroups];
float gPointScales[kPointGroups * kPointsPerGroup];

// Keeps bits 5..11 of the truncated angle, so it wraps every 4096 units, negative values included.
// An angle of 1024 gives 32, stored as 0x20000000; bit 31 stays clear.
uint32_t DirectionCode(float yaw) {
  const float a =
      ((yaw * kPlacementYawScale - kPlacementYawBias) + kPlacementYawOffset) * kPlacementYawAngleScale;
  const uint32_t low = uint32_t(uint64_t(TruncateSaturating64(a)) & 0xFFFF);
  return ((low >> 5) & 0x7F) << 24;
}

const ViewCamera* CurrentCamera() {
  Renderer* renderer = gRenderer.load();
  return renderer != nullptr ? GetThreadRenderWordA(renderer) : nullptr;
}

}  // namespace

// Both halves point at the same positions, counts and scales; only levels and states exist twice,
// so a refill reaches the drawn half at once.
PointGroupHalf PointGroupBuffers[2] = {{gPointPositions, gPointCounts, gPointScales, {}, {}},
                                       {gPointPositions, gPointCounts, gPointScales, {}, {}}};
std::atomic<uint32_t> PointGroupParity{0};
TaskACPS* CurrentTaskACPS = nullptr;

void FlipPointGroupParity() { PointGroupParity.fetch_xor(1, std::memory_order_relaxed); }

// Writes only the slots the table names; the count of any other slot stays as it was.
int32_t FillPointGroups(const PlacementTableView& table) {
  PointGroupHalf& h = DrawnPointGroupHalf();
  int32_t total = 0;
  for (const PlacementGroup& group : table.groups) {
    if (group.slot < 0 || group.slot >= kPointGroups) continue;  // secondary slots have no point group
    const int32_t count = std::min<int32_t>(int32_t(group.records.size()), kPointsPerGroup);
    h.counts[group.slot] = count;
    total += count;
    for (int32_t j = 0; j < count; ++j) {
      const PlacementRecord& r = group.records[size_t(j)];
      Vector4& p = h.positions[group.slot * kPointsPerGroup + j];
      p = Vector4{r.x, r.y, r.z, 0.0f};
      // The fourth word is a bit pattern, not a coordinate: code that transforms the position has
      // to put 1 in its place first, as the cull does.
      p.w = std::bit_cast<float>(DirectionCode(r.yaw));
    }
  }
  return total;
}

void PointGroupDetailDistances(float* base, float* step) {
  const ManagedObjectHost* object = gCameraManager;
  if (object == nullptr || object->viewRecordCount == 0 || object->viewRecords == nullptr) return;
  // An index past the end falls back to the last record; the zero check above keeps the
  // subtraction from wrapping.
  const uint32_t current = std::min(object->viewRecordIndex, object->viewRecordCount - 1);
  const float w = (object->viewRecords[current].fieldOfView - kDetailViewBase) * kDetailViewScale;
  float t = w;
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  const float offset = kDetailOffsetScale * t;
  *base = kDetailBaseDistance + offset;
  *step = kDetailStepDistance + offset;
}

int32_t CullPointGroup(const ViewCamera* view, int32_t count, const Vector4* positions, const float* scales,
                       uint32_t* states, uint32_t* levels) {
  if (view == nullptr) return 0;
  Matrix4 vp;
  SdkMatrixMultiply(&vp, view->view, view->projection);
  const float sx = kPointRadiusFactor * view->projection.at(0, 0);
  const float sy = kPointRadiusFactor * view->projection.at(1, 1);
  float base = kDetailBaseDistance;
  float step = kDetailStepDistance;
  PointGroupDetailDistances(&base, &step);
  count = std::min(count, kPointsPerGroup);
  for (int32_t i = 0; i < count; ++i) {
    // Hidden first, so each early continue below leaves the point hidden, with its old class and
    // level.
    const uint32_t s = states[i] | kPointHidden;
    states[i] = s;
    Vector4 v{positions[i].x, positions[i].y - kPointYOffset, positions[i].z, 1.0f};
    TransformVectorByTranspose(&v, vp);
    if (v.w < kPointNear) continue;
    const float x = v.x / v.w;
    const float y = v.y / v.w;
    const float r = scales[i] / v.w;
    const float rx = r * sx;
    const float ry = r * sy;
    if (x - rx > kScreenHigh || x + rx < kScreenLow || y - ry < kScreenLow || y + ry > kScreenHigh) continue;
    // With a base of 1000 and a step of 500, depth 900 gives level 0, 1200 level 1 and 1500 level
    // 2.
    levels[i] = v.w < base ? 0u : v.w < base + step ? 1u : 2u;
    const uint32_t cls = base + step * kPointClassFactor > v.w ? kPointNearClass : kPointFarClass;
    // The near class becomes 0x20000000 and the far class 0x40000000. Each draw pass rejects the
    // other class's bit, so a point shown here is drawn by one pass only.
    states[i] = ((s & ~kPointHidden) & ~kPointClassMask) | (cls << kPointClassShift);
  }
  return 1;
}

void CullPointGroups() {
  const ViewCamera* view = CurrentCamera();
  PointGroupHalf& h = CulledPointGroupHalf();
  CullAcpsPoints(view);
  for (int32_t k = 0; k < kPointGroups; ++k) {
    const size_t at = size_t(k) * kPointsPerGroup;
    CullPointGroup(view, h.counts[k], h.positions + at, h.scales + at, h.states + at, h.levels + at);
  }
}

TaskACPS::TaskACPS() : TaskBase(FourCC("ACPS")) {
  CurrentTaskACPS = this;
  payload = this;
}

TaskACPS::~TaskACPS() {
  // A newer task may have taken the pointer already; it must survive the end of the older one.
  if (CurrentTaskACPS == this) CurrentTaskACPS = nullptr;
}

void CullAcpsPoints(const ViewCamera* view) {
  TaskACPS* task = CurrentTaskACPS;
  if (view == nullptr || task == nullptr) return;
  Matrix4 vp;
  SdkMatrixMultiply(&vp, view->view, view->projection);
  const float s = view->projection.at(0, 0);
  const int32_t count = std::min(task->sphereCount, kAcpsSpheres);
  for (int32_t i = 0; i < count; ++i) {
    const AcpsSphere& sphere = task->spheres[i];
    const float pr = sphere.radius * s;
    // Lowered by the radius, so a sphere whose centre is just before the limit still counts while
    // part of it reaches past.
    const float nearLimit = kAcpsNear - sphere.radius;
    for (int32_t side = 0; side < 2; ++side) {
      Vector4 v{side == 0 ? sphere.position.x : -sphere.position.x, sphere.position.y, sphere.position.z,
                1.0f};
      // Sphere 3 owns bytes 6 and 7. Cleared before the tests, so a rejected place reads 0; only
      // the left and right edges are tested.
      task->visibility[2 * i + side] = 0;
      TransformVectorByTranspose(&v, vp);
      if (!(v.w >= nearLimit)) continue;
      const float x = v.x / v.w;
      const float rr = pr / v.w;
      if (!(x - rr > kAcpsRight) && !(x + rr < kAcpsLeft)) task->visibility[2 * i + side] = 1;
    }
  }
}
