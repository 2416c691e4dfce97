/*
 * Plays a camera event from packed big-endian records and turns it into the match camera's view
 * matrix, position and field of view. Starting an event resets the camera, stores the record and
 * runs the opening opcodes. After that RunFrame ticks the event, which reads the key for the
 * current time, runs the opcodes that fell due and sets a new shot; MatchCameraUpdate then moves
 * towards that shot and builds the view. Opcodes steer the framing through shared state: the
 * framed actors, the framing state and two counter tracks that the update reads later in the
 * frame. Stopping an event sets holdTrack, which makes RunFrame return early and keeps the last
 * view until the next start.
 */
#include "match/camera/match_camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "engine/random.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/stage_effect_command.h"
#include "match/camera/match_camera_data.h"
#include "match/events/blur_timing.h"
#include "match/events/task_blur.h"
#include "match/events/task_fade.h"
#include "match/fighter/actor_motion_state.h"
#include "match/fighter/task_myrt.h"
#include "match/flow_statics.h"
#include "match/ik/task_ikte.h"
#include "match/motion/float_kernels.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_records.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_intro.h"
#include "match/task_tags.h"
#include "match/view/managed_object_host.h"
#include "match/view/part_tree_list.h"
#include "render/display_timing.h"

// The camera constructed last: the constructor sets it and the destructor clears it, so code that
// uses it has to allow for null.
MatchCamera* MatchCameraInstance = nullptr;
CameraScriptPorts gCameraScriptPorts;

namespace {

// Serves both as a point at the origin and as a set of zero angles; w is 1 in either use.
constexpr Vector4 kUnit{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kZero = 0.0f;
constexpr float kOne = 1.0f;
// Also used as a plain -1: the time before an event's start, and the z of a backward axis.
constexpr float kCameraCosineFloor = -1.0f;

float FrameStep() { return gDisplayTiming.frameStep; }
bool FiftyHertz() { return gDisplayTiming.frameRate == 50 || gDisplayTiming.frameRate == 25; }

// Corrects by a single kCameraAngleBias, so an angle further out than that stays out of range
// after the call.
float Wrap(float a) {
  if (a > kCameraHalfTurn) return a - kCameraAngleBias;
  if (a < kCameraWrapLow) return a + kCameraAngleBias;
  return a;
}

// The blur of the in-game effects: the 'BLUR' task of the scene task list
// the in-game flow reads, when it has its component.
TaskBLUR* CameraSceneBlurTask() {
  // The blur is timed through the list member itself, idle or running.
  return FindSceneBlurTask();
}

void SetTranslation(Matrix4* m, const Vector4& v) {
  m->at(3, 0) = v.x;
  m->at(3, 1) = v.y;
  m->at(3, 2) = v.z;
  m->at(3, 3) = v.w;
}

// Clears the record as well as holding the track, so no action id, key or time of the ended event
// is left; scriptSource stays as it was.
void StopEvent(MatchCamera* camera) {
  camera->eventRecord = CameraEventRecord{};
  camera->holdTrack = 1;
  camera->doneWord = 1;
  CameraScriptWord = 0;
}

// Leaves start and end to the callers. A total of 0 makes the next LerpByCounter answer the end
// value at once.
void RestartTracks(MatchCamera* camera, int32_t total) {
  for (CameraCounterTrack* t : {&camera->heightTrack, &camera->pitchTrack}) {
    t->count = 0;
    t->total = total;
    t->step = 1;
  }
}

}  // namespace

bool IsCameraMatchMode() { return GameModeWord == 1 || GameModeWord == 6; }

// ---------------------------------------------------------------------------
// Sub-blocks, counters, approach

CameraSubBlock::CameraSubBlock() {
  // ResetCameraSubBlock leaves baseMatrix alone, so it gets its first value here.
  MatrixIdentity(&baseMatrix);
  ResetCameraSubBlock(this);
}

void ResetCameraSubBlock(CameraSubBlock* b) {
  b->position = b->startPosition = b->endPosition = kUnit;
  b->orientation = b->handoverOrientation = b->orientationParams = kUnit;
  b->duration = b->elapsed = kZero;
  MatrixIdentity(&b->matrix);
  MatrixIdentity(&b->endMatrix);
}

// Goes member by member: a field added to CameraSubBlock has to be added here too, or it is lost
// when the pending block becomes the current one.
void CopyCameraSubBlock(CameraSubBlock* d, const CameraSubBlock* s) {
  d->position = s->position;
  d->startPosition = s->startPosition;
  d->endPosition = s->endPosition;
  d->orientation = s->orientation;
  d->handoverOrientation = s->handoverOrientation;
  d->orientationParams = s->orientationParams;
  d->duration = s->duration;
  d->elapsed = s->elapsed;
  d->matrix = s->matrix;
  d->endMatrix = s->endMatrix;
  d->baseMatrix = s->baseMatrix;
}

// Moves the block's clock on and rebuilds its pose from the start values and the progress t, not
// from the previous pose, so errors do not add up over a shot. The block's own matrix is kept
// without the offset b; the product with b goes to a.
void AdvanceCameraTrack(CameraSubBlock* block, const Matrix4& b, Matrix4* a) {
  AdvanceMotionClock(&block->elapsed, kOne);
  float t = block->elapsed / block->duration;
  // A duration of 1 is a cut: t stays 0 until the clock reaches 1, so no in-between pose shows.
  // The negated comparison below also catches the NaN of 0 / 0, which then counts as finished.
  if (block->duration == kOne && t < kOne) {
    t = kZero;
  } else if (!(t < kOne)) {
    t = kOne;
  }
  const Vector4& p = block->orientationParams;
  // The third angle runs from minus the first angle at t = 0 to p.z - p.x at t = 1. With p.x =
  // 0.5, p.z = 0.8 and t = 0.5 it is 0.4 - 0.5 = -0.1. ApplyCameraShot stores p.z as a sum with
  // p.x for this reason.
  Vector4 q{p.x, p.y * t, std::fma(p.z, t, -p.x), block->orientation.w};
  block->orientation = q;
  Matrix4 r;
  MatrixRotationEulerVector(&r, q);
  Matrix4 m;
  SdkMatrixMultiply(&m, r, block->baseMatrix);
  // Once the time is up the exact end matrix replaces the product, so rounding does not carry into
  // the next shot, which takes this matrix as its base.
  if (!(block->duration > block->elapsed)) m = block->endMatrix;
  const Vector4& s0 = block->startPosition;
  const Vector4& s1 = block->endPosition;
  block->position = {std::fma(s1.x - s0.x, t, s0.x), std::fma(s1.y - s0.y, t, s0.y),
                     std::fma(s1.z - s0.z, t, s0.z), s0.w};
  block->matrix = m;
  // Has to follow the copy of m, whose translation row would otherwise overwrite the interpolated
  // position.
  SetTranslation(&block->matrix, block->position);
  SdkMatrixMultiply(a, block->matrix, b);
}

// Answers the progress and then steps the count, so each call uses up one frame of the track. With
// a total of 3 and a step of 1 the calls answer 0.25, 0.5, 0.75 and then 1; with a total of 0 the
// first call answers 1.
float CounterProgress(CameraCounterTrack* track) {
  float p;
  if (track->count < 0) {
    p = kZero;
  } else if (track->count >= track->total) {
    p = kOne;
  } else {
    p = float(track->count + 1) / float(track->total + 1);
  }
  track->progress = p;
  track->count += track->step;
  return p;
}

// Moves the track on as a side effect, so it may be called once per track and frame; a second call
// would double the speed.
float LerpByCounter(CameraCounterTrack* track) {
  const float p = CounterProgress(track);
  return std::fma(p, track->end - track->start, track->start);
}

// Works in two ways, chosen by start. A nonzero start means a counted move: with current 1, target
// 4, rate 1 and framesLeft 3 the calls give 2, 3 and 4, the last by assignment, so it lands
// exactly. A start of zero closes the fraction rate of the remaining gap on each call, or jumps
// when rate is zero.
void ApproachValue(FovApproach* r) {
  if (r->current == r->target) return;
  if (r->start != kZero) {
    r->framesLeft = r->framesLeft - kOne;
    if (r->framesLeft > kZero) {
      r->current = r->current + r->rate;
    } else {
      r->current = r->target;
    }
    return;
  }
  if (r->rate == kZero) {
    r->current = r->target;
  } else {
    r->current = std::fma(r->target - r->current, r->rate, r->current);
  }
}

// ---------------------------------------------------------------------------
// Object

MatchCamera::MatchCamera() {
  // ResetMatchCamera does not touch this field, so without this line SetCameraShot would start its
  // shots at an undefined time.
  shotParameter = kZero;
  // The previous instance goes: the manager removes and deletes it when it
  // holds it.
  if (MatchCameraInstance != nullptr && gCameraManager != nullptr)
    RemoveViewSource(gCameraManager, MatchCameraInstance);
  // Set after the old camera was removed, so that the pointer is never seen on an object the
  // manager is about to delete.
  MatchCameraInstance = this;
  ResetMatchCamera(this);
}

MatchCamera::~MatchCamera() {
  // A newer camera may have taken the pointer already; the test keeps an older one from clearing
  // it.
  if (MatchCameraInstance == this) MatchCameraInstance = nullptr;
}

MatchCamera* ConstructMatchCamera(void* block) {
  // Builds in memory the caller supplies, which must be large enough and aligned for a
  // MatchCamera.
  return block != nullptr ? new (block) MatchCamera() : nullptr;
}

MatchCamera* DeleteMatchCamera(MatchCamera* camera, uint32_t flags) {
  return DeleteHeapObject(camera, flags);
}

// Gives the state each event starts from. It drops a stored offset, the shake and any retarget,
// and releases holdTrack, but leaves doneWord and shotParameter to others.
void ResetMatchCamera(MatchCamera* c) {
  c->resetTimeStep = FrameStep();
  c->keepOnActionChange = 0;
  c->startParameter = 1;
  c->firstKeyPending = 1;
  c->holdTrack = 0;
  c->scriptSource = nullptr;
  c->fovApproach = FovApproach{};
  c->eventRecord = CameraEventRecord{};
  c->framedActors[0] = c->framedActors[1] = 0;
  c->eventWord = 0;
  c->heightTrack = CameraCounterTrack{};
  c->pitchTrack = CameraCounterTrack{};
  // -1 means no framing work is waiting. 0 asks MatchCameraUpdate for one new height target, after
  // which the state is -1 again; 1 has the targets worked out on every update.
  c->framingState = -1;
  c->fovApproach.current = c->fovApproach.target = kOne;
  c->fovApproach.start = kZero;
  MatrixIdentity(&c->viewMatrix);
  c->currentPosition = c->currentOrientation = kUnit;
  ResetCameraSubBlock(&c->currentBlock);
  ResetCameraSubBlock(&c->pendingBlock);
  c->offsetAngles = c->offsetVector = kUnit;
  c->framingBase = 0.0f;
  c->snapFlag = 0;
  c->explicitOffset = 0;
  c->storedOffsetAngles = c->storedOffsetVector = kUnit;
  c->scriptTimeNow = kZero;
  // A previous time of -1 lies before the event, so a first tick at time 0 sees a window that is
  // not empty and goes on to look for events.
  c->scriptTimePrevious = kCameraCosineFloor;
  // Selector n means actor slot n until the order is changed.
  for (int32_t i = 0; i < 9; ++i) c->actorOrder[i] = i;
  c->shakeAmplitude = kZero;
  c->shakeFrames = 0;
  c->clearPairOnDefault = 1;
  c->defaultActors[0] = c->defaultActors[1] = 0;
  c->modeActors[0] = c->modeActors[1] = 0;
}

// Expects eight floats, four angles and then four of position. Call it after StartCameraEvent,
// whose reset clears explicitOffset and puts the camera back on its actor.
void SetStoredCameraOffset(MatchCamera* camera, const float* s) {
  if (camera == nullptr || s == nullptr) return;
  camera->storedOffsetAngles = {s[0], s[1], s[2], s[3]};
  camera->storedOffsetVector = {s[4], s[5], s[6], s[7]};
  camera->explicitOffset = 1;
}

// Keeps the event record, unlike StopMatchCameraEvent, which clears it first.
void StopMatchCamera(MatchCamera* camera) {
  if (camera == nullptr) return;
  camera->holdTrack = 1;
  camera->doneWord = 1;
  CameraScriptWord = 0;
}

void MatchCamera::StopMatchCameraEvent() {
  eventRecord = CameraEventRecord{};
  StopMatchCamera(this);
}

void MatchCamera::SetScriptTimeScaled(float value) { eventRecord.scriptTime = kScriptTimeUnit * value; }

// The first two arguments are ignored. RunFrame counts the frames down before it ticks the event,
// so a shake set by an opcode during the tick still has its full count in that frame's update.
void MatchCamera::SetCameraShake(int32_t, int32_t, int32_t frames, float amplitude) {
  shakeFrames = frames;
  shakeAmplitude = amplitude;
}

// ---------------------------------------------------------------------------
// Events

void MatchCamera::StartCameraEvent(const CameraEventRecord& record, const PackedRecordTables* source,
                                   int32_t actor, int32_t parameter) {
  // The reset comes first because it clears the fields set below. For the same reason record must
  // not refer to this camera's own eventRecord, which would be blank by the time it is copied.
  ResetMatchCamera(this);
  eventRecord = record;
  scriptSource = source != nullptr ? source : gPackedRecordTables.load();
  framedActors[0] = actor;
  framedActors[1] = -1;
  startParameter = parameter;
  keepOnActionChange = 0;
  // The defaults remember the event's own actor, so ReturnCameraToDefault can come back to it in
  // match modes after retargets.
  modeActors[0] = defaultActors[0] = actor;
  modeActors[1] = defaultActors[1] = -1;
  // Runs once the record, source and actors are in place, because the opening opcodes read them. A
  // time opcode in the opening moves the point at which the first tick starts.
  RunCameraEventOpening(this);
  doneWord = 0;
}

namespace {

struct CameraEventTrack {
  const uint8_t* data = nullptr;
  uint32_t total = 0;
  uint32_t opening = 0;
};

// The opcodes lie under the action id with bit 0x8000 set, while GetCameraKeyAtTime finds the keys
// under the plain id. The first opening bytes of the data are the opening run and the rest, up to
// total, is the timed stream.
bool FindCameraEvents(const MatchCamera* c, CameraEventTrack* out) {
  PackedRecordView view;
  if (BareRecordWalk(c->scriptSource, 0x8000u | uint32_t(c->eventRecord.actionId),
                     uint32_t(c->eventRecord.secondKey), uint32_t(c->eventRecord.thirdKey), &view) == 0 ||
      view.payload == nullptr)
    return false;
  const uint32_t room = uint32_t(view.tableEnd - view.payload);
  // The stream is bounded by the table's bytes, whatever its lengths say.
  out->data = view.payload;
  out->total = std::min<uint32_t>(LoadBE16(view.entry + 8), room);
  // Limited by the total already cut to the table: a total of 40 with 32 bytes of room becomes 32,
  // and an opening of 48 then becomes 32 as well.
  out->opening = std::min<uint32_t>(LoadBE16(view.entry + 10), out->total);
  return true;
}

// Walks a run of opcodes, each handed to the handler once; ends at a zero
// length, an undelivered type, the run's end or a time jump (answers 1).
int32_t WalkRun(MatchCamera* c, const uint8_t* p, int32_t remaining, const uint8_t* table, bool* stopped) {
  *stopped = false;
  while (remaining > 0) {
    const uint8_t op = *p;
    // Read before op is tested, so the table needs an entry for every byte value.
    const int32_t len = table[op];
    if (len == 0 || op >= 230) return 1;
    // An opcode longer than the rest of the run is not read.
    if (len > remaining) return 1;
    // OpcodeHandler runs just the opcode at p although it is told the whole remaining length, so
    // the walk below may step over that one opcode.
    if (c->OpcodeHandler(remaining, p, table) == 1) {
      *stopped = true;
      return 1;
    }
    remaining -= len;
    p += len;
  }
  return 0;
}

}  // namespace

// Answers 0 when the run was walked to its end, and 1 when there was nothing to run or the walk
// ended early.
int32_t RunCameraEventOpening(MatchCamera* c) {
  CameraEventTrack track;
  if (!FindCameraEvents(c, &track) || track.opening == 0) return 1;
  bool stopped = false;
  return WalkRun(c, track.data, int32_t(track.opening), LibraryEventLength(c->scriptSource), &stopped);
}

int32_t RunDueCameraEvents(MatchCamera* c) {
  if (c->eventRecord.scriptTime == kZero) c->snapFlag = 1;
  // The window lies between the previous and the current time in event units. When both fall on
  // the same unit nothing can be due and the stream is not looked up.
  const int32_t end = TruncateSaturating(c->scriptTimeNow * kEventTimeScale);
  const int32_t start = TruncateSaturating(std::floor(c->scriptTimePrevious * kEventTimeScale));
  if (end == start) return 0;
  CameraEventTrack track;
  if (!FindCameraEvents(c, &track)) return 0;
  const uint8_t* table = LibraryEventLength(c->scriptSource);
  // Answers false after a time jump, which tells the walk to stop, since the rest of the stream
  // belongs to a time the event has left. Other early ends of a run let the walk go on.
  const auto run = [&](const uint8_t* p, int32_t size) {
    bool stopped = false;
    WalkRun(c, p, size, table, &stopped);
    return !stopped;
  };
  return WalkTimedEvents(track.data + track.opening, track.data + track.total, start, end, run) ? 1 : 0;
}

// Answers 1 with the key filled in, 0 when there is no key track and -1 when the time is past the
// last key; key is left untouched unless the answer is 1.
int32_t GetCameraKeyAtTime(const MatchCamera* c, CameraKey* key, float time) {
  PackedRecordView view;
  if (PackedRecordWalk(c->scriptSource, uint32_t(c->eventRecord.actionId), uint32_t(c->eventRecord.secondKey),
                       uint32_t(c->eventRecord.thirdKey), &view) == 0 ||
      view.payload == nullptr)
    return 0;
  const size_t room = size_t(view.tableEnd - view.payload);
  if (room < 2) return 0;
  uint32_t count = LoadBE16(view.payload);
  // Keys past the table's bytes are not there.
  const size_t fit = room > kCameraKeysAt ? (room - kCameraKeysAt) / kCameraKeyBytes : 0;
  if (count > fit) count = uint32_t(fit);
  int32_t n = TruncateSaturating(time);
  // A key lasts two time units. With 4 keys, time 7.5 truncates to 7 and reads key 3, while time 8
  // is past the end.
  if (int64_t(n) >= 2 * int64_t(count)) return -1;
  // A negative time reads key 0 rather than before the keys.
  if (n < 0) n = 0;
  const uint8_t* k = view.payload + kCameraKeysAt + size_t(n >> 1) * kCameraKeyBytes;
  // A key is 28 bytes of big-endian floats: three angles, the field of view and three coordinates.
  for (int i = 0; i < 3; ++i) key->angles[i] = LoadBEFloat(k + 4 * i);
  key->fieldOfView = LoadBEFloat(k + 12);
  for (int i = 0; i < 3; ++i) key->position[i] = LoadBEFloat(k + 16 + 4 * i);
  return 1;
}

// Answers 1 when a new shot was set, and 0 or less when the current shot goes on. The event's
// clock moves on even when no key was read.
int32_t MatchCamera::TickCameraEvent() {
  if (scriptSource == nullptr) return -1;
  if (kOne > eventRecord.scriptTime) firstKeyPending = 1;
  CameraKey key{};
  int32_t result = 0;
  float t = 0.0f;
  int32_t restarts = 0;
  for (;;) {
    snapFlag = 0;
    snapAhead = 0;
    bool skip = false;
    t = eventRecord.scriptTime;
    if (!FiftyHertz()) {
      const int32_t n = TruncateSaturating(t);
      // Outside the 50 and 25 rates, keys are read on even units only: with a frame step of 1 the
      // ticks at 2 and 4 read a key and the one at 3 just moves the clock. scriptTimePrevious is
      // not changed here, so the next window also covers this frame.
      if ((n & 1) != 0) {
        eventRecord.scriptTime = FrameStep() + t;
        return 0;
      }
    } else {
      float w = t;
      while (w >= kScriptTimeUnit) w = w - kScriptTimeUnit;
      // At the 50 and 25 rates frames do not fall evenly on the units, so the opcodes run only on
      // the first frame of each kScriptTimeUnit span; keys are still read on the others.
      if (!(FrameStep() - kFiftyHertzMargin > w)) skip = true;
    }
    if (firstKeyPending == 0 && FiftyHertz()) t = t + kFiftyHertzKeyOffset;
    scriptTimeNow = t;
    // The key is read before the clock moves and before the opcodes run. A jump repeats the loop
    // and so reads the key again for the new time.
    result = GetCameraKeyAtTime(this, &key, t);
    AdvanceMotionClock(&eventRecord.scriptTime, kOne);
    if (skip || RunDueCameraEvents(this) != 1) break;
    // A time jump restarts the window; one that keeps jumping is a loop.
    if (++restarts > kMaxTickRestarts) {
      EngineLog().warn("match camera: event {} jumped {} times in one tick; stopped", eventRecord.actionId,
                       restarts);
      break;
    }
    // The time before a jump says nothing about the new window, so the window opens again from
    // before the start.
    scriptTimePrevious = kCameraCosineFloor;
    firstKeyPending = 1;
  }
  scriptTimePrevious = scriptTimeNow;
  // A snap reads one time unit ahead. As two units share a key, this reaches the next key from an
  // odd unit only: from 5 it reads key 3, from 4 it still reads key 2.
  if (snapFlag != 0) result = GetCameraKeyAtTime(this, &key, t + kOne);
  if (result < 1) return result;
  SetCameraShot(key);
  firstKeyPending = 0;
  return 1;
}

// Only looks through the run for opcode 123 and executes nothing. The finding is left in
// snapAhead; the return value is 0 either way.
int32_t MatchCamera::ScanForSnapOpcode(int32_t remaining, const uint8_t* p, const uint8_t* table) {
  snapAhead = 0;
  while (remaining > 0) {
    const uint8_t op = *p;
    if (op == 123) snapAhead = 1;
    const int32_t len = table[op];
    if (len == 0) break;
    remaining -= len;
    p += len;
  }
  return 0;
}

void MatchCamera::RunFrame() {
  if (holdTrack != 0) return;
  if (shakeFrames > 0) shakeFrames -= 1;
  Actor* focus = ActorAt(framedActors[0]);
  bool ticked = false;
  // The actor has left the action the event belongs to. The event gets one more tick, since its
  // opcodes can bring in a change that makes the two agree again; if they still differ, it stops.
  if (focus != nullptr && keepOnActionChange == 0 && int32_t(focus->actionId) != eventRecord.actionId) {
    TickCameraEvent();
    if (int32_t(focus->actionId) == eventRecord.actionId) {
      ticked = true;
    } else {
      StopEvent(this);
    }
  }
  if (scriptSource == nullptr) StopEvent(this);
  if (holdTrack != 0) return;
  // The tick above already moved the clock, and a second one would play this frame's event at
  // double speed.
  if (!ticked) TickCameraEvent();
  if (explicitOffset == 0) {
    if (focus == nullptr) {
      // Both offsets are loaded afresh on every frame because MatchCameraUpdate adds the framing
      // height to offsetVector.y; without that the height would pile up.
      offsetAngles = offsetVector = kUnit;
    } else {
      offsetAngles = focus->orientation;
      offsetVector = focus->position;
      if (auto* myrt = static_cast<TaskMYRT*>(GetTaskMYRT(focus))) {
        myrt->MyrtUpdateVector(&offsetVector);
        offsetAngles.y = myrt->MyrtValue();
      }
    }
  } else {
    offsetAngles = storedOffsetAngles;
    offsetVector = storedOffsetVector;
  }
  // Set before the update, which may find the event finished and put the word back to 0; setting
  // it afterwards would undo that.
  CameraScriptWord = 1;
  MatchCameraUpdate();
  viewBlock.viewMatrix = viewMatrix;
  viewBlock.fieldOfView = kFieldOfViewScale * fovApproach.current;
  viewBlock.position = currentPosition;
  CameraDepthRange();
}

void RunObjectScript(int32_t actionId, int32_t secondKey, int32_t thirdKey, const PackedRecordTables* source,
                     int32_t actor, int32_t parameter, int32_t cameraId, int32_t, uint32_t keep) {
  MatchCamera* camera = MatchCameraInstance;
  if (camera == nullptr) return;
  camera->StartCameraEvent(CameraEventRecord{actionId, secondKey, thirdKey, kZero}, source, actor, parameter);
  // Has to follow StartCameraEvent, which sets the field to 0.
  camera->keepOnActionChange = keep;
  if (gCameraManager != nullptr) {
    // Raising the camera and running the manager at once puts the new view in place before the
    // refresh below.
    RaiseViewSource(gCameraManager, cameraId);
    gCameraManager->Run();
  }
  // The stage's view-dependent object: the second part reference.
  RefreshViewDependentObject(&PartReferenceB);
}

// ---------------------------------------------------------------------------
// Opcodes

int32_t MatchCamera::OpcodeHandler(int32_t remaining, const uint8_t* p, const uint8_t* table) {
  const int32_t len = table[*p];
  if (len <= 0 || len > remaining) return 0;
  // Passes len as the remaining length, so the loop in RunCameraOpcodes makes a single round.
  return RunCameraOpcodes(this, len, p, table);
}

// Answers 1 if one of the opcodes set the script time. The remaining opcodes given still run after
// it; it is the callers that stop there.
int32_t RunCameraOpcodes(MatchCamera* c, int32_t remaining, const uint8_t* p, const uint8_t* table) {
  if (c->eventRecord.scriptTime == kZero) c->snapFlag = 1;
  int32_t result = 0;
  const CameraScriptPorts& ports = gCameraScriptPorts;
  while (remaining > 0) {
    const uint8_t op = p[0];
    const int32_t len = table[op];
    // An opcode longer than the bytes given is not read.
    if (len == 0 || len > remaining) return result;
    // An operand beyond the opcode's length reads as 0, so a short form of an opcode gets zeros
    // for what it leaves out.
    auto b = [&](int32_t k) -> uint8_t { return k < len ? p[k] : 0; };
    // Maps 0..127 to even values and the rest to full: 64 gives 128, 127 gives 254 and 128 gives
    // 255.
    auto alpha = [&](uint8_t v) -> uint8_t { return v >= 128 ? 255 : uint8_t(2 * v); };
    switch (op) {
      case kCameraOpScriptTime:
        c->SetScriptTimeScaled(float(b(1)));
        result = 1;
        break;
      case kCameraOpScriptTimeLong:
        // The low byte comes first, unlike the big-endian records: operands 44 and 1 give 44 + 256
        // = 300.
        c->SetScriptTimeScaled(float(uint32_t(b(1)) + 256u * b(2)));
        result = 1;
        break;
      case kCameraOpShake:
        c->shakeFrames = b(1);
        c->shakeAmplitude = float(b(2)) * kShakeAmplitudeUnit;
        break;
      case kCameraOpColourFade:
        if (TaskFADE* fade = GetTaskFADE(GlobalTaskListFirst()))
          StartColourFade(fade, b(1), b(2), b(3), alpha(b(4)), b(5));
        break;
      case kCameraOpPulseFade:
        if (TaskFADE* fade = GetTaskFADE(GlobalTaskListFirst()))
          StartPulseFade(fade, b(1), b(2), b(3), alpha(b(4)), b(5), b(6), b(7));
        break;
      case kCameraOpBlurTiming:
        if (TaskBLUR* blur = CameraSceneBlurTask()) SetBlurTiming(blur, b(1), b(2));
        break;
      case kCameraOpStageEffect:
        // RefreshStageParts: the stage effect command, code and duration.
        RunStageEffectCommand(b(1), b(2));
        break;
      case kCameraOpRetarget:
        RetargetCamera(c, b(1), 0, 0);
        break;
      case kCameraOpRetargetTimed:
        RetargetCamera(c, b(1), b(2), 0);
        break;
      case kCameraOpSnap:
        c->snapFlag = 1;
        break;
      case kCameraOpReturnToDefault:
        ReturnCameraToDefault(c, b(1));
        break;
      case kCameraOpRetargetPair:
        RetargetCameraPair(c, b(1), b(2), 0);
        break;
      case kCameraOpRetargetAtBase:
        RetargetCamera(c, b(1), 0, 1);
        break;
      case kCameraOpRetargetTimedAtBase:
        RetargetCamera(c, b(1), b(2), 1);
        break;
      case kCameraOpRetargetPairAtBase:
        RetargetCameraPair(c, b(1), b(2), 1);
        break;
      case kCameraOpFlowCode:
        if (b(1) < kCameraScreenCodeFirst) {
          if (ports.flowCode != nullptr) ports.flowCode(b(1));
        } else if (b(1) == kCameraFlowCodeResultScreen) {
          if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().ForwardToResultScreen(flow);
        } else if (b(1) == kCameraFlowCodeWinnerScreen) {
          if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().SwitchToWinnerScreen(flow);
        }
        break;
      case kCameraOpIntroPlate:
        // The introduced fighter's info plate: 1 shows its next page, any
        // other code below 100 hides it; nothing outside an introduction.
        if (b(1) < kCameraScreenCodeFirst && CurrentMatchIntro != nullptr)
          SwitchIntroDisplay(CurrentMatchIntro, b(1));
        break;
      default:
        break;
    }
    remaining -= len;
    p += len;
  }
  return result;
}

namespace {

// The selection rules of match modes; false when nothing was chosen.
bool SelectActor(MatchCamera* c, uint32_t selector, bool pair) {
  Actor* base = ActorAt(c->framedActors[0]);
  if (base == nullptr) return false;
  auto both = [c](const Actor* a) { c->modeActors[0] = c->modeActors[1] = a->slotIndex; };
  auto sameSide = [](const Actor* other, const Actor* except) -> Actor* {
    for (int32_t k = 0; k < 9; ++k) {
      Actor* a = ActorAt(k);
      if (a != nullptr && a != except && a->side == other->side) return a;
    }
    return nullptr;
  };
  switch (selector) {
    case kCameraSelectBase:
      c->modeActors[0] = base->slotIndex;
      return true;
    case kCameraSelectTarget: {
      Actor* a = base->targetActor;
      // The opponent stands in for a missing target in a single retarget only; a pair leaves the
      // selection as it was.
      if (a == nullptr && !pair) a = base->opponent;
      if (a == nullptr) return false;
      both(a);
      return true;
    }
    case kCameraSelectPartner: {
      Actor* a = sameSide(base, base);
      if (a == nullptr) return false;
      both(a);
      return true;
    }
    case kCameraSelectTargetPartner: {
      Actor* x = base->targetActor;
      if (x == nullptr) return false;
      Actor* a = sameSide(x, x);
      if (a == nullptr) return false;
      both(a);
      return true;
    }
    case kCameraSelectFirstRole:
      for (int32_t k = 0; k < 9; ++k) {
        Actor* a = ActorAt(k);
        if (a != nullptr && a->roleCode == 1) {
          both(a);
          return true;
        }
      }
      return false;
    case kCameraSelectSlotFirst:
    case kCameraSelectSlotLast: {
      if (pair) return false;
      Actor* a = ActorAt(int32_t(selector - kCameraSelectSlotFirst));
      if (a == nullptr) return false;
      c->modeActors[0] = a->slotIndex;
      return true;
    }
    default:
      return false;
  }
}

// The debug log's line of a retarget: what the camera frames now (the
// rule, or the pair's rules as 16 x first + second).
void LogFraming(const MatchCamera* c, const char* what, uint32_t rule) {
  EngineLog().debug(LOGLINE_MATCH_CAMERA_START
                    "{}" LOGLINE_CAMERA_BY_RULE({}) ", framing actors {} and {} (mode actors {} and {})",
                    what, rule, c->framedActors[0], c->framedActors[1], c->modeActors[0], c->modeActors[1]);
}

// -1 stands for no actor, both for a selector out of range and for an order entry that holds -1.
int32_t OrderOf(const MatchCamera* c, uint32_t selector) {
  return selector < 9 ? c->actorOrder[selector] : -1;
}

}  // namespace

void RetargetCamera(MatchCamera* c, uint32_t selector, int32_t duration, int32_t flag) {
  c->framingState = flag;
  if (IsCameraMatchMode()) {
    if (ActorAt(c->framedActors[0]) == nullptr) return;
    SelectActor(c, selector, false);
    RestartTracks(c, c->eventWord);
    c->eventWord = 2 * duration;
  } else {
    c->framedActors[0] = c->framedActors[1] = OrderOf(c, selector);
    c->eventWord = duration;
    RestartTracks(c, duration);
  }
  // The new move starts from the old target, even if the old move had not reached it.
  c->pitchTrack.start = c->pitchTrack.end;
  c->heightTrack.start = c->heightTrack.end;
  // Only the height target is known here; the pitch target follows in UpdateFramingTargets, once
  // the camera's position for the frame is known.
  if (flag == 1) c->heightTrack.end = c->framingBase;
  LogFraming(c, LOGLINE_CAMERA_RETARGETED_WORDS, selector);
}

void ReturnCameraToDefault(MatchCamera* c, int32_t duration) {
  c->framingState = 0;
  // Outside match modes the -1 stays and UpdateFramingTargets uses the default height; in match
  // modes the event's own actors are put back below.
  if (c->clearPairOnDefault != 0) c->framedActors[0] = c->framedActors[1] = -1;
  // Set before RestartTracks reads it: a duration of 15 gives both tracks a total of 30.
  c->eventWord = 2 * duration;
  c->pitchTrack.start = c->pitchTrack.end;
  c->heightTrack.start = c->heightTrack.end;
  RestartTracks(c, c->eventWord);
  if (IsCameraMatchMode()) {
    c->framedActors[0] = c->modeActors[0] = c->defaultActors[0];
    c->framedActors[1] = c->modeActors[1] = c->defaultActors[1];
  }
  LogFraming(c, LOGLINE_CAMERA_DEFAULT_WORDS, 0);
}

void RetargetCameraPair(MatchCamera* c, uint32_t selectorA, uint32_t selectorB, int32_t flag) {
  c->framingState = flag;
  RestartTracks(c, c->eventWord);
  if (IsCameraMatchMode()) {
    if (ActorAt(c->framedActors[0]) == nullptr) return;
    SelectActor(c, selectorA, true);
    // The second selection writes over part of what the first chose, so the order counts: target
    // and then base leaves the base actor first and its target second.
    SelectActor(c, selectorB, true);
  } else {
    const int32_t a = OrderOf(c, selectorA);
    const int32_t b = OrderOf(c, selectorB);
    c->framedActors[0] = a;
    c->framedActors[1] = b;
    if (a == -1 && b == -1) {
      ReturnCameraToDefault(c, 0);
      return;
    }
    // With one of the two missing, the other is framed alone, and RetargetCamera puts it in both
    // places.
    if (a == -1) {
      RetargetCamera(c, uint32_t(selectorB), 0, flag);
      return;
    }
    if (b == -1) {
      RetargetCamera(c, uint32_t(selectorA), 0, flag);
      return;
    }
  }
  c->eventWord = 0;
  c->pitchTrack.start = c->pitchTrack.end;
  c->heightTrack.start = c->heightTrack.end;
  if (flag == 1) c->heightTrack.end = c->framingBase;
  // A total of 0 makes the pair's framing take effect on the next update instead of easing in.
  RestartTracks(c, 0);
  LogFraming(c, LOGLINE_CAMERA_PAIR_WORDS, selectorA * 16 + selectorB);
}

// ---------------------------------------------------------------------------
// Framing

float FighterFramingHeight(const MatchCamera*, int32_t index) {
  Actor* a = ActorAt(index);
  if (a == nullptr) return kDefaultFramingHeight;
  float h = kDefaultFramingHeight * a->scaleA;
  if (TaskIKTE* ik = GetTaskIKTE(&a->taskRoot)) {
    const float bracket = std::fma(ik->heightTarget / a->scaleB, kIkHeightFactorConst, -kIkHeightFactorConst);
    h = h + bracket;
  }
  return h;
}

void UpdateFramingTargets(MatchCamera* c) {
  int32_t a = c->framedActors[0];
  int32_t b = c->framedActors[1];
  float ha = kZero;
  float hb = kZero;
  if (IsCameraMatchMode()) {
    a = c->modeActors[0];
    b = c->modeActors[1];
    // With a single actor in state 1 the pair is that actor twice, so the midpoint below is its
    // own position.
    if (c->framingState == 1 && b < 0) b = a;
    if (a != -1) ha = FighterFramingHeight(c, a);
    if (b != -1) hb = FighterFramingHeight(c, b);
    if (a == -1 && b == -1) {
      ha = hb = kDefaultFramingHeight;
    } else if (a == -1) {
      ha = hb;
    } else if (b == -1) {
      hb = ha;
    }
  } else if (a == -1) {
    ha = kDefaultFramingHeight;
    if (b == -1) hb = kDefaultFramingHeight;
  } else if (b == -1) {
    hb = kDefaultFramingHeight;
  } else {
    ha = FighterFramingHeight(c, a);
    hb = a == b ? ha : FighterFramingHeight(c, b);
  }
  const float mean = kFramingMeanFactor * (hb + ha);
  if (c->framingState == 0) {
    c->pitchTrack.end = kZero;
    c->framingState = -1;
    // A pair taller than the default lowers the offset by the difference: a mean 5 above the
    // default height gives framingBase - 5.
    c->heightTrack.end = kDefaultFramingHeight + (c->framingBase - mean);
    return;
  }
  if (c->framingState != 1) return;
  c->heightTrack.end = c->framingBase;
  Actor* actorA = a >= 0 ? ActorAt(a) : nullptr;
  Actor* actorB = b >= 0 ? ActorAt(b) : nullptr;
  if (actorA == nullptr || actorB == nullptr) return;
  const Vector4& pa = *actorA->positionSource;
  const Vector4& pb = *actorB->positionSource;
  const Vector3 m{kFramingMeanFactor * (pa.x + pb.x), kZero, kFramingMeanFactor * (pa.z + pb.z)};
  const Vector3 p{c->currentPosition.x, c->currentPosition.y - mean, c->currentPosition.z};
  const float d = DistanceXZ(m, p);
  // With the camera straight above the midpoint there is no usable angle, so the previous pitch
  // target stays.
  if (!(d > kZero)) return;
  const float a1 = std::atan2(p.y - m.y, d);
  const float a2 = std::atan2(p.y - (mean - kDefaultFramingHeight), d);
  // The pitch is the difference of two angles over the same distance. With p.y = 10, d = 10 and a
  // mean 10 above the default, a1 is 45 degrees and a2 is 0, so the target is -45 degrees; with a
  // mean equal to the default it is 0.
  c->pitchTrack.end = a2 - a1;
}

// ---------------------------------------------------------------------------
// Update

void MatchCamera::MatchCameraUpdate() {
  Matrix4 a;
  Matrix4 b;
  MatrixIdentity(&a);
  MatrixIdentity(&b);
  // State 0 is handled before the height is read, so the new target counts in this frame.
  if (framingState == 0) {
    UpdateFramingTargets(this);
    if (snapFlag != 0) heightTrack.count = heightTrack.total = 0;
  }
  offsetVector.y += LerpByCounter(&heightTrack);
  MatrixRotationEulerXYZ(&b, offsetAngles);
  SetTranslation(&b, offsetVector);
  CameraSubBlock& cur = currentBlock;
  if (holdTrack == 0) {
    AdvanceCameraTrack(&cur, b, &a);
    const float limit = cur.duration == kOne ? kCameraCosineDenominator : cur.duration;
    // Hands over to a waiting block when the current shot is done: the new one starts from the
    // pose in which the old one ended.
    if (!(limit > cur.elapsed) && pendingBlock.duration > kZero) {
      pendingBlock.position = pendingBlock.startPosition = cur.endPosition;
      pendingBlock.orientation = pendingBlock.handoverOrientation = cur.orientationParams;
      pendingBlock.matrix = cur.endMatrix;
      // Carries the overrun into the new shot. One frame step comes off because the track is
      // advanced again below: a limit of 4, an elapsed time of 4.5 and a step of 1 give -0.5.
      pendingBlock.elapsed = (cur.elapsed - limit) - FrameStep();
      CopyCameraSubBlock(&cur, &pendingBlock);
      // A duration of 0 marks the pending block as empty; otherwise it would be handed over again.
      pendingBlock.duration = kZero;
      AdvanceCameraTrack(&cur, b, &a);
      if (cur.duration == kOne) {
        heightTrack.count = heightTrack.total = 0;
        pitchTrack.count = pitchTrack.total = 0;
        fovApproach.current = fovApproach.target;
        eventWord = 0;
      }
    }
    ApproachValue(&fovApproach);
  } else {
    SetTranslation(&cur.matrix, cur.position);
    SdkMatrixMultiply(&a, cur.matrix, b);
  }
  currentPosition = cur.position;
  // State 1 is handled after currentPosition is stored, because the pitch target is worked out
  // from this frame's camera position.
  if (framingState == 1) {
    UpdateFramingTargets(this);
    if (snapFlag != 0) pitchTrack.count = pitchTrack.total = 0;
  }
  currentOrientation = cur.orientation;
  if (shakeFrames > 0) {
    for (int col = 0; col < 3; ++col) {
      const float r = RandomFloatScaled();
      // Subtracting the centre lets the shift go both ways. It is applied to the translation row
      // of this frame's matrix only, so the blocks keep the unshaken position.
      a.at(3, col) += (r - kRandomCentre) * kCameraCosineDenominator * shakeAmplitude;
    }
  }
  Matrix4 r;
  MatrixRotationY(&r, kFixedYawTurn);
  SdkMatrixMultiply(&a, r, a);
  MatrixRotationX(&r, LerpByCounter(&pitchTrack));
  SdkMatrixMultiply(&a, r, a);
  FloatKernelM(&a, a);
  Matrix4 cm;
  MatrixRotationEulerXYZ(&cm, Vector4{kZero, kCameraHalfTurn, kZero, kOne});
  SdkMatrixMultiply(&a, a, cm);
  if (shakeFrames > 0) {
    // Drawn one by one because the first draw goes to the third angle; drawing inside the
    // initializer would turn the order round and change the shake for a given random sequence.
    const float r1 = RandomFloatScaled();
    const float r2 = RandomFloatScaled();
    const float r3 = RandomFloatScaled();
    const float s = kShakeRotationScale * shakeAmplitude;
    const Vector4 v{kCameraCosineDenominator * (r3 - kRandomCentre) * s,
                    kShakeWeightSecond * (r2 - kRandomCentre) * s,
                    kShakeWeightThird * (r1 - kRandomCentre) * s, kOne};
    Matrix4 rs;
    MatrixRotationEulerVector(&rs, v);
    SdkMatrixMultiply(&a, a, rs);
  }
  viewMatrix = a;
  if (scriptSource != nullptr) {
    const int32_t n = TruncateSaturating(eventRecord.scriptTime);
    const int32_t h = n >> 1;
    // The clock has already moved past the key just used, so the test goes one key back: a script
    // time of 9 gives h = 4 and tests key 3. Below 4 units it tests key 0.
    const int32_t t = h > 0 ? h - 1 : 0;
    if (IsBelowRecordLimit(scriptSource, uint32_t(eventRecord.actionId), uint32_t(eventRecord.secondKey),
                           uint32_t(eventRecord.thirdKey), t) == 0)
      StopEvent(this);
  }
}

// ---------------------------------------------------------------------------
// Shots

void MatchCamera::SetCameraShot(const CameraKey& key) {
  CameraSubBlock& block = currentBlock;
  block.endPosition = {key.position[0], key.position[1], key.position[2], kOne};
  // Starts from where the camera is now, so a key that arrives during a move bends the path
  // without a jump.
  block.startPosition = block.position;
  const float angles[3] = {Wrap(key.angles[0]), Wrap(key.angles[1]), Wrap(key.angles[2])};
  fovApproach.start = fovApproach.current;
  // Widens the view through the tangent of the half angle, since the width of a view grows with
  // the tangent and not with the angle itself.
  fovApproach.target =
      kCameraCosineDenominator * std::atan(kFovAspect * std::tan(kFovHalf * key.fieldOfView));
  // The clock was advanced before this call, so the first key already sees about one frame step;
  // adding the step to the threshold keeps that key a cut.
  const bool blend = eventRecord.scriptTime > FrameStep() + kCutThreshold;
  // Divided by the frame step, so the blend takes the same time at any rate: half the step gives
  // twice the frames.
  fovApproach.framesLeft = blend ? kFovBlendTime / FrameStep() : kOne;
  if (fovApproach.framesLeft != kZero)
    fovApproach.rate = (fovApproach.target - fovApproach.start) / fovApproach.framesLeft;
  // Keys are two units apart, so a move of duration 4 is aimed anew by the next key before it
  // ends, which smooths the path.
  const int32_t n = blend && snapFlag == 0 ? 4 : 1;
  ApplyCameraShot(&block, angles, n, shotParameter);
  // A snap empties both tracks and sets the field of view directly, so height, pitch and zoom
  // change in the same frame as the shot.
  if (snapFlag != 0) {
    heightTrack.count = heightTrack.total = 0;
    pitchTrack.count = pitchTrack.total = 0;
    fovApproach.current = fovApproach.target;
    eventWord = 0;
  }
}

// Expresses the turn from the block's present matrix to the key's angles as a turn about X, one
// about Y and another about X, which AdvanceCameraTrack can apply in part. It needs block->matrix
// to still hold the current pose.
void ApplyCameraShot(CameraSubBlock* block, const float a[3], int32_t n, float t0) {
  block->elapsed = t0;
  block->duration = float(n);
  MatrixRotationEulerVector(&block->endMatrix, Vector4{a[0], a[1], a[2], kOne});
  // Two axes are followed: u fixes the first two turns and w shows what turn about X is left.
  Vector4 u{kOne, kZero, kZero, kZero};
  Vector4 w{kZero, kZero, kCameraCosineFloor, kZero};
  TransformVectorByTranspose(&u, block->endMatrix);
  TransformVectorByTranspose(&w, block->endMatrix);
  block->baseMatrix = block->matrix;
  Matrix4 t;
  // The transpose of a rotation is its inverse, so this brings both axes into the frame of the
  // current pose.
  MatrixTranspose(&t, block->matrix);
  TransformVectorByTranspose(&u, t);
  TransformVectorByTranspose(&w, t);
  float alpha;
  float beta;
  auto within = [](float v) { return v >= kDegenerateLow && v <= kDegenerateHigh; };
  // The two X axes coincide or point opposite ways, which leaves the first turn undefined. It is
  // set to zero, beta is none or a half turn, and the rest falls to gamma.
  if (within(u.y) && within(u.z)) {
    alpha = kZero;
    beta = u.x < kZero ? kCameraHalfTurn : kZero;
  } else {
    alpha = Wrap(std::atan2(u.y, -u.z));
    Matrix4 x;
    MatrixRotationX(&x, -alpha);
    TransformVectorByTranspose(&u, x);
    TransformVectorByTranspose(&w, x);
    beta = Wrap(std::atan2(-u.z, u.x));
  }
  Matrix4 y;
  MatrixRotationY(&y, -beta);
  TransformVectorByTranspose(&w, y);
  const float gamma = std::atan2(w.y, -w.z);
  // Stored as a sum because AdvanceCameraTrack subtracts alpha again. Wrapping the sum keeps the
  // interpolated angle from going the long way round.
  float c = alpha + gamma;
  if (c > kCameraHalfTurn) c -= kCameraAngleBias;
  if (c <= kCameraWrapLow) c += kCameraAngleBias;
  block->orientationParams = {alpha, beta, c, kOne};
}

// ---------------------------------------------------------------------------
// Depth range

DepthRangeRecord* gDepthRangeRecord = nullptr;

// Fits the near and far depth around the actors in view, as seen through the manager's view matrix
// and not the one just built. With no actor in front of the camera the initial limits stay, moved
// by the margin.
void MatchCamera::CameraDepthRange() {
  DepthRangeRecord* r = gDepthRangeRecord;
  if (r == nullptr || gCameraManager == nullptr || gCameraManager->overrideActive != 0 ||
      r->rangeEnabled == 0)
    return;
  r->rangeVector = kUnit;
  float nearZ = kInitialNearLimit;
  float farZ = kInitialFarLimit;
  for (int32_t k = 0; k < 9; ++k) {
    Actor* a = ActorAt(k);
    if (a == nullptr || a->positionSource == nullptr) continue;
    Vector4 v{a->positionSource->x, a->positionSource->y, a->positionSource->z, kOne};
    TransformVectorByTranspose(&v, gCameraManager->viewMatrix);
    const float z = v.z;
    // Actors behind the camera are left out, as a negative depth would pull the near limit behind
    // it.
    if (z < kZero) continue;
    if (z < nearZ) nearZ = z;
    // Tested apart from the near limit, so a single actor can set both.
    if (z > farZ) farZ = z;
  }
  // Depths are taken at one point of each actor; the margin leaves room for the body around it.
  r->farDepth = farZ + kDepthMargin;
  r->nearDepth = nearZ - kDepthMargin;
  r->viewDepthParameter = gCameraManager->viewValue;
}
