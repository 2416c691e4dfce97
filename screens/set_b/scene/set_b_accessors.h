// The small operations the set-B panels share on the scene-wide objects:
// the controller's kind table (`Get/SetKindTableWord` = the panels'
// `Get/SetKindTableWord`), its pictures, its plain words, the visibility of the
// scene's overlay records, the parameter holder's current entry and the
// HMCl request that ends an edit. They run on the game thread while the
// scene's singletons exist; each checks its object (a missing one: the
// write is skipped, the read answers 0 or null).
#pragma once

#include <cstdint>

#include "render/views/sprite_view.h"

class ScreenSetBController;
class ScreenSetBParamHolder;
struct PanelIdRecord;
struct PanelDesc;

// Word (row, col) of the kind table when 0 <= row <= 40 and
// 0 <= col <= 11; else nothing / 0.
void SetKindTableWord(ScreenSetBController* ctl, int32_t row, int32_t col, int32_t value);
int32_t GetKindTableWord(const ScreenSetBController* ctl, int32_t row, int32_t col);

// Picture selectors (`GetCategoryHeaderImage`, `GetItemImageRecord`,
// `GetBadgeImageRecord`): context 1..7 picture context - 1, 8..10 picture
// 7; an item's picture by its slot and variant; n 0..4 picture 47 + n.
// Null for what they do not name.
SpriteView* ControllerPictureForContext(ScreenSetBController* ctl, int32_t context);
SpriteView* ControllerPictureForItem(ScreenSetBController* ctl, int32_t slot, int32_t itemId);
SpriteView* ControllerPictureExtra(ScreenSetBController* ctl, int32_t n);

// When the overlay root exists: the holder's `shown` = show; then, when
// display slot 9 holds the scene, records 3..15 hidden when show is 0 and
// shown otherwise. Nothing without the root.
void SetSceneOverlayShown(int32_t show);
// `ShowSetBFrame`: the overlay shown or hidden as SetSceneOverlayShown
// does, and layer 107 with it (when the scene is loaded).
void ShowSetBFrame(int32_t show);
// Records 13 and 15 hidden when show is 0, else shown (when the scene is
// loaded).
void SetSceneInfoShown(int32_t show);

// The holder's current entry: i (0..5) selected, entry i told (Select with
// x; not by the quiet form), its look reset, the comparison state cleared.
// An index outside 0..5 or a missing entry selects nothing.
void ParamHolderSelect(ScreenSetBParamHolder* holder, int32_t i, int32_t x);
void ParamHolderSelectQuiet(ScreenSetBParamHolder* holder, int32_t i);
// `SelectViewWithRecord`: entry i receives the record (its value word as
// the entry's kind, its five ids), then is selected with that value; a
// null record selects it with an empty one.
void SelectViewWithRecord(ScreenSetBParamHolder* holder, int32_t i, const PanelIdRecord* record);
void ParamHolderResetCurrent(ScreenSetBParamHolder* holder);

// RequestHmclState 51 when no player record is in use, else 50; then
// RequestHmclMode (0, 1).
void EnterHmclRecordState();
// 1 when the descriptor holds the fresh selection's marks: paramArgA
// non-zero, paramArgB, previousKind, kind and childKind -1, jobGroup not
// -1.
int32_t IsFreshSelectionRecord(const PanelDesc* record);
