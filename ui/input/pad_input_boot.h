// The boot step of the controller input: the input registry with its eight
// logical input devices, their auto-repeat, row 0 of the button assignment
// table, and the pad holder table through which in-game code reaches
// entry i; with the two accessors of that table.
#pragma once

#include <cstdint>

class ButtonState;

// One pad of the holder table.
struct PadHolder {
  ButtonState* entry;
};

inline constexpr uint32_t kPadHolderCount = 8;
// Element n is the holder of pad n, null when its allocation failed.
extern PadHolder* PadHolderTable[kPadHolderCount];

// Creates the input registry (its driver is the controller device), sets it
// up with eight entries and their repeat settings, fills row 0 of the
// assignment table and builds the holders. Called once by the engine's
// first boot phase, before the frame loop; a second call first gives the
// previous holders back.
void BootPadInput();
// Gives the holders back (the registry is the dispatcher's to delete).
void ReleasePadHolders();

// The entry of pad n; null for a pad outside 0..7 or without a holder.
ButtonState* GetPadObject(int32_t n);
// The in-game flow's name for it.
inline ButtonState* GetFeedbackTableWord(uint32_t n) { return GetPadObject(int32_t(n)); }

// Splits pad index n into (second side, index within the side): the first
// side has 1 pad when sides[0] is 0, else 4.
void SplitPadIndex(int32_t n, const uint32_t* sides, int32_t* second, int32_t* rest);
