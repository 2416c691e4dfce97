// The front end's link to the ring and stage code: a holder in
// a global whose second word points at the link object. The front-end
// sequence waits for the holder, asks the link's state (12 = ready) and its
// link state word (3 or more: the stage side is up), and sets the link flag
// when it leaves for the next mode. The match screens ask the same state for
// the match flow's progress (9 = the fight is on, 5 = the staging step): the
// link the boot creates answers, while a match flow runner holds a step, that
// step's kind, else its state word. The boot creates the holder, so it exists
// (ready) from then on.
#pragma once

#include <cstdint>

inline constexpr int32_t kFrontEndLinkReady = 12;

class FrontEndLink {
 public:
  virtual ~FrontEndLink() = default;
  // Operation 5: the link's state word (12 once ready).
  virtual int32_t State();

  int32_t stateWord = kFrontEndLinkReady;
  int32_t linkState = 3;
  int32_t linkFlag = 0;
};

struct FrontEndLinkHolder {
  uint32_t word = 0;
  FrontEndLink* link = nullptr;
};

// Null while absent.
extern FrontEndLinkHolder* gFrontEndLinkHolder;

// The boot's link: the match flow runner's current kind while it holds a
// step, otherwise the state word.
class RunnerFrontEndLink final : public FrontEndLink {
 public:
  int32_t State() override;
};

// Makes the holder and its link (a RunnerFrontEndLink, ready) on the calling thread's heap when
// there is none yet; the global, null when an allocation failed (then
// nothing is kept).
FrontEndLinkHolder* CreateFrontEndLinkHolder();
// Deletes the link and the holder and clears the global.
void DestroyFrontEndLinkHolder();

// Operation 5 of the object held in the holder's second word; 0 without one.
int32_t CallSlot5OfHeld(const FrontEndLinkHolder* holder);
