/*
 * Small helpers that build, restart and test a screen's float parameters and controllers.
 */
#include "ui/frontend/frontend_accessors.h"

#include <new>

#include "ui/frontend/frontend_data.h"
#include "ui/profile/profile_manager.h"

// Builds in the caller's storage, which must be large enough and aligned for a FloatParamArray;
// DestroyScreenParamArray ends the object without freeing that memory.
FloatParamArray* InitScreenParamArray(void* storage, HandlerGroup group) {
  return new (storage) FloatParamArray(frontend_data::kScreenParamCount, group);
}

void DestroyScreenParamArray(FloatParamArray* array) { array->~FloatParamArray(); }

void RestartScreenParamA(FloatParam* param) { FloatParamInitA(param); }
void RestartScreenParamB(FloatParam* param) { FloatParamInitB(param); }

int32_t IsParamAtEnd(const FloatParam* param) {
  return param->current < frontend_data::kParamEndValue ? 0 : 1;
}

// Bypasses the SetObjectState functions, so no feedback is sent and nothing stops the word at 5.
void AdvanceControllerPhase(FrontEndController* controller) { controller->state += 1; }

int32_t IsControllerProfileReady(const FrontEndController*) { return IsProfileSlotReady() != 0 ? 1 : 0; }

// The state that Leave sets, 4, passes the bound of 3, but Done must also be non-zero.
int32_t IsControllerFinished(FrontEndController* controller) {
  return controller->Done() != 0 && controller->state >= frontend_data::kControllerFinishedPhase ? 1 : 0;
}
