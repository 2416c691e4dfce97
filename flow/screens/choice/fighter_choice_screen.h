// The side screen of the in-game flow (`SideScreen`). Least form: built on
// the screen heap's category, an update and a draw, and the done and
// countdown words the flow polls.
#pragma once

#include <cstdint>

class FighterChoiceScreen {
 public:
  explicit FighterChoiceScreen(uint32_t heapCategory, uint32_t argument = 0)
      : heapCategory(heapCategory), argument(argument) {}
  virtual ~FighterChoiceScreen() = default;
  virtual void Update() { ++updates; }
  virtual void Draw() { ++draws; }

  uint32_t heapCategory;
  uint32_t argument;
  uint32_t doneWord = 0;
  int32_t countdown = 0;
  uint32_t updates = 0;
  uint32_t draws = 0;
};
