// Least form of the game manager's item menu: the mode switch reads whether
// an item was chosen and whether the choice was confirmed.
#pragma once

#include <cstdint>

#include "ui/float_param.h"

class HmclItemMenu : public StateObject {
 public:
  HmclItemMenu();
  ~HmclItemMenu() override;

  uint32_t chosenFlag = 0;
  uint32_t confirmedFlag = 0;
};

uint32_t GetItemMenuChosenFlag(const HmclItemMenu* menu);
uint32_t GetItemMenuConfirmedFlag(const HmclItemMenu* menu);
