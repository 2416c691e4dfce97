// A computer fighter's own items: what its data file (the fighter-data
// table's path of its category, fighter_data_table.h) says it wears. One
// entry of that pack, kFighterItemsEntry, lists the fighter's items: a
// count byte, then per item its place (1..10), its colour mode (0
// modulates its parts, any other value shifts their hue, saturation and
// value), its catalogue id (u16, big-endian) and its colour (alpha, red,
// green, blue; in a shift mode alpha and the three steps). A fighter wears
// these items in their places (its body items) and their colours; the
// places it lists nothing for keep their first item, as every fighter's.
//
// The file is loaded by name when a match first takes the fighter on and
// read on the game thread once delivered. A missing file, one without the
// entry or with a malformed one is an error the match set-up reports; the
// fighter then wears the default items.
#pragma once

#include <cstdint>
#include <string>

#include "base/blob.h"

inline constexpr uint32_t kFighterItemsEntry = 90;
inline constexpr uint32_t kFighterItemMax = 10;
inline constexpr uint32_t kFighterItemBytes = 8;

struct FighterOwnItem {
  uint8_t place;
  uint8_t mode;
  uint16_t itemId;
  uint8_t colour[4];
};

struct FighterOwnItems {
  uint32_t count = 0;
  FighterOwnItem items[kFighterItemMax] = {};
  // The item of a place; null when the fighter lists none there.
  const FighterOwnItem* OfPlace(int32_t place) const;
};

// The items of a fighter data file (a 'PACH' pack); "" when read, else
// what is wrong with it (out is then empty).
std::string ReadFighterOwnItems(ByteView file, FighterOwnItems* out);

enum class FighterItemsState { kNotAsked, kLoading, kLoaded, kFailed };

// Starts the load of the category's data file unless it was asked for
// before; a category outside the fighter-data table is failed at once.
void RequestFighterOwnItems(int32_t category);
// The state of the category's items, reading a delivered file first.
FighterItemsState FighterOwnItemsState(int32_t category);
// The items once loaded; null otherwise.
const FighterOwnItems* LoadedFighterOwnItems(int32_t category);
// Why a failed category has no items (the file's path and its fault).
std::string FighterOwnItemsFault(int32_t category);
// What a delivery hands over: the file's bytes (null and 0 for a file that
// could not be read). Tests deliver through it too.
void DeliverFighterOwnItemsFile(int32_t category, const uint8_t* bytes, uint32_t size);
// Forgets every category (the next request loads again).
void ResetFighterOwnItems();
