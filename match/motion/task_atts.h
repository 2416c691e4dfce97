// The 'ATTS' task: the record dispatcher of a 'MotS' task. The 'MotS' scan
// hands it each record of its event stream; it routes the first record of
// codes 48, 49, 1, 10 and 28 to the five handlers, which act on the owner's
// current motion layer (the layer command handlers below).
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class TaskMotS;

// The record codes the dispatcher routes, in handler order.
inline constexpr uint8_t kAttsCodeStartMotionByte = 48;
inline constexpr uint8_t kAttsCodeStartMotion = 49;
inline constexpr uint8_t kAttsCodeSetTime = 1;
inline constexpr uint8_t kAttsCodeSetTimeScaled = 10;
inline constexpr uint8_t kAttsCodeFadeOutToEnd = 28;

class TaskATTS : public TaskBase {
 public:
  // ConstructTaskATTS's steps: tag 'ATTS', the payload the object itself.
  explicit TaskATTS(TaskMotS* owner) : TaskBase(kTagATTS), owner(owner) { payload = this; }
  // From cursor, with remaining bytes left in the stream: handles the first
  // record of a routed code (of filterCode only, unless it is -1) and
  // answers 0; answers 1 when the stream ends first (a code of length 0,
  // or remaining used up). A record is only handled when its bytes lie
  // within remaining.
  virtual int32_t ProcessRecordStream(int32_t remaining, const uint8_t* cursor, const uint8_t* lengthTable,
                                      int32_t filterCode);
  // The handlers; their results are not read.
  virtual int32_t OnStartMotionByte(const uint8_t* record);
  virtual int32_t OnStartMotion(uint32_t value);
  virtual int32_t OnSetTime(const uint8_t* record);
  virtual int32_t OnSetTimeScaled(const uint8_t* record);
  virtual int32_t OnFadeOutToEnd(const uint8_t* record);

  TaskMotS* owner;
};

inline TaskATTS* ConstructTaskATTS(void* memory, TaskMotS* owner) {
  return memory != nullptr ? new (memory) TaskATTS(owner) : nullptr;
}
// The deleting destructor: bit 0 of flags frees the object.
TaskATTS* DeleteTaskATTS(TaskATTS* task, uint32_t flags);

// The layer command handlers: each acts on the owner's current layer
// (`eventChannel`) and answers 1; nothing without an owner or with a
// current layer outside the owner's channels.
// Code 48: motion id = record byte 1, keys 0 and 0, from time 0.
int32_t LayerCmdStartMotionByte(TaskATTS* atts, const uint8_t* record);
// Code 49: motion id = the low 16 bits of value.
int32_t LayerCmdStartMotion(TaskATTS* atts, uint32_t value);
// Code 1: time = 2 x record byte 1 (half frames).
int32_t LayerCmdSetTime(TaskATTS* atts, const uint8_t* record);
// Code 10: time = (byte 1 | byte 2 << 8) x the command time scale.
int32_t LayerCmdSetTimeScaled(TaskATTS* atts, const uint8_t* record);
// Code 28: the layer's weight falls to 0 over the time left to the end.
int32_t LayerCmdFadeOutToEnd(TaskATTS* atts, const uint8_t* record);
