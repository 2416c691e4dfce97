// The fighters' hit data: what an attack hands to the struck fighter's
// condition. An action's hit data is its entry of the move table (TableA,
// keyed like an action record by the action id and two sub-key bytes, 116
// bytes like the hit record): the six damage words it carries at the hit
// record's offsets are the damage of a blow landed in that action. The
// table keeps its entries as stored (big-endian); the hit record is read
// native, so the copy turns the damage words round once.
#pragma once

#include <cstdint>

#include "match/condition/hit_record.h"

class Actor;
struct TableAEntry;

// The hit record of a move-table entry: the whole entry, the six damage
// words in native order.
HitRecord HitRecordFromMoveEntry(const TableAEntry& entry);

// The actor's hit data for its current action (action id, sub-state and
// parameter as the key, else the move's base entry, sub-keys 0): when the
// move table holds the action, the actor's
// `hitRecord` points at the copy kept for its actor slot and that is
// answered; otherwise `hitRecord` stays as it is and null is answered. An
// actor outside the actor table's slots keeps no copy (null).
const HitRecord* RefreshActorHitData(Actor* actor);
