#include "match/joints/task_moup.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/task_list.h"
#include "engine/math/rotation.h"
#include "match/actors/actor.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"

MoUpFrameHandler::MoUpFrameHandler(TaskBase* cmmdTask) : FrameHandler(kMoUpHandlerGroup, 1) {
  mctl = PayloadOf<TaskMCTL>(cmmdTask, kTagMCTL);
  pending = 0;
  cmmd = PayloadOf<TaskCMMD>(cmmdTask, kTagCMMD);
}

void MoUpFrameHandler::Run() {
  if (pending != 0) pending = 0;
}

TaskMoUp::TaskMoUp(TaskBase* anchor) : TaskBase(kTagMoUp) {
  payload = this;
  mctl = PayloadOf<TaskMCTL>(anchor, kTagMCTL);
  cmmd = PayloadOf<TaskCMMD>(anchor, kTagCMMD);
  handler = NewHeapObject<MoUpFrameHandler>(static_cast<TaskBase*>(cmmd));
}

TaskMoUp::~TaskMoUp() { DeleteHeapObjectAndClear(handler); }

void TaskMoUp::Visit() {
  if (mctl != nullptr && cmmd != nullptr && mctl->actor != nullptr) {
    auto* actor = dynamic_cast<Actor*>(mctl->actor);
    // The motion root is the block the motion code moves: the actor's
    // placement angles, then its position (the placement and the root
    // movement write them). A copy of its own, written by nobody, would put
    // the actor back on the origin every frame.
    if (actor != nullptr) {
      const Vector4 motionRoot[2] = {actor->orientation, actor->position};
      ApplyMotionRootToActor(actor, motionRoot);
    }
  }
  if (handler != nullptr) handler->pending = 1;
}

TaskMoUp* ConstructTaskMoUp(void* memory, TaskBase* anchor) {
  return memory != nullptr ? new (memory) TaskMoUp(anchor) : nullptr;
}

void ApplyMotionRootToActor(Actor* actor, const Vector4* motionRoot) {
  if (actor == nullptr || motionRoot == nullptr) return;
  if (actor->bodyTransform != nullptr) {
    MatrixRotationEulerVector(actor->bodyTransform, motionRoot[0]);
    actor->bodyTransform->at(3, 0) = actor->position.x;
    actor->bodyTransform->at(3, 1) = actor->position.y;
    actor->bodyTransform->at(3, 2) = actor->position.z;
    actor->bodyTransform->at(3, 3) = actor->position.w;
  }
  actor->position = motionRoot[1];
}
