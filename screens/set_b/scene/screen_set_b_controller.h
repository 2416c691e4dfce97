// The shared state of screen set B while its scene runs
// (`ScreenSetBController`): the player record being edited, a working copy
// area of a player record, the changed flag, one row of words per panel
// kind where a panel keeps its list position (`kindTable`, the panels'
// `PanelWordTable`), the row panels hand on to each other (`sharedRow`,
// `PanelHandoverRecord`) and the 52 pictures the panels show, bound to the
// set's 2D scene once. One exists at a time, in its global (null while
// absent); the scene makes it in step 4 and deletes it in step 12. While it
// exists the set's 2D scene has its glow binding (set_b_data.h).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/records/record_layouts.h"
#include "render/views/sprite_view.h"
#include "screens/set_b/set_b_data.h"

class ScreenSetBController : public FramePhaseHandler {
 public:
  // ScreenSetBControllerInit.
  ScreenSetBController();
  // ScreenSetBControllerDestroy: the global cleared, then the pictures.
  ~ScreenSetBController() override;

  // The plain words, reached through the panels' tables: they act on the
  // controller singleton (0 / nothing without one).
  static int32_t ControllerWordA();
  static void SetControllerWordA(int32_t value);
  static int32_t ControllerPlayerIndex();
  static void SetControllerPlayerIndex(int32_t value);
  static int32_t ControllerWordC();
  static void SetControllerWordC(int32_t value);
  static int32_t ControllerChanged();
  static void SetControllerChanged(int32_t value);

  int32_t wordA = 0;
  int32_t playerIndex = 0;
  int32_t wordC = 0;
  int32_t deepVariantFlag = 0;  // `backClosesSet`
  PlayerRecord recordArea;
  int32_t changedFlag = 0;  // `inventoryChanged`
  // The flows' profile-changed word: the player's data awaits a save.
  int32_t profileChanged = 0;
  int32_t kindTable[set_b_data::kPanelKinds][set_b_data::kKindTableWords];
  int32_t sharedRow[set_b_data::kSharedRowWords] = {};
  SpriteView pictures[set_b_data::kPictureCount];
};

// Null while absent.
extern ScreenSetBController* gScreenSetBController;

// Allocates on the current heap, constructs, stores the global (null when
// the allocation fails).
void CreateScreenSetBController();
ScreenSetBController* ScreenSetBControllerDelete(ScreenSetBController* controller, uint32_t flags);
// Every word 0 except columns 8 and 9 of each row, which are -1.
void ResetControllerKindTable(ScreenSetBController* controller);
// The name of picture n ("" outside 0..51).
const char* ControllerPictureName(int32_t n);
