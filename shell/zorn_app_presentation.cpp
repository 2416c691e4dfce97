// Start-up step two: the GPU plug-in, the window, the drawers, the overlay
// dialogs and their key binds.
#include "engine/core/log_lines.h"
#include "runtime/cvar.h"
#include "runtime/host/apu/audio_system.h"
#include "runtime/host/apu/file_audio_system.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/hid/input_system.h"
#include "runtime/host/ui/binds.h"
#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "runtime/status.h"
#include "shell/gpu_plugin_flag.h"
#include "shell/shell_data.h"
#include "shell/shell_log.h"
#include "shell/zorn_app.h"

namespace zorn {

namespace {

// An open dialog closed, a closed one opened as `open` makes it.
template <typename Dialog, typename Open>
void ToggleDialog(std::unique_ptr<Dialog>& dialog, Open open) {
  // The slot itself is the state: a null pointer means closed. If `open` returns null, the slot
  // stays empty and the next toggle tries again.
  if (dialog)
    dialog.reset();
  else
    dialog = open();
}

}  // namespace

// Must run before ConstructRuntime, which moves runtimeConfig_ into the runtime, leaves a fresh
// one behind, and hands over the window and ImGui drawer made here.
bool ZornApp::SetupPresentation() {
  runtimeConfig_.gpuPluginName = FLAGS_gpu_plugin_storage_();
  // A test that listens takes the mix from a file (the device's pace is
  // the host's, the file's the console clock's).
  runtimeConfig_.audioFactory = [](FunctionDispatcher* dispatcher) {
    // The environment is read when the factory is called, not here. ConstructRuntime asks again
    // and ends start-up if a file was named but no audio system came of it.
    if (std::optional<std::string> file = TestAudioFileFromEnvironment())
      return FileAudioSystem::Create(*file);
    return SDLAudioSystem::Create(dispatcher);
  };
  runtimeConfig_.inputFactory = [](bool useGameControllers) {
    return CreateDefaultInputSystem(useGameControllers);
  };
  runtimeConfig_.kernelInitializer = InitializeKernel;
  // The hook comes after the defaults so it can replace them. A graphics system set here skips the
  // plug-in load; an emptied plug-in name with no graphics system gives a run without graphics.
  ConfigureRuntime(runtimeConfig_);

  if (!runtimeConfig_.graphicsSystem && !runtimeConfig_.gpuPluginName.empty()) {
    runtimeConfig_.graphicsSystem = LoadGpuPlugin(runtimeConfig_.gpuPluginName, "any");
    if (!runtimeConfig_.graphicsSystem) {
      std::string text =
          fmt::format("Failed to load GPU plugin '{}'. See log for details.", runtimeConfig_.gpuPluginName);
      CORE_LOG(spdlog::level::err, "{}", text);
      ShowSimpleMessageBox(kMessageBoxError, text);
      return false;
    }
  }
  // Borrowed: runtimeConfig_ keeps ownership, and the null check decides between the two drawer
  // paths below.
  GraphicsSystem* graphics = runtimeConfig_.graphicsSystem.get();
  if (graphics) {
    uint32_t status = graphics->Setup(app_context());
    if (StatusFailed(status)) {
      CORE_LOG(spdlog::level::err, LOGLINE_GRAPHICS_SETUP_FAILED "{:08X}", status);
      return false;
    }
  }

  std::unique_ptr<ui::Window> window =
      ui::Window::Create(app_context(), GetName(), kWindowWidth, kWindowHeight);
  // On a repeated set-up the old window must drop its pointers to this object before it is
  // replaced.
  if (window_) {
    window_->RemoveInputListener(this);
    window_->RemoveListener(this);
  }
  // Replaced even when creation failed, so a failure leaves window_ null rather than pointing at
  // the old window.
  window_ = std::move(window);
  if (!window_) {
    CORE_LOG(spdlog::level::err, "Failed to create window");
    return false;
  }
  window_->SetTitle(GetName() + " " + std::string(kBuildTag));
  // Only a plug-in's presenter draws into the window.
  window_->SetUsesOpenGL(graphics != nullptr);
  window_->AddListener(this);
  window_->AddInputListener(this, kAppInputListenerZOrder);
  if (FLAGS_fullscreen_storage_()) window_->SetFullscreen(true);
  // Id 0 means nothing is registered. Dropping the earlier callback keeps a repeated set-up from
  // applying each change twice.
  if (fullscreenCallbackId_) cvar::UnregisterChangeCallback(fullscreenCallbackId_);
  fullscreenCallbackId_ = cvar::RegisterChangeCallback(
      "fullscreen",
      [this](std::string_view name, std::string_view value) { OnFullscreenFlagChanged(name, value); });
  // Opened only after the listeners are attached, so events raised while opening reach the
  // application.
  window_->Open();

  // The default hook returns null, so without graphics there are no overlays and imguiDrawer_ is
  // not set up here.
  if (!graphics) {
    if (std::unique_ptr<ui::ImmediateDrawer> drawer = CreateImmediateDrawer()) {
      immediateDrawer_ = std::move(drawer);
      SetupOverlays(nullptr, immediateDrawer_.get());
    }
  } else if (ui::Presenter* presenter = graphics->presenter()) {
    if (ImmediateDrawerProvider* provider = graphics->provider()) {
      immediateDrawer_ = provider->CreateImmediateDrawer();
      if (immediateDrawer_) {
        immediateDrawer_->SetPresenter(presenter);
        SetupOverlays(presenter, immediateDrawer_.get());
      }
    }
    // Outside the drawer checks: the window gets its presenter even when no overlay could be made.
    window_->SetPresenter(presenter);
  }
  return true;
}

void ZornApp::SetupOverlays(ui::Presenter* presenter, ui::ImmediateDrawer* immediateDrawer) {
  // Destroys the old drawer first; assignment alone would build the new one while the old still
  // existed.
  imguiDrawer_.reset();
  imguiDrawer_ = std::make_unique<ui::ImGuiDrawer>(
      window_.get(), kImGuiDrawerZOrder, [this](ImFontAtlas& atlas) { ConfigureFonts(atlas); },
      [this](ImGuiStyle& style, ui::ZornStyle& zornStyle) { ConfigureStyle(style, zornStyle); });
  imguiDrawer_->SetPresenter(presenter);
  imguiDrawer_->SetImmediateDrawer(immediateDrawer);
  // The toggles read imguiDrawer_ when they run, so a dialog opens on the drawer current at that
  // moment.
  ui::RegisterBind(std::string(kBindDebugOverlay), "F3", "Toggle debug overlay",
                   [this] { ToggleDebugOverlay(); });
  ui::RegisterBind(std::string(kBindConsole), "Backtick", "Toggle console overlay",
                   [this] { ToggleConsole(); });
  ui::RegisterBind(std::string(kBindSettings), "F4", "Toggle settings overlay", [this] { ToggleSettings(); });
  ui::RegisterBind(std::string(kBindAchievements), "F7", "Toggle achievements overlay",
                   [this] { ToggleAchievements(); });
  systemMessageBox_ = std::make_unique<ui::SystemMessageBoxDialog>(imguiDrawer_.get());
  systemScreen_ = std::make_unique<ui::SystemScreenDialog>(imguiDrawer_.get());
  OnOverlaysReady(imguiDrawer_.get());
}

void ZornApp::UpdateOpenDialogFlags() {
  // Call after every change to these four slots. The system message box and screen are left out:
  // they exist from set-up on and would hold the flag true.
  anyDialogOpen_.store(debugOverlay_ || console_ || settings_ || achievements_);
}

void ZornApp::ToggleDebugOverlay() {
  ToggleDialog(debugOverlay_, [this] {
    return std::make_unique<ui::DebugOverlayDialog>(imguiDrawer_.get(), frameStatsProvider_);
  });
  UpdateOpenDialogFlags();
}

void ZornApp::ToggleConsole() {
  ToggleDialog(console_,
               [this] { return std::make_unique<ui::ConsoleDialog>(imguiDrawer_.get(), logCaptureSink_); });
  UpdateOpenDialogFlags();
}

void ZornApp::ToggleSettings() {
  ToggleDialog(settings_,
               [this] { return std::make_unique<ui::SettingsDialog>(imguiDrawer_.get(), configFile_); });
  UpdateOpenDialogFlags();
}

void ZornApp::ToggleAchievements() {
  // Goes through the virtual factory, so a derived application can supply its own overlay.
  ToggleDialog(achievements_, [this] { return CreateAchievementsOverlay(); });
  UpdateOpenDialogFlags();
}

// ConstructRuntime installs this as the input system's active callback. With the console open and
// ImGui not wanting the mouse it answers true; once ImGui wants the mouse, false. With every
// dialog closed the drawer is not consulted.
bool ZornApp::IsGuestInputActive() {
  if (!anyDialogOpen_.load()) return true;
  if (!imguiDrawer_) return true;
  return !imguiDrawer_->want_capture_mouse();
}

void ZornApp::OnFullscreenFlagChanged(std::string_view name, std::string_view value) {
  (void)name;
  // Without a window the change is not lost: SetupPresentation reads the flag itself when it makes
  // one.
  if (!window_) return;
  window_->SetFullscreen(FullscreenFromFlagText(value));
}

}  // namespace zorn
