// The view block brackets of the in-game screens: a screen that sets up or
// draws its items under other display settings saves what it changes on
// its own stack, changes it, does its work and puts the saved value back.
//   - BeginViewBlock / EndViewBlock: the whole display mode record, set
//     for view mode 3 (the round clock's and the gauge screen's draws);
//   - BeginOverlayViewBlock / EndOverlayViewBlock: the whole record, set
//     for view mode 1, with a close that acts once;
//   - BeginDisplayWord / EndDisplayWord: only the offset switch, forced on.
// The begin operations read the current display mode each time; without
// one there is nothing to save or restore (the view parameters are still
// set).
#pragma once

#include <cstdint>

// The view-parameter modes the two record brackets set.
inline constexpr uint32_t kTwoDStateViewMode = 1;
inline constexpr uint32_t kTwoDStateViewModeOverlay = 3;

// `TwoDStateRecord`: the display mode's eight words, and the restored flag
// of the overlay pair (0 open, 1 already restored).
struct TwoDStateRecord {
  uint32_t words[8] = {};
  uint32_t restored = 0;
};

void BeginViewBlock(TwoDStateRecord* block);
void EndViewBlock(const TwoDStateRecord* block);
void BeginOverlayViewBlock(TwoDStateRecord* block);
// Restores only while the restored flag is not 1, then sets it.
void EndOverlayViewBlock(TwoDStateRecord* block);
// *word = the offset switch, then the switch = 1; the end puts *word back.
void BeginDisplayWord(uint32_t* word);
void EndDisplayWord(const uint32_t* word);

// The overlay pair of older code: its close restores every time.
void Save2DState(TwoDStateRecord* record);
void Restore2DState(const TwoDStateRecord* record);
