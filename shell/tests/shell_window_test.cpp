// The program's presentation on a real window: the application class opens
// its window with the "xenos" GPU plug-in, the console bind toggles the
// console overlay, and a captured frame shows it. Runs on a private X server
// (Xvfb) and skips where there is none.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "runtime/cvar.h"
#include "runtime/host/tests/window_test_input.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "shell/zorn_app.h"

namespace zorn {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// Stays in the message loop with its window and overlays and no runtime,
// as while it waits for its paths.
class OverlayOnlyApp final : public ZornApp {
 public:
  OverlayOnlyApp(ui::WindowedAppContext& ctx, std::filesystem::path folder)
      : ZornApp(ctx, "gorvane", PPCImageInfo{}, ""), folder_(std::move(folder)) {}
  void ConfigurePaths(PathConfig& paths) override { paths.configFile = folder_ / "gorvane.toml"; }
  std::optional<PathConfig> RequestPaths(const PathConfig&, std::function<void(PathConfig)>) override {
    return std::nullopt;
  }

 private:
  std::filesystem::path folder_;
};

// The whole X screen as RGB bytes, through ImageMagick's `import`; empty
// when that fails.
std::vector<uint8_t> CaptureScreen(const std::filesystem::path& file) {
  std::string command = "import -window root -depth 8 rgb:" + file.string() + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) {
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pixels unlike the first: 0 for a blank (single-coloured) frame.
size_t PixelsUnlikeFirst(const std::vector<uint8_t>& pixels, size_t bytesPerPixel) {
  size_t count = 0;
  for (size_t i = bytesPerPixel; i + bytesPerPixel <= pixels.size(); i += bytesPerPixel) {
    if (pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2]) {
      ++count;
    }
  }
  return count;
}

using zorn::testing::PushKey;

TEST(ShellOverlayOnXvfbTest, ConsoleBindShowsTheConsoleInTheXenosWindow) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) {
    GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  }
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const bool canCapture = zorn::testing::ProgramOnPath("import");
  auto folder = std::filesystem::temp_directory_path() / ("gorvane-overlay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string logFlag = "--log_file=" + (folder / "gorvane.log").string();
  std::string programName = "gorvane";
  std::string pluginFlag = "--gpu_plugin=xenos";
  char* argv[] = {programName.data(), pluginFlag.data(), logFlag.data()};
  cvar::Init(3, argv);

  ui::SDLWindowedAppContext ctx;
  ASSERT_TRUE(ctx.Initialize()) << SDL_GetError();
  auto app = std::make_unique<OverlayOnlyApp>(ctx, folder);
  app->set_hard_exit([](int) { FAIL() << "the window closed during the test"; });
  ASSERT_TRUE(app->OnInitialize());
  ui::Window* window = app->window();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(app->imgui_drawer(), nullptr);
  ASSERT_NE(window->presenter(), nullptr);
  EXPECT_EQ(app->console(), nullptr);

  std::vector<uint8_t> screenBefore, screenWithConsole, frameWithConsole;
  uint32_t frameWidth = 0, frameHeight = 0;
  bool consoleOpened = false, consoleClosedAgain = false, guestInputWhileOpen = true;
  int frame = 0, pressedAt = -1, closedAt = -1;
  ctx.AddFrameHandler([&] {
    ++frame;
    if (frame == 5) {
      if (canCapture) {
        screenBefore = CaptureScreen(folder / "before.rgb");
      }
      PushKey(*window, SDL_SCANCODE_GRAVE, true);
      PushKey(*window, SDL_SCANCODE_GRAVE, false);
      pressedAt = frame;
    } else if (pressedAt > 0 && closedAt < 0 && app->console() && app->console()->draw_count() >= 3) {
      consoleOpened = true;
      guestInputWhileOpen = app->IsGuestInputActive() == !app->imgui_drawer()->GetIO().WantCaptureMouse;
      if (canCapture) {
        screenWithConsole = CaptureScreen(folder / "console.rgb");
      }
      frameWithConsole = window->presenter()->ReadBackFrame(&frameWidth, &frameHeight);
      PushKey(*window, SDL_SCANCODE_GRAVE, true);
      closedAt = frame;
    } else if (closedAt > 0 && frame > closedAt + 2) {
      consoleClosedAgain = app->console() == nullptr;
      ctx.QuitFromUIThread();
    }
    if (frame > 600) {
      ctx.QuitFromUIThread();  // a stuck test ends here
    }
  });
  EXPECT_EQ(ctx.RunMainMessageLoop(), 0);
  ctx.ExecutePendingFunctionsFromUIThread();
  app->OnDestroy();
  app.reset();

  EXPECT_TRUE(consoleOpened);
  EXPECT_TRUE(consoleClosedAgain);
  EXPECT_TRUE(guestInputWhileOpen);
  // The presenter's own frame: the console covers part of it.
  ASSERT_GT(frameWidth, 0u);
  ASSERT_EQ(frameWithConsole.size(), size_t{frameWidth} * frameHeight * 4);
  EXPECT_GT(PixelsUnlikeFirst(frameWithConsole, 4), size_t{frameWidth} * 10);
  // The X screen: blank before the bind, not blank with the console.
  if (canCapture) {
    ASSERT_EQ(screenBefore.size(), size_t{kScreenWidth} * kScreenHeight * 3);
    ASSERT_EQ(screenWithConsole.size(), screenBefore.size());
    EXPECT_EQ(PixelsUnlikeFirst(screenBefore, 3), 0u);
    EXPECT_GT(PixelsUnlikeFirst(screenWithConsole, 3), size_t{kScreenWidth} * 10);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zorn
