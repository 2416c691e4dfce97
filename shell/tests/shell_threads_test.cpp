// Closing the window while a save is being written.
#include <chrono>
#include <thread>

#include "runtime/storage_guard.h"
#include "shell/tests/shell_test_support.h"

namespace {

using namespace std::chrono_literals;
using shell_test::ShellTest;
using shell_test::TestApp;

TEST_F(ShellTest, ClosingWaitsForAStorageWriteInProgress) {
  TestApp app(context);
  ASSERT_TRUE(app.SetupEnvironment());
  std::atomic<bool> writeEnded{false};
  bool endedBeforeExit = false;
  // Replaces the recorder set by TestApp's constructor, so it has to append the code itself.
  app.set_hard_exit([&](int code) {
    endedBeforeExit = writeEnded.load();
    app.exitCodes.push_back(code);
  });
  // Begun before the thread exists, so the write is open by the time OnClosing runs, however the
  // threads are scheduled.
  zorn::BeginStorageWrite();
  std::thread writer([&] {
    std::this_thread::sleep_for(30ms);
    // Set before the write ends; the other way round, a released close could still read false.
    writeEnded = true;
    zorn::EndStorageWrite();
  });
  zorn::ui::UIEvent e;
  app.OnClosing(e);
  writer.join();
  EXPECT_TRUE(endedBeforeExit);
  EXPECT_EQ(app.exitCodes, std::vector<int>{0});
  app.OnDestroy();
}

}  // namespace
