/*
 * Keeps an actor's collision spheres on its skeleton and pushes two actors apart when their
 * spheres touch. Visit places the spheres from the shapeDefs table that the constructor filled.
 * ResolveReflContact then compares two placed bodies and hands each its share of a push through
 * ApplyReflCorrection, which filters it by the owner's state and passes it to ShiftOwnerPositions.
 * That last step moves position, bodyCorrection and shapes together, so the next sphere pair in
 * the same loop already sees the moved body. Visit has to run before the contacts of a frame,
 * because it also clears the pusher records that the corrections write.
 */
#include "match/collision/task_refl.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/actors/actor.h"
#include "match/collision/collision_data.h"
#include "match/collision/task_rctl.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/task_sync.h"
#include "match/task_tags.h"

namespace {

using namespace collision_data;

constexpr Vector4 kReflNoPush{0.0f, 0.0f, 0.0f, 1.0f};

float ReflAbs(float v) { return v < 0.0f ? -v : v; }

// The node matrix `index` of the owner's table, or null (out of the table,
// or no matrix there).
const Matrix4* ReflNodeMatrix(const Actor* actor, int32_t index) {
  if (actor == nullptr || index < 0 || uint32_t(index) >= kBonePointersACount) return nullptr;
  return actor->bonePointersA[index];
}

// Size 0 makes ResolveReflContact pass over the element when it belongs to the second body, and
// centre.w 0 takes it out of the bounding sphere.
void SwitchElementOff(ShapeElement* e) {
  e->size = 0.0f;
  e->centre.w = 0.0f;
}

// The point the push direction is taken from: the owner's reference point,
// or the element's centre without an owner.
Vector3 ReflReferencePoint(const TaskREFL* body, const ShapeElement& e) {
  // With a reference point on both owners, the push runs along the line between the actors
  // whichever limbs touch, so an outstretched arm does not turn the push sideways.
  if (body->actor != nullptr && body->actor->positionSource != nullptr) {
    const Vector4& p = *body->actor->positionSource;
    return Vector3{p.x, p.y, p.z};
  }
  return Vector3{e.centre.x, e.centre.y, e.centre.z};
}

// Moves the owner of the 'REFL' task in node's list by x and z.
void DragLinkedActor(TaskSYNC* node, const Vector4& v) {
  TaskBase* found = FindTaskByTag(node, kTagREFL);
  if (found == nullptr || found->payload == nullptr) return;
  // The cast relies on the constructor storing the TaskREFL itself in payload.
  Actor* a = static_cast<TaskREFL*>(found->payload)->actor;
  if (a == nullptr) return;
  a->position.x = a->position.x + v.x;
  a->position.z = a->position.z + v.z;
  // The reference point may be the position itself; without this test the shift would be added to
  // it twice.
  if (a->positionSource != nullptr && a->positionSource != &a->position) {
    a->positionSource->x = a->positionSource->x + v.x;
    a->positionSource->z = a->positionSource->z + v.z;
  }
}

}  // namespace

// The set is built before the flags are written, since a failed allocation leaves elements null
// and the flag block must then be skipped. Only a count of 21 gets the 14-element setup; a
// capacity below 14 makes Visit return at once.
TaskREFL::TaskREFL(TaskBase* list, Actor* owner, uint32_t count, uint32_t tag)
    : TaskBase(tag),
      actor(owner),
      modeZeroOwner(nullptr),
      syncObject(nullptr),
      taskList(list),
      shapeCount(count) {
  FloatKernelL(&shapes);
  groundHeight = 0.0f;
  if (owner != nullptr && owner->motionMode == 0) modeZeroOwner = owner;
  payload = this;
  // Capacities past the signed range are refused as a failed allocation.
  BuildShapeElements(&shapes, count <= 0x7FFFFFFFu ? int32_t(count) : 0);
  const int32_t fromItems = FillReflShapeDefs(this);
  if (owner != nullptr)
    EngineLog().debug(LOGLINE_BODY_ITEM_SHAPES({}, {}, {}), owner->tableIndex, fromItems, kReflShapeDefs - 1);
  if (count == uint32_t(kReflElementSlots) && shapes.elements != nullptr) {
    shapes.elementCount = kReflElementsInUse;
    for (int32_t i = 0; i < kReflElementsInUse; ++i) shapes.elements[i].flags = 1;
    // The loop has just given every used element flag 1. Element 3 is overwritten rather than
    // extended, so it ends as 0x12 while element 1 ends as 0x11. Visit later replaces these with
    // the table's flags.
    shapes.elements[3].flags = 2;
    shapes.elements[1].flags |= 0x10;
    shapes.elements[3].flags |= 0x10;
  }
  TaskBase* sync = FindTaskByTag(taskList, kTagSYNC);
  syncObject = sync != nullptr ? static_cast<TaskSYNC*>(sync->payload) : nullptr;
  active = 0;
}

TaskREFL::~TaskREFL() {
  // The body leaves the collision list before its storage goes, so the list never holds a body
  // whose elements are freed.
  RemoveRctlBody(GetTaskRCTL(), this);
  FreeShapeElements(&shapes);
}

TaskREFL* DeleteTaskREFL(TaskREFL* body, uint32_t flags) { return DeleteHeapObject(body, flags); }

void TaskREFL::Restart() {
  groundHeight = 0.0f;
  if (shapes.elements != nullptr) {
    // The count is clamped to the capacity so that the loop cannot write past the block. The
    // element count, the shape table and the SYNC payload survive a restart.
    const int32_t n = shapes.elementCount < shapes.capacity ? shapes.elementCount : shapes.capacity;
    for (int32_t i = 0; i < n; ++i) {
      ShapeElement& e = shapes.elements[i];
      e.centre = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
      e.size = 0.0f;
      e.flags = 0;
      e.contactHistory = 0;
    }
  }
  active = 0;
}

void TaskREFL::Visit() {
  // The code below indexes elements up to 13 directly, so a smaller set must be turned away here.
  if (actor == nullptr || shapes.elements == nullptr || shapes.capacity < kReflElementsInUse) return;
  actor->firstLimitPusher = nullptr;
  actor->secondLimitPusher = nullptr;
  for (int32_t i = 0; i < kReflElementsInUse; ++i) {
    const ReflShapeDef& entry = shapeDefs[i];
    ShapeElement* e = &shapes.elements[i];
    const Matrix4* node = ReflNodeMatrix(actor, entry.jointSlot);
    if (node == nullptr) {
      // A node index outside the owner's table, or no matrix there: the
      // element is off instead of read through a missing matrix.
      SwitchElementOff(e);
      continue;
    }
    const Vector4 local{entry.localOffset[0], entry.localOffset[1], entry.localOffset[2],
                        entry.localOffset[3]};
    TransformVectorByTransposeInto(&e->centre, *node, local);
    e->size = entry.shapeSize;
    // Bit 0x4 of the table's flag word is masked out here, so an element never carries it straight
    // after placement.
    e->flags = entry.flagWord & ~0x4u;
    e->centre.w = entry.offSwitch == 0 ? 1.0f : 0.0f;
  }
  ShapeElement* ground = &shapes.elements[kReflGroundElement];
  // The ground sphere was placed by the loop like the others, which gave it its size. Now its x
  // and z come from the translation row of node 0; without that matrix they stay as the loop left
  // them.
  if (const Matrix4* root = ReflNodeMatrix(actor, 0)) {
    ground->centre.x = root->at(3, 0);
    ground->centre.z = root->at(3, 2);
  }
  // The centre sits one radius below the owner, so the top of the sphere is at position.y. With
  // position.y 0 and size 100 the centre is at -100 and the top at 0.
  ground->centre.y = actor->position.y - ground->size;
  ShapeElement* chest = &shapes.elements[4];
  const float chestTop = chest->centre.y + chest->size;
  const float groundTop = ground->centre.y + ground->size;
  // Since groundTop equals the owner's height, this asks whether element 4 reaches above it. The
  // assignment replaces the table's flags instead of adding to them.
  if (chestTop > groundTop) chest->flags = 0x11;
  if (actor->motionMode == 0) {
    // A result of 0 means the action lies outside the range; elements 12 and 8 stay on only for
    // actions inside it.
    if (IsActionIdValueInRange(actor->actionId, kActionNavMotionFirst, kActionNavMotionLast) == 0) {
      SwitchElementOff(&shapes.elements[12]);
      SwitchElementOff(&shapes.elements[8]);
    }
    if (actor->limbCollisionState[1] == 3) {
      for (int32_t k : {10, 11, 12}) SwitchElementOff(&shapes.elements[k]);
    }
    if (actor->limbCollisionState[2] == 3) {
      for (int32_t k : {6, 7, 8}) SwitchElementOff(&shapes.elements[k]);
    }
    if (actor->limbCollisionState[0] == 3) SwitchElementOff(&shapes.elements[0]);
  }
  shapes.elementCount = kReflElementsInUse;
}

// Walks every element pair and applies each correction at once instead of summing them. The
// bounding boxes are tested first, then each element of this body against the other's bounds, so
// the exact test runs on few pairs.
void TaskREFL::ResolveReflContact(TaskREFL* other) {
  TaskREFL* a = this;
  TaskREFL* b = other;
  if (b == nullptr || a->shapes.elements == nullptr || b->shapes.elements == nullptr) return;
  if (SphereBoxesOverlap(a->shapes.boundCentre, a->shapes.boundRadius, b->shapes.boundCentre,
                         b->shapes.boundRadius) == 0)
    return;
  Actor* actorA = a->actor;
  Actor* actorB = b->actor;
  for (int32_t i = 0; i < a->shapes.elementCount; ++i) {
    const ShapeElement& eA = a->shapes.elements[i];
    if (ElementSphereBoxesOverlap(eA, b->shapes.boundCentre, b->shapes.boundRadius) == 0) continue;
    for (int32_t j = 0; j < b->shapes.elementCount; ++j) {
      const ShapeElement& eB = b->shapes.elements[j];
      // Flag 0x40 on either element drops the pair as soon as one of the bodies uses more than 13
      // elements.
      if (((eA.flags | eB.flags) & 0x40u) != 0 &&
          (a->shapes.elementCount > 13 || b->shapes.elementCount > 13))
        continue;
      if (eB.size == 0.0f) continue;
      if ((eA.flags & 0x400u) != 0 && (eB.flags & 0x400u) != 0) continue;
      if (FloatKernelO(eA, eB) == 0) continue;
      const float d = Vec3Distance(Vector3{eA.centre.x, eA.centre.y, eA.centre.z},
                                   Vector3{eB.centre.x, eB.centre.y, eB.centre.z});
      const Vector3 pa = ReflReferencePoint(a, eA);
      const Vector3 pb = ReflReferencePoint(b, eB);
      Matrix4 r;
      MatrixRotationY(&r, YawBetweenPoints(pa, pb));
      const float sum = eA.size + eB.size;
      // Two spheres of size 1 with centres 1.5 apart give a sum of 2 and a depth of 0.5. The depth
      // is measured between the elements, while the direction comes from the reference points.
      const float depth = sum - d;
      Vector4 c{0.0f, 0.0f, depth * kReflDepthFactor, 1.0f};
      // The vector starts along z and is turned about the y axis only, so the push has no vertical
      // part.
      TransformVectorByTranspose(&c, r);
      const Vector4 cB = c;
      float sA = 1.0f;
      if (actorB != nullptr && GetActorWordB(actorB) != 0)
        sA =
            kReflHalving * (actorA != nullptr && actorA->partner != nullptr ? kReflDepthFactor : kReflShareA);
      bool pinA = false;
      bool pinB = false;
      if (b->shapes.elementCount >= 14) {
        // Leaving here, before either correction, means the pair moves neither body.
        if (actorA != nullptr && actorA->motionMode == 1 && (eB.flags & 0x4u) != 0 &&
            actorA->contactPinWord == 0)
          continue;
        if ((eA.flags & 0x200u) != 0 && actorB != nullptr && actorB->contactPinWord == 0) {
          if (HasActorWordAOrB(actorB) != 0)
            pinA = true;
          else
            sA = sA * kReflShareA;
        }
      }
      if (a->shapes.elementCount >= 14) {
        if (actorB != nullptr && actorB->motionMode == 1 && (eA.flags & 0x4u) != 0 &&
            actorB->contactPinWord == 0)
          continue;
        if ((eB.flags & 0x200u) != 0 && actorB != nullptr && actorB->contactPinWord == 0 &&
            actorA != nullptr && HasActorWordAOrB(actorA) != 0)
          pinB = true;
      }
      // A pin overrides the shares worked out above, and pinA wins if both are set. With pinA this
      // body stays and the other takes kReflShareBFull; with pinB this body takes the whole vector
      // and the other stays.
      if (pinA)
        sA = 0.0f;
      else if (pinB)
        sA = 1.0f;
      ApplyReflCorrection(a, Vector4{c.x * sA, c.y * sA, c.z * sA, c.w}, b);
      float sB = kReflShareBFull;
      if (actorA != nullptr && GetActorWordB(actorA) != 0)
        sB = kReflHalving *
             (actorB != nullptr && actorB->partner != nullptr ? kReflShareBPartner : kReflShareB);
      if (pinA)
        sB = kReflShareBFull;
      else if (pinB)
        sB = 0.0f;
      ApplyReflCorrection(b, Vector4{cB.x * sB, cB.y * sB, cB.z * sB, cB.w}, a);
    }
  }
}

void ApplyReflCorrection(TaskREFL* body, const Vector4& push, TaskREFL* other) {
  if (body == nullptr) return;
  Vector4 v = push;
  Actor* actor = body->actor;
  if (actor == nullptr) return;
  Actor* otherActor = other != nullptr ? other->actor : nullptr;
  const bool heldBlock = actor->heldPushBlockWord != 0 && otherActor != nullptr &&
                         (GetActorWordB(otherActor) != 0 || otherActor->gripWord != 0);
  if (actor->pushBlockWordB != 0 || actor->pushBlockWordA != 0 || actor->contactPinWord != 0 || heldBlock ||
      actor->pairExempt == 1) {
    // A blocked push becomes a zero vector instead of an early return, so the limit checks below
    // still run on the correction gathered so far.
    v = kReflNoPush;
  } else if (actor->halvedPushWord != 0) {
    v.x = v.x * kReflHalving;
    v.y = v.y * kReflHalving;
    v.z = v.z * kReflHalving;
    // One horizontal axis is always dropped here: x when bit 0 is set, z when it is clear.
    if ((actor->halvedPushAxisByte & 1) != 0)
      v.x = 0.0f;
    else
      v.z = 0.0f;
  }
  ShiftOwnerPositions(body, v, 0);
  const float ax = ReflAbs(actor->bodyCorrection.x);
  const float az = ReflAbs(actor->bodyCorrection.z);
  // The limits apply to the accumulated bodyCorrection and not to this push alone, so several
  // small pushes can pass them. The latest pusher overwrites an earlier one, and is null when the
  // other body has no owner.
  if (ax > kReflDepthFactor || az > kReflDepthFactor) actor->firstLimitPusher = otherActor;
  if (ax > kReflSecondLimit || az > kReflSecondLimit) actor->secondLimitPusher = otherActor;
}

void ShiftOwnerPositions(TaskREFL* body, const Vector4& v, int32_t noDrag) {
  if (body == nullptr || body->actor == nullptr) return;
  Actor* owner = body->actor;
  owner->position.x = owner->position.x + v.x;
  owner->position.y = owner->position.y + v.y;
  owner->position.z = owner->position.z + v.z;
  owner->bodyCorrection.x = owner->bodyCorrection.x + v.x;
  owner->bodyCorrection.y = owner->bodyCorrection.y + v.y;
  owner->bodyCorrection.z = owner->bodyCorrection.z + v.z;
  const float d[3] = {v.x, v.y, v.z};
  ShiftShapeSet(&body->shapes, d);
  if (noDrag != 0 || owner->syncDragOff != 0 || body->syncObject == nullptr ||
      HasSyncLink(body->syncObject) == 0)
    return;
  // Both walks are bounded by the actor table's size: a chain that loops
  // back on itself stops instead of dragging for ever.
  int32_t steps = 0;
  // The walk starts at the neighbour, because the owner has already been moved above. Linked
  // actors get x and z only; their shapes and bodyCorrection are not touched here.
  for (TaskSYNC* node = body->syncObject->chainPrev; node != nullptr && steps < kReflSyncWalkLimit;
       node = node->chainPrev, ++steps)
    DragLinkedActor(node, v);
  // The counter restarts, so each direction has the full limit to itself.
  steps = 0;
  for (TaskSYNC* node = body->syncObject->chainNext; node != nullptr && steps < kReflSyncWalkLimit;
       node = node->chainNext, ++steps)
    DragLinkedActor(node, v);
}

void RegisterReflWithRctl(TaskREFL* body) {
  if (TaskRCTL* rctl = GetTaskRCTL()) RctlAddBody(rctl, body);
}
