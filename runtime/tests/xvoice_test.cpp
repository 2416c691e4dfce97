// The voice engine stand-in's flag headset: user 0 captures silence while
// registered as a local talker.
#include "runtime/xapi/xvoice.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/cvar.h"
#include "runtime/xapi/xthread.h"

namespace {

class VoiceHeadsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zorn::xapi::ResetVoiceForTests();
    XVoiceEngineParams params;
    ASSERT_EQ(XVoiceCreateEngine(&params, &worker_, &engine_), 0u);
  }
  void TearDown() override {
    engine_->Release();
    zorn::cvar::SetFlagByName("voice_headset", "false");
    zorn::xapi::ResetVoiceForTests();
  }
  // One read of up to `room` bytes of user's captured data.
  std::vector<uint8_t> Read(DWORD user, DWORD room, DWORD* packets) {
    std::vector<uint8_t> buffer(room, 0xAA);
    DWORD size = room;
    EXPECT_EQ(engine_->ReadLocalData(user, buffer.data(), &size, packets), 0u);
    buffer.resize(size);
    return buffer;
  }
  HANDLE worker_ = nullptr;
  XVoiceEngine* engine_ = nullptr;
};

TEST_F(VoiceHeadsetTest, WithoutTheFlagNoHeadsetAndNoData) {
  ASSERT_EQ(engine_->RegisterLocal(0), 0u);
  EXPECT_EQ(engine_->LocalHasVoice(0), 0u);
  EXPECT_EQ(engine_->LocalDataMask(), 0u);
  DWORD packets = 9;
  EXPECT_TRUE(Read(0, 1024, &packets).empty());
  EXPECT_EQ(packets, 0u);
}

TEST_F(VoiceHeadsetTest, TheRegisteredUserZeroCapturesOneSilentPacketPerRead) {
  ASSERT_TRUE(zorn::cvar::SetFlagByName("voice_headset", "true"));
  EXPECT_EQ(engine_->LocalHasVoice(0), 1u);
  EXPECT_EQ(engine_->LocalHasVoice(1), 0u);
  // Not yet talking through the engine: nothing captured.
  EXPECT_EQ(engine_->LocalDataMask(), 0u);
  DWORD packets = 9;
  EXPECT_TRUE(Read(0, 1024, &packets).empty());

  ASSERT_EQ(engine_->RegisterLocal(0), 0u);
  ASSERT_EQ(engine_->RegisterLocal(1), 0u);
  EXPECT_EQ(engine_->LocalDataMask(), 1u);
  for (int read = 0; read < 3; ++read) {
    const std::vector<uint8_t> packet = Read(0, 1024, &packets);
    EXPECT_EQ(packet, std::vector<uint8_t>(kSilentVoicePacketBytes, 0));
    EXPECT_EQ(packets, 1u);
  }
  EXPECT_TRUE(Read(1, 1024, &packets).empty());
  // A buffer too small for a packet gets none.
  EXPECT_TRUE(Read(0, kSilentVoicePacketBytes - 1, &packets).empty());

  // Scripted data comes first, then silence again.
  zorn::xapi::QueueLocalVoice(0, {1, 2, 3});
  EXPECT_EQ(Read(0, 1024, &packets), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Read(0, 1024, &packets).size(), kSilentVoicePacketBytes);

  ASSERT_EQ(engine_->UnregisterLocal(0), 0u);
  EXPECT_EQ(engine_->LocalDataMask(), 0u);
}

}  // namespace
