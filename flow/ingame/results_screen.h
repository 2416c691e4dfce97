// The results screen of state 5. This form keeps what the flow asks of it:
// it is done once its stage passed 3, and its choice is 3 whenever the
// restricted-input word made it a forced choice. The rewards, rows, prizes
// and counting are not built yet.
#pragma once

#include <cstdint>

#include "engine/game_root.h"

class ResultsScreen {
 public:
  // With the restricted-input word (the root part's online-session word)
  // set, the choice is forced and only two entries are offered.
  ResultsScreen(uint32_t heapCategory, uint32_t actorIndex)
      : heapCategory(heapCategory), actorIndex(actorIndex) {
    const GameRootPart* part = GetGameRoot() != nullptr ? GetGameRootPart() : nullptr;
    if (part != nullptr && part->onlineSessionWord != 0) {
      forcedChoice = 1;
      lastChoice = 1;
    }
  }
  virtual ~ResultsScreen() = default;
  virtual void Update() { ++updates; }
  virtual void Draw() { ++draws; }

  uint32_t heapCategory;
  uint32_t actorIndex;
  int32_t stage = 0;
  int32_t choice = 0;
  int32_t lastChoice = 2;
  uint32_t forcedChoice = 0;
  uint32_t updates = 0;
  uint32_t draws = 0;
};

inline uint32_t IsResultsDone(const ResultsScreen* screen) { return screen->stage > 3 ? 1 : 0; }
inline uint32_t GetResultsChoice(const ResultsScreen* screen) {
  return screen->forcedChoice != 0 ? 3u : static_cast<uint32_t>(screen->choice);
}
