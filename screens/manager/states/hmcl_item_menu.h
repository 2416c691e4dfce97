// The game manager's nine-item menu (the front end's mode menu), over the
// 2D object of display slot 0. Items: 0 available, 1 blocked without a
// message, 2 unavailable (explained through the request hub), 3 hidden
// (the cursor skips it; item 6 always is). The menu keeps a ready notice
// panel beside itself, may open the mode set-up sub-screen (item 3) or the
// profile's system operation (item 4), puts its questions through the
// request hub, and leaves two result flags for the mode switch.
//
// `step` serialises its interactions inside the active state: one message,
// question, system operation or sub-screen at a time, the list input off
// until it returns to kStepListening. State 1 opens, 2 is active, 3 closes with the
// choice, 4 closes backed out; once the closing fade is done the menu has
// finished.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/manager/states/menu_side_screens.h"
#include "ui/input/named_param_block.h"

class Object2D;
class ReadyNoticePanel;

class HmclItemMenu : public StateObject, public NamedParamBlock, public ManagerJobPart {
 public:
  // ConstructHmclItemMenu (this, startItem): builds the menu and opens it.
  explicit HmclItemMenu(int32_t startItem = 0);
  // DestroyHmclItemMenu: deletes the sub-screen and the companion and
  // writes the saved layout values back.
  ~HmclItemMenu() override;

  // WaitItemMenuFadeIn (1), RunItemMenuStep with the list input (2), the
  // closing fades (3, 4).
  void OnOpeningState() override;
  void OnActiveState() override;
  void OnClosingConfirmedState() override;
  void OnClosingDismissedState() override;
  // Operations 5 (ActivateItemMenu), 6 (BeginItemMenuClose), 7
  // (BeginItemMenuExit), 11 (the current item), 21 (the finish signal).
  virtual void Activate();
  virtual void Close();
  virtual void Exit();
  virtual int32_t CurrentItem();
  virtual void Signal(int32_t value);
  // The list part: OnItemCursorMoved (6), the event notification (20).
  void OnInputAccepted(int32_t direction) override;
  void OnMovedThisFrame() override;
  // DrawItemMenu.
  void JobRun() override;

  // What the front-end sequence polls: finished, accepted (closed with the
  // choice rather than backed out), the chosen item.
  virtual uint32_t Finished();
  virtual uint32_t Accepted();
  virtual int32_t Choice();

  // The start item the creator passed.
  int32_t kind;
  ReadyNoticePanel* companion = nullptr;
  LeaderboardScreen* subScreen = nullptr;
  Object2D* sceneObject = nullptr;
  FloatParam fade;
  // The interaction in progress (`step`); the list takes input only in
  // kStepListening.
  enum Step : int32_t {
    kStepListening = 0,           // a finished companion panel asks the finish question
    kStepSubScreen = 1,           // the mode set-up sub-screen, until it ends
    kStepAwaitBackAnswer = 2,     // the back question: leave or stay
    kStepAwaitNotice = 3,         // a message until the hub is done with it
    kStepAwaitProfileUi = 4,      // the profile's system operation
    kStepAwaitFinishAnswer = 7,   // the finish question
    kStepAwaitProfileAnswer = 8,  // the profile question
  };
  int32_t step = kStepListening;
  int32_t itemStates[9] = {};
  float savedLayout[9] = {};
  int32_t panelElement = 0;
  int32_t resultChosen = 0;
  int32_t resultConfirmed = 0;
  // The answers, written when the closing fade ends.
  uint32_t finishedWord = 0;
  uint32_t acceptedWord = 0;
  int32_t choice = 0;
  int32_t lastSignal = 0;
  // Whether the list took presses on the last frame: a pad script's wait
  // for the mode menu counts each time it begins to.
  bool tookPresses = false;
};

void UpdateItemStates(HmclItemMenu* menu);
void SelectFirstAvailableItem(HmclItemMenu* menu, int32_t startItem);
void ApplyItemTarget(HmclItemMenu* menu, int32_t argument);
void OpenItemMenu(HmclItemMenu* menu);
void PickItemPanel(HmclItemMenu* menu);
void ShowItemHighlight(HmclItemMenu* menu);
void MarkItemParts(HmclItemMenu* menu);
void LayoutItems(HmclItemMenu* menu);
void RestoreItemLayout(HmclItemMenu* menu);
void MoveItemCursor(HmclItemMenu* menu);
void OnItemCursorMoved(HmclItemMenu* menu);
// 1 when the current item may be chosen.
uint32_t ConfirmItem(HmclItemMenu* menu);
void ExplainUnavailableItem(HmclItemMenu* menu);
void ChooseItem(HmclItemMenu* menu);
void CancelItemMenu(HmclItemMenu* menu);
void AskFinishConfirm(HmclItemMenu* menu);
void AskProfileConfirm(HmclItemMenu* menu);
void RunItemMenuStep(HmclItemMenu* menu);
void DimItemsForSubScreen(HmclItemMenu* menu);
void RestoreItemsAfterSubScreen(HmclItemMenu* menu);
void ActivateItemMenu(HmclItemMenu* menu);
void BeginItemMenuClose(HmclItemMenu* menu);
void BeginItemMenuExit(HmclItemMenu* menu);
void DrawItemMenu(HmclItemMenu* menu);
// The deleting destructor (flag bit 0 frees the memory).
HmclItemMenu* DeleteHmclItemMenu(HmclItemMenu* menu, uint32_t flags);

// resultChosen and resultConfirmed; 0 without a menu.
uint32_t GetItemMenuChosenFlag(const HmclItemMenu* menu);
uint32_t GetItemMenuConfirmedFlag(const HmclItemMenu* menu);
