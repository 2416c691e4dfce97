// ZORN_TEST_KILL_AT_STORAGE_CALL: the storage file calls counted, the Nth
// the process's end.
#include <signal.h>

#include <atomic>
#include <charconv>
#include <string>

#include "runtime/logging.h"
#include "runtime/xapi/xtest_frames.h"

namespace zorn::xapi {
namespace {

// The call to kill at (0: none) and the storage file calls counted so far.
std::atomic<uint64_t> gKillAtStorageCall{0};
std::atomic<uint64_t> gStorageFileCalls{0};

}  // namespace

std::string ArmKillAtStorageCall(const std::string& value) {
  gStorageFileCalls.store(0);
  gKillAtStorageCall.store(0);
  if (value.empty()) return {};
  uint64_t call = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, call);
  if (ec != std::errc() || ptr != end || call == 0)
    return std::string(kKillAtStorageCallVariable) + "=" + value + ": a storage file call's number from 1";
  gKillAtStorageCall.store(call);
  return {};
}

void StorageFileCallBegins(const char* api) {
  const uint64_t killAt = gKillAtStorageCall.load();
  if (killAt == 0) return;
  static const LogCategoryId log = RegisterLogCategory("kernel");
  const uint64_t call = gStorageFileCalls.fetch_add(1) + 1;
  ZORN_LOG(log, spdlog::level::debug, LOGLINE_TEST_STORAGE_CALL({}) "{}", call, api);
  if (call != killAt) return;
  ZORN_LOG(log, spdlog::level::warn, LOGLINE_TEST_KILLED_AT_STORAGE_CALL "{} ({})", call, api);
  FlushLogging();
  ::raise(SIGKILL);
}

}  // namespace zorn::xapi
