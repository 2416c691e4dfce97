/*
 * Steps the key-stream tracks once per update and turns the stream entry under each cursor into
 * timed targets on the '3MFA' task's joint elements. CmopParamRun points a track at a stream;
 * TaskCMOPUpdate then applies the delay and step gates, fetches the entry through the track's
 * cached record, and has PlayEntry obey its commands and PlayItems walk its keys through the
 * virtual setters. The mode code writes two joint elements directly, so the walk passes over keys
 * 32 and 33 while a mode is set. Updates do nothing until the '3MFA' task is found, which setup,
 * CmopParamRun and SetCmopMode each try.
 */
#include "match/joints/task_cmop.h"

#include <cmath>
#include <new>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/saturating_truncate.h"
#include "engine/random.h"
#include "match/joints/joint_element_data.h"
#include "match/joints/task_3mfa.h"
#include "match/task_tags.h"
#include "render/display_timing.h"

TaskCMOP::TaskCMOP(TaskBase* anchor) : TaskBase(kTagCMOP), taskListAnchor(anchor) {
  payload = this;
  SetupTaskCMOP(this);
}

void TaskCMOP::Visit() { TaskCMOPUpdate(this); }

namespace {
// Both ends are inclusive. The set-up range of -1 to -1 masks nothing a stream can carry, since
// ids read from its bytes are never negative.
bool Masked(const TaskCMOP* task, int32_t id) { return task->maskLow <= id && id <= task->maskHigh; }
}  // namespace

int32_t TaskCMOP::CmopRotationKeyA(int32_t id, const uint8_t* data, int32_t duration) {
  // A masked key still answers its width of 4 bytes, because PlayItems adds the answer to its
  // offset; 0 here would make it read the arguments as the next item.
  if (Masked(this, id)) return 4;
  return SetElementARotationKey(task3MFA, id, data, duration);
}

int32_t TaskCMOP::CmopPositionKeyA(int32_t id, const uint8_t* data, int32_t duration) {
  if (Masked(this, id)) return 6;
  return SetElementAPositionKey(task3MFA, id, data, duration);
}

int32_t TaskCMOP::CmopRotationKeyB(int32_t id, const uint8_t* data, int32_t duration) {
  if (byteKeysEnabled == 0 || Masked(this, id)) return 3;
  return SetElementBRotationKey(task3MFA, id, data, duration);
}

void TaskCMOP::CharacterCommand(void*, const uint8_t*) {}

TaskCMOP* ConstructTaskCMOP(void* memory, TaskBase* anchor) {
  // Placement new: the caller supplies storage big enough and aligned for a TaskCMOP and keeps
  // charge of releasing it.
  return memory != nullptr ? new (memory) TaskCMOP(anchor) : nullptr;
}

void SetupTaskCMOP(TaskCMOP* task) {
  task->byteKeysEnabled = 1;
  task->maskLow = -1;
  task->maskHigh = -1;
  task->evenStepEnabled = 1;
  task->oddStepEnabled = 1;
  for (int32_t t = 0; t < kCmopTrackCount; ++t) {
    task->streamId[t] = task->streamSubA[t] = task->streamSubB[t] = 0;
    task->cursor[t] = 0.0f;
    task->cachedRecord[t] = MotionEntryRef{};
  }
  // May find nothing if the '3MFA' task is not in the list yet; the pointer then stays null and is
  // looked up again when a stream or a mode is set.
  task->task3MFA = GetTask3MFA(task->taskListAnchor);
  task->mode = kCmopNoMode;
  for (int32_t t = 0; t < kCmopTrackCount; ++t) {
    task->delayTimer[t] = 0.0f;
    task->runArg[t] = -1;
    task->wakeFlag[t] = 0;
    task->trackEnabled[t] = 1;
  }
}

void CmopParamRun(TaskCMOP* task, int32_t track, int32_t id, int32_t runArg, int32_t subA, int32_t subB) {
  if (task == nullptr) return;
  if (track == 4) track = 0;
  // Track 3 is ignored; tracks outside 0..4 would index past the tables.
  if (track < 0 || track >= 3) return;
  // A disabled track returns before anything is written, so the stream it already holds keeps
  // playing. The delay timer and wake flag are not touched on either path: a new stream waits out
  // a delay still pending.
  if (task->trackEnabled[track] == 0) return;
  task->streamId[track] = id;
  task->streamSubA[track] = subA;
  task->streamSubB[track] = subB;
  task->cursor[track] = 0.0f;
  task->runArg[track] = runArg;
  if (task->task3MFA == nullptr) task->task3MFA = GetTask3MFA(task->taskListAnchor);
  if (task->task3MFA != nullptr) RestoreRestPositions(task->task3MFA);
  task->cachedRecord[track] = MotionEntryRef{};
}

MotionBlock FetchKeyStreamEntry(const MotionTable* bank, MotionEntryRef* cacheSlot, int32_t id, int32_t subA,
                                int32_t subB, int32_t entry) {
  if (bank == nullptr) return MotionBlock{};
  // The cached record is reused while its key matches, so the bank is searched once per stream
  // rather than once per entry. A failed search leaves the slot empty and is repeated on the next
  // call.
  if (!*cacheSlot || MotionEntryKey(*cacheSlot) != MakeMotionKey(id, subA, subB)) {
    *cacheSlot = FindMotionEntry(bank, id, subA, subB);
    if (*cacheSlot)
      EngineLog().debug(LOGLINE_CMOP_STREAM "{} {} {} plays ({} entries)", id, subA, subB,
                        MotionEntryFrameCount(*cacheSlot));
  }
  if (!*cacheSlot) return MotionBlock{};
  return RecordRangeCheck(*cacheSlot, entry);
}

namespace {

// These lead bytes select the mask and position item forms, so a plain key item cannot use them as
// its id.
constexpr uint8_t kItemMaskLow = 0x79;
constexpr uint8_t kItemMaskHigh = 0x78;
constexpr uint8_t kItemMaskWide = 0x77;
constexpr uint8_t kItemPosition = 0x7b;
constexpr int32_t kModeKeyA = 32;
constexpr int32_t kModeKeyB = 33;

// The cursor has already been advanced past the entry when this is read. A count of 0 gives 1
// while the cursor is at most 1 and 2 afterwards; a count of 3 gives 2 * (3 + 1) = 8.
int32_t KeyDuration(float cursor, uint8_t count) {
  if (!(cursor > 1.0f) && count == 0) return 1;
  return 2 * (int32_t(count) + 1);
}

// Plays the key items of an entry (bounded by its bytes).
void PlayItems(TaskCMOP* task, int32_t i, const uint8_t* q, int32_t itemLength) {
  const bool listA = i == 0 || i == 3;
  int32_t offset = 0;
  // The setters read their argument bytes in place: a key whose bytes would
  // run past the entry ends the entry.
  auto room = [&](int32_t at, int32_t need) { return at >= 0 && at + need <= itemLength; };
  // Hands one key to the setter of the track's list and answers the argument bytes used, or -1
  // when they would overrun the entry, which ends the walk.
  auto deliver = [&](int32_t id, int32_t at, uint8_t count) -> int32_t {
    const int32_t d = KeyDuration(task->cursor[i], count);
    if (listA) {
      if (task->mode != kCmopNoMode && (id == kModeKeyA || id == kModeKeyB)) return 4;
      if (!room(at, 4)) return -1;
      return task->CmopRotationKeyA(id, q + at, d);
    }
    if (!room(at, 3)) return -1;
    // In an update let through by the wake flag, delay is still left on the timer and lengthens
    // the key: 9 left plus a duration of 2 gives 11.
    return task->CmopRotationKeyB(id, q + at, TruncateSaturating(task->delayTimer[i] + float(d)));
  };
  // Each pass needs two readable bytes, the lead byte and the one after it, so a single trailing
  // byte is ignored.
  while (offset < itemLength - 1) {
    const uint8_t v = q[offset];
    const uint8_t count = q[offset + 1];
    if (v == kItemMaskLow || v == kItemMaskHigh || v == kItemMaskWide) {
      const int32_t header = v == kItemMaskWide ? 6 : 4;
      if (!room(offset, header)) return;
      uint32_t mask = uint32_t(q[offset + 2]) | (uint32_t(q[offset + 3]) << 8);
      if (v == kItemMaskWide) mask |= (uint32_t(q[offset + 4]) << 16) | (uint32_t(q[offset + 5]) << 24);
      offset += header;
      const int32_t steps = v == kItemMaskWide ? 37 : 16;
      // The three forms cover keys 0 to 15, 15 to 30 and 30 to 66. A low mask of 0x0005 delivers
      // keys 0 and 2, the same bits in a high mask keys 15 and 17; arguments follow in ascending
      // bit order, and one count serves them all.
      const int32_t base = v == kItemMaskLow ? 0 : (v == kItemMaskHigh ? 15 : 30);
      for (int32_t k = 0; k < steps; ++k) {
        // The remainder keeps the shift below 32, as C++ leaves larger shifts of a 32-bit value
        // undefined. Steps 32 to 36 of the wide form therefore test bits 0 to 4 again.
        if ((mask >> (k % 32) & 1u) == 0) continue;
        const int32_t used = deliver(base + k, offset, count);
        if (used < 0) return;
        offset += used;
      }
    } else if (v == kItemPosition) {
      if (!listA) {
        // Position items belong to the list-A tracks: skipped whole here.
        offset += 9;
        continue;
      }
      if (!room(offset, 3)) return;
      const int32_t id = q[offset + 1];
      const int32_t d = KeyDuration(task->cursor[i], q[offset + 2]);
      if (task->mode != kCmopNoMode && (id == kModeKeyA || id == kModeKeyB)) {
        // Three lead bytes (code, id, count) plus six argument bytes, stepped over so that the
        // mode keeps control of these two ids.
        offset += 3 + 6;
        continue;
      }
      if (!room(offset + 3, 6)) return;
      offset += 3 + task->CmopPositionKeyA(id, q + offset + 3, d);
    } else {
      const int32_t used = deliver(v, offset + 2, count);
      if (used < 0) return;
      offset += 2 + used;
    }
  }
}

// Plays an entry: its command block (jumps and refetches bounded per update)
// then its items. Returns when the track is done for this update.
void PlayEntry(TaskCMOP* task, int32_t i, MotionBlock entry, const MotionTable* bank) {
  int32_t refetches = 0;
  for (;;) {
    const uint8_t* bytes = entry.data;
    const int32_t length = int32_t(entry.length);
    if (length <= 0) return;
    bool refetch = false;
    // The top bit of the first byte marks a command block and the low seven bits give its length:
    // 0x83 means three command bytes, with the items starting at byte 4.
    if ((bytes[0] & 0x80) != 0) {
      int32_t remaining = bytes[0] & 0x7F;
      int32_t at = 1;
      while (at < length) {
        const uint8_t code = bytes[at];
        // The entry's base is read as a table of command lengths indexed by code. A length of 0
        // ends the block, which also keeps this loop from standing still.
        const int32_t len = entry.base != nullptr ? entry.base[code] : 0;
        if (len == 0) break;
        if (code == 0x01 || code == 0x0a) {
          if (at + (code == 0x01 ? 2 : 3) > length) break;
          const uint32_t value = code == 0x01 ? bytes[at + 1] : LoadLE16(bytes + at + 1);
          task->cursor[i] = float(value) * kCmopJumpScale;
          refetch = true;
          break;
        }
        // These codes leave the cursor as it is and fetch again from there. As with a jump, the
        // items of the entry being left are not played.
        if (code == 0x02 || (code >= 0x30 && code <= 0x34) || code == 0x5a) {
          refetch = true;
          break;
        }
        if (code == 0x3f) {
          TaskBase* character = FindTaskByTag(task->taskListAnchor, kTagCHAR);
          task->CharacterCommand(character != nullptr ? character->payload : nullptr, bytes + at);
        }
        remaining -= len;
        at += len;
        if (remaining <= 0) break;
      }
      if (refetch) {
        // A stream whose jumps lead back to themselves would otherwise never leave this loop.
        if (++refetches > kCmopMaxRefetches) {
          EngineLog().warn("CMOP: track {} refetched {} times in one update; stopped", i, refetches - 1);
          return;
        }
        const int32_t n = TruncateSaturating(task->cursor[i]);
        entry = FetchKeyStreamEntry(bank, &task->cachedRecord[i], task->streamId[i], task->streamSubA[i],
                                    task->streamSubB[i], n / 2);
        task->cursor[i] += gDisplayTiming.frameStep;
        if (entry.status != MotionBlockStatus::kFound) return;
        continue;
      }
      const int32_t header = bytes[0] & 0x7F;
      if (header + 1 > length) return;
      PlayItems(task, i, bytes + header + 1, length - header - 1);
      return;
    }
    PlayItems(task, i, bytes, length);
    return;
  }
}

}  // namespace

void TaskCMOPUpdate(TaskCMOP* task) {
  if (task == nullptr || task->task3MFA == nullptr) return;
  const bool fifty = gDisplayTiming.frameRate == 50 || gDisplayTiming.frameRate == 25;
  const MotionTable* bank = gKeyStreamBanks[kCmopKeyStreamBank];
  for (int32_t i = 0; i < kCmopTrackCount; ++i) {
    if (task->streamId[i] == 0 && task->streamSubB[i] == 0) continue;
    if (task->delayTimer[i] > 0.0f) {
      task->delayTimer[i] -= gDisplayTiming.frameStep;
      // A raised wake flag lets a delayed track through for this one update and is used up by it;
      // the remaining delay goes on counting.
      if (task->wakeFlag[i] == 0) continue;
      task->wakeFlag[i] = 0;
    } else {
      task->delayTimer[i] = 0.0f;
      task->wakeFlag[i] = 0;
    }
    int32_t n = TruncateSaturating(task->cursor[i]);
    const bool odd = (n & 1) != 0;
    if (task->oddStepEnabled == 0 && odd) {
      task->cursor[i] += 1.0f;
      continue;
    }
    if (task->evenStepEnabled == 0) {
      if (!odd) {
        task->cursor[i] += 1.0f;
        continue;
      }
      // Only the local step number is made even, to pass the odd-step test below; the cursor
      // itself stays odd.
      n = n - 1;
    }
    if (!fifty) {
      if ((n & 1) != 0) {
        task->cursor[i] += 1.0f;
        continue;
      }
    } else if ((n & 1) != 0) {
      task->cursor[i] += 1.0f;
      // At 25 or 50 frames, an odd step with remainder 5 moves on and plays in the same update.
      // With a frameStep of 1, cursor 5 becomes 6 and entry 3 plays at once, so six cursor units
      // take five updates.
      if (n - 6 * (n / 6) != 5) continue;
    }
    // Read again because the cursor may have moved, or the number been lowered, since the first
    // reading.
    n = TruncateSaturating(task->cursor[i]);
    const MotionBlock entry = FetchKeyStreamEntry(bank, &task->cachedRecord[i], task->streamId[i],
                                                  task->streamSubA[i], task->streamSubB[i], n / 2);
    // The cursor must advance before the entry plays: a jump command overwrites it, and an advance
    // made afterwards would shift the jump's destination.
    task->cursor[i] += gDisplayTiming.frameStep;
    if (entry.status != MotionBlockStatus::kFound) continue;
    PlayEntry(task, i, entry, bank);
  }
  if (task->mode != kCmopNoMode) UpdateCmopModeFlip(task);
}

// ---------------------------------------------------------------------------
// Mode

namespace {

// List-A elements 2 and 3; null when the list is shorter.
bool ModeElements(TaskCMOP* task, JointElement** a, JointElement** b) {
  Task3MFA* t = task->task3MFA;
  // Index 3 is used, hence at least four elements. The outputs are written only on success, so
  // callers must stop on false.
  if (t == nullptr || t->listAElements == nullptr || t->listACount < 4) return false;
  *a = &t->listAElements[2];
  *b = &t->listAElements[3];
  return true;
}

float ModeValue(int32_t mode) { return mode >= 0 && mode < kCmopModeTableSize ? kCmopModeTable[mode] : 0.0f; }

}  // namespace

void SetCmopMode(TaskCMOP* task, int32_t modeArgument) {
  if (task == nullptr) return;
  // Only the low byte counts: 0x101 selects mode 1. The mode is stored even when the elements
  // cannot be reached.
  const int32_t mode = modeArgument & 0xFF;
  task->mode = mode;
  if (task->task3MFA == nullptr) task->task3MFA = GetTask3MFA(task->taskListAnchor);
  if (task->task3MFA == nullptr || mode == kCmopNoMode) return;
  JointElement* a;
  JointElement* b;
  if (!ModeElements(task, &a, &b)) return;
  for (JointElement* e : {a, b}) {
    // Starting from the current angle lets the elements move on from wherever they are, without a
    // jump.
    e->angleStart() = e->angleCurrent();
    e->angleTarget().x = 0.0f;
    e->angleTarget().y = ModeValue(mode);
    e->angleTarget().z = kCmopModeTargetZ;
    e->angleElapsed() = 0.0f;
    e->angleDuration() = kCmopModeDuration;
  }
  if (mode == 2) {
    // Elapsed equal to duration marks the move as finished, and the direct update below writes the
    // matrices without waiting for the '3MFA' task's next visit.
    a->angleElapsed() = a->angleDuration() = b->angleElapsed() = b->angleDuration() = 1.0f;
    a->angleCurrent() = a->angleTarget();
    b->angleCurrent() = b->angleTarget();
    a->angleStart() = a->angleTarget();
    Task3MFAUpdate(task->task3MFA);
  }
}

// Cycles mode 1 through arrive, rest, flip out and flip back. Element a's target, start and timer
// hold the state for both elements, so changing them elsewhere alters the phase.
void UpdateCmopModeFlip(TaskCMOP* task) {
  if (task == nullptr || task->mode != 1) return;
  JointElement* a;
  JointElement* b;
  if (!ModeElements(task, &a, &b)) return;
  const float t1 = kCmopModeTable[1];
  const float t2 = kCmopModeTable[2];
  const float rate = gDisplayTiming.rateConstantA;
  float d;
  // The exact float comparison works because the target is copied from this same table entry, not
  // computed.
  if (a->angleTarget().y == t1) {
    if (a->angleDuration() > a->angleElapsed()) return;
    // A start that differs from the target means the move has just ended. Making them equal holds
    // the angle for the rest period and marks that period as begun.
    if (!(a->angleStart().y == t1)) {
      a->angleStart().y = t1;
      a->angleElapsed() = 0.0f;
      a->angleDuration() = rate * kCmopFlipRest;
      return;
    }
    // Once the rest is over, this draw is made every update until it comes up 0, so the wait
    // before a flip varies.
    const uint32_t r = NextRandom() >> 4;
    if (r % kCmopFlipChance != 0) return;
    a->angleTarget().y = t2;
    a->angleStart().y = t1;
    b->angleTarget().y = t2;
    b->angleStart().y = t1;
    d = kCmopFlipOut;
  } else {
    if (!(a->angleElapsed() > a->angleDuration())) return;
    a->angleTarget().y = t1;
    a->angleStart().y = t2;
    b->angleTarget().y = t1;
    b->angleStart().y = t2;
    d = kCmopFlipBack;
  }
  a->angleElapsed() = 0.0f;
  a->angleDuration() = rate * d;
  b->angleElapsed() = 0.0f;
  b->angleDuration() = rate * d;
}
