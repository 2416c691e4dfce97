// The reader of three fixed settings of one signed-in player's profile: one
// asynchronous XamUserReadProfileSettings, polled once a frame until it has
// completed, after which the reader keeps its own copy of each setting. The
// system-dialog flows create a reader per player, start the read, poll it,
// take the values and delete it. Every buffer it allocates comes from its
// heap, selected on the calling thread around the allocation.
#pragma once

#include <cstdint>

#include "runtime/xapi/xprofile.h"

class ProfileSettingsReader {
 public:
  // The constructor (heap category): nothing read, copies zeroed, state 0.
  explicit ProfileSettingsReader(int32_t heapCategory);
  // The deleting destructor's body: the copies' buffers and the results
  // buffer are released (a read still pending is withdrawn first).
  virtual ~ProfileSettingsReader();

  // Starts the read (the callers pass the user index twice; the second is
  // kept). True when the request was started or finished at once; false
  // with the system's error code in `status`.
  bool ReadProfileSettings(uint32_t userIndex, uint32_t keptIndex);
  // 0 while the request is pending, 1 once it has completed (successfully or
  // not); on success the copies are refreshed.
  uint32_t PollProfileSettings();
  bool HasReadFailed() const { return status != 0; }
  // The 32-bit integer value of copy k (0..2), as the game manager reads it;
  // 0 outside.
  int32_t Value(int32_t k) const;

  int32_t heapCategory;
  uint32_t keptIndex = 0;
  uint32_t state = 0;
  uint8_t* resultsBuffer = nullptr;
  XUSER_PROFILE_SETTING copies[3];
  OVERLAPPED overlapped{};
  uint32_t status = 0;
};

// The free-function forms the flows call.
inline bool ReadProfileSettings(ProfileSettingsReader* reader, int32_t userIndex, int32_t keptIndex) {
  return reader != nullptr && reader->ReadProfileSettings(uint32_t(userIndex), uint32_t(keptIndex));
}
// Releases the copies' string and binary buffers and zeroes the copies.
void ReleaseSettingCopies(ProfileSettingsReader* reader);
