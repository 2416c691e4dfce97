// The reader of three profile settings of one user (the console's
// XamUserReadProfileSettings), started on a heap and polled once a frame.
#pragma once

#include <cstdint>

#include "runtime/xapi/xprofile.h"

// The three settings the front end reads (title data): the first option, the
// second option and the difficulty-like third.
inline constexpr DWORD kProfileSettingIds[3] = {0x10040003, 0x10040015, 0x10040018};

class ProfileSettingsReader {
 public:
  // Constructor (object, heap): nothing read yet.
  explicit ProfileSettingsReader(int32_t heapIndex);
  virtual ~ProfileSettingsReader();

  // Non-zero once the started read has ended (at once for a read that could
  // not start).
  virtual uint32_t Poll();
  // Non-zero when the read failed or none was started.
  virtual uint32_t Failed();
  // Setting k's value word (0..2) after a successful read, else 0.
  int32_t Value(int32_t k) const;

  int32_t heapIndex;
  uint32_t started = 0;
  DWORD startResult = ERROR_FUNCTION_FAILED;
  OVERLAPPED overlapped{};
  alignas(
      8) uint8_t results[sizeof(XUSER_READ_PROFILE_SETTING_RESULT) + 3 * sizeof(XUSER_PROFILE_SETTING)] = {};
};

// Starts reading the three settings of `user` (the title id is the reader's
// own); the second user argument is the one whose settings are read, as the
// console's call takes it.
void ReadProfileSettings(ProfileSettingsReader* reader, int32_t user, int32_t readUser);
