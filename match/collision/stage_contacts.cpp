/*
 * Works out how far the stage moves one collision element. Corrections take two routes: the
 * floors, the collision objects and the static bands change the element's centre itself, while the
 * zone and ring tests only write pushes into out. TestElementAgainstStage joins them at the end by
 * adding the centre's movement since entry to those pushes. Its steps run in a fixed order, each
 * starting from the centre the earlier ones left. Contact codes and surface records are left on
 * the owning actor along the way. Y grows downward, with the floor plane at 0.
 */
#include "match/collision/stage_contacts.h"

#include <cmath>
#include <cstring>

#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/arena/arena_object.h"
#include "match/collision/stage_collision.h"
#include "match/collision/task_refl.h"
#include "match/fighter/task_sync.h"
#include "match/motion/task_lmog.h"
#include "match/stage/play_area_tracker.h"
#include "match/task_tags.h"

namespace {

using namespace task_data;

float Abs(float v) { return v < kCollisionZero ? -v : v; }

// The candidate of the smaller magnitude (the first on a tie).
float Nearer(float first, float second) { return Abs(second) < Abs(first) ? second : first; }

// Used by KeepInside to keep its bounds in force under a side lock. Since y grows downward,
// passing the height limit means being lower than it.
bool ZoneException(const Actor* owner, float y, uint8_t s) {
  const int32_t st = owner->actionSubState;
  if (!(y > kZoneHeightLimit) || (st != 110 && st != 111)) return false;
  // The exception holds unless the owner holds nothing against an opponent
  // standing in the same zone state.
  if (owner->zoneHoldWord == 0 && owner->opponent != nullptr && owner->opponent->gridByte == 0 && s == 0)
    return false;
  return true;
}

// Grows the rectangle by the radius so the centre can be tested as a point, then pushes along the
// axis with the shorter way out, z on a tie. For x and z from 0 to 10, radius 1 and a centre at
// (2, 9.5), dx is -3 and dz is 1.5, so only out->z is written, with 1.5.
void KeepOut(const Actor* owner, const ShapeElement* e, Vector4* out, uint32_t flags, uint32_t a, uint32_t b,
             uint8_t s, float xmin, float xmax, float zmin, float zmax) {
  const float r = e->size;
  const float x = e->centre.x, y = e->centre.y, z = e->centre.z;
  const bool armed =
      (flags & 0x0100) != 0 || (a == 0 && b == 0 && s == 1) ||
      (y > kZoneHeightLimit && (owner->actionSubState == 110 || owner->actionSubState == 111) && s == 1);
  if (!armed || !(y > kZoneHeightLimit)) return;
  if (!(xmin - r < x && x < xmax + r && zmin - r < z && z < zmax + r)) return;
  const float dx = Nearer(xmin - r - x, xmax + r - x);
  const float dz = Nearer(zmin - r - z, zmax + r - z);
  if (Abs(dz) <= Abs(dx))
    out->z = dz;
  else
    out->x = dx;
}

// Writes the push that brings `v` back into [lo, hi]; true when it wrote
// one. In an empty range (lo above hi) a `v` outside both bounds takes the
// upper bound's push.
bool PushInto(float v, float lo, float hi, float* push) {
  bool wrote = false;
  if (v < lo) {
    *push = lo - v;
    wrote = true;
  }
  if (v > hi) {
    *push = hi - v;
    wrote = true;
  }
  return wrote;
}

void KeepInside(Actor* owner, const ShapeElement* e, Vector4* out, uint32_t flags, uint32_t a, uint32_t b,
                uint8_t s, float xmin, float xmax, float zmin, float zmax) {
  if ((flags & 0x0020) != 0 && s != 0) return;
  const float r = e->size;
  bool onX = true, onZ = true;
  // With either flag the bounds shrink by the radius, so the element's whole extent stays inside,
  // and the owner's locks and exemptions count. With neither, the plain rectangle bounds the
  // centre alone.
  if ((flags & 0x0020) != 0 || (flags & 0x1000) != 0) {
    xmin = xmin + r;
    xmax = xmax - r;
    zmin = zmin + r;
    zmax = zmax - r;
    const bool exception = ZoneException(owner, e->centre.y, s);
    if ((a == 1 && !exception) || (s != 0 && s != 10)) onX = onZ = false;
    // An axis lock leaves at most one axis in force: x for an even axisLockSide, z for an odd one.
    if (b == 1) {
      if ((owner->axisLockSide & 1) == 0)
        onZ = false;
      else
        onX = false;
    }
    if (owner->stageExempt != 0 || owner->specialSurface != 0) return;
  }
  bool wrote = false;
  if (onX && PushInto(e->centre.x, xmin, xmax, &out->x)) wrote = true;
  if (onZ && PushInto(e->centre.z, zmin, zmax, &out->z)) wrote = true;
  if (wrote && (e->flags & 0x10) != 0 && (flags & 0x0020) != 0) owner->contactBytes[0] = 1;
}

// The band number of a depth: 2 x floor(K x |v|), plus 1 below zero.
int32_t BandOf(float v) {
  // Truncation equals the floor here because the operand is not negative. A scaled depth of 3.7
  // gives band 6, and -3.7 gives band 7.
  const int32_t k = TruncateSaturating(kStageBandDensity * Abs(v));
  return 2 * k + (v < kCollisionZero ? 1 : 0);
}

}  // namespace

// The zones share one out, and their pushes are assigned, not added, so when two zones push on the
// same axis the later entry's push stands. The walk stops only at a kZoneTableEnd entry, which the
// table must therefore have.
void TestElementAgainstZoneTable(TaskREFL* body, const ShapeElement* element, Vector4* out,
                                 const ZoneEntry* table) {
  if (body == nullptr || body->actor == nullptr || table == nullptr) return;
  Actor* owner = body->actor;
  for (const ZoneEntry* zone = table; zone->flags != kZoneTableEnd; ++zone) {
    uint8_t s = owner->gridByte;
    uint32_t a = owner->sideLock;
    uint32_t b = owner->axisLock;
    // Either bit makes the zone ignore the locks and treat state 0 as 1, so a keep-out zone is not
    // skipped below for that state. Only the local copies change.
    if ((zone->flags & 0x0180) != 0) {
      a = 0;
      b = 0;
      if (s == 0) s = 1;
    }
    const float xmin = zone->x1 < zone->x2 ? zone->x1 : zone->x2;
    const float xmax = zone->x1 < zone->x2 ? zone->x2 : zone->x1;
    const float zmin = zone->z1 < zone->z2 ? zone->z1 : zone->z2;
    const float zmax = zone->z1 < zone->z2 ? zone->z2 : zone->z1;
    const uint32_t kind = zone->flags & 0x000F;
    if (kind == 1) {
      if (s != 0 && s != 10) KeepOut(owner, element, out, zone->flags, a, b, s, xmin, xmax, zmin, zmax);
    } else if (kind == 0) {
      KeepInside(owner, element, out, zone->flags, a, b, s, xmin, xmax, zmin, zmax);
    }
  }
}

void KeepElementInRingArea(TaskREFL* body, const ShapeElement* element, Vector4* out) {
  PlayAreaTracker* ring = playAreaTracker;
  if (ring == nullptr || body == nullptr) return;
  const Vector4* c = &ring->centre;
  TaskBase* member = FindTaskByTag(body, kTagCHAR);
  if (member == nullptr || member->payload == nullptr) return;
  auto* character = static_cast<Actor*>(static_cast<Character*>(member->payload));
  struct Axis {
    float centre, half, coordinate;
    float* out;
    void (*touch)(float);
  } axes[] = {{c->x, ring->halfWidthX, element->centre.x, &out->x, &BlockFollowX},
              {c->z, ring->halfWidthZ, element->centre.z, &out->z, &BlockFollowZ}};
  for (const Axis& ax : axes) {
    // For a centre at 0, a half width of 10 and a radius of 1, h is 9; a coordinate of 12 gives d
    // = -12 and a push of -3, back to 9.
    const float d = ax.centre - ax.coordinate;
    const float h = ax.half - element->size;
    const bool below = ax.coordinate < ax.centre;
    if (Abs(d) > h) {
      const float push = below ? d - h : d + h;
      if (push != kCollisionZero) {
        ax.touch(push);
        *ax.out = *ax.out + push;
        character->ringContactByte = 1;
      }
    } else if (below) {
      // Inside the limits d - h reaches 0 at the low side and d + h at the high side, so these
      // tests signal an element near a side without pushing it or marking contact.
      if (d - h > kRingNearLowMargin) ax.touch(kRingLowSideSignal);
    } else if (d + h < kRingNearHighMargin) {
      ax.touch(kRingHighSideSignal);
    }
  }
}

void TestElementAgainstStage(TaskREFL* body, ShapeElement* element, Vector4* out) {
  if (ArenaObject.load() == nullptr || body == nullptr || body->actor == nullptr) return;
  Actor* owner = body->actor;
  const float x0 = element->centre.x, y0 = element->centre.y, z0 = element->centre.z;
  const ArenaCollision* stage = gArenaCollision;

  // The floor plane.
  if (element->centre.y + element->size > kCollisionZero &&
      !(owner->floorClampOff[0] != 0 && owner->floorClampOff[1] != 0))
    element->centre.y = -element->size;

  // The collision objects.
  ArenaCollisionList* list = stage != nullptr ? stage->objects : nullptr;
  if (list != nullptr) ListRewind(list);
  // Cleared for each element, so after a body's elements have run it reflects the last one tested.
  if (owner->contactActor != nullptr) owner->contactActor = nullptr;
  while (list != nullptr) {
    ArenaCollisionObject* object = ListNextPayload(list);
    if (object == nullptr) break;
    if (uint64_t(object->ownerId) == owner->serialNumber) continue;
    if (object->ownerId == kNoOwnerId && (element->flags & 0x20) != 0) continue;
    if (body->syncObject != nullptr) {
      const TaskSYNC* other = object->owner != nullptr ? object->owner->syncTask : nullptr;
      if (IsInSyncGroup(body->syncObject, other) != 0) continue;
    }
    if ((element->flags & 0x04) != 0) continue;
    if (object->owner != nullptr && IsActorWord80FiveOrNine(object->owner) != 0 &&
        (element->flags & 0x01) != 0)
      continue;
    if (FloatKernelO(object->regions, element) == 0) continue;
    const Vector4 saved = element->centre;
    const uint32_t code = CollideElementWithShapes(object->regions, element, nullptr, 0);
    if (code == 0) continue;
    if (object->contactCallback != nullptr) object->contactCallback(body);
    if (Actor* other = object->owner) {
      if (other->stageExempt == 0 && PayloadOf<TaskREFL>(&other->taskRoot, kTagREFL) != nullptr) {
        // The push handed to the other actor is measured from the centre at entry, so it includes
        // the displacement by earlier objects; stagePush keeps the largest per axis.
        const float dx = (element->centre.x - x0) * kStagePushFactor;
        const float dz = (element->centre.z - z0) * kStagePushFactor;
        if (Abs(dx) > Abs(other->stagePush.x)) other->stagePush.x = dx;
        if (Abs(dz) > Abs(other->stagePush.z)) other->stagePush.z = dz;
      }
      owner->contactActor = other;
    }
    // Such an owner keeps the contact's codes and surface but not its displacement.
    if (owner->stageExempt != 0 || owner->pushFree != 0) element->centre = saved;
    const uint32_t surfaceCode = code & 0xFF, codeB = (code >> 8) & 0xFF, highByte = code >> 24;
    if ((element->flags & 0x10) != 0 && highByte == 0 && surfaceCode == 0xF6)
      std::memcpy(owner->surfaceRecord, object->surface, sizeof owner->surfaceRecord);
    // The first code other than 0 or 0xFF stays in byte 5, while bytes 4 and 7 below take the
    // latest such code.
    if (owner->contactBytes[5] == 0x00 || owner->contactBytes[5] == 0xFF) {
      owner->contactBytes[5] = uint8_t(surfaceCode);
      std::memcpy(owner->surfaceRecord, object->surface, sizeof owner->surfaceRecord);
    }
    if (codeB != 0x00 && codeB != 0xFF) {
      owner->contactBytes[4] = uint8_t(codeB);
      owner->contactBytes[7] = uint8_t(codeB);
    }
  }

  // The zones (a switch that is always on).
  TestElementAgainstZoneTable(body, element, out, kZoneTable);

  // The second floor and the ring area, off a special surface.
  if (owner->specialSurface == 0) {
    const float mx = owner->motionVector != nullptr ? owner->motionVector[0] : 0.0f;
    const float mz = owner->motionVector != nullptr ? owner->motionVector[2] : 0.0f;
    bool slow = Abs(mx) < kStageSlowSpeedLimit && Abs(mz) < kStageSlowSpeedLimit;
    if (owner->speedCheckByte != 0 && (Abs(mx) > kStageSpeedCheckLimit || Abs(mz) > kStageSpeedCheckLimit) &&
        owner->motionRate > kStageRateLimit)
      slow = false;
    // With a level of -2 and a radius of 1, a centre at -1.5 reaches down to -0.5, past the level,
    // and is raised to -3.
    const float level = GetFloorLevelB();
    if (owner->stageExempt == 0 && owner->secondFloor == 1 && slow && owner->gridByte == 0 &&
        element->centre.y + element->size > level)
      element->centre.y = level - element->size;
    KeepElementInRingArea(body, element, out);
  }

  // The static bands.
  if (stage != nullptr && stage->indexArray != nullptr && stage->bands != nullptr && owner->gridByte != 0) {
    // The flags are changed only for the region tests below and put back after the loop, because
    // the element is used again in later passes.
    const uint32_t savedFlags = element->flags;
    if (owner->specialSurface != 0) element->flags |= 0x102;
    if (owner->stageExempt != 0 || owner->pushFree != 0) element->flags |= 0x02;
    const float z = element->centre.z, r = element->size;
    // The bands of the centre and both edges, each tested once. At a scaled depth of 3.7 and a
    // scaled radius of 0.5 the three are 6, 8 and 6, so b is dropped.
    int32_t c = BandOf(z);
    int32_t a = BandOf(z + r);
    int32_t b = BandOf(z - r);
    if (a == c) a = -1;
    if (b == c) b = -1;
    if (b == a) b = -1;
    for (int32_t band : {c, a, b}) {
      if (band < 0 || band >= kArenaBands) continue;
      if ((element->flags & 0x02) != 0 && (element->flags & 0x100) == 0) continue;
      const ArenaBand& entry = stage->bands[band];
      // A band naming indices past the array tests only those inside it.
      if (uint32_t(entry.first) > stage->indexCount) continue;
      const uint32_t count = uint32_t(entry.first) + entry.count <= stage->indexCount
                                 ? entry.count
                                 : stage->indexCount - entry.first;
      const uint32_t code =
          CollideElementWithShapes(stage->staticRegions, element, stage->indexArray + entry.first, count);
      const uint32_t surfaceCode = code & 0xFF, codeB = (code >> 8) & 0xFF, codeC = (code >> 16) & 0xFF,
                     highByte = code >> 24;
      if ((element->flags & 0x10) != 0 && highByte == 0 && surfaceCode != 0x00 && surfaceCode != 0xF9 &&
          surfaceCode != 0xFF) {
        std::memcpy(owner->surfaceRecord, stage->staticSurface, sizeof owner->surfaceRecord);
        // The surface now belongs to the stage, so an actor met among the objects no longer
        // counts.
        owner->contactActor = nullptr;
      }
      if (codeB != 0x00 && codeB != 0xFF) {
        owner->contactBytes[4] = uint8_t(codeB);
        owner->contactBytes[7] = uint8_t(codeB);
      }
      if (codeC != 0x00 && codeC != 0xFF) owner->contactBytes[6] = uint8_t(codeC);
      if ((owner->contactBytes[5] == 0x00 || owner->contactBytes[5] == 0xFF) &&
          owner->contactBytes[5] != surfaceCode)
        owner->contactBytes[5] = uint8_t(surfaceCode);
    }
    element->flags = savedFlags;
  }

  // The result: the zone and ring corrections plus the movement.
  out->x = out->x + (element->centre.x - x0);
  out->y = element->centre.y - y0;
  out->z = out->z + (element->centre.z - z0);

  // The landing.
  if (out->y < kStageLandingLimit && (owner->contactBytes[2] & 0x02) == 0) {
    // This replaces the whole byte; the next PrepareBody shifts the 1 into contactBytes[3] and
    // clears it here.
    owner->contactBytes[2] = 1;
    body->groundHeight = element->centre.y + element->size;
  }
}
