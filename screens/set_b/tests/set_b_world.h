// The world screen set B's tests run in: screen set A's world (the game
// manager's menu fixture, the record stores, the catalogue, the game data's
// item table, the pads) with a 2D scene also in display slot 9, the slot
// set B loads its scene into, as its loader leaves it once the files
// arrived. The frames deliver the game state's skin pack once and end the
// closing overlay's intro, as the file layer and the overlay's scene would.
#pragma once

#include <cstdint>

#include "screens/set_common/tests/set_a_world.h"

class Object2D;
class ScreenSetBSequence;

namespace set_b_test {

class SetBWorld : public set_a_test::SetAWorld {
 protected:
  void SetUp() override;
  void RunFrame() override;

  // The game state made and its director's first build requested, so that
  // its current slot has its figure entry and the panels skip the player
  // steps (TearDown releases it).
  void MakeStateWithSlotEntry();
  // Display slot 9's scene loaded (SetUp does it unless told not to).
  void LoadSetBScene();
  static Object2D* SetBScene();

  bool skinDelivered_ = false;
  bool loadSceneAtSetUp_ = true;
};

}  // namespace set_b_test
