/*
 * Gives the process one key pair and checks the brokers it meets against a list kept on disk. The
 * first call of ConsoleIdentity reads the seed file or makes a new seed, and the result stays in a
 * mutex-guarded state together with a sentence on its origin. When no seed can be kept, the caller
 * still gets an identity, one that lasts for the run only. TakeBrokerIdentity does not use that
 * state and works from the list file alone.
 */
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
#include "runtime/xapi/console_path.h"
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
  std::string origin;  // where it came from, for the log
};

IdentityState& IdentityHeld() {
  static IdentityState state;
  return state;
}

// Empty when there is no user folder, which both callers take to mean that nothing is kept on
// disk.
std::filesystem::path OnlineFolder() {
  const std::filesystem::path user = Roots().userData;
  return user.empty() ? user : user / kOnlineFolderName;
}

// A name beside `path` that no file has: "PATH.bad", else "PATH.bad-N";
// empty when a thousand are taken.
std::filesystem::path FreeAsideName(const std::filesystem::path& path) {
  // The plain name is tried first, then .bad-2 up to .bad-999; the check after the loop tells a
  // free name from the end of the tries.
  std::error_code ec;
  std::filesystem::path aside = path.string() + ".bad";
  for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n)
    aside = path.string() + ".bad-" + std::to_string(n);
  return std::filesystem::exists(aside, ec) ? std::filesystem::path() : aside;
}

// Makes a new identity and keeps it in `path`; *origin says how it went.
broker::ChannelIdentity MakeKeptIdentity(const std::filesystem::path& path, const std::string& why,
                                         std::string* origin) {
  broker::ChannelIdentity identity = broker::NewChannelIdentity();
  std::string seed(broker::kIdentitySeedBytes, '\0');
  broker::IdentitySeed(identity, reinterpret_cast<uint8_t*>(seed.data()));
  // Mode 0600 because the seed is the private key. A failed write changes only the origin text and
  // the log; the identity is returned either way.
  if (WriteHostFileWhole(path, seed, 0600)) {
    *origin = "made anew at this start in " + path.string() + ": " + why;
  } else {
    *origin = "made for this run only (" + why + "; it cannot be kept in " + path.string() + ")";
    ZORN_LOG(ConsoleIdentityLog(), spdlog::level::warn,
             "session service: the console identity cannot be kept in {}; it lives for this run only",
             path.string());
  }
  sodium_memzero(seed.data(), seed.size());
  return identity;
}

broker::ChannelIdentity ReadOrMakeIdentity(std::string* origin) {
  const std::filesystem::path folder = OnlineFolder();
  if (folder.empty()) {
    *origin = "made for this run only (no user folder)";
    return broker::NewChannelIdentity();
  }
  const std::filesystem::path path = folder / kIdentityFileName;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return MakeKeptIdentity(path, "there was none", origin);
  // One byte more than a seed is enough to tell a file of another size.
  std::string seed(broker::kIdentitySeedBytes + 1, '\0');
  bool readable = false;
  {
    std::ifstream in(path, std::ios::binary);
    in.read(seed.data(), std::streamsize(seed.size()));
    // A 32-byte file ends the read early, which sets the fail bit along with the end bit, so only
    // bad() counts as an error here. gcount() then gives 32 for a seed, 10 for a 10-byte file and
    // 33 for anything longer than a seed.
    readable = !in.bad() && in.is_open();
    seed.resize(readable ? size_t(in.gcount()) : 0);
  }
  if (readable && seed.size() == broker::kIdentitySeedBytes) {
    broker::ChannelIdentity identity =
        broker::IdentityFromSeed(reinterpret_cast<const uint8_t*>(seed.data()));
    sodium_memzero(seed.data(), seed.size());
    *origin = "read from " + path.string();
    return identity;
  }
  sodium_memzero(seed.data(), seed.size());
  // Not an identity: set aside whole (whatever it holds stays there to
  // look at, and is never written over), and a new one made in its place,
  // kept from now on.
  const uintmax_t size = std::filesystem::file_size(path, ec);
  const std::string what =
      ec || !readable ? std::string("it cannot be read") : std::to_string(size) + " bytes";
  const std::filesystem::path aside = FreeAsideName(path);
  // The rename has to succeed before a new seed is written to this path, since that write would
  // replace the old file. When it fails, the file stays where it is and the new identity is not
  // stored.
  if (aside.empty() || std::rename(path.c_str(), aside.c_str()) != 0) {
    ZORN_LOG(ConsoleIdentityLog(), spdlog::level::err,
             "session service: {} is not a console identity ({}) and cannot be set aside; this run plays "
             "under an identity of its own, which the broker takes for no player registered before",
             path.string(), what);
    *origin = "made for this run only (" + path.string() + " is not an identity: " + what + ")";
    return broker::NewChannelIdentity();
  }
  broker::ChannelIdentity identity = MakeKeptIdentity(
      path, path.string() + " was not an identity (" + what + ") and is set aside as " + aside.string(),
      origin);
  ZORN_LOG(ConsoleIdentityLog(), spdlog::level::err,
           "session service: {} is not a console identity ({}); it is set aside as {}, and this console's "
           "identity is {}",
           path.string(), what, aside.string(), *origin);
  return identity;
}

}  // namespace

// The reference points into the shared state and outlives the lock. It holds until
// ResetConsoleIdentityForTests drops the identity, so no caller may keep it across that call.
const broker::ChannelIdentity& ConsoleIdentity() {
  IdentityState& s = IdentityHeld();
  std::lock_guard hold(s.lock);
  if (!s.identity) s.identity = ReadOrMakeIdentity(&s.origin);
  return *s.identity;
}

std::string ConsoleIdentityOrigin() {
  // Called before the lock is taken: it fills in the origin, and it locks the same mutex, which is
  // not recursive.
  ConsoleIdentity();
  IdentityState& s = IdentityHeld();
  std::lock_guard hold(s.lock);
  return s.origin;
}

// The first line whose address equals `broker` decides; without one, the key is added to the list.
// Addresses compare as text, so the same broker under another host name counts as new.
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
      // Lines are gathered even when they do not parse, because the file is rewritten whole when a
      // broker is added.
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
  // A failed write does not change the answer: the key is accepted, and only its record is
  // missing.
  if (!WriteHostFileWhole(path, known + broker + " " + key + "\n", 0600))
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
