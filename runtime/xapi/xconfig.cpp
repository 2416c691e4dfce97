/*
 * Answers the title's questions about region, video mode, language and the four user profiles from
 * one in-memory table, gConfig, which the setters at the end of the code change. The public calls
 * first take an armed test error under either of their two names, then hand over to an inner
 * function that checks its arguments and reads the table. For user 0, the command flags can
 * override the table's sign-in state, name, id, privileges and language. gConfigMutex guards the
 * table and is not recursive, so functions ending in Locked expect it held, while the others take
 * it themselves.
 */
#include "runtime/xapi/xconfig.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <mutex>
#include <string>

#include "runtime/runtime_flags.h"
#include "runtime/xapi/xnotify.h"

namespace {

// The member initialisers are the defaults: ResetConfigForTests assigns a fresh ConfigState, so a
// new field needs its default here to be reset as well.
struct ConfigState {
  DWORD region = zorn::xapi::kDefaultGameRegion;
  XVIDEO_MODE mode = zorn::xapi::DefaultVideoMode();
  // SetUserLanguage folds every negative value to -1, and ExGetXConfigSetting tests for a negative
  // value at read time.
  int32_t language = -1;  // -1: the user_language flag
  // Effective only once user0StateSet is true, or while no identity flag is set, as far as user 0
  // is concerned; the other three entries are used directly.
  std::array<DWORD, XUSER_MAX_COUNT> signin{eXUserSigninState_SignedInLocally, 0, 0, 0};
  // Until the shell or a test sets user 0's state, the online identity
  // flags decide it (see SigninStateLocked).
  bool user0StateSet = false;
  // Each user's own name and id: a console has one profile per user index.
  std::array<std::string, XUSER_MAX_COUNT> names{"Player1", "Player2", "Player3", "Player4"};
  std::array<uint64_t, XUSER_MAX_COUNT> xuids{0x0009000000000001ull, 0x0009000000000002ull,
                                              0x0009000000000003ull, 0x0009000000000004ull};
  // Privileges a user lacks (bit p for privilege id p); none by default.
  std::array<std::bitset<256>, XUSER_MAX_COUNT> denied{};
  std::array<std::vector<uint64_t>, XUSER_MAX_COUNT> friends{};
};

// Names end within 16 bytes on the console (15 bytes and a terminator).
constexpr size_t kUserNameMaxBytes = 15;

// Must not be held when calling XUserGetSigninState, GetName or GetXuid: each locks it again, and
// a std::mutex may not be locked twice by one thread.
std::mutex gConfigMutex;
ConfigState gConfig;

// Whether the identity flags give user 0 an online id or name.
bool HasOnlineIdentityFlags() {
  // Either flag is enough: an id without a name, or a name without an id, signs user 0 in to the
  // online service.
  return FLAGS_online_xuid_storage_() != 0 || !FLAGS_online_name_storage_().empty();
}

// The user's state, gConfigMutex held. User 0 with an online identity from
// the flags is signed in to the online service, as a console profile with
// an online account is; without one the player is signed in locally only.
DWORD SigninStateLocked(DWORD userIndex) {
  // The index is not checked here, so callers must reject values of XUSER_MAX_COUNT or more first.
  // The flags are consulted on each call rather than stored in the table.
  if (userIndex == 0 && !gConfig.user0StateSet && HasOnlineIdentityFlags())
    return eXUserSigninState_SignedInToLive;
  return gConfig.signin[userIndex];
}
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
  return SigninStateLocked(userIndex);
}

namespace {

// An error armed under either name of a call pair.
DWORD TakeUserCallError(std::string_view titleName, std::string_view systemName) {
  // The title name is tried first and ends the lookup when it yields an error, so with both names
  // armed the system name's error stays for a later call.
  if (DWORD error = zorn::xapi::TakeInjectedError(titleName)) return error;
  return zorn::xapi::TakeInjectedError(systemName);
}

// Looks up the state before the buffer, so a signed-out user gets ERROR_NOT_LOGGED_ON even when
// the buffer is null.
DWORD GetName(DWORD userIndex, char* name, DWORD size) {
  if (userIndex >= XUSER_MAX_COUNT) return ERROR_NO_SUCH_USER;
  std::string text;
  {
    std::lock_guard lock(gConfigMutex);
    if (SigninStateLocked(userIndex) == eXUserSigninState_NotSignedIn) return ERROR_NOT_LOGGED_ON;
    text = gConfig.names[userIndex];
  }
  // The flag replaces the table's name whatever decided the sign-in state, so a name given to user
  // 0 with SetUserName shows only while the flag is empty.
  if (userIndex == 0 && !FLAGS_online_name_storage_().empty()) text = FLAGS_online_name_storage_();
  if (name == nullptr || size == 0) return ERROR_INSUFFICIENT_BUFFER;
  // One byte is kept for the terminator, and the zero-size check above keeps size - 1 from
  // wrapping. With the name "Player1" and a size of 4, n is min(7, 15, 3) = 3 and the caller gets
  // "Pla" and a zero.
  const size_t n = std::min<size_t>({text.size(), kUserNameMaxBytes, size_t(size) - 1});
  std::memcpy(name, text.data(), n);
  name[n] = 0;
  return ERROR_SUCCESS;
}

// Follows the same order as GetName: index, sign-in state, flag override for user 0, and the
// output pointer last, so a failure leaves *xuid untouched.
DWORD GetXuid(DWORD userIndex, uint64_t* xuid) {
  if (userIndex >= XUSER_MAX_COUNT) return ERROR_NO_SUCH_USER;
  uint64_t value;
  {
    std::lock_guard lock(gConfigMutex);
    if (SigninStateLocked(userIndex) == eXUserSigninState_NotSignedIn) return ERROR_NOT_LOGGED_ON;
    value = gConfig.xuids[userIndex];
  }
  if (userIndex == 0 && FLAGS_online_xuid_storage_() != 0) value = FLAGS_online_xuid_storage_();
  if (xuid == nullptr) return ERROR_INVALID_PARAMETER;
  *xuid = value;
  return ERROR_SUCCESS;
}

// Builds the answer in a local record and copies it out at the end, so the caller's record is
// unchanged on failure. GetXuid runs first because its status decides the whole call. The lock
// must not be taken here, since each of the three inner calls takes it.
DWORD GetSigninInfo(DWORD userIndex, XUSER_SIGNIN_INFO* info) {
  if (info == nullptr) return ERROR_INVALID_PARAMETER;
  uint64_t xuid = 0;
  if (DWORD status = GetXuid(userIndex, &xuid)) return status;
  XUSER_SIGNIN_INFO out;
  out.xuid = xuid;
  out.UserSigninState = XUserGetSigninState(userIndex);
  (void)GetName(userIndex, out.szUserName, sizeof(out.szUserName));
  *info = out;
  return ERROR_SUCCESS;
}

// Whether the online_denied_privileges flag names the privilege for user 0
// (an account whose settings deny it, such as online play). Entries that are
// not decimal numbers are ignored.
bool DeniedByFlag(DWORD privilege) {
  const std::string& list = FLAGS_online_denied_privileges_storage_();
  size_t start = 0;
  // The comparison is <= so that a start equal to the size, as after a trailing comma, reads one
  // empty entry; after the last entry start is size + 1 and the loop ends.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    // Three digits cover every id up to 255 and keep std::stoul within range. In "254, 247" the
    // second entry is " 247", four characters with a space, so only 254 is denied.
    if (!entry.empty() && entry.size() <= 3 && entry.find_first_not_of("0123456789") == std::string::npos &&
        DWORD(std::stoul(entry)) == privilege)
      return true;
    start = end + 1;
  }
  return false;
}

// Whether the user holds the privilege, gConfigMutex held. The privileges
// are the online service account's: a profile signed in locally only holds
// none of them, as on the console; one signed in to the service holds all
// but those denied to it.
bool HoldsPrivilegeLocked(DWORD userIndex, DWORD privilege) {
  // The range test must come first: bitset::test throws for a position above 255. An id that large
  // is answered as not held rather than as an error.
  if (privilege > 0xFF || SigninStateLocked(userIndex) != eXUserSigninState_SignedInToLive) return false;
  // The flag and the denied table add up: granting a privilege with SetUserPrivilege does not lift
  // a denial made by the flag.
  if (userIndex == 0 && DeniedByFlag(privilege)) return false;
  return !gConfig.denied[userIndex].test(privilege);
}

DWORD CheckPrivilege(DWORD userIndex, DWORD privilege, BOOL* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(gConfigMutex);
  // Tested before the range check, which would otherwise reject 255 as no such user.
  if (userIndex == XUSER_INDEX_ANY) {
    bool any = false;
    bool all = true;
    for (DWORD u = 0; u < XUSER_MAX_COUNT; ++u) {
      if (SigninStateLocked(u) == eXUserSigninState_NotSignedIn) continue;
      any = true;
      // One signed-in user without the privilege makes the answer FALSE. With user 0 online and
      // user 1 signed in locally, the result is FALSE, because user 1 holds no privileges.
      if (!HoldsPrivilegeLocked(u, privilege)) all = false;
    }
    if (!any) return ERROR_NOT_LOGGED_ON;
    *result = all ? TRUE : FALSE;
    return ERROR_SUCCESS;
  }
  if (userIndex >= XUSER_MAX_COUNT) return ERROR_NO_SUCH_USER;
  if (SigninStateLocked(userIndex) == eXUserSigninState_NotSignedIn) return ERROR_NOT_LOGGED_ON;
  *result = HoldsPrivilegeLocked(userIndex, privilege) ? TRUE : FALSE;
  return ERROR_SUCCESS;
}

// Gathers one status for all outcomes so that the record, when given, is filled on failure too.
// The status itself is returned, not ERROR_IO_PENDING.
DWORD AreFriends(DWORD userIndex, const uint64_t* xuids, DWORD count, BOOL* result, OVERLAPPED* overlapped) {
  DWORD status = ERROR_SUCCESS;
  if (result == nullptr || (xuids == nullptr && count != 0)) {
    status = ERROR_INVALID_PARAMETER;
  } else if (userIndex >= XUSER_MAX_COUNT) {
    status = ERROR_NO_SUCH_USER;
  } else {
    std::lock_guard lock(gConfigMutex);
    if (SigninStateLocked(userIndex) == eXUserSigninState_NotSignedIn) {
      status = ERROR_NOT_LOGGED_ON;
    } else {
      const auto& friends = gConfig.friends[userIndex];
      // Starts as true, so a count of 0 answers TRUE for a signed-in user; that is also the one
      // case in which xuids may be null.
      bool all = true;
      for (DWORD i = 0; i < count; ++i) {
        if (std::find(friends.begin(), friends.end(), xuids[i]) == friends.end()) all = false;
      }
      *result = all ? TRUE : FALSE;
    }
  }
  if (overlapped != nullptr) {
    overlapped->InternalHigh = 0;
    overlapped->dwExtendedError = status;
    overlapped->Internal = status;
  }
  return status;
}

}  // namespace

DWORD XUserGetName(DWORD userIndex, char* name, DWORD size) {
  if (DWORD error = TakeUserCallError("XUserGetName", "XamUserGetName")) return error;
  return GetName(userIndex, name, size);
}

// Forwards to the title-side call instead of GetName, so the armed errors of both names apply here
// too and are taken once per call.
DWORD XamUserGetName(DWORD userIndex, char* name, DWORD size) { return XUserGetName(userIndex, name, size); }

DWORD XUserGetXUID(DWORD userIndex, uint64_t* xuid) {
  if (DWORD error = TakeUserCallError("XUserGetXUID", "XamUserGetXUID")) return error;
  return GetXuid(userIndex, xuid);
}

DWORD XamUserGetXUID(DWORD userIndex, DWORD, uint64_t* xuid) { return XUserGetXUID(userIndex, xuid); }

DWORD XUserGetSigninInfo(DWORD userIndex, DWORD, XUSER_SIGNIN_INFO* info) {
  if (DWORD error = TakeUserCallError("XUserGetSigninInfo", "XamUserGetSigninInfo")) return error;
  return GetSigninInfo(userIndex, info);
}

DWORD XamUserGetSigninInfo(DWORD userIndex, DWORD flags, XUSER_SIGNIN_INFO* info) {
  return XUserGetSigninInfo(userIndex, flags, info);
}

DWORD XUserCheckPrivilege(DWORD userIndex, DWORD privilege, BOOL* result) {
  if (DWORD error = TakeUserCallError("XUserCheckPrivilege", "XamUserCheckPrivilege")) return error;
  return CheckPrivilege(userIndex, privilege, result);
}

DWORD XamUserCheckPrivilege(DWORD userIndex, DWORD privilege, BOOL* result) {
  return XUserCheckPrivilege(userIndex, privilege, result);
}

DWORD XUserAreUsersFriends(DWORD userIndex, const uint64_t* xuids, DWORD count, BOOL* result,
                           OVERLAPPED* overlapped) {
  if (DWORD error = TakeUserCallError("XUserAreUsersFriends", "XamUserAreUsersFriends")) return error;
  return AreFriends(userIndex, xuids, count, result, overlapped);
}

DWORD XamUserAreUsersFriends(DWORD userIndex, const uint64_t* xuids, DWORD count, BOOL* result,
                             OVERLAPPED* overlapped) {
  return XUserAreUsersFriends(userIndex, xuids, count, result, overlapped);
}

DWORD ExGetXConfigSetting(uint16_t category, uint16_t setting, void* buffer, uint16_t bufferSize,
                          uint16_t* requiredSize) {
  if (category != XCONFIG_USER_CATEGORY || setting != XCONFIG_USER_LANGUAGE) return ERROR_INVALID_PARAMETER;
  constexpr uint16_t kLanguageBytes = 4;
  // Written before the buffer is checked, so a caller can pass a null buffer to learn the size,
  // though the call then still answers ERROR_INVALID_PARAMETER.
  if (requiredSize != nullptr) *requiredSize = kLanguageBytes;
  if (buffer == nullptr || bufferSize < kLanguageBytes) return ERROR_INVALID_PARAMETER;
  int32_t language;
  {
    std::lock_guard lock(gConfigMutex);
    language = gConfig.language;
  }
  // The flag is read after the lock is released; a language of 0 or more from SetUserLanguage
  // takes precedence over it.
  if (language < 0) language = FLAGS_user_language_storage_();
  const DWORD value = static_cast<DWORD>(language);
  // Copied bytewise because the caller's buffer is untyped and need not be aligned for a DWORD.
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
  bool changed;
  {
    std::lock_guard lock(gConfigMutex);
    // Compared with the effective state, not the stored one. If the flags already sign user 0 in
    // online, setting SignedInToLive posts nothing, yet user0StateSet still ends the flags' say
    // over the state.
    changed = SigninStateLocked(userIndex) != state;
    gConfig.signin[userIndex] = state;
    if (userIndex == 0) gConfig.user0StateSet = true;
  }
  // Posted after the inner scope has released gConfigMutex, so the notification code does not run
  // with the table locked.
  if (changed) PostNotification(XN_SYS_SIGNINCHANGED, 0);
}

void SetSigninStateSilently(DWORD userIndex, DWORD state) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gConfigMutex);
  gConfig.signin[userIndex] = state;
  if (userIndex == 0) gConfig.user0StateSet = true;
}

void SetUserLanguage(int32_t language) {
  std::lock_guard lock(gConfigMutex);
  gConfig.language = language < 0 ? -1 : language;
}

void SetUserPrivilege(DWORD userIndex, DWORD privilege, bool granted) {
  if (userIndex >= XUSER_MAX_COUNT || privilege > 0xFF) return;
  std::lock_guard lock(gConfigMutex);
  // The table stores denials, so the value is inverted: granted false sets the bit. The check
  // above keeps set from throwing for an id beyond 255.
  gConfig.denied[userIndex].set(privilege, !granted);
}

void SetUserFriends(DWORD userIndex, const std::vector<uint64_t>& friends) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gConfigMutex);
  gConfig.friends[userIndex] = friends;
}

void SetUserName(DWORD userIndex, const char* name) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gConfigMutex);
  // A null name is stored as an empty one; the user stays signed in and GetName then answers an
  // empty string.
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
