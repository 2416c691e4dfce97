// A windowed-app context without a platform loop, for tests.
#pragma once

#include <atomic>

#include "runtime/host/ui/windowed_app_context.h"

namespace zorn::ui {

class TestAppContext final : public WindowedAppContext {
 public:
  std::atomic<int> wakeCount{0};
  int platformQuitCount = 0;

 protected:
  void NotifyUILoopOfPendingFunctions() override { ++wakeCount; }
  void PlatformQuitFromUIThread() override { ++platformQuitCount; }
};

}  // namespace zorn::ui
