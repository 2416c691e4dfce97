// The pose sampler against a decoder written here from the key formats:
// every rotation format, position type and sampling mode, unmapped tracks,
// the half-float rule and malformed streams.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/motion/motion_blend_data.h"
#include "match/motion/motion_pose_sampler.h"
#include "match/motion/quaternion_ops.h"
#include "match/motion/tests/blend_test_support.h"

namespace {

using namespace blend_test;

// Halves by their parts: sign, exponent field e (bias 15, no special cases)
// and mantissa m.
double ReferenceHalf(uint16_t h) {
  const int e = (h >> 10) & 31;
  const int m = h & 1023;
  const double v = std::ldexp(1.0 + m / 1024.0, e - 15);
  return (h & 0x8000) ? -v : v;
}

TEST(PoseSamplerHalf, DecodesByTheBitRule) {
  EXPECT_EQ(DecodeMotionHalf(0x3C00), 1.0f);
  EXPECT_EQ(DecodeMotionHalf(0xBC00), -1.0f);
  EXPECT_EQ(DecodeMotionHalf(0x0000), std::ldexp(1.0f, -15));
  for (uint32_t h = 0; h < 0x10000; h += 37)
    EXPECT_EQ(double(DecodeMotionHalf(uint16_t(h))), ReferenceHalf(uint16_t(h))) << h;
  EXPECT_TRUE(std::isfinite(DecodeMotionHalf(0x7FFF)));
}

// Encoders of each rotation format from the angles it can hold, written from
// the formats' bit tables; the decoder must give the angles back.
std::vector<uint8_t> EncodeRotation(uint32_t format, uint32_t a, uint32_t b, int32_t c) {
  const uint32_t cc = uint32_t(c) & 0xFFFF;
  switch (format) {
    case 0: {
      const uint32_t w = ((a & 0xFFC0) << 16) | ((b & 0x7FE0) << 7) | (cc >> 4);
      return {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
    }
    case 1: {
      const uint8_t k0 = uint8_t(a >> 4), k1 = uint8_t(((a >> 12) & 15) | ((b >> 11) << 4));
      const uint8_t k2 = uint8_t(b >> 3);
      const uint8_t k3 = uint8_t(((a >> 2) & 3) | (b & 4) | (cc & 0xF8));
      return {k0, k1, k2, k3, uint8_t(cc >> 8)};
    }
    case 2:
      return fixtures::UnpackedRotationKey(uint16_t(a), uint16_t(b), int16_t(c));
    case 3: {
      const uint8_t k0 = uint8_t(a >> 4), k1 = uint8_t(((a >> 12) & 15) | ((b >> 11) << 4));
      const uint8_t k2 = uint8_t(b >> 3);
      const uint8_t k3 = uint8_t(((a >> 3) & 1) | ((b >> 1) & 2) | (cc & 0xFC));
      return {k0, k1, k2, k3, uint8_t(cc >> 8)};
    }
    default:
      return {0x11, 0x22, 0x33, 0x44};
  }
}

struct Angles {
  uint32_t a, b;
  int32_t c;
};
// Angles each format can hold exactly.
const Angles kAnglesByFormat[4][2] = {
    {{0x4000, 0x2000, -0x1230}, {0x8040, 0x1FE0, 0x7FF0}},
    {{0x4004, 0x2004, -0x1238}, {0xC00C, 0x7FFC, 0x0008}},
    {{0x1234, 0xF00D, -0x7FFF}, {0x0000, 0x0000, 0x0000}},
    {{0x4008, 0x2004, -0x123C}, {0xC008, 0x7FFC, 0x0004}},
};

TEST(PoseSamplerKeys, EveryFormatDecodesItsAngles) {
  for (uint32_t f = 0; f < 4; ++f) {
    for (const Angles& x : kAnglesByFormat[f]) {
      const std::vector<uint8_t> bytes = EncodeRotation(f, x.a, x.b, x.c);
      ASSERT_EQ(bytes.size(), RotationKeyBytes(f));
      std::vector<uint8_t> padded = bytes;
      padded.resize(8, 0);
      const RotationKeyAngles d = DecodeRotationKey(f, padded.data());
      EXPECT_EQ(d.a, x.a) << f;
      EXPECT_EQ(d.b, x.b) << f;
      EXPECT_EQ(d.c, x.c) << f;
    }
  }
}

// The quaternion of a key from its angles: the axis (cos B, sin A sin B,
// -cos A sin B), the angle C turns, half of it in the quaternion.
Vector4 ReferenceQuaternion(const Angles& x) {
  const double turn = 6.283185307179586 / 65536.0;
  const double a = x.a * turn, b = x.b * turn, theta = x.c * turn;
  const double ax = std::cos(b), ay = std::sin(a) * std::sin(b), az = -std::cos(a) * std::sin(b);
  const double s = std::sin(theta * 0.5);
  return {float(ax * s), float(ay * s), float(az * s), float(std::cos(theta * 0.5))};
}

// The shorter arc: with a negative dot product the start is negated.
Vector4 Slerp(const Vector4& q0in, const Vector4& q1, double t) {
  double d = double(q0in.x) * q1.x + double(q0in.y) * q1.y + double(q0in.z) * q1.z + double(q0in.w) * q1.w;
  Vector4 q0 = q0in;
  if (d < 0) {
    q0 = {-q0.x, -q0.y, -q0.z, -q0.w};
    d = -d;
  }
  if (d > 0.9995) {
    return {float(q0.x * (1 - t) + q1.x * t), float(q0.y * (1 - t) + q1.y * t),
            float(q0.z * (1 - t) + q1.z * t), float(q0.w * (1 - t) + q1.w * t)};
  }
  const double th = std::acos(d), s = std::sin(th);
  const double w0 = std::sin((1 - t) * th) / s, w1 = std::sin(t * th) / s;
  return {float(q0.x * w0 + q1.x * w1), float(q0.y * w0 + q1.y * w1), float(q0.z * w0 + q1.z * w1),
          float(q0.w * w0 + q1.w * w1)};
}

void ExpectNear(const Vector4& got, const Vector4& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 2e-3) << what;
  EXPECT_NEAR(got.y, want.y, 2e-3) << what;
  EXPECT_NEAR(got.z, want.z, 2e-3) << what;
  EXPECT_NEAR(got.w, want.w, 2e-3) << what;
}

// Key index and fraction as the format describes them: keys every second
// frame; a sampling mode S divides by its interval.
void ReferenceKey(uint32_t mode, int32_t baseKeys, float t, int32_t* i, int32_t* n, double* f,
                  int32_t* keys) {
  if (mode == 0) {
    *keys = baseKeys;
    *i = int32_t(std::trunc(t)) >> 1;
    *f = double(t) * 0.5 - *i;
  } else {
    const double interval = kKeySamplingInterval[mode];
    const double x = std::max(baseKeys - 1, 0) / interval;
    *keys = int32_t(x) + 1 + ((x - int32_t(x)) >= kKeyFractionThreshold ? 1 : 0);
    const double u = double(t) * 0.5 / interval;
    *i = int32_t(u);
    *f = u - int32_t(u);
  }
  *i = std::clamp(*i, 0, *keys - 1);
  *n = *i + 1 < *keys ? *i + 1 : *i;
}

struct TrackCase {
  uint32_t rotationFormat;
  uint32_t mode;
  uint32_t positionType;
  uint16_t id;
};

class PoseSamplerTest : public ::testing::Test {
 protected:
  // Builds one motion of the given tracks with keys made from a simple
  // pattern, binds a channel to it and returns the track recipes.
  void Bind(std::vector<MotionTrackSpec> tracks, uint16_t baseKeys) {
    MotionRecordSpec m;
    m.id = 7;
    m.baseKeys = baseKeys;
    m.tracks = std::move(tracks);
    spec_ = m;
    library_ = std::make_unique<Library>(fixtures::WriteMotionBlockTable({}, {m}), std::vector<uint8_t>{});
    ASSERT_NE(PackedRecordWalk(&library_->tables, 7, 0, 0, &channel_.motionRef), 0u);
  }

  MotionRecordSpec spec_;
  std::unique_ptr<Library> library_;
  ChannelBlock channel_;
};

MotionTrackSpec MakeTrack(const TrackCase& c, int32_t keys, const std::vector<Angles>& angles) {
  MotionTrackSpec t;
  t.id = c.id;
  t.rotationFormat = uint8_t(c.rotationFormat);
  t.samplingMode = uint8_t(c.mode);
  t.positionType = uint8_t(c.positionType);
  for (int32_t k = 0; k < keys; ++k) {
    if (c.positionType == 1)
      t.halfKeys.push_back({uint16_t(0x3C00 + k * 0x40), uint16_t(0xC000 - k), uint16_t(k)});
    if (c.positionType >= 2) t.floatKeys.push_back({float(k), -0.25f * float(k), 3.0f + float(k)});
    const Angles& x = angles[size_t(k) % angles.size()];
    t.rotationKeys.push_back(EncodeRotation(c.rotationFormat, x.a, x.b, x.c));
  }
  return t;
}

Vector4 ReferencePosition(const TrackCase& c, const MotionTrackSpec& t, int32_t i) {
  if (c.positionType == 1)
    return {float(ReferenceHalf(t.halfKeys[size_t(i)][0])), float(ReferenceHalf(t.halfKeys[size_t(i)][1])),
            float(ReferenceHalf(t.halfKeys[size_t(i)][2])), 1.0f};
  if (c.positionType == 2)
    return {t.floatKeys[size_t(i)][0], t.floatKeys[size_t(i)][1], t.floatKeys[size_t(i)][2], 1.0f};
  return {0.0f, 0.0f, 0.0f, 1.0f};
}

TEST_F(PoseSamplerTest, MatchesTheReferenceForEveryFormatModeAndType) {
  const TrackCase cases[] = {
      {0, 0, 0, 0}, {1, 0, 1, 1}, {2, 0, 2, 2}, {3, 0, 3, 3},  {4, 0, 1, 4},
      {2, 1, 2, 5}, {0, 5, 1, 6}, {3, 9, 2, 7}, {1, 15, 0, 8}, {2, 2, 15, 9},
  };
  const uint16_t baseKeys = 12;
  std::vector<MotionTrackSpec> tracks;
  std::vector<int32_t> keyCounts;
  for (const TrackCase& c : cases) {
    const int32_t keys = MotionKeyCount(c.mode, baseKeys);
    keyCounts.push_back(keys);
    const uint32_t f = c.rotationFormat < 4 ? c.rotationFormat : 2;
    tracks.push_back(MakeTrack(c, keys, {kAnglesByFormat[f][0], kAnglesByFormat[f][1]}));
  }
  Bind(tracks, baseKeys);
  int16_t slots[256];
  for (int16_t& s : slots) s = -1;
  for (size_t k = 0; k < std::size(cases); ++k) slots[cases[k].id] = int16_t(20 + k);

  for (float t : {0.0f, 1.0f, 3.5f, 7.0f, 10.25f, 21.9f, 22.0f, 40.0f}) {
    PoseBlock pose;
    InitFloatBlockB(&pose);
    channel_.frame = t - 0.5f;
    channel_.frameOffset = 0.5f;
    SampleMotionPose(slots, channel_, &pose);
    for (size_t k = 0; k < std::size(cases); ++k) {
      const TrackCase& c = cases[k];
      int32_t i, n, keys;
      double f;
      ReferenceKey(c.mode, baseKeys, t, &i, &n, &f, &keys);
      ASSERT_EQ(keys, keyCounts[k]);
      const bool single = !(f > kKeyFractionThreshold);
      const int32_t slot = 20 + int32_t(k);
      SCOPED_TRACE(::testing::Message() << "t " << t << " track " << k);
      if (c.positionType == 0) {
        EXPECT_EQ(pose.position[slot].w, kResetW);
      } else {
        const Vector4 pi = ReferencePosition(c, tracks[k], i);
        const Vector4 pn = ReferencePosition(c, tracks[k], n);
        const Vector4 want = single
                                 ? pi
                                 : Vector4{float(pi.x + (pn.x - pi.x) * f), float(pi.y + (pn.y - pi.y) * f),
                                           float(pi.z + (pn.z - pi.z) * f), 1.0f};
        ExpectNear(pose.position[slot], want, "position");
      }
      Vector4 qi{0, 0, 0, 1}, qn{0, 0, 0, 1};
      if (c.rotationFormat < 4) {
        qi = ReferenceQuaternion(kAnglesByFormat[c.rotationFormat][size_t(i) % 2]);
        qn = ReferenceQuaternion(kAnglesByFormat[c.rotationFormat][size_t(n) % 2]);
      }
      ExpectNear(pose.rotation[slot], single ? qi : Slerp(qi, qn, f), "rotation");
    }
  }
}

TEST_F(PoseSamplerTest, UnmappedTracksAreSkippedWithTheirKeys) {
  const TrackCase first{2, 0, 2, 300};  // id past the 256-entry table
  const TrackCase second{1, 0, 1, 4};   // mapped to -1
  const TrackCase third{2, 0, 2, 5};
  const uint16_t baseKeys = 4;
  std::vector<MotionTrackSpec> tracks = {MakeTrack(first, 4, {kAnglesByFormat[2][0]}),
                                         MakeTrack(second, 4, {kAnglesByFormat[1][0]}),
                                         MakeTrack(third, 4, {kAnglesByFormat[2][0], kAnglesByFormat[2][1]})};
  Bind(tracks, baseKeys);
  int16_t slots[256];
  for (int16_t& s : slots) s = -1;
  slots[5] = 3;
  slots[300 & 255] = 9;  // must not be reached through a cut id
  PoseBlock pose;
  InitFloatBlockB(&pose);
  channel_.frame = 2.0f;  // key 1 exactly
  SampleMotionPose(slots, channel_, &pose);
  ExpectNear(pose.position[3], ReferencePosition(third, tracks[2], 1), "third position");
  ExpectNear(pose.rotation[3], ReferenceQuaternion(kAnglesByFormat[2][1]), "third rotation");
  EXPECT_EQ(pose.position[9].w, kResetW);
  EXPECT_EQ(pose.rotation[9].w, kResetW);
}

// Every negative slot is an unmapped track: slots -2 and -32768 write
// nothing (the block before the pose keeps its values) and their keys are
// still skipped.
TEST_F(PoseSamplerTest, EveryNegativeSlotIsUnmapped) {
  const TrackCase first{2, 0, 2, 4};
  const TrackCase second{1, 0, 1, 6};
  const TrackCase third{2, 0, 2, 5};
  std::vector<MotionTrackSpec> tracks = {MakeTrack(first, 4, {kAnglesByFormat[2][0]}),
                                         MakeTrack(second, 4, {kAnglesByFormat[1][0]}),
                                         MakeTrack(third, 4, {kAnglesByFormat[2][0], kAnglesByFormat[2][1]})};
  Bind(tracks, 4);
  int16_t slots[256];
  for (int16_t& s : slots) s = -1;
  slots[4] = -2;
  slots[6] = -32768;
  slots[5] = 3;
  struct Guarded {
    PoseBlock before;
    PoseBlock pose;
  };
  auto blocks = std::make_unique<Guarded>();
  InitFloatBlockB(&blocks->before);
  InitFloatBlockB(&blocks->pose);
  const Guarded unchanged = *blocks;
  channel_.frame = 2.0f;  // key 1 exactly
  SampleMotionPose(slots, channel_, &blocks->pose);
  EXPECT_EQ(std::memcmp(&blocks->before, &unchanged.before, sizeof(PoseBlock)), 0);
  ExpectNear(blocks->pose.position[3], ReferencePosition(third, tracks[2], 1), "third position");
  ExpectNear(blocks->pose.rotation[3], ReferenceQuaternion(kAnglesByFormat[2][1]), "third rotation");
}

// A motion whose header or track table runs past its table's end samples
// nothing: the header's base key count and the track records are read only
// inside the bytes.
TEST(PoseSamplerBounds, HeaderAndTrackTablePastTheEndSampleNothing) {
  int16_t slots[256];
  for (int16_t& s : slots) s = 0;
  // The header (base key count 2 at bytes 8..9), two track records at 16
  // (id 0 and 1, rotation format 2, float positions) and the first track's
  // keys at 24, in their own buffer.
  std::vector<uint8_t> bytes(64, 0);
  bytes[9] = 2;
  for (size_t t = 0; t < 2; ++t) {
    bytes[16 + 4 * t + 1] = uint8_t(t);
    bytes[16 + 4 * t + 2] = 0x20;
    bytes[16 + 4 * t + 3] = 2;
  }
  const float key[3] = {1.0f, 2.0f, 3.0f};
  for (size_t k = 0; k < 2; ++k)
    for (size_t c = 0; c < 3; ++c)
      StoreBE32(bytes.data() + 24 + 12 * k + 4 * c, std::bit_cast<uint32_t>(key[c]));
  auto bound = [&](size_t entry, size_t entryData, size_t end) {
    ChannelBlock channel;
    InitFloatBlockC(&channel);
    PackedRecordView& m = channel.motionRef;
    m.headerFirstHalf = 2;
    m.entry = bytes.data() + entry;
    m.entryData = bytes.data() + entryData;
    m.entries = m.entry;
    m.entriesEnd = m.entry;
    m.payload = bytes.data() + 24;
    m.tableEnd = bytes.data() + end;
    return channel;
  };
  struct Case {
    const char* name;
    size_t entry, entryData, end;
    bool sampled;
  } cases[] = {
      {"whole", 0, 16, 64, true},  // the second track's keys are missing: the walk stops there
      {"header cut", 0, 16, 9, false},
      {"header at the end", 56, 16, 64, false},
      {"track table past the end", 0, 60, 58, false},
      {"track table cut", 0, 16, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChannelBlock channel = bound(c.entry, c.entryData, c.end);
    auto pose = std::make_unique<PoseBlock>();
    InitFloatBlockB(pose.get());
    SampleMotionPose(slots, channel, pose.get());
    if (c.sampled) {
      EXPECT_EQ(pose->position[0].x, 1.0f);
      EXPECT_EQ(pose->position[0].w, kBlendOne);
    } else {
      EXPECT_EQ(pose->position[0].w, kResetW);
      EXPECT_EQ(pose->rotation[0].w, kResetW);
    }
  }
}

TEST_F(PoseSamplerTest, NoMotionOrNoTracksLeavesThePose) {
  int16_t slots[256];
  for (int16_t& s : slots) s = 0;
  PoseBlock pose;
  InitFloatBlockB(&pose);
  ChannelBlock unbound;
  InitFloatBlockC(&unbound);
  SampleMotionPose(slots, unbound, &pose);
  EXPECT_EQ(pose.position[0].w, kResetW);
  Bind({}, 3);
  SampleMotionPose(slots, channel_, &pose);
  EXPECT_EQ(pose.position[0].w, kResetW);
}

TEST_F(PoseSamplerTest, ModeZeroIndexIsKeptInsideTheKeys) {
  const TrackCase c{2, 0, 2, 0};
  std::vector<MotionTrackSpec> tracks = {MakeTrack(c, 3, {kAnglesByFormat[2][0], kAnglesByFormat[2][1]})};
  Bind(tracks, 3);
  int16_t slots[256];
  for (int16_t& s : slots) s = -1;
  slots[0] = 0;
  for (float t : {500.0f, -30.0f, std::nanf("")}) {
    PoseBlock pose;
    InitFloatBlockB(&pose);
    channel_.frame = t;
    SampleMotionPose(slots, channel_, &pose);
    const int32_t want = t > 0 ? 2 : 0;
    EXPECT_NEAR(pose.position[0].x, float(want), 1e-5) << t;
  }
}

TEST_F(PoseSamplerTest, TruncatedStreamsStopAtTheirBytes) {
  const TrackCase c{2, 0, 2, 0};
  std::vector<MotionTrackSpec> tracks = {MakeTrack(c, 3, {kAnglesByFormat[2][0]}),
                                         MakeTrack({2, 0, 2, 1}, 3, {kAnglesByFormat[2][1]})};
  MotionRecordSpec m;
  m.id = 7;
  m.baseKeys = 3;
  m.tracks = tracks;
  std::vector<uint8_t> bytes = fixtures::WriteMotionBlockTable({}, {m});
  int16_t slots[256];
  for (int16_t& s : slots) s = -1;
  slots[0] = 0;
  slots[1] = 1;
  // Cut the key stream at every length: the sampler never reads past it.
  const size_t full = bytes.size();
  for (size_t cut = full - 3 * (12 + 6) * 2; cut <= full; ++cut) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
    PackedRecordTables tables;
    ConstructPackedRecordTables(&tables);
    AttachBlockTable(&tables, ByteView(part), 0);
    ChannelBlock channel;
    InitFloatBlockC(&channel);
    if (PackedRecordWalk(&tables, 7, 0, 0, &channel.motionRef) == 0) {
      continue;
    }
    channel.frame = 3.0f;
    PoseBlock pose;
    InitFloatBlockB(&pose);
    SampleMotionPose(slots, channel, &pose);
    if (cut == full) {
      EXPECT_LT(pose.rotation[1].w, kResetW);
    }
  }
}

}  // namespace

namespace {

// The rest pose's quaternion of three angles and the rest matrix of the
// same angles are one rotation (the blender writes one, the skeleton holds
// the other).
TEST(QuaternionKernels, EulerQuaternionMatchesTheEulerMatrix) {
  BuildSineTable();
  const Vector4 angles[] = {{0.3f, 0.0f, 0.0f, 0.0f},
                            {0.0f, -1.2f, 0.0f, 0.0f},
                            {0.0f, 0.0f, 2.5f, 0.0f},
                            {0.4f, -0.7f, 1.1f, 0.0f},
                            {-2.9f, 1.4f, -0.2f, 0.0f}};
  for (const Vector4& a : angles) {
    Vector4 q;
    FloatKernelD(&q, a.x, a.y, a.z);
    Matrix4 fromQ;
    MatrixIdentity(&fromQ);
    FloatKernelI(q, &fromQ);
    Matrix4 euler;
    MatrixRotationEulerVector(&euler, a);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(fromQ.at(r, c), euler.at(r, c), 1e-5) << a.x << " " << a.y << " " << a.z;
  }
  // The product applies its right operand first.
  Vector4 qx, qy, both, direct;
  FloatKernelD(&qx, 0.5f, 0.0f, 0.0f);
  FloatKernelD(&qy, 0.0f, 0.8f, 0.0f);
  QuaternionProduct(&both, qy, qx);
  FloatKernelD(&direct, 0.5f, 0.8f, 0.0f);
  EXPECT_NEAR(both.x, direct.x, 1e-6);
  EXPECT_NEAR(both.w, direct.w, 1e-6);
}

// The interpolation meets its ends and takes the shorter arc by negating its
// start: from qx to -direct it starts at -qx and ends at -direct itself, and
// each point is the negation of the point from qx to direct.
TEST(QuaternionKernels, SlerpNegatesTheStartOnTheLongerArc) {
  Vector4 qx, direct;
  FloatKernelD(&qx, 0.5f, 0.0f, 0.0f);
  FloatKernelD(&direct, 0.5f, 0.8f, 0.0f);
  const Vector4 neg{-direct.x, -direct.y, -direct.z, -direct.w};
  Vector4 out;
  FloatKernelJ(&out, qx, direct, 0.0f);
  EXPECT_NEAR(out.w, qx.w, 1e-6);
  FloatKernelJ(&out, qx, direct, 1.0f);
  EXPECT_NEAR(out.y, direct.y, 1e-6);
  FloatKernelJ(&out, qx, neg, 0.0f);
  EXPECT_NEAR(out.x, -qx.x, 1e-6);
  EXPECT_NEAR(out.w, -qx.w, 1e-6);
  FloatKernelJ(&out, qx, neg, 1.0f);
  EXPECT_NEAR(out.y, neg.y, 1e-6);
  EXPECT_NEAR(out.w, neg.w, 1e-6);
  for (float t : {0.25f, 0.5f, 0.75f}) {
    Vector4 shorter, longer;
    FloatKernelJ(&shorter, qx, direct, t);
    FloatKernelJ(&longer, qx, neg, t);
    EXPECT_NEAR(longer.x, -shorter.x, 1e-6) << t;
    EXPECT_NEAR(longer.y, -shorter.y, 1e-6) << t;
    EXPECT_NEAR(longer.w, -shorter.w, 1e-6) << t;
  }
  // The result may be written over the start.
  Vector4 inPlace = qx;
  FloatKernelJ(&inPlace, inPlace, neg, 0.0f);
  EXPECT_NEAR(inPlace.w, -qx.w, 1e-6);
}

}  // namespace
