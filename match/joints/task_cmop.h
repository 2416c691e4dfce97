// The 'CMOP' task: plays byte-coded key streams onto the joint elements of
// the actor's '3MFA' task, four tracks of one stream each (tracks 0 and 3:
// list-A angle and position keys; tracks 1 and 2: list-B byte angle keys).
// A track's cursor counts frames; two cursor units make one stream entry.
// Its mode drives list-A elements 2 and 3 (the eyes) directly, mode 1 with a
// random flip.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/fighter/keyed_tables.h"

class Task3MFA;

inline constexpr int32_t kCmopTrackCount = 4;
// The eye mode (`mode`): none, or an index into kCmopModeTable.
inline constexpr int32_t kCmopNoMode = 0;

class TaskCMOP : public TaskBase {
 public:
  // ConstructTaskCMOP and SetupTaskCMOP: tag 'CMOP', payload the task
  // itself, the set-up values of every field, the '3MFA' task of the list.
  explicit TaskCMOP(TaskBase* anchor);
  // TaskCMOPUpdate.
  void Visit() override;
  // The key setters: (key id, argument bytes, duration) -> bytes consumed.
  virtual int32_t CmopRotationKeyA(int32_t id, const uint8_t* data, int32_t duration);
  virtual int32_t CmopPositionKeyA(int32_t id, const uint8_t* data, int32_t duration);
  virtual int32_t CmopRotationKeyB(int32_t id, const uint8_t* data, int32_t duration);
  // The character command (code 0x3f) with the 'CHAR' task's payload (or
  // null) and the command's bytes: nothing here.
  virtual void CharacterCommand(void* character, const uint8_t* command);

  TaskBase* taskListAnchor;
  Task3MFA* task3MFA = nullptr;
  int32_t streamId[kCmopTrackCount] = {};
  int32_t streamSubA[kCmopTrackCount] = {};
  int32_t streamSubB[kCmopTrackCount] = {};
  float cursor[kCmopTrackCount] = {};
  int32_t runArg[kCmopTrackCount] = {-1, -1, -1, -1};
  int32_t maskLow = -1;
  int32_t maskHigh = -1;
  int32_t mode = kCmopNoMode;
  uint32_t byteKeysEnabled = 1;
  int32_t trackEnabled[kCmopTrackCount] = {1, 1, 1, 1};
  MotionEntryRef cachedRecord[kCmopTrackCount];
  uint32_t evenStepEnabled = 1;
  uint32_t oddStepEnabled = 1;
  float delayTimer[kCmopTrackCount] = {};  // per-track delay in frames
  int32_t wakeFlag[kCmopTrackCount] = {};  // per-track run-once request
};

TaskCMOP* ConstructTaskCMOP(void* memory, TaskBase* anchor);
void SetupTaskCMOP(TaskCMOP* task);
// Starts a stream on a track: track 4 is taken as track 0, track 3 and
// tracks outside 0..4 are ignored, as is a disabled track; then the track's
// stream key = (id, subA, subB), its cursor zero, its `runArg` = runArg, the
// '3MFA' joints back at rest and its cached record none. Nothing for a null
// task.
void CmopParamRun(TaskCMOP* task, int32_t track, int32_t id, int32_t runArg, int32_t subA, int32_t subB);
void TaskCMOPUpdate(TaskCMOP* task);
// The entry of a track's stream: the record looked up afresh when the key
// differs from the cached one; kEnd past the record's entries, kNone
// without a record or data.
MotionBlock FetchKeyStreamEntry(const MotionTable* bank, MotionEntryRef* cacheSlot, int32_t id, int32_t subA,
                                int32_t subB, int32_t entry);
// `SetCmopMode` (= `SetCmopMode`): the mode stored, list-A elements 2
// and 3 retargeted (mode 2 at once).
void SetCmopMode(TaskCMOP* task, int32_t mode);
void UpdateCmopModeFlip(TaskCMOP* task);
