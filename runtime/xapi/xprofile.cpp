/*
 * Answers profile setting reads by laying three sources over each other: built-in defaults, the
 * user's settings file, and settings set in memory, where the later source wins for the same id. A
 * read packs the result record, the setting array and the variable-size payloads into the caller's
 * single buffer, then completes directly, through the overlapped record, or after a number of
 * polls. Saving writes the same line format that loading parses. Cancelling a record tries the
 * other pending services before the reads queued here.
 */
#include "runtime/xapi/xprofile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "base/utf8.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xui.h"

namespace {

using zorn::xapi::StoredProfileSetting;

// What was set in memory for one user. These settings override the file's, and the fails switch
// makes reads report an error although the buffer is still filled.
struct UserProfile {
  std::vector<StoredProfileSetting> settings;
  bool fails = false;
};

// Holds the caller's record by plain pointer, so the record must outlive the wait or be cancelled
// first. The error is fixed when the read is issued, not when it completes.
struct PendingRead {
  OVERLAPPED* overlapped;
  DWORD error;
  int pollsLeft;
};

std::mutex gProfileMutex;
std::array<UserProfile, XUSER_MAX_COUNT> gProfiles;  // guarded by gProfileMutex
std::vector<PendingRead> gPendingReads;              // guarded by gProfileMutex
int gPendingPolls = 0;                               // guarded by gProfileMutex
int gReadCount = 0;                                  // guarded by gProfileMutex
// Reads the profile_read_fails flag still fails (-1 until the flag is read).
int gFlagFailsLeft = -1;  // guarded by gProfileMutex

// Whether this read is one of the first ones the flag fails, gProfileMutex held.
bool TakeFlagReadFailure() {
  // Read once, on first need. A negative flag is clamped to 0, since a negative value here means
  // "not read yet". With a flag of 2, the first two reads that get this far fail and the third
  // does not.
  if (gFlagFailsLeft < 0) gFlagFailsLeft = std::max(FLAGS_profile_read_fails_storage_(), 0);
  if (gFlagFailsLeft == 0) return false;
  --gFlagFailsLeft;
  return true;
}

// An empty path means that no user data root is set. Loading then gives just the defaults, and
// saving returns false.
std::filesystem::path SettingsFile(DWORD userIndex) {
  const std::filesystem::path root = zorn::xapi::Roots().userData;
  if (root.empty()) return {};
  return root / "profile" / ("user" + std::to_string(userIndex) + ".settings");
}

std::string ProfileTextToUtf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) AppendUtf8(out, c);
  return out;
}

// Characters of the basic plane only; a malformed sequence ends the text.
std::u16string ProfileTextFromUtf8(const std::string& text) {
  std::u16string out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    uint32_t c = 0;
    if (!DecodeUtf8(bytes, text.size(), &i, &c) || c >= 0x10000) break;
    out += char16_t(c);
  }
  return out;
}

// A line "id type value"; false for a malformed line, which is skipped.
bool ParseSettingLine(const std::string& line, StoredProfileSetting* out) {
  std::istringstream in(line);
  std::string idText, value;
  int type = 0;
  if (!(in >> idText >> type)) return false;
  // Takes the rest of the line, so a text value may contain spaces, though leading ones are lost.
  // A missing value leaves this empty, which suits text and binary but makes the number
  // conversions below throw.
  std::getline(in >> std::ws, value);
  // The conversions throw on text that is not a number or is out of range; the handler turns that
  // into a skipped line.
  try {
    size_t used = 0;
    const unsigned long id = std::stoul(idText, &used, 16);
    // The whole word must be hexadecimal. The range check matters where unsigned long is wider
    // than 32 bits, as the id would otherwise be cut on storing.
    if (used != idText.size() || id > 0xFFFFFFFFul) return false;
    out->settingId = DWORD(id);
    out->type = BYTE(type);
    switch (type) {
      case XUSER_DATA_TYPE_INT32:
      case XUSER_DATA_TYPE_INT64:
      case XUSER_DATA_TYPE_DATETIME:
        out->integer = std::stoll(value);
        return true;
      case XUSER_DATA_TYPE_DOUBLE:
      case XUSER_DATA_TYPE_FLOAT:
        out->real = std::stod(value);
        return true;
      case XUSER_DATA_TYPE_UNICODE:
        out->text = ProfileTextFromUtf8(value);
        return true;
      case XUSER_DATA_TYPE_BINARY:
        // Two hex digits make one byte, so "0aff" gives 0x0A and 0xFF, and an odd number of digits
        // is refused.
        if (value.size() % 2 != 0) return false;
        for (size_t i = 0; i < value.size(); i += 2)
          out->binary.push_back(uint8_t(std::stoul(value.substr(i, 2), nullptr, 16)));
        return true;
      default:
        return false;
    }
  } catch (const std::exception&) {
    return false;
  }
}

// The console's own settings that every profile holds from its making: the
// controller's vibration is on until the player switches it off.
constexpr DWORD kControllerVibrationSetting = 0x10040003;

std::vector<StoredProfileSetting> ConsoleDefaultSettings() {
  StoredProfileSetting vibration;
  vibration.settingId = kControllerVibrationSetting;
  vibration.type = XUSER_DATA_TYPE_INT32;
  vibration.integer = 1;
  return {vibration};
}

// The stored settings over the console's defaults.
std::vector<StoredProfileSetting> LoadSettingsFile(DWORD userIndex) {
  std::vector<StoredProfileSetting> settings = ConsoleDefaultSettings();
  const std::filesystem::path file = SettingsFile(userIndex);
  if (file.empty()) return settings;
  // A file that does not exist gives no lines, so the defaults come back unchanged.
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    StoredProfileSetting setting;
    if (!ParseSettingLine(line, &setting)) continue;
    // Replacing by id keeps one entry per setting: a stored vibration value of 0 takes the place
    // of the default 1, and of two lines with the same id the later one counts.
    auto it = std::find_if(settings.begin(), settings.end(),
                           [&](const StoredProfileSetting& d) { return d.settingId == setting.settingId; });
    if (it != settings.end())
      *it = setting;
    else
      settings.push_back(setting);
  }
  return settings;
}

// The pointer refers into the given vector and holds only while that vector is unchanged; null
// means the id is in none of the sources.
const StoredProfileSetting* FindSetting(const std::vector<StoredProfileSetting>& settings, DWORD id) {
  for (const StoredProfileSetting& s : settings)
    if (s.settingId == id) return &s;
  return nullptr;
}

// Bytes needed outside the setting itself. The text "Hi" takes three WCHARs, counting its
// terminator; numbers live inside the setting and take 0, as does an id that was not found.
uint32_t PayloadBytes(const StoredProfileSetting* s) {
  if (s == nullptr) return 0;
  if (s->type == XUSER_DATA_TYPE_UNICODE) return uint32_t((s->text.size() + 1) * sizeof(WCHAR));
  if (s->type == XUSER_DATA_TYPE_BINARY) return uint32_t(s->binary.size());
  return 0;
}

// Rounds up to a multiple of 8, so that each payload starts at an aligned offset: 6 becomes 8,
// while 0 and 8 stay as they are.
uint32_t AlignUp8(uint32_t n) { return (n + 7u) & ~7u; }

}  // namespace

DWORD XamUserReadProfileSettings(DWORD, DWORD userIndex, DWORD settingCount, const DWORD* settingIds,
                                 DWORD* bufferSize, XUSER_READ_PROFILE_SETTING_RESULT* results,
                                 OVERLAPPED* overlapped) {
  if (bufferSize == nullptr || settingCount == 0 || settingIds == nullptr) return ERROR_INVALID_PARAMETER;
  if (userIndex >= XUSER_MAX_COUNT || XUserGetSigninState(userIndex) == 0) return ERROR_NOT_FOUND;
  std::vector<StoredProfileSetting> settings = LoadSettingsFile(userIndex);
  bool fails = false;
  {
    std::lock_guard lock(gProfileMutex);
    // Laid over the loaded copy only; the file is not changed. The file itself was read before the
    // lock was taken.
    for (const StoredProfileSetting& s : gProfiles[userIndex].settings) {
      auto it = std::find_if(settings.begin(), settings.end(),
                             [&](const StoredProfileSetting& f) { return f.settingId == s.settingId; });
      if (it != settings.end()) {
        *it = s;
      } else {
        settings.push_back(s);
      }
    }
    fails = gProfiles[userIndex].fails;
  }
  // Offset of the first payload: the result record and one setting per requested id, rounded up.
  const uint32_t head = AlignUp8(
      uint32_t(sizeof(XUSER_READ_PROFILE_SETTING_RESULT) + settingCount * sizeof(XUSER_PROFILE_SETTING)));
  uint32_t needed = head;
  for (DWORD k = 0; k < settingCount; ++k)
    needed += AlignUp8(PayloadBytes(FindSetting(settings, settingIds[k])));
  // A null results pointer asks for the size. Both this and a short buffer return before the
  // injected error, the flag's failures and the read count are touched, so a size query does not
  // use up a scripted failure.
  if (results == nullptr || *bufferSize < needed) {
    *bufferSize = needed;
    return ERROR_INSUFFICIENT_BUFFER;
  }
  if (DWORD error = zorn::xapi::TakeInjectedError("XamUserReadProfileSettings"); error != 0) return error;
  {
    std::lock_guard lock(gProfileMutex);
    if (TakeFlagReadFailure()) fails = true;
  }
  // The settings follow the result record in the caller's block, then their payloads.
  auto* block = reinterpret_cast<uint8_t*>(results);
  auto* out = reinterpret_cast<XUSER_PROFILE_SETTING*>(results + 1);
  // This pass must advance by the same rounded sizes as the sizing loop above; a payload counted
  // differently there would be written past the space that was checked.
  uint32_t payload = head;
  for (DWORD k = 0; k < settingCount; ++k) {
    // The caller's block is raw memory, so each setting is constructed in place, which also gives
    // it its default values.
    XUSER_PROFILE_SETTING& setting = *new (&out[k]) XUSER_PROFILE_SETTING;
    setting.dwUserIndex = userIndex;
    setting.dwSettingId = settingIds[k];
    const StoredProfileSetting* s = FindSetting(settings, settingIds[k]);
    // A setting that was not found keeps its slot, with user and id filled in, so the array
    // matches the requested ids one to one.
    if (s == nullptr) continue;
    setting.source = kProfileSettingSourceTitle;
    setting.data.type = s->type;
    switch (s->type) {
      case XUSER_DATA_TYPE_INT32:
        setting.data.nData = int32_t(s->integer);
        break;
      case XUSER_DATA_TYPE_INT64:
        setting.data.i64Data = s->integer;
        break;
      case XUSER_DATA_TYPE_DATETIME:
        // The high half goes first: a stored 0x0000000100000002 becomes {1, 2}.
        setting.data.ftData = {DWORD(uint64_t(s->integer) >> 32), DWORD(s->integer)};
        break;
      case XUSER_DATA_TYPE_DOUBLE:
        setting.data.dblData = s->real;
        break;
      case XUSER_DATA_TYPE_FLOAT:
        setting.data.fData = float(s->real);
        break;
      case XUSER_DATA_TYPE_UNICODE: {
        auto* chars = reinterpret_cast<WCHAR*>(block + payload);
        std::memcpy(chars, s->text.data(), s->text.size() * sizeof(WCHAR));
        // The terminator has room because PayloadBytes counts one unit more than the text holds.
        chars[s->text.size()] = 0;
        setting.data.string = {PayloadBytes(s), chars};
        payload += AlignUp8(PayloadBytes(s));
        break;
      }
      case XUSER_DATA_TYPE_BINARY:
        if (!s->binary.empty()) std::memcpy(block + payload, s->binary.data(), s->binary.size());
        // The pointer leads into the caller's own block, so it is valid only as long as that
        // buffer is, and the block cannot be moved elsewhere without adjusting it.
        setting.data.binary = {PayloadBytes(s), block + payload};
        payload += AlignUp8(PayloadBytes(s));
        break;
      default:
        break;
    }
  }
  results->dwSettingsLen = settingCount;
  results->pSettings = out;
  const DWORD error = fails ? ERROR_FUNCTION_FAILED : ERROR_SUCCESS;
  std::lock_guard lock(gProfileMutex);
  ++gReadCount;
  // Without a record the outcome is the return value itself.
  if (overlapped == nullptr) return error;
  overlapped->InternalHigh = 0;
  if (gPendingPolls > 0) {
    overlapped->Internal = ERROR_IO_PENDING;
    overlapped->dwExtendedError = 0;
    gPendingReads.push_back(PendingRead{overlapped, error, gPendingPolls});
  } else {
    overlapped->Internal = error;
    overlapped->dwExtendedError = error;
  }
  // With a record the call returns pending even if the result is already stored, so the caller
  // must take the outcome from the record.
  return ERROR_IO_PENDING;
}

DWORD XGetOverlappedExtendedError(const OVERLAPPED* overlapped) {
  if (overlapped == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(gProfileMutex);
  // The extended error has no meaning until the operation ends, so a pending record gets its own
  // code here.
  if (overlapped->Internal == ERROR_IO_PENDING) return ERROR_IO_INCOMPLETE;
  return overlapped->dwExtendedError;
}

DWORD XCancelOverlapped(OVERLAPPED* overlapped) {
  // A pending system message of the record (the session service's).
  if (XMsgCancelIORequest(overlapped, TRUE) == ERROR_SUCCESS) return ERROR_SUCCESS;
  if (zorn::xapi::CancelMessageBox(overlapped)) return ERROR_SUCCESS;
  // This call only forgets the operation, so the cancelled status is written here. Without it the
  // record would stay pending with nothing left to complete it.
  if (zorn::xapi::CancelPendingOperation(overlapped)) {
    overlapped->Internal = ERROR_CANCELLED;
    overlapped->dwExtendedError = ERROR_CANCELLED;
    return ERROR_SUCCESS;
  }
  std::lock_guard lock(gProfileMutex);
  auto it = std::remove_if(gPendingReads.begin(), gPendingReads.end(),
                           [&](const PendingRead& r) { return r.overlapped == overlapped; });
  // None of the sources knew the record, for instance because it had already completed. Its stored
  // result is left alone here.
  if (it == gPendingReads.end()) return ERROR_NOT_FOUND;
  gPendingReads.erase(it, gPendingReads.end());
  overlapped->Internal = ERROR_CANCELLED;
  overlapped->dwExtendedError = ERROR_CANCELLED;
  return ERROR_SUCCESS;
}

namespace zorn::xapi {

void SetProfileSetting(DWORD userIndex, const StoredProfileSetting& setting) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gProfileMutex);
  auto& settings = gProfiles[userIndex].settings;
  auto it = std::find_if(settings.begin(), settings.end(),
                         [&](const StoredProfileSetting& s) { return s.settingId == setting.settingId; });
  if (it != settings.end()) {
    *it = setting;
  } else {
    settings.push_back(setting);
  }
}

// Takes no lock itself, because SetProfileSetting locks the same non-recursive mutex.
void SetProfileSettingInt(DWORD userIndex, DWORD settingId, int32_t value) {
  StoredProfileSetting s;
  s.settingId = settingId;
  s.type = XUSER_DATA_TYPE_INT32;
  s.integer = value;
  SetProfileSetting(userIndex, s);
}

void SetProfileReadFails(DWORD userIndex, bool fails) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gProfileMutex);
  gProfiles[userIndex].fails = fails;
}

// Applies to reads issued from now on; those already queued keep the count they were given.
void SetProfileReadPendingPolls(int polls) {
  std::lock_guard lock(gProfileMutex);
  gPendingPolls = polls > 0 ? polls : 0;
}

void PollProfileReads() {
  std::lock_guard lock(gProfileMutex);
  for (auto it = gPendingReads.begin(); it != gPendingReads.end();) {
    if (--it->pollsLeft > 0) {
      ++it;
      continue;
    }
    // The error is stored before the status, which is the word that marks the read as done.
    it->overlapped->dwExtendedError = it->error;
    it->overlapped->Internal = it->error;
    it = gPendingReads.erase(it);
  }
}

int ProfileReadCount() {
  std::lock_guard lock(gProfileMutex);
  return gReadCount;
}

bool SaveProfileSettingsFile(DWORD userIndex, const std::vector<StoredProfileSetting>& settings) {
  const std::filesystem::path file = SettingsFile(userIndex);
  if (file.empty() || userIndex >= XUSER_MAX_COUNT) return false;
  std::error_code ec;
  // The error code is not examined: if the folder could not be made, opening the file fails and
  // the final stream check returns false.
  std::filesystem::create_directories(file.parent_path(), ec);
  // The file is written anew, so settings missing from the given list are gone from it. Settings
  // held in memory are neither written nor changed, and they still override the file when read.
  std::ofstream out(file, std::ios::trunc);
  for (const StoredProfileSetting& s : settings) {
    char id[16];
    // Eight hex digits without a prefix, which ParseSettingLine reads back in base 16.
    std::snprintf(id, sizeof id, "%08X", unsigned(s.settingId));
    out << id << ' ' << int(s.type) << ' ';
    switch (s.type) {
      case XUSER_DATA_TYPE_DOUBLE:
      case XUSER_DATA_TYPE_FLOAT:
        out << s.real;
        break;
      case XUSER_DATA_TYPE_UNICODE:
        out << ProfileTextToUtf8(s.text);
        break;
      case XUSER_DATA_TYPE_BINARY:
        for (uint8_t b : s.binary) {
          char hex[3];
          // Two digits for each byte, with a leading zero where needed, because the parser splits
          // the value into pairs.
          std::snprintf(hex, sizeof hex, "%02x", b);
          out << hex;
        }
        break;
      default:
        out << s.integer;
        break;
    }
    out << '\n';
  }
  return bool(out);
}

void ResetProfileSettingsForTests() {
  std::lock_guard lock(gProfileMutex);
  gProfiles = {};
  gPendingReads.clear();
  gPendingPolls = 0;
  gReadCount = 0;
  // Makes the next read take the failure count from the flag again.
  gFlagFailsLeft = -1;
}

}  // namespace zorn::xapi
