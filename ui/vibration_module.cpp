#include "ui/vibration_module.h"

#include <new>

#include "engine/core/heap_object.h"

VibrationModule* gVibrationModule = nullptr;

VibrationModule::VibrationModule() { gVibrationModule = this; }

VibrationModule::~VibrationModule() {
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

void StartVibrationPattern(uint32_t controller, uint32_t pattern) {
  if (gVibrationModule == nullptr || gVibrationModule->vibrationSwitch == 0 ||
      controller >= kVibrationControllers || gVibrationModule->controllerEnable[controller] == 0)
    return;
  VibrationModule::Slot& slot = gVibrationModule->slots[controller];
  slot.active = 1;
  for (uint32_t& s : slot.steps) s = 0;
  slot.pattern = pattern;
}
