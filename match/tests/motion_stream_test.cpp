// Vector items, rotation keys, the byte-coded and bit-packed decoders and
// the 50 Hz block interpreter.
#include "match/motion/motion_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "match/tests/motion_test_support.h"
#include "tools/fixtures/motion_bank_writer.h"

namespace {

using fixtures::BitPackedFrameWriter;
using fixtures::BitPackedWidths;
using fixtures::JointAngles;
using fixtures::JointFields;
using fixtures::MotionStepWriter;
using motion_test::MotionRig;
using motion_test::MotionTest;
using motion_test::SlotBits;

uint32_t Len(const std::vector<uint8_t>& v) { return uint32_t(v.size()); }

// ---------------------------------------------------------------------------
// Vector items.

TEST(MotionVectorTest, ShortsAndFloatsAreLittleEndianAndScaled) {
  const uint8_t shorts[6] = {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00};
  float out[3];
  ReadScaledShortVector(shorts, out);
  EXPECT_EQ(out[0], -32768.0f * kFixedStep);
  EXPECT_EQ(out[1], 32767.0f * kFixedStep);
  EXPECT_EQ(out[2], kFixedStep);
  uint8_t floats[12];
  StoreLEFloat(floats, 2.0f);
  StoreLEFloat(floats + 4, -1.5f);
  StoreLEFloat(floats + 8, 0.0f);
  ReadScaledFloatVector(floats, out);
  EXPECT_EQ(out[0], 2.0f * kFixedStep);
  EXPECT_EQ(out[1], -1.5f * kFixedStep);
}

TEST(MotionVectorTest, ItemCodesSayWhereTheValuesLieAndWhichMirror) {
  struct Case {
    uint8_t code;
    uint32_t extent;
    bool mirrors;
  };
  for (const Case c : {Case{0x50, 13, true}, Case{0x5F, 13, true}, Case{0x60, 7, true}, Case{0x6F, 7, true},
                       Case{0x75, 8, true}, Case{0x7C, 8, true}, Case{0x7E, 8, true}, Case{0x7A, 14, true},
                       Case{0x7D, 14, true}, Case{0x7F, 14, true}, Case{0x7B, 9, false}}) {
    std::vector<uint8_t> item(c.extent, 0);
    item[0] = c.code;
    const uint32_t at = c.extent - (c.code == 0x7B || c.code == 0x75 || c.code == 0x7C || c.code == 0x7E ||
                                            c.code == 0x60 || c.code == 0x6F
                                        ? 6
                                        : 12);
    if (c.extent - at == 6) {
      StoreLE16(item.data() + at, 64);
    } else {
      StoreLEFloat(item.data() + at, 64.0f);
    }
    EXPECT_EQ(VectorItemExtent(c.code), c.extent) << int(c.code);
    float out[3] = {9, 9, 9};
    ASSERT_TRUE(DecodeVectorItem(item.data(), c.extent, 1, out));
    EXPECT_EQ(out[0], (c.mirrors ? -64.0f : 64.0f) * kFixedStep) << int(c.code);
    // One byte short: nothing is read.
    float kept[3] = {9, 9, 9};
    EXPECT_FALSE(DecodeVectorItem(item.data(), c.extent - 1, 0, kept));
    EXPECT_EQ(kept[0], 9.0f);
  }
  // Codes that carry no vector leave the output alone, mirror or not.
  for (uint8_t code : {0x76, 0x77, 0x78, 0x79, 0x74, 0x10}) {
    const uint8_t item[16] = {code};
    float out[3] = {5, 5, 5};
    EXPECT_TRUE(DecodeVectorItem(item, 16, 1, out));
    EXPECT_EQ(out[0], 5.0f);
    EXPECT_EQ(VectorItemExtent(code), 0u);
  }
}

// ---------------------------------------------------------------------------
// Mirroring.

TEST(MotionMirrorTest, ChannelsMapToTheOtherSideAndFlipTheirSigns) {
  struct Case {
    int32_t channel, figureKind, to;
    std::vector<int16_t> written;  // the values written, in order
  };
  for (const Case& c :
       {Case{0, 1, 0, {-10, 20, -30}}, Case{3, 1, 3, {10, -20}}, Case{5, 1, 9, {10, -20}},
        Case{9, 1, 5, {10, -20}}, Case{8, 1, 12, {10, -20}}, Case{7, 1, 11, {-10, 20}},
        Case{6, 1, 10, {-10, 20, -30}}, Case{13, 1, 17, {-10, 20, -30}}, Case{14, 1, 18, {10}},
        Case{20, 1, 16, {10}}, Case{15, 3, 19, {10, -20}}, Case{19, 1, 15, {-10, 20, -30}}}) {
    uint8_t key[6];
    StoreLE16(key, uint16_t(10));
    StoreLE16(key + 2, uint16_t(20));
    StoreLE16(key + 4, uint16_t(30));
    uint8_t out[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(MirrorChannelKey(c.channel, key, out, c.figureKind), c.to) << c.channel;
    for (size_t i = 0; i < c.written.size(); ++i)
      EXPECT_EQ(int16_t(LoadLE16(out + 2 * i)), c.written[i]) << c.channel;
    // Values not written keep their contents.
    for (size_t i = c.written.size(); i < 3; ++i) EXPECT_EQ(LoadLE16(out + 2 * i), 0xEEEE) << c.channel;
  }
  uint8_t key[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(MirrorChannelKey(21, key, key, 1), 21);
  EXPECT_EQ(key[0], 1);
}

// ---------------------------------------------------------------------------
// Rotation keys.

TEST_F(MotionTest, PendingKeysInstallOnlyIntoFreeJointsWithAFrameCount) {
  MotionRig rig;
  const uint8_t key[6] = {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A};
  MoHoJoint& hips = rig.joint(0);
  // frames 0: nothing, the byte count still comes back.
  EXPECT_EQ(ReadJointRotationKey(rig.modt, 0, key, 6, 0), 6u);
  EXPECT_EQ(hips.pendingRotationDuration, 0.0f);
  // Only the low 16 bits of frames count.
  EXPECT_EQ(ReadJointRotationKey(rig.modt, 0, key, 6, 65536 + 3), 6u);
  EXPECT_EQ(hips.pendingRotationDuration, 3.0f);
  EXPECT_EQ(SlotBits(hips.pendingRotationKey.x), 0x1234u);
  EXPECT_EQ(SlotBits(hips.pendingRotationKey.z), 0x9ABCu);
  EXPECT_EQ(hips.pendingRotationKey.w, 1.0f);
  // A joint that has a pending key keeps it.
  const uint8_t other[6] = {1, 0, 1, 0, 1, 0};
  EXPECT_EQ(ReadJointRotationKey(rig.modt, 0, other, 6, 9), 6u);
  EXPECT_EQ(hips.pendingRotationDuration, 3.0f);
  EXPECT_EQ(SlotBits(hips.pendingRotationKey.x), 0x1234u);
  // Compact kinds: an 8-bit angle is the high byte.
  rig.joint(16).kind = 10;
  const uint8_t compact[6] = {0x80};
  EXPECT_EQ(ReadJointRotationKey(rig.modt, 16, compact, 1, 4), 1u);
  EXPECT_EQ(SlotBits(rig.joint(16).pendingRotationKey.y), 0x8000u);
  // A joint the holder lacks, or a key past the bytes given.
  EXPECT_EQ(ReadJointRotationKey(rig.modt, 21, key, 6, 4), 0u);
  EXPECT_EQ(ReadJointRotationKey(rig.modt, 1, key, 5, 4), 0u);
}

TEST_F(MotionTest, MirroredKeysLandInTheMirrorJoint) {
  MotionRig rig;
  rig.mctl->mirrorWord = 1;
  // Joint 7 (left forearm, kind 3): x negated, y kept, into joint 11.
  const uint8_t key[4] = {0x10, 0x00, 0x20, 0x00};
  EXPECT_EQ(ReadJointRotationKey(rig.modt, 7, key, 4, 4), 4u);
  EXPECT_EQ(rig.joint(7).pendingRotationDuration, 0.0f);
  EXPECT_EQ(SlotBits(rig.joint(11).pendingRotationKey.x), 0x10000u - 0x10);
  EXPECT_EQ(SlotBits(rig.joint(11).pendingRotationKey.y), 0x20u);
  // The current-key form does the same and prepares the key.
  EXPECT_EQ(ApplyJointRotationKey(rig.modt, 7, key, 4, 70000), 4u);
  EXPECT_FLOAT_EQ(rig.joint(11).rotationKey.x, -16.0f * kAngleUnit);
  EXPECT_EQ(rig.joint(11).rotationDuration, float(int16_t(70000 & 0xFFFF)));
  EXPECT_EQ(rig.joint(11).rotationPhase, 0.0f);
}

// ---------------------------------------------------------------------------
// Byte-coded steps.

class ByteCodedTest : public MotionTest {
 protected:
  MotionRig rig;
  int32_t Decode(const std::vector<uint8_t>& bytes, int32_t motionFrame = 10, int32_t fixedCount = -1,
                 int32_t slowFactor = 1) {
    return DecodeMotionStep(rig.modt, bytes.data(), Len(bytes), motionFrame, fixedCount, slowFactor);
  }
};

TEST_F(ByteCodedTest, DurationsFromCountsFramesAndFactors) {
  struct Case {
    uint8_t n;
    int32_t motionFrame, fixedCount, slowFactor, divider;
    float expected;
  };
  for (const Case c : {Case{0, 1, -1, 1, 0, 1.0f}, Case{0, 0, -1, 1, 0, 1.0f}, Case{0, 2, -1, 1, 0, 2.0f},
                       Case{0, -1, -1, 1, 0, 2.0f}, Case{3, 5, -1, 1, 0, 8.0f}, Case{3, 5, -1, 3, 0, 24.0f},
                       Case{3, 5, -1, 1, 1, 16.0f}, Case{3, 5, 5, 1, 0, 10.0f}, Case{3, 1, 1, 1, 0, 1.0f}}) {
    rig.modt->frameDivider = c.divider;
    MotionStepWriter w(rig.Kinds());
    w.JointKey(14, c.n, JointAngles{0, 0x100, 0});
    Decode(w.bytes(), c.motionFrame, c.fixedCount, c.slowFactor);
    EXPECT_EQ(rig.joint(14).rotationDuration, c.expected)
        << int(c.n) << " frame " << c.motionFrame << " fixed " << c.fixedCount;
  }
}

TEST_F(ByteCodedTest, RootTranslationKeysMirrorTheirXAndJointKeysDoNot) {
  rig.owner.requestFlag = 1;
  MotionStepWriter w(rig.Kinds());
  w.RootShort(1, 64, 128, 192).JointShort(5, 0, 64, 0, 0);
  EXPECT_EQ(Decode(w.bytes()), 0);
  EXPECT_EQ(rig.mctl->mirrorWord, 1);
  const MoHoJoint& hips = rig.joint(0);
  EXPECT_EQ(hips.translationTarget.x, -64.0f * kFixedStep);
  EXPECT_EQ(hips.translationTarget.y, 128.0f * kFixedStep);
  EXPECT_EQ(hips.translationDuration, 4.0f);
  // The joint key adds the rest position and keeps its sign.
  const MoHoJoint& shoulder = rig.joint(5);
  EXPECT_EQ(shoulder.translationTarget.x, 64.0f * kFixedStep + 5.0f);
  EXPECT_EQ(shoulder.translationTarget.y, 10.0f);
  EXPECT_EQ(shoulder.translationDuration, 2.0f);
}

TEST_F(ByteCodedTest, MirroredRotationKeysGoToTheMirrorJoints) {
  rig.owner.requestFlag = 1;
  MotionStepWriter w(rig.Kinds());
  w.JointKey(8, 1, JointAngles{0, 0, 0x400});  // left hand, kind 4: z
  Decode(w.bytes());
  EXPECT_EQ(rig.joint(8).rotationDuration, 0.0f);
  EXPECT_EQ(rig.joint(12).rotationDuration, 4.0f);
  EXPECT_FLOAT_EQ(rig.joint(12).rotationKey.z, float(0x400) * kAngleUnit);
}

TEST_F(ByteCodedTest, PosesKeyEveryJointAndMasksOnlyTheirOwn) {
  rig.SetAllKinds(23);
  std::vector<JointAngles> keys;
  for (int i = 0; i < kMoHoJointCount; ++i) keys.push_back(JointAngles{uint16_t(i), uint16_t(100 + i), 0});
  MotionStepWriter pose(rig.Kinds());
  pose.PoseShort(2, 0, 64, 0, keys);
  // A pose of 21 joints of the default kind is 2 + 6 + 126 bytes long.
  EXPECT_EQ(pose.bytes().size(), 2u + 6u + 126u);
  Decode(pose.bytes());
  for (int i = 0; i < kMoHoJointCount; ++i) {
    EXPECT_FLOAT_EQ(rig.joint(i).rotationKey.y, float(100 + i) * kAngleUnit) << i;
    EXPECT_EQ(rig.joint(i).rotationDuration, 6.0f) << i;
  }
  EXPECT_EQ(rig.joint(0).translationDuration, 6.0f);
  // A masked pose: joints 0, 2 and 20.
  MotionStepWriter masked(rig.Kinds());
  masked.MaskedFloat(0, 1.0f, 2.0f, 3.0f, 0x100005,
                     {JointAngles{7, 7, 7}, JointAngles{8, 8, 8}, JointAngles{9, 9, 9}});
  EXPECT_EQ(masked.bytes().size(), 17u + 18u);
  Decode(masked.bytes());
  EXPECT_FLOAT_EQ(rig.joint(2).rotationKey.x, 8.0f * kAngleUnit);
  EXPECT_FLOAT_EQ(rig.joint(20).rotationKey.z, 9.0f * kAngleUnit);
  EXPECT_FLOAT_EQ(rig.joint(1).rotationKey.y, 101.0f * kAngleUnit);  // untouched
}

TEST_F(ByteCodedTest, KeyLengthsFollowTheJointKinds) {
  rig.joint(16).kind = 10;
  MotionStepWriter w(rig.Kinds());
  w.JointKey(16, 0, JointAngles{0, 0x8000, 0}).JointKey(14, 0, JointAngles{0, 0x0200, 0});
  // A kind-10 key is one byte: the key of joint 14 follows right after.
  EXPECT_EQ(w.bytes().size(), 3u + 4u);
  Decode(w.bytes());
  EXPECT_FLOAT_EQ(rig.joint(16).rotationKey.y, -32768.0f * kAngleUnit);
  EXPECT_FLOAT_EQ(rig.joint(14).rotationKey.y, float(0x200) * kAngleUnit);
}

TEST_F(ByteCodedTest, SkippedItemsHaveTheirLengths) {
  struct Case {
    uint8_t c1, c2;
    size_t length;
  };
  for (const Case c : {Case{0, 0, 3}, Case{5, 0, 5}, Case{0, 5, 7}, Case{5, 5, 9}}) {
    MotionStepWriter w(rig.Kinds());
    w.Skip(c.c1, c.c2);
    EXPECT_EQ(w.bytes().size(), c.length);
    w.JointKey(14, 0, JointAngles{0, 0x300, 0});
    rig.joint(14).rotationDuration = 0.0f;
    Decode(w.bytes());
    EXPECT_FLOAT_EQ(rig.joint(14).rotationKey.y, float(0x300) * kAngleUnit) << int(c.c1) << " " << int(c.c2);
  }
}

TEST_F(ByteCodedTest, HeadersAndShortData) {
  // Nothing after the header: -1.
  EXPECT_EQ(Decode({0x82, 1, 2}), -1);
  EXPECT_EQ(Decode({}), -1);
  // One byte of data decodes nothing.
  EXPECT_EQ(Decode({14}), 0);
  EXPECT_EQ(rig.joint(14).rotationDuration, 0.0f);
  // A header is skipped before the opcodes.
  MotionStepWriter w(rig.Kinds());
  w.ScriptHeader({1, 2, 3}).JointKey(14, 0, JointAngles{0, 0x500, 0});
  EXPECT_EQ(Decode(w.bytes()), 0);
  EXPECT_FLOAT_EQ(rig.joint(14).rotationKey.y, float(0x500) * kAngleUnit);
  // An end byte stops the decoding.
  MotionStepWriter end(rig.Kinds());
  end.Bytes({0x90}).JointKey(14, 0, JointAngles{0, 0x600, 0});
  Decode(end.bytes());
  EXPECT_FLOAT_EQ(rig.joint(14).rotationKey.y, float(0x500) * kAngleUnit);
}

TEST_F(ByteCodedTest, MalformedStepsStopWithoutReadingPastTheirBytes) {
  MotionStepWriter good(rig.Kinds());
  good.JointKey(14, 0, JointAngles{0, 0x700, 0});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> truncatedPose = MotionStepWriter(rig.Kinds()).PoseShort(0, 0, 0, 0, {}).bytes();
  truncatedPose.resize(truncatedPose.size() - 3);
  for (const Case& c :
       {Case{"truncated root key", {0x7E, 0, 1, 2}}, Case{"truncated pose", truncatedPose},
        Case{"joint 0x30", {0x30, 0, 1, 2, 3, 4, 5, 6}},
        Case{"mask names joint 22", {0x7A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0}},
        Case{"truncated key", {14, 0, 0x07}}}) {
    rig.joint(14).rotationDuration = 0.0f;
    std::vector<uint8_t> bytes = c.bytes;
    // The exact bytes live in their own block, so any read past them is a
    // fault the sanitizers see.
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    EXPECT_EQ(DecodeMotionStep(rig.modt, copy.data(), Len(copy), 10, -1, 1), 0) << c.what;
    EXPECT_EQ(copy, bytes) << c.what;
  }
  // Valid keys before the fault are kept.
  std::vector<uint8_t> bytes = good.bytes();
  bytes.push_back(0x30);
  bytes.push_back(0);
  EXPECT_EQ(Decode(bytes), 0);
  EXPECT_FLOAT_EQ(rig.joint(14).rotationKey.y, float(0x700) * kAngleUnit);
}

TEST_F(ByteCodedTest, JointTranslationsOfMissingJointsAreSkipped) {
  MotionStepWriter w(rig.Kinds());
  w.JointShort(30, 0, 64, 0, 0).JointKey(14, 0, JointAngles{0, 0x800, 0});
  Decode(w.bytes());
  EXPECT_FLOAT_EQ(rig.joint(14).rotationKey.y, float(0x800) * kAngleUnit);
  // 0x76 takes the key buffer as it stands.
  MotionStepWriter b(rig.Kinds());
  b.JointShort(5, 0, 64, 0, 0).JointBuffer(9, 0);
  Decode(b.bytes());
  EXPECT_EQ(rig.joint(9).translationTarget.x, 64.0f * kFixedStep + 5.0f + 9.0f);
}

// ---------------------------------------------------------------------------
// Bit-packed frames.

class BitPackedTest : public MotionTest {
 protected:
  BitPackedTest() { rig.modt->streamMode = 1; }
  MotionRig rig;
  BitPackedWidths Widths() const {
    BitPackedWidths w;
    w.translationBits = rig.modt->translationBits;
    w.rotationBits = rig.modt->rotationBits;
    w.narrowBitsA = rig.modt->narrowBitsA;
    w.narrowBitsB = rig.modt->narrowBitsB;
    w.omitNeckJoint = rig.modt->omitNeckJoint != 0;
    return w;
  }
  uint32_t Frame(const std::vector<uint8_t>& bytes, int32_t motionFrame = 10, int32_t fixedCount = -1,
                 int32_t slowFactor = 1) {
    data = bytes;
    return DecodeBitPackedFrame(rig.modt, data.data(), Len(data), 0, rig.owner.requestFlag, motionFrame,
                                fixedCount, slowFactor);
  }
  std::vector<uint8_t> data;
};

TEST_F(BitPackedTest, AllJointFramesHaveTheirDocumentedLength) {
  rig.SetAllKinds(23);
  rig.modt->translationBits = 16;
  BitPackedFrameWriter w(rig.Kinds(), Widths());
  const int32_t t[3] = {64, -64, 128};
  const std::vector<uint8_t> frame = w.AllJoints(1, t, {});
  EXPECT_EQ(frame.size(), (8u + 48u + 756u + 7u) / 8u);
  EXPECT_EQ(Frame(frame), 102u);
  // Base 4: n = 1 gives 2(1 + 1).
  EXPECT_EQ(rig.joint(0).translationDuration, 4.0f);
  EXPECT_EQ(rig.joint(5).rotationDuration, 4.0f);
  EXPECT_EQ(rig.joint(0).translationTarget.y, -64.0f * kFixedStep);
}

TEST_F(BitPackedTest, SelectedAndSingleJointHeaders) {
  // op 0x41 with bytes 0x05, 0x00, 0xE0: joints 0 and 2, n = 193, with a
  // translation.
  BitPackedFrameWriter w(rig.Kinds(), Widths());
  const int32_t t[3] = {4, 8, 12};
  std::vector<uint8_t> frame = w.Selected(0xC1, 0x5, t, {});
  ASSERT_GE(frame.size(), 4u);
  EXPECT_EQ(frame[0], 0x41);
  EXPECT_EQ(frame[3], 0xE0);
  Frame(frame);
  EXPECT_EQ(rig.joint(0).rotationDuration, 2.0f * 194.0f);
  EXPECT_EQ(rig.joint(2).rotationDuration, 2.0f * 194.0f);
  EXPECT_EQ(rig.joint(1).rotationDuration, 0.0f);
  EXPECT_EQ(rig.joint(0).translationTarget.x, 4.0f * kTwelveBitTranslationScale);
  // op 0x25: joint 5 alone, no translation.
  rig.joint(0).translationDuration = 0.0f;
  const std::vector<uint8_t> one = w.OneJoint(5, 2, JointFields{{100, 200, 0}});
  EXPECT_EQ(one[0], 0x25);
  EXPECT_EQ(Frame(one), uint32_t(one.size()));
  EXPECT_EQ(rig.joint(5).rotationDuration, 6.0f);
  EXPECT_EQ(rig.joint(0).translationDuration, 0.0f);
}

TEST_F(BitPackedTest, FieldsBecomeKeysByKind) {
  // Kind 2 all ones (w = 12): 0x8000 + (0x7FF << 4) = 0xFFF0; kind 6 zero
  // fields: 0xE000; kind 10 zero with a = 8: 0xC0 as the high byte.
  rig.modt->narrowBitsA = 8;
  rig.joint(14).kind = 2;
  rig.joint(5).kind = 6;
  rig.joint(16).kind = 10;
  BitPackedFrameWriter w(rig.Kinds(), Widths());
  Frame(w.OneJoint(14, 0, JointFields{{0x7FF, 0, 0}}));
  EXPECT_FLOAT_EQ(rig.joint(14).rotationKey.y, float(int16_t(0xFFF0)) * kAngleUnit);
  Frame(w.OneJoint(5, 0, JointFields{{0, 0, 0}}));
  EXPECT_FLOAT_EQ(rig.joint(5).rotationKey.y, float(int16_t(0xE000)) * kAngleUnit);
  EXPECT_FLOAT_EQ(rig.joint(5).rotationKey.z, float(int16_t(0xE000)) * kAngleUnit);
  Frame(w.OneJoint(16, 0, JointFields{{0, 0, 0}}));
  EXPECT_FLOAT_EQ(rig.joint(16).rotationKey.y, float(int16_t(0xC000)) * kAngleUnit);
}

TEST_F(BitPackedTest, OmittedJointThreeGetsAZeroKeyAndNoBits) {
  rig.SetAllKinds(23);
  rig.modt->omitNeckJoint = 1;
  rig.joint(3).rotationKey = Vector4{1, 1, 1, 1};
  BitPackedFrameWriter w(rig.Kinds(), Widths());
  const int32_t t[3] = {0, 0, 0};
  const std::vector<uint8_t> frame = w.AllJoints(0, t, {});
  EXPECT_EQ(frame.size(), (8u + 36u + 20u * 36u + 7u) / 8u);
  EXPECT_EQ(Frame(frame), uint32_t(frame.size()));
  EXPECT_EQ(rig.joint(3).rotationKey.x, 0.0f);
  EXPECT_EQ(rig.joint(3).rotationKey.z, 0.0f);
}

TEST_F(BitPackedTest, MotionFrameOneAndASlowFactor) {
  BitPackedFrameWriter w(rig.Kinds(), Widths());
  Frame(w.OneJoint(14, 0, JointFields{}), 1, -1, 3);
  EXPECT_EQ(rig.joint(14).rotationDuration, 3.0f);
  Frame(w.OneJoint(14, 0, JointFields{}), 2, -1, 3);
  EXPECT_EQ(rig.joint(14).rotationDuration, 6.0f);
}

TEST_F(BitPackedTest, RootOnlyFramesAndFramesThatMakeNoProgress) {
  BitPackedFrameWriter w(rig.Kinds(), Widths());
  rig.owner.requestFlag = 1;
  EXPECT_EQ(Frame(w.RootOnly(0, 64, 32, 16), 10), 8u);
  EXPECT_EQ(rig.joint(0).translationTarget.x, -64.0f * kFixedStep);
  EXPECT_EQ(rig.joint(0).translationDuration, 2.0f);
  EXPECT_EQ(Frame({0x3E, 0x21, 0}), 0u);
  EXPECT_EQ(Frame({0x1F, 0x21, 0}), 0u);
  // A frame cut short, joints the holder lacks.
  std::vector<uint8_t> cut = w.OneJoint(5, 0, JointFields{{1, 2, 0}});
  cut.pop_back();
  EXPECT_EQ(Frame(cut), 0u);
  EXPECT_EQ(Frame({uint8_t(0x20 | 22), 0, 0, 0, 0, 0, 0}), 0u);
  EXPECT_EQ(Frame({0x3F, 0, 1, 2}), 0u);
}

TEST_F(BitPackedTest, AStepOfFramesStopsAtAnEndByteBeforeItsEnd) {
  BitPackedFrameWriter w(rig.Kinds(), Widths());
  std::vector<uint8_t> step = w.OneJoint(14, 0, JointFields{{3, 0, 0}});
  step.push_back(0x3E);
  const std::vector<uint8_t> after = w.OneJoint(5, 0, JointFields{{1, 1, 0}});
  step.insert(step.end(), after.begin(), after.end());
  EXPECT_EQ(DecodeMotionStep(rig.modt, step.data(), Len(step), 10, -1, 1), 0);
  EXPECT_NE(rig.joint(14).rotationDuration, 0.0f);
  EXPECT_EQ(rig.joint(5).rotationDuration, 0.0f);
}

// ---------------------------------------------------------------------------
// The 50 Hz interpreter.

class Block50Test : public MotionTest {
 protected:
  MotionRig rig;
  int32_t Play(const std::vector<uint8_t>& block, int32_t frame = 5, int32_t factor = 1,
               int32_t forced = -1) {
    data = block;
    return PlayPendingEventBlock(rig.modt, data.data(), Len(data), frame, forced, factor);
  }
  std::vector<uint8_t> data;
};

TEST_F(Block50Test, HeadersAreSkippedByEncoding) {
  MotionStepWriter w(rig.Kinds());
  w.Bytes({0x83, 14, 0, 0}).JointKey(14, 0, JointAngles{0, 0x100, 0});
  Play(w.bytes());
  // Non-compact: the three bytes after 0x83 are the header.
  EXPECT_EQ(rig.joint(14).pendingRotationDuration, 2.0f);
  // Compact: 0x83 is above 31 and starts the events (a frame with bit 7).
  rig.joint(14).pendingRotationDuration = 0.0f;
  rig.modt->streamMode = 1;
  Play(w.bytes());
  EXPECT_NE(rig.joint(14).pendingRotationDuration, 2.0f);
}

TEST_F(Block50Test, PositionKeysTakeFreeRecordsOnly) {
  MotionStepWriter w(rig.Kinds());
  w.RootShort(0, 0, 0, 0);
  // Frame 1, b = 0: a timer of 1.
  Play(w.bytes(), 1);
  EXPECT_EQ(rig.joint(0).pendingTranslationDuration, 1.0f);
  // Frame 5: 2, or 1 when the record has moved apart.
  rig.joint(0).pendingTranslationDuration = 0.0f;
  Play(w.bytes(), 5);
  EXPECT_EQ(rig.joint(0).pendingTranslationDuration, 2.0f);
  rig.joint(0).pendingTranslationDuration = 0.0f;
  rig.joint(0).translationTarget = Vector4{100.0f, 0.0f, 0.0f, 1.0f};
  Play(w.bytes(), 5);
  EXPECT_EQ(rig.joint(0).pendingTranslationDuration, 1.0f);
  // A record whose timer runs is left alone; the event is 8 bytes long.
  rig.joint(0).pendingTranslationDuration = 3.0f;
  MotionStepWriter then(rig.Kinds());
  then.RootShort(0, 640, 0, 0).JointKey(14, 0, JointAngles{0, 0x100, 0});
  Play(then.bytes(), 5);
  EXPECT_EQ(rig.joint(0).pendingTranslationDuration, 3.0f);
  EXPECT_EQ(rig.joint(0).pendingTranslationTarget.x, 0.0f);
  EXPECT_EQ(rig.joint(14).pendingRotationDuration, 2.0f);
}

TEST_F(Block50Test, MaskedEventsKeyTheirChannels) {
  // Event 80 with mask 0x05, 0x00, 0x10: channels 0, 2 and 20, n = 2 x the
  // factor.
  MotionStepWriter w(rig.Kinds());
  w.MaskedFloat(0, 0, 0, 0, 0x100005, {JointAngles{1, 1, 1}, JointAngles{2, 2, 2}, JointAngles{3, 3, 3}},
                true);
  ASSERT_EQ(w.bytes()[0], 80);
  rig.modt->frameDivider = 4;  // not applied to masked events
  Play(w.bytes(), 5, 3);
  for (int i : {0, 2, 20}) EXPECT_EQ(rig.joint(i).pendingRotationDuration, 6.0f) << i;
  EXPECT_EQ(rig.joint(1).pendingRotationDuration, 0.0f);
  // A single channel's key takes the period factor.
  MotionStepWriter one(rig.Kinds());
  one.JointKey(14, 1, JointAngles{0, 5, 0});
  Play(one.bytes(), 5, 1);
  EXPECT_EQ(rig.joint(14).pendingRotationDuration, 5.0f * 4.0f);
}

TEST_F(Block50Test, VelocityStepsAddTheRestTranslation) {
  MotionStepWriter w(rig.Kinds());
  w.JointShort(5, 3, 64, 0, 0);  // event 123: record 5, t = 3
  Play(w.bytes(), 5);
  EXPECT_EQ(rig.joint(5).pendingTranslationDuration, 8.0f);
  EXPECT_EQ(rig.joint(5).pendingTranslationTarget.x, 64.0f * kFixedStep + 5.0f);
  // At frame 0 or 1 a timer of kPeriodTwo becomes 1.
  MotionStepWriter z(rig.Kinds());
  z.JointShort(6, 0, 0, 0, 0);
  Play(z.bytes(), 1);
  EXPECT_EQ(rig.joint(6).pendingTranslationDuration, 1.0f);
  // Event 118 is nine bytes long on this path; a record past the holder
  // is skipped.
  MotionStepWriter b(rig.Kinds());
  b.JointBuffer(40, 0, 6).JointKey(14, 0, JointAngles{0, 9, 0});
  Play(b.bytes(), 5);
  EXPECT_EQ(rig.joint(14).pendingRotationDuration, 2.0f);
}

// The motion-data step plays a frame's block with its frame stamped
// (delivery.frame): each joint takes a frame's key once, a key that finds the
// previous one still waiting marks its frame as refused (the step plays it
// again), and a waiting key whose transition has already ended is handed
// over first. Played without a stamp, a block fills free slots only.
TEST_F(Block50Test, StampedKeysAreTakenOnceAndWaitForTheirSlot) {
  const int32_t knee = 14;
  const uint16_t oldKey = 0x0300, newKey = 0x0500;
  MotionStepWriter w(rig.Kinds());
  w.JointKey(uint8_t(knee), 0, JointAngles{0, newKey, 0});
  struct Case {
    const char* name;
    int32_t frame;       // delivery.frame (-1: no stamp)
    int32_t stamp;       // the knee's rotation stamp before
    float pending;       // pending duration before (0: free slot)
    float phase;         // running transition's phase
    float duration;      // and duration
    bool bone;           // the knee has a bone
    bool taken;          // the new key is pending afterwards
    bool handedOver;     // the old waiting key became the current one
    uint32_t refused;    // delivery.refused afterwards
    int32_t stampAfter;  // the knee's stamp afterwards
  };
  const float endLimit = kEndLimit;
  const Case cases[] = {
      {"no stamp, free slot", -1, -1, 0.0f, 0.0f, 2.0f, true, true, false, 0, -1},
      {"no stamp, slot taken", -1, -1, 3.0f, 0.0f, 2.0f, true, false, false, 0, -1},
      {"new frame, free slot", 4, 3, 0.0f, 0.0f, 2.0f, true, true, false, 0, 4},
      {"frame already taken", 4, 4, 0.0f, 0.0f, 2.0f, true, false, false, 0, 4},
      {"later frame than the stamp", 4, 6, 0.0f, 0.0f, 2.0f, true, false, false, 0, 6},
      {"slot taken, transition running", 4, 3, 3.0f, 1.0f, 2.0f, true, false, false, 1, 3},
      {"slot taken, transition ended", 4, 3, 3.0f, 2.5f, 2.0f, true, true, true, 0, 4},
      {"switch-at-end before its limit", 4, 3, 3.0f, endLimit - 0.5f, 1.0f, true, false, false, 1, 3},
      {"switch-at-end at its limit", 4, 3, 3.0f, endLimit, 1.0f, true, true, true, 0, 4},
      {"slot the update never serves", 4, 3, 3.0f, 1.0f, 2.0f, false, false, false, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoHoJoint& j = rig.joint(knee);
    InitMoHoJoint(&j);
    j.kind = rig.Kinds()[knee];
    rig.cmmd->boneIndex[knee] = c.bone ? int16_t(knee) : int16_t(-1);
    j.rotationPhase = c.phase;
    j.rotationDuration = c.duration;
    j.pendingRotationDuration = c.pending;
    j.pendingRotationKey = Vector4{0.0f, KeySlotFromAngle(oldKey), 0.0f, 1.0f};
    KeyDelivery& d = rig.modt->delivery;
    d.Restart();
    d.rotationFrame[knee] = c.stamp;
    d.frame = c.frame;
    Play(w.bytes());
    EXPECT_EQ(SlotBits(j.pendingRotationKey.y), c.taken ? newKey : oldKey);
    EXPECT_EQ(j.pendingRotationDuration, c.taken ? 2.0f : c.pending);
    EXPECT_EQ(d.refused, c.refused);
    EXPECT_EQ(d.rotationFrame[knee], c.stampAfter);
    if (c.handedOver) {
      EXPECT_FLOAT_EQ(j.rotationKey.y, float(oldKey) * kAngleUnit);
      EXPECT_EQ(j.rotationDuration, c.pending);
      EXPECT_FLOAT_EQ(j.rotationPhase, c.phase - (c.duration == 1.0f ? endLimit : c.duration));
    } else {
      EXPECT_EQ(j.rotationDuration, c.duration);
      EXPECT_EQ(j.rotationPhase, c.phase);
    }
  }
  rig.cmmd->boneIndex[knee] = int16_t(knee);
  rig.modt->delivery.Restart();
}

// The same rules for translations: the root's position keys and a joint's
// velocity steps. A joint other than the root whose translation is not
// running is never handed over by the update: its waiting key stays and the
// new one is passed over without holding its frame back.
TEST_F(Block50Test, StampedTranslationsAreTakenOnceAndWaitForTheirSlot) {
  MotionStepWriter rootKey(rig.Kinds());
  rootKey.RootShort(0, 640, 0, 0);
  MotionStepWriter jointKey(rig.Kinds());
  jointKey.JointShort(5, 0, 640, 0, 0);
  struct Case {
    const char* name;
    int32_t joint;
    const MotionStepWriter* block;
    int32_t stamp;
    float pending;
    float phase;
    float duration;
    bool taken;
    bool handedOver;
    uint32_t refused;
  };
  const Case cases[] = {
      {"root, free slot", 0, &rootKey, 3, 0.0f, 0.0f, 2.0f, true, false, 0},
      {"root, frame already taken", 0, &rootKey, 4, 0.0f, 0.0f, 2.0f, false, false, 0},
      {"root, transition running", 0, &rootKey, 3, 3.0f, 1.0f, 2.0f, false, false, 1},
      {"root, transition ended", 0, &rootKey, 3, 3.0f, 2.0f, 2.0f, true, true, 0},
      {"root, idle", 0, &rootKey, 3, 3.0f, 1.0f, 0.0f, true, true, 0},
      {"joint, transition running", 5, &jointKey, 3, 3.0f, 1.0f, 2.0f, false, false, 1},
      {"joint, transition ended", 5, &jointKey, 3, 3.0f, 2.5f, 2.0f, true, true, 0},
      {"joint, not running", 5, &jointKey, 3, 3.0f, 1.0f, 0.0f, false, false, 0},
  };
  const Vector4 waiting{7.0f, 8.0f, 9.0f, 1.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoHoJoint& j = rig.joint(c.joint);
    InitMoHoJoint(&j);
    j.translationPhase = c.phase;
    j.translationDuration = c.duration;
    j.pendingTranslationDuration = c.pending;
    j.pendingTranslationTarget = waiting;
    KeyDelivery& d = rig.modt->delivery;
    d.Restart();
    d.translationFrame[c.joint] = c.stamp;
    d.frame = 4;
    Play(c.block->bytes());
    EXPECT_EQ(d.refused, c.refused);
    EXPECT_EQ(d.translationFrame[c.joint], c.taken ? 4 : c.stamp);
    if (c.taken) {
      EXPECT_NE(j.pendingTranslationTarget.x, waiting.x);
    } else {
      EXPECT_EQ(j.pendingTranslationTarget.x, waiting.x);
      EXPECT_EQ(j.pendingTranslationDuration, c.pending);
    }
    if (c.handedOver) {
      EXPECT_EQ(j.translationTarget.x, waiting.x);
      EXPECT_EQ(j.translationDuration, c.pending);
    } else {
      EXPECT_EQ(j.translationDuration, c.duration);
    }
  }
  rig.modt->delivery.Restart();
}

TEST_F(Block50Test, MalformedBlocksStop) {
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{126, 0, 1}, std::vector<uint8_t>{30, 0, 1, 2}, std::vector<uint8_t>{200, 0, 0},
        std::vector<uint8_t>{122, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0}}) {
    const std::vector<uint8_t> copy = bytes;
    EXPECT_EQ(Play(bytes), 0);
    EXPECT_EQ(data, copy);
  }
  EXPECT_EQ(PlayPendingEventBlock(rig.modt, nullptr, 4, 0, -1, 1), 0);
}

}  // namespace
