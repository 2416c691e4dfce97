// The computer control's random draws: the game-wide byte table and its
// shared index (NextRandomByte), so the CMIF draws and those of the other
// subsystems form one sequence. Within a pass (CmifRunPass, which may run on
// the worker while the game thread goes on with its frame and draws too)
// the pass draws the table from the index its frame's snapshot took, and
// the join moves the shared index on by its count: the frame comes out the
// same whichever thread gets to the table first.
#pragma once

#include <cstdint>

#include "engine/random.h"
#include "engine/random_data.h"
#include "match/cmif/cmif_snapshot.h"

// Set while the thread runs a pass (CmifRunPass).
extern thread_local bool tCmifInPass;

// The next byte of the table: in a pass the snapshot's next one (counted),
// else the shared index's (which advances by one).
inline uint8_t CmifDrawByte() {
  if (!tCmifInPass) return NextRandomByte();
  ++gCmifSnapshot.randomDrawn;
  return kRandomByteTable[gCmifSnapshot.randomNext++];
}
// (byte x 100) >> 8: a percentage 0..99.
inline int32_t DrawRandomPercent() { return (int32_t(CmifDrawByte()) * 100) >> 8; }
