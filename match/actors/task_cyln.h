// The 'CYLN' task: bone-pair aiming on the actor's model. At construction it
// finds pairs of bones by numbered names (up to 64 + 6) and four fixed pairs
// named by the title data, recording each pair's bones, their parents and
// their local matrices. Each frame (frame group 25), while the actor is in
// play, it turns both bones of every named pair to point at each other
// (keeping their positions), corrects the fixed pairs (a forearm twist that
// follows the hand's height, a shoulder aimed at its upper arm with the arm
// pulled along), moves the two attachment bones after their sources, and
// lets the actor's sub-models follow the corrected bones.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"

class Actor;

inline constexpr HandlerGroup kCylnFrameGroup = 25;
inline constexpr uint32_t kCylnPairCapacity = 70;
inline constexpr uint32_t kCylnAttachmentCount = 2;
// The bits of a pair's bone words that hold the bone index.
inline constexpr uint32_t kCylnBoneMask = 0x3FFFFFF;

// `NodePairEntry`: one pair of bones.
struct BonePair {
  int32_t boneA;    // low 26 bits: the first bone (negative: the model lacks it)
  int32_t boneB;    // low 26 bits: the second bone
  int32_t parentA;  // the parent of each at set-up
  int32_t parentB;
  Matrix4 localA;  // their local matrices at set-up
  Matrix4 localB;
};

// A bone that follows another: kind 0 with selector 1 moves `bones[0]` after
// `bones[3]`, kind 1 with selector 0 moves `bones[1]` after `bones[2]`.
struct PairAttachment {
  int32_t kind;
  int32_t selector;
  int32_t bones[4];  // -1: no bone (a source of -1 is the model's root matrix)
  uint32_t link;     // set last, once the record is set up
};

class TaskCYLN : public TaskBase, public FrameHandler {
 public:
  // ConstructTaskCYLN: tag 'CYLN' (payload the task), frame handler group 25
  // enabled, the actor, then SetUpNodePairs.
  explicit TaskCYLN(Actor* actor);
  ~TaskCYLN() override;
  void Run() override;

  Actor* actor;
  int32_t pairCount = 0;
  BonePair pairs[kCylnPairCapacity];
  BonePair fixedPairs[4];  // entry k always belongs to fixed row k
  PairAttachment attachments[kCylnAttachmentCount];
  uint32_t attachmentsReady = 0;
};

TaskCYLN* ConstructTaskCYLN(void* storage, Actor* actor);
// Deleting destructor: bit 0 of flags frees the task.
TaskCYLN* DestroyTaskCYLN(TaskCYLN* task, uint32_t flags);
// Fills both tables from the actor's model: a numbered name (format A for
// 0..63, then format B for 0..5) and its 'B' twin must both be found to
// make a pair; a fixed row stores its two bone indices even when negative.
void SetUpNodePairs(TaskCYLN* cyln, Actor* actor);
// `UpdateTaskCYLN`: the per-frame update. Nothing unless the actor is
// active, its `activeMirror` and `controlEnabled` are set and it has a
// model with matrices.
void CylnUpdate(TaskCYLN* task);
// The fixed-pair correction (the post-pair step of the update).
void AdjustFixedNodePairs(TaskCYLN* cyln);
// The attachment step: waits until the actor allows it and, the first time,
// until its `attachmentSource` is set; then each record's target bone gets
// its world and skin matrices from its source bone's local matrix.
void CylnAttachStep(TaskCYLN* task);
