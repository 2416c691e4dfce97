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

// Answers 0 whatever happened; a failed start-up is told by TitleExitStatus.
int GameMain(int argc, char** argv);

// Start-up failed at `step` (the caller logged what failed): tells the
// player in an error box ("The game could not start (<step>). It will close
// now.") and sets the title's exit status to kTitleStartFailedStatus.
void ReportTitleStartFailure(const char* step);
// The status the title's start routine ends the title with, as a C
// runtime's exit status: 0 unless start-up failed since GameMain began.
uint32_t TitleExitStatus();
