/*
 * Runs sign-in as a small state machine inside the frame's active state: each call of OnActive
 * looks at `step` and either waits or moves on, from the press to the sign-in UI, to an idle
 * profile manager, to the result of the profile operation. A user already on Live skips the UI.
 * Failure at the UI or in the operation leads back to the press, and a successful operation closes
 * the prompt as confirmed. `controller` carries the chosen pad through the later steps. The enter
 * operations restart the fade and the draw reads it.
 */
#include "screens/manager/states/sign_in_prompt.h"

#include <new>

#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/records/keyed_record_root.h"
#include "match/fighter/facade_cues.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/states/detail/state_words.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/profile/profile_manager.h"

namespace hd = hmcl_data;

namespace {

using state_words::ActiveController;

void SetActiveController(int32_t index) {
  if (gGameRoot != nullptr) gGameRoot->head.words[RootHeadWord::kActiveUser] = uint32_t(index);
}

// The controller's press query: non-zero once it has given its press.
uint32_t PadPressed(int32_t index) {
  ButtonState* pad = GetRegistryEntry(uint32_t(index));
  return pad != nullptr ? pad->PressedMask() : 0;
}

void BeginProfileStep(SignInPrompt* p) {
  p->step = kWaitForProfileIdle;
  DisablePadInput(p);
  ProfileUserRequestB(gProfileManager, p->controller);
}

// Both failure paths end here. `controller` keeps its old value until the next OnActive resets it,
// so a different pad may make the next try.
void BackToWaiting(SignInPrompt* p) {
  p->step = kWaitForPress;
  EnablePadInput(p);
  zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kSignInPrompt);
}

}  // namespace

SignInPrompt::SignInPrompt()
    : HmclStateClass(hd::kSignInGroup),
      NamedParamBlock(hd::kSignInGroup, ActiveController()),
      ManagerJobPart(hd::kSignInJobGroup),
      fade(hd::kSignInGroup) {
  // The frame reaches these parts only through the pointers. With fadePart left null, OnOpening
  // would never see the fade finish and the prompt would stay in its opening.
  inputPart = this;
  drawPart = this;
  fadePart = &fade;
  // Must be read before the active user is overwritten with -1, or the destructor would restore
  // -1.
  savedController = ActiveController();
  // No controller is active while the prompt exists.
  SetActiveController(-1);
  displayObject = CurrentFrontEndScene();
  EnablePadInput(this);
  EnterOpening();
}

SignInPrompt::~SignInPrompt() {
  SetActiveController(savedController);
  RequestHmclState(0);
  ResetHmclTargets();
}

void SignInPrompt::EnterOpening() {
  RequestHmclState(0);
  ResetHmclTargets();
  SetCursorRecord(this, 0, 1, 1, 1);
  FloatParamInitA(&fade);
  SetObjectOpening(this);
}

void SignInPrompt::EnterActive() {
  HmclStateClass::EnterActive();
  zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kSignInPrompt);
}

// The frame's version is not called, so the drawing switch stays as EnterActive set it and the
// prompt is still drawn while it fades out. EnterClosed clears the switch.
void SignInPrompt::EnterClosingConfirmed() {
  FloatParamInitB(&fade);
  DisablePadInput(this);
  SetObjectClosingConfirmed(this);
}

void SignInPrompt::EnterClosingDismissed() {
  FloatParamInitB(&fade);
  DisablePadInput(this);
  SetObjectClosingDismissed(this);
}

void SignInPrompt::OnActive() {
  switch (step) {
    case kWaitForPress: {
      controller = -1;
      // The lowest controller that pressed wins.
      for (int32_t i = 0; i < hd::kSignInPads; ++i) {
        if (PadPressed(i) != 0) {
          controller = i;
          break;
        }
      }
      if (controller == -1) return;
      FacadePlayCue(hd::kSignInPressCue);
      if (IsProfileUserOnLive(gProfileManager, controller) != 0) {
        BeginProfileStep(this);
      } else {
        step = kWaitForSignIn;
        ShowProfileSignInUI(gProfileManager, 1, 1);
      }
      return;
    }
    case kWaitForSignIn:
      // The UI can also close without a sign-in, so the Live test is repeated once it is gone.
      if (IsProfileSystemUIShowing(gProfileManager) != 0) return;
      if (IsProfileUserOnLive(gProfileManager, controller) != 0) {
        BeginProfileStep(this);
      } else {
        BackToWaiting(this);
      }
      return;
    case kWaitForProfileIdle:
      if (IsProfileSystemUIShowing(gProfileManager) != 0) return;
      // The step advances even when there is no operation to start; the next call then finds null
      // and goes back to waiting.
      step = kWaitForProfileOperation;
      if (ProfileHandlerOperation* op = GetProfileHandlerOperation(gProfileManager))
        op->StartForUser(controller);
      return;
    case kWaitForProfileOperation: {
      ProfileHandlerOperation* op = GetProfileHandlerOperation(gProfileManager);
      // Without an operation object there is nothing to wait for: it failed.
      if (op == nullptr) {
        BackToWaiting(this);
        return;
      }
      if (op->Finished() == 0) return;
      if (op->Succeeded() != 0) {
        SetKeyedRecordStoreFlag(1);
        EnterClosingConfirmed();
      } else {
        BackToWaiting(this);
      }
      return;
    }
    default:
      return;
  }
}

void SignInPrompt::JobRun() { DrawSignInPrompt(this); }

void SignInPrompt::DrawState() { DrawSignInPrompt(this); }

SignInPrompt* SignInPromptInit(void* memory) {
  return memory != nullptr ? new (memory) SignInPrompt() : nullptr;
}

void DrawSignInPrompt(SignInPrompt* prompt) {
  if (prompt == nullptr) return;
  DrawHmclStateEntry(prompt->displayObject, hd::kSignInDrawEntry, prompt->fade.Current(),
                     OpacityTest::kGreater);
}
