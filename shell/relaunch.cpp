/*
 * Carries launch data across a restart of the program. On the way out, the installed handler
 * writes the bytes to a file, builds the next argument list and replaces the process image; on the
 * way in, one of the two Apply functions checks the bytes and passes them to the loader. A step
 * that fails logs the reason and stops there, so a failed relaunch leaves the old process running.
 */
#include "shell/relaunch.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "runtime/logging.h"
#include "runtime/storage_guard.h"
#include "runtime/xapi/xam_loader.h"
#include "shell/shell_data.h"
#include "shell/shell_log.h"

namespace zorn {
namespace {
// The '=' belongs to both prefixes, so only the form with the value in the same argument matches.
constexpr std::string_view kLaunchDataFlag = "--launch_data_file=";
constexpr std::string_view kLaunchDataHexFlag = "--launch_data=";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ApplyLaunchDataFile(const std::filesystem::path& file) {
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(file, ec);
  // Tested before the buffer is allocated, so an oversized file costs no memory. An empty file
  // passes and hands over zero bytes.
  if (ec || size > kMaxLaunchDataSize) {
    CORE_LOG(spdlog::level::warn, "Launch data file ignored: {}", file.string());
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> data(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()))) {
    CORE_LOG(spdlog::level::warn, "Launch data file unreadable: {}", file.string());
    return false;
  }
  xapi::SetInitialLaunchData(std::move(data));
  return true;
}

bool ApplyLaunchDataHex(std::string_view hex) {
  // The limit counts bytes, hence half the digits; an odd count would leave half a byte.
  if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 > kMaxLaunchDataSize) {
    CORE_LOG(spdlog::level::warn, "Launch data ignored: {} hexadecimal digits", hex.size());
    return false;
  }
  std::vector<uint8_t> data(hex.size() / 2);
  for (size_t i = 0; i < data.size(); ++i) {
    const int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) {
      CORE_LOG(spdlog::level::warn, "Launch data ignored: byte {} is not two hexadecimal digits", i);
      return false;
    }
    // Example: "7f" gives 7 * 16 + 15 = 127.
    data[i] = uint8_t(high * 16 + low);
  }
  // The size is logged first because the move below may leave the vector empty.
  CORE_LOG(spdlog::level::info, "Starting with {} bytes of launch data", data.size());
  xapi::SetInitialLaunchData(std::move(data));
  return true;
}

bool WriteLaunchDataFile(const std::filesystem::path& file, const std::vector<uint8_t>& data) {
  std::error_code ec;
  // The error code is not looked at: a folder that could not be made shows as a failed open below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  // Closing writes out what is still buffered, so a full disk may show only here; the stream is
  // therefore tested afterwards.
  out.close();
  return bool(out);
}

std::vector<std::string> BuildRelaunchArguments(const std::vector<std::string>& args,
                                                const std::filesystem::path& dataFile) {
  std::vector<std::string> result;
  for (size_t i = 0; i < args.size(); ++i) {
    // The relaunch hands its own data over, in its file.
    if (i > 0 && (args[i].compare(0, kLaunchDataFlag.size(), kLaunchDataFlag) == 0 ||
                  args[i].compare(0, kLaunchDataHexFlag.size(), kLaunchDataHexFlag) == 0))
      continue;
    result.push_back(args[i]);
  }
  result.push_back(std::string(kLaunchDataFlag) + dataFile.string());
  return result;
}

void InstallRelaunchHandler(std::vector<std::string> args, std::function<std::filesystem::path()> cacheRoot) {
  xapi::SetRelaunchHandler(
      [args = std::move(args), cacheRoot = std::move(cacheRoot)](std::vector<uint8_t> data) {
        // The root is asked for at relaunch time, not at installation, so a later change of it
        // counts.
        std::filesystem::path root = cacheRoot ? cacheRoot() : std::filesystem::path();
        if (root.empty()) {
          CORE_LOG(spdlog::level::err, "Relaunch failed: no cache root");
          return;
        }
        std::filesystem::path file = root / kLaunchDataFileName;
        if (!WriteLaunchDataFile(file, data)) {
          CORE_LOG(spdlog::level::err, "Relaunch failed: cannot write {}", file.string());
          return;
        }
        std::vector<std::string> next = BuildRelaunchArguments(args, file);
        // The new image replaces this process at once: let a save finish first.
        WaitForStorageWrites(kStorageWriteExitWait);
        CORE_LOG(spdlog::level::info, "Relaunching with {} bytes of launch data", data.size());
        // A successful execv discards this process's memory, and log lines still buffered would go
        // with it.
        FlushLogging();
#if defined(_WIN32)
        CORE_LOG(spdlog::level::err, "Relaunch failed: not supported on this platform");
#else
        std::vector<char*> argv;
        // These point into the strings of next, which must stay unchanged until execv.
        for (std::string& a : next) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        // Reached only when execv fails, as a successful call does not return.
        CORE_LOG(spdlog::level::err, "Relaunch failed: {}", std::strerror(errno));
#endif
      });
}

// RunProgram calls this before it frees the application, because its cacheRoot callback holds a
// plain pointer to that object.
void RemoveRelaunchHandler() { xapi::SetRelaunchHandler(nullptr); }

}  // namespace zorn
