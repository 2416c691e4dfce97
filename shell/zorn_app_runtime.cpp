// Start-up: the runtime with the entry image loaded, and the launch of the
// title's main thread.
#include <filesystem>

#include "engine/core/log_lines.h"
#include "runtime/host/apu/file_audio_system.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/hid/input_system.h"
#include "runtime/kernel_state.h"
#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "runtime/status.h"
#include "runtime/xapi/console_path.h"
#include "runtime/xapi/xtest_frames.h"
#include "sdk/audio/audio_sink.h"
#include "shell/shell_data.h"
#include "shell/shell_log.h"
#include "shell/zorn_app.h"

namespace zorn {

void ZornApp::ReleaseCueMixSink() {
  if (cueMixSink_ != nullptr) xaudio::SetAudioSink(nullptr);
  cueMixSink_.reset();
}
namespace {

// Logs at error in "core" and shows the same text in an error box.
template <typename... Args>
void ReportUserError(fmt::format_string<Args...> format, Args&&... args) {
  std::string text = fmt::format(format, std::forward<Args>(args)...);
  CORE_LOG(spdlog::level::err, "{}", text);
  ShowSimpleMessageBox(kMessageBoxError, text);
}

void ShowAchievementToast(const std::weak_ptr<ui::AchievementToastDialog>& weakToast,
                          const AchievementEvent& event) {
  if (std::shared_ptr<ui::AchievementToastDialog> toast = weakToast.lock()) toast->Show(event);
}

}  // namespace

bool ZornApp::ConstructRuntime(const PathConfig& paths) {
  if (paths.roots.gameData.empty()) {
    ReportUserError("--game_data_root was not provided.");
    return false;
  }
  // The throwing form: errors other than "not found" reach the caller.
  std::filesystem::file_status rootStatus = std::filesystem::status(paths.roots.gameData);
  if (!std::filesystem::exists(rootStatus)) {
    ReportUserError("--game_data_root does not exist: {}", paths.roots.gameData.string());
    return false;
  }
  // A file (or anything else) there is named as what it is not.
  if (!std::filesystem::is_directory(rootStatus)) {
    ReportUserError("--game_data_root is not a folder: {}", paths.roots.gameData.string());
    return false;
  }
  roots_ = paths.roots;

  // Process tests' pad script, fixed clock and frame hashes: a script or
  // file that cannot be used ends start-up, named with its line.
  if (std::string fault = xapi::ArmTestFacilitiesFromEnvironment(); !fault.empty()) {
    ReportUserError("{}", fault);
    return false;
  }
  // A script's close is a player's: the window closes on the UI thread.
  xapi::SetTestCloseHandler([this] {
    app_context().CallInUIThread([this] {
      if (window_)
        window_->Close();
      else
        app_context().QuitFromUIThread(0);
    });
  });

  ReleaseCueMixSink();
  runtime_.reset();
  runtime_ = std::make_unique<Runtime>(roots_);
  runtime_->set_app_context(&app_context());
  if (window_) runtime_->set_display_window(window_.get());
  if (imguiDrawer_) runtime_->set_imgui_drawer(imguiDrawer_.get());

  uint32_t status = runtime_->Setup(imageInfo_, std::move(runtimeConfig_));
  runtimeConfig_ = RuntimeConfig();
  if (StatusFailed(status)) {
    CORE_LOG(spdlog::level::err, "Runtime setup failed: {:08X}", status);
    return false;
  }
  if (window_ && runtime_->input_system()) runtime_->input_system()->AttachWindow(window_.get());
  // A test's audio file that cannot be written ends start-up as its other
  // files do.
  if (std::optional<std::string> file = TestAudioFileFromEnvironment();
      file && runtime_->audio_system() == nullptr) {
    ReportUserError("{}: the audio file {} cannot be written", kAudioFileVariable, *file);
    return false;
  }
  // The title's cue engine mixes into the host's audio output.
  if (runtime_->audio_system() != nullptr) {
    cueMixSink_ = std::make_unique<CueMixSink>(runtime_->audio_system(), CueMixSink::FromFlags());
    xaudio::SetAudioSink(cueMixSink_.get());
  }
  if (imageInfo_.postSetupHook) imageInfo_.postSetupHook(runtime_->kernel_state());
  if (imguiDrawer_ && runtime_->input_system())
    runtime_->input_system()->SetActiveCallback([this] { return IsGuestInputActive(); });

  std::string entryImage(kEntryImagePath);
  ConfigureEntryImage(entryImage);
  // Found as the console API finds every file (Setup handed it the roots); a
  // path it refuses outright has no host path and is named as written.
  std::filesystem::path hostPath;
  bool resolved = xapi::ResolveConsolePath(entryImage, &hostPath, nullptr, true) == ERROR_SUCCESS;
  if (!resolved) {
    ReportUserError(LOGLINE_ENTRYPOINT_NOT_FOUND "{}", hostPath.empty() ? entryImage : hostPath.string());
    return false;
  }
  std::filesystem::file_status imageStatus = std::filesystem::status(hostPath);
  if (!std::filesystem::exists(imageStatus) || std::filesystem::is_directory(imageStatus)) {
    ReportUserError(LOGLINE_ENTRYPOINT_NOT_FOUND "{}", hostPath.string());
    return false;
  }
  status = runtime_->LoadXexImage(entryImage);
  if (StatusFailed(status)) {
    ReportUserError("Failed to load XEX ({}): {:08X}", entryImage, status);
    return false;
  }
  OnImageLoaded();
  if (imageInfo_.guestCrtHeap) {
    int32_t megabytes = FLAGS_zorncrt_heap_size_mb_storage_();
    if (megabytes <= 0 || !InitHeap(static_cast<uint32_t>(megabytes), runtime_->memory())) {
      CORE_LOG(spdlog::level::err, "Failed to initialize zorncrt heap");
      return false;
    }
  }
  OnRuntimeReady();
  return true;
}

void ZornApp::LaunchModule() {
  // One launch per application: a second watcher must never start.
  if (launchStarted_) return;
  launchStarted_ = true;
  app_context().CallInUIThreadDeferred([this] { RunLaunchStep(); });
}

void ZornApp::RunLaunchStep() {
  if (!achievementToast_) {
    std::unique_ptr<ui::AchievementToastDialog> toast = CreateAchievementToast();
    if (toast) achievementToast_ = std::move(toast);
  }
  if (achievementToast_ && !achievementCallbackId_) {
    if (AchievementManager* manager = AchievementManagerOf()) {
      std::weak_ptr<ui::AchievementToastDialog> weakToast = achievementToast_;
      achievementCallbackId_ = manager->RegisterNotificationCallback(
          [weakToast](const AchievementEvent& event) { ShowAchievementToast(weakToast, event); });
    }
  }
  OnBeforeLaunch();
  ObjectRef<XThread> thread = runtime_ ? runtime_->PrepareModuleLaunch() : ObjectRef<XThread>();
  if (!thread) {
    ReportUserError("Failed to launch module");
    app_context().QuitFromUIThread(kStartUpFailedExitCode);
    return;
  }
  if (runtime_->graphics_system() && !roots_.cache.empty()) {
    uint32_t titleId = runtime_->kernel_state()->title_id();
    if (titleId != 0) {
      CORE_LOG(spdlog::level::info, "Initializing shader storage for title {:08X}...", titleId);
      runtime_->graphics_system()->SetupShaderStorage(roots_.cache, titleId, true);
    }
  }
  OnModuleStarting(thread.get());
  thread->Resume();
  moduleWatcher_ = std::thread([this, t = std::move(thread)]() mutable { ModuleExitWatcher(std::move(t)); });
}

void ZornApp::ModuleExitWatcher(ObjectRef<XThread> thread) {
  thread->Wait(0, 0, 0, nullptr);
  OnModuleExited(thread.get());
  CORE_LOG(spdlog::level::info, "Execution complete");
  // A title that ended with a failure (its start-up failed, and it told the
  // player) or a main thread the host could not start ends the program
  // with the start-up failure's exit code.
  const uint32_t titleExitCode = thread->exit_code();
  int exitCode = 0;
  if (titleExitCode == XThread::kStartFailedExitCode) {
    ReportUserError("Failed to launch module");
    exitCode = kStartUpFailedExitCode;
  } else if (titleExitCode != 0) {
    CORE_LOG(spdlog::level::err, LOGLINE_TITLE_EXIT_CODE({}), titleExitCode);
    exitCode = kStartUpFailedExitCode;
  }
  if (!closing_.load())
    app_context().CallInUIThread([this, exitCode] { app_context().QuitFromUIThread(exitCode); });
  thread.reset();
}

}  // namespace zorn
