// The sample's items in a match: the colours the catalogue gives the
// starting gloves and trunks and their dearer ones, and the items (with
// their colours) the two fighters' own data files list.
#pragma once

#include <cstdint>

namespace sample_data {

// The items' colours in a match (their catalogue extra records' first
// colour, red, green, blue, alpha; row 0): the starting gloves and trunks
// draw kSampleItemGloves and kSampleItemTrunks on the white parts, the gold
// gloves gold; the silk trunks shift the white to purple (their recolour
// method bits' shift bit; hue +200 x 32, saturation +100 x 64, value -16).
struct SampleItemColour {
  int32_t slot, k;
  uint8_t colour[4];  // red, green, blue, alpha (or the three steps, alpha)
  bool shift;
};
inline constexpr SampleItemColour kSampleItemColours[] = {
    {1, 0, {242, 191, 38, 255}, false},
    {1, 1, {255, 215, 0, 255}, false},
    {3, 0, {51, 179, 64, 255}, false},
    {3, 1, {200, 100, 0xF0, 255}, true},
};

// The items the two fighters' data files list (engine/slots/
// fighter_own_items.h: place, colour mode, item and colour, alpha first),
// row f for fighter f (the last opponent, then the first): the starting
// gloves and trunks (item 0, every fighter's body) in colours of their own,
// the last opponent's trunks shifted to orange (hue +21 x 32, saturation
// +110 x 64, value -30), and an item of another place each.
struct SampleOwnItem {
  uint8_t place, mode;
  int32_t k;
  uint8_t colour[4];
};
inline constexpr uint32_t kSampleOwnItemCount = 3;
inline constexpr uint32_t kSampleOwnItemFighters = 2;  // kSampleFighterCount
inline constexpr SampleOwnItem kSampleOwnItems[kSampleOwnItemFighters][kSampleOwnItemCount] = {
    {{1, 0, 0, {255, 200, 30, 30}}, {3, 1, 0, {255, 21, 110, 0xE2}}, {8, 0, 1, {255, 255, 255, 255}}},
    {{1, 0, 0, {255, 230, 230, 230}}, {3, 0, 0, {255, 51, 77, 191}}, {9, 0, 1, {255, 255, 255, 255}}},
};

}  // namespace sample_data
