// The host part's message boxes never block a run without a display, or one
// no one watches: they answer false, and ShowSimpleMessageBox then writes
// the text to stderr.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "runtime/host/ui/message_box.h"
#include "runtime/logging.h"

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Nor where no one can answer it: a run under the test hooks, whatever its
// screen.
TEST(MessageBoxTest, WithoutADisplayTheBoxGoesToStderr) {
  struct Case {
    const char* what;
    const char* driver;
    const char* display;
    const char* testHook = nullptr;  // a ZORN_TEST_ variable's value
  } cases[] = {
      {"offscreen driver", "offscreen", ":0"},
      {"dummy driver", "dummy", ":0"},
      {"offscreen driver in capitals", "OFFSCREEN", ":0"},
      {"dummy first in a list of drivers", "Dummy,x11", ":0"},
      {"no X11 or Wayland display", nullptr, nullptr},
      {"a run under the test hooks on an X11 display", "x11", ":0", "fixed"},
  };
  zorn::ui::InstallMessageBoxDisplay();
  for (const Case& c : cases) {
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv hook("ZORN_TEST_CLOCK", c.testHook);
    EXPECT_FALSE(zorn::ui::ShowSdlMessageBox(zorn::kMessageBoxError, "text")) << c.what;
    testing::internal::CaptureStderr();
    zorn::ShowSimpleMessageBox(zorn::kMessageBoxError, "headless");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "headless\n") << c.what;
  }
  zorn::SetMessageBoxDisplay(nullptr);
}

// A display the embedder installed before start-up stays: the program's
// installation of the SDL box does not replace it.
TEST(MessageBoxTest, ADisplayInstalledFirstStays) {
  std::vector<std::string> shown;
  zorn::SetMessageBoxDisplay([&](int, std::string_view text) {
    shown.emplace_back(text);
    return true;
  });
  zorn::ui::InstallMessageBoxDisplay();
  testing::internal::CaptureStderr();
  zorn::ShowSimpleMessageBox(zorn::kMessageBoxError, "kept");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(shown, std::vector<std::string>{"kept"});
  zorn::SetMessageBoxDisplay(nullptr);
}

}  // namespace
