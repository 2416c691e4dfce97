// The title's main: prepares what must exist before any engine thread runs,
// starts the game thread (MainLoop) and sleeps until it has finished.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/engine_thread.h"

inline constexpr int32_t kThreadStackBudgetBytes = 0x180000;

class GameThread final : public EngineThread {
 public:
  explicit GameThread(const ThreadParams* params);
  ~GameThread() override = default;

  HANDLE doneEvent = nullptr;
  std::atomic<uint32_t> frameCounter{0};
};

int GameMain(int argc, char** argv);
