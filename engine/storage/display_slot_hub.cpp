/*
 * Looks up and frees what the display slots hold; full teardown goes from the global through the
 * hub's destructor to slots 1 and up, then slot 0, then the base handle.
 */
#include "engine/storage/display_slot_hub.h"

DisplaySlotHub* gDisplaySlotHub = nullptr;

namespace {

bool InRange(int32_t slot) { return slot >= 0 && slot < kDisplaySlotCount; }

// Taking the pointer by reference nulls the table entry itself, so closing an empty or already
// closed slot does nothing.
void DeleteEntry(DisplaySlotObject*& entry) {
  delete entry;
  entry = nullptr;
}

}  // namespace

DisplaySlotHub::~DisplaySlotHub() { DisplaySlotHubDestroy(this); }

int32_t DisplaySlotIsOpen(const DisplaySlotHub* hub, int32_t slot) {
  return hub && InRange(slot) && hub->sceneObjects[slot] && hub->objectTables[slot] ? 1 : 0;
}

DisplaySlotObject* GetDisplaySlotObject(const DisplaySlotHub* hub, int32_t slot) {
  return hub && InRange(slot) ? hub->sceneObjects[slot] : nullptr;
}

void DisplaySlotClose(DisplaySlotHub* hub, int32_t slot) {
  if (!hub || !InRange(slot)) return;
  DeleteEntry(hub->objectTables[slot]);
  DeleteEntry(hub->sceneObjects[slot]);
}

void ReleaseDisplaySlots(DisplaySlotHub* hub) {
  if (!hub) return;
  // Starts at 1, so slot 0 stays loaded.
  for (int32_t slot = 1; slot < kDisplaySlotCount; ++slot) {
    DeleteEntry(hub->sceneObjects[slot]);
    DeleteEntry(hub->objectTables[slot]);
  }
}

void DisplaySlotHubDestroy(DisplaySlotHub* hub) {
  if (!hub) return;
  ReleaseDisplaySlots(hub);
  DeleteEntry(hub->objectTables[0]);
  DeleteEntry(hub->sceneObjects[0]);
  ResourceHandleDestroy(hub);
}

void DestroyDisplaySlotHub() {
  DisplaySlotHub* hub = gDisplaySlotHub;
  // Cleared first, so a destructor run by the delete finds null here, not a half-destroyed hub.
  gDisplaySlotHub = nullptr;
  delete hub;
}
