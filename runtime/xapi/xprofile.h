// Profile settings of the signed-in users. The stand-in keeps three setting
// values per user (tests set them) and answers a read at once.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

// One setting as a read returns it; the value word is what titles read.
struct XUSER_PROFILE_SETTING {
  DWORD source = 0;
  DWORD userIndex = 0;
  DWORD settingId = 0;
  DWORD type = 0;
  int32_t value = 0;
  DWORD reserved[5] = {};
};

struct XUSER_READ_PROFILE_SETTING_RESULT {
  DWORD settingCount = 0;
  XUSER_PROFILE_SETTING* settings = nullptr;
};

inline constexpr DWORD kProfileSettingSourceDefault = 0;
inline constexpr DWORD kProfileSettingSourceTitle = 2;

// Bytes a read of `settingCount` settings needs for its results (the result
// record and the settings after it).
DWORD XamProfileSettingsBufferSize(DWORD settingCount);

// Reads `settingCount` settings of the user into `results` (a block of
// *bufferSize bytes: the result record, then the settings). Setting k
// answers the user's value k (k = 0..2; later ones 0). When the block is too
// small the needed size goes to *bufferSize and ERROR_INSUFFICIENT_BUFFER is
// answered. With an overlapped record the read completes at once: Internal
// holds the result and ERROR_IO_PENDING is answered. ERROR_NOT_FOUND for a
// user who is not signed in; an error armed with
// InjectError("XamUserReadProfileSettings", ...), or the user's failure
// switch, fails the read with that error (ERROR_FUNCTION_FAILED for the
// switch).
DWORD XamUserReadProfileSettings(DWORD titleId, DWORD userIndex, DWORD settingCount, const DWORD* settingIds,
                                 DWORD* bufferSize, XUSER_READ_PROFILE_SETTING_RESULT* results,
                                 OVERLAPPED* overlapped);

namespace zorn::xapi {

inline constexpr int kProfileSettingValueCount = 3;
// Ignored for an index of XUSER_MAX_COUNT or more.
void SetProfileSettingValues(DWORD userIndex, int32_t first, int32_t second, int32_t third);
void SetProfileReadFails(DWORD userIndex, bool fails);
int ProfileReadCount();
void ResetProfileSettingsForTests();

}  // namespace zorn::xapi
