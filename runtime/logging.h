// Logging on spdlog: named categories with their own levels, a colour
// console, a log file (the one given, or "<app>.log" in a log folder), extra
// sinks such as the console overlay's capture.
#pragma once

#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zorn {

using LogCategoryId = uint32_t;

struct LogConfig {
  std::string logFile;  // the file to write; empty: see appName / logFolder
  std::string level = "info";
  std::map<std::string, std::string> categoryLevels;
  std::string appName;  // with logFolder: the log goes to <logFolder>/<appName>.log
  std::string logFolder;
  bool console = true;  // also write to stderr
};

// Console logging only, usable before the configuration is read.
void InitLoggingEarly();
// The [log_categories] table of a TOML file: category -> level text. An
// absent or unreadable file gives an empty map.
std::map<std::string, std::string> ParseCategoryLevelsFromConfig(const std::filesystem::path& path);
LogConfig BuildLogConfig(const char* logFile, std::string_view level,
                         std::map<std::string, std::string> categoryLevels);
// Replaces the sinks of every category (sinks added before are dropped) and
// applies the levels. False when the log file cannot be opened (the console
// still works).
bool InitLogging(const LogConfig& config);
// Why the last InitLogging could not open its log file ("" when it could, or
// had none to open); the log then goes to stderr only.
std::string LogFileProblem();
// Follows later changes of the log_level flag.
void RegisterLogLevelCallback();
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
void FlushLogging();
// Same name, same id; safe from any thread.
LogCategoryId RegisterLogCategory(std::string_view name);
spdlog::logger* GetLoggerRaw(LogCategoryId id);
// "trace", "debug", "info", "warn"/"warning", "error", "critical", "off";
// anything else is info.
spdlog::level::level_enum ParseLogLevel(std::string_view text);
// Whether the text is one of the level words ParseLogLevel knows (any other
// reads as info).
bool IsLogLevel(std::string_view text);
// The file InitLogging writes to, empty when none.
std::filesystem::path CurrentLogFile();
// Whether InitLogging has run (early logging alone does not count).
bool LoggingInitialized();

enum MessageBoxType : int { kMessageBoxInfo = 0, kMessageBoxWarning = 1, kMessageBoxError = 2 };
// Shows a message box through the display the host part installed, or on
// stderr when there is none or it could not show the box.
void ShowSimpleMessageBox(int type, std::string_view text);
// The display of message boxes (the host part's window-system box, set at
// start-up, or an embedder's); it answers false when it cannot show one.
// Null removes it.
void SetMessageBoxDisplay(std::function<bool(int type, std::string_view text)> display);
bool HasMessageBoxDisplay();

}  // namespace zorn

// Logs through a category id with the source location; nothing happens when
// the logger is absent or the level is filtered.
#define ZORN_LOG(categoryId, level, ...)                                                               \
  do {                                                                                                 \
    ::spdlog::logger* zornLogger_ = ::zorn::GetLoggerRaw(categoryId);                                  \
    if (zornLogger_ && zornLogger_->should_log(level))                                                 \
      zornLogger_->log(::spdlog::source_loc{__FILE__, __LINE__, SPDLOG_FUNCTION}, level, __VA_ARGS__); \
  } while (0)
