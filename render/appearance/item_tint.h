// The drawing module's item colours on a model: the batches a model gives
// an item place (their selection key is the place, 1..10) form that
// item's palette, one entry a batch (its material colour as alpha, red,
// green, blue bytes), and the item's colour tints the range with the
// palette operations: mode 0 modulates, any other mode shifts hue,
// saturation and value (colour bytes 1, 2, 3). The tinted colour is the
// batch's own value record from then on; the model data keeps its colour,
// so tinting again starts from it.
#pragma once

#include <cstdint>

class SkeletonModel;

inline constexpr int32_t kItemTintPlaces = 10;  // places 1..10
inline constexpr const char* kItemTintParameter = "materialColour";

struct ItemTint {
  uint8_t colour[4];  // alpha, red, green, blue; or alpha and the three steps
  int32_t mode;       // 0 modulate, other: HSV shift
};

struct ItemTintSet {
  bool has[kItemTintPlaces + 1] = {};
  ItemTint tint[kItemTintPlaces + 1] = {};
};

// Tints the model's batches of every place the set has; answers the number
// of batches tinted (0 for a null model or one without such batches).
int32_t TintModelItemColours(SkeletonModel* model, const ItemTintSet& set);
// The colour batch `batch` of the model draws with now (its tint or its
// data), as four floats; false when it has no material colour.
bool ModelBatchColour(const SkeletonModel* model, uint32_t batch, float out[4]);
