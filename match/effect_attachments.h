// What the effect request queue attaches effects to in a match: the actors
// of the ActorTable (their skeleton model's nodes, by name and by bone slot,
// and their heading) and the task whose events post a request.
#pragma once

#include "render/effects/effect_request_queue.h"

class MatchEffectAttachments final : public EffectAttachments {
 public:
  bool ActorPresent(uint32_t actor) override;
  float ActorYaw(uint32_t actor) override;
  int32_t FindNode(uint32_t actor, const char* name) override;
  void NodeWorldMatrix(uint32_t actor, int32_t node, Matrix4* out) override;
  void NodeMatrix(uint32_t actor, int32_t node, Matrix4* out) override;
  int32_t FindBoneSlotNode(uint32_t actor, uint32_t slot) override;
  // The match's stage objects carry no effects: no stage object is present,
  // and an object followed has no position or bone the queue can read.
  bool StageObjectPresent(uint32_t index) override;
  bool ObjectPosition(uintptr_t object, Vector4* out) override;
  bool ObjectBoneMatrix(uintptr_t object, uint32_t slot, Matrix4* out) override;
  // The 'S4AT' task's character's table index; -1 for other tasks.
  int32_t TaskActorIndex(TaskBase* task) override;
  int32_t StageObjectIndexOf(void* object) override;
};

// The match's attachments become the queue's; the removal leaves none.
void InstallMatchEffectAttachments();
void RemoveMatchEffectAttachments();
