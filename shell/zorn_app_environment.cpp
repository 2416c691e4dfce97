// Start-up step one: folders, configuration file, logging and log capture.
#include <filesystem>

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
  paths.gameDataRoot = std::filesystem::path(FLAGS_game_data_root_storage_());
  paths.userDataRoot = FLAGS_user_data_root_storage_().empty()
                           ? userFolder / appName
                           : std::filesystem::path(FLAGS_user_data_root_storage_());
  paths.updateDataRoot = std::filesystem::path(FLAGS_update_data_root_storage_());
  paths.cacheRoot = FLAGS_cache_root_storage_().empty() ? paths.userDataRoot / "cache"
                                                        : std::filesystem::path(FLAGS_cache_root_storage_());
  paths.metadataRoot = std::filesystem::path(FLAGS_metadata_root_storage_());
  paths.configFile = executableFolder / (appName + ".toml");
  return paths;
}

bool ZornApp::SetupEnvironment() {
  std::filesystem::path executableFolder = GetExecutableFolder();
  PathConfig paths = BuildPathConfig(executableFolder, GetUserFolder(), GetName());
  ConfigurePaths(paths);
  gameDataRoot_ = paths.gameDataRoot;
  userDataRoot_ = paths.userDataRoot;
  updateDataRoot_ = paths.updateDataRoot;
  cacheRoot_ = paths.cacheRoot;
  metadataRoot_ = paths.metadataRoot;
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
  OnLoggingReady();

  if (std::filesystem::exists(configFile_))
    CORE_LOG(spdlog::level::debug, "Loaded config: {}", configFile_.filename().string());
  CORE_LOG(spdlog::level::debug, "{} starting", GetName());
  if (!gameDataRoot_.empty()) CORE_LOG(spdlog::level::debug, "  Game directory: {}", gameDataRoot_.string());
  if (!userDataRoot_.empty()) CORE_LOG(spdlog::level::debug, "  User data:      {}", userDataRoot_.string());
  if (!updateDataRoot_.empty())
    CORE_LOG(spdlog::level::debug, "  Update data:    {}", updateDataRoot_.string());
  CORE_LOG(spdlog::level::debug, "  Cache root:     {}", cacheRoot_.string());
  if (!metadataRoot_.empty()) CORE_LOG(spdlog::level::debug, "  Metadata root:  {}", metadataRoot_.string());
  return true;
}

}  // namespace zorn
