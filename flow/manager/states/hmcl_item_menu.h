// Least form of the game manager's item menu (the front end's mode menu):
// a state object with the menu answers the front-end sequence polls
// (finished, accepted, the choice) and the two flags the mode switch reads.
#pragma once

#include <cstdint>

#include "ui/float_param.h"

class HmclItemMenu : public StateObject {
 public:
  // The ModeMenu constructor with the menu kind.
  explicit HmclItemMenu(int32_t kind = 0);
  ~HmclItemMenu() override;
  // Non-zero once the user has left the menu.
  virtual uint32_t Finished();
  // Non-zero when an entry was chosen, 0 when the menu was cancelled.
  virtual uint32_t Accepted();
  // The chosen entry.
  virtual int32_t Choice();

  int32_t kind;
  uint32_t finishedWord = 0;
  uint32_t acceptedWord = 0;
  int32_t choice = 0;
  uint32_t chosenFlag = 0;
  uint32_t confirmedFlag = 0;
};
using ModeMenu = HmclItemMenu;

uint32_t GetItemMenuChosenFlag(const HmclItemMenu* menu);
uint32_t GetItemMenuConfirmedFlag(const HmclItemMenu* menu);
