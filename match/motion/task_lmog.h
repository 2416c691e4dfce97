// The 'lMoG' task (`TasklMoG`): an actor's motion blender. Eight motion
// channels play motions of the motion library with ramped weights; seven
// blend layers say how the channels' sampled poses combine into the frame's
// pose (poseB); poseA is the rest pose seeded from the skeleton, poseC the
// pose frozen when a motion ends or is replaced (shown by channel 7 while it
// fades). Each frame (the task's visit, UpdateTasklMoG) it advances the
// channels and hands the dominant motion's events to the actor's 'S4AT'
// task, builds and blends the pose, writes it into the skeleton's joint
// matrices with root motion and the smoothed root height, lets the skeleton
// compose its matrices and runs the 'IKTE' solve.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/motion/joint_group_data.h"
#include "match/motion/motion_records.h"

class Actor;
class TaskS4AT;
class TaskIKTE;
class SkeletonModel;

inline constexpr int32_t kLmogChannels = 8;
inline constexpr int32_t kLmogLayers = 7;
// The motion layers whose playback-rate pair (`speed`, `pairedSpeed`) the
// fighter's condition sets: channels 0..4.
inline constexpr int32_t kLmogMotionLayers = 5;
inline constexpr int32_t kFrozenChannel = 7;  // channel 7 shows poseC while it fades
inline constexpr int32_t kLmogMaxJoints = kPoseEntries;

class TasklMoG : public TaskBase {
 public:
  // ConstructTasklMoG's steps: tag 'lMoG', payload the task itself, every
  // channel, layer and pose reset, then SetupTasklMoG(task, actor).
  explicit TasklMoG(Actor* actor, TaskS4AT* s4atTask = nullptr);
  // DestroyTasklMoG: frees the joint tables.
  ~TasklMoG() override;

  // The per-frame operation: UpdateTasklMoG.
  void Visit() override;
  // StartChannelMotion (`IkSolveStep`): the action request's motion start
  // with the 16-bit request word, the two parameter bytes and the request
  // time. Virtual so that tests can watch the requests.
  virtual void SolveStep(uint32_t requestWord, uint32_t subState, uint32_t param, float time);
  // The builders' re-bind once the motion library is loaded:
  // SetupTasklMoG(task, actor).
  virtual void Refresh(Actor* actor);
  // RebindTasklMoG: SetupTasklMoG(task, task.actor).
  virtual void Rebind();

  Actor* actor;
  SkeletonModel* skeleton = nullptr;            // the actor's skeleton (`skeletonModel`)
  const PackedRecordTables* library = nullptr;  // the library at set-up time
  TaskIKTE* ikTask = nullptr;                   // written by the actor's 'IKTE' constructor
  TaskS4AT* s4atTask = nullptr;                 // hears the motion events; null: none
  uint32_t eventsOff = 0;
  int32_t dominantChannel = 0;  // -1: chosen by weight each frame
  int32_t jointCount = 0;       // bound library joints (at most 128)
  int16_t* jointSkeletonIndex = nullptr;
  int32_t* jointGroup = nullptr;
  char (*jointName)[16] = nullptr;
  int16_t libraryToLocal[kLibraryJointNames];
  int32_t slotSkeletonJoint[kJointGroupSlots];
  int32_t slotLocalJoint[kJointGroupSlots];
  ChannelBlock channels[kLmogChannels];
  int32_t channelPoseSlot[kLmogChannels];
  BlendLayer layers[kLmogLayers];
  int32_t layerCount = 0;
  float rootScaleA = kBlendOne;
  float rootScaleB = kKeyRateFactor;
  Vector4 rootPosition{kBlendZero, kBlendZero, kBlendZero, kBlendOne};
  PoseBlock poseA;  // rest pose
  PoseBlock poseB;  // blended pose of the frame
  PoseBlock poseC;  // frozen pose

  // Read by the action predicates and written by the action requests and
  // the 'S4AT' event operations: the kind codes of the current motion, the
  // two request timers and the linked pose value.
  uint8_t kindFirst = 0;
  uint8_t kindSecond = 0;
  float requestTimerA = 0.0f;
  float requestTimerB = 0.0f;
  float linkedPoseValue = 0.0f;
  // The current motion record: the record of the motion channel 0 plays as
  // its advance bound it, whose 16-bit word at byte 8 is the motion's key
  // count; null while channel 0 has no motion bound.
  const uint8_t* layerMotionRecord = nullptr;
  // The turn of the current motion (a 16-bit angle) that a snap to the
  // blender's pose applies; 0: the motion does not turn the actor.
  uint16_t dataTurn = 0;
  // The level pass's motion elements: three for level slot 0, one each for
  // slots 1 and 2 (-1 none), indices into the element values the pass sets
  // when a slot breaks (an index outside them is not written).
  int32_t levelElements[5] = {-1, -1, -1, -1, -1};
  float* levelElementValues = nullptr;
  int32_t levelElementCount = 0;
};

TasklMoG* ConstructTasklMoG(void* storage, Actor* actor, TaskS4AT* s4atTask = nullptr);
void SetupTasklMoG(TasklMoG* task, Actor* actor);
void RebindTasklMoG(TasklMoG* task);
void FreeJointTables(TasklMoG* task);
void SeedRestPose(TasklMoG* task);
// The group (0..6) and slot (0..32) of a joint name in the joint group
// table (letters compared without case); 7 and 33 when it is not there.
void FindJointGroup(const char* name, int32_t* outGroup, int32_t* outSlot);

// The frame update and its steps.
// The skeleton's transform follows the actor: its position and its heading
// about the vertical axis; the pose update builds from it the placement
// the root bones hang from, so the bones, and the spheres and points on
// them, stand where the actor stands.
void PlaceSkeletonAtActor(TasklMoG* task);
void UpdateTasklMoG(TasklMoG* task);
void AdvanceMotionChannels(TasklMoG* task);
int32_t DispatchDominantEvents(TasklMoG* task, ChannelBlock* channel);
int32_t DispatchStartEvents(TasklMoG* task, ChannelBlock* channel);
void ApplyMotionFlagFrames(TasklMoG* task, const ChannelBlock* channel, int32_t from, int32_t to);
void ApplyGuardFrames(TasklMoG* task, const ChannelBlock* channel, int32_t from, int32_t to);

// Pose building and application.
void BuildPose(TasklMoG* task);
void BlendLayers(TasklMoG* task, PoseBlock* scratch, PoseBlock* blended, const BlendLayer* layers,
                 int32_t layerCount, int32_t jointCount);
void RootStartKey(const TasklMoG* task, const ChannelBlock* channel, Vector4* out);
void ApplyPoseToSkeleton(TasklMoG* task);
float HeightScale(TaskIKTE* ikTask);

// The 16-bit frame count (key count) of a motion record as bound from the
// library; -1 for no record.
int32_t MotionRecordFrames(const uint8_t* record);
// The frame count of the task's current motion record
// (`layerMotionRecord`); -1 without a task or a record.
inline int32_t LayerMotionRecordFrames(const TasklMoG* task) {
  return task != nullptr ? MotionRecordFrames(task->layerMotionRecord) : -1;
}

// The sampler with this task's slot table.
void SampleMotionPose(const TasklMoG* owner, const ChannelBlock& channel, PoseBlock* pose);

// Starting a motion: freezes poseB on channel 7, which fades out at
// kReplaceFadeRate, puts the motion on channel 0 from startFrame, silences
// channels 1..6 and dispatches the start events. Answers 1; nothing (0) for
// a null task.
int32_t StartChannelMotion(TasklMoG* task, uint32_t motionId, uint32_t motionBank, uint32_t motionVariant,
                           float startFrame);
void ReplaceChannelMotion(TasklMoG* task, uint32_t motionId, uint32_t motionBank, uint32_t motionVariant,
                          float startFrame);
// The action request's call: StartChannelMotion through the task's
// SolveStep; nothing for a null task.
void IkSolveStep(TasklMoG* lmog, uint32_t requestWord, uint32_t subState, uint32_t param, float time);

// Accessors for the code of other subsystems that reads the blender (its
// motion layers, the snapshot layer, the parameter slots and the poses);
// null outside the ranges or for a null task.
inline ChannelBlock* LmogChannel(TasklMoG* task, int32_t k) {
  return task != nullptr && k >= 0 && k < kLmogChannels ? &task->channels[k] : nullptr;
}
// The snapshot layer: channel 7, which shows the frozen pose.
inline ChannelBlock* LmogSnapshotLayer(TasklMoG* task) { return LmogChannel(task, kFrozenChannel); }
// Parameter slot i: the weight record of blend layer i.
inline FloatParamRecord* LmogParameterSlot(TasklMoG* task, int32_t i) {
  return task != nullptr && i >= 0 && i < kLmogLayers ? &task->layers[i].weight : nullptr;
}
// Pose block 0 (rest), 1 (blended) or 2 (frozen).
inline PoseBlock* LmogPoseBlock(TasklMoG* task, int32_t which) {
  if (task == nullptr) return nullptr;
  if (which == 0) return &task->poseA;
  if (which == 1) return &task->poseB;
  return which == 2 ? &task->poseC : nullptr;
}

// `FloatKernelG`: the rest positions of local joints 1.. back into the
// skeleton's joint matrices (the root matrix for a joint without a skeleton
// index), their blended positions marked unset; nothing below two joints.
void FloatKernelG(TasklMoG* task);
// `StartChannelMotionAt` (= `StartLMoGLayerMotion`): a motion on a channel
// (0..7; others refused) from startFrame, looping from frame 1; the
// channel's state, speeds, placement and binding stay.
void StartChannelMotionAt(TasklMoG* task, int32_t channel, uint32_t motionId, uint32_t bank, uint32_t variant,
                          float startFrame);
// `FreezeLmogPose` (= `SetLMoGBlendPair`): poseB into poseC, channel 7's
// weight value and rate set.
void FreezeLmogPose(TasklMoG* task, float value, float rate);
