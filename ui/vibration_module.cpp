#include "ui/vibration_module.h"

#include <new>

#include "engine/core/heap_object.h"

VibrationModule* VibrationModulePointer = nullptr;

VibrationModule::VibrationModule() { VibrationModulePointer = this; }

VibrationModule::~VibrationModule() {
  if (VibrationModulePointer == this) VibrationModulePointer = nullptr;
}

VibrationModule* ConstructVibrationModule(void* memory) { return new (memory) VibrationModule(); }

void CreateVibrationModule() {
  if (void* memory = AllocHeapBlock(sizeof(VibrationModule), kAllocObject)) ConstructVibrationModule(memory);
}

void SetControllerWordA(uint32_t controller, uint32_t value) {
  // The index comes from callers' loops and pads: keep it inside the table.
  if (VibrationModulePointer == nullptr || controller >= kVibrationControllers) return;
  VibrationModulePointer->controllerWordA[controller] = value;
}
