/*
 * Counts destructor calls to check which slot objects a hub deletes when one slot is closed, when
 * the slots are released and when the hub itself is destroyed.
 */
#include "engine/storage/display_slot_hub.h"

#include <gtest/gtest.h>

namespace {

struct Tracked : DisplaySlotObject {
  explicit Tracked(int* deaths) : deaths_(deaths) {}
  ~Tracked() override { ++*deaths_; }
  int* deaths_;
};

}  // namespace

TEST(DisplaySlotHub, SlotsOpenCloseAndRelease) {
  int deaths = 0;
  auto* hub = new DisplaySlotHub;
  gDisplaySlotHub = hub;
  for (int s : {0, 2, 5}) {
    hub->sceneObjects[s] = new Tracked(&deaths);
    hub->objectTables[s] = new Tracked(&deaths);
  }
  hub->sceneObjects[7] = new Tracked(&deaths);
  EXPECT_EQ(DisplaySlotIsOpen(hub, -1), 0);
  EXPECT_EQ(DisplaySlotIsOpen(hub, 13), 0);
  // Slot 7 has a scene object but no object table, and a slot is open only with both.
  EXPECT_EQ(DisplaySlotIsOpen(hub, 7), 0);
  EXPECT_EQ(DisplaySlotIsOpen(hub, 2), 1);
  EXPECT_EQ(GetDisplaySlotObject(hub, 13), nullptr);
  EXPECT_EQ(GetDisplaySlotObject(hub, 7), hub->sceneObjects[7]);
  DisplaySlotClose(hub, 2);
  EXPECT_EQ(deaths, 2);
  DisplaySlotClose(hub, 2);
  DisplaySlotClose(nullptr, 2);
  EXPECT_EQ(deaths, 2);
  ReleaseDisplaySlots(hub);
  // Slot 5's pair and slot 7's single object go, 2 + 3 = 5; slot 0's pair lasts until the hub's
  // end, making 7.
  EXPECT_EQ(deaths, 5);
  EXPECT_EQ(DisplaySlotIsOpen(hub, 0), 1);
  DestroyDisplaySlotHub();
  EXPECT_EQ(deaths, 7);
  EXPECT_EQ(gDisplaySlotHub, nullptr);
  DestroyDisplaySlotHub();
}
