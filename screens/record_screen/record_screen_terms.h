// The terms the record screen's steps share: the game root part's first
// word (the online layer) and the single local case.
#pragma once

#include <cstdint>

#include "engine/game_root.h"
#include "screens/record_screen/record_screen.h"

inline bool RecordScreenOnline() {
  const GameRootPart* part = FindGameRootPart();
  return part != nullptr && part->sharedFrameMode != 0;
}

inline bool RecordScreenLocalSingle(const RecordScreen* screen) {
  return !RecordScreenOnline() && screen->params.participantCount() == 1;
}

// The entries the screen holds: participantCount of them, none without the
// array (the count the array was made with bounds them).
int32_t RecordScreenEntryCount(const RecordScreen* screen);
