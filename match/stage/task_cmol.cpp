/*
 * Plays keyframed tracks on sixteen channels, each giving a position, an orientation, a forward
 * vector and a three-part value. On each pass, a channel with a nonzero group id first reads its
 * track and then blends toward its latest key. Reading picks a record by the channel's frame
 * counter, handles commands at its front and stores the key as the new target. The counter moves
 * two counts per record, which is why jumps double their record number and the fetch halves the
 * counter.
 */
#include "match/stage/task_cmol.h"

#include <cmath>
#include <cstring>

#include "base/blob.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/events/task_fade.h"
#include "match/motion/float_kernels.h"
#include "match/stage/stage_collections.h"
#include "render/display_timing.h"
#include "render/views/depth_range_object.h"

namespace {

constexpr HandlerGroup kCmolHandlerGroup = 10;
constexpr Vector4 kCmolRest{0.0f, 0.0f, 0.0f, 1.0f};

uint32_t CmolDisplayRate() { return gDisplayTiming.frameRate; }

bool CmolFiftyHertz(uint32_t rate) { return rate == 50 || rate == 25; }

// A collection set on the task overrides both defaults; otherwise bit 0 of the channel flags picks
// the second one.
const MotionTable* CmolCollection(const TaskCMOL* task, const CmolChannel* channel) {
  if (task->collection != nullptr) return task->collection;
  return (channel->flags & 1u) != 0 ? gDefaultCollectionB : DefaultMotionTable;
}

// Parameter i of the command at c (i from 2), 0 past the block.
uint32_t CmolParam(const uint8_t* c, const uint8_t* end, int i) { return c + i < end ? c[i] : 0u; }

// Doubles the byte and saturates: 100 gives 200, 127 gives 254, and 128 or more gives 255.
int32_t CmolFadeAlpha(uint32_t p5) { return p5 < 128 ? int32_t(2 * p5) : 255; }

float CmolArcTangent(float y, float x) { return float(std::atan2(double(y), double(x))); }

void CmolTransformBy(Vector4* v, const Matrix4& m) { TransformVectorByTranspose(v, m); }

}  // namespace

TaskCMOL::TaskCMOL() : TaskBase(FourCC("CMOL")), FrameHandler(kCmolHandlerGroup, 1) {
  for (CmolChannel& c : channels) c = CmolChannel{};
  payload = this;
  InitCmolChannels(this);
}

void TaskCMOL::Run() { CmolFrameRun(this); }

// Group id 0 marks a channel as idle, so after this call the frame run does nothing until a
// channel gets a nonzero group.
void InitCmolChannels(TaskCMOL* task) {
  for (int k = 0; k < kCmolChannelCount; ++k) {
    CmolChannel& c = task->channels[k];
    c.groupId = c.subKey = c.code = 0;
    c.frameCounter = 0;
    c.track = MotionEntryRef{};
    c.cachedId = c.cachedKeyMiddle = c.cachedKeyLow = 0;
    c.flags = 0;
    CmolValueBlock& v = task->values[k];
    v.start = v.target = v.current = v.reserved[0] = v.reserved[1] = kCmolRest;
    MatrixIdentity(&task->targetOrientation[k]);
    task->rotation[k] = task->reservedVectors[k] = task->forward[k] = kCmolRest;
    task->targetPosition[k] = task->startPosition[k] = task->currentPosition[k] = kCmolRest;
    task->keyRotation[k] = kCmolRest;
    MatrixIdentity(&task->currentOrientation[k]);
    task->elapsed[k] = 0;
    task->length[k] = 0;
  }
  task->collection = nullptr;
  task->word = 0;
  for (uint32_t& s : task->switches) s = 1;
}

// Points a channel at a new track, from record 0. The current value and orientation are kept as
// the start of the first key, but the position returns to the origin and travels from there. An
// index past the last channel is ignored.
void ResetCmolChannel(TaskCMOL* task, uint32_t k, uint32_t groupId, uint32_t subKey, uint32_t code,
                      uint16_t flags) {
  if (task == nullptr || k >= uint32_t(kCmolChannelCount)) return;
  CmolChannel& c = task->channels[k];
  c.groupId = groupId;
  c.subKey = subKey;
  c.code = code;
  c.flags = flags;
  c.frameCounter = 0;
  c.track = MotionEntryRef{};
  c.lookupDone = 0;
  c.cachedId = c.cachedKeyMiddle = c.cachedKeyLow = 0;
  CmolValueBlock& v = task->values[k];
  v.start = v.current;
  v.target = kCmolRest;
  MatrixIdentity(&task->targetOrientation[k]);
  task->forward[k] = kCmolRest;
  task->currentPosition[k] = kCmolRest;
}

TaskCMOL* DeleteTaskCMOL(TaskCMOL* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

// FrameHandler is one of two bases, so its address can differ from the task's; the cast recovers
// the whole object before the delete.
TaskCMOL* DeleteTaskCMOLViaHandler(FrameHandler* handler, uint32_t flags) {
  return DeleteTaskCMOL(handler != nullptr ? static_cast<TaskCMOL*>(handler) : nullptr, flags);
}

void CmolFrameRun(TaskCMOL* task) {
  if (task == nullptr) return;
  const uint32_t rate = CmolDisplayRate();
  // At 30 or 25 frames a second two passes run per frame, so the channels are still read 60 or 50
  // times a second.
  const int passes = rate == 30 || rate == 25 ? 2 : 1;
  for (int p = 0; p < passes; ++p) {
    for (uint32_t k = 0; k < uint32_t(kCmolChannelCount); ++k) {
      if (task->channels[k].groupId == 0) continue;
      // Reading comes first so that a new key takes its first blend step in the same pass.
      CmolReadKey(task, k);
      CmolInterpolateChannel(task, k);
    }
  }
}

MotionBlock CmolFetchRecord(CmolChannel* c, const MotionTable* collection) {
  // A failed search is remembered in lookupDone, so it is not repeated on every read;
  // ResetCmolChannel allows a new one.
  if (!c->track && c->lookupDone == 0) {
    c->track = FindMotionEntry(collection, int32_t(c->groupId), int32_t(c->subKey), int32_t(c->code));
    c->lookupDone = 1;
  }
  if (c->track) {
    const uint32_t key = MotionEntryKey(c->track);
    // The key packs a 16-bit id and two bytes: 0x00120A03 splits into 18, 10 and 3. When it
    // differs from the cached parts, the entry is looked up again by its own key.
    const uint32_t id = key >> 16, b2 = (key >> 8) & 0xFF, b3 = key & 0xFF;
    if (id != c->cachedId || b2 != c->cachedKeyMiddle || b3 != c->cachedKeyLow) {
      c->track = FindMotionEntry(collection, int32_t(id), int32_t(b2), int32_t(b3));
      if (c->track) {
        c->cachedId = id;
        c->cachedKeyMiddle = b2;
        c->cachedKeyLow = b3;
      } else {
        // Clearing the mark lets the next fetch search again from the channel's own codes.
        c->lookupDone = 0;
      }
    }
  }
  if (!c->track) return MotionBlock{};
  // Two counts share a record: counters 6 and 7 both give record 3.
  return RecordRangeCheck(c->track, c->frameCounter >> 1);
}

int32_t CmolReadKey(TaskCMOL* task, uint32_t k) {
  CmolChannel* c = &task->channels[k];
  const int32_t counter = c->frameCounter;
  if (CmolFiftyHertz(CmolDisplayRate())) {
    // At 50 Hz, five passes must cover six counts. Most odd counts only step the counter, but a
    // count of 5 moves to 6 and goes straight on to read record 3, leaving the counter at 7.
    if ((counter & 1) != 0) {
      c->frameCounter = counter + 1;
      if (counter % 6 != 5) return 0;
    }
  } else if ((counter & 1) != 0) {
    c->frameCounter = counter + 1;
    return 0;
  }
  const uint8_t* record = nullptr;
  const uint8_t* end = nullptr;
  int32_t length = 0;
  for (int32_t commands = 0;; ++commands) {
    const MotionBlock block = CmolFetchRecord(c, CmolCollection(task, c));
    // The counter moves before the command runs, so a jump can overwrite it.
    c->frameCounter += 1;
    if (block.status != MotionBlockStatus::kFound || block.data == nullptr) return 0;
    record = block.data;
    end = block.data + block.length;
    length = int32_t(block.length);
    if (commands >= kCmolMaxCommands) {
      EngineLog().warn("'CMOL' channel {}: more than {} commands in one read", k, kCmolMaxCommands);
      return 0;
    }
    if (CmolRunCommand(task, &record, &length, end, block.base, c) == 0) break;
  }
  if (length <= 0) return 0;
  // A key cut by the end of the record is not read.
  if (end - record < 25) return 0;
  CmolApplyKey(task, k, record);
  return 1;
}

int32_t CmolRunCommand(TaskCMOL* task, const uint8_t** record, int32_t* length, const uint8_t* end,
                       const uint8_t* table, CmolChannel* channel) {
  const uint8_t* c = *record;
  if (c >= end) return 0;
  const uint8_t b = c[0];
  // A clear top bit means the record holds key data here, not a command.
  if ((b & 0x80) == 0) return 0;
  // The low seven bits count the bytes after the first, so 0x83 heads a command of four bytes. The
  // result is clamped to the end of the record.
  const uint8_t* next = c + (b & 0x7F) + 1;
  *record = next < end ? next : end;
  const uint32_t code = CmolParam(c, end, 1);
  auto p = [&](int i) { return CmolParam(c, end, i); };
  switch (code) {
    case 1:
      channel->frameCounter = int32_t(2 * p(2));
      return 1;
    case 10:
      // The record number is stored low byte first: bytes 4 and 1 mean record 260, so the counter
      // becomes 520.
      channel->frameCounter = int32_t(2 * (p(2) + 256 * p(3)));
      return 1;
    case 18:
      if (TaskFADE* fade = GetTaskFADE(GlobalTaskListFirst()))
        StartColourFade(fade, int32_t(p(2)), int32_t(p(3)), int32_t(p(4)), CmolFadeAlpha(p(5)), p(6));
      return 1;
    case 20:
      if (TaskFADE* fade = GetTaskFADE(GlobalTaskListFirst()))
        StartPulseFade(fade, int32_t(p(2)), int32_t(p(3)), int32_t(p(4)), CmolFadeAlpha(p(5)), p(6),
                       int32_t(p(7)), p(8));
      return 1;
    case 122:
      return 1;
    case 136:
      if (OffscreenViewPass* settings = gDepthRangeObject.load()) {
        BindDeviceRenderWordC(settings, p(2) != 0 ? 1u : 0u);
        // Only bit 0 is replaced; the other option bits keep their values.
        settings->optionFlags = (settings->optionFlags & ~1u) | (p(3) != 0 ? 1u : 0u);
        EngineLog().debug("'CMOL' render settings {} {} {}: not kept by this renderer", p(4), p(5),
                          float(p(6)) * kCmolRenderScale);
      }
      return 1;
    case 137:
      EngineLog().debug("'CMOL' renderer entry slot {}: no renderer entry host", p(2));
      return 1;
    case 159:
      task->switches[0] = p(2) != 0 ? 1 : 0;
      task->switches[1] = p(3) != 0 ? 1 : 0;
      task->switches[2] = p(4) != 0 ? 1 : 0;
      task->switches[3] = p(5) != 0 ? 1 : 0;
      return 1;
    // Any other code returns 0 with the record already moved past the command, so the caller reads
    // the key that follows it.
    default:
      *length -= table != nullptr ? int32_t(table[code]) : 0;
      return 0;
  }
}

// Needs 25 readable bytes, which CmolReadKey checks: a length byte, three position floats, three
// 16-bit angles and three 16-bit values, all little-endian.
void CmolApplyKey(TaskCMOL* task, uint32_t k, const uint8_t* key) {
  CmolChannel& c = task->channels[k];
  task->elapsed[k] = 0;
  // A length byte of 9 gives 20 ticks. The shortest key on the first record is cut to one tick, so
  // the blend in the same pass lands on its target at once.
  int32_t len = 2 * (int32_t(key[0]) + 1);
  if (c.frameCounter <= 1 && len == 2) len = 1;
  task->length[k] = len;
  // Starting from the position reached so far avoids a jump when the previous key had not
  // finished.
  task->startPosition[k] = task->currentPosition[k];
  task->targetPosition[k].x = LoadLEFloat(key + 1) * kCmolPositionScale;
  task->targetPosition[k].y = LoadLEFloat(key + 5) * kCmolPositionScale;
  task->targetPosition[k].z = LoadLEFloat(key + 9) * kCmolPositionScale;
  Vector4& r = task->rotation[k];
  // Angles are signed: 0x4000 is a quarter turn and 0xC000 a quarter turn the other way.
  r.x = float(int16_t(LoadLE16(key + 13))) * kCmolAngleScale;
  r.y = float(int16_t(LoadLE16(key + 15))) * kCmolAngleScale;
  r.z = float(int16_t(LoadLE16(key + 17))) * kCmolAngleScale;
  task->keyRotation[k] = r;
  task->forward[k] = r;
  MatrixFromAngles(&task->targetOrientation[k], r);
  // The turn from the current to the target orientation as three angles.
  Vector4 u{1.0f, 0.0f, 0.0f, 0.0f};
  Vector4 v{0.0f, 0.0f, kCmolDirection, 0.0f};
  // Both axes go through the current orientation and back through the transposed target, which
  // undoes a pure rotation. What remains is the difference between the two orientations.
  CmolTransformBy(&u, task->currentOrientation[k]);
  CmolTransformBy(&v, task->currentOrientation[k]);
  Matrix4 back;
  MatrixTranspose(&back, task->targetOrientation[k]);
  CmolTransformBy(&u, back);
  CmolTransformBy(&v, back);
  float a, b;
  // An axis still lying along x gives no direction to measure an angle from, so the turn is taken
  // as none or a half turn by the sign of x.
  if (kCmolAxisLow <= u.y && u.y <= kCmolAxisHigh && kCmolAxisLow <= u.z && u.z <= kCmolAxisHigh) {
    a = 0.0f;
    b = u.x >= 0.0f ? 0.0f : kCmolHalfTurn;
  } else {
    TurnBackAboutXThenY(&u, &v, &a, &b);
  }
  const float cAngle = CmolArcTangent(v.y, -v.z);
  r.x = a;
  r.y = b;
  r.z = a + cAngle;
  FloatKernelP(&r.z);
  CmolValueBlock& value = task->values[k];
  value.start = value.current;
  // Unlike the angles, the values are unsigned: 384 gives 1.5.
  value.target.x = float(LoadLE16(key + 19)) * kCmolValueScale;
  value.target.y = float(LoadLE16(key + 21)) * kCmolValueScale;
  value.target.z = float(LoadLE16(key + 23)) * kCmolValueScale;
}

void CmolInterpolateChannel(TaskCMOL* task, uint32_t k) {
  const uint32_t rate = CmolDisplayRate();
  // Integer division gives 1 at 60 or 50 frames a second and 2 at 30 or 25; a rate of 0 stops the
  // time instead of dividing by zero.
  const int32_t step = rate != 0 ? int32_t(60u / rate) : 0;
  int32_t e = task->elapsed[k] + step;
  task->elapsed[k] = e;
  const int32_t len = task->length[k];
  // A step that passes the end is pulled back onto it, so the exact target is applied once: length
  // 1 with step 2 reaches 2 and becomes 1. Later passes exceed the length and return, which holds
  // the pose.
  if (len <= e && e < len + step) {
    e = len;
    task->elapsed[k] = e;
  }
  if (e > len) return;
  CmolValueBlock& value = task->values[k];
  if (e == len) {
    value.current = value.target;
    task->currentOrientation[k] = task->targetOrientation[k];
    task->forward[k] = {kCmolDirection, 0.0f, 0.0f, 0.0f};
    TransformVectorByTranspose(&task->forward[k], task->currentOrientation[k]);
    task->currentPosition[k] = task->targetPosition[k];
    return;
  }
  // Only reached while e is below len, so len is above 0 here.
  const float t = float(e) / float(len);
  const float s = 1.0f - t;
  Vec4Lerp(&value.current, value.target, value.start, t);
  const Vector4& r = task->rotation[k];
  Vector4& f = task->forward[k];
  // The x angle stays whole while the other terms shrink with s: angles 0.2, 0.6 and 1.0 at s 0.5
  // give 0.2, 0.3 and 0.3.
  f.x = r.x;
  f.y = r.y * s;
  f.z = std::fma(r.z, s, -r.x);
  Matrix4 scratch;
  MatrixFromAngles(&scratch, f);
  SdkMatrixMultiply(&task->currentOrientation[k], scratch, task->targetOrientation[k]);
  // Until here forward served as scratch space for the angles; it is now rebuilt as the x axis
  // turned by the new orientation, so it must follow the multiplication.
  task->forward[k] = {kCmolDirection, 0.0f, 0.0f, 0.0f};
  TransformVectorByTranspose(&task->forward[k], task->currentOrientation[k]);
  Vec4Lerp(&task->currentPosition[k], task->targetPosition[k], task->startPosition[k], t);
}
