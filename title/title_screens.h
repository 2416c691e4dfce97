// The title's screen table for the id-2 sequence on the sample data: a boot
// screen that runs a fixed number of frames, then the end of the chain.
#pragma once

#include <cstdint>

#include "title/screen_table_sequence.h"

class BootScreen final : public Screen {
 public:
  explicit BootScreen(uint32_t frames) : framesLeft(frames) {}
  // Counts one frame per question.
  uint32_t IsDone() override;
  uint32_t GetResult() override { return 1; }
  uint32_t framesLeft;
};

Screen* CreateBootScreen();

extern const ScreenTableEntry kTitleScreenTable[];
extern const uint32_t kTitleScreenTableLength;
