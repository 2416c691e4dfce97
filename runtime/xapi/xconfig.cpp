#include "runtime/xapi/xconfig.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>

#include "runtime/runtime_flags.h"

namespace {

struct ConfigState {
  DWORD region = zorn::xapi::kDefaultGameRegion;
  XVIDEO_MODE mode = zorn::xapi::DefaultVideoMode();
  int32_t language = -1;  // -1: the user_language flag
  std::array<DWORD, XUSER_MAX_COUNT> signin{eXUserSigninState_SignedInLocally, 0, 0, 0};
  // Each user's own name and id: a console has one profile per user index.
  std::array<std::string, XUSER_MAX_COUNT> names{"Player1", "Player2", "Player3", "Player4"};
  std::array<uint64_t, XUSER_MAX_COUNT> xuids{0x0009000000000001ull, 0x0009000000000002ull,
                                              0x0009000000000003ull, 0x0009000000000004ull};
};

// Names end within 16 bytes on the console (15 bytes and a terminator).
constexpr size_t kUserNameMaxBytes = 15;

std::mutex gConfigMutex;
ConfigState gConfig;

}  // namespace

DWORD XGetGameRegion() {
  std::lock_guard lock(gConfigMutex);
  return gConfig.region;
}

void XGetVideoMode(XVIDEO_MODE* mode) {
  if (mode == nullptr) return;
  std::lock_guard lock(gConfigMutex);
  *mode = gConfig.mode;
}

DWORD XUserGetSigninState(DWORD userIndex) {
  if (userIndex >= XUSER_MAX_COUNT) return eXUserSigninState_NotSignedIn;
  std::lock_guard lock(gConfigMutex);
  return gConfig.signin[userIndex];
}

DWORD XUserGetName(DWORD userIndex, char* name, DWORD size) {
  if (userIndex >= XUSER_MAX_COUNT) return ERROR_NO_SUCH_USER;
  std::string text;
  {
    std::lock_guard lock(gConfigMutex);
    if (gConfig.signin[userIndex] == eXUserSigninState_NotSignedIn) return ERROR_NOT_LOGGED_ON;
    text = gConfig.names[userIndex];
  }
  if (userIndex == 0 && !FLAGS_online_name_storage_().empty()) text = FLAGS_online_name_storage_();
  if (name == nullptr || size == 0) return ERROR_INSUFFICIENT_BUFFER;
  const size_t n = std::min<size_t>({text.size(), kUserNameMaxBytes, size_t(size) - 1});
  std::memcpy(name, text.data(), n);
  name[n] = 0;
  return ERROR_SUCCESS;
}

DWORD XUserGetXUID(DWORD userIndex, uint64_t* xuid) {
  if (userIndex >= XUSER_MAX_COUNT) return ERROR_NO_SUCH_USER;
  uint64_t value;
  {
    std::lock_guard lock(gConfigMutex);
    if (gConfig.signin[userIndex] == eXUserSigninState_NotSignedIn) return ERROR_NOT_LOGGED_ON;
    value = gConfig.xuids[userIndex];
  }
  if (userIndex == 0 && FLAGS_online_xuid_storage_() != 0) value = FLAGS_online_xuid_storage_();
  if (xuid == nullptr) return ERROR_INVALID_PARAMETER;
  *xuid = value;
  return ERROR_SUCCESS;
}

DWORD ExGetXConfigSetting(uint16_t category, uint16_t setting, void* buffer, uint16_t bufferSize,
                          uint16_t* requiredSize) {
  if (category != XCONFIG_USER_CATEGORY || setting != XCONFIG_USER_LANGUAGE) return ERROR_INVALID_PARAMETER;
  constexpr uint16_t kLanguageBytes = 4;
  if (requiredSize != nullptr) *requiredSize = kLanguageBytes;
  if (buffer == nullptr || bufferSize < kLanguageBytes) return ERROR_INVALID_PARAMETER;
  int32_t language;
  {
    std::lock_guard lock(gConfigMutex);
    language = gConfig.language;
  }
  if (language < 0) language = FLAGS_user_language_storage_();
  const DWORD value = static_cast<DWORD>(language);
  std::memcpy(buffer, &value, sizeof(value));
  return ERROR_SUCCESS;
}

namespace zorn::xapi {

XVIDEO_MODE DefaultVideoMode() {
  XVIDEO_MODE mode;
  mode.dwDisplayWidth = 1280;
  mode.dwDisplayHeight = 720;
  mode.fIsInterlaced = FALSE;
  mode.fIsWideScreen = TRUE;
  mode.fIsHiDef = TRUE;
  mode.RefreshRate = 60.0f;
  mode.VideoStandard = XC_VIDEO_STANDARD_NTSC_M;
  return mode;
}

void SetGameRegion(DWORD region) {
  std::lock_guard lock(gConfigMutex);
  gConfig.region = region;
}

void SetVideoMode(const XVIDEO_MODE& mode) {
  std::lock_guard lock(gConfigMutex);
  gConfig.mode = mode;
}

void SetSigninState(DWORD userIndex, DWORD state) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gConfigMutex);
  gConfig.signin[userIndex] = state;
}

void SetUserLanguage(int32_t language) {
  std::lock_guard lock(gConfigMutex);
  gConfig.language = language < 0 ? -1 : language;
}

void SetUserName(DWORD userIndex, const char* name) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gConfigMutex);
  std::string text = name != nullptr ? name : "";
  if (text.size() > kUserNameMaxBytes) text.resize(kUserNameMaxBytes);
  gConfig.names[userIndex] = text;
}

void SetUserXuid(DWORD userIndex, uint64_t xuid) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gConfigMutex);
  gConfig.xuids[userIndex] = xuid;
}

void ResetConfigForTests() {
  std::lock_guard lock(gConfigMutex);
  gConfig = ConfigState{};
}

}  // namespace zorn::xapi
