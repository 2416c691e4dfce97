// The in-game pause menu (`PauseMenu`): a controller that shows the six-row
// main list (kind 0) or one of its pages (kinds 1-5). Least form: the
// words and operations the in-game flow uses.
#pragma once

#include <cstdint>

// One list of the menu: the main list (kind 0) or a page (kinds 1-5).
struct PauseMenu {
  uint32_t kind = 0;
  uint32_t state = 0;  // 2 while the list is active
};

class PauseMenuController {
 public:
  virtual ~PauseMenuController() = default;
  virtual void Update() { ++updates; }
  virtual void Draw() { ++draws; }

  // Opens the menu for a controller: owner code, the flow words A and B,
  // the all-rows flag, the flow word C.
  void OpenPauseMenu(int32_t ownerCode, int32_t flowWordA, int32_t flowWordB, int32_t allRows,
                     int32_t flowWordC) {
    ++opens;
    lastOwnerCode = ownerCode;
    lastWordA = flowWordA;
    lastWordB = flowWordB;
    lastAllRows = allRows;
    lastWordC = flowWordC;
  }
  // Deletes the open pages; 1 when there was one.
  uint32_t ClosePauseMenuPages() {
    const uint32_t had = activePage != nullptr && activePage != &mainList ? 1u : 0u;
    activePage = nullptr;
    return had;
  }

  // 2 while a list is active; 4 resume, 5 and 6 the quit outcomes.
  uint32_t state = 0;
  PauseMenu mainList;
  PauseMenu* activePage = nullptr;
  uint32_t systemUiWord = 0;

  uint32_t updates = 0;
  uint32_t draws = 0;
  uint32_t opens = 0;
  int32_t lastOwnerCode = -1;
  int32_t lastWordA = -1;
  int32_t lastWordB = -1;
  int32_t lastAllRows = -1;
  int32_t lastWordC = -1;
};
