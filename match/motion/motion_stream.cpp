#include "match/motion/motion_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "match/fighter/motion_object.h"
#include "match/motion/joint_rotation.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"

// ---------------------------------------------------------------------------
// Vector items.

void ReadScaledShortVector(const uint8_t* src, float out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = float(int16_t(LoadLE16(src + 2 * k))) * kFixedStep;
}

void ReadScaledFloatVector(const uint8_t* src, float out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = LoadLEFloat(src + 4 * k) * kFixedStep;
}

namespace {

enum class VectorForm { kNone, kShort, kFloat };

struct VectorLayout {
  VectorForm form;
  uint32_t offset;
};

VectorLayout LayoutOf(uint8_t code) {
  if (code >= 0x50 && code <= 0x5F) return {VectorForm::kFloat, 1};
  if (code >= 0x60 && code <= 0x6F) return {VectorForm::kShort, 1};
  switch (code) {
    case 0x75:
    case 0x7C:
    case 0x7E:
      return {VectorForm::kShort, 2};
    case 0x7A:
    case 0x7D:
    case 0x7F:
      return {VectorForm::kFloat, 2};
    case 0x7B:
      return {VectorForm::kShort, 3};
    default:
      return {VectorForm::kNone, 0};
  }
}

}  // namespace

uint32_t VectorItemExtent(uint8_t code) {
  const VectorLayout layout = LayoutOf(code);
  switch (layout.form) {
    case VectorForm::kShort:
      return layout.offset + 6;
    case VectorForm::kFloat:
      return layout.offset + 12;
    default:
      return 0;
  }
}

bool DecodeVectorItem(const uint8_t* item, uint32_t available, int32_t mirror, float out[3]) {
  if (item == nullptr || available == 0) return false;
  const uint8_t code = item[0];
  const VectorLayout layout = LayoutOf(code);
  if (layout.form == VectorForm::kNone) return true;
  if (VectorItemExtent(code) > available) return false;
  if (layout.form == VectorForm::kShort) {
    ReadScaledShortVector(item + layout.offset, out);
  } else {
    ReadScaledFloatVector(item + layout.offset, out);
  }
  if (code != 0x7B && mirror != 0) out[0] = -out[0];
  return true;
}

bool DecodeEventPosition(const uint8_t* event, uint32_t available, int32_t mirror, Vector4* out) {
  float v[3] = {out->x, out->y, out->z};
  if (!DecodeVectorItem(event, available, mirror, v)) return false;
  out->x = v[0];
  out->y = v[1];
  out->z = v[2];
  return true;
}

// ---------------------------------------------------------------------------
// Rotation keys.

uint32_t JointKeyBytes(uint8_t kind) {
  switch (kind) {
    case kJointCompactY:
      return 1;
    case kJointAboutY:
    case kJointAboutZ:
    case kJointCompactYZ:
      return 2;
    case kJointAboutXY:
    case kJointAboutYZ:
      return 4;
    default:
      return 6;
  }
}

namespace {

// What the mirror writes for a channel: the new channel, the number of
// values written and which of them change sign.
struct MirrorRule {
  int8_t to;
  uint8_t count;
  bool negate[3];
};

constexpr MirrorRule kMirrorRules[21] = {
    {0, 3, {true, false, true}},    {1, 3, {true, false, true}},    {2, 3, {true, false, true}},
    {3, 2, {false, true, false}},   {4, 3, {true, false, true}},    {9, 2, {false, true, false}},
    {10, 3, {true, false, true}},   {11, 2, {true, false, false}},  {12, 2, {false, true, false}},
    {5, 2, {false, true, false}},   {6, 3, {true, false, true}},    {7, 2, {true, false, false}},
    {8, 2, {false, true, false}},   {17, 3, {true, false, true}},   {18, 1, {false, false, false}},
    {19, 3, {true, false, true}},   {20, 1, {false, false, false}}, {13, 3, {true, false, true}},
    {14, 1, {false, false, false}}, {15, 3, {true, false, true}},   {16, 1, {false, false, false}},
};

// The key bytes of one joint in a six-byte buffer: the bytes that exist are
// copied, the rest are 0; the compact kinds carry single bytes that become
// the high bytes of their angles.
void LoadKey(const uint8_t* bytes, uint32_t available, uint8_t kind, uint8_t key[6]) {
  std::memset(key, 0, 6);
  std::memcpy(key, bytes, std::min<uint32_t>(available, 6));
  if (kind == kJointCompactY || kind == kJointCompactYZ) {
    const uint8_t b0 = key[0], b1 = key[1], b2 = key[2];
    const uint8_t rearranged[6] = {0, b0, 0, b1, 0, b2};
    std::memcpy(key, rearranged, 6);
  }
}

// The key's angles as `rotationKey` holds them: (0, 0, 0, 1) with the slots
// of the kind filled.
Vector4 KeyVector(const uint8_t key[6], uint8_t kind) {
  Vector4 k{0.0f, 0.0f, 0.0f, 1.0f};
  const uint32_t v0 = LoadLE16(key), v1 = LoadLE16(key + 2), v2 = LoadLE16(key + 4);
  switch (kind) {
    case kJointAboutY:
    case kJointCompactY:
      k.y = KeySlotFromAngle(v0);
      break;
    case kJointAboutXY:
      k.x = KeySlotFromAngle(v0);
      k.y = KeySlotFromAngle(v1);
      break;
    case kJointAboutZ:
      k.z = KeySlotFromAngle(v0);
      break;
    case kJointAboutYZ:
    case kJointCompactYZ:
      k.y = KeySlotFromAngle(v0);
      k.z = KeySlotFromAngle(v1);
      break;
    default:
      k.x = KeySlotFromAngle(v0);
      k.y = KeySlotFromAngle(v1);
      k.z = KeySlotFromAngle(v2);
      break;
  }
  k.w = 1.0f;
  return k;
}

TaskMoHo* HolderOf(const TaskMoDt* task) { return task != nullptr ? task->motionHolder : nullptr; }

bool ValidJoint(const TaskMoHo* holder, int32_t joint) {
  return holder != nullptr && holder->joints != nullptr && joint >= 0 && joint < holder->jointCount;
}

// Whether a pending-key event may fill the joint's pending rotation (or
// translation) now. Played without stamps, a key fills a free slot only. On
// the motion-data step's 50 Hz path (delivery.frame set) a key is taken once:
// a replayed frame whose key the joint already took passes it over. A key
// that finds the slot taken by the previous frame's key marks its frame as
// refused, so that the frame is played again on the next step; when the
// running transition has already reached its end, the update would hand the
// waiting key over anyway, so that hand-over happens first and the new key
// takes the slot. A slot the update never serves (a joint without a bone, a
// translation that is not running on a joint other than 0) passes the key
// over as before.
bool RotationSlotOpen(TaskMoDt* task, int32_t joint) {
  TaskMoHo* holder = HolderOf(task);
  MoHoJoint& j = holder->joints[joint];
  KeyDelivery& d = task->delivery;
  if (d.frame < 0 || joint >= kMoHoJointCount) return j.pendingRotationDuration == 0.0f;
  if (d.rotationFrame[joint] >= d.frame) return false;
  if (j.pendingRotationDuration != 0.0f) {
    if (JointBoneIndex(holder, joint) == -1) return false;
    if (!(j.rotationPhase >= HandOverLimit(j.rotationDuration))) {
      d.refused = 1;
      return false;
    }
    HandOverJointRotation(holder, joint);
  }
  d.rotationFrame[joint] = d.frame;
  return true;
}

bool TranslationSlotOpen(TaskMoDt* task, int32_t joint) {
  TaskMoHo* holder = HolderOf(task);
  MoHoJoint& j = holder->joints[joint];
  KeyDelivery& d = task->delivery;
  // A NaN timer counts as taken.
  const bool free = j.pendingTranslationDuration == 0.0f;
  if (d.frame < 0 || joint >= kMoHoJointCount) return free;
  if (d.translationFrame[joint] >= d.frame) return false;
  if (!free) {
    const bool served = (joint == 0 || j.translationDuration != 0.0f) && JointBoneIndex(holder, joint) != -1;
    if (!served) return false;
    if (!(j.translationPhase >= HandOverLimit(j.translationDuration))) {
      d.refused = 1;
      return false;
    }
    const TaskMCTL* control = holder->motionControl;
    HandOverJointTranslation(&j, control != nullptr ? control->horizontalScale : 0.0f);
  }
  d.translationFrame[joint] = d.frame;
  return true;
}

// Resolves the joint a key lands in (mirrored when the 'MCTL' task asks)
// and the key bytes for it; false when the key cannot be taken.
bool ResolveKey(TaskMoDt* task, int32_t* joint, const uint8_t* bytes, uint32_t available, uint8_t key[6]) {
  TaskMoHo* holder = HolderOf(task);
  if (!ValidJoint(holder, *joint)) return false;
  LoadKey(bytes, available, holder->joints[*joint].kind, key);
  if (task->motionControl != nullptr && task->motionControl->mirrorWord != 0) {
    *joint = MirrorChannelKey(*joint, key, key, holder->skeletonMode);
    if (!ValidJoint(holder, *joint)) return false;
  }
  // The key must lie inside the bytes given (a compact kind reads fewer).
  return JointKeyBytes(holder->joints[*joint].kind) <= available;
}

}  // namespace

int32_t MirrorChannelKey(int32_t channel, const uint8_t* in, uint8_t* out, int32_t figureKind) {
  if (channel < 0 || channel > 20) return channel;
  MirrorRule rule = kMirrorRules[channel];
  if ((channel == 15 || channel == 19) && figureKind == 3) rule = {rule.to, 2, {false, true, false}};
  uint16_t values[3] = {LoadLE16(in), LoadLE16(in + 2), LoadLE16(in + 4)};
  for (int i = 0; i < rule.count; ++i) {
    const uint16_t v = rule.negate[i] ? uint16_t(0u - values[i]) : values[i];
    StoreLE16(out + 2 * i, v);
  }
  return rule.to;
}

uint32_t ReadJointRotationKey(TaskMoDt* task, int32_t jointIndex, const uint8_t* keyBytes, uint32_t available,
                              int32_t frames) {
  uint8_t key[6];
  if (task == nullptr || !ResolveKey(task, &jointIndex, keyBytes, available, key)) return 0;
  MoHoJoint& j = HolderOf(task)->joints[jointIndex];
  if (frames != 0 && RotationSlotOpen(task, jointIndex)) {
    j.pendingRotationDuration = float(int16_t(frames & 0xFFFF));
    j.pendingRotationKey = KeyVector(key, j.kind);
  }
  return JointKeyBytes(j.kind);
}

namespace {

// The joints a 60 Hz step gave new keys, for its debug line: bit j = joint j.
struct StepKeys {
  bool open = false;
  uint32_t rotation = 0;
  uint32_t translation = 0;
};
thread_local StepKeys tStepKeys;

void NoteKey(uint32_t* mask, int32_t joint) {
  if (tStepKeys.open && joint >= 0 && joint < 32) *mask |= 1u << joint;
}

std::string JointList(uint32_t mask) {
  std::string out;
  for (int32_t j = 0; j < 32; ++j)
    if ((mask & (1u << j)) != 0) out += (out.empty() ? "" : " ") + std::to_string(j);
  return out.empty() ? "none" : out;
}

}  // namespace

uint32_t ApplyJointRotationKey(TaskMoDt* task, int32_t joint, const uint8_t* key, uint32_t available,
                               int32_t duration) {
  uint8_t bytes[6];
  if (task == nullptr || !ResolveKey(task, &joint, key, available, bytes)) return 0;
  NoteKey(&tStepKeys.rotation, joint);
  MoHoJoint& j = HolderOf(task)->joints[joint];
  j.rotationKey = KeyVector(bytes, j.kind);
  j.pendingRotationDuration = 0.0f;
  j.rotationPhase = 0.0f;
  j.rotationDuration = float(int16_t(duration & 0xFFFF));
  PrepareJointRotationKey(&j);
  return JointKeyBytes(j.kind);
}

// ---------------------------------------------------------------------------
// Durations and translation keys.

namespace {

// Base of a key: 2(n + 1), or 2 x fixedCount when that is not -1; 1 in place
// of 2 at motion frames 0 and 1 (unsigned).
int32_t KeyBase(int32_t n, int32_t fixedCount, int32_t motionFrame, bool useFixed) {
  int32_t base = useFixed && fixedCount != -1 ? 2 * fixedCount : 2 * (n + 1);
  if (uint32_t(motionFrame) <= 1 && base == 2) base = 1;
  return base;
}

// The root's new translation transition, taken at once.
void StartRootTranslation(TaskMoDt* task, const Vector4& target, int32_t duration) {
  TaskMoHo* holder = HolderOf(task);
  MoHoJoint& j = holder->joints[0];
  j.translationPrevious = j.translationCurrent;
  j.translationPrevious.w = 1.0f;
  j.pendingTranslationTarget = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  j.pendingTranslationDuration = 0.0f;
  j.translationPhase = 0.0f;
  j.translationTarget = Vector4{target.x, target.y, target.z, 1.0f};
  j.translationDuration = float(duration);
  StartJointTranslation(&j, task->motionControl != nullptr ? task->motionControl->horizontalScale : 0.0f);
  NoteKey(&tStepKeys.translation, 0);
}

// A joint's translation relative to its rest position, taken at once.
void StartJointTranslationKey(MoHoJoint* j, const Vector4& target, int32_t duration) {
  j->translationPrevious = j->translationCurrent;
  j->translationPrevious.w = 1.0f;
  j->pendingTranslationTarget = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  j->pendingTranslationDuration = 0.0f;
  j->translationPhase = 0.0f;
  j->translationTarget = target;
  j->translationDuration = float(duration);
}

bool HasHolder(const TaskMoDt* task) {
  const TaskMoHo* holder = HolderOf(task);
  return holder != nullptr && holder->joints != nullptr && holder->jointCount > 0;
}

// The rotation keys of the joints of `mask`, lowest first, from data[at]:
// the position after them, or -1 where one does not fit.
template <typename KeyFn>
int64_t MaskedJointKeys(const uint8_t* data, uint32_t length, uint32_t at, uint32_t mask, KeyFn readKey) {
  for (int32_t joint = 0; joint < 24; ++joint) {
    if ((mask & (1u << joint)) == 0) continue;
    if (at > length) return -1;
    const uint32_t used = readKey(joint, data + at, length - at);
    if (used == 0) return -1;
    at += used;
  }
  return at;
}

// Every joint the holder has, as a key mask (24 at the most).
uint32_t HolderJointMask(const TaskMoHo* holder) { return (1u << std::min(holder->jointCount, 24)) - 1; }

// The 24-bit joint mask the last three bytes of a `head`-byte item hold.
uint32_t HeadJointMask(const uint8_t* item, uint32_t head) {
  return uint32_t(item[head - 3]) | uint32_t(item[head - 2]) << 8 | uint32_t(item[head - 1]) << 16;
}

// The length of the skipped item 0x74 (its two optional parts), or 0 when
// it does not fit in `left` bytes.
uint32_t SkippedItemSize(const uint8_t* item, uint32_t left) {
  if (left < 2) return 0;
  uint32_t size = 2;
  if (item[1] != 0) size += 2;
  if (left < size + 1) return 0;
  const uint8_t second = item[size];
  size += 1;
  if (second != 0) size += 4;
  return left < size ? 0 : size;
}

bool MirrorOf(TaskMoDt* task) {
  TaskMCTL* control = task->motionControl;
  const int32_t flag = control->actor != nullptr ? int32_t(control->actor->requestFlag) : 0;
  control->mirrorWord = flag;
  return flag != 0;
}

// One byte-coded opcode at data[pos]: the position after it, or -1 when the
// step's decoding ends here (an end byte, an item that does not fit, a
// joint the holder lacks).
int64_t DecodeOpcode(TaskMoDt* task, const uint8_t* data, uint32_t length, uint32_t pos, bool mirror,
                     Vector4* keyBuffer, int32_t motionFrame, int32_t fixedCount, int32_t slowFactor) {
  TaskMoHo* holder = HolderOf(task);
  const uint8_t* op = data + pos;
  const uint32_t left = length - pos;
  const uint8_t code = op[0];
  const int32_t divider = task->frameDivider + 1;
  auto need = [&](uint32_t bytes) { return bytes <= left; };
  auto readVector = [&](const uint8_t* item, uint32_t available) {
    float v[3] = {keyBuffer->x, keyBuffer->y, keyBuffer->z};
    if (!DecodeVectorItem(item, available, mirror ? 1 : 0, v)) return false;
    keyBuffer->x = v[0];
    keyBuffer->y = v[1];
    keyBuffer->z = v[2];
    return true;
  };
  // The keys of a pose: every joint of the mask in increasing order.
  auto poseKeys = [&](uint32_t at, uint32_t mask, int32_t duration) {
    return MaskedJointKeys(data, length, at, mask,
                           [&](int32_t joint, const uint8_t* key, uint32_t available) {
                             return ApplyJointRotationKey(task, joint, key, available, duration);
                           });
  };
  const uint32_t allJoints = HolderJointMask(holder);

  if (code == 0x7E || code == 0x7F) {
    const uint32_t size = code == 0x7E ? 8 : 14;
    if (!need(size) || !readVector(op, left)) return -1;
    const int32_t duration = KeyBase(op[1], fixedCount, motionFrame, false) * slowFactor * divider;
    StartRootTranslation(task, *keyBuffer, duration);
    return pos + size;
  }
  if (code == 0x7B || code == 0x76) {
    const uint32_t size = code == 0x7B ? 9 : 7;
    if (!need(size)) return -1;
    const int32_t joint = op[1];
    // A joint the holder lacks is skipped with the opcode's full length.
    if (joint >= holder->jointCount) return pos + size;
    if (code == 0x7B && !readVector(op, left)) return -1;
    MoHoJoint& j = holder->joints[joint];
    keyBuffer->x = keyBuffer->x + j.restMatrix.at(3, 0);
    keyBuffer->y = keyBuffer->y + j.restMatrix.at(3, 1);
    keyBuffer->z = keyBuffer->z + j.restMatrix.at(3, 2);
    const int32_t duration = KeyBase(op[2], fixedCount, motionFrame, false) * divider;
    StartJointTranslationKey(&j, *keyBuffer, duration);
    NoteKey(&tStepKeys.translation, joint);
    return pos + size;
  }
  if (code == 0x7D || code == 0x7C || (code >= 0x60 && code <= 0x6F)) {
    const bool counted = code == 0x7D || code == 0x7C;
    const uint32_t head = code == 0x7D ? 14 : code == 0x7C ? 8 : 7;
    if (!need(head) || !readVector(op, left)) return -1;
    const int32_t n = counted ? op[1] : code - 0x60;
    // The root translation and the pose keys of one opcode share a duration.
    const int32_t duration = KeyBase(n, fixedCount, motionFrame, true) * slowFactor * divider;
    StartRootTranslation(task, *keyBuffer, duration);
    return poseKeys(pos + head, allJoints, duration);
  }
  if (code == 0x7A || code == 0x75 || (code >= 0x50 && code <= 0x5F)) {
    const bool counted = code == 0x7A || code == 0x75;
    const uint32_t head = code == 0x7A ? 17 : code == 0x75 ? 11 : 16;
    if (!need(head) || !readVector(op, left)) return -1;
    const int32_t n = counted ? op[1] : code - 0x50;
    const uint32_t mask = HeadJointMask(op, head);
    if ((mask & ~allJoints) != 0) return -1;
    const int32_t duration = KeyBase(n, fixedCount, motionFrame, true) * slowFactor * divider;
    StartRootTranslation(task, *keyBuffer, duration);
    return poseKeys(pos + head, mask, duration);
  }
  if (code == 0x74) {
    const uint32_t size = SkippedItemSize(op, left);
    if (size == 0) return -1;
    return pos + size;
  }
  if (code >= 0x80) return -1;
  // A single joint's rotation key; a joint number the holder lacks (21 ..
  // 0x4F and the unnamed codes) has no kind to read its key by.
  if (code >= holder->jointCount || !need(2)) return -1;
  const int32_t duration = KeyBase(op[1], fixedCount, motionFrame, true) * slowFactor * divider;
  const uint32_t used = ApplyJointRotationKey(task, code, op + 2, left - 2, duration);
  if (used == 0) return -1;
  return pos + 2 + used;
}

}  // namespace

int32_t DecodeMotionStep(TaskMoDt* task, const uint8_t* data, uint32_t length, int32_t motionFrame,
                         int32_t fixedCount, int32_t slowFactor) {
  if (task == nullptr || data == nullptr || length == 0 || task->motionControl == nullptr || !HasHolder(task))
    return -1;
  const uint8_t b = data[0];
  uint32_t skip = 0;
  if (task->streamMode == 1 && b <= 0x1F) skip = uint32_t(b) + 2;
  if (task->streamMode != 1 && (b & 0x80) != 0) skip = uint32_t(b & 0x7F) + 1;
  if (skip >= length) return -1;
  data += skip;
  length -= skip;
  const bool mirror = MirrorOf(task);
  Vector4 keyBuffer{0.0f, 0.0f, 0.0f, 1.0f};
  tStepKeys = StepKeys{true, 0, 0};
  uint32_t pos = 0;
  while (pos < length - 1) {
    if (task->streamMode == 1) {
      const uint32_t next =
          DecodeBitPackedFrame(task, data, length, pos, mirror ? 1 : 0, motionFrame, fixedCount, slowFactor);
      // An end byte or a byte that is no frame makes no progress: the
      // step's frames end there.
      if (next == pos) break;
      pos = next;
    } else {
      const int64_t next =
          DecodeOpcode(task, data, length, pos, mirror, &keyBuffer, motionFrame, fixedCount, slowFactor);
      if (next < 0) break;
      pos = uint32_t(next);
    }
  }
  const StepKeys keys = tStepKeys;
  tStepKeys = StepKeys{};
  const MotionObject* actor = task->motionControl->actor;
  EngineLog().debug(LOGLINE_MOTION_DATA_ACTION "{}" LOGLINE_FRAME_NOTE "{}{}" LOGLINE_MOTION_DATA_ROTATIONS
                                               "{}" LOGLINE_MOTION_DATA_TRANSLATIONS "{}",
                    actor != nullptr ? int32_t(actor->actionId) : -1, motionFrame, mirror ? ", mirrored" : "",
                    JointList(keys.rotation), JointList(keys.translation));
  return 0;
}

// ---------------------------------------------------------------------------
// Bit-packed frames.

namespace {

class BitReader {
 public:
  BitReader(const uint8_t* data, uint32_t length, uint32_t start, uint32_t bitPos)
      : data_(data), length_(length), bit_(uint64_t(start) * 8 + bitPos) {}
  // A field of k bits (k <= 17): a 24-bit window from its byte, shifted.
  uint32_t Read(int32_t k) {
    const uint64_t byte = bit_ >> 3;
    uint32_t window = 0;
    for (int i = 0; i < 3; ++i)
      if (byte + i < length_) window |= uint32_t(data_[byte + i]) << (8 * i);
    const uint32_t value = (window >> (bit_ & 7)) & ((1u << k) - 1);
    bit_ += uint64_t(k);
    return value;
  }
  uint64_t Bit() const { return bit_; }

 private:
  const uint8_t* data_;
  uint32_t length_;
  uint64_t bit_;
};

int32_t SignExtend(uint32_t v, int32_t bits) {
  const uint32_t sign = 1u << (bits - 1);
  return int32_t((v ^ sign) - sign);
}

// The fields of one joint's key by its kind: their widths.
struct KindFields {
  int32_t count;
  int32_t widths[3];
};

KindFields FieldsOf(uint8_t kind, int32_t w, int32_t a, int32_t b) {
  switch (kind) {
    case kJointAboutY:
      return {1, {w - 1, 0, 0}};
    case kJointAboutXY:
      return {2, {w, w - 1, 0}};
    case kJointAboutZ:
      return {1, {w, 0, 0}};
    case kJointAboutYZ:
      return {2, {w - 2, w - 2, 0}};
    case kJointCompactY:
      return {1, {a, 0, 0}};
    case kJointCompactYZ:
      return {2, {a, b - 1, 0}};
    default:
      return {3, {w, w, w}};
  }
}

// The six key bytes of a joint's fields.
void FieldsToKey(uint8_t kind, const uint32_t* f, int32_t w, int32_t a, int32_t b, uint8_t key[6]) {
  std::memset(key, 0, 6);
  auto value = [&](int i, uint32_t v) { StoreLE16(key + 2 * i, uint16_t(v)); };
  auto highByte = [](uint32_t v) { return uint8_t((v & 0xFFFF) >> 8); };
  switch (kind) {
    case kJointAboutY:
      value(0, 0x8000u + (f[0] << (16 - w)));
      break;
    case kJointAboutXY:
      value(0, f[0] << (16 - w));
      value(1, f[1] << (16 - w));
      break;
    case kJointAboutZ:
      value(0, f[0] << (16 - w));
      break;
    case kJointAboutYZ:
      value(0, 0xE000u + (f[0] << (16 - w)));
      value(1, 0xE000u + (f[1] << (16 - w)));
      break;
    case kJointCompactY:
      key[0] = highByte((f[0] << (15 - a)) + 0xC000u);
      break;
    case kJointCompactYZ:
      key[0] = highByte((f[0] << (15 - a)) + 0xC000u);
      key[1] = highByte((f[1] << (16 - b)) + 0xC000u);
      break;
    default:
      value(0, f[0] << (16 - w));
      value(1, f[1] << (16 - w));
      value(2, f[2] << (16 - w));
      break;
  }
}

// Widths a frame can be read with: each field at most 16 bits (its shift
// into a 16-bit angle stays defined) and at least one.
bool WidthsUsable(const TaskMoDt* task) {
  const int32_t w = task->rotationBits, a = task->narrowBitsA, b = task->narrowBitsB,
                t = task->translationBits;
  return w >= 3 && w <= 16 && a >= 1 && a <= 15 && b >= 2 && b <= 16 && t >= 1 && t <= 16;
}

// A pending translation of joint 0 (the 50 Hz path): a short move that goes
// somewhere switches at its end.
void WritePendingRootTranslation(MoHoJoint* j, const Vector4& target, int32_t n) {
  j->pendingTranslationTarget = Vector4{target.x, target.y, target.z, 1.0f};
  float timer = float(int16_t(n & 0xFFFF));
  if (uint32_t(n) <= 2 && VecDiffersBeyondTolerance(j->translationTarget, j->pendingTranslationTarget) != 0)
    timer = 1.0f;
  j->pendingTranslationDuration = timer;
}
// Taken only while the slot is open (TranslationSlotOpen).
void PendRootTranslation(TaskMoDt* task, MoHoJoint* j, const Vector4& target, int32_t n) {
  if (TranslationSlotOpen(task, 0)) WritePendingRootTranslation(j, target, n);
}

}  // namespace

uint32_t DecodeBitPackedFrame(TaskMoDt* task, const uint8_t* data, uint32_t length, uint32_t pos,
                              int32_t mirror, int32_t motionFrame, int32_t fixedCount, int32_t slowFactor,
                              bool pending) {
  if (task == nullptr || data == nullptr || pos >= length || !HasHolder(task)) return pos;
  TaskMoHo* holder = HolderOf(task);
  const uint8_t op = data[pos];
  const uint32_t left = length - pos;
  const int32_t divider = task->frameDivider + 1;
  auto duration = [&](int32_t n, bool useFixed) {
    int32_t base = useFixed && fixedCount != -1 ? 2 * fixedCount : 2 * (n + 1);
    base = (uint32_t(motionFrame) <= 1 && base == 2) ? slowFactor : base * slowFactor;
    return base * divider;
  };
  if (op == 0x3E) return pos;
  if (op == 0x3F) {
    if (left < 8) return pos;
    float v[3];
    ReadScaledShortVector(data + pos + 2, v);
    if (mirror != 0) v[0] = -v[0];
    const Vector4 target{v[0], v[1], v[2], 1.0f};
    const int32_t d = duration(data[pos + 1], false);
    if (pending) {
      PendRootTranslation(task, &holder->joints[0], target, d);
    } else {
      StartRootTranslation(task, target, d);
    }
    return pos + 8;
  }
  if ((op & 0xE0) == 0) return pos;
  if (!WidthsUsable(task)) return pos;

  uint32_t mask;
  int32_t n;
  bool translation;
  uint32_t headerBytes;
  bool allJoints = false;
  if (op & 0x80) {
    headerBytes = 1;
    mask = (1u << 21) - 1;
    n = op & 0x7F;
    translation = true;
    allJoints = true;
  } else if (op & 0x40) {
    headerBytes = 4;
    if (left < 4) return pos;
    const uint8_t b3 = data[pos + 3];
    mask = uint32_t(data[pos + 1]) | uint32_t(data[pos + 2]) << 8 | uint32_t(b3 & 0x1F) << 16;
    n = (op & 0x3F) | (b3 & 0xC0);
    translation = (b3 & 0x20) != 0;
  } else {
    headerBytes = 2;
    if (left < 2) return pos;
    mask = 1u << (op & 0x1F);
    n = data[pos + 1];
    translation = false;
  }
  // Joints the holder does not have carry no kind to read their fields by.
  for (int32_t joint = 0; joint < 32; ++joint)
    if ((mask & (1u << joint)) != 0 && joint >= holder->jointCount) return pos;

  const int32_t w = task->rotationBits, a = task->narrowBitsA, b = task->narrowBitsB;
  // The frame's size, checked against the bytes left before anything is
  // installed.
  uint64_t bits = uint64_t(headerBytes) * 8;
  if (translation) bits += 3 * uint64_t(task->translationBits);
  for (int32_t joint = 0; joint < holder->jointCount && joint < 25; ++joint) {
    if ((mask & (1u << joint)) == 0) continue;
    if (allJoints && joint == kNeckJoint && task->omitNeckJoint != 0) continue;
    const KindFields fields = FieldsOf(holder->joints[joint].kind, w, a, b);
    for (int i = 0; i < fields.count; ++i) bits += uint64_t(fields.widths[i]);
  }
  const uint64_t frameBytes = (bits + 7) / 8;
  if (frameBytes > left) return pos;

  const int32_t d = duration(n, true);
  BitReader reader(data, length, pos, headerBytes * 8);
  if (translation) {
    const int32_t tb = task->translationBits;
    const float scale = tb == 12 ? kTwelveBitTranslationScale : kFixedStep;
    float v[3];
    for (float& c : v) c = float(SignExtend(reader.Read(tb), tb)) * scale;
    if (mirror != 0) v[0] = -v[0];
    const Vector4 target{v[0], v[1], v[2], 1.0f};
    if (pending) {
      PendRootTranslation(task, &holder->joints[0], target, d);
    } else {
      StartRootTranslation(task, target, d);
    }
  }
  for (int32_t joint = 0; joint < holder->jointCount && joint < 25; ++joint) {
    if ((mask & (1u << joint)) == 0) continue;
    uint8_t key[6] = {};
    if (!(allJoints && joint == kNeckJoint && task->omitNeckJoint != 0)) {
      const uint8_t kind = holder->joints[joint].kind;
      const KindFields fields = FieldsOf(kind, w, a, b);
      uint32_t f[3] = {};
      for (int i = 0; i < fields.count; ++i) f[i] = reader.Read(fields.widths[i]);
      FieldsToKey(kind, f, w, a, b, key);
    }
    if (pending) {
      ReadJointRotationKey(task, joint, key, sizeof key, d);
    } else {
      ApplyJointRotationKey(task, joint, key, sizeof key, d);
    }
  }
  return pos + uint32_t(frameBytes);
}

// ---------------------------------------------------------------------------
// The 50 Hz path.

uint32_t PlayCompactEvent(TaskMoDt* task, const uint8_t* events, uint32_t length, uint32_t offset,
                          int32_t mirror, int32_t frame, int32_t forcedCount, int32_t durationFactor) {
  return DecodeBitPackedFrame(task, events, length, offset, mirror, frame, forcedCount, durationFactor, true);
}

int32_t PlayPendingEventBlock(TaskMoDt* task, const uint8_t* block, uint32_t length, int32_t frame,
                              int32_t forcedCount, int32_t durationFactor) {
  if (task == nullptr || block == nullptr || length == 0 || task->motionControl == nullptr ||
      !HasHolder(task))
    return 0;
  const bool compact = task->streamMode == 1;
  const uint8_t h = block[0];
  uint32_t skip = 0;
  if (compact && h <= 31) skip = uint32_t(h) + 2;
  if (!compact && (h & 0x80) != 0) skip = uint32_t(h & 0x7F) + 1;
  if (skip >= length) return 0;
  block += skip;
  length -= skip;
  const int32_t mirror = MirrorOf(task) ? 1 : 0;
  TaskMoHo* holder = HolderOf(task);
  MoHoJoint& rootJoint = holder->joints[0];
  if (length < 2) return 0;
  const int32_t period = task->frameDivider + 1;

  // Position key on joint 0 as a pending translation: only while the joint
  // has none (a NaN timer counts as taken).
  auto positionKey = [&](const uint8_t* event, uint32_t available, int32_t n) {
    if (!TranslationSlotOpen(task, 0)) return;
    Vector4 target = rootJoint.pendingTranslationTarget;
    DecodeEventPosition(event, available, mirror, &target);
    target.w = 1.0f;
    WritePendingRootTranslation(&rootJoint, target, n);
  };
  auto base = [&](int32_t c, bool forced) {
    if (forced && forcedCount != -1) c = 2 * forcedCount;
    if (uint32_t(frame) <= 1 && c == 2) c = 1;
    return c;
  };

  uint32_t offset = 0;
  while (offset < length - 1) {
    if (compact) {
      const uint32_t next =
          PlayCompactEvent(task, block, length, offset, mirror, frame, forcedCount, durationFactor);
      if (next == offset) break;
      offset = next;
      continue;
    }
    const uint8_t* event = block + offset;
    const uint32_t left = length - offset;
    const uint8_t op = event[0];
    auto channelKeys = [&](uint32_t at, uint32_t mask, int32_t n) {
      return MaskedJointKeys(block, length, at, mask,
                             [&](int32_t channel, const uint8_t* key, uint32_t available) {
                               return ReadJointRotationKey(task, channel, key, available, n);
                             });
    };
    const uint32_t allChannels = HolderJointMask(holder);
    int64_t next = -1;
    if (op == 126 || op == 127) {
      const uint32_t size = op == 126 ? 8 : 14;
      if (left < size) break;
      const int32_t c = event[1] == 0 ? base(2, false) : 2 * (event[1] + 1);
      positionKey(event, left, period * c * durationFactor);
      next = offset + size;
    } else if (op == 123 || op == 118) {
      if (left < 9) break;
      const int32_t i = event[1];
      if (i < holder->jointCount) {
        MoHoJoint& record = holder->joints[i];
        if (TranslationSlotOpen(task, i)) {
          DecodeEventPosition(event, left, mirror, &record.pendingTranslationTarget);
          record.pendingTranslationTarget.x += record.restMatrix.at(3, 0);
          record.pendingTranslationTarget.y += record.restMatrix.at(3, 1);
          record.pendingTranslationTarget.z += record.restMatrix.at(3, 2);
          float timer = float(2 * int32_t(event[2]) + 2);
          if (uint32_t(frame) <= 1 && timer == kPeriodTwo) timer = 1.0f;
          record.pendingTranslationDuration = timer;
        }
      }
      next = offset + 9;
    } else if (op == 125 || op == 124 || (op >= 96 && op <= 111)) {
      const uint32_t head = op == 125 ? 14 : op == 124 ? 8 : 7;
      if (left < head) break;
      const bool periodic = op == 125;
      const int32_t c = base(op >= 96 && op <= 111 ? 2 * (op - 95) : 2 * (event[1] + 1), true);
      const int32_t n = (periodic ? period : 1) * c * durationFactor;
      positionKey(event, left, n);
      next = channelKeys(offset + head, allChannels, n);
    } else if (op == 122 || op == 117 || (op >= 80 && op <= 95)) {
      const uint32_t head = op == 122 ? 17 : op == 117 ? 11 : 16;
      if (left < head) break;
      const int32_t c = base(op >= 80 && op <= 95 ? 2 * (op - 79) : 2 * (event[1] + 1), true);
      const int32_t n = c * durationFactor;
      const uint32_t mask = HeadJointMask(event, head);
      if ((mask & ~allChannels) != 0) break;
      positionKey(event, left, n);
      next = channelKeys(offset + head, mask, n);
    } else if (op == 116) {
      const uint32_t size = SkippedItemSize(event, left);
      if (size == 0) break;
      next = offset + size;
    } else {
      // One key for channel op; a channel the holder lacks ends the block.
      if (op >= holder->jointCount || left < 2) break;
      const int32_t n = period * base(2 * (event[1] + 1), true) * durationFactor;
      const uint32_t used = ReadJointRotationKey(task, op, event + 2, left - 2, n);
      if (used == 0) break;
      next = offset + 2 + used;
    }
    if (next < 0) break;
    offset = uint32_t(next);
  }
  return 0;
}
