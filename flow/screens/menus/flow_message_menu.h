// The interrupt overlay of the in-game flow (`InterruptOverlay`): a message
// menu shown over the fight. Least form: started with OpenMenu, busy while
// IsFinished answers 0, the controller it hands over to, and its display
// node part (update and draw).
#pragma once

#include <cstdint>

#include "flow/screens/elements/display_node.h"

class FlowMessageMenu : public DisplayNode {
 public:
  // (1, style word, 0, 0, 0, address of the argument word).
  FlowMessageMenu(uint32_t mode, uint32_t styleWord, uint32_t, uint32_t, uint32_t, const uint32_t* argument)
      : mode(mode), styleWord(styleWord), argument(argument != nullptr ? *argument : 0) {}
  void OpenMenu() { ++opens; }
  uint32_t IsFinished() const { return finished; }
  void Update() override { ++updates; }
  void Draw() override { ++draws; }

  uint32_t mode;
  uint32_t styleWord;
  uint32_t argument;
  uint32_t inputLock = 0;
  uint32_t finished = 0;
  int32_t controllerWord = 0;
  uint32_t opens = 0;
  uint32_t updates = 0;
  uint32_t draws = 0;
};
