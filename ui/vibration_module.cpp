/*
 * Keeps the current vibration module in a global pointer, through which the free functions reach
 * its tables. A pattern start is recorded only if the slot's word is already non-zero, so
 * SetControllerWordA must come first.
 */
#include "ui/vibration_module.h"

#include <new>

#include "engine/core/heap_object.h"

VibrationModule* gVibrationModule = nullptr;

VibrationModule::VibrationModule() { gVibrationModule = this; }

VibrationModule::~VibrationModule() {
  // If a newer module has replaced the pointer, destroying the older one leaves it in place.
  if (gVibrationModule == this) gVibrationModule = nullptr;
}

VibrationModule* ConstructVibrationModule(void* memory) { return new (memory) VibrationModule(); }

void CreateVibrationModule() {
  if (void* memory = AllocHeapBlock(sizeof(VibrationModule), kAllocObject)) ConstructVibrationModule(memory);
}

void SetControllerWordA(uint32_t controller, uint32_t value) {
  // The index comes from callers' loops and pads: keep it inside the table.
  if (gVibrationModule == nullptr || controller >= kVibrationControllers) return;
  gVibrationModule->controllerWordA[controller] = value;
}

const void* StartVibrationPattern(int32_t slot, int32_t pattern) {
  VibrationModule* module = gVibrationModule;
  if (module == nullptr || slot < 0 || slot >= int32_t(kVibrationControllers)) return nullptr;
  if (module->controllerWordA[slot] == 0) return nullptr;
  module->startedPattern[slot] = pattern;
  return nullptr;
}
