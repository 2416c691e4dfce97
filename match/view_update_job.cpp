/*
 * Turns the actors' positions and the calling thread's camera into values of the shared parameter
 * block. Run stores the sum of the view's extra floats, then hands the view to
 * UpdateViewParameters, which blends the current values by the measured spread and afterwards
 * derives the depths from camera distances. The two actor scans differ: the spread counts placed
 * actors whose visibility byte is set, the distances count placed actors whether visible or not.
 * The job is reached through one global, which its destructor clears.
 */
#include "match/view_update_job.h"

#include <atomic>
#include <cmath>

#include "engine/boot/blend_functions.h"
#include "engine/boot/boot_data.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/match_scene_object.h"
#include "render/renderer.h"
#include "render/services/services_data.h"
#include "render/views/view_camera.h"
#include "render/views/view_param_block.h"

namespace {

constexpr uint32_t kModeField = 2;
constexpr uint32_t kRangeLowField = 3;
constexpr uint32_t kRangeHighField = 4;
constexpr uint32_t kNearSetField = 5;
constexpr uint32_t kFarSetField = 13;
constexpr uint32_t kCurrentField = 21;
// One index runs through three adjacent sets of this length, 5..12, 13..20 and 21..28, so a larger
// count would make the near set run into the far set.
constexpr uint32_t kBlendedValues = 8;
constexpr uint32_t kFirstNearMarginField = 23, kFirstFarMarginField = 24, kSecondNearMarginField = 26,
                   kSecondFarMarginField = 27;
constexpr uint32_t kDepthField = 29;
constexpr uint32_t kViewSumField = 45;

// Shared by all callers; the atomic exchange lets just one of them write the warning.
std::atomic<bool> gDegenerateLogged{false};

bool Placed(const Actor* a) { return a != nullptr && a->statusRecord.recordPresent != 0; }

// The actor's world position: the translation of its body frame (the
// origin without one, the frame being the identity then).
Vector3 WorldPosition(const Actor* a) {
  if (a->bodyTransform == nullptr) return Vector3{0.0f, 0.0f, 0.0f};
  const float* m = a->bodyTransform->m;
  return Vector3{m[12], m[13], m[14]};
}

float ClampToClip(float z, float n, float f) {
  if (z < n) return n;
  if (z > f) return f;
  return z;
}

// f / (f - n) - (f * n) / ((f - n) * z), every step in single precision.
float Depth(float z, float n, float f) {
  // Maps the near plane to 0 and the far plane to 1. With n = 1 and f = 101, z = 1 gives 1.01 -
  // 101 / 100 = 0 and z = 101 gives 1.01 - 101 / 10100 = 1. The caller must rule out f = n and z =
  // 0, since both are divisors.
  const float range = f - n;
  const float a = f / range;
  const float fn = f * n;
  const float rz = range * z;
  return a - fn / rz;
}

}  // namespace

ViewUpdateJob* gViewUpdateJob = nullptr;

ViewUpdateJob::ViewUpdateJob() : JobHandler(0, 1, 1) {}

// The dispatcher's teardown deletes the handlers still registered: the
// global does not dangle after it.
ViewUpdateJob::~ViewUpdateJob() {
  // The comparison keeps the deletion of another instance from clearing the registered job.
  if (gViewUpdateJob == this) gViewUpdateJob = nullptr;
}

void ViewUpdateJob::Run() {
  ViewCamera* view = GetThreadRenderWordA(gRenderer.load());
  if (view == nullptr) return;
  ViewParamBlock* p = gViewParamBlock;
  if (p == nullptr) return;
  // Stored before the parameter update, so an early return there still leaves this field current.
  p->SetF(kViewSumField, view->pairA[0] + view->pairA[1]);
  UpdateViewParameters(this, view);
}

ViewUpdateJob* DeleteViewUpdateJob(ViewUpdateJob* job, uint32_t flags) {
  return DeleteHeapObject(job, flags);
}

ViewUpdateJob* CreateViewUpdateJob() { return CreateHeapSingleton(gViewUpdateJob); }

void DestroyViewUpdateJob() { DestroyHeapSingleton(gViewUpdateJob, &DeleteViewUpdateJob); }

float MeasureActorSpread() {
  MatchSceneObject* scene = gMatchSceneObject.load(std::memory_order_acquire);
  if (scene == nullptr) return boot_data::kUnitLow;
  const Matrix4 transform = scene->transform;
  float lo = boot_data::kSpreadStartMin;
  float hi = boot_data::kSpreadStartMax;
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    const Actor* a = GetActorTableEntry(k);
    if (!Placed(a) || a->visibilityByte == 0) continue;
    // An actor with a position source is measured there instead of at its own position.
    const Vector4* source = a->positionSource != nullptr ? a->positionSource : &a->position;
    Vector4 v{source->x, source->y, source->z, boot_data::kUnitHigh};
    TransformVectorByTranspose(&v, transform);
    if (v.x < lo) lo = v.x;
    if (v.x > hi) hi = v.x;
  }
  const float difference = hi - lo;
  // When no actor was counted, lo and hi still hold their starting constants and the result is the
  // distance between those.
  return std::fabs(difference);
}

void UpdateViewParameters(ViewUpdateJob*, ViewCamera* view) {
  ViewParamBlock* p = gViewParamBlock;
  if (p == nullptr || view == nullptr) return;
  const float s = MeasureActorSpread();
  const float range = p->F(kRangeHighField) - p->F(kRangeLowField);
  float t = boot_data::kUnitLow;
  // A range no wider than kFineScale skips the division and leaves t at its low end. Otherwise,
  // taking kUnitHigh as 1, limits 2 and 10 with a spread of 4 give (4 - 2) * 0.125 = 0.25.
  if (kFineScale < range) {
    const float scale = boot_data::kUnitHigh / range;
    const float offset = s - p->F(kRangeLowField);
    t = offset * scale;
    if (t < boot_data::kUnitLow) {
      t = boot_data::kUnitLow;
    } else if (t > boot_data::kUnitHigh) {
      t = boot_data::kUnitHigh;
    }
  }
  const int32_t mode = p->I(kModeField);
  if (mode == 0 || mode == 1) {
    const BlendFunction blend = mode == 0 ? ClampedLerp : SmoothLerp;
    for (uint32_t j = 0; j < kBlendedValues; ++j) {
      p->SetF(kCurrentField + j, blend(t, p->F(kNearSetField + j), p->F(kFarSetField + j)));
    }
  }

  Vector4 camera;
  ViewCameraGetPosition(&camera, view);
  const Vector3 c{camera.x, camera.y, camera.z};
  // Without a placed actor both keep these starting values, and the clamp below brings them into
  // the clip range.
  float nearest = boot_data::kDistanceStartMin;
  float farthest = boot_data::kUnitLow;
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    const Actor* a = GetActorTableEntry(k);
    if (!Placed(a)) continue;
    const float d = Vec3Distance(WorldPosition(a), c);
    if (d < nearest) nearest = d;
    if (d > farthest) farthest = d;
  }

  // Read once, so both margins come from the same pair even if the selector changes meanwhile.
  const bool second = MarginSelector.load(std::memory_order_relaxed) != 0;
  const float a = p->F(second ? kSecondNearMarginField : kFirstNearMarginField);
  const float b = p->F(second ? kSecondFarMarginField : kFirstFarMarginField);
  const float n = view->nearPlane;
  const float f = view->farPlane;
  const float z1 = ClampToClip(nearest, n, f);
  // The margin is applied before the clamp, so widening cannot leave the clip range: nearest 3
  // less margin 5 is -2, which becomes 1 with a near plane at 1.
  const float z2 = ClampToClip(nearest - a, n, f);
  const float z3 = ClampToClip(farthest + b, n, f);
  const float z4 = ClampToClip(farthest, n, f);
  // Guards both divisors of Depth. The blended values are already written by now; only the depth
  // fields keep their previous contents.
  if (!(f - n != 0.0f) || z1 == 0.0f || z2 == 0.0f || z3 == 0.0f || z4 == 0.0f) {
    if (!gDegenerateLogged.exchange(true)) {
      EngineLog().warn("view update: clip range {}..{} or a distance of 0 keeps the last depth values", n, f);
    }
    return;
  }
  // Fields 29 and 32 both take the unwidened nearest depth, 30 and 31 the widened pair, and 33 the
  // unwidened farthest.
  p->SetF(kDepthField + 0, Depth(z1, n, f));
  p->SetF(kDepthField + 1, Depth(z2, n, f));
  p->SetF(kDepthField + 2, Depth(z3, n, f));
  p->SetF(kDepthField + 3, Depth(z1, n, f));
  p->SetF(kDepthField + 4, Depth(z4, n, f));
}
