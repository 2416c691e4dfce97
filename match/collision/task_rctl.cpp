/*
 * Runs the scene's collision pass over registered bodies. Each stage needs the one before finished
 * for all bodies: preparation clears the owner corrections that the pair and stage tests then
 * build up, and the attached objects follow only the finished total. The lists of contacts and
 * holds carry over from pass to pass so that the log can name beginnings and ends; the collision
 * result does not depend on them. Bodies are held by plain pointer, so one must be removed from
 * the list before it is destroyed.
 */
#include "match/collision/task_rctl.h"

#include <cmath>
#include <new>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "match/actors/actor.h"
#include "match/collision/stage_contacts.h"
#include "match/collision/task_refl.h"
#include "match/fighter/task_sync.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "render/scene/model_translation.h"

namespace {

using task_data::kCollisionZero;

constexpr Vector4 kResetVector{kCollisionZero, kCollisionZero, kCollisionZero, 1.0f};

float RctlAbs(float v) { return v < kCollisionZero ? -v : v; }

void PrepareBody(TaskREFL* body) {
  if (Actor* owner = body->actor) {
    body->syncObject = owner->syncTask;
    owner->bodyCorrection = kResetVector;
    owner->stagePush = kResetVector;
    owner->contactBytes[0] = 0;
    owner->contactBytes[1] = 0;
    // Byte 2 ages by one pass: its bit 0 is shifted into the history in byte 3, and its higher
    // bits move down, with bit 0 left clear. From 0x05 and a byte 3 of 0x02, byte 3 becomes 0x05
    // and byte 2 becomes 0x02. The old value is saved first because both lines need it.
    const uint8_t historyA = owner->contactBytes[2];
    owner->contactBytes[3] = uint8_t((owner->contactBytes[3] << 1) | (historyA & 1));
    owner->contactBytes[2] = uint8_t((historyA >> 1) & ~1u);
    owner->contactBytes[4] = 0;
    owner->contactBytes[5] = 0;
    owner->contactBytes[7] = 0;
    owner->contactBytes[6] = 0;
    // Frees bit 0 for this pass; TestBodyAgainstStage sets it on a vertical correction.
    for (int32_t k = 0; k < body->shapes.elementCount; ++k) body->shapes.elements[k].contactHistory <<= 1;
  }
  // Also for a body without an owner, which still takes part in the pair tests.
  FloatKernelU(&body->shapes);
}

using Contact = TaskRCTL::Contact;

// The pairs of owned bodies that pushed each other in this pass.
struct PushedPairs {
  int32_t count = 0;
  Contact pairs[kRctlLoggedContacts];
};

bool SameCorrection(const Vector4& p, const Vector4& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }

void ResolvePairs(TaskRCTL* rctl, PushedPairs* pushed) {
  // Each pair is met once, with the earlier registered body as a. Removal keeps the list's order,
  // so a pair keeps the same a and b from pass to pass, which FollowContacts relies on to
  // recognise it.
  for (int32_t i = 0; i + 1 < rctl->bodyCount; ++i) {
    TaskREFL* a = rctl->bodies[i];
    if (a == nullptr || a->active == 0) continue;
    if (a->actor != nullptr && (a->actor->collisionEnable == 0 || a->actor->pairExempt == 1)) continue;
    for (int32_t j = i + 1; j < rctl->bodyCount; ++j) {
      TaskREFL* b = rctl->bodies[j];
      if (b == nullptr || b->active == 0) continue;
      if (a->syncObject != nullptr && IsInSyncGroup(a->syncObject, b->syncObject) != 0) continue;
      if (b->actor != nullptr && (b->actor->pairExempt == 1 || b->actor->collisionEnable == 0)) continue;
      const bool owned = a->actor != nullptr && b->actor != nullptr;
      const Vector4 beforeA = owned ? a->actor->bodyCorrection : kResetVector;
      const Vector4 beforeB = owned ? b->actor->bodyCorrection : kResetVector;
      a->ResolveReflContact(b);
      // Once the record is full, further pairs are still resolved but no longer followed by the
      // log.
      if (!owned || pushed->count >= kRctlLoggedContacts) continue;
      if (SameCorrection(beforeA, a->actor->bodyCorrection) &&
          SameCorrection(beforeB, b->actor->bodyCorrection))
        continue;
      // The 0 is a placeholder; FollowContacts puts in the distance for a new pair.
      pushed->pairs[pushed->count++] = {a, b, a->actor->tableIndex, b->actor->tableIndex, 0.0f};
    }
  }
}

float GroundDistance(const Actor* p, const Actor* q) {
  return std::hypot(p->position.x - q->position.x, p->position.z - q->position.z);
}

// The contacts of the last pass against the pushes of this one: a new pair
// is named with where its owners stand after the pass, a pair that no
// longer pushes is named as parting, with the closest its owners came.
void FollowContacts(TaskRCTL* rctl, const PushedPairs& pushed) {
  Contact kept[kRctlLoggedContacts];
  int32_t keptCount = 0;
  for (int32_t p = 0; p < pushed.count; ++p) {
    const Contact& now = pushed.pairs[p];
    const Actor* a = now.a->actor;
    const Actor* b = now.b->actor;
    const float distance = GroundDistance(a, b);
    Contact* known = nullptr;
    for (int32_t c = 0; c < rctl->contactCount; ++c) {
      if (rctl->contacts[c].a == now.a && rctl->contacts[c].b == now.b) known = &rctl->contacts[c];
    }
    // A known pair carries over its closest distance: from 30 with 25 now, it becomes 25, and a
    // later 40 leaves it.
    Contact next = known != nullptr ? *known : now;
    if (known == nullptr) {
      next.closest = distance;
      EngineLog().debug(LOGLINE_BODIES_TOUCH({}, {}) "{:.1f}, {:.1f}) and ({:.1f}, {:.1f}), {:.1f} apart",
                        now.indexA, now.indexB, a->position.x, a->position.z, b->position.x, b->position.z,
                        distance);
    } else if (distance < next.closest) {
      next.closest = distance;
    }
    kept[keptCount++] = next;
  }
  for (int32_t c = 0; c < rctl->contactCount; ++c) {
    const Contact& old = rctl->contacts[c];
    bool still = false;
    for (int32_t k = 0; k < keptCount; ++k) still = still || (kept[k].a == old.a && kept[k].b == old.b);
    if (!still)
      EngineLog().debug(LOGLINE_BODIES_PART({}, {}) "{:.1f}" LOGLINE_BODIES_APART " at the closest",
                        old.indexA, old.indexB, old.closest);
  }
  // Copied only now, since the loop above still compares against the old list. Both hold at most
  // kRctlLoggedContacts entries, so the copy fits.
  rctl->contactCount = keptCount;
  for (int32_t k = 0; k < keptCount; ++k) rctl->contacts[k] = kept[k];
}

using StageHold = TaskRCTL::StageHold;

// The owned bodies the stage held back on the ground plane in this pass.
struct HeldBodies {
  int32_t count = 0;
  const TaskREFL* bodies[kRctlLoggedContacts];
};

// The holds of the last pass against those of this one: a new hold is named
// with where its owner stands after the pass, a hold that ended with the
// farthest its owner stood out.
void FollowHolds(TaskRCTL* rctl, const HeldBodies& held) {
  StageHold kept[kRctlLoggedContacts];
  int32_t keptCount = 0;
  for (int32_t h = 0; h < held.count; ++h) {
    const TaskREFL* body = held.bodies[h];
    const Actor* owner = body->actor;
    const float x = std::fabs(owner->position.x), z = std::fabs(owner->position.z);
    StageHold next{body, owner->tableIndex, x, z};
    bool known = false;
    for (int32_t k = 0; k < rctl->holdCount; ++k) {
      if (rctl->holds[k].body != body) continue;
      known = true;
      // Each axis keeps its own maximum, so the two may come from different passes.
      next.farthestX = std::fmax(rctl->holds[k].farthestX, x);
      next.farthestZ = std::fmax(rctl->holds[k].farthestZ, z);
    }
    if (!known)
      EngineLog().debug(LOGLINE_STAGE_ACTOR_HELD({}) "{:.1f}, {:.1f})", next.index, owner->position.x,
                        owner->position.z);
    kept[keptCount++] = next;
  }
  for (int32_t k = 0; k < rctl->holdCount; ++k) {
    const StageHold& old = rctl->holds[k];
    bool still = false;
    for (int32_t h = 0; h < keptCount; ++h) still = still || kept[h].body == old.body;
    if (!still)
      EngineLog().debug(LOGLINE_STAGE_ACTOR_LET_GO({}) "{:.1f}" LOGLINE_STAGE_OUT_ON_X "{:.1f} on z",
                        old.index, old.farthestX, old.farthestZ);
  }
  rctl->holdCount = keptCount;
  for (int32_t k = 0; k < keptCount; ++k) rctl->holds[k] = kept[k];
}

// The stage's correction of the body's elements, applied to the owner;
// true when it moved the owner on the ground plane.
bool TestBodyAgainstStage(TaskREFL* body) {
  Actor* owner = body->actor;
  Vector4 acc = kResetVector;
  for (int32_t k = 0; k < body->shapes.elementCount; ++k) {
    ShapeElement* e = &body->shapes.elements[k];
    if ((e->flags & 0x02) != 0 || e->size == kCollisionZero) continue;
    Vector4 out = kResetVector;
    TestElementAgainstStage(body, e, &out);
    // The strongest correction per axis is taken, not the sum, so several elements against one
    // wall do not push the owner several times over. Elements asking for 2 and -3 on x give -3.
    if (RctlAbs(acc.x) < RctlAbs(out.x)) acc.x = out.x;
    // Flag 0x01 keeps the element's vertical correction from the owner, yet its history bit is
    // still set below.
    if ((e->flags & 0x01) == 0 && RctlAbs(acc.y) < RctlAbs(out.y)) acc.y = out.y;
    if (RctlAbs(acc.z) < RctlAbs(out.z)) acc.z = out.z;
    if (out.y != kCollisionZero) e->contactHistory |= 1;
  }
  if (owner->noVerticalCorrection != 0) acc.y = kCollisionZero;
  // A small z correction is dropped before the shift, so it neither moves the owner nor counts as
  // a hold; x has no such dead zone.
  if (RctlAbs(acc.z) < task_data::kRctlZDeadZone) acc.z = kCollisionZero;
  ShiftOwnerPositions(body, acc, 0);
  return acc.x != kCollisionZero || acc.z != kCollisionZero;
}

}  // namespace

TaskRCTL::TaskRCTL() : SerialHandler(1), FrameHandler(kRctlFrameGroup, 1), TaskBase(kTagRCTL) {
  // The payload is the address of the whole task, which GetTaskRCTL casts back; TaskBase is not
  // the first base, so its own address would not do.
  payload = this;
}

void TaskRCTL::Run() {
  if (active != 0) RctlUpdate(this);
}

TaskRCTL* ConstructTaskRCTL(void* storage) { return storage != nullptr ? new (storage) TaskRCTL() : nullptr; }

TaskRCTL* DeleteTaskRCTL(TaskRCTL* rctl, uint32_t flags) { return DeleteHeapObject(rctl, flags); }

void CreateTaskRCTL() {
  // Checked first, so no task is allocated without a list to take it.
  if (GlobalTaskListFirst() == nullptr) return;
  if (TaskRCTL* rctl = NewHeapObject<TaskRCTL>()) GlobalTaskListAppend(rctl);
}

TaskRCTL* GetTaskRCTL() {
  TaskBase* found = FindGlobalTask(kTagRCTL);
  return found != nullptr ? static_cast<TaskRCTL*>(found->payload) : nullptr;
}

int32_t RctlAddBody(TaskRCTL* rctl, TaskREFL* body) {
  if (rctl == nullptr || rctl->bodyCount < 0) return 0;
  // A body registered again (the actor's set-up runs at every slot
  // assignment) keeps its one entry, which the detach removes.
  for (int32_t i = 0; i < rctl->bodyCount && i < kRctlBodySlots; ++i)
    if (rctl->bodies[i] == body) return 1;
  if (rctl->bodyCount >= kRctlBodySlots) {
    // The list holds 64 bodies: a further one would be stored past it.
    EngineLog().error("collision pass: a body beyond the {} the list holds is refused", kRctlBodySlots);
    return 0;
  }
  rctl->bodies[rctl->bodyCount++] = body;
  return 1;
}

void RemoveRctlBody(TaskRCTL* rctl, TaskREFL* body) {
  if (rctl == nullptr) return;
  const int32_t n = rctl->bodyCount < kRctlBodySlots ? rctl->bodyCount : kRctlBodySlots;
  for (int32_t i = 0; i < n; ++i) {
    if (rctl->bodies[i] != body) continue;
    // Closing the gap keeps registration order: A, B, C without A becomes B, C, null with a count
    // of 2.
    for (int32_t k = i; k + 1 < n; ++k) rctl->bodies[k] = rctl->bodies[k + 1];
    rctl->bodies[n - 1] = nullptr;
    rctl->bodyCount = n - 1;
    // A contact or hold of the body leaves with it, unnamed: its owner may
    // be gone.
    int32_t kept = 0;
    for (int32_t c = 0; c < rctl->contactCount; ++c) {
      if (rctl->contacts[c].a != body && rctl->contacts[c].b != body)
        rctl->contacts[kept++] = rctl->contacts[c];
    }
    rctl->contactCount = kept;
    kept = 0;
    for (int32_t h = 0; h < rctl->holdCount; ++h) {
      if (rctl->holds[h].body != body) rctl->holds[kept++] = rctl->holds[h];
    }
    rctl->holdCount = kept;
    return;
  }
}

void RctlUpdate(TaskRCTL* rctl) {
  for (int32_t i = 0; i < rctl->bodyCount; ++i) {
    TaskREFL* body = rctl->bodies[i];
    if (body != nullptr && body->active != 0) PrepareBody(body);
  }
  PushedPairs pushed;
  // Pairs are resolved before any body meets the stage, so the stage's shift comes on top of
  // theirs.
  if (rctl->bodyCount >= 2) ResolvePairs(rctl, &pushed);
  HeldBodies held;
  for (int32_t i = 0; i < rctl->bodyCount; ++i) {
    TaskREFL* body = rctl->bodies[i];
    if (body == nullptr || body->active == 0 || body->actor == nullptr) continue;
    // Only 1 keeps a body from the stage test altogether; another non-zero stageExempt goes on,
    // and TestElementAgainstStage then undoes the displacement by collision objects.
    if (body->actor->collisionEnable == 0 || body->actor->stageExempt == 1) continue;
    if (TestBodyAgainstStage(body) && held.count < kRctlLoggedContacts) held.bodies[held.count++] = body;
  }
  for (int32_t i = 0; i < rctl->bodyCount; ++i) {
    TaskREFL* body = rctl->bodies[i];
    if (body == nullptr || body->active == 0 || body->actor == nullptr) continue;
    const Vector4 copy = body->actor->bodyCorrection;
    // A correction on y alone does not move the attached object; one on x or z carries the y part
    // along.
    if ((copy.x != kCollisionZero || copy.z != kCollisionZero) && body->actor->attachedObject != nullptr) {
      const Vector3 offset{copy.x, copy.y, copy.z};
      TranslateModelMatrices(body->actor->attachedObject, &offset);
    }
  }
  // Run last, so the logged positions and distances are those after all shifts.
  FollowContacts(rctl, pushed);
  FollowHolds(rctl, held);
}
