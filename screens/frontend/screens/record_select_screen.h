// The record selection screen (screen kind 4): it plays the front end's
// opening overlay, shows a caption, tells the game manager which menu to
// show by the number of usable records, opens the player record session's
// record screen and follows the session until it has handed a record on
// (the chosen value goes into the owner's selection block, the session
// flag is set) or its record screen has ended.
#pragma once

#include <cstdint>

#include "screens/frontend/frontend_screen.h"

class ModeSetupContext;
class FadeElement;
struct SelectionBlock;

class RecordSelectScreen final : public FrontEndScreen {
 public:
  RecordSelectScreen(ListStatePanel* statusPanel, ModeSetupContext* context, int32_t sessionMode);
  ~RecordSelectScreen() override;

  // The opening step (phases 0 to 2) runs from the first step code, the
  // main step (phases 3 to 6) while idle.
  void OnFirstStep() override;
  void OnIdleStep() override;
  void ResumeStep() override;
  void ReenterIdle() override;
  void StartLeaving() override { RestartParamB(); }
  int32_t IsInterruptible() override {
    return phase == kAwaitIntro || phase == kOpenRecordScreen ? 0 : ScreenCanAcceptInput();
  }
  int32_t IsReadyToLeave() override;
  // The finish of code 28: once the online layer is idle the screen
  // finishes; finishing is leaving with the choice.
  void OnUserOpRunning() override;
  void FinishScreen() override;
  void BeginChoiceLeave() override;
  // Leave with a choice / without one.
  void LeaveWithChoice();
  void LeaveScreen() override;
  // Stores the chosen record into the record set.
  void StoreSelection();
  // Buttons 0x400 and 0x800: the panel caption in mode 1.
  void OnLeftTriggerPressed() override;
  void OnRightTriggerPressed() override;
  void DrawScreen() override;

  void OpeningStep();
  void MainStep();

  SelectionBlock* selection = nullptr;
  ModeSetupContext* ownerContext;
  FadeElement* caption = nullptr;
  // The screen's phases (`phase`; the log names them by their number).
  enum Phase : int32_t {
    kAwaitIntro = 0,  // the overlay's end and the caption
    kOpenRecordScreen = 1,
    kAwaitRecordScreen = 2,
    kReloadScreen = 3,  // the main step from here
    kFollowSession = 4,
    kConfirmChoice = 5,
    kAwaitScreenEnd = 6,
  };
  int32_t phase = kAwaitIntro;
};
