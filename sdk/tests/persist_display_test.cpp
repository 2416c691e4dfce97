/*
 * Checks how the device keeps a picture for display: the call is traced, the texture and its
 * record are stored, and a reference is taken. That reference lets the caller release its own, and
 * it is given up when another picture takes the place. Null arguments fail and store nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "sdk/d3d/recording_device.h"

namespace {

using namespace d3d;

class PersistDisplayTest : public ::testing::Test {
 protected:
  std::shared_ptr<MemoryTraceSink> sink = std::make_shared<MemoryTraceSink>();
  RecordingDevice device{sink};
  // Passed by pointer, but traced as seven separate arguments after the texture.
  const uint32_t record[kDisplayRecordWords] = {0, 0, 1280, 720, 1280, 720, 0};
};

TEST_F(PersistDisplayTest, CopyAndPersistAreTracedAndTheDeviceKeepsThePicture) {
  Texture* picture = device.CreateTexture(1280, 720, 1, 0, 0x28280106, 0, 0, 0);
  ASSERT_NE(picture, nullptr);
  device.CopyFrontBuffer(picture, 0.5f);
  EXPECT_EQ(device.PersistDisplay(picture, record), kOk);
  const auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].op, Op::CopyFrontBuffer);
  EXPECT_EQ(calls[1].Arg(0), PtrArg(picture));
  EXPECT_EQ(calls[1].FloatAt(1), 0.5f);
  EXPECT_EQ(calls[2].op, Op::PersistDisplay);
  EXPECT_EQ(calls[2].args, (std::vector<uint64_t>{PtrArg(picture), 0, 0, 1280, 720, 1280, 720, 0}));
  EXPECT_STREQ(OpName(Op::PersistDisplay), "PersistDisplay");
  EXPECT_EQ(device.PersistedTexture(), picture);
  EXPECT_EQ(device.PersistedDisplayRecord()[2], 1280u);
  // The caller's reference can go: the device holds its own.
  EXPECT_EQ(picture->RefCount(), 2u);
  device.Release(picture);
  EXPECT_EQ(device.PersistedTexture()->RefCount(), 1u);
}

TEST_F(PersistDisplayTest, ANewPictureReplacesTheKeptOne) {
  Texture* first = device.CreateTexture(64, 64, 1, 0, 0, 0, 0, 0);
  Texture* second = device.CreateTexture(64, 64, 1, 0, 0, 0, 0, 0);
  ASSERT_EQ(device.PersistDisplay(first, record), kOk);
  // Creation, the device and this call make three references. The replacement drops the device's,
  // leaving the two that are released below; without this call the count could not be read safely
  // afterwards if the others were gone.
  first->AddRef();  // watch it past the replacement
  ASSERT_EQ(device.PersistDisplay(second, record), kOk);
  EXPECT_EQ(device.PersistedTexture(), second);
  EXPECT_EQ(first->RefCount(), 2u);
  device.Release(first);
  device.Release(first);
  device.Release(second);
}

TEST_F(PersistDisplayTest, NullArgumentsFailAndKeepNothing) {
  EXPECT_TRUE(Failed(device.PersistDisplay(nullptr, record)));
  Texture* picture = device.CreateTexture(8, 8, 1, 0, 0, 0, 0, 0);
  EXPECT_TRUE(Failed(device.PersistDisplay(picture, nullptr)));
  EXPECT_EQ(device.PersistedTexture(), nullptr);
  // One creation and two failed calls.
  EXPECT_EQ(sink->Size(), 3u);  // both failures are traced too
  device.Release(picture);
}

}  // namespace
