/*
 * Frames the first two actors of the actor table from an orbit around a sphere that encloses them,
 * and publishes the result in the camera's view block. An update counts the fighters, builds the
 * sphere, picks yaw, pitch, field of view and distance, places eye and look direction, bends them
 * for rope reactions and shake, then builds the view matrix and culls stage parts. The order
 * matters: the framing reads cameraSnap and justReset, and the orbit step after it clears them. An
 * immediate placement resets the state first and runs the sphere, framing and orbit steps without
 * blending.
 */
#include "match/camera/ring_camera.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/random.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/arena_object.h"
#include "match/arena/stage/task_gstg.h"
#include "match/collision/shape_set.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/fighter_data.h"
#include "match/motion/float_kernels.h"
#include "match/motion/motion_clock.h"
#include "match/motion/shared_frame.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_rope.h"
#include "match/ring_data.h"
#include "match/view/managed_object_host.h"
#include "render/renderer.h"
#include "render/views/depth_range_object.h"
#include "render/views/view_camera.h"

// While nonzero, framing and orbit placement take their targets at once instead of easing toward
// them. It is global state, so a request made before an update is still there when the camera next
// places itself.
uint32_t cameraSnap = 0;
uint32_t cameraSnapFrames = 0;
// Both the update and the immediate placement build their view here and then copy it into the view
// block.
Matrix4 scratchViewMatrix{};
// Nonzero leaves bit 0x80 set on every listed stage part, whatever the heading.
uint32_t stageViewOverride = 0;
// Wraps from 255 to 0 by its type, so the pattern table it indexes needs an entry for each of the
// 256 values.
uint8_t shakePatternCounter = 0;

namespace {

constexpr Vector4 kOrigin{0.0f, 0.0f, 0.0f, 1.0f};

Vector4 Vec(const float (&v)[4]) { return {v[0], v[1], v[2], v[3]}; }
Vector3 V3(const Vector4& v) { return {v.x, v.y, v.z}; }
// Row 3 of a matrix holds its translation, here and wherever this code moves a matrix.
Vector4 Translation(const Matrix4& m) { return {m.at(3, 0), m.at(3, 1), m.at(3, 2), m.at(3, 3)}; }

bool Eligible(const Actor* a) {
  return a != nullptr && a->statusRecord.recordPresent != 0 && a->statusRecord.bodyPresent != 0 &&
         a->hiddenByte == 0 && a->roleCode != 4 && a->roleCode != 6;
}

Vector4 Cross(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 1.0f};
}

// With untimed set, a reaction started from these values does not run out by time; it lasts until
// neither fighter passes the rope contact test.
RopeReaction DefaultReaction() {
  RopeReaction r{};
  r.weightMax = 1.0f;
  r.weightStep = kCamReactionWeightStep;
  r.targetSphere = ShapeElement{};
  r.untimed = 1;
  return r;
}

ZoomEnvelope DefaultEnvelope() {
  return ZoomEnvelope{0, 0, 0.0f, kCamDefaultDolly, kCamDefaultAttack, 1.0f, 0.0f, 1};
}

// The time one update stands for.
float FrameTimeStep() { return FrameTimeScale(); }

// Moves value toward target by at most step; never past it.
void Approach(float* value, float target, float step) {
  if (*value == target) return;
  // The test looks at the value after the step, which also catches an overshoot. From 1.0 toward
  // 1.3 by 0.2, next is 1.2; the remaining 0.1 is below the step, so 1.3 is taken at once. A step
  // of 0 leaves the value as it is.
  const float next = *value < target ? *value + step : *value - step;
  *value = std::fabs(target - next) < step ? target : next;
}

// The base pitch: writable tuning that ResetCameraState sets.
float gBasePitch = kCamInitialPitch;

}  // namespace

// --- object, registry ------------------------------------------------------------

RingCamera::RingCamera() {
  targetPitch = kCamInitialPitch;
  justReset = 0;
  ropeReaction.targetSphere = ShapeElement{};
  // Must be set before ResetCameraState, which picks the starting yaw from it.
  mode = kInitialMode;
  ResetCameraState(this);
  lookDirection = eyePosition = kOrigin;
  fighterBasePoint[0] = fighterBasePoint[1] = fighterTopPoint[0] = fighterTopPoint[1] = kOrigin;
}

RingCamera::~RingCamera() = default;

void RingCamera::Update() { RingCameraUpdate(this); }
void RingCamera::PlaceNow() { RingCameraPlaceNow(this); }
const ShapeElement* RingCamera::FighterSphere() { return ComputeFighterSphere(this); }
void RingCamera::StartShake(float amplitude, int32_t curve, int32_t frames) {
  StartCameraShake(this, amplitude, curve, frames);
}
void RingCamera::CullParts() { CullStagePartsByYaw(this); }

RingCamera* ConstructRingCamera(void* memory) {
  return memory != nullptr ? new (memory) RingCamera() : nullptr;
}
RingCamera* DeleteRingCamera(RingCamera* camera, uint32_t flags) { return DeleteHeapObject(camera, flags); }

CameraObject* RingListScan(const ManagedObjectHost* manager, int32_t key) {
  // The binary search over the director's sources.
  return FindCameraById(manager, key);
}

// The cast relies on id 0 being registered for a RingCamera and nothing else. Gives null without a
// manager or without a source of that id.
RingCamera* RingListQuery() {
  if (gCameraManager == nullptr) return nullptr;
  if (RingListScan(gCameraManager, 0) == nullptr) return nullptr;
  return static_cast<RingCamera*>(RingListScan(gCameraManager, 0));
}

// --- rope contact and the fighter sphere ------------------------------------------

bool RopeContactTest(const Actor* actor) {
  if (actor == nullptr) return false;
  if (IsHitReactionOfClass(actor, 4) != 0) return true;
  // A knock-down counts as rope contact unless the action before it was the last one of either of
  // the two groups compared here.
  if (IsKnockDownAction(actor) != 0) {
    const int32_t previous = actor->previousActionId;
    return previous != kActionGuardGroupSecond.last && previous != kActionGuardGroupThird.last;
  }
  return false;
}

// Both actors must exist: with one missing the answer is false even if the other is in contact,
// and UpdateRopeReactions then drops any running reaction.
bool AreFightersOnRopes() {
  const Actor* a = GetActorTableEntry(0);
  const Actor* b = GetActorTableEntry(1);
  if (a == nullptr || b == nullptr) return false;
  return RopeContactTest(a) || RopeContactTest(b);
}

void CountActiveFighters(RingCamera* camera) {
  camera->activeFighters = 0;
  for (int32_t i = 0; i < 2; ++i)
    if (Eligible(GetActorTableEntry(i))) camera->activeFighters += 1;
}

void MergeBoundSphere(ShapeElement* a, const ShapeElement& b) {
  // Distance and test must come before the merge, which overwrites a's centre and size. With a of
  // size 1, b of size 5 and centres 3 apart, 5 > 1 + 3, so b holds a and its flags are taken over;
  // spheres that merely overlap keep a's flags.
  const float d = Vec3Distance(V3(a->centre), V3(b.centre));
  // A sphere that holds the other replaces it with its tag.
  const bool replaced = !(a->size > b.size + d) && b.size > a->size + d;
  MergeBoundSphere(&a->centre, &a->size, b.centre, b.size);
  if (replaced) a->flags = b.flags;
}

// Returns a pointer to one static sphere that the next call overwrites, so callers copy it.
// CountActiveFighters has to run first, because a lone fighter's sphere is sized differently. The
// size stays 0 when neither actor is eligible.
const ShapeElement* ComputeFighterSphere(RingCamera* camera) {
  static ShapeElement result;
  result = ShapeElement{};
  camera->referenceHeight = kCamReferenceHeight;
  camera->topHeight = 0.0f;
  for (int32_t i = 0; i < 2; ++i) {
    const Actor* actor = GetActorTableEntry(i);
    if (actor == nullptr) continue;
    Vector4 p = actor->position;
    Vector4 q = actor->position;
    // Right after a reset the actor's own position stands in for the joints. Otherwise the base
    // point lies midway between the two ground joints at the actor's height, and the top point
    // sits above it at the top joint's height; a joint that is null is replaced by the position.
    if (camera->justReset == 0) {
      const Vector4 j1 = actor->groundJointA != nullptr ? Translation(*actor->groundJointA) : actor->position;
      const Vector4 j2 = actor->groundJointB != nullptr ? Translation(*actor->groundJointB) : actor->position;
      const float x = kCamHalf * (j1.x + j2.x);
      const float z = kCamHalf * (j1.z + j2.z);
      const float top = actor->topJoint != nullptr ? actor->topJoint->at(3, 1) : actor->position.y;
      p = {x, actor->position.y, z, 1.0f};
      q = {x, top, z, 1.0f};
    }
    // The stored points follow only when the base or the top has moved beyond the threshold, and
    // then both are replaced together. Smaller movements leave them alone, so idle motion of the
    // joints does not shake the camera.
    if (Vec3Distance(V3(p), V3(camera->fighterBasePoint[i])) > kCamMoveThreshold ||
        Vec3Distance(V3(q), V3(camera->fighterTopPoint[i])) > kCamMoveThreshold) {
      camera->fighterBasePoint[i] = p;
      camera->fighterTopPoint[i] = q;
      if (camera->fighterBasePoint[i].y > kCamBaseHeightLimit)
        camera->fighterBasePoint[i].y = kCamBaseHeightLimit;
      if (camera->fighterTopPoint[i].y > kCamTopHeightLimit)
        camera->fighterTopPoint[i].y = kCamTopHeightLimit;
    }
    if (!Eligible(actor)) continue;
    camera->topHeight = std::fmax(camera->topHeight, camera->fighterBasePoint[i].z);
    ShapeElement s;
    s.centre = camera->fighterBasePoint[i];
    s.centre.y = s.centre.y - kCamCentreDrop;
    s.flags = 0;
    s.size = camera->justReset == 0 && RopeContactTest(actor) ? kCamRopeBlock[7] : kCamFighterRadius;
    // Size 0 marks the sphere as still empty: the first eligible fighter fills it and the second
    // is merged into it.
    if (result.size == 0.0f) {
      result.centre = s.centre;
      result.size = s.size;
      result.flags = s.flags;
      if (camera->activeFighters == 1) result.size = result.size * kCamMoveThreshold;
    } else {
      MergeBoundSphere(&result, s);
    }
  }
  return &result;
}

// --- reset, shake, snaps, culling ---------------------------------------------------

void ResetCameraState(RingCamera* c) {
  cameraSnap = 1;
  c->yaw = 0.0f;
  c->justReset = 1;
  c->referenceHeight = kCamReferenceHeight;
  c->shakeEnvelopeIndex = 0;
  c->pitch = kCamInitialPitch;
  c->shakeEnvelope = nullptr;
  c->targetPitch = kCamInitialPitch;
  c->resetWord = 0;
  c->topHeight = 0.0f;
  c->lookDirection = c->eyePosition = kOrigin;
  c->fighterBasePoint[0] = c->fighterBasePoint[1] = c->fighterTopPoint[0] = c->fighterTopPoint[1] = kOrigin;
  gBasePitch = kCamInitialPitch;
  // The mask keeps the index within 0 to 3 for any mode value.
  c->yaw = c->desiredYaw = kCamModeYaw[c->mode & 3];
  c->shakeFramesLeft = 0;
  c->orbitDistance = c->orbitDistanceTarget = 0.0f;
  c->shakeFrame = 0;
  c->orbitResetFloat = kCamOrbitResetFloat;
  c->quickBlend = 0;
  c->shakeOffset[0] = c->shakeOffset[1] = 0.0f;
  c->shakeAmplitude = 0.0f;
  c->fov = c->fovTarget = kCamCloseFov;
  const Actor* a = GetActorTableEntry(0);
  const Actor* b = GetActorTableEntry(1);
  if (a != nullptr && b != nullptr) {
    const float d = DistanceXZ(V3(a->position), V3(b->position));
    // Beyond the threshold the pitch target moves from the base pitch by the excess distance times
    // a slope, and is held at or above block entry 3. No tolerance band is used here, unlike in
    // ComputeFighterFraming, because after a reset there is no earlier choice to keep.
    if (d > kCamDistanceThreshold) {
      c->targetPitch = gBasePitch + (d - kCamDistanceThreshold) * kCamNormalBlock[0];
      c->fov = c->fovTarget = kCamNormalBlock[5];
      if (kCamNormalBlock[3] > c->targetPitch) c->targetPitch = kCamNormalBlock[3];
    } else {
      c->fovTarget = kCamCloseFov;
      c->targetPitch = gBasePitch;
    }
  }
  c->sidesSwapped = 0;
  MatrixIdentity(&c->orbitMatrix);
  c->ropeReaction = DefaultReaction();
  c->zoomEnvelope = DefaultEnvelope();
  c->envelopeTail = 0.0f;
}

// Curve 0 selects the random shake and leaves the stored curve pointer unused; curve n above 0
// plays row n - 1. The update lowers the frame count before testing it, so a request for 3 frames
// shakes 2 updates, with the count at 2 and then 1. A new request replaces a running shake.
void StartCameraShake(RingCamera* c, float amplitude, int32_t curve, int32_t frames) {
  const SlotDataTables* data = gSlotDataTables;
  // A curve number past the curves keeps the previous curve.
  if (curve > 0 && data != nullptr && data->shakeCurves != nullptr && data->shakeCurves->rows != nullptr &&
      curve <= data->shakeCurves->count)
    c->shakeEnvelope = data->shakeCurves->rows[curve - 1].values;
  c->shakeAmplitude = amplitude;
  c->shakeEnvelopeIndex = curve;
  c->shakeFrame = 0;
  c->shakeFramesLeft = frames;
}

// Gives frames + 1 unblended placements: with 4, four placements count down to 0 and a fifth
// clears the flag. Updates without an active fighter place nothing and so use none of them up.
void RequestCameraSnap(uint32_t flag, uint32_t frames) {
  cameraSnap = flag;
  cameraSnapFrames = flag != 0 ? frames : 0;
}

// Also clears a count left by an earlier request, so exactly one placement skips the blend.
void RequestCameraSnapOnce() {
  cameraSnap = 1;
  cameraSnapFrames = 0;
}

void CullStagePartsByYaw(RingCamera* camera) {
  TaskgSTG* arena = ArenaObject.load();
  if (arena == nullptr) return;
  const Matrix4& v = camera->viewBlock.viewMatrix;
  const float heading = std::atan2(v.at(0, 2), v.at(2, 2));
  // Without a manager there is no override.
  const bool override = gCameraManager != nullptr && gCameraManager->overrideActive != 0;
  // The first pass sets bit 0x80 on all listed parts, undoing what the previous call cleared. It
  // has to precede the early return, so that an override or an inactive camera leaves the bit set
  // everywhere. The second pass clears it on parts whose range holds the heading; a part listed
  // several times needs just one matching range.
  const int32_t count = arena->partAngles != nullptr ? arena->partAngleCount : 0;
  for (int32_t i = 0; i < count; ++i)
    if (StagePartRecord* r = ClassifyIndex(arena, arena->partAngles[i].partId)) r->flagsA |= 0x80;
  if (stageViewOverride != 0 || camera->activeState == 0 || override || count <= 0) return;
  for (int32_t i = 0; i < count; ++i) {
    const StagePartAngle& e = arena->partAngles[i];
    const float from = float(e.startAngle) * kCamAngleUnit;
    const float to = float(e.endAngle) * kCamAngleUnit;
    // The heading comes from atan2 and lies between minus and plus half a turn. The range is
    // compared without wrapping, so an entry whose start is above its end matches no heading.
    if (from <= heading && heading <= to)
      if (StagePartRecord* r = ClassifyIndex(arena, e.partId)) r->flagsA &= uint8_t(~0x80u);
  }
}

// Shortest way round between two angles. For 170 and -170 degrees the difference of 340 is folded
// to 20. The sign test covers differences above a full turn: 400 gives -40, returned as 40.
float AngleDistance(const float* a, float b) {
  float d = std::fabs(*a - b);
  if (d > kCamHalfTurn) d = kCamFullTurn - d;
  if (d < 0.0f) d = -d;
  return d;
}

void CopyCameraViewBlock(CameraViewRecord* destination, const CameraViewRecord* source) {
  destination->viewMatrix = source->viewMatrix;
  destination->fieldOfView = source->fieldOfView;
  destination->position = source->position;
  destination->secondVector = source->secondVector;
  destination->words[0] = source->words[0];
  destination->words[1] = source->words[1];
  destination->secondMatrix = source->secondMatrix;
  for (int i = 0; i < 4; ++i) destination->floats[i] = source->floats[i];
}

// --- view, orbit, depth ------------------------------------------------------------------

void BuildLookToViewMatrix(Matrix4* out, const Vector4& eye, const Vector4& direction, const Vector4& up) {
  // The camera's axes go into the rows and the eye into the last row, and FloatKernelM produces
  // the result from that. y needs no normalising, since z and x are already unit length and
  // perpendicular. The direction must not be parallel to up, or the cross product is zero and x
  // has no direction.
  Vector4 x = Cross(up, direction);
  Vec3Normalize(&x);
  Vector4 z = direction;
  Vec3Normalize(&z);
  Vector4 y = Cross(z, x);
  Matrix4 w;
  MatrixIdentity(&w);
  const Vector4 rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 4; ++col) w.at(r, col) = rows[r][col];
  w.at(3, 0) = w.at(3, 0) + eye.x;
  w.at(3, 1) = w.at(3, 1) + eye.y;
  w.at(3, 2) = w.at(3, 2) + eye.z;
  FloatKernelM(out, w);
}

void PlaceRingCameraOnOrbit(RingCamera* c, const ShapeElement& sphere) {
  // Last frame's direction and eye are saved because both members are overwritten with the new
  // goal before the blend below needs the old values. They include what the rope reaction and the
  // random shake did to them.
  const Vector4 d0 = c->lookDirection;
  const Vector4 e0 = c->eyePosition;
  MatrixRotationYX(&c->orbitMatrix, Vector4{c->pitch, c->yaw, 0.0f, 1.0f});
  // The look direction is turned while the matrix holds just the rotation. The sphere's centre is
  // added afterwards, so the eye, set back by the orbit distance along the local z axis, ends up
  // on an orbit around the fighters.
  TransformVectorByTransposeInto(&c->lookDirection, c->orbitMatrix, Vec(kCamOrbitDirection));
  c->orbitMatrix.at(3, 0) = c->orbitMatrix.at(3, 0) + sphere.centre.x;
  c->orbitMatrix.at(3, 1) = c->orbitMatrix.at(3, 1) + sphere.centre.y;
  c->orbitMatrix.at(3, 2) = c->orbitMatrix.at(3, 2) + sphere.centre.z;
  TransformVectorByTransposeInto(&c->eyePosition, c->orbitMatrix,
                                 Vector4{0.0f, 0.0f, -c->orbitDistance, 1.0f});
  if (cameraSnap != 0) {
    if (cameraSnapFrames != 0) {
      cameraSnapFrames -= 1;
    } else {
      cameraSnap = 0;
    }
  } else {
    float m = 1.0f;
    if (c->quickBlend == 1) m = kCamQuickBlend;
    if (c->ropeReaction.active != 0) m = kCamReactionBlend;
    const float b = FrameTimeScale() * m;
    const Vector4 e = c->eyePosition;
    const Vector4 d = c->lookDirection;
    // Outward and inward are measured from the world origin on the ground plane, not from the
    // fighters: an eye moving away from the origin blends at one rate, an eye coming closer at the
    // other. Squared lengths are enough for the comparison.
    const float dOld = e0.x * e0.x + e0.z * e0.z;
    const float dNew = e.x * e.x + e.z * e.z;
    const float t = b * (dNew > dOld ? kCamOutwardRate : kCamInwardRate);
    for (int i = 0; i < 3; ++i) {
      c->eyePosition[i] = e[i] * t + e0[i] * (1.0f - t);
      // A blend of two unit vectors is usually shorter than one. It is stored that way, and
      // BuildLookToViewMatrix normalises its own copy.
      c->lookDirection[i] = d[i] * t + d0[i] * (1.0f - t);
    }
  }
  // From here on the sphere and the framing use joints and positions instead of their substitutes
  // for a fresh reset, so this must come after both.
  c->justReset = 0;
}

void UpdateActorDepthRange() {
  OffscreenViewPass* range = gDepthRangeObject;
  // Without a manager there is no view to measure in.
  if (range == nullptr || gCameraManager == nullptr || gCameraManager->overrideActive != 0 ||
      JobEnabled(range) == 0)
    return;
  range->focusPoint = kOrigin;
  // The limits start at their constants and are narrowed or widened by actors in front of the
  // view. With no such actor the constants themselves, shifted by the margins, are written.
  float nearDepth = kCamInitialNear;
  float farDepth = kCamInitialFar;
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    const Actor* actor = GetActorTableEntry(k);
    if (actor == nullptr) continue;
    Vector4 p{actor->trackedPoint.x, actor->trackedPoint.y, actor->trackedPoint.z, 1.0f};
    // Depth is measured in the manager's current view, which need not be this camera's view block.
    // Points behind it have negative z and are left out.
    TransformVectorByTranspose(&p, gCameraManager->viewMatrix);
    if (p.z < 0.0f) continue;
    if (p.z < nearDepth) nearDepth = p.z;
    if (p.z > farDepth) farDepth = p.z;
  }
  range->nearDistance = nearDepth - kCamNearMargin;
  range->farDistance = farDepth + kCamFarMargin;
  range->cameraFov = gCameraManager->viewValue;
}

// --- framing -----------------------------------------------------------------------------

void ComputeFighterFraming(RingCamera* c, const ShapeElement& sphere) {
  const Actor* a0 = GetActorTableEntry(0);
  const Actor* a1 = GetActorTableEntry(1);
  // Entries used here: 0 is the pitch change per unit of distance, 1 the pitch rate, 2 the pitch
  // during rope contact, 3 the lowest pitch, 4 the rate of the field of view, 5 the field of view
  // itself and 7 the cap on the orbit distance.
  const float* block = kCamNormalBlock;
  const bool rope = a0 != nullptr && a1 != nullptr && (RopeContactTest(a0) || RopeContactTest(a1));
  if (rope) {
    block = kCamRopeBlock;
    c->targetPitch = block[2];
    c->fovTarget = block[5];
    if (c->targetPitch < block[3]) c->targetPitch = block[3];
  } else {
    // The actor's status test is not described; a fighter counts unless hidden.
    const Actor* first = a0 != nullptr && a0->hiddenByte == 0 ? a0 : nullptr;
    const Actor* second = a1 != nullptr && a1->hiddenByte == 0 ? a1 : nullptr;
    if (first != nullptr && second != nullptr && MatchFrameCounter.load(std::memory_order_relaxed) > 0) {
      auto pointOf = [&](const Actor* x) { return c->justReset != 0 ? x->trackedPoint : x->position; };
      const ManagedObjectHost* m = gCameraManager;
      // The sides are decided again only while the manager asks for it and its current source is
      // not the camera with id 0. While that camera is the current one the earlier choice stands,
      // so fighters passing each other do not flip the view to the other side.
      const bool decide = m != nullptr && m->sideCheckWord != 0 &&
                          !(m->currentSource != nullptr && m->currentSource->cameraId == 0);
      if (decide) {
        const Vector4 pa = pointOf(first);
        const Vector4 pb = pointOf(second);
        // The viewpoint of the calling thread's render object (the origin
        // without one).
        Vector4 v{0.0f, 0.0f, 0.0f, 1.0f};
        if (ViewCamera* view = GetThreadRenderWordA(nullptr)) view->GetPosition(&v);
        const float ax = pa.x - v.x, az = pa.z - v.z;
        const float bx = pb.x - v.x, bz = pb.z - v.z;
        // The sign of a ground-plane cross product tells which fighter is on which side of the
        // viewpoint. From the origin, with a at x 1, z 5 and b at x -1, z 5, it is 5 * -1 - 1 * 5
        // = -10, so no swap; with the two exchanged it is 10 and they are swapped.
        c->sidesSwapped = az * bx - ax * bz > 0.0f ? 1 : 0;
      }
      if (c->sidesSwapped == 1) std::swap(first, second);
      const Vector4 p = pointOf(first);
      const Vector4 q = pointOf(second);
      float target = YawBetweenPointsRaw(V3(p), V3(q));
      // Folds the raw yaw back by one full turn, so 200 degrees becomes -160.
      if (target > kCamHalfTurn) {
        target = target - kCamFullTurn;
      } else if (target < -kCamHalfTurn) {
        target = target + kCamFullTurn;
      }
      if (cameraSnap != 0) {
        c->yaw = target;
      } else {
        const float d1 = AngleDistance(&target, c->yaw);
        // Inside the dead zone the current yaw becomes the goal, the remaining distance is 0 and
        // the camera stops turning. Outside it the step is proportional to the distance left, so
        // the turn slows as it nears the goal.
        c->desiredYaw = d1 > kCamDeadZone ? target : c->yaw;
        const float d2 = AngleDistance(&c->yaw, c->desiredYaw);
        TurnAngleToward(&c->yaw, c->desiredYaw, kCamYawTurnRate * FrameTimeScale() * d2);
      }
    }
    float distance = 0.0f;
    if (a0 != nullptr && a1 != nullptr) {
      auto refOf = [&](const Actor* x) {
        if (c->justReset != 0 || x->bonePointersB[15] == nullptr || x->bonePointersB[19] == nullptr)
          return x->trackedPoint;
        const Vector4 j = Translation(*x->bonePointersB[15]);
        const Vector4 k = Translation(*x->bonePointersB[19]);
        return Vector4{(j.x + k.x) * kCamHalf, (j.y + k.y) * kCamHalf, (j.z + k.z) * kCamHalf, 1.0f};
      };
      // Uses both table actors, hidden or not, unlike the yaw above. Without two actors the
      // distance stays 0.
      distance = DistanceXZ(V3(refOf(a0)), V3(refOf(a1)));
    }
    // Between the threshold minus and plus the half width neither branch runs and the earlier
    // targets stay. This keeps the camera from switching back and forth when the fighters stand
    // close to the threshold.
    if (distance > kCamDistanceThreshold + kCamBandHalfWidth) {
      c->targetPitch = (distance - kCamDistanceThreshold) * block[0] + gBasePitch;
      c->fovTarget = block[5];
      if (c->targetPitch < block[3]) c->targetPitch = block[3];
    } else if (distance < kCamDistanceThreshold - kCamBandHalfWidth) {
      c->targetPitch = gBasePitch;
      c->fovTarget = kCamCloseFov;
    }
  }
  if (cameraSnap != 0) {
    c->fov = c->fovTarget;
    c->pitch = c->targetPitch;
  } else {
    Approach(&c->fov, c->fovTarget, block[4] * FrameTimeScale());
    Approach(&c->pitch, c->targetPitch, block[1] * FrameTimeScale());
  }
  c->orbitDistanceTarget = kCamDistancePerRadius * sphere.size;
  // The sphere's radius sets the distance up to this cap; beyond it, fighters farther apart no
  // longer push the camera back.
  if (c->orbitDistanceTarget > block[7]) c->orbitDistanceTarget = block[7];
}

// --- rope reactions --------------------------------------------------------------------------

void StartRopeReaction(RingCamera* c, const ZoomEnvelope* envelope, const RopeReaction* request) {
  c->zoomEnvelope = envelope != nullptr ? *envelope : DefaultEnvelope();
  c->ropeReaction = request != nullptr ? *request : DefaultReaction();
}

void RequestRopeContactReaction(RingCamera* c, const Actor* actor) {
  // A running reaction is not restarted, so repeated calls during one contact do not reset its
  // weight.
  if (!RopeContactTest(actor) || c->ropeReaction.active != 0) return;
  RopeReaction request = DefaultReaction();
  request.active = 1;
  request.actorSlot = actor->tableIndex;
  request.jointIndex = 2;
  StartRopeReaction(c, nullptr, &request);
}

// Must follow PlaceRingCameraOnOrbit, because it bends the eye and direction placed there and
// reads the orbit matrix. A reaction is dropped as soon as the rope contact ends, or when its
// actor has left the table.
void UpdateRopeReactions(RingCamera* c) {
  if (!AreFightersOnRopes()) {
    c->ropeReaction = DefaultReaction();
    c->zoomEnvelope = DefaultEnvelope();
    return;
  }
  RopeReaction& r = c->ropeReaction;
  const Actor* actor = nullptr;
  if (r.active != 0) {
    actor = GetActorTableEntry(r.actorSlot);
    if (actor == nullptr) {
      r = DefaultReaction();
      c->zoomEnvelope = DefaultEnvelope();
      return;
    }
    if (r.phase == kRopeRising) {
      r.weight = r.weight + r.weightStep;
      // The weight is clamped to its maximum on the update that would pass it, and the hold begins
      // with the next one.
      if (r.weight > r.weightMax) {
        r.weight = r.weightMax;
        r.phase = kRopeHolding;
      }
    } else if (r.phase == kRopeHolding) {
      // A timed hold counts down by the frame step and ends on the update that reaches 0; one that
      // starts without any time ends at once. An untimed hold stays here until the contact test at
      // the top fails.
      if (r.untimed == 0 && r.holdTime > 0.0f) {
        r.holdTime = r.holdTime - FrameTimeStep();
        if (!(r.holdTime > 0.0f)) r = DefaultReaction();
      } else if (r.untimed == 0) {
        r = DefaultReaction();
      }
    } else {
      r = DefaultReaction();
    }
  }
  if (r.active != 0) {
    // A joint outside the actor's table is looked at through its root.
    const int32_t j = r.jointIndex >= 0 && r.jointIndex < int32_t(kBonePointersBCount) ? r.jointIndex : 0;
    // The actor cannot be null here: a reaction still active at this point went through the lookup
    // above, which returns when there is no actor.
    const Matrix4* m = actor->bonePointersB[j];
    const Vector4 joint = m != nullptr ? Translation(*m) : actor->position;
    r.targetSphere.centre = joint;
    Vector4 u{joint.x - c->eyePosition.x, joint.y - c->eyePosition.y, joint.z - c->eyePosition.z, 0.0f};
    Vec3Normalize(&u);
    for (int i = 0; i < 3; ++i)
      c->lookDirection[i] = c->lookDirection[i] + (u[i] - c->lookDirection[i]) * r.weight;
  }
  ZoomEnvelope& z = c->zoomEnvelope;
  if (z.active != 0) {
    if (z.phase == kZoomAttack) {
      z.level = z.level + z.attackStep;
      if (z.level > 1.0f) {
        z.level = 1.0f;
        z.phase = kZoomHold;
      }
    } else if (z.phase == kZoomHold) {
      if (z.holdTime > 0.0f) z.holdTime = z.holdTime - FrameTimeStep();
      // Tested after the countdown, so a hold without time left passes to the release phase in the
      // same update.
      if (!(z.holdTime > 0.0f)) {
        z.phase = kZoomRelease;
        z.level = 1.0f;
      }
    } else if (z.phase == kZoomRelease) {
      z.level = z.level - z.releaseStep;
      if (z.level < 1.0f) z = DefaultEnvelope();
    } else {
      z = DefaultEnvelope();
    }
  }
  if (z.active != 0) {
    // The orbit matrix already contains the sphere's centre, so this is a point on the same orbit
    // axis at the dolly distance. The eye moves toward it by the level, from 0 for no change to 1
    // for that point.
    Vector4 p{0.0f, 0.0f, -z.dollyDistance, 1.0f};
    TransformVectorByTranspose(&p, c->orbitMatrix);
    for (int i = 0; i < 3; ++i) c->eyePosition[i] = c->eyePosition[i] + (p[i] - c->eyePosition[i]) * z.level;
  }
}

// --- the update ------------------------------------------------------------------------------

namespace {

// Once a second of the fight the debug log names the view the camera
// publishes and what it frames, for the tests that follow the camera
// through a fight.
void NoteRingCameraView(const RingCamera* c, const TaskROPE* rope) {
  // The fight frame last named: the camera keeps running while the fight's
  // frames stand (a pause, the round's end).
  static int32_t named = 0;
  const int32_t frame = MatchFrameCounter.load(std::memory_order_relaxed);
  if (frame <= 0 || frame % kCamViewNoteFrames != 0 || frame == named) return;
  named = frame;
  if (!EngineLog().should_log(spdlog::level::debug)) return;
  const Vector4& e = c->viewBlock.position;
  const Vector4& d = c->viewBlock.secondVector;
  const Vector4* feet = c->fighterBasePoint;
  // Each corner's fade, as the rope's fading drives the stage's model of
  // that corner; a corner whose stage has no such model is unfaded.
  std::string corners;
  for (int32_t k = 0; k < 4; ++k) {
    const bool faded =
        rope != nullptr && stagePartTable != nullptr && stagePartTable->sideModels[k] != nullptr;
    corners += faded ? fmt::format(" {:.2f}", rope->sideFade[k]) : std::string(" unfaded");
  }
  EngineLog().debug(
      LOGLINE_RING_CAMERA_VIEW
      "{:.1f} {:.1f} {:.1f} looks {:.3f} {:.3f} {:.3f} fov {:.3f}; fighters {:.1f} {:.1f}, {:.1f} "
      "{:.1f}; corners{}{}",
      e.x, e.y, e.z, d.x, d.y, d.z, c->fov, feet[0].x, feet[0].z, feet[1].x, feet[1].z, corners,
      ScriptFrameNote());
}

}  // namespace

void RingCameraUpdate(RingCamera* c) {
  // A finished camera does nothing, not even the culling. Without active fighters just the culling
  // runs, on the view last published.
  if (c->doneWord != 0) return;
  c->quickBlend = 0;
  CountActiveFighters(c);
  if (int32_t(c->activeFighters) > 0) {
    const ShapeElement sphere = *c->FighterSphere();
    ComputeFighterFraming(c, sphere);
    // The distance itself is not eased; the smoothing happens on the eye position in the orbit
    // step.
    c->orbitDistance = c->orbitDistanceTarget;
    PlaceRingCameraOnOrbit(c, sphere);
    UpdateRopeReactions(c);
    if (c->shakeFramesLeft != 0) c->shakeFramesLeft -= 1;
    c->shakeOffset[0] = c->shakeOffset[1] = 0.0f;
    const bool shaking = c->shakeFramesLeft > 0;
    if (shaking) {
      // Curve 0 moves the stored eye by centred random amounts, which the next blend then starts
      // from. A numbered curve leaves the eye alone and gives an offset that is applied to the
      // view matrix later; its step wraps to 0 at the end, so a long shake repeats the curve.
      if (c->shakeEnvelopeIndex == 0) {
        for (int i = 0; i < 3; ++i)
          c->eyePosition[i] =
              c->eyePosition[i] + (RandomFloatScaled() - kCamHalf) * kCamEyeShakeGain * c->shakeAmplitude;
      } else {
        const float v =
            c->shakeEnvelope != nullptr ? c->shakeEnvelope[c->shakeFrame] * c->shakeAmplitude : 0.0f;
        c->shakeOffset[0] = c->shakeOffset[1] = v;
        c->shakeFrame += 1;
        if (c->shakeFrame > kShakeCurveSteps - 1) c->shakeFrame = 0;
      }
    }
    const Vector4 up = Vec(kCamUp);
    BuildLookToViewMatrix(&scratchViewMatrix, c->eyePosition, c->lookDirection, up);
    if (shaking && c->shakeEnvelopeIndex == 0) {
      const float r1 = RandomFloatScaled();
      const float r2 = RandomFloatScaled();
      const float r3 = RandomFloatScaled();
      const float k = kCamRotationGain * c->shakeAmplitude;
      // With w at 1 and small x, y and z this is close to a unit quaternion, so each component
      // turns the view by about twice its value. The first draw goes to z and the last to x.
      const Vector4 q{k * kCamEyeShakeGain * (r3 - kCamHalf), k * kCamRotationGainY * (r2 - kCamHalf),
                      k * kCamRotationGainZ * (r1 - kCamHalf), 1.0f};
      Matrix4 m;
      MatrixFromQuaternion(&m, q);
      SdkMatrixMultiply(&scratchViewMatrix, scratchViewMatrix, m);
    }
    // Without a manager there is no override.
    if (gCameraManager == nullptr || gCameraManager->overrideActive == 0) c->viewBlock.fieldOfView = c->fov;
    c->viewBlock.viewMatrix = scratchViewMatrix;
    c->viewBlock.position = c->eyePosition;
    c->viewBlock.secondVector = c->lookDirection;
    if (std::fabs(c->shakeOffset[0]) > kCamOffsetThreshold ||
        std::fabs(c->shakeOffset[1]) > kCamOffsetThreshold) {
      // The offset goes into the published matrix alone; the published position stays unshaken.
      // The pattern gives a factor p from 0 to 3: with p 2 and an offset of 0.5 the row moves by
      // 1.0 times the right axis and the gain, and y gets a further 0.5 that does not depend on p.
      Matrix4 copy = c->viewBlock.viewMatrix;
      Vector4 right = Cross(up, c->lookDirection);
      Vec3Normalize(&right);
      const float p = float(kShakePattern[shakePatternCounter] & 3);
      shakePatternCounter = uint8_t(shakePatternCounter + 1);
      const float o = c->shakeOffset[0];
      copy.at(3, 0) = copy.at(3, 0) + p * o * right.x * kCamScreenOffsetGain;
      copy.at(3, 1) = copy.at(3, 1) + p * o * right.y * kCamScreenOffsetGain + c->shakeOffset[1];
      copy.at(3, 2) = copy.at(3, 2) + p * o * right.z * kCamScreenOffsetGain;
      c->viewBlock.viewMatrix = copy;
    }
    UpdateActorDepthRange();
    TaskgSTG* arena = ArenaObject.load();
    TaskBase* list = arena != nullptr ? static_cast<TaskBase*>(arena) : nullptr;
    TaskBase* member = list != nullptr ? FindTaskByTag(list, kTagROPE) : nullptr;
    auto* rope = member != nullptr ? static_cast<TaskROPE*>(member->payload) : nullptr;
    if (rope != nullptr && gCameraManager != nullptr) {
      // An override turns the rope's fading off and the camera with id 0 turns it on. With another
      // source current the word keeps its value.
      if (gCameraManager->overrideActive != 0) {
        rope->fadeByVisibility = 0;
      } else if (gCameraManager->currentSource != nullptr && gCameraManager->currentSource->cameraId == 0) {
        rope->fadeByVisibility = 1;
      }
    }
    NoteRingCameraView(c, rope);
  }
  CullStagePartsByYaw(c);
}

void RingCameraPlaceNow(RingCamera* c) {
  // The reset raises cameraSnap, which makes the framing and the orbit below take their targets
  // directly.
  ResetCameraState(c);
  CountActiveFighters(c);
  // Leaves the snap flag raised, so the first update that finds a fighter still places the camera
  // without blending.
  if (c->activeFighters == 0) return;
  const ShapeElement sphere = *c->FighterSphere();
  ComputeFighterFraming(c, sphere);
  c->orbitDistance = c->orbitDistanceTarget;
  c->pitch = c->targetPitch;
  PlaceRingCameraOnOrbit(c, sphere);
  BuildLookToViewMatrix(&scratchViewMatrix, c->eyePosition, c->lookDirection, Vec(kCamUp));
  c->viewBlock.position = c->eyePosition;
  c->viewBlock.secondVector = c->lookDirection;
  c->viewBlock.viewMatrix = scratchViewMatrix;
  UpdateActorDepthRange();
  // The next updates place the camera without blending too.
  RequestCameraSnap(1, 4);
}
