// A user's profile settings file (profile/user0.settings under the user
// folder): whatever its lines, the console's profile read sizes and fills
// the caller's block without passing it, and the game's settings reader
// takes its copies of the three settings it asks for.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_heaps.h"
#include "runtime/host_roots.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xprofile.h"
#include "screens/front_end_helpers_data.h"
#include "screens/profile_settings_reader.h"

namespace xapi = zorn::xapi;

namespace {

// The user folder of this process, made once (user 0 signed in) and
// removed again at exit.
struct ScratchUserFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("gorvane_fuzz_settings_" + std::to_string(getpid()));
  ScratchUserFolder() {
    std::filesystem::create_directories(path / "profile");
    zorn::HostRoots roots;
    roots.userData = path;
    xapi::SetRoots(roots);
    xapi::SetSigninState(0, eXUserSigninState_SignedInLocally);
  }
  ~ScratchUserFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::filesystem::path& UserFolder() {
  static const ScratchUserFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  {
    std::ofstream out(UserFolder() / "profile" / "user0.settings", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  // The console's read: asked for its size, then given exactly that block.
  // The ids are the game's and a few of each data type the seeds hold.
  const DWORD ids[] = {front_end_helpers_data::kProfileSettingIds[0],
                       front_end_helpers_data::kProfileSettingIds[1],
                       front_end_helpers_data::kProfileSettingIds[2],
                       0x10000001,
                       0x20000002,
                       0x30000003,
                       0x40000004,
                       0x50000005,
                       0x60000006,
                       0x70000007};
  const DWORD count = DWORD(sizeof(ids) / sizeof(ids[0]));
  DWORD bytes = 0;
  if (XamUserReadProfileSettings(0, 0, count, ids, &bytes, nullptr, nullptr) == ERROR_INSUFFICIENT_BUFFER) {
    std::vector<uint8_t> block(bytes);
    auto* results = reinterpret_cast<XUSER_READ_PROFILE_SETTING_RESULT*>(block.data());
    DWORD again = bytes;
    if (XamUserReadProfileSettings(0, 0, count, ids, &again, results, nullptr) == ERROR_SUCCESS) {
      if (results->dwSettingsLen != count) __builtin_trap();
      const uint8_t* end = block.data() + block.size();
      for (DWORD k = 0; k < count; ++k) {
        const XUSER_PROFILE_SETTING& s = results->pSettings[k];
        if (s.source == 0) continue;
        if (s.data.type == XUSER_DATA_TYPE_UNICODE && s.data.string.pwszData != nullptr &&
            reinterpret_cast<const uint8_t*>(s.data.string.pwszData) + s.data.string.cbData > end)
          __builtin_trap();
        if (s.data.type == XUSER_DATA_TYPE_BINARY && s.data.binary.pbData != nullptr &&
            s.data.binary.pbData + s.data.binary.cbData > end)
          __builtin_trap();
      }
    }
  }
  // The game's own reader, as the system-dialog flows use it.
  ProfileSettingsReader reader(0);
  if (reader.ReadProfileSettings(0, 0)) {
    for (int poll = 0; poll < 4 && reader.PollProfileSettings() == 0; ++poll) xapi::PollProfileReads();
    for (int32_t k = 0; k < 3; ++k) (void)reader.Value(k);
  }
  return 0;
}
