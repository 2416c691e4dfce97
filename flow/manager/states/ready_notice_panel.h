// Least form of the ready notice panel the nine-item menu keeps beside
// itself: a state object with a list part, its enable word (`visible`), its
// confirmation word (`ready`) and its finish-request word (`done`). Its
// screen is its owner class's; activation and drawing are counted here.
#pragma once

#include <cstdint>

#include "ui/float_param.h"
#include "ui/named_param_block.h"

class ReadyNoticePanel : public StateObject, public NamedParamBlock {
 public:
  ReadyNoticePanel();
  ~ReadyNoticePanel() override;
  // Operation 5: activate.
  virtual void Activate();
  // Operation 21: draws with the opacity.
  virtual void Draw(float opacity);

  int32_t visible = 1;
  int32_t ready = 0;
  int32_t done = 0;
  uint32_t activations = 0;
  uint32_t draws = 0;
};
using ItemMenuCompanion = ReadyNoticePanel;
