/*
 * Checks the XInput and profile-setting calls by setting up known state, making the call, and
 * comparing the return code and the filled structure. Input state outlives a single call, so the
 * input tests share a fixture that resets it on both sides of each test. Pad answers come from
 * scripted pads until a test installs an `InputSource`, while keystrokes are pushed into a queue
 * and read back out. The last test instead takes settings through a file under a temporary user
 * data root.
 */
#include "runtime/xapi/xinput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/host_roots.h"
#include "runtime/xapi/xprofile.h"

namespace {

using namespace zorn::xapi;

class InputStandIn : public ::testing::Test {
 protected:
  void SetUp() override { ResetInputForTests(); }
  // The source goes first because a test may have installed a pointer to a local object, which is
  // already destroyed by the time this runs.
  void TearDown() override {
    SetInputSource(nullptr);
    ResetInputForTests();
  }
};

TEST_F(InputStandIn, StatesAnswerScriptedPadsAndNotConnectedOtherwise) {
  XINPUT_STATE state;
  EXPECT_EQ(XamInputGetState(0, &state), ERROR_DEVICE_NOT_CONNECTED);
  XINPUT_GAMEPAD pad;
  pad.wButtons = 0x1000;
  pad.bLeftTrigger = 31;
  pad.sThumbLY = 12000;
  SetScriptedPad(1, pad);
  ASSERT_EQ(XamInputGetState(1, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, 0x1000);
  EXPECT_EQ(state.Gamepad.bLeftTrigger, 31);
  EXPECT_EQ(state.Gamepad.sThumbLY, 12000);
  const DWORD first = state.dwPacketNumber;
  ASSERT_EQ(XamInputGetState(1, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.dwPacketNumber, first);  // unchanged state, same packet
  // Releasing the button makes the state differ from the last poll, so the next packet number must
  // be larger; the size of the step is left open.
  pad.wButtons = 0;
  SetScriptedPad(1, pad);
  ASSERT_EQ(XamInputGetState(1, &state), ERROR_SUCCESS);
  EXPECT_GT(state.dwPacketNumber, first);
  SetScriptedPad(1, std::nullopt);  // unplugged
  EXPECT_EQ(XamInputGetState(1, &state), ERROR_DEVICE_NOT_CONNECTED);
  // Users run from 0 to 3, so 4 is the first index out of range and is expected to answer like an
  // empty slot.
  EXPECT_EQ(XamInputGetState(4, &state), ERROR_DEVICE_NOT_CONNECTED);
}

TEST_F(InputStandIn, CapabilitiesTellPadsFromTheKeyboardsUser) {
  XINPUT_CAPABILITIES caps;
  SetScriptedPad(0, XINPUT_GAMEPAD{});
  // Pad and keyboard sit on different users, so asking user 0 for a keyboard shows that a
  // connected pad does not satisfy the keyboard flag.
  SetScriptedKeyboardUser(2);
  ASSERT_EQ(XamInputGetCapabilities(0, XINPUT_FLAG_GAMEPAD, &caps), ERROR_SUCCESS);
  EXPECT_EQ(caps.Type, XINPUT_DEVTYPE_GAMEPAD);
  EXPECT_EQ(XamInputGetCapabilities(1, XINPUT_FLAG_GAMEPAD, &caps), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(XamInputGetCapabilities(0, XINPUT_FLAG_KEYBOARD, &caps), ERROR_DEVICE_NOT_CONNECTED);
  ASSERT_EQ(XamInputGetCapabilities(2, XINPUT_FLAG_KEYBOARD, &caps), ERROR_SUCCESS);
  EXPECT_EQ(caps.Type, XINPUT_DEVTYPE_KEYBOARD);
}

TEST_F(InputStandIn, VibrationIsRecordedWhetherOrNotThePadIsThere) {
  XINPUT_VIBRATION v{0xC000, 0x7F80};
  EXPECT_EQ(XamInputSetState(3, &v), ERROR_DEVICE_NOT_CONNECTED);
  SetScriptedPad(3, XINPUT_GAMEPAD{});
  EXPECT_EQ(XamInputSetState(3, &v), ERROR_SUCCESS);
  const auto log = RecordedVibration(3);
  // The failed call is logged too, which gives two entries, the second made with the pad present.
  // The assert must stop the test on a shorter log, before `log[1]` is read.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].wLeftMotorSpeed, 0xC000);
  EXPECT_EQ(log[1].wRightMotorSpeed, 0x7F80);
}

TEST_F(InputStandIn, KeystrokesQueuePerUserBoundedAndMarkThemWanted) {
  XINPUT_KEYSTROKE k;
  EXPECT_FALSE(KeystrokesWanted());
  EXPECT_EQ(XamInputGetKeystrokeEx(0, XINPUT_FLAG_KEYBOARD, &k), ERROR_EMPTY);
  // The first read turns this on even though it found nothing.
  EXPECT_TRUE(KeystrokesWanted());
  // `Unicode` carries the push index, so the survivors can be identified: pushing limit + 2
  // entries drops 0 and 1, and the first one read is 2. `VirtualKey` just wraps through 0x41 to
  // 0x5A.
  for (size_t i = 0; i < kKeystrokeQueueLimit + 2; ++i) {
    XINPUT_KEYSTROKE in;
    in.VirtualKey = WORD(0x41 + (i % 26));
    in.Unicode = WCHAR(i);
    in.Flags = XINPUT_KEYSTROKE_KEYDOWN;
    in.UserIndex = 1;
    PushKeystroke(in);
  }
  EXPECT_EQ(XamInputGetKeystrokeEx(0, XINPUT_FLAG_KEYBOARD, &k), ERROR_EMPTY);
  size_t read = 0;
  ASSERT_EQ(XamInputGetKeystrokeEx(1, XINPUT_FLAG_KEYBOARD, &k), ERROR_SUCCESS);
  EXPECT_EQ(k.Unicode, WCHAR(2));  // the two oldest were dropped
  EXPECT_EQ(k.UserIndex, 1);
  ++read;
  while (XamInputGetKeystrokeEx(1, XINPUT_FLAG_KEYBOARD, &k) == ERROR_SUCCESS) ++read;
  EXPECT_EQ(read, kKeystrokeQueueLimit);
  XINPUT_KEYSTROKE outside;
  outside.UserIndex = 4;
  PushKeystroke(outside);  // ignored
}

class FixedSource final : public InputSource {
 public:
  std::optional<XINPUT_STATE> ReadPad(uint32_t userIndex) override {
    if (userIndex != 2) return std::nullopt;
    XINPUT_STATE s;
    s.Gamepad.wButtons = 0x8000;
    return s;
  }
  int32_t KeyboardUser() override { return 0; }
  void Vibrate(uint32_t userIndex, const XINPUT_VIBRATION& v) override {
    lastUser = userIndex;
    lastLeft = v.wLeftMotorSpeed;
  }
  // Starts outside the user range, so a later value of 2 proves that `Vibrate` was called.
  uint32_t lastUser = 99;
  WORD lastLeft = 0;
};

TEST_F(InputStandIn, AnInstalledSourceAnswersInsteadOfTheScript) {
  FixedSource source;
  // Scripted first so that user 0 would answer if the script were still consulted.
  SetScriptedPad(0, XINPUT_GAMEPAD{});
  SetInputSource(&source);
  XINPUT_STATE state;
  EXPECT_EQ(XamInputGetState(0, &state), ERROR_DEVICE_NOT_CONNECTED);
  ASSERT_EQ(XamInputGetState(2, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, 0x8000);
  XINPUT_CAPABILITIES caps;
  EXPECT_EQ(XamInputGetCapabilities(0, XINPUT_FLAG_KEYBOARD, &caps), ERROR_SUCCESS);
  XINPUT_VIBRATION v{0x4000, 0};
  EXPECT_EQ(XamInputSetState(2, &v), ERROR_SUCCESS);
  EXPECT_EQ(source.lastUser, 2u);
  EXPECT_EQ(source.lastLeft, 0x4000);
}

// The settings file under the user data root: what a test keeps in memory
// wins, a malformed line is skipped, a missing setting has source 0.
TEST(ProfileSettingsFile, SettingsComeFromTheUsersFile) {
  ResetProfileSettingsForTests();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "gorvane-xprofile-file-test";
  std::filesystem::remove_all(root);
  zorn::HostRoots roots;
  roots.userData = root;
  SetRoots(roots);
  StoredProfileSetting a;
  a.settingId = 0x10040003;
  a.integer = 7;
  StoredProfileSetting b;
  b.settingId = 0x10040015;
  b.type = XUSER_DATA_TYPE_FLOAT;
  b.real = 0.5;
  ASSERT_TRUE(SaveProfileSettingsFile(0, {a, b}));
  {
    // Appended after the save, so the two valid lines stay intact ahead of the bad one.
    std::ofstream append(root / "profile" / "user0.settings", std::ios::app);
    append << "nonsense line\n";
  }
  // The third id is never saved, which exercises the missing-setting case.
  const DWORD ids[] = {0x10040003, 0x10040015, 0x10040018};
  // 64-bit elements give the result structure suitable alignment; the block is 64 * 8 = 512 bytes.
  std::vector<uint64_t> block(64);
  DWORD size = DWORD(block.size() * 8);
  auto* results = reinterpret_cast<XUSER_READ_PROFILE_SETTING_RESULT*>(block.data());
  ASSERT_EQ(XamUserReadProfileSettings(0, 0, 3, ids, &size, results, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(results->pSettings[0].data.nData, 7);
  EXPECT_EQ(results->pSettings[1].data.fData, 0.5f);
  EXPECT_EQ(results->pSettings[2].source, kProfileSettingSourceNone);
  SetProfileSettingInt(0, 0x10040003, 9);
  ASSERT_EQ(XamUserReadProfileSettings(0, 0, 3, ids, &size, results, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(results->pSettings[0].data.nData, 9);
  // The roots are put back before the directory is deleted, so they no longer name a removed path.
  SetRoots(zorn::HostRoots{});
  std::filesystem::remove_all(root);
  ResetProfileSettingsForTests();
}

}  // namespace
