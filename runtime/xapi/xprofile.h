// Profile settings of the signed-in users, in the console's records.
//
// The stand-in keeps each user's settings in a text file under the user
// data root, "profile/user<N>.settings" (one setting a line: the id in hex,
// the data type and the value; see SaveProfileSettingsFile); settings a test
// sets are kept in memory and take precedence. A setting the profile does
// not hold is answered with source 0. A read completes at once unless a
// test asks for it to stay pending for some polls (PollProfileReads, which
// every notification poll also runs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/xapi/xapi_types.h"

using WCHAR = char16_t;

inline constexpr BYTE XUSER_DATA_TYPE_CONTEXT = 0;
inline constexpr BYTE XUSER_DATA_TYPE_INT32 = 1;
inline constexpr BYTE XUSER_DATA_TYPE_INT64 = 2;
inline constexpr BYTE XUSER_DATA_TYPE_DOUBLE = 3;
inline constexpr BYTE XUSER_DATA_TYPE_UNICODE = 4;
inline constexpr BYTE XUSER_DATA_TYPE_FLOAT = 5;
inline constexpr BYTE XUSER_DATA_TYPE_BINARY = 6;
inline constexpr BYTE XUSER_DATA_TYPE_DATETIME = 7;

// A string setting: its byte count (terminator included) and its UTF-16
// characters; a binary setting: its byte count and bytes.
struct XUSER_DATA_STRING {
  DWORD cbData;
  WCHAR* pwszData;
};
struct XUSER_DATA_BINARY {
  DWORD cbData;
  BYTE* pbData;
};
struct XUSER_DATA_DATETIME {
  DWORD dwHighDateTime;
  DWORD dwLowDateTime;
};

struct XUSER_DATA {
  BYTE type = XUSER_DATA_TYPE_CONTEXT;
  union {
    int32_t nData;
    int64_t i64Data;
    double dblData;
    float fData;
    XUSER_DATA_STRING string;
    XUSER_DATA_BINARY binary;
    XUSER_DATA_DATETIME ftData;
  };
  XUSER_DATA() : i64Data(0) {}
};

// One setting as a read returns it. source 0: the profile holds no value.
struct XUSER_PROFILE_SETTING {
  DWORD source = 0;
  DWORD dwUserIndex = 0;  // the user the setting belongs to (8 bytes on the console)
  DWORD userReserved = 0;
  DWORD dwSettingId = 0;
  XUSER_DATA data;
};

struct XUSER_READ_PROFILE_SETTING_RESULT {
  DWORD dwSettingsLen = 0;
  XUSER_PROFILE_SETTING* pSettings = nullptr;
};

inline constexpr DWORD kProfileSettingSourceNone = 0;
inline constexpr DWORD kProfileSettingSourceTitle = 2;

// Reads `settingCount` settings of the user. Without a block (or with one
// smaller than *bufferSize asks) the needed size goes to *bufferSize and
// ERROR_INSUFFICIENT_BUFFER is answered. Otherwise the block receives the
// result record, the settings and, after them, the strings and binaries the
// settings point to. Without an overlapped record the read is done at once
// and its result answered; with one ERROR_IO_PENDING is answered and the
// record completes (Internal: 0 or the error, dwExtendedError the same) at
// once or after the scripted polls. ERROR_NOT_FOUND for a user who is not
// signed in; an error armed with InjectError("XamUserReadProfileSettings",
// ...) fails the read at the start, a failure scripted with
// SetProfileReadFails, and each of the first reads the profile_read_fails
// flag counts, fails its completion with ERROR_FUNCTION_FAILED.
DWORD XamUserReadProfileSettings(DWORD titleId, DWORD userIndex, DWORD settingCount, const DWORD* settingIds,
                                 DWORD* bufferSize, XUSER_READ_PROFILE_SETTING_RESULT* results,
                                 OVERLAPPED* overlapped);

// ERROR_IO_INCOMPLETE while the operation is pending, else its extended
// error (0 for success).
DWORD XGetOverlappedExtendedError(const OVERLAPPED* overlapped);
// Withdraws a pending read, so that the record is never written again (its
// owner is going away): Internal becomes ERROR_CANCELLED. ERROR_NOT_FOUND
// when no read of the record is pending.
DWORD XCancelOverlapped(OVERLAPPED* overlapped);

namespace zorn::xapi {

// A stored setting.
struct StoredProfileSetting {
  DWORD settingId = 0;
  BYTE type = XUSER_DATA_TYPE_INT32;
  int64_t integer = 0;          // types 1, 2; 7: high word << 32 | low word
  double real = 0.0;            // types 3, 5
  std::u16string text;          // type 4, without the terminator
  std::vector<uint8_t> binary;  // type 6
};

// Sets one setting of the user in memory (ignored for a user index of 4 or
// more); it replaces one with the same id.
void SetProfileSetting(DWORD userIndex, const StoredProfileSetting& setting);
// The int32 shorthand.
void SetProfileSettingInt(DWORD userIndex, DWORD settingId, int32_t value);
void SetProfileReadFails(DWORD userIndex, bool fails);
// Reads started with an overlapped record stay pending for this many polls.
void SetProfileReadPendingPolls(int polls);
// One poll: pending reads count down and complete.
void PollProfileReads();
int ProfileReadCount();
// The settings file of a user; false when it cannot be written.
bool SaveProfileSettingsFile(DWORD userIndex, const std::vector<StoredProfileSetting>& settings);
// Also reads the profile_read_fails flag again at the next read.
void ResetProfileSettingsForTests();

}  // namespace zorn::xapi
