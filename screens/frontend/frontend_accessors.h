// One-line helpers the front end shares: the screens' float-parameter
// forwarders and the front-end controller's phase operations. The word
// setters are typed overloads beside the types they write
// (screens/frontend/mode_setup_context.h, screens/frontend/text_verify_request.h).
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/frontend/front_end_controller.h"

// A parameter array of two elements in `group`, built in `storage`.
FloatParamArray* InitScreenParamArray(void* storage, HandlerGroup group);
void DestroyScreenParamArray(FloatParamArray* array);
void RestartScreenParamA(FloatParam* param);
void RestartScreenParamB(FloatParam* param);
// 1 when the current value is not below the end value (a NaN value counts
// as at the end), else 0.
int32_t IsParamAtEnd(const FloatParam* param);

// The controller's phase is its close counter (CountControllerClose); the
// three are built with the controller (screens/frontend/front_end_controller.cpp).
void AdvanceControllerPhase(FrontEndController* controller);
int32_t IsControllerProfileReady(const FrontEndController* controller);
// IsFrontEndControllerDone: the done test answers non-zero and the phase is
// at least 3.
int32_t IsControllerFinished(FrontEndController* controller);
