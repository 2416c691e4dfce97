// The keyframed channel task ('CMOL', `TaskCMOL`): sixteen channels, each
// bound to a track of a data collection by a three-word key (group id,
// second word, channel code). Its frame handler (group 10) reads every bound
// channel's track at 30 track frames a second whatever the display rate: a
// frame record of command sub-records (jumps, fades, switches, render
// settings) and at most one key, which sets new targets for the channel's
// position, orientation and value; then moves the channel toward them. The
// light-set registry creates the tasks, binds their channels and copies
// their outputs (current values, forward vectors, positions and the four
// switch words) into its 'LIGX' tasks every frame.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/fighter/keyed_tables.h"
#include "match/stage/stage_anim_data.h"

struct CmolChannel {
  uint32_t groupId = 0;  // non-zero: in use
  uint32_t subKey = 0;
  uint32_t code = 0;
  int32_t frameCounter = 0;  // two counts a track frame
  MotionEntryRef track;      // none: not found
  uint16_t flags = 0;        // bit 0: the second default collection
  uint32_t lookupDone = 0;
  uint32_t cachedId = 0;
  uint32_t cachedKeyMiddle = 0;
  uint32_t cachedKeyLow = 0;
};

struct CmolValueBlock {
  Vector4 start;
  Vector4 target;
  Vector4 current;
  Vector4 reserved[2];
};

class TaskCMOL : public TaskBase, public FrameHandler {
 public:
  // ConstructTaskCMOL: tag 'CMOL', the frame handler of group 10
  // registered, every channel at rest (InitCmolChannels).
  TaskCMOL();
  // The frame run (CmolFrameRun).
  void Run() override;

  CmolChannel channels[kCmolChannelCount];
  Matrix4 currentOrientation[kCmolChannelCount];
  Matrix4 targetOrientation[kCmolChannelCount];
  Vector4 rotation[kCmolChannelCount];  // the key's angles, then the turn's angle triple
  Vector4 reservedVectors[kCmolChannelCount];
  Vector4 forward[kCmolChannelCount];
  Vector4 targetPosition[kCmolChannelCount];
  Vector4 startPosition[kCmolChannelCount];
  Vector4 currentPosition[kCmolChannelCount];
  Vector4 keyRotation[kCmolChannelCount];
  CmolValueBlock values[kCmolChannelCount];
  int32_t elapsed[kCmolChannelCount];
  int32_t length[kCmolChannelCount];
  // The data collection the channels find their tracks in (the light-set
  // registry's tasks: its light source table's); null: a default one.
  const MotionTable* collection = nullptr;
  uint32_t word = 0;
  uint32_t switches[4];
};

inline TaskCMOL* ConstructTaskCMOL(void* memory) {
  return memory != nullptr ? new (memory) TaskCMOL() : nullptr;
}
void InitCmolChannels(TaskCMOL* task);
// Binds channel k (0..15) to a track key and restarts it at track frame 0
// with a fresh lookup; the start value takes the current value.
void ResetCmolChannel(TaskCMOL* task, uint32_t k, uint32_t groupId, uint32_t subKey, uint32_t code,
                      uint16_t flags);
// The deleting destructor (the frame handler leaves the dispatcher first);
// bit 0 of flags frees the task. The handler's entry reaches the same.
TaskCMOL* DeleteTaskCMOL(TaskCMOL* task, uint32_t flags);
TaskCMOL* DeleteTaskCMOLViaHandler(FrameHandler* handler, uint32_t flags);

void CmolFrameRun(TaskCMOL* task);
// 1 when a key was applied to channel k.
int32_t CmolReadKey(TaskCMOL* task, uint32_t k);
MotionBlock CmolFetchRecord(CmolChannel* channel, const MotionTable* collection);
// One command sub-record at *record (bytes up to end): 1 for a listed code
// (the caller fetches again), 0 for a key or an unlisted code (whose table
// entry comes off *length).
int32_t CmolRunCommand(TaskCMOL* task, const uint8_t** record, int32_t* length, const uint8_t* end,
                       const uint8_t* table, CmolChannel* channel);
void CmolApplyKey(TaskCMOL* task, uint32_t k, const uint8_t* key);
void CmolInterpolateChannel(TaskCMOL* task, uint32_t k);
