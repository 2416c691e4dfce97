// The profile settings reader against the console profile stand-in: a read
// that stays pending for some polls, a failed start and completion, copies
// by data type and position, and strings of odd byte counts.
#include "screens/profile_settings_reader.h"

#include <gtest/gtest.h>

#include "engine/core/tests/test_heaps.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xprofile.h"
#include "screens/front_end_helpers_data.h"

namespace {

namespace fh = front_end_helpers_data;
using namespace zorn::xapi;

// Stored settings, injected errors and sign-in state live outside the fixture, so they are put in
// a known state before each test and the first two are cleared again after it.
class ProfileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProfileSettingsForTests();
    ClearInjectedErrors();
    // User 0 is the one signed in here; the failure test counts on a read for 1 being refused.
    SetSigninState(0, eXUserSigninState_SignedInLocally);
  }
  void TearDown() override {
    ResetProfileSettingsForTests();
    ClearInjectedErrors();
  }
  // A 1 MiB arena. Readers are locals of the test bodies, so they are destroyed before these
  // heaps.
  engine_test::ArenaHeaps heaps_{1u << 20, 1, 256};
};

TEST_F(ProfileReaderTest, PendingPollsThenTheThreeCopies) {
  SetProfileSettingInt(0, fh::kProfileSettingIds[0], 1);
  SetProfileSettingInt(0, fh::kProfileSettingIds[2], 2);
  // The read completes only after PollProfileReads has run twice: the reader's poll after the
  // first run still answers 0, and the one after the second answers 1.
  SetProfileReadPendingPolls(2);
  ProfileSettingsReader reader(0);
  ASSERT_TRUE(reader.ReadProfileSettings(0, 0));
  EXPECT_EQ(reader.state, 1u);
  EXPECT_EQ(reader.PollProfileSettings(), 0u);
  // State 1 means started; the first poll that finds the read pending moves it to 2, and the
  // finished copy to 3.
  EXPECT_EQ(reader.state, 2u);
  PollProfileReads();
  EXPECT_EQ(reader.PollProfileSettings(), 0u);
  PollProfileReads();
  EXPECT_EQ(reader.PollProfileSettings(), 1u);
  EXPECT_EQ(reader.state, 3u);
  EXPECT_FALSE(reader.HasReadFailed());
  EXPECT_EQ(reader.Value(0), 1);
  EXPECT_EQ(reader.Value(1), 0);  // the profile holds no value: source 0
  EXPECT_EQ(reader.copies[1].source, kProfileSettingSourceNone);
  EXPECT_EQ(reader.Value(2), 2);
  // Once the copies are made the result buffer is gone, so the value read below can only come from
  // the copies.
  EXPECT_EQ(reader.resultsBuffer, nullptr);
  // Polling again changes nothing.
  EXPECT_EQ(reader.PollProfileSettings(), 1u);
  EXPECT_EQ(reader.Value(2), 2);
}

TEST_F(ProfileReaderTest, FailuresLeaveTheirCodeAndZeroedCopies) {
  ProfileSettingsReader notSignedIn(0);
  EXPECT_FALSE(notSignedIn.ReadProfileSettings(1, 1));
  EXPECT_EQ(notSignedIn.status, ERROR_NOT_FOUND);
  EXPECT_TRUE(notSignedIn.HasReadFailed());
  ProfileSettingsReader injected(0);
  // The injected error is used up by one call: the third reader below starts its read without any
  // clearing in between.
  InjectError("XamUserReadProfileSettings", ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_FALSE(injected.ReadProfileSettings(0, 0));
  EXPECT_EQ(injected.status, ERROR_NOT_ENOUGH_MEMORY);
  SetProfileSettingInt(0, fh::kProfileSettingIds[0], 5);
  // Here the start succeeds and the completion fails. The poll's 1 means finished, not successful,
  // so a caller has to ask HasReadFailed; the stored 5 never reaches the copy.
  SetProfileReadFails(0, true);
  ProfileSettingsReader failing(0);
  ASSERT_TRUE(failing.ReadProfileSettings(0, 0));
  EXPECT_EQ(failing.PollProfileSettings(), 1u);
  EXPECT_TRUE(failing.HasReadFailed());
  EXPECT_EQ(failing.status, ERROR_FUNCTION_FAILED);
  EXPECT_EQ(failing.Value(0), 0);
}

TEST_F(ProfileReaderTest, TypesStringsOfOddSizesAndPositions) {
  StoredProfileSetting text;
  text.settingId = fh::kProfileSettingIds[0];
  text.type = XUSER_DATA_TYPE_UNICODE;
  text.text = u"Zed";
  SetProfileSetting(0, text);
  StoredProfileSetting real;
  real.settingId = fh::kProfileSettingIds[1];
  real.type = XUSER_DATA_TYPE_FLOAT;
  // 0.25 is exact in binary, so the copy can be compared for equality.
  real.real = 0.25;
  SetProfileSetting(0, real);
  StoredProfileSetting blob;
  blob.settingId = fh::kProfileSettingIds[2];
  blob.type = XUSER_DATA_TYPE_BINARY;
  blob.binary = {1, 2, 3};
  SetProfileSetting(0, blob);
  ProfileSettingsReader reader(0);
  ASSERT_TRUE(reader.ReadProfileSettings(0, 0));
  ASSERT_EQ(reader.PollProfileSettings(), 1u);
  ASSERT_EQ(reader.copies[0].data.type, XUSER_DATA_TYPE_UNICODE);
  // The count is in bytes and includes the terminator: (3 + 1) characters of 2 bytes make 8.
  EXPECT_EQ(reader.copies[0].data.string.cbData, 8u);
  EXPECT_EQ(std::u16string(reader.copies[0].data.string.pwszData), u"Zed");
  EXPECT_NE(reader.copies[0].data.string.pwszData, nullptr);
  EXPECT_EQ(reader.copies[1].data.fData, 0.25f);
  ASSERT_EQ(reader.copies[2].data.binary.cbData, 3u);
  EXPECT_EQ(reader.copies[2].data.binary.pbData[2], 3);

  // A result list read straight: an odd byte count copies that many bytes
  // and no more; an empty string leaves no buffer; a result whose id is not
  // the table's at its position is not copied.
  ProfileSettingsReader direct(0);
  WCHAR chars[2] = {u'Q', u'R'};
  XUSER_PROFILE_SETTING results[3];
  for (int i = 0; i < 3; ++i) results[i].dwSettingId = fh::kProfileSettingIds[i];
  results[0].source = kProfileSettingSourceTitle;
  results[0].data.type = XUSER_DATA_TYPE_UNICODE;
  // Three bytes cover all of Q and the low byte of R.
  results[0].data.string = {3, chars};
  results[1].source = kProfileSettingSourceTitle;
  results[1].data.type = XUSER_DATA_TYPE_UNICODE;
  results[1].data.string = {0, chars};
  // A valid id in the wrong place: the table's first id at position 2.
  results[2].dwSettingId = fh::kProfileSettingIds[0];
  results[2].source = kProfileSettingSourceTitle;
  results[2].data.type = XUSER_DATA_TYPE_INT32;
  results[2].data.nData = 9;
  auto* block = static_cast<uint8_t*>(AllocHeapBlock(sizeof(XUSER_READ_PROFILE_SETTING_RESULT), kAllocArray));
  ASSERT_NE(block, nullptr);
  auto* header = new (block) XUSER_READ_PROFILE_SETTING_RESULT;
  header->dwSettingsLen = 3;
  header->pSettings = results;
  // No read is started for this reader; setting the buffer is enough for the poll to copy from it.
  // The header's pSettings points at the local array, which must therefore outlive the poll.
  direct.resultsBuffer = block;
  EXPECT_EQ(direct.PollProfileSettings(), 1u);
  ASSERT_NE(direct.copies[0].data.string.pwszData, nullptr);
  EXPECT_EQ(direct.copies[0].data.string.cbData, 3u);
  EXPECT_EQ(direct.copies[0].data.string.pwszData[0], u'Q');
  EXPECT_EQ(direct.copies[0].data.string.pwszData[1] & 0xFF, u'R' & 0xFF);
  EXPECT_EQ(direct.copies[0].data.string.pwszData[1] >> 8, 0);
  // The buffer is longer than cbData says: a zero character follows the half-filled one, so the
  // text stays terminated.
  EXPECT_EQ(direct.copies[0].data.string.pwszData[2], 0);
  EXPECT_EQ(direct.copies[1].data.string.pwszData, nullptr);
  EXPECT_EQ(direct.copies[1].data.string.cbData, 0u);
  EXPECT_EQ(direct.copies[2].dwSettingId, 0u);
  EXPECT_EQ(direct.Value(2), 0);
}

}  // namespace
