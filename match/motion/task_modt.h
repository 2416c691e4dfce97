// The motion-data task 'MoDt': once per frame it looks the character's
// current action up in its motion table, advances the character's motion
// time and decodes the key stream of the current motion frame into the
// joints of the 'MoHo' task, handing the frame's script header to the
// character's 'S4AT' task on the way.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/fighter/keyed_tables.h"
#include "match/motion/motion_data.h"

class TaskMCTL;
class TaskMoHo;

// What the 50 Hz path has handed to the joints of the motion being played.
// That path plays each frame's block ahead of the clock, into the joints'
// single pending slots; a key whose joint still holds the previous frame's
// key waits, and its frame (with the frames after it) is played again on
// the next step. The stamps make that replay take each key once.
struct KeyDelivery {
  int32_t nextFrame = -1;  // first frame whose keys have not all been taken; -1 = none handed yet
  int32_t frame = -1;      // the frame being played; -1 = plays without stamps (as before)
  uint32_t refused = 0;    // a key of `frame` found its joint's slot taken
  float lastTime = 0.0f;   // motion time of the last pass: a clock that goes back starts over
  int32_t rotationFrame[kMoHoJointCount];     // per joint, the last frame whose rotation key it took
  int32_t translationFrame[kMoHoJointCount];  // and translation key
  KeyDelivery() { Restart(); }
  // Forgets every frame handed over (a new motion, or a clock sent back).
  void Restart() {
    nextFrame = -1;
    frame = -1;
    refused = 0;
    for (int32_t& f : rotationFrame) f = -1;
    for (int32_t& f : translationFrame) f = -1;
  }
};

class TaskMoDt : public TaskBase {
 public:
  // ConstructTaskMoDt: tag 'MoDt', payload the task itself; the 'MCTL',
  // 'MoHo' and 'S4AT' siblings found from taskList (null when absent); the
  // table given, or DefaultMotionTable when null.
  TaskMoDt(TaskBase* taskList, const MotionTable* table);
  // The per-frame work: StepTaskMoDt.
  void Visit() override;
  // ResetTaskMoDt.
  virtual void ResetTaskMoDt();
  // The list's delete goes through DestroyTaskMoDt.
  TaskBase* DeleteMember(uint32_t flags) override;

  // Fields, in their order, with their initial values.
  TaskMCTL* motionControl = nullptr;  // the 'MCTL' payload: the owner and its action words
  TaskMoHo* motionHolder = nullptr;   // the 'MoHo' payload; looked up again while null
  void* motionSource = nullptr;       // `scriptTask`: the 'S4AT' payload; looked up again while null
  int32_t extraSteps = 0;             // `speedSteps`: > 0 further steps a frame, < 0 slow motion
  int32_t skipCount = 0;              // `slowCounter`: calls skipped in slow motion
  const MotionTable* motionBank;      // `motionTable`
  uint32_t streamWordA = 0;
  int32_t lastActionId = 0;
  int32_t lastSubState = 0;    // the second state word at the end of the last completed step
  uint32_t restart = 1;        // `changed`: the next step treats the action as new
  uint32_t stepWord = 0;       // `changedInStep`: set with `restart` by a script re-run
  MotionEntryRef stream;       // `entry`: the motion being played
  uint32_t streamMode = 0;     // `compactFormat`: 1 = bit-packed frames
  uint32_t omitNeckJoint = 0;  // all-joint bit-packed frames carry no neck joint
  int32_t translationBits;     // bit widths of bit-packed frames
  int32_t rotationBits;
  int32_t narrowBitsB;
  int32_t narrowBitsA;
  int32_t frameDivider = 0;         // `period`: the step runs on one call in (frameDivider)
  int32_t dividerCount = 0;         // `periodCounter`
  uint32_t holdFlag = 0;            // `scriptsOff`: headers are not handed to the script task
  uint32_t restartLimitLogged = 0;  // the script re-run limit was reported for this task
  KeyDelivery delivery;             // the 50 Hz path's keys handed to the joints
};

TaskMoDt* ConstructTaskMoDt(void* storage, TaskBase* taskList, const MotionTable* table);
// Deleting destructor (`DestroyTaskMoDt`): bit 0 of flags frees the task.
TaskMoDt* DestroyTaskMoDt(TaskMoDt* task, uint32_t flags);
// `motionBank`, or DefaultMotionTable when it is null (`GetMotionBank`).
const MotionTable* GetMotionBank(const TaskMoDt* task);
// The payload of the 'MoDt' task found from `list` by tag, or null.
TaskMoDt* GetTaskMoDt(TaskBase* list);

// The 'S4AT' task's ScriptRun (payload length, payload, the bank's data
// base, -1, 1): 0 asks the motion-data step to repeat its pass. It is the
// receiver's RunS4atMotionScript (match/events/task_s4at.h) unless a test
// puts another in; while it is null no script runs (as without a script
// task).
using MotionScriptRunFn = int32_t (*)(void* scriptTask, uint32_t length, const uint8_t* payload,
                                      const uint8_t* bankBase, int32_t a, int32_t b);
extern MotionScriptRunFn gMotionScriptRun;

// The per-frame operation: nothing while the motion is paused or without a
// 'MoHo' task; MotionDataStep, and unless it answered -1, `extraSteps` more
// steps.
void StepTaskMoDt(TaskMoDt* task);
// The step proper (`MotionDataStep`): 0 = nothing played this call, -1 =
// the motion has ended, 1 = a block was played.
int32_t MotionDataStep(TaskMoDt* task);
