// Console configuration the title reads: game region, video mode and the
// users' sign-in state. Each value can be changed by the shell or by tests.
#pragma once

#include <cstdint>
#include <vector>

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
// Until the shell or a test sets user 0's state, user 0 is signed in to the
// online service when the online_xuid flag is non-zero or the online_name
// flag is set, else signed in locally.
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

// The rest of the one user table's calls. Each of them, and the name and id
// calls above, can fail with an error armed with InjectError under either of
// its two names (the XUser... or the Xam... one); an armed error is answered
// before anything is written.
struct XUSER_SIGNIN_INFO {
  uint64_t xuid = 0;
  DWORD dwInfoFlags = 0;
  DWORD UserSigninState = 0;
  DWORD dwGuestNumber = 0;
  DWORD dwSponsorUserIndex = 0;
  char szUserName[16] = {};
};
// The user's sign-in information (id first); the same failures as
// XUserGetXUID. `flags` is accepted and ignored.
DWORD XUserGetSigninInfo(DWORD userIndex, DWORD flags, XUSER_SIGNIN_INFO* info);
// Privilege ids the title asks about (XPRIVILEGE_...).
inline constexpr DWORD XPRIVILEGE_MULTIPLAYER_SESSIONS = 254;
inline constexpr DWORD XPRIVILEGE_COMMUNICATIONS = 252;
inline constexpr DWORD XPRIVILEGE_COMMUNICATIONS_FRIENDS_ONLY = 251;
inline constexpr DWORD XPRIVILEGE_PROFILE_VIEWING = 249;
inline constexpr DWORD XPRIVILEGE_PROFILE_VIEWING_FRIENDS_ONLY = 248;
inline constexpr DWORD XPRIVILEGE_USER_CREATED_CONTENT = 247;
inline constexpr DWORD XPRIVILEGE_USER_CREATED_CONTENT_FRIENDS_ONLY = 246;
inline constexpr DWORD XPRIVILEGE_PRESENCE = 244;
inline constexpr DWORD XPRIVILEGE_PRESENCE_FRIENDS_ONLY = 243;
inline constexpr DWORD XPRIVILEGE_VIDEO_COMMUNICATIONS = 235;
inline constexpr DWORD XPRIVILEGE_VIDEO_COMMUNICATIONS_FRIENDS_ONLY = 234;
// The user index that asks about every signed-in user at once.
inline constexpr DWORD XUSER_INDEX_ANY = 255;
// Whether the user holds the privilege (a user signed in locally only holds
// none: they are the online account's). XUSER_INDEX_ANY: TRUE only when every
// signed-in user holds it (ERROR_NOT_LOGGED_ON with nobody signed in);
// otherwise the failures of XUserGetXUID. ERROR_INVALID_PARAMETER without a
// result word.
DWORD XUserCheckPrivilege(DWORD userIndex, DWORD privilege, BOOL* result);
// TRUE when every one of the `count` ids is a friend of the signed-in user.
// Answered at once; `overlapped` (may be null) is completed with the status.
DWORD XUserAreUsersFriends(DWORD userIndex, const uint64_t* xuids, DWORD count, BOOL* result,
                           OVERLAPPED* overlapped);
// The system-side names of the same calls: one table, two call sets.
// XamUserGetXUID's flags are accepted and ignored.
DWORD XamUserGetSigninInfo(DWORD userIndex, DWORD flags, XUSER_SIGNIN_INFO* info);
DWORD XamUserGetXUID(DWORD userIndex, DWORD flags, uint64_t* xuid);
DWORD XamUserGetName(DWORD userIndex, char* name, DWORD size);
DWORD XamUserCheckPrivilege(DWORD userIndex, DWORD privilege, BOOL* result);
DWORD XamUserAreUsersFriends(DWORD userIndex, const uint64_t* xuids, DWORD count, BOOL* result,
                             OVERLAPPED* overlapped);

namespace zorn::xapi {

// Default region code: every region.
inline constexpr DWORD kDefaultGameRegion = 0x00FF;
// The default video mode: 1280 x 720 progressive, high definition, wide.
XVIDEO_MODE DefaultVideoMode();

void SetGameRegion(DWORD region);
// The language the user setting answers instead of the flag (-1: the flag).
void SetUserLanguage(int32_t language);
void SetVideoMode(const XVIDEO_MODE& mode);
// Ignored for an index of XUSER_MAX_COUNT or more. A change of a user's
// state queues XN_SYS_SIGNINCHANGED (10) on the system area's listeners, as
// the console does; setting the state a user already has queues nothing.
void SetSigninState(DWORD userIndex, DWORD state);
// The same without the notification, for tests that post their own.
void SetSigninStateSilently(DWORD userIndex, DWORD state);
// Whether the user holds the privilege while signed in to the online
// service (every privilege by default); a user signed in locally only holds
// none.
void SetUserPrivilege(DWORD userIndex, DWORD privilege, bool granted);
// The user's friends (none by default).
void SetUserFriends(DWORD userIndex, const std::vector<uint64_t>& friends);
// A user's name and id in the table (a name is cut to 15 bytes).
void SetUserName(DWORD userIndex, const char* name);
void SetUserXuid(DWORD userIndex, uint64_t xuid);
// Region, video mode, sign-in, names, ids, privileges and friends back to their defaults (user 0
// signed in locally, or to the online service by the identity flags; the others not signed in: a
// single local player).
void ResetConfigForTests();

}  // namespace zorn::xapi
