// The player statistics page of the front end (`FrontEndController`): a
// front-end screen and a menu state of the HMCl manager open one beside
// themselves, poll IsFrontEndControllerDone each frame and delete it once
// it answers 1. While it lives it owns the page: it fades the page's 2D
// object in and out, fills it with the active user's statistics (local or
// online, switched with the pad), fetches the online ones through the
// front end's shared operation watch with a busy mark, shows a system
// message when that fails, and holds the HMCl manager in state 6.
//
// Three bases: the state object (frame group 3), the pad block of the
// active user (group 3) and the drawing job (group 46, on a job worker).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "screens/frontend/frontend_data.h"
#include "ui/input/named_param_block.h"

class BusyIndicator;
class Object2D;

// The drawing base: its run operation is DrawFrontEndController.
class FrontEndControllerJob : public JobHandler {
 public:
  FrontEndControllerJob();
  ~FrontEndControllerJob() override = default;
  void Run() override;
};

class FrontEndController : public StateObject, public NamedParamBlock, public FrontEndControllerJob {
 public:
  // FrontEndControllerInit.
  FrontEndController();
  // DestroyFrontEndController.
  ~FrontEndController() override;

  // States 1, 2 and 4: ControllerOpeningStep, ControllerOpenStep,
  // ControllerClosingStep.
  void OnOpeningState() override;
  void OnActiveState() override;
  void OnClosingDismissedState() override;
  // State 5 (closed): one close counted per frame, so the owner deletes the
  // page a few frames after its last draw was queued.
  void OnClosedState() override;
  // Slot 5: the opening has finished, the page is open (state 2).
  virtual void OnOpened();
  // Slot 7: the failure message has closed; the page closes.
  virtual void OnFailureMessageClosed();
  // Slot 8: the closing has finished (state 5).
  virtual void OnClosed();
  // Slot 9, the done test: non-zero once the closing has finished.
  virtual uint32_t Done();
  // The accepted query of the screens that open the page: the page has
  // closed.
  virtual uint32_t Result();
  // CountControllerClose.
  virtual void CountClose();
  // BeginCloseFrontEndController.
  virtual void BeginClose();
  // The leave operation an owner calls to close the page: BeginClose while
  // the page is not closing or closed.
  void Leave();

  // The pad block's frame update: the pad read, then the cursor moved.
  void ListenerFrame() override;
  // The pad block: previous (0x100) and next (0x200) switch the source, the
  // back button (0x20) closes the page.
  int32_t AcceptsLeftShoulder() override { return 1; }
  void OnLeftShoulderPressed() override;
  int32_t AcceptsRightShoulder() override { return 1; }
  void OnRightShoulderPressed() override;
  int32_t AcceptsCancel() override { return 1; }
  void OnCancelPressed() override;

  // The fetch of the page's statistics (`fetchState`; 1 is not used).
  enum class FetchState : int32_t {
    kIdle = 0,
    kAwaitOnline = 2,  // waiting for the online operation
    kFill = 3,         // the page's fill requested
    kFilled = 4,
    kAwaitFailure = 5,  // waiting for the failure message to go
  };

  // The page's 2D object (not owned), the busy mark (owned, may be null),
  // the fade, the fetch state, the statistics source (0 local, 1 online),
  // and the texts its elements point at, which live as long as the page.
  Object2D* pageObject = nullptr;
  BusyIndicator* busyIndicator = nullptr;
  FloatParam fade;
  FetchState fetchState = FetchState::kIdle;
  int32_t source = 0;
  char nameText[16] = {};
  char ratioText[8] = {};
  char numberText[32] = {};
  uint32_t ownsWatch = 0;
  int32_t closeCounter = 0;
  int32_t savedManagerState = 0;
};

// The creators' form: the controller on the last heap; null when it
// cannot be had.
FrontEndController* CreateFrontEndController();
// DeleteFrontEndController: destroys; bit 0 of flags frees the memory.
void DeleteFrontEndController(FrontEndController* controller, uint32_t flags);

// The close counter and the owners' done answer (slot 9 non-zero and at
// least three counted closes).
inline void CountControllerClose(FrontEndController* controller) { controller->CountClose(); }
inline int32_t IsFrontEndControllerDone(FrontEndController* controller) {
  return controller->Done() != 0 && controller->closeCounter >= frontend_data::kControllerFinishedPhase ? 1
                                                                                                        : 0;
}

void BeginCloseFrontEndController(FrontEndController* controller);
void ControllerOpeningStep(FrontEndController* controller);
void ControllerOpenStep(FrontEndController* controller);
void ControllerClosingStep(FrontEndController* controller);
void SelectPreviousSource(NamedParamBlock* block);
void SelectNextSource(NamedParamBlock* block);
void DrawFrontEndController(JobHandler* job);
void ApplyStatsSource(FrontEndController* controller);
void StartOnlineStatsFetch(FrontEndController* controller);
void PollOnlineStatsFetch(FrontEndController* controller);
void ReportOnlineStatsFailure(FrontEndController* controller);
void WaitFailureMessage(FrontEndController* controller);
void OpenStatsPage(FrontEndController* controller);
