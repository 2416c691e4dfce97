/*
 * Steps through a byte stream of variable-length records, picks the first one that has a handler
 * and applies it to one channel of the owning task. The scan advances by the caller's length
 * table, then calls a virtual handler that forwards to a free function. That function looks the
 * channel up through the owner's eventChannel, so the index must be set before the scan. Two
 * commands start a motion through PlayMotSChannelMotion; the others write the channel's time or
 * weight directly.
 */
#include "match/motion/task_atts.h"

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "match/motion/motion_blend_data.h"
#include "match/motion/task_mots.h"

namespace {

// Bytes a routed record's handler reads: the code and its operands.
int32_t AttsRecordBytesRead(uint8_t code) {
  // These sizes follow what the handlers index, since the caller's length table may state fewer
  // bytes for a code.
  switch (code) {
    case kAttsCodeStartMotion:
    case kAttsCodeSetTimeScaled:
      return 3;
    case kAttsCodeStartMotionByte:
    case kAttsCodeSetTime:
      return 2;
    default:
      return 1;
  }
}

// A code added here also needs a case in the switch of ProcessRecordStream, whose default runs the
// fade, and a size in AttsRecordBytesRead, whose default is 1.
bool AttsRoutes(uint8_t code) {
  return code == kAttsCodeStartMotionByte || code == kAttsCodeStartMotion || code == kAttsCodeSetTime ||
         code == kAttsCodeSetTimeScaled || code == kAttsCodeFadeOutToEnd;
}

// A non-null result also proves that atts, its owner and eventChannel are usable; the start
// commands rely on this when they dereference them.
ChannelBlock* AttsCurrentLayer(TaskATTS* atts) {
  if (atts == nullptr || atts->owner == nullptr) return nullptr;
  TaskMotS* owner = atts->owner;
  if (owner->eventChannel < 0 || owner->eventChannel >= kMotsChannels) return nullptr;
  return &owner->channels[owner->eventChannel];
}

void AttsSetLayerTime(ChannelBlock* layer, float t) {
  layer->position = t;
  layer->frame = t;
  layer->prevFrame = kCosineFloor;
}

}  // namespace

int32_t TaskATTS::ProcessRecordStream(int32_t remaining, const uint8_t* cursor, const uint8_t* lengthTable,
                                      int32_t filterCode) {
  if (cursor == nullptr || lengthTable == nullptr) return 1;
  while (remaining > 0) {
    const uint8_t code = cursor[0];
    const int32_t n = lengthTable[code];
    // A zero length would leave the cursor in place and loop forever.
    if (n == 0) return 1;
    const bool wanted = filterCode == -1 || filterCode == int32_t(code);
    if (wanted && AttsRoutes(code)) {
      // A record cut by the end of the stream is not handed on.
      if (n > remaining || AttsRecordBytesRead(code) > remaining) return 1;
      EngineLog().debug(LOGLINE_ATTS_RECORD_LAYER({}, {}), code, owner != nullptr ? owner->eventChannel : -1);
      switch (code) {
        case kAttsCodeStartMotionByte:
          OnStartMotionByte(cursor);
          break;
        case kAttsCodeStartMotion:
          OnStartMotion(uint32_t(cursor[1]) | uint32_t(cursor[2]) << 8);
          break;
        case kAttsCodeSetTime:
          OnSetTime(cursor);
          break;
        case kAttsCodeSetTimeScaled:
          OnSetTimeScaled(cursor);
          break;
        default:
          OnFadeOutToEnd(cursor);
          break;
      }
      // 0 means a record was handed on, not that it had an effect: a handler that finds no layer
      // still leads here.
      return 0;
    }
    // A skipped record longer than the rest makes remaining negative, which ends the loop before
    // another byte is read.
    cursor += n;
    remaining -= n;
  }
  return 1;
}

int32_t TaskATTS::OnStartMotionByte(const uint8_t* record) { return LayerCmdStartMotionByte(this, record); }
int32_t TaskATTS::OnStartMotion(uint32_t value) { return LayerCmdStartMotion(this, value); }
int32_t TaskATTS::OnSetTime(const uint8_t* record) { return LayerCmdSetTime(this, record); }
int32_t TaskATTS::OnSetTimeScaled(const uint8_t* record) { return LayerCmdSetTimeScaled(this, record); }
int32_t TaskATTS::OnFadeOutToEnd(const uint8_t* record) { return LayerCmdFadeOutToEnd(this, record); }

TaskATTS* DeleteTaskATTS(TaskATTS* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

int32_t LayerCmdStartMotionByte(TaskATTS* atts, const uint8_t* record) {
  if (AttsCurrentLayer(atts) == nullptr || record == nullptr) return 1;
  PlayMotSChannelMotion(atts->owner, atts->owner->eventChannel, record[1], 0, 0, kBlendZero);
  return 1;
}

int32_t LayerCmdStartMotion(TaskATTS* atts, uint32_t value) {
  if (AttsCurrentLayer(atts) == nullptr) return 1;
  PlayMotSChannelMotion(atts->owner, atts->owner->eventChannel, value & 0xFFFF, 0, 0, kBlendZero);
  return 1;
}

int32_t LayerCmdSetTime(TaskATTS* atts, const uint8_t* record) {
  ChannelBlock* layer = AttsCurrentLayer(atts);
  if (layer == nullptr || record == nullptr) return 1;
  AttsSetLayerTime(layer, float(2u * record[1]));
  return 1;
}

int32_t LayerCmdSetTimeScaled(TaskATTS* atts, const uint8_t* record) {
  ChannelBlock* layer = AttsCurrentLayer(atts);
  if (layer == nullptr || record == nullptr) return 1;
  const uint32_t value = uint32_t(record[1]) | uint32_t(record[2]) << 8;
  AttsSetLayerTime(layer, float(value) * kLayerCommandTimeScale);
  return 1;
}

int32_t LayerCmdFadeOutToEnd(TaskATTS* atts, const uint8_t*) {
  ChannelBlock* layer = AttsCurrentLayer(atts);
  if (layer == nullptr || layer->motionRef.entriesEnd == nullptr || layer->motionRef.entry == nullptr)
    return 1;
  const int32_t frames = LoadBE16(layer->motionRef.entry + 8);
  // With 32 frames and position 40, r is 2 * 30 - 40 = 20 and the rate -0.05, a drop of 1 over 20
  // units.
  const float r = float(2 * (frames - 2)) - layer->position;
  if (r > kBlendZero) {
    layer->weight.rate = -1.0f / r;
  } else {
    // At or past the end no time is left to fade over, and -1 / r would divide by zero or turn
    // positive, so the weight is cleared at once.
    layer->weight.value = kBlendZero;
    layer->weight.rate = kBlendZero;
  }
  return 1;
}
