/*
 * Looks up host folders without throwing filesystem errors; an empty path means none was found, so
 * test for it before appending names.
 */
#include "runtime/filesystem.h"

#include <cstdlib>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace zorn {

std::filesystem::path GetExecutableFolder() {
#if defined(_WIN32)
  wchar_t buffer[32768];
  DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  return std::filesystem::path(std::wstring(buffer, n)).parent_path();
#else
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc link the working folder stands in, which may not hold the program.
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
#endif
}

std::filesystem::path GetUserFolder() {
#if defined(_WIN32)
  if (const wchar_t* appData = _wgetenv(L"APPDATA")) return std::filesystem::path(appData);
  return {};
#else
  // A variable set to nothing counts as unset: empty XDG_DATA_HOME with HOME=/home/u gives
  // /home/u/.local/share.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg);
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share";
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec);
#endif
}

}  // namespace zorn
