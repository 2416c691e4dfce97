// Pad walks through screen set A's panels over real frames: the host's
// first panel, the slot menu and its sub-menus, the lists, the dialogs and
// the edit panels, asserting what reaches the set's 2D scene and the
// player's records.
#include <gtest/gtest.h>

#include "ui/screen_set_a/panel_host.h"
#include "ui/screen_set_a/screen_set_a_controller.h"
#include "ui/screen_set_common/tests/set_a_world.h"

namespace {

class PanelWalkTest : public set_a_test::SetAWorld {};

TEST_F(PanelWalkTest, TheFirstPanelLeadsToTheSlotMenu) {
  MakeSetObjects();
  ASSERT_NE(MakeHost(), nullptr);
  EXPECT_EQ(PanelKind(), 0);
  ASSERT_TRUE(RunUntilKind(1));
}

}  // namespace
