#include "runtime/xapi/console_identity.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "runtime/host_roots.h"
#include "runtime/logging.h"
#include "runtime/xapi/xapi_types.h"

namespace zorn::xapi {
namespace {

zorn::LogCategoryId ConsoleIdentityLog() {
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
  return category;
}

struct IdentityState {
  std::mutex lock;
  std::optional<broker::ChannelIdentity> identity;
};

IdentityState& IdentityHeld() {
  static IdentityState state;
  return state;
}

std::filesystem::path OnlineFolder() {
  const std::filesystem::path user = Roots().userData;
  return user.empty() ? user : user / kOnlineFolderName;
}

// Writes the bytes as the file, readable by the user alone; whole or not
// at all (a new file renamed over the old).
bool WritePrivateFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path part = path.string() + ".new";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || std::rename(part.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

broker::ChannelIdentity ReadOrMakeIdentity() {
  const std::filesystem::path folder = OnlineFolder();
  if (folder.empty()) return broker::NewChannelIdentity();
  const std::filesystem::path path = folder / kIdentityFileName;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (seed.size() == broker::kIdentitySeedBytes) {
      broker::ChannelIdentity identity =
          broker::IdentityFromSeed(reinterpret_cast<const uint8_t*>(seed.data()));
      sodium_memzero(seed.data(), seed.size());
      return identity;
    }
    // Kept as it is: it may be the only copy of this console's identity.
    ZORN_LOG(ConsoleIdentityLog(), spdlog::level::err,
             "session service: {} is not a console identity ({} bytes); this run plays under an identity of "
             "its own, which the broker takes for no player registered before",
             path.string(), seed.size());
    return broker::NewChannelIdentity();
  }
  broker::ChannelIdentity identity = broker::NewChannelIdentity();
  std::string seed(broker::kIdentitySeedBytes, '\0');
  broker::IdentitySeed(identity, reinterpret_cast<uint8_t*>(seed.data()));
  if (!WritePrivateFile(path, seed))
    ZORN_LOG(ConsoleIdentityLog(), spdlog::level::warn,
             "session service: the console identity cannot be kept in {}; it lives for this run only",
             path.string());
  sodium_memzero(seed.data(), seed.size());
  return identity;
}

}  // namespace

const broker::ChannelIdentity& ConsoleIdentity() {
  IdentityState& s = IdentityHeld();
  std::lock_guard hold(s.lock);
  if (!s.identity) s.identity = ReadOrMakeIdentity();
  return *s.identity;
}

bool TakeBrokerIdentity(const std::string& broker, const uint8_t identity[broker::kIdentityKeyBytes],
                        std::string* why) {
  const std::filesystem::path folder = OnlineFolder();
  if (folder.empty()) return true;  // nothing kept: every broker is met for the first time
  const std::filesystem::path path = folder / kKnownBrokersFileName;
  const std::string key = broker::IdentityText(identity);
  std::string known;
  {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      known += line + "\n";
      std::istringstream fields(line);
      std::string address, text;
      if (!(fields >> address >> text) || address != broker) continue;
      if (text == key) return true;
      *why = "the broker at " + broker + " proves the identity " + key + ", not " + text +
             " as it did before; if that broker was set up anew, remove its line from " + path.string();
      return false;
    }
  }
  if (!WritePrivateFile(path, known + broker + " " + key + "\n"))
    ZORN_LOG(ConsoleIdentityLog(), spdlog::level::warn,
             "session service: the broker's identity cannot be kept in {}; it is met anew next time",
             path.string());
  return true;
}

void ResetConsoleIdentityForTests() {
  IdentityState& s = IdentityHeld();
  std::lock_guard hold(s.lock);
  s.identity.reset();
}

}  // namespace zorn::xapi
