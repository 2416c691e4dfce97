// A listener that installs itself into one numbered listener slot of the
// main event dispatcher (its job-group object slots) and clears the slot
// again when it is destroyed; and the do-nothing operations small classes
// put into their virtual tables.
#pragma once

#include <cstdint>

#include "engine/core/dispatcher.h"

class DispatcherSlotListener : public JobGroupObject {
 public:
  // DispatcherSlotListenerInit: with registerFlag non-zero the listener goes
  // into the slot, and whatever the slot held is deleted by the dispatcher.
  DispatcherSlotListener(uint32_t slot, uint32_t registerFlag);
  // DispatcherSlotListenerDestroy: a registered listener clears its slot.
  ~DispatcherSlotListener() override;
  void BeginGroup() override;

  uint32_t slot = 0;
  uint32_t active = 0;
  uint32_t registered = 0;
};

// Allocates the listener on the calling thread's heap (the dispatcher
// deletes the listener it replaces with the heap's deleting destructor).
DispatcherSlotListener* CreateDispatcherSlotListener(uint32_t slot, uint32_t registerFlag);

void DoNothingA(void* object);
void DoNothingB(void* object);
