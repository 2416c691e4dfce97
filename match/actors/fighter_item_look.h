// A fighter's item colours in a match: the items it wears (its record's
// slot entries, or a computer fighter's own data file) and the colour each
// takes, tinted into the batches of its model and parts that the item's
// place owns (render/appearance/item_tint.h). A player's item takes the
// colour the player gave it in the item screens (its stored item set) or
// else its catalogue colour; a computer fighter's the colour its data file
// lists. An item with no colour (a black one) leaves its batches alone.
#pragma once

#include <cstdint>

#include "render/appearance/item_tint.h"

class Actor;

// The tints of the fighter whose actor-table entry is `tableIndex`; the
// item worn in each place goes to itemIds (-1: the place's first).
ItemTintSet FighterItemTints(int32_t tableIndex, int32_t itemIds[kItemTintPlaces + 1]);
// Tints the actor's model and its parts; answers the batches tinted. A
// computer fighter whose data file failed is reported and keeps its look.
int32_t ApplyFighterItemLook(Actor* actor);
