// The records the motion tasks share: the ramped weight (`FloatParamRecord`),
// the motion channel (`ChannelBlock`), the pose of up to 128 joints
// (`PoseBlock`) and the blend rule (`BlendLayer`), with their initialisers,
// the channel advance and the motion key routines.
//
// Other names of the same records: `MotionLayer` = `ChannelBlock`,
// `PoseBuffer` = `PoseBlock`, `FaderSlot` = `BlendLayer`, `LevelFader` =
// `FloatParamRecord`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/math_types.h"
#include "match/data/packed_record_tables.h"
#include "match/motion/motion_blend_data.h"

inline constexpr int32_t kPoseEntries = 128;
inline constexpr int32_t kJointGroups = 8;

struct FloatParamRecord {
  float value = 0.0f;
  float groupWeight[kJointGroups] = {};
  float rate = 0.0f;
};

// What a channel shows: its motion, or the pose frozen when a motion ended or
// was replaced (kept as a byte; the values are the stored ones).
enum ChannelState : uint8_t {
  kChannelPlaying = 0,
  kChannelFrozenPose = 1,
};

struct ChannelBlock {
  uint8_t state = kChannelPlaying;
  uint8_t rootMotion = 0;  // root translation becomes a per-frame displacement
  float position = 0.0f;   // play position in frames
  int32_t ended = 0;
  float speed = 0.0f;
  float pairedSpeed = 0.0f;
  FloatParamRecord weight;
  float frame = 0.0f;
  float prevFrame = 0.0f;
  uint16_t motionId = 0;
  uint8_t motionBank = 0;
  uint8_t motionVariant = 0;
  int16_t loopFrame = 0;  // -1: the motion holds its last frame
  float frameOffset = 0.0f;
  uint16_t auxA = 0;
  uint16_t auxB = 0;
  uint16_t defaultFade = 0;
  uint16_t fade = 0;
  uint8_t endMark = 0;
  float basePosition[3] = {};
  float baseYaw = 0.0f;
  Vector4 rootStart{0.0f, 0.0f, 0.0f, 0.0f};
  Vector4 rootDelta{0.0f, 0.0f, 0.0f, 0.0f};
  PackedRecordView motionRef;  // the bound motion (none: `entriesEnd` null)
};

struct PoseBlock {
  Vector4 position[kPoseEntries];
  Vector4 rotation[kPoseEntries];
  int32_t count = 0;
  FloatParamRecord weight;
  float tail = 0.0f;
};

// The motion code reads a pose by offset.
static_assert(sizeof(FloatParamRecord) == 40);
static_assert(offsetof(PoseBlock, rotation) == 2048);
static_assert(offsetof(PoseBlock, count) == 4096);
static_assert(offsetof(PoseBlock, weight) == 4100);
static_assert(offsetof(PoseBlock, tail) == 4140);
static_assert(sizeof(PoseBlock) == 4144);

struct BlendLayer {
  uint8_t slotA = 0;  // 0..7 a scratch pose, 255 the blended pose
  uint8_t slotB = 0;
  uint8_t slotOut = 255;
  uint8_t useLayerWeight = 0;
  uint8_t disabled = 0;
  FloatParamRecord weight;
};
inline constexpr uint8_t kBlendedPoseSlot = 255;

// The game-wide pace of motion play positions (`motionTimeStep`) is the
// event runner's `phaseRate` (match/events/s4at_event_runner.h).
float MotionTimeStep();

// An entry counts as set when its w is below kResetW (a NaN does not).
inline bool PoseEntrySet(const Vector4& v) { return v.w < kResetW; }

void InitFloatParamRecord(FloatParamRecord* record);
void EncodeFloatParam(FloatParamRecord* record, float v);
void AdvanceFloatParam(FloatParamRecord* record);
void StartFloatParamFade(FloatParamRecord* record, float frames);
void InitFloatBlockA(ChannelBlock* channel);
// `SetMotionLayerMotion`: the layer's motion (id, bank, variant byte and
// loop word), not ended, played from 0 with no previous frame yet.
void SetMotionLayerMotion(ChannelBlock* channel, uint16_t motionId, uint8_t bank, uint8_t variant,
                          int16_t loopFrame);
// `MotionLayerFindRecord`: stores the key (id, bank, variant byte) and
// looks the motion up in the match's record tables (`gPackedRecordTables`)
// into `motionRef`. 1 when found; 0 when not (or without tables), the
// view then left as it was.
int32_t MotionLayerFindRecord(ChannelBlock* channel, uint16_t motionId, uint8_t bank, uint8_t variant);
void InitFloatBlockC(ChannelBlock* channel);
void InitFloatBlockB(PoseBlock* pose);
void ResetMotionPose(PoseBlock* pose);
void SetMotionPoseCount(PoseBlock* pose, int32_t n);
// A motion task's three poses bound to n joints: each sized to n (blended,
// frozen, then rest); the blended pose's rotations (1, 0, 0, 0), its joint
// 0 at the origin and the others unset; the frozen pose's positions at the
// origin.
void SizeBoundPoses(PoseBlock* rest, PoseBlock* blended, PoseBlock* frozen, int32_t n);
// A channel whose motion just ended hands over: the first n joints of the
// blended pose are frozen into `frozen`, which `fadeChannel` fades out over
// the ended channel's fade (its default fade when none is set; the fade is
// used up).
void FreezeEndedChannel(ChannelBlock* ended, const PoseBlock* blended, PoseBlock* frozen,
                        ChannelBlock* fadeChannel, int32_t n);
// n is limited to 0..128.
void CopyMotionPose(PoseBlock* destination, const PoseBlock* source, int32_t n);
void InitBlendLayer(BlendLayer* layer);
void ResetBlendLayer(BlendLayer* layer);
void LatchChannelFrame(ChannelBlock* channel);
// Every field except rootMotion, pairedSpeed, endMark, rootStart and rootDelta.
void CopyChannelBlock(ChannelBlock* destination, const ChannelBlock* source);

// The last frame of a bound motion: (B - 1) / key-rate factor, B its base
// key count; 0 without a motion.
float MotionLastFrame(const PackedRecordView& motion);
// Binds the channel's motion from the library's block tables, clears
// `ended` and advances `position` by speed x MotionTimeStep. At the last
// frame a looping channel (`loopFrame` >= 0) goes back to `loopFrame` plus
// the overshoot; otherwise it holds the last frame. Answers 1 (and `ended`
// 1) in the step that reached the end, else 0; an unbound motion never ends.
int32_t AdvanceChannel(ChannelBlock* channel, const PackedRecordTables* library);

// Key routines of the sampler (sampling mode S 0..15).
int32_t MotionKeyCount(uint32_t mode, int32_t baseKeys);
int32_t MotionKeyIndex(uint32_t mode, float t);
float MotionKeyFraction(uint32_t mode, float t);

// A motion's event track (the bare-table entry keyed (motionId | 0x8000,
// bank, variant)): the event bytes, their end and the start-events length,
// both bounded by the bytes of the table.
struct MotionEventTrack {
  const uint8_t* data = nullptr;
  uint32_t end = 0;
  uint32_t startLength = 0;
};
inline constexpr uint8_t kFirstUndeliveredEvent = 230;  // types 230..255 are never delivered
bool FindMotionEventTrack(const ChannelBlock* channel, MotionEventTrack* track);
// A number of the event track: every 0xFF adds 255 and continues, the first
// byte below 0xFF adds its value and ends it. False when the bytes end first.
bool ReadMotionEventNumber(const uint8_t*& p, const uint8_t* end, uint32_t* out);
// The timed event records from `p` to `end` (each a time step, a length
// and its bytes, never past `end`) whose time is past `after` and at most
// `upTo`, in order, handed to `deliver`, which answers false to stop the
// walk. True when `deliver` stopped it.
template <class Deliver>
bool WalkTimedEvents(const uint8_t* p, const uint8_t* end, int64_t after, int64_t upTo, Deliver deliver) {
  int64_t time = 0;
  while (p < end) {
    uint32_t delta = 0;
    uint32_t length = 0;
    if (!ReadMotionEventNumber(p, end, &delta) || !ReadMotionEventNumber(p, end, &length)) return false;
    time += delta;
    if (time > upTo) return false;
    if (length > uint32_t(end - p)) length = uint32_t(end - p);
    if (time > after && !deliver(p, int32_t(length))) return true;
    p += length;
  }
  return false;
}
// The timed events of the channel's track whose time is past prevKey + 1
// and at most key + 1.
template <class Deliver>
void ForEachTimedMotionEvent(const ChannelBlock* channel, int32_t prevKey, int32_t key, Deliver deliver) {
  MotionEventTrack track;
  if (!FindMotionEventTrack(channel, &track)) return;
  WalkTimedEvents(track.data + track.startLength, track.data + track.end, int64_t(prevKey) + 1,
                  int64_t(key) + 1, deliver);
}

// The level fader's operations (match/motion/level_fader.cpp), by which the
// motion layers, the pose buffers and the fader slots set, fade and step
// their weights: the same work as the float parameter operations above.
void LevelFaderInit(FloatParamRecord* record);
void LevelFaderSet(FloatParamRecord* record, float v);
void LevelFaderStep(FloatParamRecord* record);
void LevelFaderStartFadeOut(FloatParamRecord* record, float frames);
void ConstructFaderSlot(BlendLayer* layer);
void FaderSlotReset(BlendLayer* layer);
