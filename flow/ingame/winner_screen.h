// The winner screen of state 2. This form keeps what the flow asks of it:
// built with the heap category and the winner byte, done once its step
// passed 3, its intro restartable. Nothing moves the step from 0 here.
#pragma once

#include <cstdint>

class WinnerScreen {
 public:
  WinnerScreen(uint32_t heapCategory, uint32_t winner) : heapCategory(heapCategory), winner(winner) {}
  virtual ~WinnerScreen() = default;
  virtual void Update() { ++updates; }
  virtual void Draw() { ++draws; }

  uint32_t heapCategory;
  uint32_t winner;
  int32_t step = 0;
  uint32_t introRestarts = 0;
  uint32_t updates = 0;
  uint32_t draws = 0;
};

inline uint32_t IsWinnerScreenDone(const WinnerScreen* screen) { return screen->step > 3 ? 1 : 0; }
inline void RestartWinnerIntro(WinnerScreen* screen) { ++screen->introRestarts; }
