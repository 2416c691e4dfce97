#include "shell/zorn_app.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log_lines.h"
#include "runtime/cvar.h"
#include "runtime/guest_frame.h"
#include "runtime/host/ui/binds.h"
#include "runtime/kernel_state.h"
#include "runtime/logging.h"
#include "runtime/storage_guard.h"
#include "runtime/title_exit.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/leak_check.h"
#include "shell/shell_data.h"
#include "shell/shell_log.h"

namespace zorn {

uint32_t PhysicalToLogical(uint32_t physical, uint32_t dpi) {
  uint64_t d = dpi ? dpi : ui::Window::kBaseDpi;
  return static_cast<uint32_t>((uint64_t(physical) * ui::Window::kBaseDpi + d - 1) / d);
}

float DpiScale(uint32_t dpi) {
  uint32_t d = dpi ? dpi : ui::Window::kBaseDpi;
  return float(d) / float(ui::Window::kBaseDpi);
}

bool FullscreenFromFlagText(std::string_view text) { return text == "1" || text == "yes" || text == "true"; }

ZornApp::ZornApp(ui::WindowedAppContext& appContext, std::string name, const PPCImageInfo& image,
                 std::string secondText)
    : ui::WindowedApp(appContext, std::move(name), std::move(secondText)),
      imageInfo_(image),
      hardExit_([](int code) {
        // After the title's shutdown and before the exit, while every
        // library is still loaded: what is left unreferenced now leaked.
        RunLeakCheck();
        std::_Exit(code);
      }) {}

ZornApp::~ZornApp() {
  if (fullscreenCallbackId_) cvar::UnregisterChangeCallback(fullscreenCallbackId_);
  // OnDestroy joins the watcher; a destructor reached without it must not
  // leave a running thread behind.
  if (moduleWatcher_.joinable()) moduleWatcher_.join();
}

std::optional<PathConfig> ZornApp::RequestPaths(const PathConfig& paths,
                                                std::function<void(PathConfig)> resume) {
  (void)resume;
  return paths;
}

bool ZornApp::OnInitialize() {
  if (!SetupEnvironment()) return false;
  if (!SetupPresentation()) return false;
  std::optional<PathConfig> paths = RequestPaths(pathConfig_, MakeResumeCallback());
  if (!paths) return true;
  if (!ConstructRuntime(*paths)) return false;
  LaunchModule();
  return true;
}

std::function<void(PathConfig)> ZornApp::MakeResumeCallback() {
  return [this](PathConfig paths) {
    if (closing_.load()) return;
    bool constructed = false;
    try {
      constructed = ConstructRuntime(paths);
    } catch (const std::filesystem::filesystem_error& e) {
      // As on the direct path: a folder that cannot be examined ends start-up.
      const std::string text = std::string(LOGLINE_START_UP_FAILED) + e.what();
      CORE_LOG(spdlog::level::err, "{}", text);
      ShowSimpleMessageBox(kMessageBoxError, text);
    }
    if (constructed)
      LaunchModule();
    else
      app_context().QuitFromUIThread(kStartUpFailedExitCode);
  };
}

void ZornApp::OnDestroy() {
  xapi::SetTestCloseHandler(nullptr);
  OnShutdown();
  for (std::string_view bind : {kBindDebugOverlay, kBindConsole, kBindSettings, kBindAchievements})
    ui::UnregisterBind(bind);
  if (achievementCallbackId_) {
    if (AchievementManager* manager = AchievementManagerOf())
      manager->UnregisterCallback(achievementCallbackId_);
    achievementCallbackId_ = 0;
  }
  achievementToast_.reset();
  systemMessageBox_.reset();
  systemScreen_.reset();
  achievements_.reset();
  settings_.reset();
  console_.reset();
  debugOverlay_.reset();
  UpdateOpenDialogFlags();
  if (imguiDrawer_) {
    imguiDrawer_->SetPresenter(nullptr);
    imguiDrawer_->SetImmediateDrawer(nullptr);
    imguiDrawer_.reset();
  }
  if (immediateDrawer_) {
    immediateDrawer_->SetPresenter(nullptr);
    immediateDrawer_.reset();
  }
  if (runtime_) {
    runtime_->set_display_window(nullptr);
    runtime_->set_imgui_drawer(nullptr);
  }
  if (window_) window_->SetPresenter(nullptr);
  if (moduleWatcher_.joinable()) moduleWatcher_.join();
  if (window_) {
    window_->RemoveInputListener(this);
    window_->RemoveListener(this);
    window_.reset();
  }
  ReleaseCueMixSink();
  runtime_.reset();
}

void ZornApp::OnClosing(ui::UIEvent& e) {
  (void)e;
  CORE_LOG(spdlog::level::info, LOGLINE_WINDOW_CLOSING);
  closing_.store(true);
  // This thread paints: while it waits for the title below, a present that
  // waits for a paint would hold the title past its time.
  EndGuestFrameWaits();
  RequestTitleExit();
  if (runtime_ && runtime_->kernel_state()) runtime_->kernel_state()->TerminateTitle();
  // The title leaves its frame loop (once a save under way is written; it
  // then extends the wait), stops its online library (the other consoles
  // see this one leave) and runs its own shutdown; a title that does not
  // finish in time is cut off. Meanwhile the window shows its frames, the
  // save's notices among them.
  if (!WaitForTitleExit(kTitleExitWait, [this] {
        if (window_) window_->Paint();
      }))
    CORE_LOG(spdlog::level::warn, "The title " LOGLINE_TITLE_NOT_STOPPED "; exiting without it");
  // The exit below skips every destructor: let a save being written finish,
  // within what is left of the close's bound when the title waited for one.
  // Its own full time on top of the title's would hold a close past its
  // bound on a slow disk.
  if (!WaitForStorageWrites(StorageWaitAtExit(kStorageWriteExitWait)))
    CORE_LOG(spdlog::level::warn, LOGLINE_STORAGE_WRITE_AT_EXIT " at exit");
  CORE_LOG(spdlog::level::info, LOGLINE_TITLE_TERMINATED);
  FlushLogging();
  hardExit_(0);
}

void ZornApp::OnResize(ui::UISetupEvent& e) {
  ui::Window* window = e.window ? e.window : window_.get();
  uint32_t width = 0, height = 0, dpi = 0;
  if (window) {
    int state = window->state();
    if (state >= ui::Window::kStateOpenHidden && state <= ui::Window::kStateOpenFocused) {
      width = window->GetActualPhysicalWidth();
      height = window->GetActualPhysicalHeight();
    }
    dpi = window->GetDpi();
  }
  OnWindowResizedPhysical(width, height);
  OnWindowResized(PhysicalToLogical(width, dpi), PhysicalToLogical(height, dpi));
}

void ZornApp::OnDpiChanged(ui::UISetupEvent& e) {
  ui::Window* window = e.window ? e.window : window_.get();
  OnDpiScaleChanged(DpiScale(window ? window->GetDpi() : 0));
}

void ZornApp::OnKeyDown(ui::KeyEvent& e) { ui::ProcessKeyEvent(e); }

void ZornApp::SetFrameStatsProvider(std::function<FrameStats()> provider) {
  frameStatsProvider_ = std::move(provider);
  if (debugOverlay_) debugOverlay_->SetFrameStatsProvider(frameStatsProvider_);
}

AchievementManager* ZornApp::AchievementManagerOf() const {
  if (!runtime_ || !runtime_->kernel_state()) return nullptr;
  return runtime_->kernel_state()->achievement_manager();
}

std::unique_ptr<ui::AchievementsOverlayDialog> ZornApp::CreateAchievementsOverlay() {
  if (!runtime_ || !runtime_->kernel_state() || !imguiDrawer_ || !immediateDrawer_) return nullptr;
  return std::make_unique<ui::AchievementsOverlayDialog>(imguiDrawer_.get(), immediateDrawer_.get(),
                                                         runtime_.get(), AchievementManagerOf());
}

std::unique_ptr<ui::AchievementToastDialog> ZornApp::CreateAchievementToast() {
  if (!runtime_ || !imguiDrawer_ || !immediateDrawer_) return nullptr;
  return std::make_unique<ui::AchievementToastDialog>(imguiDrawer_.get(), immediateDrawer_.get(),
                                                      runtime_.get());
}

}  // namespace zorn
