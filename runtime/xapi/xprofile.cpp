#include "runtime/xapi/xprofile.h"

#include <array>
#include <mutex>

#include "runtime/xapi/xconfig.h"

namespace {

struct UserProfile {
  std::array<int32_t, zorn::xapi::kProfileSettingValueCount> values{};
  bool fails = false;
};

std::mutex gProfileMutex;
std::array<UserProfile, XUSER_MAX_COUNT> gProfiles;
int gReadCount = 0;

}  // namespace

DWORD XamProfileSettingsBufferSize(DWORD settingCount) {
  return DWORD(sizeof(XUSER_READ_PROFILE_SETTING_RESULT) + settingCount * sizeof(XUSER_PROFILE_SETTING));
}

DWORD XamUserReadProfileSettings(DWORD, DWORD userIndex, DWORD settingCount, const DWORD* settingIds,
                                 DWORD* bufferSize, XUSER_READ_PROFILE_SETTING_RESULT* results,
                                 OVERLAPPED* overlapped) {
  if (bufferSize == nullptr || settingCount == 0 || settingIds == nullptr) return ERROR_INVALID_PARAMETER;
  const DWORD needed = XamProfileSettingsBufferSize(settingCount);
  if (results == nullptr || *bufferSize < needed) {
    *bufferSize = needed;
    return ERROR_INSUFFICIENT_BUFFER;
  }
  DWORD error = zorn::xapi::TakeInjectedError("XamUserReadProfileSettings");
  UserProfile profile;
  {
    std::lock_guard lock(gProfileMutex);
    ++gReadCount;
    if (userIndex < XUSER_MAX_COUNT) profile = gProfiles[userIndex];
  }
  if (error == 0 && (userIndex >= XUSER_MAX_COUNT || XUserGetSigninState(userIndex) == 0))
    error = ERROR_NOT_FOUND;
  if (error == 0 && profile.fails) error = ERROR_FUNCTION_FAILED;
  if (error == 0) {
    // The settings follow the result record in the caller's block.
    auto* settings = reinterpret_cast<XUSER_PROFILE_SETTING*>(results + 1);
    for (DWORD k = 0; k < settingCount; ++k) {
      settings[k] = XUSER_PROFILE_SETTING{};
      settings[k].source = kProfileSettingSourceTitle;
      settings[k].userIndex = userIndex;
      settings[k].settingId = settingIds[k];
      settings[k].value = k < profile.values.size() ? profile.values[k] : 0;
    }
    results->settingCount = settingCount;
    results->settings = settings;
  }
  if (overlapped == nullptr) return error;
  overlapped->InternalHigh = 0;
  overlapped->Internal = error;
  return ERROR_IO_PENDING;
}

namespace zorn::xapi {

void SetProfileSettingValues(DWORD userIndex, int32_t first, int32_t second, int32_t third) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gProfileMutex);
  gProfiles[userIndex].values = {first, second, third};
}

void SetProfileReadFails(DWORD userIndex, bool fails) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gProfileMutex);
  gProfiles[userIndex].fails = fails;
}

int ProfileReadCount() {
  std::lock_guard lock(gProfileMutex);
  return gReadCount;
}

void ResetProfileSettingsForTests() {
  std::lock_guard lock(gProfileMutex);
  gProfiles = {};
  gReadCount = 0;
}

}  // namespace zorn::xapi
