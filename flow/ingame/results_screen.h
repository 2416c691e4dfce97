// The results screen of state 5. Least form: built with the heap category
// and the actor index; the flow asks whether it is done and which choice
// was taken.
#pragma once

#include <cstdint>

class ResultsScreen {
 public:
  ResultsScreen(uint32_t heapCategory, uint32_t actorIndex)
      : heapCategory(heapCategory), actorIndex(actorIndex) {}
  virtual ~ResultsScreen() = default;
  virtual void Update() { ++updates; }
  virtual void Draw() { ++draws; }

  uint32_t heapCategory;
  uint32_t actorIndex;
  uint32_t done = 0;
  uint32_t choice = 0;
  uint32_t updates = 0;
  uint32_t draws = 0;
};

inline uint32_t IsResultsDone(const ResultsScreen* screen) { return screen->done; }
inline uint32_t GetResultsChoice(const ResultsScreen* screen) { return screen->choice; }
