/*
 * Reads three profile settings of one user asynchronously and keeps its own copies of the results.
 * ReadProfileSettings asks for the size, allocates a results buffer and starts the read;
 * PollProfileSettings is then called until it returns 1, and on success it copies the results and
 * frees the buffer. Strings and binary data in the copies belong to the reader and are freed when
 * newer results replace them or the reader is destroyed. The system writes to `overlapped` and the
 * buffer while a read is pending, so the reader must stay where it is until then.
 */
#include "screens/profile_settings_reader.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/front_end_helpers_data.h"

namespace fh = front_end_helpers_data;

namespace {

constexpr uint32_t kSettingCount = 3;

// Selects the reader's heap on the calling thread for the scope.
class ReaderHeapScope {
 public:
  explicit ReaderHeapScope(int32_t heap) : previous_(GetThreadHeap()) { SetThreadHeap(uint32_t(heap)); }
  ~ReaderHeapScope() { SetThreadHeap(previous_); }
  ReaderHeapScope(const ReaderHeapScope&) = delete;
  ReaderHeapScope& operator=(const ReaderHeapScope&) = delete;

 private:
  uint32_t previous_;
};

// Overwrites pointers without freeing them, so owned data has to be released first.
void ZeroCopy(XUSER_PROFILE_SETTING* copy) { *copy = XUSER_PROFILE_SETTING{}; }

// Copies result `from` into `to` by data type; `to` was zeroed before.
void CopySetting(const XUSER_PROFILE_SETTING& from, XUSER_PROFILE_SETTING* to) {
  to->source = from.source;
  to->dwUserIndex = from.dwUserIndex;
  to->userReserved = from.userReserved;
  to->dwSettingId = from.dwSettingId;
  to->data.type = from.data.type;
  // A source of 0 means the profile holds no value. Numbers then get a default, 0 or
  // kProfileDefaultReal, and a date stays zeroed.
  const bool held = from.source != 0;
  switch (from.data.type) {
    case XUSER_DATA_TYPE_INT32:
      to->data.nData = held ? from.data.nData : 0;
      break;
    case XUSER_DATA_TYPE_INT64:
      to->data.i64Data = held ? from.data.i64Data : 0;
      break;
    case XUSER_DATA_TYPE_DOUBLE:
      to->data.dblData = held ? from.data.dblData : fh::kProfileDefaultReal;
      break;
    case XUSER_DATA_TYPE_FLOAT:
      to->data.fData = held ? from.data.fData : float(fh::kProfileDefaultReal);
      break;
    case XUSER_DATA_TYPE_DATETIME:
      if (held) to->data.ftData = from.data.ftData;
      break;
    case XUSER_DATA_TYPE_UNICODE: {
      to->data.string = {0, nullptr};
      const uint32_t bytes = from.data.string.cbData;
      if (bytes == 0 || from.data.string.pwszData == nullptr) break;
      // Room for `bytes` characters as the console asks; only `bytes` bytes
      // of the result are read, which is all the result holds.
      const uint32_t request = bytes > 0x7FFFFFFFu ? 0xFFFFFFFFu : bytes * 2u;
      auto* chars = static_cast<WCHAR*>(AllocHeapBlock(request, kAllocArray));
      if (chars == nullptr) break;
      // The part beyond the copied bytes stays zero, which ends the string even when the result
      // has no terminator.
      std::memset(chars, 0, request);
      std::memcpy(chars, from.data.string.pwszData, bytes);
      to->data.string = {bytes, chars};
      break;
    }
    case XUSER_DATA_TYPE_BINARY: {
      to->data.binary = {0, nullptr};
      const uint32_t bytes = from.data.binary.cbData;
      if (bytes == 0 || from.data.binary.pbData == nullptr) break;
      auto* data = static_cast<BYTE*>(AllocHeapBlock(bytes, kAllocArray));
      if (data == nullptr) break;
      std::memcpy(data, from.data.binary.pbData, bytes);
      to->data.binary = {bytes, data};
      break;
    }
    default:
      break;
  }
}

}  // namespace

ProfileSettingsReader::ProfileSettingsReader(int32_t heapCategory) : heapCategory(heapCategory) {
  for (XUSER_PROFILE_SETTING& copy : copies) ZeroCopy(&copy);
}

ProfileSettingsReader::~ProfileSettingsReader() {
  // The console never writes a record whose owner is gone: a read still
  // pending is withdrawn before the record goes.
  if (overlapped.Internal == ERROR_IO_PENDING) XCancelOverlapped(&overlapped);
  ReleaseSettingCopies(this);
  if (resultsBuffer != nullptr) HeapFree(resultsBuffer, kAllocArray);
  resultsBuffer = nullptr;
}

// Returns true once a read is started. Otherwise `status` holds the system's answer and there is
// nothing to poll for.
bool ProfileSettingsReader::ReadProfileSettings(uint32_t userIndex, uint32_t kept) {
  ReaderHeapScope heap(heapCategory);
  keptIndex = kept;
  state = 1;
  status = 0;
  DWORD size = 0;
  // With no buffer this call only reports the size, and ERROR_INSUFFICIENT_BUFFER is the expected
  // answer. Any other answer ends the attempt.
  DWORD answer = XamUserReadProfileSettings(0, userIndex, kSettingCount, fh::kProfileSettingIds, &size,
                                            nullptr, nullptr);
  if (answer == ERROR_INSUFFICIENT_BUFFER) {
    // A buffer is left over when the previous read failed, since polling frees it only on success.
    if (resultsBuffer != nullptr) HeapFree(resultsBuffer, kAllocArray);
    resultsBuffer = static_cast<uint8_t*>(AllocHeapBlock(size, kAllocArray));
    // A results buffer that cannot be had fails the start instead of being
    // handed to the system as null.
    if (resultsBuffer == nullptr) {
      status = ERROR_NOT_ENOUGH_MEMORY;
      return false;
    }
    overlapped = OVERLAPPED{};
    answer = XamUserReadProfileSettings(0, userIndex, kSettingCount, fh::kProfileSettingIds, &size,
                                        reinterpret_cast<XUSER_READ_PROFILE_SETTING_RESULT*>(resultsBuffer),
                                        &overlapped);
    // A read that completes at once also counts as started; the next poll then finds it no longer
    // pending and takes the results.
    if (answer == ERROR_IO_PENDING || answer == ERROR_SUCCESS) return true;
  }
  status = answer;
  return false;
}

// Returns 0 while the read is pending and 1 once it has ended. The end may be a failure: `status`
// is then set and `state` stays 2 instead of reaching 3.
uint32_t ProfileSettingsReader::PollProfileSettings() {
  state = 2;
  if (overlapped.Internal == ERROR_IO_PENDING) return 0;
  const DWORD extended = XGetOverlappedExtendedError(&overlapped);
  if (extended != 0) {
    status = extended;
    return 1;
  }
  overlapped = OVERLAPPED{};
  if (resultsBuffer != nullptr) {
    ReaderHeapScope heap(heapCategory);
    // Frees what the previous results owned; entries skipped below are left zeroed, not stale.
    ReleaseSettingCopies(this);
    const auto* results = reinterpret_cast<const XUSER_READ_PROFILE_SETTING_RESULT*>(resultsBuffer);
    for (uint32_t i = 0; i < kSettingCount; ++i) {
      // Matched by position, not searched.
      if (i >= results->dwSettingsLen || results->pSettings == nullptr) continue;
      const XUSER_PROFILE_SETTING& result = results->pSettings[i];
      if (result.dwSettingId != fh::kProfileSettingIds[i]) continue;
      CopySetting(result, &copies[i]);
    }
    // Possible only now: the results point to strings and data in this buffer, and CopySetting has
    // duplicated them.
    HeapFree(resultsBuffer, kAllocArray);
    resultsBuffer = nullptr;
  }
  state = 3;
  return 1;
}

// Reads the integer member whatever the setting's type is. An index outside 0 to 2 answers 0, as
// does a setting that was never read.
int32_t ProfileSettingsReader::Value(int32_t k) const {
  return k >= 0 && k < int32_t(kSettingCount) ? copies[k].data.nData : 0;
}

void ReleaseSettingCopies(ProfileSettingsReader* reader) {
  if (reader == nullptr) return;
  for (XUSER_PROFILE_SETTING& copy : reader->copies) {
    // The type says which union member is in use, and so which pointer is owned.
    if (copy.data.type == XUSER_DATA_TYPE_UNICODE && copy.data.string.pwszData != nullptr)
      HeapFree(copy.data.string.pwszData, kAllocArray);
    if (copy.data.type == XUSER_DATA_TYPE_BINARY && copy.data.binary.pbData != nullptr)
      HeapFree(copy.data.binary.pbData, kAllocArray);
    // Clears the freed pointer and the type, so that releasing twice does no harm.
    ZeroCopy(&copy);
  }
}
