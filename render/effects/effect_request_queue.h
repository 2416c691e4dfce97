// The effect request queue: up to 64 requests that keep effects attached
// to what they hang on (a bone slot, the root or a named point of an
// actor, a stage object, an object, or a world position with a yaw). It is
// the effect module's frame handler of group 16: each frame it starts new
// requests, moves their effects and frees finished ones.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"

inline constexpr uint32_t kEffectRequestSlots = 64;
inline constexpr uint8_t kNoActor = 255;
inline constexpr uint8_t kNoStageObject = 255;
inline constexpr uint8_t kNoPosition = 255;
inline constexpr uint8_t kAttachEnd = 254;   // the posters end the effect at once
inline constexpr uint8_t kAttachStop = 255;  // the posters stop the effect at once
inline constexpr uint8_t kAttachRoot = 64;

struct EffectRequestTemplate {
  uint8_t bank;
  uint8_t effectId;
  uint8_t attachPoint;
  uint8_t actorIndex;
  uint8_t stageObjectIndex;
  uint8_t positionFlag;
  uint16_t startParameter;
  uintptr_t object;  // the object followed, 0 = none
  float x, y, z;
  float yaw;
};

struct EffectRequest : EffectRequestTemplate {
  uint32_t started;
  uint32_t done;
};

// What a request attaches to, as the match code provides it.
class EffectAttachments {
 public:
  virtual ~EffectAttachments() = default;
  virtual bool ActorPresent(uint32_t actor) = 0;
  virtual float ActorYaw(uint32_t actor) = 0;
  // Node index of a 16-character name in the actor's model, or -1.
  virtual int32_t FindNode(uint32_t actor, const char* name) = 0;
  virtual void NodeWorldMatrix(uint32_t actor, int32_t node, Matrix4* out) = 0;
  virtual void NodeMatrix(uint32_t actor, int32_t node, Matrix4* out) = 0;
  // Node of a bone slot (FindBoneSlotNode), or -1.
  virtual int32_t FindBoneSlotNode(uint32_t actor, uint32_t slot) = 0;
  // A stage object entry is set and both its presence words are non-zero.
  virtual bool StageObjectPresent(uint32_t index) = 0;
  // An object's position and bone slot matrix; false without a model.
  virtual bool ObjectPosition(uintptr_t object, Vector4* out) = 0;
  virtual bool ObjectBoneMatrix(uintptr_t object, uint32_t slot, Matrix4* out) = 0;
  // The actor slot of a task's actor, or -1 when the task has none.
  virtual int32_t TaskActorIndex(TaskBase* task) = 0;
  // The stage object index of an object when the stage object table holds
  // an object there, else -1.
  virtual int32_t StageObjectIndexOf(void* object) = 0;
};
extern EffectAttachments* gEffectAttachments;

class EffectRequestQueue : public FrameHandler {
 public:
  EffectRequestQueue();            // ConstructEffectRequestQueue
  ~EffectRequestQueue() override;  // clears the requests and the global pointer
  void Run() override;             // RunEffectRequests
  EffectRequest* slots[kEffectRequestSlots];
};

extern EffectRequestQueue* gEffectRequestQueue;

EffectRequestQueue* DestroyEffectRequestQueue(EffectRequestQueue* queue, uint32_t flags);
void ClearEffectRequests(EffectRequestQueue* queue);
void PostEffectRequest(EffectRequestQueue* queue, const EffectRequestTemplate& request);
void RunEffectRequests(EffectRequestQueue* queue);
void UpdateEffectRequest(EffectRequest* request);
void StopEffectRequest(EffectRequest* request);
// The world-position poster; attach points 254 and 255 end or stop now.
void RequestEffectAtPosition(uint8_t bank, uint8_t effectId, uint8_t attachPoint, const float position[4]);
// The task poster with its attachment already resolved (actor index and
// stage object index, 255 for none, and the followed object or 0).
void RequestAttachedEffect(uint8_t bank, uint8_t effectId, uint8_t attachPoint, uint8_t actorIndex,
                           uint8_t stageObjectIndex, uintptr_t object);
// The poster of the game tasks: the attachment from the task's actor, or
// from its 'WPON' task's stage object, and the 'S3MW' task's object.
void RequestTaskEffect(TaskBase* task, uint8_t bank, uint8_t effectId, uint8_t attachPoint);
