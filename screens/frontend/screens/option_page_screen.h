// The option operations the front end's list pages share (the entry list
// and the summary card dialog): the current option is the screen's
// selection word, a move goes through the attached list's skipping and
// wrapping, and the two option choices leave the screen with its choice or
// back. The creating screen reads the exit code and the selection.
#pragma once

#include <cstdint>

#include "screens/frontend/frontend_screen.h"

class OptionPageScreen : public FrontEndScreen {
 public:
  using FrontEndScreen::FrontEndScreen;

  // Option 0 finishes the page with its choice, option 1 goes back.
  virtual void ChooseFinishOption() { LeaveScreenWithChoice(); }
  virtual void ChooseBackOption() { LeaveScreenBack(); }
  virtual int32_t GetCurrentOption() { return screenParam; }
  virtual void SetCurrentOption(int32_t option) { SetScreenParam(option); }
  // Non-zero while the page draws (the job part's settled test).
  virtual int32_t IsScreenVisible() { return CheckScreenSettled(); }
  // The option after this frame's pad input.
  virtual int32_t MoveCurrentOption(int32_t option) { return ValidateSelection(option); }
  int32_t GetSelection() override { return GetCurrentOption(); }
  // Left with its choice (option 0): the creating screen takes the
  // selection; left back or told to leave: no choice.
  int32_t WasAccepted() override { return exitCode == screen_exit::kChoice ? 1 : 0; }
  void LeaveScreen() override { LeaveScreenBack(); }
  // A page holds nothing that must end before it leaves.
  int32_t IsReadyToLeave() override { return 1; }
};
