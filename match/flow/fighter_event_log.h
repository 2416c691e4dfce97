// The in-game flow's event logs of the two fighters: (key, amount) entries
// that the match event statistics feed with scored events: the two logs
// and the logging call. The in-game flow's match record holder that shows
// them is not part of the game yet.
#pragma once

#include <cstdint>

class Actor;

inline constexpr int32_t kFighterEventLogCapacity = 128;

struct FighterEventLogEntry {
  int32_t key;
  int32_t amount;
};

struct FighterEventLog {
  int32_t count = 0;
  FighterEventLogEntry entries[kFighterEventLogCapacity] = {};
};

// The logs of table slots 0 and 1; null while absent.
extern FighterEventLog* gFighterEventLogs[2];

// When the actor's table slot is 0 or 1 and its log exists: adds the amount
// to the log's first entry when that entry has the key, else appends (key,
// amount); a full log drops the event.
void LogFighterEvent(const Actor* actor, int32_t key, int32_t amount);
