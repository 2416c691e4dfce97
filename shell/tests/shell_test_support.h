// Shared set-up of the shell's tests: an SDL context on the offscreen
// driver, flags back to their defaults, captured message boxes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/cvar.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/logging.h"
#include "runtime/title_exit.h"
#include "shell/image_info.h"
#include "shell/zorn_app.h"

namespace shell_test {

// An application that records its hooks.
class TestApp : public zorn::ZornApp {
 public:
  // The recorder captures this, so the app must stay at one address while the hook is set. It only
  // notes the code and returns, so statements after an exit call still run in a test.
  explicit TestApp(zorn::ui::WindowedAppContext& ctx)
      : ZornApp(ctx, "gorvane", zorn::kGorvaneImageInfo, std::string()) {
    set_hard_exit([this](int code) { exitCodes.push_back(code); });
  }

  void ConfigureEntryImage(std::string& path) override {
    if (entryImage) path = *entryImage;
  }
  void ConfigureRuntime(zorn::RuntimeConfig& config) override {
    // Hands over ownership: graphics is null after the first call, so a second call leaves config
    // as it came.
    if (graphics) config.graphicsSystem = std::move(graphics);
  }
  std::optional<zorn::PathConfig> RequestPaths(const zorn::PathConfig& paths,
                                               std::function<void(zorn::PathConfig)> resumeFn) override {
    // When deferred, the start goes no further by itself; the test has to call the stored resume
    // with the paths it wants.
    if (!deferPaths) return ZornApp::RequestPaths(paths, resumeFn);
    resume = std::move(resumeFn);
    return std::nullopt;
  }
  std::unique_ptr<zorn::ui::ImmediateDrawer> CreateImmediateDrawer() override {
    if (!withImmediateDrawer) return nullptr;
    return std::make_unique<zorn::ui::ImmediateDrawer>();
  }
  void ConfigurePaths(zorn::PathConfig& paths) override {
    if (configFile) paths.configFile = *configFile;
  }
  void OnWindowResized(uint32_t w, uint32_t h) override { logical = {w, h}; }
  void OnWindowResizedPhysical(uint32_t w, uint32_t h) override { physical = {w, h}; }
  void OnDpiScaleChanged(float scale) override { dpiScale = scale; }
  void OnModuleExited(zorn::XThread*) override { ++moduleExits; }
  void OnRuntimeReady() override { ++runtimeReady; }

  std::optional<std::string> entryImage;
  std::optional<std::filesystem::path> configFile;
  std::unique_ptr<zorn::GraphicsSystem> graphics;
  bool deferPaths = false;
  bool withImmediateDrawer = false;
  std::function<void(zorn::PathConfig)> resume;
  std::vector<int> exitCodes;
  // Starts at a size no real window has, so a test can tell a hook that never ran from one that
  // reported 0 by 0. The -1 of dpiScale serves the same end.
  std::pair<uint32_t, uint32_t> logical{~0u, ~0u};
  std::pair<uint32_t, uint32_t> physical{~0u, ~0u};
  float dpiScale = -1.0f;
  std::atomic<int> moduleExits{0};
  int runtimeReady = 0;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Test name and process id keep parallel runs apart: process 4242 running a test named Foo
    // gets shell_Foo_4242. Ids can come round again, so any leftover folder is removed before use.
    temp_ = std::filesystem::path(::testing::TempDir()) /
            (std::string("shell_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(temp_);
    std::filesystem::create_directories(temp_);
    setenv("XDG_DATA_HOME", (temp_ / "xdg").c_str(), 1);
    zorn::cvar::ResetSourcesForTesting();
    // log_file is in this list too, so its real value must be set after the loop or it would be
    // overwritten.
    for (const char* name : {"game_data_root", "user_data_root", "update_data_root", "cache_root",
                             "metadata_root", "gpu_plugin", "log_file"})
      zorn::cvar::SetFlagByName(name, "");
    zorn::cvar::SetFlagByName("log_level", "info");
    zorn::cvar::SetFlagByName("log_verbose", "false");
    zorn::cvar::SetFlagByName("fullscreen", "false");
    zorn::cvar::SetFlagByName("log_file", (temp_ / "test.log").string());
    // The handler writes into this fixture's boxes, so TearDown has to take it off before the
    // fixture is destroyed.
    zorn::SetMessageBoxDisplay([this](int type, std::string_view text) {
      boxes.emplace_back(type, std::string(text));
      return true;
    });
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(context.Initialize());
  }
  void TearDown() override {
    // A close asked a title to end; the next test's title starts afresh.
    zorn::ResetTitleExitForTests();
    zorn::SetMessageBoxDisplay(nullptr);
    zorn::cvar::SetFlagByName("log_file", "");
    zorn::cvar::SetFlagByName("gpu_plugin", "");
  }

  // The messages of a level captured by the app's console sink.
  static std::vector<std::string> Messages(const zorn::ZornApp& app, spdlog::level::level_enum level) {
    std::vector<std::string> out;
    // Without a sink the result is empty, so Logged answers false rather than failing.
    if (!app.log_capture_sink()) return out;
    // Levels are compared for equality, not as a threshold: asking for warnings leaves errors out.
    for (const auto& line : app.log_capture_sink()->Snapshot())
      if (line.level == int(level)) out.push_back(line.message);
    return out;
  }
  // The whole message must match; a part of it does not count.
  static bool Logged(const zorn::ZornApp& app, spdlog::level::level_enum level, const std::string& text) {
    for (const std::string& m : Messages(app, level))
      if (m == text) return true;
    return false;
  }

  std::filesystem::path temp_;
  // Being a fixture member, it outlives a TestApp declared in the test body, which holds a
  // reference to it.
  zorn::ui::SDLWindowedAppContext context;
  std::vector<std::pair<int, std::string>> boxes;
};

}  // namespace shell_test
