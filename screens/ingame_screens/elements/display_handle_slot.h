// The flow's display-handle slot: a sub-object some in-game screens keep
// after their display node, through which the flow attaches a display
// handle of its display-handle manager. The manager is the flow's (null
// until it exists): without it a slot is never attached and its release
// does nothing.
#pragma once

#include <cstdint>

struct DisplayHandleSlot {
  int32_t handle = -1;  // -1: none
  float rows[4][4];
  uint32_t closing = 0;
};

class DisplayHandleManager {
 public:
  virtual ~DisplayHandleManager() = default;
  virtual void ReleaseHandle(int32_t handle) = 0;
};
extern DisplayHandleManager* gDisplayHandleManager;

// Handle -1, each row (rowValue, zero, zero, zero), closing word 0.
void InitDisplayHandleSlot(DisplayHandleSlot* slot, float rowValue, float zero);
// With a manager and a handle: the handle released there, then the slot
// back to its empty form.
void ReleaseDisplayHandle(DisplayHandleSlot* slot, float rowValue, float zero);
