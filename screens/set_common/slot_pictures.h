// The picture numbers both screen sets' controllers share: pictures 0..7
// for the list contexts (1..7 their own, 8..10 picture 7), 8..42 for the
// items of slots 1..7 by their variant byte (five per slot), 43 and 44 for
// slots 8 and 9, 45 and 46 for slot 10 by the item's flag byte. -1 where
// nothing is shown.
#pragma once

#include <cstdint>

class SpriteView;

int32_t ContextPictureNumber(int32_t context);
// The item's record of the item-data source's slot-item table decides;
// -1 when the item has no record or its variant is past 4.
int32_t SlotItemPictureNumber(int32_t slot, int32_t itemId);

// The controller's picture for the list context, the slot's item, or the
// n-th (0..4) of the five pictures from `first` on; nullptr without the
// controller's pictures or where its number is -1 (n out of range).
SpriteView* ContextPicture(SpriteView* pictures, int32_t context);
SpriteView* SlotItemPicture(SpriteView* pictures, int32_t slot, int32_t itemId);
SpriteView* FivePicturesAt(SpriteView* pictures, int32_t first, int32_t n);
