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

// Console settings: category 3 (the user's), setting 9 (the language: 0 the
// system's, 1..12 a language), 4 bytes; the stand-in answers the
// `user_language` flag (or the value a test set). ERROR_INVALID_PARAMETER
// for any other setting or a buffer smaller than the setting;
// *requiredSize (when given) receives the setting's size.
inline constexpr uint16_t XCONFIG_USER_CATEGORY = 3;
inline constexpr uint16_t XCONFIG_USER_LANGUAGE = 9;
DWORD ExGetXConfigSetting(uint16_t category, uint16_t setting, void* buffer, uint16_t bufferSize,
                          uint16_t* requiredSize);
void XGetVideoMode(XVIDEO_MODE* mode);
// The user's sign-in state; NotSignedIn for an index of XUSER_MAX_COUNT or more.
DWORD XUserGetSigninState(DWORD userIndex);
// The system-side name of the same query: one table of four users.
inline DWORD XamUserGetSigninState(DWORD userIndex) { return XUserGetSigninState(userIndex); }

inline constexpr DWORD ERROR_NO_SUCH_USER = 1317;
inline constexpr DWORD ERROR_NOT_LOGGED_ON = 1245;
// The signed-in user's name (at most 15 bytes, always terminated within
// `size` bytes); ERROR_NO_SUCH_USER for an index of XUSER_MAX_COUNT or more
// (-1 among them), ERROR_NOT_LOGGED_ON for a user who is not signed in.
// User 0 answers the online_name flag when it is set.
DWORD XUserGetName(DWORD userIndex, char* name, DWORD size);
// The signed-in user's 64-bit id, with the same failures; user 0 answers the
// online_xuid flag when it is non-zero.
DWORD XUserGetXUID(DWORD userIndex, uint64_t* xuid);

namespace zorn::xapi {

// Default region code: every region.
inline constexpr DWORD kDefaultGameRegion = 0x00FF;
// The default video mode: 1280 x 720 progressive, high definition, wide.
XVIDEO_MODE DefaultVideoMode();

void SetGameRegion(DWORD region);
// The language the user setting answers instead of the flag (-1: the flag).
void SetUserLanguage(int32_t language);
void SetVideoMode(const XVIDEO_MODE& mode);
// Ignored for an index of XUSER_MAX_COUNT or more.
void SetSigninState(DWORD userIndex, DWORD state);
// A user's name and id in the table (a name is cut to 15 bytes).
void SetUserName(DWORD userIndex, const char* name);
void SetUserXuid(DWORD userIndex, uint64_t xuid);
// Region, video mode, sign-in, names and ids back to their defaults (user 0
// signed in locally, the others not signed in: a single local player).
void ResetConfigForTests();

}  // namespace zorn::xapi
