// The shared state of screen set A while its scene runs
// (`ScreenSetAController`, the screens' `ScreenSetAController`): the player
// record the set works on, a working copy of a player record, the
// profile-changed word that decides whether the scene saves at the end, the
// per-kind panel memory, the current item selection handed from panel to
// panel, and the 53 images the panels show, bound to the set's 2D scene.
// One exists at a time, in its global (null while absent); the scene makes
// it in state 4 and deletes it in state 12.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/records/record_layouts.h"
#include "render/views/sprite_view.h"
#include "screens/set_a/set_a_data.h"

class ScreenSetAController : public FramePhaseHandler {
 public:
  // ConstructScreenSetAController.
  ScreenSetAController();
  // DestroyScreenSetAController: the global cleared first, then the images.
  ~ScreenSetAController() override;

  int32_t auxPlayerWord = 0;
  int32_t playerIndex = 0;  // `currentPlayer`
  int32_t nameIndex = 0;
  int32_t routeWord = 0;  // `hintMode`: 1 when entered from screen set B
  PlayerRecord workRecord;
  int32_t profileChanged = 0;                                                       // `changedFlag`
  int32_t PanelKindMemory[set_a_data::kPanelKinds][set_a_data::kPanelMemoryWords];  // `savedPanelState`
  // `panelParams`: 0 list slot (`contextId`), 1 item key, 2 item index, 3
  // entry key, 4 list index, 5 item count, 6 selection mode (edit mode), 7
  // selection part (slot index), 8 the turn value (a float's bits), 9 sort
  // mode of kinds 2..8, 10 sort mode of kinds 11..13.
  int32_t ItemSelection[set_a_data::kItemSelectionWords];
  int32_t displayCounter = 0;  // `hintShown`
  SpriteView images[set_a_data::kImageCount];
};

// Null while absent.
extern ScreenSetAController* gScreenSetAController;

// Allocates on the current heap, constructs, stores the global (it stays
// null when the allocation fails).
void CreateScreenSetAController();
ScreenSetAController* DeleteScreenSetAController(ScreenSetAController* controller, uint32_t flags);
// Binds image n to name n of the set's scene resource (display slot 8).
void BindControllerImages(ScreenSetAController* controller);
// The name of image n ("" outside 0..52).
const char* ControllerImageName(int32_t n);

// Panel memory: words 7 and 8 of every row -1, the rest 0; writes outside
// 27 x 11 do nothing, reads answer 0.
void ResetPanelKindMemory(ScreenSetAController* controller);
void WritePanelMemory(ScreenSetAController* controller, int32_t kind, int32_t word, int32_t value);
int32_t ReadPanelMemory(const ScreenSetAController* controller, int32_t kind, int32_t word);

// Image lookups (null for what they do not name).
SpriteView* GetSlotImage(ScreenSetAController* controller, int32_t slot);
SpriteView* GetSlotItemImage(ScreenSetAController* controller, int32_t slot, int32_t itemId);
SpriteView* GetGradeImage(ScreenSetAController* controller, int32_t grade);
SpriteView* GetExtraImage(ScreenSetAController* controller, int32_t n);

// The accessors the player-data flow reaches (also through its table).
int32_t GetControllerAuxWord();
int32_t GetControllerPlayer();
int32_t GetControllerNameIndex();
int32_t GetProfileChanged();
void SetProfileChanged(int32_t value);

// ItemSelection copied out / back (the panels' copy-edit-write of the words).
void ReadItemSelection(int32_t out[set_a_data::kItemSelectionWords]);
void WriteItemSelection(const int32_t words[set_a_data::kItemSelectionWords]);
int32_t ItemSelectionWord(int32_t word);
void SetItemSelectionWord(int32_t word, int32_t value);
