/*
 * Thin forwarders over the float-parameter type, with the element count and end value taken from
 * frontend_data.
 */
#include "screens/frontend/frontend_accessors.h"

#include <new>

#include "screens/frontend/frontend_data.h"

FloatParamArray* InitScreenParamArray(void* storage, HandlerGroup group) {
  return new (storage) FloatParamArray(frontend_data::kScreenParamCount, group);
}

// Ends the array's lifetime only; the storage given to InitScreenParamArray is not released here.
void DestroyScreenParamArray(FloatParamArray* array) { array->~FloatParamArray(); }

void RestartScreenParamA(FloatParam* param) { FloatParamInitA(param); }
void RestartScreenParamB(FloatParam* param) { FloatParamInitB(param); }

int32_t IsParamAtEnd(const FloatParam* param) {
  return param->current < frontend_data::kParamEndValue ? 0 : 1;
}
