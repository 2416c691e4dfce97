/*
 * Adds scored events to a fighter's log, merging repeats into the first entry only.
 */
#include "match/flow/fighter_event_log.h"

#include "match/actors/actor.h"

FighterEventLog* gFighterEventLogs[2] = {nullptr, nullptr};

void LogFighterEvent(const Actor* actor, int32_t key, int32_t amount) {
  if (actor == nullptr || actor->tableIndex < 0 || actor->tableIndex > 1) return;
  FighterEventLog* log = gFighterEventLogs[actor->tableIndex];
  if (log == nullptr) return;
  // After keys 5 and 9, another 5 adds to entry 0, but another 9 becomes a third entry.
  if (log->count > 0 && log->entries[0].key == key) {
    // The total wraps at 32 bits, as the record's word does.
    log->entries[0].amount = int32_t(uint32_t(log->entries[0].amount) + uint32_t(amount));
    return;
  }
  // Tested after the merge, so a full log still adds to its first entry.
  if (log->count >= kFighterEventLogCapacity) return;
  log->entries[log->count++] = {key, amount};
}
