// Least form of the game manager's menu state object that the front-end
// sequence shows as its top menu: a state object whose done test the
// sequence polls and whose chosen entry and player it then reads.
#pragma once

#include <cstdint>

#include "ui/float_param.h"

class HmclDrawState : public StateObject {
 public:
  // HmclDrawStateInit (object, heap, mode, 0).
  HmclDrawState(int32_t heapIndex, int32_t mode, int32_t argument);
  ~HmclDrawState() override;
  // Operation 9: non-zero once the menu is done.
  virtual uint32_t Done();

  int32_t heapIndex;
  int32_t mode;
  int32_t argument;
  uint32_t doneWord = 0;
  int32_t menuChoice = 0;
  int32_t playerIndex = -1;
};
