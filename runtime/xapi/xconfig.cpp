#include "runtime/xapi/xconfig.h"

#include <array>
#include <mutex>

namespace {

struct ConfigState {
  DWORD region = zorn::xapi::kDefaultGameRegion;
  XVIDEO_MODE mode = zorn::xapi::DefaultVideoMode();
  std::array<DWORD, XUSER_MAX_COUNT> signin{eXUserSigninState_SignedInLocally, 0, 0, 0};
};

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

void ResetConfigForTests() {
  std::lock_guard lock(gConfigMutex);
  gConfig = ConfigState{};
}

}  // namespace zorn::xapi
