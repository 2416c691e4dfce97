/*
 * Places, turns, scales and culls the figure instances held in the display's slots.
 * PlaceInstanceGroups fills empty slots, ResetTaskC3DD turns the instances and picks their scales,
 * AimInstanceGroups answers a one-shot request to turn them again, and CullInstanceGroupNodes
 * decides which are visible. They share state packed into each instance: the position's w holds
 * bits, not a coordinate, and matrix element (1,1) keeps the scale that later turns and the cull
 * read back. Turning clears the hidden bit, so visibility is settled only by a cull that follows.
 */
#include "match/motion/stage/task_c3dd.h"

#include <bit>
#include <cmath>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "engine/random.h"
#include "match/arena/arena_object.h"
#include "match/fighter/task_ckyo.h"
#include "match/motion/motion_data.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/task_auem.h"
#include "render/views/view_camera.h"

TaskC3DD* CurrentTaskC3DD = nullptr;
float StageNearDistance = kStageDefaultNearDistance;
uint32_t NearScaleSwitch = 0;

namespace {

Vector3 Xyz(const Vector4& v) { return Vector3{v.x, v.y, v.z}; }

// The mask wraps the truncated angle into 16 bits, so a negative one lands at the upper end: -1
// becomes 65535.
uint32_t AngleBits(float yaw) {
  const float a = (yaw + kInstanceYawOffset) * kInstanceAngleScale;
  return uint32_t(uint64_t(TruncateSaturating64(a)) & 0xFFFF);
}

// Turns one instance toward t; its stored yaw and offset are toward r.
void OrientInstance(TaskC3DD* task, int32_t slot, ElementSetEntry& e, const Vector4& t, const Vector4& r,
                    bool reset) {
  Vector4& p = *e.vectorRef;
  // Bits 5..11 of the angle word form a 7-bit code, which leaves bit 31 of w clear, so the
  // instance counts as visible until the next cull. The matrix is built from the same code, to
  // match it: an angle word of 1024 gives code 32 and binary angle 32 << 9 = 16384.
  const uint32_t code = (AngleBits(YawBetweenPoints(Xyz(p), Xyz(t))) >> 5) & 0x7F;
  p.w = std::bit_cast<float>((code << 24) | 0x808080u);
  const BinaryAngle angle = code << 9;
  Matrix4& m = *e.matrixRef;
  if (reset) {
    MatrixRotationYFromBinaryAngle(&m, angle);
    if (slot < kStagePrimarySlots) {
      const float scale = PickSlotScale(task, slot);
      m.at(0, 0) *= scale;
      m.at(0, 2) *= scale;
      m.at(2, 0) *= scale;
      m.at(2, 2) *= scale;
      m.at(1, 1) = scale;
    } else {
      // Secondary slots take no random scale, but element (1,1) must still read 1 because the cull
      // uses it as the radius factor.
      m.at(1, 1) = 1.0f;
    }
    m.at(3, 0) = p.x;
    m.at(3, 1) = p.y;
    m.at(3, 2) = p.z;
    m.at(3, 3) = 1.0f;
    if (slot >= kStagePrimarySlots) {
      m.at(0, 1) *= kInstanceMirror;
      m.at(0, 2) *= kInstanceMirror;
    }
  } else {
    const Vector4 position{p.x, p.y, p.z, 1.0f};
    // Passing the old (1,1) back in keeps the scale picked at the last reset, so aiming draws no
    // new random number.
    BuildInstanceMatrix(&position, angle, &m, m.at(1, 1));
  }
  e.yaw = YawBetweenPoints(Xyz(p), Xyz(r));
  e.offset = Vector4{reset ? -p.x : r.x - p.x, r.y - p.y, r.z - p.z, r.w};
}

template <typename F>
void ForEachInstance(TaskC3DD* task, F f) {
  // Slots and entries are visited in ascending order, which also fixes the order in which a reset
  // draws its random scales.
  for (int32_t s = 0; s < kStageDisplaySlots; ++s) {
    ElementSetRecord* g = task->slots[s];
    if (g == nullptr || g->entries == nullptr) continue;
    for (uint32_t i = 0; i < g->entryCount; ++i) {
      if (g->entries[i].vectorRef != nullptr) f(s, g->entries[i]);
    }
  }
}

}  // namespace

TaskC3DD::TaskC3DD(TaskBase* owner)
    : TaskBase(FourCC("C3DD")), owner(owner), radiusFactorCopy(kInstanceRadius) {
  for (uint32_t& e : enables) e = 1;
  for (int32_t i = 0; i < kStagePrimarySlots; ++i) scaleMin[i] = scaleMax[i] = 1.0f;
  // Set before the reset, whose last step resets the reaction task only while a current display
  // exists.
  CurrentTaskC3DD = this;
  ResetTaskC3DD(this);
  payload = this;
}

TaskC3DD::~TaskC3DD() {
  // A display made later may already have taken over the global, so it is cleared only when it
  // still names this task.
  if (CurrentTaskC3DD == this) CurrentTaskC3DD = nullptr;
  for (ElementSetRecord*& record : slots) {
    DeleteHeapObjectAndClear(record);
  }
}

TaskC3DD* DeleteTaskC3DD(TaskC3DD* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

JobHandler* DeleteTaskC3DDFromJobHandler(JobHandler* jobHandler, uint32_t flags) {
  // The casts move the pointer from the handler part to the start of the whole task. With bit 0
  // set, the address returned afterwards is freed memory and must not be dereferenced.
  DeleteTaskC3DD(static_cast<TaskC3DD*>(static_cast<C3ddJobPart*>(jobHandler)), flags);
  return jobHandler;
}

void ResetTaskC3DD(TaskC3DD* task) {
  if (task == nullptr) return;
  task->unitFloat = 1.0f;
  task->zeroFloat = 0.0f;
  task->aimRequest = 0;
  task->spareIndex = -1;
  task->spareWordA = task->spareWordB = task->spareWordC = task->spareWordD = task->spareWordE = 0;
  task->drawGate = 1;
  for (uint32_t& e : task->enables) e = 1;
  task->target = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  StageNearDistance = kStageDefaultNearDistance;
  const Vector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
  for (ElementSetRecord* g : task->slots) CompactElementSet(g);
  // Matrices face the origin, while the stored yaw and offset refer to kStageReferencePoint. The
  // slots' scale bounds survive the reset, and each primary instance picks a new scale from them.
  ForEachInstance(task, [&](int32_t s, ElementSetEntry& e) {
    OrientInstance(task, s, e, origin, kStageReferencePoint, true);
  });
  if (ArenaObject != nullptr && CurrentTaskC3DD != nullptr && AuemSingleton != nullptr)
    ResetTaskAUEM(AuemSingleton);
}

float PickSlotScale(TaskC3DD* task, int32_t slot) {
  if (task == nullptr || slot < 0 || slot >= kStagePrimarySlots) return 1.0f;
  if (gGameRoot != nullptr && GetGameRootPart()->sharedFrameMode != 0) return 1.0f;
  const float u = RandomFloatScaled();
  // Bounds 0.9 and 1.1 with u = 0.5 give 1.0. The early returns above draw no random number.
  return task->scaleMin[slot] + u * (task->scaleMax[slot] - task->scaleMin[slot]);
}

void PlaceInstanceGroups(TaskC3DD* task, const PlacementTableView& table) {
  if (task == nullptr) return;
  for (const PlacementGroup& entry : table.groups) {
    if (entry.slot < 0 || entry.slot >= kStageDisplaySlots || task->slots[entry.slot] != nullptr) continue;
    ElementSetRecord* group = CreateElementSetRecord(0);
    if (group == nullptr) continue;
    group->slotIndex = group->slotIndexCopy = entry.slot;
    // Stored before the entries are allocated, so after a failed allocation the slot stays taken
    // and later calls pass over it.
    task->slots[entry.slot] = group;
    if (group->AllocateEntries(int32_t(entry.records.size())) == 0) continue;
    for (uint32_t j = 0; j < group->entryCount; ++j) {
      ElementSetEntry& e = group->entries[j];
      e.slot = uint8_t(entry.slot);
      e.flagBytes[0] = e.flagBytes[1] = 0;
      const PlacementRecord& r = entry.records[j];
      Vector4& p = *e.vectorRef;
      // The w stays a plain 1.0 until the first turn packs a direction code; its bit 31 is clear,
      // so the instance starts out visible.
      p = Vector4{r.x, r.y, r.z, 1.0f};
      MatrixRotationY(e.matrixRef, r.yaw);
      e.matrixRef->at(3, 0) = p.x;
      e.matrixRef->at(3, 1) = p.y;
      e.matrixRef->at(3, 2) = p.z;
      e.yaw = YawBetweenPoints(Xyz(p), Xyz(kStageReferencePoint));
      e.offset =
          Vector4{-p.x, kStageReferencePoint.y - p.y, kStageReferencePoint.z - p.z, kStageReferencePoint.w};
    }
  }
}

void AimInstanceGroups(TaskC3DD* task) {
  if (task == nullptr || task->aimRequest == 0) return;
  const Vector4 t = task->target;
  ForEachInstance(task, [&](int32_t s, ElementSetEntry& e) { OrientInstance(task, s, e, t, t, false); });
  task->aimRequest = 0;
}

void CullInstanceGroupNodes(TaskC3DD* task, const ViewCamera* view) {
  if (task == nullptr || view == nullptr) return;
  Matrix4 vp;
  SdkMatrixMultiply(&vp, view->view, view->projection);
  const float sx = kInstanceRadius * view->projection.at(0, 0);
  const float sy = kInstanceRadius * view->projection.at(1, 1);
  float nearLimit = StageNearDistance;
  if (NearScaleSwitch != 0) nearLimit *= kInstanceNearScale;
  ForEachInstance(task, [&](int32_t, ElementSetEntry& e) {
    Vector4& p = *e.vectorRef;
    // Hidden is written first, so the early return below leaves it set; the direction code in bits
    // 24..30 is kept.
    uint32_t word = std::bit_cast<uint32_t>(p.w) | kInstanceHidden;
    p.w = std::bit_cast<float>(word);
    Vector4 v{p.x, p.y - kInstanceYOffset, p.z, 1.0f};
    TransformVectorByTranspose(&v, vp);
    if (v.w < nearLimit) return;
    const float r = (e.matrixRef != nullptr ? e.matrixRef->at(1, 1) : 1.0f) / v.w;
    const float x = v.x / v.w;
    const float y = v.y / v.w;
    // Dividing by w shrinks the disc with depth: scale 1.2 at w = 100 gives r = 0.012, and sx = 2
    // gives rx = 0.024. A disc that just touches a bound is still visible.
    const float rx = r * sx;
    const float ry = r * sy;
    if (x + rx >= kInstanceNodeLeft && x - rx <= kInstanceNodeRight && y - ry >= kInstanceNodeLeft &&
        y + ry <= kInstanceNodeRight) {
      p.w = std::bit_cast<float>(word & ~kInstanceHidden);
    }
  });
}
