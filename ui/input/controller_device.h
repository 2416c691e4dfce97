// The controller device: the first step of every button press. Once per
// frame it reads controllers 0..3 through the console input API, tells
// input entry i whether controller i is connected and maps the controller's
// state (buttons, triggers, sticks) into the entry's 24 logical input codes:
// an analog value and a level per code and the frame's button mask. It is
// the input registry's driver (engine/indexed_registry.h): the registry
// makes it, runs its set-up after making its entries, its update once per
// frame and deletes it.
#pragma once

#include <cstdint>

#include "engine/indexed_registry.h"
#include "runtime/xapi/xinput.h"

// One per registry entry: the last state read and the capabilities read at
// set-up. After mapping, the state's stick fields hold magnitudes.
struct ControllerRecord {
  XINPUT_STATE state;
  XINPUT_CAPABILITIES capabilities;
};

class ControllerDevice : public RegistryDriver {
 public:
  // ConstructControllerDevice: no owner, no records.
  ControllerDevice() = default;
  // DestroyControllerDevice.
  ~ControllerDevice() override;
  // SetUpControllerDevice, UpdateControllerDevice.
  void Start() override;
  void Step() override;

  ControllerRecord* records = nullptr;
  uint32_t recordCount = 0;
};

void SetUpControllerDevice(ControllerDevice* device);
void UpdateControllerDevice(ControllerDevice* device);
// Tells every entry of the owner it is disconnected and frees the records.
void DestroyControllerDevice(ControllerDevice* device);
