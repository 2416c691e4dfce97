// The 'MotS' task (`TaskMotS`): plays library motions on a jointed model of
// the ring scene. It binds the library's joint names to its skeleton as the
// 'lMoG' task does, owns three channels (0 and 1 play motions, 2 is the
// cross-fade channel showing the frozen pose poseC), blends its active
// channels in channel order into poseB, writes poseB into the skeleton's
// joint matrices and sends the motion events of its event channel to its
// own 'ATTS' task.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/data/packed_record_tables.h"
#include "match/motion/motion_records.h"

class SkeletonModel;
class TaskATTS;

inline constexpr int32_t kMotsChannels = 3;
inline constexpr int32_t kMotsCrossFadeChannel = 2;

class TaskMotS : public TaskBase {
 public:
  // ConstructTaskMotS's steps: channels and poses reset, every library name
  // unbound, the 'ATTS' task made when ownsEventTask is non-zero, then
  // SetupTaskMotS(task, skeleton).
  TaskMotS(SkeletonModel* skeleton, uint32_t ownsEventTask);
  // DestroyTaskMotS: deletes an owned 'ATTS' task and frees the tables.
  ~TaskMotS() override;
  // The per-frame operation: UpdateTaskMotS.
  void Visit() override;
  // RebindTaskMotS.
  virtual void Rebind();

  SkeletonModel* skeleton = nullptr;
  const PackedRecordTables* library = nullptr;
  TaskATTS* eventTask = nullptr;
  int32_t jointCount = 0;
  int32_t eventChannel = 0;  // `startFlag`
  int16_t* jointSkeletonIndex = nullptr;
  char (*jointName)[16] = nullptr;
  int16_t libraryToLocal[kLibraryJointNames];
  ChannelBlock channels[kMotsChannels];
  PoseBlock poseA;
  PoseBlock poseB;
  PoseBlock poseC;
  uint32_t ownsEventTask = 0;
};

TaskMotS* ConstructTaskMotS(void* memory, SkeletonModel* skeleton, uint32_t ownsEventTask);
void SetupTaskMotS(TaskMotS* task, SkeletonModel* skeleton);
void RebindTaskMotS(TaskMotS* task);
// The skeleton's local matrices from its bones' rest values, and the rest
// rotations and positions of the joints into `rest` (rotations also into
// `blended`); the motion blenders seed their poses with it.
void SeedRestPoseBlocks(SkeletonModel* skeleton, const int16_t* jointSkeletonIndex, int32_t jointCount,
                        PoseBlock* rest, PoseBlock* blended);
void SeedRestPoseMotS(TaskMotS* task);

void UpdateTaskMotS(TaskMotS* task);
void AdvanceMotSChannels(TaskMotS* task);
void BlendMotSPose(TaskMotS* task);
void ApplyMotSPose(TaskMotS* task);
// The sampler with this task's slot table.
void SampleMotionPose(const TaskMotS* owner, const ChannelBlock& channel, PoseBlock* pose);

// Requests. Channels outside 0..2 are refused.
// `ResetMotSMotion` = `MotsStartMotion`: StartMotSMotion, then the start
// events of channel 0.
void StartMotSMotion(TaskMotS* task, uint32_t motionId, uint32_t bank, uint32_t variant, uint32_t loop,
                     float startFrame);
void ResetMotSMotion(TaskMotS* task, uint32_t motionId, uint32_t bank, uint32_t variant, uint32_t loop,
                     float startFrame);
// `PlayMotSChannelMotion` = `MotSStartLayerMotion`: cross-fade, then the
// motion on the channel.
void PlayMotSChannelMotion(TaskMotS* task, int32_t channel, uint32_t motionId, uint32_t bank,
                           uint32_t variant, float startFrame);
// `SetMotSChannelMotion` = `MotsSetChannelMotion`: the motion on the channel,
// no cross-fade.
void SetMotSChannelMotion(TaskMotS* task, int32_t channel, uint32_t motionId, uint32_t bank, uint32_t variant,
                          float startFrame);
// `DispatchMotSEvents` = `ScanMotSRecords`.
int32_t DispatchMotSEvents(TaskMotS* task, ChannelBlock* channel);
int32_t RunMotSStartEvents(TaskMotS* task, ChannelBlock* channel);
