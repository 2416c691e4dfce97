// An actor's 304-byte status record (and, beside it, its saved copy): the
// words that say whether the actor takes part and is shown, which the
// frame run, the drawing, the computer control and the sounds read, and the
// words the scene's steps set. Every step that shows, hides or holds an
// actor writes this one record; each word has a setter of its own, as the
// subsystems that set it name it (the names of the byte-offset setters
// give the word's place).
#pragma once

#include <cstddef>
#include <cstdint>

struct ActorStatusRecord {
  uint32_t recordPresent = 0;  // word 0: the status word (StoreWordAt); the frame run needs it
  uint32_t spareA = 0;
  uint32_t word8 = 0;  // byte 8 (SetPlacementWord): set by the placement for fixed-spot and copied actors
  uint32_t spareB = 0;
  uint32_t bodyPresent = 0;  // word 4, byte 16 (SetBodyPresent): the presence word; the drawing needs it
  // The runs of words no step of this system sets, named by the word before.
  uint32_t reservedAfterPresence[12] = {};
  uint32_t afterMathMark = 0;  // byte 0x44 (SetAfterMathMark)
  uint32_t reservedAfterAfterMath[8] = {};
  uint32_t navIdleWord = 0;  // byte 0x68 (SetNavIdleWord): the navigation's idle word
  uint32_t reservedAfterNavIdle[7] = {};
  uint32_t controlCopyMark = 0;  // byte 0x88 (SetControlCopyMark)
  uint32_t wordB = 0;            // StoreWordAtB
  // The words whose places nothing fixes: two further draw flags, the
  // navigation's state word (0 stand, 1 start, 2 walk, 3 stop) and the
  // placement's third word.
  uint32_t DrawFlagC = 0;     // StoreWordAtF
  uint32_t DrawFlagD = 0;     // StoreWordAtG
  uint32_t navStateWord = 0;  // StoreNavStateWord
  uint32_t wordD = 0;         // StoreWordAtD
  uint32_t reservedTail[36] = {};
};
static_assert(sizeof(ActorStatusRecord) == 304);
static_assert(offsetof(ActorStatusRecord, afterMathMark) == 0x44);
static_assert(offsetof(ActorStatusRecord, navIdleWord) == 0x68);
static_assert(offsetof(ActorStatusRecord, controlCopyMark) == 0x88);

inline void StoreWordAt(ActorStatusRecord* record, uint32_t value) { record->recordPresent = value; }
inline void SetBodyPresent(ActorStatusRecord* record, uint32_t value) { record->bodyPresent = value; }
inline void StoreWordAtF(ActorStatusRecord* record, uint32_t value) { record->DrawFlagC = value; }
inline void StoreWordAtG(ActorStatusRecord* record, uint32_t value) { record->DrawFlagD = value; }
inline void SetNavIdleWord(ActorStatusRecord* record, uint32_t value) { record->navIdleWord = value; }
inline void StoreNavStateWord(ActorStatusRecord* record, uint32_t value) { record->navStateWord = value; }
inline void SetPlacementWord(ActorStatusRecord* record, uint32_t value) { record->word8 = value; }
inline void SetControlCopyMark(ActorStatusRecord* record, uint32_t value) { record->controlCopyMark = value; }
inline void StoreWordAtD(ActorStatusRecord* record, uint32_t value) { record->wordD = value; }
inline void StoreWordAtB(ActorStatusRecord* record, uint32_t value) { record->wordB = value; }
inline void SetAfterMathMark(ActorStatusRecord* record, uint32_t value) { record->afterMathMark = value; }
