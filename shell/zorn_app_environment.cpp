// Start-up step one: folders, configuration file, logging and log capture.
#include <stdlib.h>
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

// Why no folder can be made and written at `folder` (empty when one can):
// the nearest folder that exists takes a probe folder, made and removed at
// once. The permission bits alone say nothing to root, and some file
// systems (/proc) take no folders whatever they say.
std::string FolderWriteProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path existing = std::filesystem::absolute(folder, ec);
  while (!std::filesystem::exists(existing, ec) && existing.has_parent_path() &&
         existing.parent_path() != existing)
    existing = existing.parent_path();
  std::string probe = (existing / ".gorvane-write-check-XXXXXX").string();
  if (::mkdtemp(probe.data()) == nullptr) return std::strerror(errno);
  ::rmdir(probe.c_str());
  return {};
}

// A folder the run writes into (the saves', the caches') that cannot take
// them is named once at start-up: what fails later says only that the
// device could not be used. `what` is the folder's log name, `loss` what
// the player then goes without.
void WarnOfAnUnusableFolder(const char* what, const std::filesystem::path& folder, const char* loss) {
  if (folder.empty()) return;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    CORE_LOG(spdlog::level::warn, "{}{}" LOGLINE_NOT_A_FOLDER "{}", what, folder.string(), loss);
    return;
  }
  if (const std::string problem = FolderWriteProblem(folder); !problem.empty())
    CORE_LOG(spdlog::level::warn, "{}{}" LOGLINE_FOLDER_CANNOT_BE_WRITTEN "{}); {}", what, folder.string(),
             problem, loss);
}

// A folder the run only reads from (an optional root) that is not there is
// named once: its files would be missed without a word.
void WarnOfAMissingFolder(const char* what, const std::filesystem::path& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (std::filesystem::is_directory(status)) return;
  CORE_LOG(spdlog::level::warn, "{}{} {}" LOGLINE_FOLDER_NOT_USED, what, folder.string(),
           std::filesystem::exists(status) ? "is not a folder" : "does not exist");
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
  WarnOfAnUnusableFolder(LOGLINE_USER_DATA_FOLDER, roots_.userData, LOGLINE_NOTHING_CAN_BE_SAVED);
  // The cache under an unusable user folder is that folder's warning.
  if (!FLAGS_cache_root_storage_().empty())
    WarnOfAnUnusableFolder(LOGLINE_CACHE_FOLDER, roots_.cache, LOGLINE_NOTHING_CAN_BE_CACHED);
  WarnOfAMissingFolder(LOGLINE_UPDATE_DATA_FOLDER, roots_.updateData);
  WarnOfAMissingFolder(LOGLINE_METADATA_FOLDER, roots_.metadata);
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
