// The sign-in prompt: waits until one of the four controllers gives its
// press, takes that controller, makes sure a signed-in profile belongs to it
// (asking the profile manager for a sign-in when none does), marks the keyed
// record store as signed in and closes. While it exists no controller is
// active; deleting it restores the one that was.
#pragma once

#include <cstdint>

#include "screens/manager/handler_parts.h"
#include "screens/manager/states/state_class_frame.h"

class Object2D;

// The sub-steps of the active state.
enum SignInStep : int32_t {
  kWaitForPress = 0,
  kWaitForSignIn = 1,
  kWaitForProfileIdle = 2,
  kWaitForProfileOperation = 3,
};

class SignInPrompt final : public HmclStateClass, public NamedParamBlock, public ManagerJobPart {
 public:
  // SignInPromptInit.
  SignInPrompt();
  ~SignInPrompt() override;

  void EnterOpening() override;
  // The frame's, then a scripted run's note that the prompt waits for a press.
  void EnterActive() override;
  void EnterClosingConfirmed() override;
  void EnterClosingDismissed() override;
  void OnActive() override;
  // DrawSignInPrompt.
  void JobRun() override;
  void DrawState() override;

  Object2D* displayObject = nullptr;
  FloatParam fade;
  int32_t step = kWaitForPress;
  int32_t controller = -1;
  int32_t savedController = -1;
};

SignInPrompt* SignInPromptInit(void* memory);
void DrawSignInPrompt(SignInPrompt* prompt);
