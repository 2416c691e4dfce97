// The brokers a console has met (online/brokers.txt in the user folder:
// one "host:port key" line each) as the console reads it when a broker
// proves its identity.
//
// Input: a selector byte (which of a few brokers proves which of two
// keys), then the file's bytes.
// A broker the file names with the proved key is taken, one it names with
// another key is refused with the reason, one it does not name is taken and
// kept: every line of the file is still there, and from then on that broker
// is taken with that key only. Nothing the file holds stops the answer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "runtime/broker/secure_channel.h"
#include "runtime/xapi/console_identity.h"

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 8192) return 0;
  static const char* const kBrokers[] = {"127.0.0.1:4000", "broker.example:4000", "10.0.0.1:1",
                                         "localhost:4000"};
  const std::string broker = kBrokers[data[0] & 3];
  uint8_t key[broker::kIdentityKeyBytes], other[broker::kIdentityKeyBytes];
  for (size_t i = 0; i < sizeof key; ++i) {
    key[i] = uint8_t((data[0] >> 2) & 1 ? i : 0xA0 + i);
    other[i] = uint8_t(0x55 ^ key[i]);
  }
  const std::filesystem::path folder = FuzzRoot() / "user" / zorn::xapi::kOnlineFolderName;
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / zorn::xapi::kKnownBrokersFileName;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(input.data(), std::streamsize(input.size()));
  }
  std::string why;
  const bool taken = zorn::xapi::TakeBrokerIdentity(broker, key, &why);
  if (!taken && why.empty()) __builtin_trap();
  if (taken) {
    // Every line it had is still there, and the broker is known by the key.
    const std::string after = ReadWhole(file);
    const std::vector<std::string> before = LinesOf(input), now = LinesOf(after);
    if (now.size() < before.size()) __builtin_trap();
    for (size_t i = 0; i < before.size(); ++i)
      if (now[i] != before[i]) __builtin_trap();
    std::string again;
    if (!zorn::xapi::TakeBrokerIdentity(broker, key, &again)) __builtin_trap();
    if (ReadWhole(file) != after) __builtin_trap();  // met before: nothing added
    if (zorn::xapi::TakeBrokerIdentity(broker, other, &again) || again.empty()) __builtin_trap();
  } else if (ReadWhole(file) != input) {
    __builtin_trap();  // a refusal changes nothing
  }
  return 0;
}
