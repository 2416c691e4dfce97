// The console's identity file (online/identity.key in the user folder) as
// the console reads it at its first use of the session service.
//
// Input: the file's bytes.
// A file of a seed's size is the identity: the identity is that seed's and
// the file stays as it was. Any other file is set aside whole (its bytes
// kept in identity.key.bad, nothing lost) and a new identity is made and
// kept in identity.key, readable by its owner alone, which a second start
// reads back as the same identity.
#include <sodium.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"
#include "runtime/xapi/console_identity.h"

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::filesystem::path folder = FuzzRoot() / "user" / zorn::xapi::kOnlineFolderName;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / zorn::xapi::kIdentityFileName;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const std::string input(reinterpret_cast<const char*>(data), size);
  zorn::xapi::ResetConsoleIdentityForTests();
  const broker::ChannelIdentity identity = zorn::xapi::ConsoleIdentity();
  if (size == broker::kIdentitySeedBytes) {
    const broker::ChannelIdentity expected = broker::IdentityFromSeed(data);
    if (identity.publicKey != expected.publicKey || identity.secretKey != expected.secretKey)
      __builtin_trap();
    if (ReadWhole(file) != input) __builtin_trap();
    if (std::filesystem::exists(folder / (std::string(zorn::xapi::kIdentityFileName) + ".bad"), ec))
      __builtin_trap();
  } else {
    // Set aside whole, the new identity kept in its place.
    if (ReadWhole(folder / (std::string(zorn::xapi::kIdentityFileName) + ".bad")) != input) __builtin_trap();
    const std::string kept = ReadWhole(file);
    if (kept.size() != broker::kIdentitySeedBytes) __builtin_trap();
    const broker::ChannelIdentity again =
        broker::IdentityFromSeed(reinterpret_cast<const uint8_t*>(kept.data()));
    if (again.publicKey != identity.publicKey) __builtin_trap();
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || (st.st_mode & 077) != 0) __builtin_trap();
  }
  // The next start reads the identity it has now.
  zorn::xapi::ResetConsoleIdentityForTests();
  if (zorn::xapi::ConsoleIdentity().publicKey != identity.publicKey) __builtin_trap();
  zorn::xapi::ResetConsoleIdentityForTests();
  return 0;
}
