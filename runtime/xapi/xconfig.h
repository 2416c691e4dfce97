// Console configuration the title reads: game region, video mode and the
// users' sign-in state. Each value can be changed by the shell or by tests.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

// Video mode as the console reports it.
struct XVIDEO_MODE {
  DWORD dwDisplayWidth = 0;
  DWORD dwDisplayHeight = 0;
  BOOL fIsInterlaced = FALSE;
  BOOL fIsWideScreen = FALSE;
  BOOL fIsHiDef = FALSE;
  float RefreshRate = 0.0f;
  DWORD VideoStandard = 0;
};

inline constexpr DWORD XC_VIDEO_STANDARD_NTSC_M = 1;
inline constexpr DWORD XC_VIDEO_STANDARD_NTSC_J = 2;
inline constexpr DWORD XC_VIDEO_STANDARD_PAL_I = 3;

// Sign-in states answered by XUserGetSigninState.
inline constexpr DWORD eXUserSigninState_NotSignedIn = 0;
inline constexpr DWORD eXUserSigninState_SignedInLocally = 1;
inline constexpr DWORD eXUserSigninState_SignedInToLive = 2;
inline constexpr DWORD XUSER_MAX_COUNT = 4;

DWORD XGetGameRegion();
void XGetVideoMode(XVIDEO_MODE* mode);
// The user's sign-in state; NotSignedIn for an index of XUSER_MAX_COUNT or more.
DWORD XUserGetSigninState(DWORD userIndex);
// The system-side name of the same query: one table of four users.
inline DWORD XamUserGetSigninState(DWORD userIndex) { return XUserGetSigninState(userIndex); }

namespace zorn::xapi {

// Default region code: every region.
inline constexpr DWORD kDefaultGameRegion = 0x00FF;
// The default video mode: 1280 x 720 progressive, high definition, wide.
XVIDEO_MODE DefaultVideoMode();

void SetGameRegion(DWORD region);
void SetVideoMode(const XVIDEO_MODE& mode);
// Ignored for an index of XUSER_MAX_COUNT or more.
void SetSigninState(DWORD userIndex, DWORD state);
// Region, video mode and sign-in back to their defaults (user 0 signed in
// locally, the others not signed in: a single local player).
void ResetConfigForTests();

}  // namespace zorn::xapi
