#include "shell/program_entry.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/cvar.h"
#include "runtime/filesystem.h"
#include "runtime/host/ui/message_box.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "shell/gorvane_app.h"
#include "shell/leak_check.h"
#include "shell/relaunch.h"
#include "shell/shell_data.h"
#include "shell/shell_log.h"

namespace zorn {
namespace {

// A failure before the application set up its logging still goes to the
// log file its flags name (or the default one), not to stderr alone.
void EnsureLogFile() {
  if (LoggingInitialized()) return;
  std::string logFile = FLAGS_log_file_storage_();
  LogConfig config =
      BuildLogConfig(logFile.empty() ? nullptr : logFile.c_str(),
                     EffectiveLogLevel(FLAGS_log_level_storage_(), FLAGS_log_verbose_storage_()), {});
  if (logFile.empty()) {
    config.appName = std::string(kAppName);
    config.logFolder = (GetExecutableFolder() / "logs").string();
  }
  InitLogging(config);
  if (const std::string problem = LogFileProblem(); !problem.empty())
    CORE_LOG(spdlog::level::warn, "{}", problem);
}

// Logs at error in "core" (stderr and the log file) and shows the same text
// in an error box.
void ReportStartUpFailure(const std::string& text) {
  EnsureLogFile();
  CORE_LOG(spdlog::level::err, "{}", text);
  ShowSimpleMessageBox(kMessageBoxError, text);
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramHooks& hooks) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  std::vector<std::string> rest = cvar::Init(argc, pointers.data());
  cvar::ApplyEnvironment();
  InitLoggingEarly();
  ui::InstallMessageBoxDisplay();
  if (!FLAGS_launch_data_file_storage_().empty())
    ApplyLaunchDataFile(FLAGS_launch_data_file_storage_());
  else if (!FLAGS_launch_data_storage_().empty())
    ApplyLaunchDataHex(FLAGS_launch_data_storage_());

  auto context = std::make_unique<ui::SDLWindowedAppContext>();
  if (!context->Initialize()) {
    ReportStartUpFailure(context->initialize_error());
    context.reset();
    FlushLogging();
    return 1;
  }
  if (hooks.initializeComponentRuntime && !hooks.initializeComponentRuntime()) return 1;

  std::unique_ptr<ui::WindowedApp> app = GetAppFactory()(*context);
  std::map<std::string, std::string> positional;
  size_t n = std::min(app->positional_options().size(), rest.size());
  for (size_t i = 0; i < n; ++i) positional[app->positional_options()[i]] = rest[i];
  // The words the program takes nothing from are said with the flags'
  // problems once the log is set up.
  for (size_t i = n; i < rest.size(); ++i) cvar::NoteIgnoredArgument(rest[i]);
  app->SetParsedPositionalValues(std::move(positional));

  if (auto* zornApp = dynamic_cast<ZornApp*>(app.get()))
    InstallRelaunchHandler(args, [zornApp] { return zornApp->roots().cache; });

  bool initialized = false;
  try {
    initialized = app->OnInitialize();
  } catch (const std::filesystem::filesystem_error& e) {
    // A folder that cannot be examined ends start-up like any other failure.
    ReportStartUpFailure(std::string(LOGLINE_START_UP_FAILED) + e.what());
  }
  int exitCode = initialized ? context->RunMainMessageLoop() : 1;
  context->ExecutePendingFunctionsFromUIThread(false);
  // A title that ended by itself, or a start-up that failed: the sanitizer
  // build's leak check runs here, while the window stands. Its video
  // libraries still hold their own blocks then; closed, they are unloaded
  // and their blocks would be reported with no module to name them by.
  FlushLogging();
  RunLeakCheck();
  app->OnDestroy();
  RemoveRelaunchHandler();
  app.reset();
  context.reset();
  if (hooks.uninitializeComponentRuntime) hooks.uninitializeComponentRuntime();
  FlushLogging();
  return exitCode;
}

}  // namespace zorn
