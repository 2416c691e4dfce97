// Operations on the numbered elements of a 2D object that the flow's
// screens and others drive (flag word, colour, whole groups), and the
// release of an overlay item's slot in the overlay slot table.
#pragma once

#include <cstdint>

class Scene2DTables;

// 2D element colours: components 0..255 become factors 0..1.
inline constexpr float kFlowColourScale = 1.0f / 255.0f;
// The colour sets of a released overlay item.
inline constexpr float kOverlayResetFirst = 1.0f;
inline constexpr float kOverlayResetSecond = 0.0f;

// Element number n's red, green, blue and alpha (3: without alpha) from
// four signed components times the colour scale; numbers outside the
// object's elements change nothing.
void SetElementTint(Scene2DTables* object, int32_t element, const int32_t* components);
void SetElementTintRgb(Scene2DTables* object, int32_t element, const int32_t* components);
// Stores value into the flag word (1 off, 0 on) of every element of the
// group; a group outside the table or without elements changes nothing.
void SetElementGroupFlags(Scene2DTables* object, int32_t group, uint32_t value);

// The overlay slot table: a word, the high-water count, the entries (the
// first word of each its in-use word).
struct OverlaySlotEntry {
  uint32_t inUse;
  uint32_t words[3];
};
struct OverlaySlotTable {
  uint32_t word;
  int32_t highWater;
  OverlaySlotEntry* entries;
};
// The table the title data provides, or none.
extern OverlaySlotTable* OverlaySlotTableGlobal;

// An overlay item of a screen: its slot (-1 none), four colour sets and a
// word.
struct OverlayItem {
  int32_t slot = -1;
  float colourSets[4][4] = {};
  uint32_t word = 0;
};

void ReleaseOverlaySlot(OverlayItem* item);
// Frees the slot's entry and lowers the high-water count past the free
// entries at its top; a slot at or above the count is refused.
void TrimOverlaySlotTable(OverlaySlotTable* table, int32_t slot);
