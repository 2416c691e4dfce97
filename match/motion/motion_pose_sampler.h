// The motion pose sampler: evaluates one motion channel at its frame into a
// pose of positions and rotation quaternions, decoding the motion's key
// stream in place. The same routine serves every owner; the owner's table
// of pose slots by track id is passed in.
//
// Motion data (big-endian unless said): the motion header is the packed
// record entry (bytes 8..9 the base key count B, byte 11 the root-motion
// flag); the track table holds 4-byte records {track id (16 bits), rotation
// format R << 4 | sampling mode S, position type P (low nibble)}; the key
// stream holds, per track, its position keys (P = 1: three little-endian
// half floats; P = 2..15: three big-endian floats) and then its rotation
// keys (R = 0: 4 bytes, 1: 5, 2: 6, 3: 5, 4..15: 4, undecoded).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/motion/motion_records.h"

inline constexpr uint32_t kLibraryTrackIds = 256;
inline constexpr uint32_t kTrackRecordBytes = 4;
// The motion header's bytes the sampler reads: the base key count at 8..9.
inline constexpr uint32_t kMotionBaseKeyCountOffset = 8;
inline constexpr uint32_t kMotionHeaderBytes = 10;

// The float of a 16-bit half as the motion data stores it: sign, exponent
// re-biased by adding 0x1C000 << 13, no special cases (exponent 0 gives
// 2^-15 x (1 + m/1024), exponent 31 a finite value).
float DecodeMotionHalf(uint16_t h);
// The axis angles A, B and the signed angle C of rotation key format 0..3
// from its bytes (the format's key size readable).
struct RotationKeyAngles {
  uint32_t a;
  uint32_t b;
  int16_t c;
};
// The rotation key formats by how they pack the three angles: 10, 10 and
// 12 bits in four bytes; 14, 13 and 13 bits in five; 16 bits each in six;
// 13, 13 and 14 bits in five.
enum RotationKeyFormat : uint32_t {
  kRotationKeyFourBytes = 0,
  kRotationKeyFiveBytes = 1,
  kRotationKeySixBytes = 2,
  kRotationKeyFiveBytesFineC = 3,
};
RotationKeyAngles DecodeRotationKey(uint32_t format, const uint8_t* k);
// Bytes per key of position type P (0 for P = 0) and rotation format R.
uint32_t PositionKeyBytes(uint32_t p);
uint32_t RotationKeyBytes(uint32_t r);

// Samples `channel` at frame + frameOffset into `pose` (only the slots of
// sampled tracks). libraryToLocal holds 256 signed slots by track id (any
// negative slot: not used); ids 256 and above and slots outside 0..127 are
// not used, their keys still skipped. Key indices stay within 0..N-1. The
// motion header, the track table and the key stream are read within the
// bound motion's bytes (a motion whose header or track table runs past
// them samples nothing); the walk stops at the first key that would lie
// past them.
void SampleMotionPose(const int16_t* libraryToLocal, const ChannelBlock& channel, PoseBlock* pose);
