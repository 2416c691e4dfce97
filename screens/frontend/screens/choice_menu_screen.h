// The three-choice menu (screen kind 2): choices 0 and 1 finish the screen
// with the choice, choice 2 opens a front-end controller on top of the menu
// and waits for it. Choices 0 and 1 are locked (dimmed, refusing with a
// notice) while the active user lacks the multiplayer or the content
// privilege. Button 0x40 opens the active user's profile request. Every
// selection points the game manager's target at the choice.
#pragma once

#include <cstdint>

#include "screens/frontend/frontend_screen.h"

class FrontEndController;

class ChoiceMenuScreen final : public FrontEndScreen {
 public:
  // ConstructChoiceMenuScreen: a standard screen whose panel closes when it
  // leaves without a choice; the panel starts closed; code 1.
  ChoiceMenuScreen(ListStatePanel* statusPanel, int32_t screenParam);
  // DestroyChoiceMenuScreen: the child and the list go with the screen.
  ~ChoiceMenuScreen() override;

  // OpenChoiceMenu.
  void PrepareOpen() override;
  // ChoiceSelectionChanged.
  void SelectionChanged(int32_t value) override;
  // UpdateChoiceMenu (code 10) and ChoiceMenuIdle (code 1).
  void OnIdleStep() override;
  void OnFirstStep() override;
  // The opening: from the first step the menu fades in (state 1) and,
  // once the fade has run, is active; leaving fades it out.
  void ReenterIdle() override;
  void ResumeStep() override;
  void StartLeaving() override { RestartParamB(); }
  // IsChoiceChildIdle: the screen is ready to leave once no child is open.
  int32_t IsReadyToLeave() override;
  // LeaveWithChoice.
  void FinishScreen() override;
  int32_t GetSelection() override { return screenParam; }
  // ConfirmChoice (button 0x10) and OpenPlayerProfileButton (0x40).
  void OnConfirmPressed() override;
  void OnTopFacePressed() override;
  // The cancel button (0x20) backs out of the menu with its feedback, as
  // its "back" exit does, so whoever opened it can take the player back.
  void OnCancelPressed() override;
  void LeaveScreen() override { LeaveScreenBack(); }
  // DrawChoiceMenu.
  void DrawScreen() override;

  void RetargetChoice(int32_t flag);
  void ShowChoiceMarkers();
  void RestoreChoiceButtons();
  void DimOtherChoices();
  void RefreshChoiceStates();
  void PollChoiceChild();
  int32_t RejectLockedChoice();
  void ConfirmChoice();
  void OpenPlayerProfileButton();
  int32_t ItemState(int32_t i) const;

  FrontEndController* childController = nullptr;
  int32_t childState = 0;
};
