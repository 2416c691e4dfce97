// The point groups of the stage display: each of the 20 primary slots holds
// up to 512 placed instances of its model, drawn far away as single
// records. Their visibility data lives in two halves: the frame parity says
// which half the drawing reads, and the per-frame cull (in the figure
// skinning job, on the render-side service thread) writes the other half,
// so the two never touch the same visibility data in one frame. The
// positions, counts and scales are one set shared by both halves. The
// mirrored point set 'ACPS' is tested first by the same cull.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/motion/motion_data.h"

class ViewCamera;
struct PlacementTableView;

inline constexpr uint32_t kPointHidden = 1u << 31;
inline constexpr uint32_t kPointClassShift = 29;
inline constexpr uint32_t kPointClassMask = 3u << kPointClassShift;
inline constexpr uint32_t kPointNearClass = 1;
inline constexpr uint32_t kPointFarClass = 2;

struct PointGroupHalf {
  Vector4* positions;  // kPointGroups x kPointsPerGroup; the fourth word packs the direction code
  int32_t* counts;     // kPointGroups
  float* scales;       // kPointGroups x kPointsPerGroup; also the point's sphere radius
  uint32_t levels[kPointGroups * kPointsPerGroup];
  uint32_t states[kPointGroups * kPointsPerGroup];
};

extern PointGroupHalf PointGroupBuffers[2];
// The half the drawing reads; the cull writes the other one. Flipped
// between frames only.
extern std::atomic<uint32_t> PointGroupParity;

// `ToggleFrameParity`.
void FlipPointGroupParity();
inline PointGroupHalf& DrawnPointGroupHalf() {
  return PointGroupBuffers[PointGroupParity.load(std::memory_order_relaxed) & 1];
}
inline PointGroupHalf& CulledPointGroupHalf() {
  return PointGroupBuffers[(PointGroupParity.load(std::memory_order_relaxed) ^ 1) & 1];
}

// Counts and positions of the primary groups of the table (slots 0..19)
// into the shared arrays, the direction code packed into each position's
// fourth word; answers the total point count.
int32_t FillPointGroups(const PlacementTableView& table);
// The two detail distances: from the scene view object's current record;
// the outputs stay as they were without a view object or a record.
void PointGroupDetailDistances(float* base, float* step);
// One group's cull: 0 (nothing changed) without a view; else each point
// hidden, then shown with its level and class when its projected disc lies
// on the screen. The count is bounded by the group size.
int32_t CullPointGroup(const ViewCamera* view, int32_t count, const Vector4* positions, const float* scales,
                       uint32_t* states, uint32_t* levels);
// The cull of the frame into the half the drawing does not read: the
// mirrored point set, then the 20 groups, against the calling thread's
// current camera.
void CullPointGroups();
// The far-class points of group k from the half the drawing reads: the
// group's texture (sampler 0), then per visible far point its three
// instance rows and one quad draw. Nothing for k outside 0..19.
void DrawFarPointGroup(int32_t k);

// The mirrored point set 'ACPS'.
struct AcpsSphere {
  Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
  float radius = 0.0f;
  uint32_t word = 0;
};

class TaskACPS : public TaskBase {
 public:
  // ConstructTaskACPS: tag 'ACPS', the spheres at rest, no visibility,
  // count 0; CurrentTaskACPS = the task.
  TaskACPS();
  ~TaskACPS() override;

  AcpsSphere spheres[kAcpsSpheres];
  uint8_t visibility[2 * kAcpsSpheres] = {};  // [2i] the sphere, [2i + 1] its mirror image
  int32_t sphereCount = 0;
};

extern TaskACPS* CurrentTaskACPS;
// The visibility of both places of each sphere (its count clamped to 128);
// nothing without a view or a task.
void CullAcpsPoints(const ViewCamera* view);
