// The motion-control task 'MCTL': the link between a character's current
// action and its motion machinery. It keeps the motion object it drives
// (an actor or a stage figure), direct references to that object's action
// words, its bone map ('CMMD'), the state of the root-height scaling and the
// time and horizontal scales of its motion. The motion-data task ('MoDt'),
// the motion holder ('MoHo') and the script task ('S4AT') find it by tag.
#pragma once

#include <cstdint>

#include "base/relaxed_atomic.h"
#include "engine/core/task_list.h"
#include "engine/foundation/action_banks.h"

class Actor;
class MotionObject;
class TaskCMMD;

// The kind of object an 'MCTL' task may own (made later by its operations):
// deleted with the task through its deleting destructor.
class MctlOwnedObject {
 public:
  virtual ~MctlOwnedObject() = default;
};

class TaskMCTL : public TaskBase {
 public:
  // Tag 'MCTL', payload the task itself; the owner and its six references
  // (none without an owner), the bone map, every other field its initial
  // value (below).
  TaskMCTL(MotionObject* owner, TaskCMMD* boneMap);
  // DestroyTaskMCTL: deletes `ownedObject` (its deleting destructor with 1)
  // and clears it, then the task-list member's destructor.
  ~TaskMCTL() override;

  // MctlClearOptions: `mirrorWord` 0 and `rampFactor` 0.
  virtual void MctlClearOptions();

  // Fields, in their order, with their initial values.
  int32_t motionProgress = 0;    // `spareWord`: cleared by every action request
  float heightScale = 1.0f;      // current scale of the root joint's height
  float heightScaleFrom = 1.0f;  // heightScale at the start of the current blend
  float blendTime = 0.0f;        // time into the current height-scale blend
  float blendDuration;           // kBlendIdle: length of the height-scale blend
  float heightScaleTarget = 1.0f;
  int32_t followByIndex = 0;  // non-zero: the scale follows ActorTable[followIndex]
  int32_t followIndex = -1;
  float heightBase = 0.0f;  // base height about which the root height is scaled
  int32_t baseBlendActive = 0;
  int32_t baseBlendCountdown = 0;
  // `motionEntry` / `referenceEntry`: the cached entry of the current
  // action's three words (written by every action request), or null.
  const ActionRecord* auxWordA = nullptr;
  TaskCMMD* boneMap;    // `commandTask`: the character's bone map
  MotionObject* actor;  // `owner`: the motion object this task drives; may be null
  // References into the owner (null without one): its action id, its two
  // parameter words, its request time (the motion time), its step counter
  // (`actionWordE`) and the copy of its request time (the previous motion
  // time).
  RelaxedAtomic<int32_t>* actionIdRef = nullptr;
  RelaxedAtomic<int32_t>* subStateRef = nullptr;
  RelaxedAtomic<int32_t>* paramRef = nullptr;
  float* framesRef = nullptr;
  int32_t* fourthRef = nullptr;
  float* framesCopyRef = nullptr;
  int32_t mirrorWord = 0;                  // `mirrored`: non-zero mirrors the motion's keys
  float auxFloatA = 1.0f;                  //
  int32_t auxWordC = 0;                    //
  float horizontalScale = 0.0f;            // non-zero scales x and z of new translation targets
  float timeScale = 1.0f;                  // `speed`: scales every advance of the motion
  MctlOwnedObject* ownedObject = nullptr;  // deleted with the task
  int32_t auxWordD = 0;                    //
  uint8_t requestState;                    // kRequestStateDirect; selects the height ramp's row
  float rampFactor = 0.0f;                 // zero makes the height step apply the body scale
  float factorProduct = 0.0f;              // the presented actor's factor product (ApplyPresentedFactor)
};

// The third constructor: the owner and its bone map given directly.
TaskMCTL* ConstructTaskMCTL(void* storage, MotionObject* owner, TaskCMMD* boneMap);
// The owner is the payload of the 'CHAR' task found from `taskList` (a
// character's task root carries that tag); the bone map the payload of its
// 'CMMD' task. Without a 'CHAR' task the task has no owner and no
// references.
TaskMCTL* ConstructTaskMCTLFromList(void* storage, TaskBase* taskList);
// The owner given; only the bone map is looked up in `taskList` (the
// stage figures' builder).
TaskMCTL* ConstructTaskMCTLForActor(void* storage, TaskBase* taskList, MotionObject* owner);
// Deleting destructor: bit 0 of flags frees the block.
TaskMCTL* DestroyTaskMCTL(TaskMCTL* task, uint32_t flags);
// The payload of the 'MCTL' task found from `list` by tag, or null.
TaskMCTL* GetTaskMCTL(TaskBase* list);

// A direct request: nothing for a null task. `requestState` 2 and
// `rampFactor` 0, then with an owner PostMotionRequest(owner, requestWord,
// subState, param, float(frames)); without one the request is written
// through the references (when the task has them), nothing notified.
void MctlRequestAction(TaskMCTL* task, uint32_t requestWord, int32_t subState, int32_t param, int32_t frames);
// `SetMctlMotionEntry` on an 'MCTL' task: its motion entry.
inline void SetMctlMotionEntry(TaskMCTL* task, const ActionRecord* entry) {
  if (task != nullptr) task->auxWordA = entry;
}

// Builds the owner's motion request for motion `id` (bit 15 the mirrored
// variant) and the three arguments and submits it with PostMotionRequest.
// The request is the id with a and b as its parameter words and c as its
// time. Nothing for a null task or a task without an owner.
void MotionRequestFromTable(TaskMCTL* task, uint32_t id, int32_t a, int32_t b, int32_t c);

// The root-height scaling, once per frame from the motion holder with joint
// 0's height: chooses the target scale, advances the blend and answers the
// height to write into the root joint (the height unchanged while the
// owner's `motionMode` is not 0, or without an owner).
float AdjustRootHeight(TaskMCTL* task, float height);
// The blend towards target: restarts when the target changed; answers the
// scale of this frame.
float BlendHeightScale(TaskMCTL* task, float target);
