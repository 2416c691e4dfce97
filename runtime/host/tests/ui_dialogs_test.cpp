/*
 * Runs the overlays without a window: a test builds a drawer, attaches dialogs by constructing
 * them with its pointer, calls Draw and reads the counters the dialogs keep about their frames. A
 * dialog joins the drawer's list in its constructor and leaves it in its destructor, so its
 * lifetime decides whether it takes part in a frame. The content comes from outside, such as a log
 * sink, the flag registry, an achievement manager or the console's system UI. System UI, input,
 * achievements and binds are process-wide, so the tests that use them clean up after themselves.
 */
#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <memory>
#include <thread>
#include <vector>

#include "runtime/cvar.h"
#include "runtime/frame_stats.h"
#include "runtime/host/ui/binds.h"
#include "runtime/host/ui/dialogs.h"
#include "runtime/host/ui/imgui_drawer.h"
#include "runtime/kernel_state.h"
#include "runtime/log_capture_sink.h"
#include "runtime/xapi/xachievement.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xui.h"

namespace zorn::ui {
namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;

// A drawer without window or presenter: frames run headless.
std::unique_ptr<ImGuiDrawer> MakeHeadlessDrawer() {
  return std::make_unique<ImGuiDrawer>(nullptr, 64, nullptr, nullptr);
}

KeyEvent Press(const char* keyName) {
  KeyEvent e;
  e.keyName = keyName;
  e.down = true;
  return e;
}

// Both callables must run inside the constructor: the counts are checked before the first Draw.
// What the second one writes to ZornStyle stays readable through zorn_style().
TEST(ImGuiDrawerTest, CallsTheFontAndStyleCallablesOnce) {
  int fontCalls = 0, styleCalls = 0;
  ImGuiDrawer drawer(
      nullptr, 64,
      [&](ImFontAtlas& atlas) {
        ++fontCalls;
        atlas.AddFontDefault();
      },
      [&](ImGuiStyle& style, ZornStyle& zornStyle) {
        ++styleCalls;
        style.Alpha = 0.5f;
        zornStyle.toastSeconds = 2.0f;
      });
  EXPECT_EQ(fontCalls, 1);
  EXPECT_EQ(styleCalls, 1);
  EXPECT_FLOAT_EQ(drawer.zorn_style().toastSeconds, 2.0f);
  drawer.Draw(kWidth, kHeight);
  EXPECT_EQ(drawer.frame_count(), 1u);
  EXPECT_FALSE(drawer.GetIO().WantCaptureMouse);
}

TEST(ImGuiDrawerTest, WantsTheMouseOnlyOverAnOverlay) {
  auto drawer = MakeHeadlessDrawer();
  SettingsDialog settings(drawer.get(), "");
  MouseEvent mouse;
  mouse.x = kWidth / 2;  // over the centred settings window
  mouse.y = kHeight / 2;
  drawer->OnMouseMove(mouse);
  // ImGui sets WantCaptureMouse at the start of a frame from the windows it knows from earlier
  // ones, so the dialog has to be drawn before the mouse can be found over it.
  for (int i = 0; i < 3; ++i) {
    drawer->Draw(kWidth, kHeight);
  }
  EXPECT_TRUE(drawer->GetIO().WantCaptureMouse);
  EXPECT_TRUE(drawer->want_capture_mouse());
  mouse.x = 2;  // outside every overlay
  mouse.y = 2;
  drawer->OnMouseMove(mouse);
  for (int i = 0; i < 3; ++i) {
    drawer->Draw(kWidth, kHeight);
  }
  EXPECT_FALSE(drawer->want_capture_mouse());
}

TEST(ImGuiDrawerTest, DialogsDrawWhileTheyExist) {
  auto drawer = MakeHeadlessDrawer();
  auto sink = std::make_shared<zorn::LogCaptureSink>();
  auto console = std::make_unique<ConsoleDialog>(drawer.get(), sink);
  EXPECT_EQ(drawer->dialog_count(), 1u);
  drawer->Draw(kWidth, kHeight);
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(console->draw_count(), 2u);
  console.reset();
  EXPECT_EQ(drawer->dialog_count(), 0u);
  drawer->Draw(kWidth, kHeight);
}

// Destruction in this order is allowed: the drawer clears the pointer in the dialogs still
// attached, and a dialog's destructor must leave the drawer alone when that pointer is null.
TEST(ImGuiDrawerTest, ADialogThatOutlivesItsDrawerIsDetached) {
  auto drawer = MakeHeadlessDrawer();
  auto toast = std::make_shared<AchievementToastDialog>(drawer.get(), nullptr, nullptr);
  drawer.reset();
  EXPECT_EQ(toast->drawer(), nullptr);
  toast.reset();  // must not touch the destroyed drawer
}

// The shell's toggle: a bind that creates the dialog when closed and
// destroys it when open.
TEST(DialogToggleTest, BindOpensAndClosesTheConsoleWithoutDuplicates) {
  auto drawer = MakeHeadlessDrawer();
  auto sink = std::make_shared<zorn::LogCaptureSink>();
  std::unique_ptr<ConsoleDialog> console;
  // The action holds drawer, sink and console by reference, so the bind has to be unregistered
  // before this test returns. Three presses give open, closed, open, with the dialog count going
  // 1, 0, 1.
  ASSERT_TRUE(RegisterBind("bind_console", "Backtick", "Toggle console overlay", [&] {
    if (console) {
      console.reset();
      return;
    }
    console = std::make_unique<ConsoleDialog>(drawer.get(), sink);
  }));
  EXPECT_TRUE(ProcessKeyEvent(Press("Backtick")));
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(drawer->dialog_count(), 1u);
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(console->draw_count(), 1u);
  EXPECT_TRUE(ProcessKeyEvent(Press("Backtick")));
  EXPECT_EQ(console, nullptr);
  EXPECT_EQ(drawer->dialog_count(), 0u);
  EXPECT_TRUE(ProcessKeyEvent(Press("Backtick")));
  EXPECT_EQ(drawer->dialog_count(), 1u);
  UnregisterBind("bind_console");
  console.reset();
}

// The lines belong to the sink, not to the dialog: those logged before the console exists are
// shown, and the fourth appears at the next Draw.
TEST(ConsoleDialogTest, ShowsTheCapturedLines) {
  auto drawer = MakeHeadlessDrawer();
  auto sink = std::make_shared<zorn::LogCaptureSink>();
  spdlog::logger logger("core", sink);
  logger.info("first line");
  logger.warn("second line");
  logger.error("third line");
  ConsoleDialog console(drawer.get(), sink);
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(console.last_line_count(), 3u);
  logger.info("fourth line");
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(console.last_line_count(), 4u);
}

TEST(ConsoleDialogTest, WithoutASinkItStillDraws) {
  auto drawer = MakeHeadlessDrawer();
  ConsoleDialog console(drawer.get(), nullptr);
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(console.draw_count(), 1u);
  EXPECT_EQ(console.last_line_count(), 0u);
}

TEST(SettingsDialogTest, ListsEveryFlagAndTheConfigurationFile) {
  auto drawer = MakeHeadlessDrawer();
  SettingsDialog settings(drawer.get(), "/tmp/gorvane.toml");
  EXPECT_EQ(settings.config_file(), std::filesystem::path("/tmp/gorvane.toml"));
  drawer->Draw(kWidth, kHeight);
  // Compared with the live registry and not a fixed number, so a new flag does not break the test.
  EXPECT_EQ(settings.last_flag_count(), zorn::cvar::ListFlags().size());
}

// Without a provider the overlay must still draw. Once set, the provider is asked again in each
// Draw, so two frames give calls == 2.
TEST(DebugOverlayDialogTest, ReadsTheFrameStatisticsProviderEveryFrame) {
  auto drawer = MakeHeadlessDrawer();
  int calls = 0;
  DebugOverlayDialog overlay(drawer.get(), nullptr);
  EXPECT_FALSE(overlay.has_frame_stats_provider());
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(overlay.draw_count(), 1u);
  overlay.SetFrameStatsProvider([&] {
    ++calls;
    zorn::FrameStats stats;
    stats.frameCount = 42;
    stats.frameTimeMs = 16.6;
    stats.framesPerSecond = 60.0;
    return stats;
  });
  EXPECT_TRUE(overlay.has_frame_stats_provider());
  drawer->Draw(kWidth, kHeight);
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(calls, 2);
}

// What the overlay writes: the frame, its time and rate, and the threads'
// times only when the title keeps them.
TEST(DebugOverlayDialogTest, LinesShowTheFrameAndTheThreadsTimes) {
  zorn::FrameStats stats;
  stats.frameCount = 7;
  stats.frameTimeMs = 16.666;
  stats.framesPerSecond = 59.96;
  // Values are rounded for display: 16.666 becomes 16.67 and 59.96 becomes 60.0.
  EXPECT_EQ(DebugOverlayLines(stats), (std::vector<std::string>{"Frame 7", "16.67 ms", "60.0 FPS"}));
  stats.hasThreadTimes = true;
  // The values go in the order of the columns: work, idle, peak. The comparison above, made before
  // hasThreadTimes was set, has none of these lines.
  stats.gameThread = {0.5, 16.1, 1.25};
  stats.renderThread = {12.0, 0.0, 14.5};
  EXPECT_EQ(DebugOverlayLines(stats),
            (std::vector<std::string>{"Frame 7", "16.67 ms", "60.0 FPS", "ms       work   idle   peak",
                                      "Game     0.50  16.10   1.25", "Render  12.00   0.00  14.50"}));
}

// With a plug-in that counts its paints, the last paint's counts follow.
TEST(DebugOverlayDialogTest, LinesShowTheLastPaintsCounts) {
  zorn::FrameStats stats;
  stats.frameCount = 7;
  stats.frameTimeMs = 16.666;
  stats.framesPerSecond = 59.96;
  stats.hasPaintCounts = true;
  stats.paint.draws = 40;
  stats.paint.skippedDraws = 2;
  stats.paint.stateChanges = 512;
  stats.paint.targetChanges = 6;
  stats.paint.programChanges = 9;
  stats.paint.copies = 1;
  stats.paint.bufferUploads = 3;
  // One byte over 10 KB: 10,241 bytes are shown as 11 KB, so sizes round up and a small upload
  // does not read as 0 KB.
  stats.paint.bufferBytes = 10 * 1024 + 1;
  stats.paint.textureUploads = 0;
  stats.paint.readbacks = 0;
  stats.paint.replayed = false;
  stats.paint.passes = 5;
  stats.paint.targetsDrawn = 4;
  // Shown in thousands, 1,843,200 / 1000 = 1843 kpixels, while byte counts are divided by 1024.
  stats.paint.pixels = 1'843'200;
  stats.paint.deadCalls = 2;
  EXPECT_EQ(DebugOverlayLines(stats),
            (std::vector<std::string>{
                "Frame 7", "16.67 ms", "60.0 FPS", "Paint 40 draws (2 left out), 512 states, shown again",
                "6 targets, 9 programs, 1 copies", "Sent 3 buffers 11 KB, 0 textures 0 KB", "0 readbacks",
                "5 passes into 4 targets, 1843 kpixels, 2 left unread"}));
}

// Once presses were measured, their lag to the screen follows: the median
// and the 99th percentile, in milliseconds and the console's frames.
TEST(DebugOverlayDialogTest, LinesShowTheInputLagOnceMeasured) {
  zorn::FrameStats stats;
  stats.frameCount = 7;
  stats.frameTimeMs = 16.666;
  stats.framesPerSecond = 59.96;
  // A count above 0 brings the line in; the count itself is not printed. Frames are reckoned at
  // about 16.67 ms each: 25.0 / 16.67 gives 1.5, and 33.3 / 16.67 gives 2.0 after rounding.
  stats.inputLags = 12;
  stats.inputLagMedianMs = 25.0;
  stats.inputLagP99Ms = 33.3;
  EXPECT_EQ(DebugOverlayLines(stats),
            (std::vector<std::string>{"Frame 7", "16.67 ms", "60.0 FPS",
                                      "Input lag 25.0 ms (1.5 frames), p99 33.3 ms (2.0)"}));
}

TEST(AchievementsOverlayDialogTest, ListsTheManagersAchievements) {
  auto drawer = MakeHeadlessDrawer();
  zorn::AchievementManager manager;
  zorn::Achievement first;
  first.id = 1;
  first.name = "First";
  first.gamerscore = 10;
  zorn::Achievement second;
  second.id = 2;
  second.name = "Second";
  second.unlocked = true;
  manager.SetAchievements({first, second});
  AchievementsOverlayDialog overlay(drawer.get(), nullptr, nullptr, &manager);
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(overlay.last_listed_count(), 2u);

  // A null manager means an empty list, not a failure. The first overlay is still attached and
  // draws in the same frame, but each keeps its own count.
  AchievementsOverlayDialog empty(drawer.get(), nullptr, nullptr, nullptr);
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(empty.last_listed_count(), 0u);
}

// Show only queues; drawing is left to the thread that calls Draw. The join comes before the count
// is read, so the toast is surely in the queue by then.
TEST(AchievementToastDialogTest, ShowFromAnotherThreadQueuesAToast) {
  auto drawer = MakeHeadlessDrawer();
  AchievementToastDialog toast(drawer.get(), nullptr, nullptr);
  drawer->Draw(kWidth, kHeight);  // nothing queued: draws nothing
  std::thread other([&] {
    zorn::AchievementEvent event;
    event.achievementId = 7;
    event.name = "Champion";
    event.gamerscore = 50;
    toast.Show(event);
  });
  other.join();
  EXPECT_EQ(toast.queued_count(), 1u);
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(toast.queued_count(), 1u);  // on screen for a while
}

TEST(AchievementToastDialogTest, ToastsLeaveAfterTheirTime) {
  // At 0 seconds a toast has had its time as soon as it is shown, so the test needs no waiting;
  // three frames are enough to clear two toasts.
  ImGuiDrawer drawer(nullptr, 64, nullptr,
                     [](ImGuiStyle&, ZornStyle& zornStyle) { zornStyle.toastSeconds = 0.0f; });
  AchievementToastDialog toast(&drawer, nullptr, nullptr);
  zorn::AchievementEvent event;
  toast.Show(event);
  toast.Show(event);
  drawer.Draw(kWidth, kHeight);
  drawer.Draw(kWidth, kHeight);
  drawer.Draw(kWidth, kHeight);
  EXPECT_EQ(toast.queued_count(), 0u);
}

TEST(SystemMessageBoxDialogTest, DrawsThePlayersBoxWhileItIsUp) {
  zorn::xapi::ResetSystemUiForTests();
  zorn::xapi::ResetInputForTests();
  auto drawer = MakeHeadlessDrawer();
  SystemMessageBoxDialog dialog(drawer.get());
  drawer->Draw(kWidth, kHeight);
  EXPECT_FALSE(dialog.WantsFrames());
  EXPECT_EQ(dialog.last_drawn_serial(), 0u);
  const char16_t title[] = u"Question";
  const char16_t yes[] = u"Yes";
  const char16_t no[] = u"No";
  const char16_t* buttons[] = {yes, no};
  // The call returns ERROR_IO_PENDING and completes later through these, so both structures must
  // live until the box is closed.
  MESSAGEBOX_RESULT result{};
  OVERLAPPED overlapped{};
  ASSERT_EQ(XShowMessageBoxUI(0, title, title, 2, buttons, 0, 0, &result, &overlapped), ERROR_IO_PENDING);
  EXPECT_TRUE(dialog.WantsFrames());
  drawer->Draw(kWidth, kHeight);
  // Serials start at 1 after the reset, and 0 means that the last frame drew no box.
  EXPECT_EQ(dialog.last_drawn_serial(), 1u);
  EXPECT_EQ(dialog.last_drawn_title(), "Question");
  // Closed from the pad: the dialog draws nothing more.
  XINPUT_GAMEPAD pad;
  pad.wButtons = XINPUT_GAMEPAD_A;
  // The scripted pad does nothing until PollSystemUi reads it; that poll closes the box and
  // completes the overlapped call.
  zorn::xapi::SetScriptedPad(0, pad);
  zorn::xapi::PollSystemUi();
  EXPECT_EQ(overlapped.Internal, ERROR_SUCCESS);
  EXPECT_FALSE(dialog.WantsFrames());
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(dialog.last_drawn_serial(), 0u);
  zorn::xapi::ResetSystemUiForTests();
  zorn::xapi::ResetInputForTests();
}

// The console's achievements screen: drawn, with the title's achievements
// and those its player holds marked, while the player has it up, and no
// more once the pad's B closes it; another player's screen marks that
// player's.
TEST(SystemScreenDialogTest, DrawsTheAchievementsScreenWhileThePlayerHasItUp) {
  zorn::xapi::ResetSystemUiForTests();
  zorn::xapi::ResetInputForTests();
  zorn::xapi::ResetAchievementsForTests();
  // The roots are shared by the process, so they are saved here and put back at the end.
  const zorn::HostRoots roots = zorn::xapi::Roots();
  zorn::xapi::SetRoots({});  // the awards held for the run alone
  zorn::xapi::SetTitleAchievements(
      {{1, 10, "First", "Win once"}, {2, 20, "Second", ""}, {3, 5, "Third", ""}});
  // Awarded to user 0 before the screen opens: of the 3 listed, only id 2 is marked, so
  // LastAwarded is 1.
  ASSERT_EQ(zorn::xapi::AwardAchievements(0, {2}), std::vector<uint32_t>{2});
  auto drawer = MakeHeadlessDrawer();
  SystemScreenDialog dialog(drawer.get());
  drawer->Draw(kWidth, kHeight);
  EXPECT_FALSE(dialog.WantsFrames());
  EXPECT_EQ(dialog.last_drawn_serial(), 0u);
  ASSERT_EQ(XamShowAchievementsUI(0, 0), ERROR_SUCCESS);
  EXPECT_TRUE(dialog.WantsFrames());
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(dialog.last_drawn_serial(), 1u);
  EXPECT_EQ(dialog.LastListed(), 3u);
  EXPECT_EQ(dialog.LastAwarded(), 1u);
  XINPUT_GAMEPAD pad;
  pad.wButtons = XINPUT_GAMEPAD_B;
  zorn::xapi::SetScriptedPad(0, pad);
  zorn::xapi::PollSystemUi();
  EXPECT_FALSE(dialog.WantsFrames());
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(dialog.last_drawn_serial(), 0u);
  EXPECT_EQ(dialog.LastListed(), 0u);

  // User 1 holds no award, so the same 3 are listed with 0 marked. Pad 0 still holds B, but no
  // poll follows, so nothing closes this screen before the reset.
  ASSERT_EQ(XamShowAchievementsUI(1, 0), ERROR_SUCCESS);
  drawer->Draw(kWidth, kHeight);
  EXPECT_EQ(dialog.LastListed(), 3u);
  EXPECT_EQ(dialog.LastAwarded(), 0u);
  zorn::xapi::ResetAchievementsForTests();
  zorn::xapi::SetRoots(roots);
  zorn::xapi::ResetSystemUiForTests();
  zorn::xapi::ResetInputForTests();
}

}  // namespace
}  // namespace zorn::ui
