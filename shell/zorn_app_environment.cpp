// Start-up step one: folders, configuration file, logging and log capture.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/log_lines.h"
#include "runtime/cvar.h"
#include "runtime/filesystem.h"
#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "shell/shell_log.h"
#include "shell/zorn_app.h"

namespace zorn {

std::string EffectiveLogLevel(const std::string& level, bool verbose) {
  return verbose && level == "info" ? std::string("trace") : level;
}

PathConfig BuildPathConfig(const std::filesystem::path& executableFolder,
                           const std::filesystem::path& userFolder, const std::string& appName) {
  PathConfig paths;
  HostRoots& roots = paths.roots;
  roots.gameData = std::filesystem::path(FLAGS_game_data_root_storage_());
  roots.userData = FLAGS_user_data_root_storage_().empty()
                       ? userFolder / appName
                       : std::filesystem::path(FLAGS_user_data_root_storage_());
  roots.updateData = std::filesystem::path(FLAGS_update_data_root_storage_());
  roots.cache = FLAGS_cache_root_storage_().empty() ? roots.userData / "cache"
                                                    : std::filesystem::path(FLAGS_cache_root_storage_());
  roots.metadata = std::filesystem::path(FLAGS_metadata_root_storage_());
  paths.configFile = executableFolder / (appName + ".toml");
  return paths;
}

namespace {

// A user folder the saves cannot go to is named once at start-up: the
// game's own boxes say only that the device could not be used.
void WarnOfAnUnusableUserFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    CORE_LOG(spdlog::level::warn, LOGLINE_USER_DATA_FOLDER "{}" LOGLINE_USER_DATA_NOT_FOLDER,
             folder.string());
    return;
  }
  // The nearest folder that exists is the one the saves' folders are made in.
  std::filesystem::path existing = std::filesystem::absolute(folder, ec);
  while (!std::filesystem::exists(existing, ec) && existing.has_parent_path() &&
         existing.parent_path() != existing)
    existing = existing.parent_path();
  if (::access(existing.c_str(), W_OK | X_OK) != 0)
    CORE_LOG(spdlog::level::warn, LOGLINE_USER_DATA_FOLDER "{} cannot be written ({}); nothing can be saved",
             folder.string(), std::strerror(errno));
}

}  // namespace

bool ZornApp::SetupEnvironment() {
  std::filesystem::path executableFolder = GetExecutableFolder();
  PathConfig paths = BuildPathConfig(executableFolder, GetUserFolder(), GetName());
  ConfigurePaths(paths);
  roots_ = paths.roots;
  configFile_ = paths.configFile;
  pathConfig_ = paths;

  // The throwing form: errors other than "not found" reach the caller.
  if (std::filesystem::exists(configFile_)) cvar::LoadConfig(configFile_);

  std::string logFile = FLAGS_log_file_storage_();
  std::string logLevel = EffectiveLogLevel(FLAGS_log_level_storage_(), FLAGS_log_verbose_storage_());
  std::map<std::string, std::string> categoryLevels = ParseCategoryLevelsFromConfig(configFile_);
  LogConfig logConfig =
      BuildLogConfig(logFile.empty() ? nullptr : logFile.c_str(), logLevel, std::move(categoryLevels));
  if (logFile.empty()) {
    logConfig.appName = GetName();
    logConfig.logFolder = (executableFolder / "logs").string();
  }
  InitLogging(logConfig);
  RegisterLogLevelCallback();

  logCaptureSink_ = std::make_shared<LogCaptureSink>();
  AddSink(logCaptureSink_);
  // Flags that were mistyped, or a file that does not parse, are said once
  // now that the log exists; the run goes on with the defaults.
  for (const cvar::FlagProblem& problem : cvar::TakeFlagProblems())
    CORE_LOG(spdlog::level::warn, "{}", cvar::DescribeFlagProblem(problem));
  if (const std::string problem = LogFileProblem(); !problem.empty())
    CORE_LOG(spdlog::level::warn, "{}", problem);
  WarnOfAnUnusableUserFolder(roots_.userData);
  OnLoggingReady();

  if (std::filesystem::exists(configFile_))
    CORE_LOG(spdlog::level::debug, LOGLINE_LOADED_CONFIG "{}", configFile_.filename().string());
  CORE_LOG(spdlog::level::debug, "{} starting", GetName());
  if (!roots_.gameData.empty())
    CORE_LOG(spdlog::level::debug, "  Game directory: {}", roots_.gameData.string());
  if (!roots_.userData.empty())
    CORE_LOG(spdlog::level::debug, LOGLINE_ROOT_USER_DATA "{}", roots_.userData.string());
  if (!roots_.updateData.empty())
    CORE_LOG(spdlog::level::debug, "  Update data:    {}", roots_.updateData.string());
  CORE_LOG(spdlog::level::debug, LOGLINE_ROOT_CACHE "{}", roots_.cache.string());
  if (!roots_.metadata.empty())
    CORE_LOG(spdlog::level::debug, "  Metadata root:  {}", roots_.metadata.string());
  return true;
}

}  // namespace zorn
