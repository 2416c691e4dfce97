// The shell's application: paths, logging, the window with its overlays,
// the runtime, and the launch of the title's main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "runtime/frame_stats.h"
#include "runtime/host/apu/cue_mix_sink.h"
#include "runtime/host/runtime.h"
#include "runtime/host/ui/dialogs.h"
#include "runtime/host/ui/imgui_drawer.h"
#include "runtime/host/ui/immediate_drawer.h"
#include "runtime/host/ui/window.h"
#include "runtime/host_roots.h"
#include "runtime/log_capture_sink.h"
#include "runtime/ppc_context.h"
#include "runtime/xobject.h"
#include "shell/windowed_app.h"

namespace zorn {

// The path set: the five host roots and the configuration file.
struct PathConfig {
  HostRoots roots;
  std::filesystem::path configFile;
};

// The paths the flags give (before the ConfigurePaths hook).
PathConfig BuildPathConfig(const std::filesystem::path& executableFolder,
                           const std::filesystem::path& userFolder, const std::string& appName);
// The log level in use: log_verbose turns exactly "info" into "trace".
std::string EffectiveLogLevel(const std::string& level, bool verbose);
// Logical size of a physical size at a DPI (0: the base DPI), rounded up.
uint32_t PhysicalToLogical(uint32_t physical, uint32_t dpi);
// The DPI scale (0: the base DPI, scale 1).
float DpiScale(uint32_t dpi);
// The fullscreen state a text of the fullscreen flag asks for at run time.
bool FullscreenFromFlagText(std::string_view text);

class ZornApp : public ui::WindowedApp, public ui::WindowListener, public ui::WindowInputListener {
 public:
  ZornApp(ui::WindowedAppContext& appContext, std::string name, const PPCImageInfo& image,
          std::string secondText);
  ~ZornApp() override;

  bool OnInitialize() override;
  void OnDestroy() override;

  // Hooks; the defaults do nothing unless said.
  virtual void ConfigureRuntime(RuntimeConfig& config) { (void)config; }
  virtual void ConfigureEntryImage(std::string& path) { (void)path; }
  virtual void OnRuntimeReady() {}
  virtual void OnOverlaysReady(ui::ImGuiDrawer* drawer) { (void)drawer; }
  virtual void OnShutdown() {}
  virtual void ConfigurePaths(PathConfig& paths) { (void)paths; }
  // Answers the paths to start with, or nothing to wait: start-up then goes
  // on when `resume` is called (on the UI thread). The default answers a
  // copy of the paths and drops `resume`.
  virtual std::optional<PathConfig> RequestPaths(const PathConfig& paths,
                                                 std::function<void(PathConfig)> resume);
  virtual void ConfigureFonts(ImFontAtlas& atlas) { (void)atlas; }
  virtual void ConfigureStyle(ImGuiStyle& style, ui::ZornStyle& zornStyle) {
    (void)style;
    (void)zornStyle;
  }
  virtual void OnLoggingReady() {}
  virtual void OnImageLoaded() {}
  virtual void OnBeforeLaunch() {}
  virtual void OnModuleStarting(XThread* thread) { (void)thread; }
  virtual void OnModuleExited(XThread* thread) { (void)thread; }
  virtual std::unique_ptr<ui::ImmediateDrawer> CreateImmediateDrawer() { return nullptr; }
  virtual void OnWindowResized(uint32_t width, uint32_t height) {
    (void)width;
    (void)height;
  }
  virtual void OnWindowResizedPhysical(uint32_t width, uint32_t height) {
    (void)width;
    (void)height;
  }
  virtual bool ForwardedWindowEventA(ui::MonitorUpdateEvent& e) {
    (void)e;
    return true;
  }
  virtual void OnWindowFlagChanged(bool focused) { (void)focused; }
  virtual void OnDpiScaleChanged(float scale) { (void)scale; }
  virtual void ForwardedWindowEventB(ui::FileDropEvent& e) { (void)e; }
  virtual void ForwardedWindowEventC(ui::UIEvent& e) { (void)e; }
  virtual std::unique_ptr<ui::AchievementsOverlayDialog> CreateAchievementsOverlay();
  virtual std::unique_ptr<ui::AchievementToastDialog> CreateAchievementToast();
  // The large steps of start-up.
  virtual bool SetupEnvironment();
  virtual bool ConstructRuntime(const PathConfig& paths);
  virtual bool SetupPresentation();
  virtual void LaunchModule();

  // WindowListener
  void OnClosing(ui::UIEvent& e) override;
  bool OnMonitorUpdate(ui::MonitorUpdateEvent& e) override { return ForwardedWindowEventA(e); }
  void OnFileDrop(ui::FileDropEvent& e) override { ForwardedWindowEventB(e); }
  void OnVisibilityChanged(ui::UIEvent& e) override { ForwardedWindowEventC(e); }
  void OnDpiChanged(ui::UISetupEvent& e) override;
  void OnResize(ui::UISetupEvent& e) override;
  void OnGotFocus(ui::UIEvent&) override { OnWindowFlagChanged(true); }
  void OnLostFocus(ui::UIEvent&) override { OnWindowFlagChanged(false); }
  // WindowInputListener
  void OnKeyDown(ui::KeyEvent& e) override;

  void SetupOverlays(ui::Presenter* presenter, ui::ImmediateDrawer* immediateDrawer);
  std::function<void(PathConfig)> MakeResumeCallback();
  void SetFrameStatsProvider(std::function<FrameStats()> provider);
  const std::function<FrameStats()>& frame_stats_provider() const { return frameStatsProvider_; }
  AchievementManager* AchievementManagerOf() const;
  // True when the guest may take input: no overlay open, or ImGui does not
  // want the mouse. Safe from any thread.
  bool IsGuestInputActive();
  void OnFullscreenFlagChanged(std::string_view name, std::string_view value);

  void ToggleDebugOverlay();
  void ToggleConsole();
  void ToggleSettings();
  void ToggleAchievements();

  // Ends the process without destructors; tests put a recorder in its place.
  void set_hard_exit(std::function<void(int)> hardExit) { hardExit_ = std::move(hardExit); }

  const PPCImageInfo& image_info() const { return imageInfo_; }
  const PathConfig& path_config() const { return pathConfig_; }
  RuntimeConfig& runtime_config() { return runtimeConfig_; }
  // The roots in use: set by SetupEnvironment, replaced by ConstructRuntime.
  const HostRoots& roots() const { return roots_; }
  const std::filesystem::path& config_file() const { return configFile_; }
  Runtime* runtime() const { return runtime_.get(); }
  ui::Window* window() const { return window_.get(); }
  ui::ImmediateDrawer* immediate_drawer() const { return immediateDrawer_.get(); }
  ui::ImGuiDrawer* imgui_drawer() const { return imguiDrawer_.get(); }
  const std::shared_ptr<LogCaptureSink>& log_capture_sink() const { return logCaptureSink_; }
  ui::DebugOverlayDialog* debug_overlay() const { return debugOverlay_.get(); }
  ui::ConsoleDialog* console() const { return console_.get(); }
  ui::SettingsDialog* settings() const { return settings_.get(); }
  ui::AchievementsOverlayDialog* achievements_overlay() const { return achievements_.get(); }
  ui::SystemMessageBoxDialog* system_message_box() const { return systemMessageBox_.get(); }
  ui::SystemScreenDialog* system_screen() const { return systemScreen_.get(); }
  const std::shared_ptr<ui::AchievementToastDialog>& achievement_toast() const { return achievementToast_; }
  uint64_t achievement_callback_id() const { return achievementCallbackId_; }
  bool closing() const { return closing_.load(); }
  bool module_watcher_running() const { return moduleWatcher_.joinable(); }

 private:
  void RunLaunchStep();
  void ReleaseCueMixSink();
  void ModuleExitWatcher(ObjectRef<XThread> thread);
  void UpdateOpenDialogFlags();

  PPCImageInfo imageInfo_;
  PathConfig pathConfig_;
  RuntimeConfig runtimeConfig_;
  HostRoots roots_;
  std::unique_ptr<Runtime> runtime_;
  // The cue engine's output into the runtime's audio system while it lives.
  std::unique_ptr<CueMixSink> cueMixSink_;
  std::unique_ptr<ui::Window> window_;
  std::thread moduleWatcher_;
  std::atomic<bool> closing_{false};
  std::unique_ptr<ui::ImmediateDrawer> immediateDrawer_;
  std::unique_ptr<ui::ImGuiDrawer> imguiDrawer_;
  std::shared_ptr<LogCaptureSink> logCaptureSink_;
  std::unique_ptr<ui::DebugOverlayDialog> debugOverlay_;
  std::unique_ptr<ui::ConsoleDialog> console_;
  std::unique_ptr<ui::SettingsDialog> settings_;
  std::unique_ptr<ui::AchievementsOverlayDialog> achievements_;
  std::shared_ptr<ui::AchievementToastDialog> achievementToast_;
  // Always there: it draws the console's message box while one is up.
  std::unique_ptr<ui::SystemMessageBoxDialog> systemMessageBox_;
  std::unique_ptr<ui::SystemScreenDialog> systemScreen_;
  uint64_t achievementCallbackId_ = 0;
  std::function<FrameStats()> frameStatsProvider_;
  std::filesystem::path configFile_;
  // Beside the dialog slots: whether any is open, for other threads.
  std::atomic<bool> anyDialogOpen_{false};
  uint64_t fullscreenCallbackId_ = 0;
  bool launchStarted_ = false;
  std::function<void(int)> hardExit_;
};

}  // namespace zorn
