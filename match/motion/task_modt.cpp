#include "match/motion/task_modt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/foundation/action_banks.h"
#include "engine/math/saturating_truncate.h"
#include "match/events/task_s4at.h"
#include "match/fighter/action_request.h"
#include "match/fighter/motion_object.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_data.h"
#include "match/motion/motion_stream.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_moho.h"
#include "match/task_tags.h"
#include "render/display_timing.h"

MotionScriptRunFn gMotionScriptRun = &RunS4atMotionScript;

namespace {

void* PayloadOf(TaskBase* list, uint32_t tag) {
  TaskBase* found = FindTaskByTag(list, tag);
  return found != nullptr ? found->payload : nullptr;
}

}  // namespace

TaskMoDt::TaskMoDt(TaskBase* taskList, const MotionTable* table)
    : TaskBase(kTagMoDt),
      motionBank(table != nullptr ? table : DefaultMotionTable),
      translationBits(kTranslationBitsDefault),
      rotationBits(kRotationBitsDefault),
      narrowBitsB(kNarrowBitsBDefault),
      narrowBitsA(kNarrowBitsADefault) {
  payload = this;
  motionControl = static_cast<TaskMCTL*>(PayloadOf(taskList, kTagMCTL));
  motionHolder = static_cast<TaskMoHo*>(PayloadOf(taskList, kTagMoHo));
  motionSource = PayloadOf(taskList, kTagS4AT);
}

void TaskMoDt::Visit() { StepTaskMoDt(this); }

void TaskMoDt::ResetTaskMoDt() {
  extraSteps = 0;
  skipCount = 0;
  streamWordA = 0;
  lastActionId = 0;
  lastSubState = 0;
  stream = MotionEntryRef{};
  streamMode = 0;
  frameDivider = 0;
  dividerCount = 0;
  holdFlag = 0;
  restart = 1;
  delivery.Restart();
  if (motionBank == nullptr) motionBank = DefaultMotionTable;
}

TaskMoDt* ConstructTaskMoDt(void* storage, TaskBase* taskList, const MotionTable* table) {
  return storage != nullptr ? new (storage) TaskMoDt(taskList, table) : nullptr;
}

TaskMoDt* DestroyTaskMoDt(TaskMoDt* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

TaskBase* TaskMoDt::DeleteMember(uint32_t flags) {
  TaskBase* member = this;
  DestroyTaskMoDt(this, flags);
  return member;
}

const MotionTable* GetMotionBank(const TaskMoDt* task) {
  if (task == nullptr) return DefaultMotionTable;
  return task->motionBank != nullptr ? task->motionBank : DefaultMotionTable;
}

TaskMoDt* GetTaskMoDt(TaskBase* list) { return static_cast<TaskMoDt*>(PayloadOf(list, kTagMoDt)); }

void StepTaskMoDt(TaskMoDt* task) {
  if (task == nullptr || IsMotionPaused(task->motionControl)) return;
  if (task->motionHolder == nullptr) task->motionHolder = static_cast<TaskMoHo*>(PayloadOf(task, kTagMoHo));
  if (task->motionHolder == nullptr) return;
  if (MotionDataStep(task) == -1) return;
  for (int32_t i = 0; i < task->extraSteps; ++i) MotionDataStep(task);
}

namespace {

bool KeyMatches(MotionEntryRef entry, int32_t id, int32_t a, int32_t b) {
  const uint32_t key = MotionEntryKey(entry);
  return int32_t(key >> 16) == id && int32_t((key >> 8) & 0xFF) == a && int32_t(key & 0xFF) == b;
}

bool SameKey(MotionEntryRef entry, const ActionRecord* reference) {
  const uint32_t key = MotionEntryKey(entry);
  return (key >> 16) == reference->id && ((key >> 8) & 0xFF) == reference->keyA &&
         (key & 0xFF) == reference->keyB;
}

void* ScriptTaskOf(TaskMoDt* task) {
  if (task->motionSource == nullptr) task->motionSource = PayloadOf(task, kTagS4AT);
  return task->motionSource;
}

// The 50 Hz path's play: the keys of the frames from the first one not yet
// taken by its joints up to `last` (lastTime: the motion time it is played
// at; a frame before it plays at its own start), in frame order, as pending
// keys (PlayPendingEventBlock). The first frame one of whose keys found its
// joint's slot taken is where the next step starts again; the frames after
// it are played now as well (that joint's slot refuses them too, so its keys
// keep their order), and the stamps keep every key from being taken twice.
// A frame whose header holds event 82 plays as motion frame 1.
void DeliverFrames(TaskMoDt* task, int32_t last, int32_t lastTime, int32_t durationFactor) {
  KeyDelivery& d = task->delivery;
  // Past the motion's end, the walk goes up to its last frame.
  if (task->stream) {
    const int32_t count = MotionEntryFrameCount(task->stream);
    if (count < 1) return;
    last = std::min(last, count - 1);
  }
  last = std::min(last, INT32_MAX - 1);
  int32_t f = d.nextFrame < 0 ? last : std::max(d.nextFrame, last - kMaxCatchUpFrames);
  int32_t firstRefused = -1;
  for (; f <= last; ++f) {
    const MotionBlock b = RecordRangeCheck(task->stream, f);
    if (b.status == MotionBlockStatus::kEnd) break;
    if (b.status != MotionBlockStatus::kFound) continue;
    const uint32_t headerLength = b.length != 0 ? std::min<uint32_t>(b.data[0] & 0x7F, b.length - 1) : 0;
    int32_t frame = (lastTime >> 1) == f ? lastTime : 2 * f;
    if (b.length != 0 && BlockHeaderHasRestartFrameEvent(headerLength, b.data + 1, b.base) != 0) frame = 1;
    d.frame = f;
    d.refused = 0;
    PlayPendingEventBlock(task, b.data, b.length, frame, -1, durationFactor);
    d.frame = -1;
    if (d.refused != 0 && firstRefused < 0) firstRefused = f;
  }
  d.nextFrame = firstRefused >= 0 ? firstRefused : f;
}

// Reduces t into [0, kPeriodTwo) as repeated subtraction does (exact for
// these magnitudes); a NaN stays as it is instead of looping for ever.
float ReduceToPeriod(float t) {
  if (t >= kPeriodTwo) t = std::fmod(t, kPeriodTwo);
  return t;
}

}  // namespace

int32_t MotionDataStep(TaskMoDt* task) {
  if (task == nullptr) return 0;
  task->stepWord = 0;
  TaskMCTL* mc = task->motionControl;
  // The references are written through: a task without an 'MCTL' task (or
  // one without an owner) has nothing to step.
  if (mc == nullptr || mc->actionIdRef == nullptr || mc->framesRef == nullptr) return 0;
  int32_t actionId = *mc->actionIdRef;
  int32_t subState = *mc->subStateRef;
  int32_t param = *mc->paramRef;
  float& time = *mc->framesRef;
  if (actionId == -1) return 0;

  if (task->frameDivider != 0 && task->dividerCount != 0) {
    const int32_t old = task->dividerCount;
    task->dividerCount = old + 1;
    if (old == task->frameDivider - 1) task->dividerCount = 0;
    return 0;
  }
  if (task->dividerCount == 0) task->dividerCount = 1;

  *mc->framesCopyRef = time;
  if (actionId != task->lastActionId || subState != task->lastSubState) {
    task->restart = 1;
    task->delivery.Restart();
  }
  if (time < 1.0f) task->restart = 1;

  if (task->extraSteps < 0 && task->skipCount < -task->extraSteps) {
    ++task->skipCount;
    return 0;
  }
  task->skipCount = 0;
  const int32_t durationFactor = task->extraSteps < 0 ? 1 - task->extraSteps : 1;

  const float step = FrameTimeScale() * phaseRate;
  bool periodStart = false;
  bool fifty = false;
  MotionBlock block;
  float frameTime = time;
  int32_t restarts = 0;
  for (;;) {
    periodStart = false;
    fifty = IsFiftyHertzDisplay();
    const float t = time;
    // A clock sent back (a restarted motion, a script's jump) plays its
    // frames' keys again.
    if (t < task->delivery.lastTime) task->delivery.Restart();
    task->delivery.lastTime = t;
    if (!fifty) {
      if (TruncateSaturating(t) & 1) {
        time = t + 1.0f;
        return 0;
      }
    } else if (ReduceToPeriod(t) <= kPeriodTwo - step - kLookAheadBias) {
      // The next step still lies in this data frame: its header waits for
      // the frame's last step, so that it runs once per frame, also for a
      // frame that a single step reaches (at 25 Hz, every frame).
      periodStart = true;
    }
    block = MotionBlock{};
    MotionBlock scriptBlock;
    frameTime = time;
    const MotionTable* table = GetMotionBank(task);
    if (table != nullptr) {
      if (!task->stream) task->stream = FindMotionEntry(table, actionId, subState, param);
      if (task->stream && !KeyMatches(task->stream, actionId, subState, param))
        task->stream = FindMotionEntry(table, actionId, subState, param);
      if (fifty && task->restart == 0) frameTime = time + step * kPeriodTwo + kLookAheadBias;
      block = RecordRangeCheck(task->stream, TruncateSaturating(frameTime) >> 1);
      scriptBlock = fifty ? RecordRangeCheck(task->stream, TruncateSaturating(time * kHalfRate)) : block;
    }
    if (task->stream && mc->auxWordA != nullptr && SameKey(task->stream, mc->auxWordA))
      DispatchActionEvents(mc->auxWordA, TruncateSaturating(time * kHalfRate), ScriptTaskOf(task));

    time = std::fma(mc->timeScale, step, time);
    if (IsFiftyHertzDisplay()) time = float(TruncateSaturating(time * kSnapScale + kSnapStep)) * kSnapStep;
    if (mc->fourthRef != nullptr) ++*mc->fourthRef;

    if (scriptBlock.status != MotionBlockStatus::kFound || task->holdFlag != 0) break;
    const ScriptHeader header = ReadScriptHeader(scriptBlock.data, scriptBlock.length, task->streamMode == 1);
    if (periodStart || !header.present) break;
    void* script = ScriptTaskOf(task);
    if (script == nullptr || gMotionScriptRun == nullptr) break;
    if (gMotionScriptRun(script, header.length, header.payload, scriptBlock.base, -1, 1) != 0) break;
    task->restart = 1;
    task->stepWord = 1;
    // A script that asked for another action has the next pass play that
    // one's frame, not the old motion's under the new action.
    actionId = *mc->actionIdRef;
    subState = *mc->subStateRef;
    param = *mc->paramRef;
    // A script that keeps asking for a new pass would hold the frame for
    // ever (at speed 0 the clock does not move): the pass repeats at most
    // kMaxScriptRestarts times.
    if (++restarts > kMaxScriptRestarts) {
      if (task->restartLimitLogged == 0) {
        task->restartLimitLogged = 1;
        EngineLog().warn("motion script of action {} asked for more than {} passes in one step", actionId,
                         kMaxScriptRestarts);
      }
      break;
    }
  }

  const int32_t blockFrame = TruncateSaturating(frameTime) >> 1;
  if (block.status != MotionBlockStatus::kFound) {
    // Keys that waited for their joints still go to them, also once the
    // look-ahead has passed the motion's end.
    if (fifty && task->delivery.nextFrame >= 0)
      DeliverFrames(task, blockFrame, TruncateSaturating(frameTime), durationFactor);
    return block.status == MotionBlockStatus::kEnd ? -1 : 0;
  }

  if (fifty && (periodStart || task->restart == 0)) {
    DeliverFrames(task, blockFrame, TruncateSaturating(frameTime), durationFactor);
  } else {
    // At 50 Hz a frame whose keys the pending path has already handed over
    // is not installed again: that would restart its transitions behind the
    // clock.
    int32_t result = 0;
    if (!fifty || blockFrame >= task->delivery.nextFrame)
      result =
          DecodeMotionStep(task, block.data, block.length, TruncateSaturating(frameTime), -1, durationFactor);
    if (fifty) task->delivery.nextFrame = std::max(task->delivery.nextFrame, blockFrame + 1);
    if (fifty && task->restart != 0) {
      const float ahead = frameTime + step * kPeriodTwo + kLookAheadBias;
      DeliverFrames(task, TruncateSaturating(ahead * kHalfRate), TruncateSaturating(ahead), durationFactor);
    }
    if (result != -1) task->restart = 0;
  }
  task->lastActionId = actionId;
  task->lastSubState = subState;
  return 1;
}
