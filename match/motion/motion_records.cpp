/*
 * Keeps the playback state of motions: fading weights, channels that move through a motion, poses
 * and blend rules, plus the arithmetic that maps a frame to keys. A channel is given a motion key,
 * AdvanceChannel binds the key to table bytes and moves `position`, and LatchChannelFrame then
 * publishes that position as the `frame` the sampler reads. When a motion ends, FreezeEndedChannel
 * can keep the blended pose and fade it out through a second channel. Motion views point into the
 * record tables and own nothing.
 */
#include "match/motion/motion_records.h"

#include <cmath>
#include <cstring>

#include "engine/math/saturating_truncate.h"
#include "match/events/s4at_event_runner.h"
#include "match/motion/motion_clock.h"

float MotionTimeStep() { return phaseRate; }

// Group weights start at one although the value is zero, unlike EncodeFloatParam, which gives both
// the same number.
void InitFloatParamRecord(FloatParamRecord* record) {
  record->value = kBlendZero;
  for (float& g : record->groupWeight) g = 1.0f;
  record->rate = kBlendZero;
}

void EncodeFloatParam(FloatParamRecord* record, float v) {
  record->value = v;
  for (float& g : record->groupWeight) g = v;
  record->rate = kBlendZero;
}

// Moves only `value`; the group weights stay put. A zero rate means no fade is running, so the
// value is then not even clamped.
void AdvanceFloatParam(FloatParamRecord* record) {
  if (record->rate == kBlendZero) return;
  float v = std::fma(record->rate, FrameTimeScale(), record->value);
  if (v < kBlendZero) v = kBlendZero;
  if (v > kBlendOne) v = kBlendOne;
  record->value = v;
  // Snapping near either end sets the rate to zero, which is what finishes the fade.
  if (record->rate > kBlendZero && v > kNearFullWeight) {
    record->value = kBlendOne;
    record->rate = kBlendZero;
  } else if (record->rate < kBlendZero && v < kByteScale) {
    record->value = kBlendZero;
    record->rate = kBlendZero;
  }
}

// Starts from full weight whatever the record held, with the first step already taken. At a time
// scale of 1, 10 frames give value 0.9 and rate -0.1, and the next advance gives 0.8. A frame
// count that is zero, negative or NaN drops the weight to zero at once.
void StartFloatParamFade(FloatParamRecord* record, float frames) {
  if (!(frames > kBlendZero)) {
    record->value = kBlendZero;
    record->rate = kBlendZero;
    return;
  }
  // Dividing by the time scale cancels the multiplication in AdvanceFloatParam, so at an unchanged
  // scale each advance takes off 1/frames.
  const float s = (kBlendOne / frames) / FrameTimeScale();
  record->value = kBlendOne - s;
  record->rate = -s;
}

// Leaves `motionRef` alone: the view still shows the previous motion until the next look-up binds
// the new key.
void SetMotionLayerMotion(ChannelBlock* channel, uint16_t motionId, uint8_t bank, uint8_t variant,
                          int16_t loopFrame) {
  if (channel == nullptr) return;
  channel->motionId = motionId;
  channel->motionBank = bank;
  channel->motionVariant = variant;
  channel->loopFrame = loopFrame;
  channel->ended = 0;
  channel->position = kBlendZero;
  channel->frame = kBlendZero;
  channel->prevFrame = kMotionLayerStartPrevFrame;
}

// The key is stored even when the look-up fails.
int32_t MotionLayerFindRecord(ChannelBlock* channel, uint16_t motionId, uint8_t bank, uint8_t variant) {
  if (channel == nullptr) return 0;
  channel->motionId = motionId;
  channel->motionBank = bank;
  channel->motionVariant = variant;
  return PackedRecordWalk(gPackedRecordTables, motionId, bank, variant, &channel->motionRef) != 0 ? 1 : 0;
}

void InitFloatBlockA(ChannelBlock* c) {
  c->state = kChannelPlaying;
  c->rootMotion = 0;
  c->position = kBlendZero;
  c->ended = 0;
  c->speed = FrameTimeScale();
  c->pairedSpeed = FrameTimeScale();
  LevelFaderSet(&c->weight, kBlendOne);
  c->frame = kBlendZero;
  c->prevFrame = kCosineFloor;
  c->motionId = 0;
  c->motionBank = 0;
  c->motionVariant = 0;
  c->loopFrame = 0;
  c->frameOffset = kBlendZero;
  c->auxA = 0;
  c->auxB = 0;
  c->defaultFade = kDefaultChannelFade;
  c->fade = 0;
  c->endMark = 0;
  for (float& b : c->basePosition) b = kBlendZero;
  c->baseYaw = kBlendOne;
  c->rootStart = {kBlendZero, kBlendZero, kBlendZero, kBlendZero};
  c->rootDelta = {kBlendZero, kBlendZero, kBlendZero, kBlendZero};
  c->motionRef = PackedRecordView{};
}

void InitFloatBlockC(ChannelBlock* channel) {
  // Must come first, since InitFloatBlockA then raises the weight to one.
  LevelFaderInit(&channel->weight);
  InitFloatBlockA(channel);
}

// Entries are unset through w alone; their x, y and z keep the old numbers.
void ResetMotionPose(PoseBlock* pose) {
  for (int32_t i = 0; i < kPoseEntries; ++i) {
    pose->position[i].w = kResetW;
    pose->rotation[i].w = kResetW;
  }
  pose->count = 0;
  pose->weight.value = kBlendZero;
  for (float& g : pose->weight.groupWeight) g = kBlendOne;
  pose->weight.rate = kBlendZero;
  pose->tail = kBlendZero;
}

void InitFloatBlockB(PoseBlock* pose) {
  for (Vector4& r : pose->rotation) r = {kBlendZero, kBlendZero, kBlendZero, kBlendOne};
  for (Vector4& p : pose->position) p = {kBlendZero, kBlendZero, kBlendZero, kResetW};
  LevelFaderInit(&pose->weight);
  // Replaces the w of one given to the rotations above, so the pose ends with every entry unset.
  ResetMotionPose(pose);
}

void SetMotionPoseCount(PoseBlock* pose, int32_t n) {
  // The count keeps n as given; only the marking below is limited to the array size.
  pose->count = n;
  if (n > kPoseEntries) n = kPoseEntries;
  for (int32_t i = 0; i < n; ++i) {
    pose->position[i].w = kResetW;
    pose->rotation[i].w = kResetW;
  }
}

void SizeBoundPoses(PoseBlock* rest, PoseBlock* blended, PoseBlock* frozen, int32_t n) {
  // Sizing marks all entries unset, so it has to precede the writes below. The rest pose and the
  // frozen rotations stay that way.
  SetMotionPoseCount(blended, n);
  SetMotionPoseCount(frozen, n);
  SetMotionPoseCount(rest, n);
  for (int32_t k = 0; k < n; ++k) {
    blended->rotation[k] = {kBlendOne, kBlendZero, kBlendZero, kBlendZero};
    blended->position[k] = {kBlendZero, kBlendZero, kBlendZero, kBlendOne};
    frozen->position[k] = {kBlendZero, kBlendZero, kBlendZero, kBlendOne};
  }
  for (int32_t k = 1; k < n; ++k) blended->position[k].w = kResetW;
}

void FreezeEndedChannel(ChannelBlock* ended, const PoseBlock* blended, PoseBlock* frozen,
                        ChannelBlock* fadeChannel, int32_t n) {
  CopyMotionPose(frozen, blended, n);
  fadeChannel->state = kChannelFrozenPose;
  // With a fade of 12 and a default of 8 this end fades over 12 frames; the fade is then cleared,
  // so the next one uses 8.
  const uint16_t frames = ended->fade != 0 ? ended->fade : ended->defaultFade;
  ended->fade = 0;
  StartFloatParamFade(&fadeChannel->weight, float(frames));
}

// The weight and tail of the destination are not touched. Copying a pose onto itself only sets its
// count.
void CopyMotionPose(PoseBlock* destination, const PoseBlock* source, int32_t n) {
  if (n < 0) n = 0;
  if (n > kPoseEntries) n = kPoseEntries;
  if (destination != source) {
    std::memmove(destination->position, source->position, sizeof(Vector4) * size_t(n));
    std::memmove(destination->rotation, source->rotation, sizeof(Vector4) * size_t(n));
  }
  destination->count = n;
}

void ResetBlendLayer(BlendLayer* layer) {
  layer->slotA = 0;
  layer->slotB = 0;
  layer->slotOut = kBlendedPoseSlot;
  layer->useLayerWeight = 0;
  layer->disabled = 0;
  LevelFaderSet(&layer->weight, kBlendZero);
}

void InitBlendLayer(BlendLayer* layer) {
  LevelFaderInit(&layer->weight);
  ResetBlendLayer(layer);
}

void LatchChannelFrame(ChannelBlock* channel) {
  // Saves the old frame before it is overwritten; swapped, both fields would hold the new one.
  channel->prevFrame = channel->frame;
  channel->frame = channel->position;
}

void CopyChannelBlock(ChannelBlock* d, const ChannelBlock* s) {
  d->state = s->state;
  d->position = s->position;
  d->ended = s->ended;
  d->speed = s->speed;
  d->weight = s->weight;
  d->frame = s->frame;
  d->prevFrame = s->prevFrame;
  d->motionId = s->motionId;
  d->motionBank = s->motionBank;
  d->motionVariant = s->motionVariant;
  d->loopFrame = s->loopFrame;
  d->frameOffset = s->frameOffset;
  d->auxA = s->auxA;
  d->auxB = s->auxB;
  d->defaultFade = s->defaultFade;
  d->fade = s->fade;
  for (int i = 0; i < 3; ++i) d->basePosition[i] = s->basePosition[i];
  d->baseYaw = s->baseYaw;
  // Both channels now view the same table bytes.
  d->motionRef = s->motionRef;
}

// The inverse of the frame-to-key scaling in KeyPosition: with a factor of 0.5, 31 keys would end
// at frame 60.
float MotionLastFrame(const PackedRecordView& motion) {
  if (motion.entriesEnd == nullptr || motion.entry == nullptr) return kBlendZero;
  const int32_t keys = LoadBE16(motion.entry + 8);
  if (keys <= 1) return kBlendZero;
  return float(keys - 1) / kKeyRateFactor;
}

int32_t AdvanceChannel(ChannelBlock* c, const PackedRecordTables* library) {
  // The layer's own key; the match's tables through the layer's look-up.
  const bool found =
      library == gPackedRecordTables
          ? MotionLayerFindRecord(c, c->motionId, c->motionBank, c->motionVariant) != 0
          : PackedRecordWalk(library, c->motionId, c->motionBank, c->motionVariant, &c->motionRef) != 0;
  // A failed look-up leaves the old view in place, so it is cleared here to keep the previous
  // motion from playing on.
  if (!found) c->motionRef = PackedRecordView{};
  c->ended = 0;
  const float before = c->position;
  // Runs before the binding test, so the position moves on even without a motion.
  c->position = std::fma(c->speed, MotionTimeStep(), c->position);
  if (c->motionRef.entriesEnd == nullptr) return 0;
  const float last = MotionLastFrame(c->motionRef);
  if (!(c->position >= last)) return 0;
  // Requiring a positive last frame keeps fmod from dividing by zero; a one-key motion therefore
  // holds instead of looping.
  if (c->loopFrame >= 0 && last > kBlendZero) {
    // With last 60 and loopFrame 10, position 63 becomes 10 + 3 = 13.
    c->position = float(c->loopFrame) + std::fmod(c->position - last, last);
    c->ended = 1;
    return 1;
  }
  c->position = last;
  // Makes a held motion report its end once. A one-key motion started at 0 is already there and
  // reports none.
  if (before >= last) return 0;  // already holding the last frame
  c->ended = 1;
  return 1;
}

int32_t MotionKeyCount(uint32_t mode, int32_t baseKeys) {
  if (mode == 0) return baseKeys;
  const int32_t b = baseKeys - 1 > 0 ? baseKeys - 1 : 0;
  const float x = float(b) / kKeySamplingInterval[mode & 15];
  const int32_t n = TruncateSaturating(x);
  return n + 1 + ((x - float(n)) >= kKeyFractionThreshold ? 1 : 0);
}

namespace {
float KeyPosition(uint32_t mode, float t) {
  float u = t * kKeyRateFactor;
  if (mode != 0) u = u / kKeySamplingInterval[mode & 15];
  return u;
}
}  // namespace

int32_t MotionKeyIndex(uint32_t mode, float t) { return TruncateSaturating(KeyPosition(mode, t)); }

// Uses the same KeyPosition as MotionKeyIndex, so index and fraction belong to one key pair.
float MotionKeyFraction(uint32_t mode, float t) {
  const float u = KeyPosition(mode, t);
  return u - std::trunc(u);
}

bool FindMotionEventTrack(const ChannelBlock* c, MotionEventTrack* track) {
  PackedRecordView view;
  if (BareRecordWalk(gPackedRecordTables, c->motionId | 0x8000u, c->motionBank, c->motionVariant, &view) == 0)
    return false;
  if (view.payload == nullptr) return false;
  const size_t room = size_t(view.tableEnd - view.payload);
  // The walk trusts no length: the track ends at the table's bytes.
  uint32_t end = LoadBE16(view.entry + 8);
  if (end > room) end = uint32_t(room);
  uint32_t start = LoadBE16(view.entry + 10);
  // Compared with the already shortened end: room 40, stored end 64 and start 50 give 40 for both,
  // leaving no timed events.
  if (start > end) start = end;
  track->data = view.payload;
  track->end = end;
  track->startLength = start;
  return true;
}

// Bytes FF FF 05 read as 255 + 255 + 5 = 515, and exactly 255 needs FF 00. `p` moves past the
// bytes read even on failure, while `out` is then left unwritten.
bool ReadMotionEventNumber(const uint8_t*& p, const uint8_t* end, uint32_t* out) {
  uint32_t v = 0;
  while (p < end) {
    const uint8_t b = *p++;
    v += b;
    if (b != 0xFF) {
      *out = v;
      return true;
    }
  }
  return false;
}
