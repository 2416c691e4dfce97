// Window tests on a private X server (Xvfb); they skip where there is none.
#include <SDL.h>
#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/cvar.h"
#include "runtime/guest_frame.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/hid/input_system.h"
#include "runtime/host/tests/window_test_input.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/host/ui/binds.h"
#include "runtime/host/ui/dialogs.h"
#include "runtime/host/ui/imgui_drawer.h"
#include "runtime/host/ui/immediate_drawer.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/log_capture_sink.h"
#include "runtime/status.h"

namespace zorn::ui {
namespace {

class WindowOnXvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { xvfb_ = new zorn::testing::XvfbSession(); }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
  }
  void SetUp() override {
    if (!xvfb_->ok()) {
      GTEST_SKIP() << "no X server for window tests: " << xvfb_->failure();
    }
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ctx_ = std::make_unique<SDLWindowedAppContext>();
    ASSERT_TRUE(ctx_->Initialize()) << SDL_GetError();
  }
  void TearDown() override { ctx_.reset(); }

  // The xenos plug-in, set up on this context; null (the test failed) when
  // it would not load or set up.
  std::unique_ptr<zorn::GraphicsSystem> SetUpXenos() {
    auto graphics = zorn::LoadGpuPlugin("xenos", "any");
    if (graphics == nullptr) {
      ADD_FAILURE() << "the xenos plug-in did not load";
      return nullptr;
    }
    const auto status = graphics->Setup(*ctx_);
    if (status != zorn::kStatusSuccess) {
      ADD_FAILURE() << "the xenos plug-in's set-up answered " << status;
      return nullptr;
    }
    return graphics;
  }

  // Runs the message loop; `step` is called on every frame with the frame
  // number until it answers false. A generous frame limit ends a stuck test.
  void RunFrames(const std::function<bool(int)>& step, int frameLimit = 600) {
    int frame = 0;
    size_t id = ctx_->AddFrameHandler([&] {
      if (!step(frame++) || frame > frameLimit) {
        ctx_->QuitFromUIThread();
      }
    });
    EXPECT_EQ(ctx_->RunMainMessageLoop(), 0);
    ctx_->RemoveFrameHandler(id);
    EXPECT_LE(frame, frameLimit) << "the loop hit its frame limit";
  }

  static zorn::testing::XvfbSession* xvfb_;
  std::unique_ptr<SDLWindowedAppContext> ctx_;
};

zorn::testing::XvfbSession* WindowOnXvfbTest::xvfb_ = nullptr;

struct RecordingListener : WindowListener {
  std::vector<std::string> ops;
  bool initialResize = false;
  void OnOpened(UIEvent&) override { ops.push_back("opened"); }
  void OnClosing(UIEvent&) override { ops.push_back("closing"); }
  void OnDpiChanged(UISetupEvent&) override { ops.push_back("dpi"); }
  void OnResize(UISetupEvent& e) override {
    ops.push_back("resize");
    if (e.isInitialResize) {
      initialResize = true;
    }
  }
  void OnClosed(UIEvent&) override { ops.push_back("closed"); }
};

struct KeyRecorder : WindowInputListener {
  std::vector<std::string> downs;
  std::vector<std::string> ups;
  void OnKeyDown(KeyEvent& e) override { downs.push_back(e.keyName); }
  void OnKeyUp(KeyEvent& e) override { ups.push_back(e.keyName); }
};

// Hands key presses to the binds, as the program's input listener does.
struct BindForwarder : WindowInputListener {
  void OnKeyDown(KeyEvent& e) override { ProcessKeyEvent(e); }
};

using zorn::testing::PushKey;

TEST_F(WindowOnXvfbTest, OpenAndCloseTellTheListenersInOrder) {
  auto window = Window::Create(*ctx_, "gorvane", 640, 360);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->state(), Window::kStateClosed);
  EXPECT_EQ(window->GetActualPhysicalWidth(), 0u);
  RecordingListener listener;
  window->AddListener(&listener);
  window->SetTitle("gorvane [test]");
  ASSERT_TRUE(window->Open());
  EXPECT_EQ(window->title(), "gorvane [test]");
  EXPECT_GE(window->state(), 1);
  EXPECT_LE(window->state(), 4);
  EXPECT_EQ(window->GetActualPhysicalWidth(), 640u);
  EXPECT_EQ(window->GetActualPhysicalHeight(), 360u);
  ASSERT_GE(listener.ops.size(), 3u);
  EXPECT_EQ(listener.ops[0], "opened");
  EXPECT_EQ(listener.ops[1], "dpi");
  EXPECT_EQ(listener.ops[2], "resize");
  EXPECT_TRUE(listener.initialResize);
  listener.ops.clear();
  window->Close();
  EXPECT_EQ(listener.ops, (std::vector<std::string>{"closing", "closed"}));
  EXPECT_EQ(window->state(), Window::kStateClosed);
  EXPECT_EQ(window->GetActualPhysicalWidth(), 0u);
  EXPECT_EQ(window->GetActualPhysicalHeight(), 0u);
  window->RemoveListener(&listener);
}

// A window no presenter draws into is made without OpenGL (no GL driver is
// loaded for it) and still has its size; by default it is made for OpenGL.
TEST_F(WindowOnXvfbTest, TheWindowIsMadeForOpenGLOnlyWhenAsked) {
  for (const bool usesOpenGL : {true, false}) {
    auto window = Window::Create(*ctx_, "gorvane", 640, 360);
    ASSERT_NE(window, nullptr);
    if (!usesOpenGL) window->SetUsesOpenGL(false);
    ASSERT_TRUE(window->Open());
    const uint32_t flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(window->native_handle()));
    EXPECT_EQ((flags & SDL_WINDOW_OPENGL) != 0, usesOpenGL);
    EXPECT_EQ(window->GetActualPhysicalWidth(), 640u);
    EXPECT_EQ(window->GetActualPhysicalHeight(), 360u);
    window->Close();
  }
}

TEST_F(WindowOnXvfbTest, FullscreenResizesTheWindowAndListenersHearIt) {
  auto window = Window::Create(*ctx_, "gorvane", 640, 360);
  ASSERT_NE(window, nullptr);
  struct SizeListener : WindowListener {
    Window* window = nullptr;
    uint32_t width = 0, height = 0;
    int resizes = 0;
    void OnResize(UISetupEvent&) override {
      ++resizes;
      width = window->GetActualPhysicalWidth();
      height = window->GetActualPhysicalHeight();
    }
  } listener;
  listener.window = window.get();
  window->AddListener(&listener);
  window->SetFullscreen(true);  // before Open: applied when it opens
  EXPECT_TRUE(window->IsFullscreen());
  ASSERT_TRUE(window->Open());
  RunFrames([&](int frame) { return frame < 60 && !(listener.width == 1280 && listener.height == 800); });
  EXPECT_EQ(listener.width, 1280u);
  EXPECT_EQ(listener.height, 800u);
  window->SetFullscreen(false);
  EXPECT_FALSE(window->IsFullscreen());
  window->RemoveListener(&listener);
}

TEST_F(WindowOnXvfbTest, KeyEventsCarryKeyNamesAndStopWhenHandled) {
  auto window = Window::Create(*ctx_, "gorvane", 320, 200);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Open());
  KeyRecorder first, last;
  struct Swallow : WindowInputListener {
    void OnKeyDown(KeyEvent& e) override { e.handled = e.keyName == "F4"; }
    void OnKeyUp(KeyEvent& e) override { e.handled = true; }  // releases go on regardless
  } swallow;
  window->AddInputListener(&last, 100);
  window->AddInputListener(&first, 0);
  window->AddInputListener(&swallow, 50);
  PushKey(*window, SDL_SCANCODE_F3, true);
  PushKey(*window, SDL_SCANCODE_F3, false);
  PushKey(*window, SDL_SCANCODE_GRAVE, true);
  PushKey(*window, SDL_SCANCODE_F4, true);
  PushKey(*window, SDL_SCANCODE_F4, false);
  RunFrames([&](int frame) { return frame < 3; });
  EXPECT_EQ(first.downs, (std::vector<std::string>{"F3", "Backtick", "F4"}));
  EXPECT_EQ(first.ups, (std::vector<std::string>{"F3", "F4"}));
  EXPECT_EQ(last.downs, (std::vector<std::string>{"F3", "Backtick"}));
  EXPECT_EQ(last.ups, (std::vector<std::string>{"F3", "F4"}));
  window->RemoveInputListener(&first);
  window->RemoveInputListener(&last);
  window->RemoveInputListener(&swallow);
}

TEST_F(WindowOnXvfbTest, CallsFromOtherThreadsRunInTheLoop) {
  auto window = Window::Create(*ctx_, "gorvane", 320, 200);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Open());
  bool ranOnUIThread = false;
  std::thread other([&] { ctx_->CallInUIThread([&] { ranOnUIThread = ctx_->IsInUIThread(); }); });
  other.join();
  RunFrames([&](int) { return !ranOnUIThread; });
  EXPECT_TRUE(ranOnUIThread);
}

TEST_F(WindowOnXvfbTest, KeyboardDrivesControllerZeroWhileInputIsActive) {
  auto window = Window::Create(*ctx_, "gorvane", 320, 200);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Open());
  auto input = zorn::CreateDefaultInputSystem(true);
  input->AttachWindow(window.get());
  std::atomic<bool> active{true};
  input->SetActiveCallback([&] { return active.load(); });
  EXPECT_TRUE(input->IsConnected(0));
  zorn::PadState pressed, inactive, released;
  RunFrames([&](int frame) {
    switch (frame) {
      case 0:
        PushKey(*window, SDL_SCANCODE_K, true);   // A
        PushKey(*window, SDL_SCANCODE_UP, true);  // D-pad up
        PushKey(*window, SDL_SCANCODE_D, true);   // left stick right
        return true;
      case 3:
        EXPECT_TRUE(input->GetState(0, &pressed));
        active = false;
        EXPECT_TRUE(input->GetState(0, &inactive));
        active = true;
        PushKey(*window, SDL_SCANCODE_K, false);
        return true;
      case 6:
        EXPECT_TRUE(input->GetState(0, &released));
        return false;
      default:
        return true;
    }
  });
  EXPECT_EQ(pressed.buttons, zorn::kPadA | zorn::kPadDpadUp);
  EXPECT_EQ(pressed.thumbLX, 32767);
  EXPECT_EQ(pressed.thumbLY, 0);
  EXPECT_EQ(inactive.buttons, 0);
  EXPECT_EQ(inactive.thumbLX, 0);
  EXPECT_EQ(released.buttons, zorn::kPadDpadUp);
  input->AttachWindow(nullptr);
  EXPECT_FALSE(input->IsConnected(0));
}

// Counts pixels that differ from the first one.
size_t PixelsDifferingFromFirst(const std::vector<uint8_t>& rgba) {
  size_t count = 0;
  for (size_t i = 4; i + 3 < rgba.size(); i += 4) {
    if (rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2]) {
      ++count;
    }
  }
  return count;
}

// The xenos presenter draws the guest's clear colour with the overlays on
// top; the console bind opens and closes the console.
TEST_F(WindowOnXvfbTest, XenosPresenterDrawsTheConsoleOverlayToggledByItsBind) {
  auto graphics = SetUpXenos();
  ASSERT_NE(graphics, nullptr);
  auto window = Window::Create(*ctx_, "gorvane", 640, 360);
  ASSERT_NE(window, nullptr);
  BindForwarder forwarder;
  window->AddInputListener(&forwarder, 0);
  ASSERT_TRUE(window->Open());
  Presenter* presenter = graphics->presenter();
  ASSERT_NE(presenter, nullptr);
  auto immediate = graphics->provider()->CreateImmediateDrawer();
  ASSERT_NE(immediate, nullptr);
  immediate->SetPresenter(presenter);
  auto imgui = std::make_unique<ImGuiDrawer>(window.get(), 64, nullptr, nullptr);
  imgui->SetPresenter(presenter);
  imgui->SetImmediateDrawer(immediate.get());
  window->SetPresenter(presenter);

  auto sink = std::make_shared<zorn::LogCaptureSink>();
  spdlog::logger logger("core", sink);
  for (int i = 0; i < 20; ++i) {
    logger.info("console line {}", i);
  }
  std::unique_ptr<ConsoleDialog> console;
  ASSERT_TRUE(RegisterBind("bind_console", "Backtick", "Toggle console overlay", [&] {
    if (console) {
      console.reset();
    } else {
      console = std::make_unique<ConsoleDialog>(imgui.get(), sink);
    }
  }));

  zorn::ResetGuestFrames();
  zorn::GuestFrame guest;
  guest.frameNumber = 1;
  guest.clearColorArgb = 0xFF2050C0u;
  zorn::SubmitGuestFrame(guest);

  std::vector<uint8_t> before, withConsole, after;
  uint32_t w = 0, h = 0;
  int pressedAt = -1, releasedAt = -1;
  RunFrames([&](int frame) {
    if (frame == 2) {
      before = presenter->ReadBackFrame(&w, &h);
      PushKey(*window, SDL_SCANCODE_GRAVE, true);
      PushKey(*window, SDL_SCANCODE_GRAVE, false);
      pressedAt = frame;
    }
    if (pressedAt >= 0 && console && console->draw_count() >= 3 && withConsole.empty()) {
      withConsole = presenter->ReadBackFrame(&w, &h);
      PushKey(*window, SDL_SCANCODE_GRAVE, true);
      releasedAt = frame;
    }
    if (releasedAt >= 0 && !console && frame > releasedAt + 2) {
      after = presenter->ReadBackFrame(&w, &h);
      return false;
    }
    return true;
  });
  UnregisterBind("bind_console");

  ASSERT_EQ(w, 640u);
  ASSERT_EQ(h, 360u);
  ASSERT_EQ(before.size(), size_t{640} * 360 * 4);
  ASSERT_EQ(withConsole.size(), before.size());
  ASSERT_EQ(after.size(), before.size());
  // Without overlays the frame is the guest's clear colour throughout.
  EXPECT_EQ(PixelsDifferingFromFirst(before), 0u);
  EXPECT_EQ(before[0], 0x20);
  EXPECT_EQ(before[1], 0x50);
  EXPECT_EQ(before[2], 0xC0);
  // With the console the frame is not blank: the overlay covers the top.
  EXPECT_GT(PixelsDifferingFromFirst(withConsole), size_t{640} * 20);
  const size_t bottomPixel = (size_t{359} * 640 + 320) * 4;
  EXPECT_EQ(withConsole[bottomPixel], 0x20);
  EXPECT_EQ(withConsole[bottomPixel + 2], 0xC0);
  // Closed again: plain clear colour.
  EXPECT_EQ(PixelsDifferingFromFirst(after), 0u);

  window->SetPresenter(nullptr);
  imgui->SetPresenter(nullptr);
  imgui.reset();
  immediate->SetPresenter(nullptr);
  window->RemoveInputListener(&forwarder);
  window.reset();
  zorn::ResetGuestFrames();
}

// Counts the repaints the message loop asks for.
class CountingPresenter final : public Presenter {
 public:
  bool AttachToWindow(Window* window) override {
    SetAttachedWindow(window);
    return true;
  }
  void DetachFromWindow() override { SetAttachedWindow(nullptr); }
  void Paint() override { ++paints; }
  std::vector<uint8_t> ReadBackFrame(uint32_t* width, uint32_t* height) override {
    *width = *height = 0;
    return {};
  }
  int paints = 0;

 protected:
  bool MakeCurrent() override { return true; }
};

// The window is repainted only when asked or while an overlay draws every
// frame. Asked all the time (a title presenting faster than the window
// shows, from another thread), frame_limit caps the repaints, also when it
// changes at run time; without a limit the console's refresh caps them.
// Unasked, with no overlay, none come but the last asked one. How many come
// in a case depends on the machine's load; only what load cannot change is
// checked: some paints when asked, never more than the pace allows in the
// time the case really took (the pace itself is PaintPaceTest's).
TEST_F(WindowOnXvfbTest, RepaintsComeWhenAskedAndFrameLimitCapsThem) {
  auto window = Window::Create(*ctx_, "gorvane", 320, 180);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Open());
  CountingPresenter presenter;
  window->SetPresenter(&presenter);
  ImGuiDrawer imgui(window.get(), 64, nullptr, nullptr);
  imgui.SetPresenter(&presenter);
  std::unique_ptr<DebugOverlayDialog> overlay;
  const std::string before = *cvar::GetFlagValue("frame_limit");
  struct Case {
    const char* limit;
    int perSecond;  // the pace frame_limit gives: the console's refresh for 0 or less
    bool asked;
    bool overlay;
  };
  constexpr int kTurns = 30;  // frame handler turns a case lasts, about half a second
  const Case cases[] = {{"0", 60, true, false},  {"10", 10, true, false}, {"-5", 60, true, false},
                        {"30", 30, true, false}, {"0", 60, false, false}, {"0", 60, false, true},
                        {"10", 10, false, true}, {"0", 60, false, false}};
  constexpr int kCases = int(std::size(cases));
  std::atomic<bool> asking{false}, stop{false};
  std::thread asker([&] {
    while (!stop.load()) {
      if (asking.load()) ctx_->RequestRepaint();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  int paintsAtStart = 0;
  auto caseStart = std::chrono::steady_clock::now();
  std::vector<int> paints;
  std::vector<double> seconds;
  RunFrames([&](int frame) {
    // Turn 0 waits for the window to show; each case then runs kTurns turns.
    if (frame % kTurns == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (frame > 0) {
        paints.push_back(presenter.paints - paintsAtStart);
        seconds.push_back(std::chrono::duration<double>(now - caseStart).count());
      }
      paintsAtStart = presenter.paints;
      caseStart = now;
      if (frame / kTurns < kCases) {
        const Case& c = cases[frame / kTurns];
        cvar::SetFlagByName("frame_limit", c.limit);
        asking.store(c.asked);
        if (c.overlay && !overlay) overlay = std::make_unique<DebugOverlayDialog>(&imgui, nullptr);
        if (!c.overlay) overlay.reset();
        // A change of the overlays has its own repaint: counted from here.
        paintsAtStart = presenter.paints;
      }
    }
    return frame < kTurns * kCases;
  });
  stop.store(true);
  asker.join();
  ASSERT_EQ(paints.size(), size_t(kCases));
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    // The pace allows one paint per period on average and a burst of
    // kPaintBurst ahead of it; one more may fall at the span's edge.
    const int most = int(c.perSecond * 1.02 * seconds[i]) + PaintPace::kPaintBurst + 1;
    if (c.asked || c.overlay) {
      EXPECT_GE(paints[i], 1) << "case " << i << ", limit " << c.limit;
      EXPECT_LE(paints[i], most) << "case " << i << ", limit " << c.limit << ", " << seconds[i] << " s";
    } else {
      // The paint a request made as the asking stopped, or the overlay's
      // closing, is all that may still come.
      EXPECT_LE(paints[i], 2) << "case " << i << ", unasked";
    }
  }
  cvar::SetFlagByName("frame_limit", before);
  imgui.SetPresenter(nullptr);
  window->SetPresenter(nullptr);
}

// Each frame the guest presents has the xenos presenter's window painted
// once, woken from another thread while the loop waits; between frames it
// is not painted.
TEST_F(WindowOnXvfbTest, XenosPresenterPaintsEachSubmittedFrame) {
  auto graphics = SetUpXenos();
  ASSERT_NE(graphics, nullptr);
  auto window = Window::Create(*ctx_, "gorvane", 320, 180);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Open());
  Presenter* presenter = graphics->presenter();
  window->SetPresenter(presenter);
  zorn::ResetGuestFrames();
  constexpr int kFrames = 8;
  std::atomic<bool> done{false};
  uint64_t paintsAtStart = 0, paintsAtEnd = 0;
  std::thread title;
  RunFrames([&](int frame) {
    // The window's own first paints come with its opening.
    if (frame == 10) {
      paintsAtStart = presenter->painted_frame_count();
      title = std::thread([&] {
        for (int i = 1; i <= kFrames; ++i) {
          zorn::GuestFrame guest;
          guest.frameNumber = uint64_t(i);
          guest.clearColorArgb = 0xFF000000u | uint32_t(i * 20);
          zorn::SubmitGuestFrame(guest);
          // Slower than the console's refresh: each is painted on its own.
          std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        done.store(true);
      });
    }
    if (done.load() && paintsAtEnd == 0) {
      paintsAtEnd = presenter->painted_frame_count();
      return false;
    }
    return true;
  });
  if (title.joinable()) title.join();
  EXPECT_EQ(paintsAtEnd - paintsAtStart, uint64_t(kFrames));
  window->SetPresenter(nullptr);
  window.reset();
  zorn::ResetGuestFrames();
}

// Frames presented one after the other are each painted, none passed over
// and none painted twice, as they come rather than on a grid of the loop's
// own: each present waits for the paint of the one before, so the count
// holds on a machine of any load (how many frames are painted at the
// console's own pace is bench_game_run's paints_per_frame).
TEST_F(WindowOnXvfbTest, XenosPresenterPaintsEveryFrameItIsGiven) {
  auto graphics = SetUpXenos();
  ASSERT_NE(graphics, nullptr);
  auto window = Window::Create(*ctx_, "gorvane", 320, 180);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Open());
  Presenter* presenter = graphics->presenter();
  window->SetPresenter(presenter);
  zorn::ResetGuestFrames();
  constexpr int kFrames = 40;
  constexpr uint32_t kPaintWaitMs = 30'000;
  std::atomic<bool> done{false};
  std::atomic<int> painted{0};
  uint64_t paintsAtStart = 0, paintsAtEnd = 0;
  std::thread title;
  RunFrames([&](int frame) {
    if (frame == 10) {
      paintsAtStart = presenter->painted_frame_count();
      title = std::thread([&] {
        for (int i = 1; i <= kFrames; ++i) {
          zorn::GuestFrame guest;
          guest.frameNumber = uint64_t(i);
          guest.clearColorArgb = 0xFF000000u | uint32_t(i * 5);
          zorn::SubmitGuestFrame(guest);
          // The next frame comes once this one is painted (a wait far past
          // any machine's paint).
          painted.fetch_add(zorn::WaitGuestFramePainted(uint64_t(i), kPaintWaitMs) ? 1 : 0);
        }
        done.store(true);
      });
    }
    if (done.load() && paintsAtEnd == 0) {
      paintsAtEnd = presenter->painted_frame_count();
      return false;
    }
    return true;
  });
  if (title.joinable()) title.join();
  EXPECT_EQ(painted.load(), kFrames);
  EXPECT_EQ(paintsAtEnd - paintsAtStart, uint64_t(kFrames));
  window->SetPresenter(nullptr);
  window.reset();
  zorn::ResetGuestFrames();
}

TEST_F(WindowOnXvfbTest, TheLoopAnswersTheExitCodeItWasQuitWith) {
  auto window = Window::Create(*ctx_, "gorvane", 320, 180);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Open());
  ctx_->CallInUIThreadDeferred([this] { ctx_->QuitFromUIThread(3); });
  EXPECT_EQ(ctx_->RunMainMessageLoop(), 3);
}

// The xenos presenter asks for a swap that waits for vertical sync exactly
// when the vsync flag says so, also after a change at run time (Xvfb's
// driver itself cannot wait for one).
TEST_F(WindowOnXvfbTest, VsyncFlagSetsTheSwapInterval) {
  const std::string before = *cvar::GetFlagValue("vsync");
  ASSERT_TRUE(cvar::SetFlagByName("vsync", "false"));
  auto graphics = SetUpXenos();
  ASSERT_NE(graphics, nullptr);
  auto window = Window::Create(*ctx_, "gorvane", 320, 180);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Open());
  window->SetPresenter(graphics->presenter());
  uint32_t w = 0, h = 0;
  graphics->presenter()->ReadBackFrame(&w, &h);
  ASSERT_GT(w, 0u) << "the presenter did not draw";
  EXPECT_EQ(graphics->presenter()->requested_swap_interval(), 0);
  for (const char* value : {"true", "false", "true"}) {
    ASSERT_TRUE(cvar::SetFlagByName("vsync", value));
    graphics->presenter()->ReadBackFrame(&w, &h);
    EXPECT_EQ(graphics->presenter()->requested_swap_interval(), std::string(value) == "true" ? 1 : 0)
        << value;
  }
  window->SetPresenter(nullptr);
  window.reset();
  cvar::SetFlagByName("vsync", before);
}

}  // namespace
}  // namespace zorn::ui
