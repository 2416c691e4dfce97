// The numbered control record: 76 words of per-object switches and values
// that motion events set by field number and the per-frame tasks read. Data
// names a word by its field number, which is not always its position;
// ProcessIndexedEntry maps one to the other.
#pragma once

#include <cstdint>

#include "base/relaxed_atomic.h"

inline constexpr uint32_t kControlRecordWords = 76;

// Positions of the words that have names. The computer-control thread reads
// the record beside the game thread, so every word is a relaxed atomic.
inline constexpr uint32_t kControlEnabled = 0;  // `controlEnabled`: gates the synchronisation step and more
inline constexpr uint32_t kRequestWord = 2;     // `requestWord`
inline constexpr uint32_t kControlWordB = 4;  // `controlWordB`: 0 while a one-shot motion runs past its start
inline constexpr uint32_t kGateA = 7;         // `gateA`
inline constexpr uint32_t kGateB = 8;         // `gateB`
inline constexpr uint32_t kWordA = 17;        // `wordA` (GetActorWordA)
inline constexpr uint32_t kFollowPartner = 23;    // `followPartner`
inline constexpr uint32_t kUnitHeightScale = 24;  // `unitHeightScale`
inline constexpr uint32_t kWordB = 40;            // `wordB` (GetActorWordB)
inline constexpr uint32_t kHeightRamp = 47;       // `heightRamp`
inline constexpr uint32_t kActiveMirror = 48;  // `activeMirror`: 1 while the actor's frame handler is enabled
inline constexpr uint32_t kRequestOverride = 60;  // `requestOverride`
inline constexpr uint32_t kHeightFromBody = 74;   // `heightFromBody`

struct ControlRecord {
  RelaxedAtomic<int32_t> words[kControlRecordWords];

  RelaxedAtomic<int32_t>& operator[](uint32_t position) { return words[position]; }
  int32_t operator[](uint32_t position) const { return words[position]; }
  // Every word 0.
  void Clear() {
    for (auto& w : words) w = 0;
  }
};
static_assert(sizeof(ControlRecord) == kControlRecordWords * 4);

// Field numbers above this select no word.
inline constexpr uint32_t kLastControlField = 82;

// Writes the word that field `number` selects:
//   0-9 word n; 10, 11, 12 word 10 = 1, 2, 4 when value is non-zero, else 0
//   (each replaces the whole word); 13-17 word n-2; 18 word 27; 19-28 word
//   n-2; 29 word 27; 30, 31 word n-2; 32-37 nothing; 38-63 word n-7;
//   64 word 57 = 5 when it is 0 and value is 1, else value; 65 word 58 = 14
//   when it is 0 and value is 1, else value; 66-75 word n-7; 76-79 nothing;
//   80-82 word n-7; above 82 nothing.
// Words 16, 30 and 69-72 are reached by no field number. Word 1 is the flag
// motion events raise (EventRaiseControlFlag), word 30 the control bits
// (EventSetControlBits, EventClearControlBits).
void ProcessIndexedEntry(ControlRecord* record, uint32_t number, int32_t value);
