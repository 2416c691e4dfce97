/*
 * Turns the packed keys of one motion at one moment into joint positions and rotation quaternions.
 * SampleMotionPose checks that the header and track table fit, then walks the tracks in table
 * order with a single cursor through the key stream. For each track it picks two neighbouring
 * keys, decodes them with the helpers above it and blends them into the track's pose slot. No
 * track stores where its keys begin, so the key count and key size of every track passed, mapped
 * or not, must be exact or all later tracks are misread.
 */
#include "match/motion/motion_pose_sampler.h"

#include <bit>

#include "base/blob.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "match/motion/quaternion_ops.h"

// Rebiasing happens while the exponent is still in half position: 0x3C00 + 0x1C000 = 0x1FC00,
// shifted by 13 gives 0x3F800000, which is 1.0.
float DecodeMotionHalf(uint16_t h) {
  const uint32_t bits =
      (uint32_t(h & 0x8000) << 16) | ((uint32_t(h & 0x7C00) + 0x1C000) << 13) | (uint32_t(h & 0x03FF) << 13);
  return std::bit_cast<float>(bits);
}

// Angles are shifted up to the same high bit whatever the format, so callers need no scale per
// format; a coarser format just leaves more low bits zero. An unknown format yields three zero
// angles.
RotationKeyAngles DecodeRotationKey(uint32_t format, const uint8_t* k) {
  RotationKeyAngles r{0, 0, 0};
  switch (format) {
    case kRotationKeyFourBytes: {
      const uint32_t w = LoadLE32(k);
      r.a = (w >> 16) & 0xFFC0;
      r.b = (w >> 7) & 0x7FE0;
      // The shift puts the top of the 12 bits on the sign bit: 0xFFF becomes 0xFFF0, which is -16.
      r.c = int16_t(uint16_t((w & 0x0FFF) << 4));
      break;
    }
    case kRotationKeyFiveBytes:
      r.a = ((uint32_t(k[1]) & 0x0F) << 12) | (uint32_t(k[0]) << 4) | ((uint32_t(k[3]) & 0x03) << 2);
      r.b = ((uint32_t(k[1]) >> 4) << 11) | (uint32_t(k[2]) << 3) | (uint32_t(k[3]) & 0x04);
      // The mask drops the three low bits of k[3], which belong to a (two bits) and b (one bit).
      r.c = int16_t(uint16_t((uint32_t(k[3]) | (uint32_t(k[4]) << 8)) & 0xFFF8));
      break;
    case kRotationKeySixBytes:
      r.a = uint32_t(k[0]) | (uint32_t(k[1]) << 8);
      r.b = uint32_t(k[2]) | (uint32_t(k[3]) << 8);
      r.c = int16_t(uint16_t(uint32_t(k[4]) | (uint32_t(k[5]) << 8)));
      break;
    case kRotationKeyFiveBytesFineC:
      r.a = ((uint32_t(k[1]) & 0x0F) << 12) | (uint32_t(k[0]) << 4) | ((uint32_t(k[3]) & 0x01) << 3);
      r.b = ((uint32_t(k[1]) >> 4) << 11) | (uint32_t(k[2]) << 3) | ((uint32_t(k[3]) & 0x02) << 1);
      r.c = int16_t(uint16_t((uint32_t(k[3]) | (uint32_t(k[4]) << 8)) & 0xFFFC));
      break;
    default:
      break;
  }
  return r;
}

uint32_t PositionKeyBytes(uint32_t p) { return p == 0 ? 0 : (p == 1 ? 6 : 12); }

uint32_t RotationKeyBytes(uint32_t r) {
  switch (r) {
    case kRotationKeyFiveBytes:
    case kRotationKeyFiveBytesFineC:
      return 5;
    case kRotationKeySixBytes:
      return 6;
    default:
      return 4;
  }
}

namespace {

// Whether n bytes from p lie before end (p itself not past it).
bool FitsBefore(const uint8_t* p, size_t n, const uint8_t* end) {
  // The order test comes before the subtraction, because a negative distance cast to size_t would
  // pass as a huge room.
  return p != nullptr && end != nullptr && p <= end && size_t(end - p) >= n;
}

// Angles a and b only aim the rotation axis, by turning the x axis through the transposed matrix;
// c is the signed turn about that axis.
Vector4 RotationKeyQuaternion(uint32_t format, const uint8_t* k) {
  const RotationKeyAngles angles = DecodeRotationKey(format, k);
  Matrix4 m;
  MatrixIdentity(&m);
  MatrixRotationFromTwoBinaryAngles(&m, angles.a, angles.b);
  Vector4 axis{1.0f, 0.0f, 0.0f, 0.0f};
  TransformVectorByTranspose(&axis, m);
  const float theta = float(angles.c) * kBinaryAngleToRadians;
  axis.w = theta;
  Vector4 q;
  FloatKernelA(&q, axis, theta);
  return q;
}

// Types other than 1 and 2 leave the default (zero position, w one) and read no bytes.
Vector4 PositionKey(uint32_t p, const uint8_t* k) {
  Vector4 v{kBlendZero, kBlendZero, kBlendZero, kBlendOne};
  if (p == 1) {
    v.x = DecodeMotionHalf(LoadLE16(k));
    v.y = DecodeMotionHalf(LoadLE16(k + 2));
    v.z = DecodeMotionHalf(LoadLE16(k + 4));
  } else if (p == 2) {
    v.x = LoadBEFloat(k);
    v.y = LoadBEFloat(k + 4);
    v.z = LoadBEFloat(k + 8);
  }
  return v;
}

}  // namespace

void SampleMotionPose(const int16_t* libraryToLocal, const ChannelBlock& channel, PoseBlock* pose) {
  const PackedRecordView& motion = channel.motionRef;
  const float t = channel.frame + channel.frameOffset;
  const uint32_t trackCount = motion.headerFirstHalf;
  if (motion.entriesEnd == nullptr || trackCount == 0 || pose == nullptr) return;
  if (motion.entry == nullptr || motion.entryData == nullptr || motion.payload == nullptr) return;
  const uint8_t* end = motion.tableEnd;
  // Every read of the motion's header, track table and keys lies before the
  // table's end; a pointer at or past it reads nothing.
  if (!FitsBefore(motion.entry, kMotionHeaderBytes, end) ||
      !FitsBefore(motion.entryData, size_t(trackCount) * kTrackRecordBytes, end) ||
      !FitsBefore(motion.payload, 0, end))
    return;
  const int32_t baseKeys = LoadBE16(motion.entry + kMotionBaseKeyCountOffset);
  // Mode 0 halves the whole frame number: t = 5.5 gives 5, then key 2.
  const int32_t i0 = TruncateSaturating(t) >> 1;
  const float f0 = t * kKeyRateFactor - float(i0);
  const uint8_t* cursor = motion.payload;
  for (uint32_t j = 0; j < trackCount; ++j) {
    const uint8_t* record = motion.entryData + size_t(j) * kTrackRecordBytes;
    const uint32_t id = LoadBE16(record);
    const uint32_t r = record[2] >> 4;
    const uint32_t s = record[2] & 15;
    const uint32_t p = record[3] & 15;
    int32_t slot = id < kLibraryTrackIds && libraryToLocal != nullptr ? libraryToLocal[id] : -1;
    // Every negative slot is an unmapped track, and a pose holds 128 entries.
    if (slot < 0 || slot >= kPoseEntries) slot = -1;
    const int32_t n = MotionKeyCount(s, baseKeys);
    int32_t i;
    float f;
    if (s == 0) {
      i = i0;
      f = f0;
    } else {
      i = MotionKeyIndex(s, t);
      f = MotionKeyFraction(s, t);
    }
    // Keys outside the stream are never read: the index stays in 0..N-1.
    if (i > n - 1) i = n - 1;
    // Has to follow the upper limit: with no keys that one gives -1, which this lifts to 0.
    if (i < 0) i = 0;
    // On the last key the pair collapses to one key, so the blend stays inside the stream.
    const int32_t next = i + 1 < n ? i + 1 : i;
    // Written as a negation so that a NaN fraction also takes the single-key path.
    const bool single = !(f > kKeyFractionThreshold);
    const size_t keys = n > 0 ? size_t(n) : 0;

    const uint32_t ps = PositionKeyBytes(p);
    if (ps != 0) {
      // Cursor never passes end, so the difference is not negative. Tracks written before this
      // return keep their samples.
      if (size_t(end - cursor) < keys * ps) return;
      if (slot != -1 && keys > 0) {
        const Vector4 pi = PositionKey(p, cursor + size_t(i) * ps);
        if (single) {
          pose->position[slot] = pi;
        } else {
          const Vector4 pn = PositionKey(p, cursor + size_t(next) * ps);
          // The later key is passed first here, whereas FloatKernelJ below takes the current key
          // first.
          Vec4Lerp(&pose->position[slot], pn, pi, f);
        }
        pose->position[slot].w = kBlendOne;
      }
      // Skips all keys of the track, also when its slot is unmapped.
      cursor += keys * ps;
    }

    const uint32_t rs = RotationKeyBytes(r);
    if (size_t(end - cursor) < keys * rs) return;
    if (slot != -1 && keys > 0) {
      // Formats 4 to 15 are not decoded and give this identity rotation.
      Vector4 qi{kBlendZero, kBlendZero, kBlendZero, kBlendOne};
      Vector4 qn = qi;
      if (r <= 3) {
        qi = RotationKeyQuaternion(r, cursor + size_t(i) * rs);
        if (!single) qn = RotationKeyQuaternion(r, cursor + size_t(next) * rs);
      }
      if (single) {
        pose->rotation[slot] = qi;
      } else {
        FloatKernelJ(&pose->rotation[slot], qi, qn, f);
      }
    }
    cursor += keys * rs;
  }
}
