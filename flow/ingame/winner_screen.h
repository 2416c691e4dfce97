// The winner screen of state 2. Least form: built with the heap category
// and the winner byte; it reports done once its step left 0 and its intro
// can be restarted.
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
  uint32_t done = 0;
  uint32_t introRestarts = 0;
  uint32_t updates = 0;
  uint32_t draws = 0;
};

inline uint32_t IsWinnerScreenDone(const WinnerScreen* screen) { return screen->done; }
inline void RestartWinnerIntro(WinnerScreen* screen) { ++screen->introRestarts; }
