// Hit registration: what a landed hit does to the two fighters (the
// defender's last-hit words, the hit effect, the damage, the hit level
// effect, both pads' vibration). Those effects belong to the hit and damage
// code, which is not built yet: this form sets the pending record's
// registered flag and keeps what it was handed, so that the contact code
// that calls it can be followed.
#pragma once

#include <cstdint>

class Actor;

// The static record of the hit being registered.
struct PendingHitRecord {
  uint8_t head[4] = {};     // byte 2: the hit point index
  uint32_t registered = 0;  // 1 after every RegisterHit
  Actor* attacker = nullptr;
  Actor* defender = nullptr;
  uint32_t flags = 0;
};
extern PendingHitRecord gPendingHitRecord;

// What RegisterHit was handed, call by call.
struct RegisteredHitTrace {
  uint32_t count = 0;
  Actor* attacker = nullptr;
  Actor* defender = nullptr;
  uint32_t flags = 0;
  uint32_t recordWord = 0;  // the word at the hit record, 0 without one
};
extern RegisteredHitTrace gRegisteredHitTrace;

// attacker's blow reaches defender with the hit flags (a part mask) and the
// hit record (the contact input word).
void RegisterHit(Actor* attacker, Actor* defender, uint32_t flags, const uint32_t* record);
