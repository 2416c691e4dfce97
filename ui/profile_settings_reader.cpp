/*
 * Runs one asynchronous read of the profile settings into a buffer inside the reader.
 * ReadProfileSettings starts it, Poll tells when it has ended, and Failed and Value are meaningful
 * only after that.
 */
#include "ui/profile_settings_reader.h"

#include <new>

ProfileSettingsReader::ProfileSettingsReader(int32_t heapIndex) : heapIndex(heapIndex) {}

ProfileSettingsReader::~ProfileSettingsReader() = default;

uint32_t ProfileSettingsReader::Poll() {
  if (started == 0 || startResult != ERROR_IO_PENDING) return 1;
  return overlapped.Internal != ERROR_IO_PENDING ? 1 : 0;
}

uint32_t ProfileSettingsReader::Failed() {
  if (started == 0 || startResult != ERROR_IO_PENDING) return 1;
  // A read still in flight also counts as failed here, because its status is not yet
  // ERROR_SUCCESS; call Poll first.
  return overlapped.Internal != ERROR_SUCCESS ? 1 : 0;
}

int32_t ProfileSettingsReader::Value(int32_t k) const {
  const auto* result = reinterpret_cast<const XUSER_READ_PROFILE_SETTING_RESULT*>(results);
  if (started == 0 || k < 0 || DWORD(k) >= result->settingCount || result->settings == nullptr) return 0;
  return result->settings[k].value;
}

void ReadProfileSettings(ProfileSettingsReader* reader, int32_t, int32_t readUser) {
  if (reader == nullptr) return;
  auto* result = new (reader->results) XUSER_READ_PROFILE_SETTING_RESULT;
  DWORD size = sizeof reader->results;
  // Clearing the status first keeps an earlier read's result from being taken for this one's. The
  // reader must outlive the read, which writes into its members.
  reader->overlapped = OVERLAPPED{};
  reader->started = 1;
  reader->startResult = XamUserReadProfileSettings(0, DWORD(readUser), 3, kProfileSettingIds, &size, result,
                                                   &reader->overlapped);
}
