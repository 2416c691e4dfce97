// The rating table: one single-precision factor per band of 500 rating
// points, the last band standing for every higher value. Where the game's
// data keeps the table, its layout and its factors are not documented, so
// nothing loads it: the global stays null and every band takes the default
// factor.
#pragma once

#include <cstdint>

#include "engine/records/id_queries.h"

inline constexpr int32_t kRatingBandWidth = 500;
inline constexpr int32_t kRatingBandRoom = 16;
// Without a table both values weigh the same.
inline constexpr float kDefaultRatingFactor = 0.5f;

struct RatingTable {
  int32_t bandCount = 0;  // bands in use, 1..kRatingBandRoom
  float factors[kRatingBandRoom] = {};
};

// Null until the game's rating table is loaded (tests install their own).
inline RatingTable* gRatingTable = nullptr;

// The own value's band factor f (band own / 500, negative values in band 0,
// bands past the table's last taken as the last) combines both values as
// own + f x (other - own), saturated to 32 bits.
inline int32_t RatingBandValue(const RatingTable* table, int32_t own, int32_t other) {
  float factor = kDefaultRatingFactor;
  if (table != nullptr && table->bandCount > 0) {
    const int32_t last = (table->bandCount < kRatingBandRoom ? table->bandCount : kRatingBandRoom) - 1;
    int32_t band = own / kRatingBandWidth;
    if (band < 0) band = 0;
    if (band > last) band = last;
    factor = table->factors[band];
  }
  return SaturateQueryValue(double(own) + double(factor) * (double(other) - double(own)));
}
