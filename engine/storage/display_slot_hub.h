// The front end's table of 13 display slots, each holding a loaded 2D scene
// (its 2D object and the object table built for it). Slot 0 is filled when
// the hub is built and stays loaded for its whole life.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

// Anything a display slot holds is deleted through its own virtual destructor.
class DisplaySlotObject {
 public:
  virtual ~DisplaySlotObject() = default;
};

inline constexpr int32_t kDisplaySlotCount = 13;

class DisplaySlotHub : public ResourceHandle {
 public:
  ~DisplaySlotHub() override;
  DisplaySlotObject* sceneObjects[kDisplaySlotCount] = {};
  DisplaySlotObject* objectTables[kDisplaySlotCount] = {};
};

extern DisplaySlotHub* gDisplaySlotHub;

int32_t DisplaySlotIsOpen(const DisplaySlotHub* hub, int32_t slot);
DisplaySlotObject* GetDisplaySlotObject(const DisplaySlotHub* hub, int32_t slot);
void DisplaySlotClose(DisplaySlotHub* hub, int32_t slot);
void ReleaseDisplaySlots(DisplaySlotHub* hub);
void DisplaySlotHubDestroy(DisplaySlotHub* hub);
void DestroyDisplaySlotHub();
