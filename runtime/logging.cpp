/*
 * Sets up logging for the process and hands out one logger per category. Each category's logger
 * writes into a shared distributing sink, which forwards to the base sinks (stderr and the log
 * file) and to sinks added later. Changes to sinks, levels and categories are made under one mutex
 * and then pushed to the distributing sink or the loggers. Looking up a logger by id takes no
 * lock, so it is cheap enough for each log call. InitLogging may come after categories are
 * registered, since it updates the existing loggers.
 */
#include "runtime/logging.h"

#include <fmt/format.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <toml++/toml.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "runtime/cvar.h"
#include "runtime/xapi/xtest_frames.h"

namespace zorn {
namespace {

constexpr size_t kMaxCategories = 256;
// The logger's name and level before each line are words the tests read
// (LOGLINE_LOG_ERROR and kin, runtime/xapi/xtest_frames.h).
constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%t] [%n] [%l] %v";

// The mutex guards the fields except raw, which is read through its atomics, and the dist pointer,
// which is set once and then only read.
struct LoggingState {
  std::mutex mutex;
  std::string logFileProblem;
  // Every category logs into this one sink; it forwards to the real ones,
  // so sinks can change while other threads log.
  std::shared_ptr<spdlog::sinks::dist_sink_mt> dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::vector<std::shared_ptr<spdlog::sinks::sink>> baseSinks;
  std::vector<std::shared_ptr<spdlog::sinks::sink>> extraSinks;
  std::vector<std::string> names;  // index = id - 1
  std::vector<std::shared_ptr<spdlog::logger>> loggers;
  // Fixed in size so that it never moves while GetLoggerRaw reads it without the lock. Entries are
  // null until their category is registered.
  std::array<std::atomic<spdlog::logger*>, kMaxCategories> raw{};
  spdlog::level::level_enum globalLevel = spdlog::level::info;
  std::map<std::string, std::string> categoryLevels;
  std::filesystem::path logFile;
  uint64_t levelCallbackId = 0;
  bool initialized = false;
  std::function<bool(int, std::string_view)> messageBoxDisplay;
};

// Never destroyed: loggers may be used from static destructors.
LoggingState& State() {
  static LoggingState* s = new LoggingState();
  return *s;
}

// A category's own level wins over the global one, also when the global level changes later.
spdlog::level::level_enum LevelFor(const LoggingState& s, const std::string& name) {
  auto it = s.categoryLevels.find(name);
  return it != s.categoryLevels.end() ? ParseLogLevel(it->second) : s.globalLevel;
}

// The caller holds s.mutex. The full list is built first and handed over in one call, so a thread
// that is logging sees the old set of sinks or the new one, never a part of it.
void ApplySinksLocked(LoggingState& s) {
  std::vector<std::shared_ptr<spdlog::sinks::sink>> all = s.baseSinks;
  all.insert(all.end(), s.extraSinks.begin(), s.extraSinks.end());
  s.dist->set_sinks(std::move(all));
}

// The caller holds s.mutex. Names and loggers are filled in step, so the same index belongs to the
// same category.
void ApplyLevelsLocked(LoggingState& s) {
  for (size_t i = 0; i < s.loggers.size(); ++i) s.loggers[i]->set_level(LevelFor(s, s.names[i]));
}

// The log file's sink. A file that refuses a write or a flush (a full
// disk, /dev/full, a pulled device) must not take the program down with
// it: the first refusal is said once on stderr and the file is given up,
// so the log goes on to stderr only.
class GuardedFileSink final : public spdlog::sinks::sink {
 public:
  GuardedFileSink(std::shared_ptr<spdlog::sinks::sink> file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}

  void log(const spdlog::details::log_msg& msg) override {
    // This lock is what serialises writes to the file: InitLogging wraps a single-threaded file
    // sink, which does no locking itself.
    std::lock_guard<std::mutex> lock(mutex_);
    // Once set, failed_ stays set for the life of this sink; a new file is tried only when
    // InitLogging makes another sink.
    if (failed_) return;
    try {
      file_->log(msg);
    } catch (const spdlog::spdlog_ex& e) {
      GiveUpLocked(e.what());
    }
  }
  void flush() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed_) return;
    try {
      file_->flush();
    } catch (const spdlog::spdlog_ex& e) {
      GiveUpLocked(e.what());
    }
  }
  void set_pattern(const std::string& pattern) override { file_->set_pattern(pattern); }
  void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override {
    file_->set_formatter(std::move(formatter));
  }

 private:
  // The caller holds mutex_, so two threads cannot both report the failure.
  void GiveUpLocked(const char* why) {
    failed_ = true;
    // Straight to stderr: the log's own sinks are busy with this line.
    std::fprintf(stderr, "%s%s%s%s); %s\n", LOGLINE_LOG_FILE, path_.c_str(),
                 LOGLINE_LOG_FILE_CANNOT_BE_WRITTEN, why, LOGLINE_LOG_TO_STDERR_ONLY);
    std::fflush(stderr);
  }

  std::mutex mutex_;
  std::shared_ptr<spdlog::sinks::sink> file_;
  std::string path_;
  bool failed_ = false;
};

std::shared_ptr<spdlog::sinks::sink> MakeConsoleSink() {
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  sink->set_pattern(kPattern);
  return sink;
}

}  // namespace

// The match is exact and case-sensitive: "warn" is known, "WARN" is not.
bool IsLogLevel(std::string_view text) {
  for (std::string_view level : {"trace", "debug", "info", "warn", "warning", "error", "critical", "off"})
    if (text == level) return true;
  return false;
}

// Unknown text falls back to info without a sign of it; a caller that must tell a bad level from a
// real info asks IsLogLevel first.
spdlog::level::level_enum ParseLogLevel(std::string_view text) {
  if (text == "trace") return spdlog::level::trace;
  if (text == "debug") return spdlog::level::debug;
  if (text == "info") return spdlog::level::info;
  if (text == "warn" || text == "warning") return spdlog::level::warn;
  if (text == "error") return spdlog::level::err;
  if (text == "critical") return spdlog::level::critical;
  if (text == "off") return spdlog::level::off;
  return spdlog::level::info;
}

// Gives the log a stderr sink before the configuration is known. A repeated call adds no second
// one, so lines are not doubled, and LoggingInitialized still answers false until InitLogging has
// run.
void InitLoggingEarly() {
  LoggingState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.baseSinks.empty()) s.baseSinks.push_back(MakeConsoleSink());
  ApplySinksLocked(s);
  ApplyLevelsLocked(s);
}

std::map<std::string, std::string> ParseCategoryLevelsFromConfig(const std::filesystem::path& path) {
  std::map<std::string, std::string> levels;
  std::error_code ec;
  // The error_code form does not throw, so a missing or unreadable path simply gives an empty map.
  if (!std::filesystem::is_regular_file(path, ec)) return levels;
  try {
    toml::table table = toml::parse_file(path.string());
    // The pointer is null when the key is absent or holds something other than a table, and then
    // no category gets its own level.
    if (const toml::table* categories = table[cvar::kLogCategoryTableName].as_table()) {
      for (auto&& [key, node] : *categories)
        // A level the log does not know is warned by the flags' reader and
        // leaves the category at the log's own level.
        if (const toml::value<std::string>* value = node.as_string();
            value != nullptr && IsLogLevel(value->get()))
          levels[std::string(key.str())] = value->get();
    }
  } catch (const toml::parse_error&) {
    levels.clear();
  }
  return levels;
}

LogConfig BuildLogConfig(const char* logFile, std::string_view level,
                         std::map<std::string, std::string> categoryLevels) {
  LogConfig config;
  // A null name becomes an empty one, which makes InitLogging turn to logFolder and appName
  // instead.
  config.logFile = logFile ? logFile : "";
  config.level = std::string(level.empty() ? "info" : level);
  config.categoryLevels = std::move(categoryLevels);
  return config;
}

// Starts the sinks afresh. False means only that the log file could not be used: the other sinks
// and the levels are still applied, and LogFileProblem holds the reason.
bool InitLogging(const LogConfig& config) {
  LoggingState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  bool ok = true;
  s.baseSinks.clear();
  // Sinks from earlier AddSink calls are dropped as well, so a sink that should outlast this call
  // has to be added after it.
  s.extraSinks.clear();
  s.logFile.clear();
  s.logFileProblem.clear();
  if (config.console) s.baseSinks.push_back(MakeConsoleSink());
  std::filesystem::path file;
  // A file given by name wins over the folder. With folder "logs" and appName "demo" the fallback
  // is logs/demo.log; if either is empty, no file is written.
  if (!config.logFile.empty()) {
    file = config.logFile;
  } else if (!config.logFolder.empty() && !config.appName.empty()) {
    file = std::filesystem::path(config.logFolder) / (config.appName + ".log");
  }
  // The default folder beside the program is made when missing; a log file
  // given by name goes into a folder that is there, never one made for it
  // (the file sink would make any folder the name leads to).
  std::string folderProblem;
  if (!file.empty()) {
    std::error_code ec;
    // A bare name such as "run.log" has no parent path, so the current directory is the one
    // checked.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The result in ec is not looked at: if the folder still cannot be used, opening the file
    // below throws and is reported there.
    if (config.logFile.empty())
      std::filesystem::create_directories(folder, ec);
    else if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
      folderProblem = fmt::format("{} is not a folder", folder.string());
    else if (!std::filesystem::is_directory(folder, ec))
      folderProblem = fmt::format("its folder {} does not exist", folder.string());
  }
  // Tested before the file sink is made, since making it would create the missing folder.
  if (!folderProblem.empty()) {
    s.logFileProblem = fmt::format(LOGLINE_LOG_FILE "{}" LOGLINE_LOG_FILE_CANNOT_BE_WRITTEN
                                                    "{}); " LOGLINE_LOG_TO_STDERR_ONLY,
                                   file.string(), folderProblem);
    ok = false;
  } else if (!file.empty()) {
    try {
      // The true argument truncates the file, so each InitLogging that opens it starts with an
      // empty log.
      auto sink = std::make_shared<GuardedFileSink>(
          std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string(), true), file.string());
      sink->set_pattern(kPattern);
      s.baseSinks.push_back(std::move(sink));
      // Set only once the file has opened, so CurrentLogFile answers an empty path after a
      // failure.
      s.logFile = file;
    } catch (const spdlog::spdlog_ex& e) {
      // Said as a warning by the caller once the stderr sink is set.
      s.logFileProblem = fmt::format(LOGLINE_LOG_FILE "{}" LOGLINE_LOG_FILE_CANNOT_BE_WRITTEN
                                                      "{}); " LOGLINE_LOG_TO_STDERR_ONLY,
                                     file.string(), e.what());
      ok = false;
    }
  }
  s.globalLevel = ParseLogLevel(config.level);
  s.categoryLevels = config.categoryLevels;
  s.initialized = true;
  // Loggers registered before this call write into the same dist, so they get the new sinks
  // without being made again.
  ApplySinksLocked(s);
  ApplyLevelsLocked(s);
  return ok;
}

void RegisterLogLevelCallback() {
  LoggingState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // A non-zero id marks the callback as registered, so later calls do nothing.
    if (s.levelCallbackId) return;
  }
  // Registered without holding s.mutex, because the callback takes that mutex itself and it is not
  // recursive.
  uint64_t id = cvar::RegisterChangeCallback("log_level", [](std::string_view, std::string_view value) {
    LoggingState& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.globalLevel = ParseLogLevel(value);
    // Goes through LevelFor again, so categories with a level of their own keep it.
    ApplyLevelsLocked(st);
  });
  std::lock_guard<std::mutex> lock(s.mutex);
  s.levelCallbackId = id;
}

void AddSink(std::shared_ptr<spdlog::sinks::sink> sink) {
  // A null sink must not reach dist, which would call through it at the next line.
  if (!sink) return;
  LoggingState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.extraSinks.push_back(std::move(sink));
  ApplySinksLocked(s);
}

void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
  LoggingState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Compares pointers, so the caller passes the same sink it gave to AddSink; one that is not in
  // the list changes nothing.
  std::erase(s.extraSinks, sink);
  ApplySinksLocked(s);
}

void FlushLogging() {
  LoggingState& s = State();
  // Needs no s.mutex: the dist pointer never changes, and the sink locks itself while it flushes.
  s.dist->flush();
  std::fflush(stderr);
}

// Registering a name again answers its first id. Ids are the index plus one, so the first category
// gets 1, and 0 is left to mean that the table is full.
LogCategoryId RegisterLogCategory(std::string_view name) {
  LoggingState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (size_t i = 0; i < s.names.size(); ++i)
    if (s.names[i] == name) return LogCategoryId(i + 1);
  if (s.names.size() >= kMaxCategories) return 0;
  auto logger = std::make_shared<spdlog::logger>(std::string(name), s.dist);
  logger->set_level(LevelFor(s, std::string(name)));
  // Warnings and worse are flushed at once, so they are not left in a buffer if the program dies;
  // lower levels may wait.
  logger->flush_on(spdlog::level::warn);
  s.names.emplace_back(name);
  s.loggers.push_back(logger);
  // Published last, with release order, so a thread that loads the pointer sees a logger whose
  // level and sink are set. The pointer stays valid because loggers keeps ownership and entries
  // are never removed.
  s.raw[s.names.size() - 1].store(logger.get(), std::memory_order_release);
  return LogCategoryId(s.names.size());
}

// Null for 0, for an id beyond the table and for one not registered yet, so callers check the
// result.
spdlog::logger* GetLoggerRaw(LogCategoryId id) {
  if (id == 0 || id > kMaxCategories) return nullptr;
  return State().raw[id - 1].load(std::memory_order_acquire);
}

std::filesystem::path CurrentLogFile() {
  LoggingState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.logFile;
}

std::string LogFileProblem() {
  LoggingState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.logFileProblem;
}

bool LoggingInitialized() {
  LoggingState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.initialized;
}

void SetMessageBoxDisplay(std::function<bool(int, std::string_view)> display) {
  LoggingState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.messageBoxDisplay = std::move(display);
}

bool HasMessageBoxDisplay() {
  LoggingState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<bool>(s.messageBoxDisplay);
}

void ShowSimpleMessageBox(int type, std::string_view text) {
  std::function<bool(int, std::string_view)> display;
  {
    LoggingState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    display = s.messageBoxDisplay;
  }
  // Called outside the lock: a box blocks until the user closes it.
  if (display && display(type, text)) return;
  // Reached when no display is set or the display answers false. The copy supplies the terminating
  // null that %s needs and a string_view does not promise.
  std::string message(text);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
}

}  // namespace zorn
