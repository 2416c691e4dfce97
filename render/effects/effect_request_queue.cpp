/*
 * Keeps effects attached to moving targets by sending a fresh matrix for each live request every
 * frame. The request functions fill a template and either send an end command at once or post the
 * template to the queue, which owns one heap copy per used slot. The frame handler then takes each
 * request through start, placement and release: started is set on the first pass, done when the
 * effect has gone inactive or its actor or stage object is missing, and the slot is freed in that
 * same pass. A bank and effect id pair has at most one queued request.
 */
#include "render/effects/effect_request_queue.h"

#include <cmath>
#include <new>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_data.h"

EffectRequestQueue* gEffectRequestQueue = nullptr;
EffectAttachments* gEffectAttachments = nullptr;

namespace {

inline constexpr HandlerGroup kEffectRequestGroup = 16;

EffectCommand Block(const EffectRequestTemplate& r, uint32_t c, uint32_t quiet) {
  return EffectCommand{r.bank, r.effectId, 0, 1, c, quiet};
}

void SetMatrix(const EffectRequest* r, const Matrix4& m) { RunEffectItemInSlot(r->bank, r->effectId, m); }

void PlaceEffectAtBoneSlot(uint32_t actor, const EffectRequest* r) {
  int32_t node = gEffectAttachments->FindBoneSlotNode(actor, r->attachPoint);
  // A model without the slot's node places nothing this frame.
  if (node < 0) return;
  Matrix4 m;
  gEffectAttachments->NodeMatrix(actor, node, &m);
  SetMatrix(r, m);
}

// Uses the root node's position, lowered to the ground node's height when that is smaller, and the
// actor's yaw alone for the rotation. With the root at y 1.0 and the ground node at y 0.2 the
// effect sits at y 0.2. If either node is missing the effect keeps its last matrix.
void PlaceEffectAtActorRoot(uint32_t actor, const EffectRequest* r) {
  EffectAttachments* a = gEffectAttachments;
  int32_t nodeA = a->FindNode(actor, kStandardNodeRoot);
  int32_t nodeB = a->FindNode(actor, kStandardNodeGround);
  if (nodeA < 0 || nodeB < 0) return;
  Matrix4 ma, mb, m;
  a->NodeWorldMatrix(actor, nodeA, &ma);
  Vector4 p{ma.at(3, 0), ma.at(3, 1), ma.at(3, 2), ma.at(3, 3)};
  a->NodeWorldMatrix(actor, nodeB, &mb);
  if (mb.at(3, 1) < p.y) p.y = mb.at(3, 1);
  MatrixRotationY(&m, a->ActorYaw(actor));
  m.at(3, 0) = p.x;
  m.at(3, 1) = p.y;
  m.at(3, 2) = p.z;
  m.at(3, 3) = p.w;
  SetMatrix(r, m);
}

// Attach points above 64 are looked up by code in kEffectNamedPoints. A code the table lacks falls
// out of the loop with the identity matrix still in place, while a listed point whose node the
// model lacks places nothing.
void PlaceEffectAtNamedPoint(uint32_t actor, const EffectRequest* r) {
  Matrix4 m;
  MatrixIdentity(&m);
  for (const EffectNamedPoint& point : kEffectNamedPoints) {
    if (point.code != r->attachPoint) continue;
    int32_t node = gEffectAttachments->FindNode(actor, point.name);
    if (node == -1) return;
    gEffectAttachments->NodeWorldMatrix(actor, node, &m);
    break;
  }
  SetMatrix(r, m);
}

void PlaceEffectOnObject(uintptr_t object, const EffectRequest* r) {
  if (object == 0 || !gEffectAttachments) return;
  Matrix4 m;
  // From 64 up only the object's position is taken, with no rotation; below 64 the value is a bone
  // slot and the whole matrix is used.
  if (r->attachPoint >= kAttachRoot) {
    Vector4 p;
    if (!gEffectAttachments->ObjectPosition(object, &p)) return;
    MatrixIdentity(&m);
    m.at(3, 0) = p.x;
    m.at(3, 1) = p.y;
    m.at(3, 2) = p.z;
    m.at(3, 3) = p.w;
  } else if (!gEffectAttachments->ObjectBoneMatrix(object, r->attachPoint, &m)) {
    return;
  }
  SetMatrix(r, m);
}

void PlaceAtPosition(const EffectRequest* r) {
  Vector4 v{r->x, r->y, r->z, kMatrixOne};
  Matrix4 m;
  MatrixIdentity(&m);
  float yaw = r->yaw;
  if (!(yaw == 0.0f)) {
    // One period at most is added or subtracted, so a yaw more than a full period outside the
    // bounds stays outside them.
    if (yaw > kAngleUpperBound)
      yaw = yaw - kAnglePeriod;
    else if (yaw < kAngleLowerBound)
      yaw = yaw + kAnglePeriod;
    MatrixRotationY(&m, yaw);
  }
  // The position is turned by the yaw as well, so a non-zero yaw moves the point around the Y axis
  // through the origin; with yaw 0 the matrix is the identity and the point stays where it was
  // given.
  TransformVectorByTranspose(&v, m);
  m.at(3, 0) = v.x;
  m.at(3, 1) = v.y;
  m.at(3, 2) = v.z;
  m.at(3, 3) = v.w;
  SetMatrix(r, m);
}

// Bypasses the queue: 254 sends the reset command and 255 the end of emission. A request still
// queued for the same pair is not removed here; UpdateEffectRequest drops it once the effect reads
// as inactive.
void SendNow(const EffectRequestTemplate& t) {
  EffectCommand block = Block(t, 0, 0);
  SendEffectCommand(t.attachPoint == kAttachEnd ? kSlotCommandReset : kSlotCommandEndEmission, &block);
}

}  // namespace

EffectRequestQueue::EffectRequestQueue() : FrameHandler(kEffectRequestGroup, 1) {
  gEffectRequestQueue = this;
  // The slots must be null before first use, because a non-null slot is taken for an owned request
  // and would be freed.
  for (EffectRequest*& s : slots) s = nullptr;
}

EffectRequestQueue::~EffectRequestQueue() {
  if (gEffectRequestQueue == this) gEffectRequestQueue = nullptr;
  ClearEffectRequests(this);
}

// The pointer is returned even when bit 0 of flags has freed the block, so it then serves as an
// address only.
EffectRequestQueue* DestroyEffectRequestQueue(EffectRequestQueue* queue, uint32_t flags) {
  if (!queue) return nullptr;
  queue->~EffectRequestQueue();
  if (flags & 1) HeapDelete(queue);
  return queue;
}

void EffectRequestQueue::Run() { RunEffectRequests(this); }

void ClearEffectRequests(EffectRequestQueue* queue) {
  for (EffectRequest*& s : queue->slots) {
    if (s) HeapDelete(s);
    s = nullptr;
  }
}

void PostEffectRequest(EffectRequestQueue* queue, const EffectRequestTemplate& request) {
  ScopedThreadHeap heap(LastHeapIndex());
  SetHeapAllocMode(0);
  // An older request for the same bank and effect id goes first, which also guarantees a free slot
  // in that case. The new copy begins with started at 0, so the effect is started again.
  for (EffectRequest*& s : queue->slots) {
    if (s && s->bank == request.bank && s->effectId == request.effectId) {
      HeapDelete(s);
      s = nullptr;
      break;
    }
  }
  // Takes the first free slot. With all 64 in use the request is dropped without notice, and a
  // failed allocation leaves the slot null.
  for (EffectRequest*& s : queue->slots) {
    if (s) continue;
    void* memory = NewObjectBlock(sizeof(EffectRequest));
    EffectRequest* r = nullptr;
    if (memory) {
      r = new (memory) EffectRequest();
      static_cast<EffectRequestTemplate&>(*r) = request;
      r->started = 0;
      r->done = 0;
    }
    s = r;
    break;
  }
}

void RunEffectRequests(EffectRequestQueue* queue) {
  for (EffectRequest*& s : queue->slots) {
    if (!s) continue;
    UpdateEffectRequest(s);
    if (s->done) {
      HeapDelete(s);
      s = nullptr;
    }
  }
}

// Ends emission and marks the request done, so RunEffectRequests frees it right after the update
// returns.
void StopEffectRequest(EffectRequest* r) {
  EffectCommand block = Block(*r, 0, 0);
  r->done = 1;
  SendEffectCommand(kSlotCommandEndEmission, &block);
}

void UpdateEffectRequest(EffectRequest* r) {
  if (r->done) return;
  if (r->started == 0) {
    EffectCommand block = Block(*r, r->startParameter, 1);
    // The start and the first placement happen in the same pass. The activity test waits for the
    // next pass, since it sits in the other branch.
    r->started = 1;
    SendEffectCommand(kSlotCommandStart, &block);
    if (gListenerLists) CallListeners(&gListenerLists->lists[2], r);
    EngineLog().debug(LOGLINE_EFFECT_REQUEST_STARTED({}, {}, {}, {}), int(r->effectId), int(r->bank),
                      int(r->actorIndex), int(r->attachPoint));
  } else if (!IsEffectItemActive(r->bank, r->effectId)) {
    r->done = 1;
    EngineLog().debug(LOGLINE_EFFECT_REQUEST_OVER({}, {}), int(r->effectId), int(r->bank));
    return;
  }
  // The first target that is set wins, in the order actor, stage object, position, object. A stage
  // object index only serves as a presence test: the placement itself uses the object field, and
  // does nothing when that is 0.
  if (r->actorIndex != kNoActor) {
    if (!gEffectAttachments || !gEffectAttachments->ActorPresent(r->actorIndex)) {
      StopEffectRequest(r);
      return;
    }
    if (r->attachPoint < kAttachRoot)
      PlaceEffectAtBoneSlot(r->actorIndex, r);
    else if (r->attachPoint == kAttachRoot)
      PlaceEffectAtActorRoot(r->actorIndex, r);
    else
      PlaceEffectAtNamedPoint(r->actorIndex, r);
  } else if (r->stageObjectIndex != kNoStageObject) {
    if (!gEffectAttachments || !gEffectAttachments->StageObjectPresent(r->stageObjectIndex)) {
      StopEffectRequest(r);
      return;
    }
    PlaceEffectOnObject(r->object, r);
  } else if (r->positionFlag != kNoPosition) {
    PlaceAtPosition(r);
  } else if (r->object != 0) {
    PlaceEffectOnObject(r->object, r);
  }
}

void RequestEffectAtPosition(uint8_t bank, uint8_t effectId, uint8_t attachPoint, const float position[4]) {
  // The position flag only has to differ from 255 to select the position branch; the fourth float
  // of the input is the yaw.
  EffectRequestTemplate t{bank, effectId, attachPoint, kNoActor,    kNoStageObject, 1,
                          0,    0,        position[0], position[1], position[2],    position[3]};
  if (attachPoint == kAttachEnd || attachPoint == kAttachStop)
    SendNow(t);
  else if (gEffectRequestQueue)
    PostEffectRequest(gEffectRequestQueue, t);
}

void RequestAttachedEffect(uint8_t bank, uint8_t effectId, uint8_t attachPoint, uint8_t actorIndex,
                           uint8_t stageObjectIndex, uintptr_t object) {
  EffectRequestTemplate t{bank, effectId, attachPoint, actorIndex, stageObjectIndex, kNoPosition, 0, object,
                          0.0f, 0.0f,     0.0f,        0.0f};
  if (attachPoint == kAttachEnd || attachPoint == kAttachStop)
    SendNow(t);
  else if (gEffectRequestQueue)
    PostEffectRequest(gEffectRequestQueue, t);
}

void RequestTaskEffect(TaskBase* task, uint8_t bank, uint8_t effectId, uint8_t attachPoint) {
  uint8_t actorIndex = kNoActor;
  uint8_t stageObjectIndex = kNoStageObject;
  uintptr_t object = 0;
  EffectAttachments* a = gEffectAttachments;
  int32_t actor = a && task ? a->TaskActorIndex(task) : -1;
  if (actor >= 0) {
    actorIndex = uint8_t(actor);
  } else if (TaskBase* weapon = FindTaskByTag(task, FourCC("WPON"))) {
    if (weapon->payload && a) {
      int32_t index = a->StageObjectIndexOf(weapon->payload);
      if (index >= 0) stageObjectIndex = uint8_t(index);
    }
  }
  // The followed object is recorded even when an actor was found, but UpdateEffectRequest does not
  // read it while an actor index is set.
  if (TaskBase* follow = FindTaskByTag(task, FourCC("S3MW")); follow && follow->payload)
    object = reinterpret_cast<uintptr_t>(follow->payload);
  RequestAttachedEffect(bank, effectId, attachPoint, actorIndex, stageObjectIndex, object);
}
