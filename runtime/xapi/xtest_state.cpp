/*
 * Builds each record as one line of text in memory and appends it to a shared file when the record
 * is destroyed. Arming opens that file and raises a flag, which a record reads once, in its
 * constructor; if it is down, the later calls on that record do nothing. Lines are built outside
 * the mutex, which is held for the write so that records from two threads do not mix.
 */
#include "runtime/xapi/xtest_state.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "runtime/xapi/xtest_frames.h"

namespace zorn::xapi {

namespace {

std::atomic<bool> gStateWanted{false};
std::mutex gStateMutex;
std::FILE* gStateFile = nullptr;  // guarded by gStateMutex

}  // namespace

bool StateRecordsWanted() { return gStateWanted.load(std::memory_order_acquire); }

StateRecord::StateRecord(std::string_view kind) : wanted_(StateRecordsWanted()) {
  if (!wanted_) return;
  const std::optional<uint64_t> frame = CurrentTestFrame();
  line_ = frame.has_value() ? std::to_string(*frame) : std::string(state_record::kNone);
  line_ += ' ';
  line_ += kind;
}

StateRecord::~StateRecord() {
  if (!wanted_) return;
  line_ += '\n';
  std::lock_guard lock(gStateMutex);
  // The file may have been closed since the constructor read the flag, so the pointer is tested
  // again under the lock.
  if (gStateFile == nullptr) return;
  std::fputs(line_.c_str(), gStateFile);
  // A run killed or relaunched keeps every record made before.
  std::fflush(gStateFile);
}

StateRecord& StateRecord::Add(std::string_view name, int64_t value) {
  if (!wanted_) return *this;
  line_ += ' ';
  line_ += name;
  line_ += '=';
  line_ += std::to_string(value);
  return *this;
}

StateRecord& StateRecord::Add(std::string_view name, std::string_view word) {
  if (!wanted_) return *this;
  line_ += ' ';
  line_ += name;
  line_ += '=';
  if (word.empty()) word = state_record::kNone;
  for (char c : word) line_ += c == ' ' || c == '\t' || c == '\n' || c == '\r' ? '_' : c;
  return *this;
}

StateRecord& StateRecord::AddHex(std::string_view name, uint64_t value) {
  if (!wanted_) return *this;
  char text[24];
  // The # flag gives 255 as "0xff" but 0 as plain "0"; the longest result, 18 characters and the
  // terminator, fits the buffer.
  std::snprintf(text, sizeof text, "%#llx", static_cast<unsigned long long>(value));
  return Add(name, std::string_view(text));
}

std::string ArmStateRecords(const std::string& path) {
  std::FILE* file = nullptr;
  if (!path.empty()) {
    // As the log file's, the folder is made when it is not there.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself; it shows when the open below fails.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    file = std::fopen(path.c_str(), "ab");
    // Returning before the lock leaves a file armed earlier in use.
    if (file == nullptr) return std::string(kStateRecordsVariable) + " file " + path + ": cannot be written";
  }
  {
    std::lock_guard lock(gStateMutex);
    if (gStateFile != nullptr) std::fclose(gStateFile);
    gStateFile = file;
    gStateWanted.store(file != nullptr, std::memory_order_release);
  }
  // The temporary writes its line at the end of this statement and takes gStateMutex to do so, so
  // it must stay outside the block above or it would deadlock. With an empty path it writes
  // nothing.
  StateRecord{state_record::kStart};
  return {};
}

std::string ArmStateRecordsFromEnvironment() {
  const char* path = std::getenv(kStateRecordsVariable);
  return ArmStateRecords(path != nullptr ? std::string(path) : std::string());
}

}  // namespace zorn::xapi
