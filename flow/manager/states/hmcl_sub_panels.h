// Least form of the three sub-panels the sub-panel menu opens (the two paged
// text panels and the settings panel): state objects whose finished and
// accepted answers their owner reads, and whose drawing is counted.
#pragma once

#include <cstdint>

#include "ui/float_param.h"

class HmclSubPanel : public StateObject {
 public:
  HmclSubPanel(int32_t kind, HandlerGroup group, int32_t controller, int32_t row);
  ~HmclSubPanel() override;

  // Operation 9: non-zero once the panel has finished.
  virtual uint32_t Finished();
  // Operation 12: non-zero when it ended accepted.
  virtual uint32_t Accepted();
  // Operation 13: called when it did not.
  virtual void NotAccepted();
  // Operation 21: draws the panel.
  virtual void Draw();

  int32_t kind;
  int32_t controller;
  int32_t row;
  uint32_t finishedWord = 0;
  uint32_t acceptedWord = 0;
  uint32_t notAcceptedCalls = 0;
  uint32_t draws = 0;
};

// Codes 0, 1, 2: the first and second paged text panels and the settings panel.
HmclSubPanel* ConstructHmclStateClassA(void* memory, HandlerGroup group, int32_t controller, int32_t row);
HmclSubPanel* ConstructHmclStateClassB(void* memory, HandlerGroup group, int32_t controller, int32_t row);
HmclSubPanel* ConstructHmclStateClassC(void* memory, HandlerGroup group, int32_t controller, int32_t row);
