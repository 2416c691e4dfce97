/*
 * Ties a listener's lifetime to one dispatcher slot: construction with a non-zero flag installs
 * it, destruction then clears the slot, and its group callback does nothing.
 */
#include "engine/foundation/dispatcher_slot_listener.h"

#include "engine/core/heap_object.h"

DispatcherSlotListener::DispatcherSlotListener(uint32_t slotIndex, uint32_t registerFlag)
    : slot(slotIndex), active(1), registered(registerFlag) {
  // With a zero flag the dispatcher is left untouched here and in the destructor.
  if (registerFlag) SetJobGroupObject(gEventDispatcher, HandlerGroup(slotIndex), this);
}

DispatcherSlotListener::~DispatcherSlotListener() {
  // The slot is cleared whatever it holds.
  if (registered) ClearJobGroupObject(gEventDispatcher, HandlerGroup(slot));
}

void DispatcherSlotListener::BeginGroup() { DoNothingA(this); }

DispatcherSlotListener* CreateDispatcherSlotListener(uint32_t slot, uint32_t registerFlag) {
  return NewHeapObject<DispatcherSlotListener>(slot, registerFlag);
}

void DoNothingA(void*) {}
void DoNothingB(void*) {}
