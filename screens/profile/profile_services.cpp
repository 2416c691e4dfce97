/*
 * Sends presence values and awarded achievements to the console's user service as blocks of
 * big-endian fields. Presence goes out synchronously inside the call and leaves nothing to track.
 * Achievements are packed into batches: one sits in `active`, whose memory is registered with the
 * system, and the others wait in `queue` in the order they were submitted. Submitting only
 * prepares batches; UpdateAchievementWriter has to be called again and again to send them, and one
 * call makes at most one step.
 */
#include "screens/profile/profile_services.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/game_value_maps.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/records/root_parts.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xmisc.h"

namespace pd = profile_data;

namespace {

// The presence request: a 24-byte block sent synchronously.
uint32_t SendPresence(int32_t user, uint32_t value) {
  // The four fields fill 20 of the 24 bytes; zeroing the block first makes the other four go out
  // as 0 instead of stack contents.
  uint8_t block[pd::kPresenceBlockBytes] = {};
  StoreBE32(block + pd::kPresenceUserOffset, uint32_t(user));
  StoreBE64(block + pd::kPresenceZeroOffset, 0);
  StoreBE32(block + pd::kPresenceContextOffset, pd::kPresenceContextId);
  StoreBE32(block + pd::kPresenceValueOffset, value);
  return XMsgStartIORequest(pd::kUserServiceApp, pd::kMessageUserContext, nullptr, block, sizeof(block));
}

// Presence values above 4 lie outside the table: shown as the idle value.
uint32_t PresenceValueFor(uint32_t value) {
  const uint32_t mapped = MapPresenceValue(value);
  // A value of 7, for example, is unmapped and goes out as the idle value 4.
  return mapped != kUnmappedValue ? mapped : pd::kPresenceIdle;
}

bool IsActiveUser(int32_t user) { return GetActiveUser(GetGameRoot()) == user; }

}  // namespace

PresenceSetter::PresenceSetter(int32_t count) : ProfileServiceBase(count) {
  // Sends to the four users without asking who is signed in, so the console starts from the idle
  // value for each.
  for (int32_t user = 0; user < pd::kUserCount; ++user) {
    (void)SendPresence(user, IsActiveUser(user) ? PresenceValueFor(pd::kPresenceIdle) : pd::kPresenceIdle);
  }
}

uint32_t PresenceSetter::SetUserPresence(int32_t user, uint32_t value) {
  return SendPresence(user, PresenceValueFor(value));
}

// The user is compared with the game root's active user at the time of the call. A later change of
// active user sends nothing by itself; the caller has to set presence again.
uint32_t PresenceSetter::SetActiveUserPresence(int32_t user, uint32_t value) {
  return SendPresence(user, IsActiveUser(user) ? PresenceValueFor(value) : pd::kPresenceIdle);
}

void PresenceSetter::ResetUserPresence(int32_t user) {
  if (!IsActiveUser(user)) (void)SendPresence(user, pd::kPresenceIdle);
}

PresenceSetter* CreatePresenceSetter(int32_t count) { return NewHeapObject<PresenceSetter>(count); }

uint32_t AchievementBatch::Count() const { return LoadBE32(bytes + pd::kBatchCountOffset); }

void AchievementBatch::Clear() { std::memset(bytes, 0, sizeof(bytes)); }

bool AchievementBatch::Append(uint32_t user, uint32_t id) {
  const uint32_t n = Count();
  // Pair 50 would begin at byte 400, where the count word lies, so a full batch must be refused
  // before anything is written.
  if (n >= pd::kBatchPairs) return false;
  // The count doubles as the next free place: with two pairs stored, the third puts its user at
  // byte 16 and its id at byte 20. The count is raised last.
  StoreBE32(bytes + n * 8, user);
  StoreBE32(bytes + n * 8 + 4, id);
  StoreBE32(bytes + pd::kBatchCountOffset, n + 1);
  return true;
}

// The 0 given past the end is also a valid user number, so callers bound their index by Count.
uint32_t AchievementBatch::UserAt(size_t i) const {
  return i < pd::kBatchPairs ? LoadBE32(bytes + i * 8) : 0;
}

uint32_t AchievementBatch::IdAt(size_t i) const {
  return i < pd::kBatchPairs ? LoadBE32(bytes + i * 8 + 4) : 0;
}

AchievementWriter::AchievementWriter(int32_t count) : ProfileServiceBase(count), overlapped{} {
  // The batches and the content are raw bytes without initializers, and Count reads straight from
  // them, so they have to be cleared before use.
  active.Clear();
  std::memset(content, 0, sizeof(content));
  for (AchievementBatch& batch : queue) batch.Clear();
  // Registers the 400 bytes of pairs in `active` once for the writer's whole life. Later batches
  // are therefore copied into `active`; sending from another address would need another handle.
  pairsHandle = zorn::xapi::RegisterMessageBlock(active.bytes, pd::kBatchPairs * 8);
}

AchievementWriter::~AchievementWriter() {
  // Only kSending has a request outstanding. It is cancelled before the handle is released,
  // because the request refers to the pairs through that handle.
  if (state == kSending) (void)XMsgCancelIORequest(&overlapped, TRUE);
  zorn::xapi::ReleaseMessageBlock(pairsHandle);
}

AchievementWriter* CreateAchievementWriter(int32_t count) { return NewHeapObject<AchievementWriter>(count); }

bool AchievementWriter::QueueAchievementBatch(const AchievementBatch& batch) {
  // The queue holds 30 batches; a further one is dropped rather than
  // written past the queue.
  if (queued >= int32_t(pd::kBatchQueue)) {
    EngineLog().warn("achievement writer: queue full, a batch of {} achievements dropped", batch.Count());
    return false;
  }
  // `queued` is both the length and the next free index; the oldest batch is at index 0.
  queue[queued] = batch;
  ++queued;
  return true;
}

// Splits a list into batches of up to 50. With 120 usable indices and `intoActive` set, the first
// 50 go to `active`, and 50 and 20 to the queue. Without it, all three are queued, leaving the
// batch being sent untouched.
void AchievementWriter::BuildBatches(int32_t user, const int32_t* indices, int32_t n, bool intoActive) {
  AchievementBatch batch;
  batch.Clear();
  bool first = true;
  auto flush = [&]() {
    if (first && intoActive) {
      active = batch;
    } else {
      QueueAchievementBatch(batch);
    }
    first = false;
    batch.Clear();
  };
  // A null list ends the loop at once, whatever `n` says.
  for (int32_t k = 0; indices != nullptr && k < n; ++k) {
    const uint32_t id = MapAchievementIndex(uint32_t(indices[k]));
    // Indices outside 0-11 name no achievement: skipped.
    if (id == kUnmappedValue) {
      EngineLog().warn("achievement writer: index {} names no achievement; skipped", indices[k]);
      continue;
    }
    // More than 50 achievements go on in a further batch.
    if (batch.Count() == pd::kBatchPairs) flush();
    // There is room here, as a full batch was flushed just before. Flushing only when a further id
    // arrives means exactly 50 ids make one batch, with no empty second one.
    batch.Append(uint32_t(user), id);
  }
  // Runs unconditionally, so a list without a usable index still yields a batch, with count 0.
  flush();
}

void AchievementWriter::SubmitAchievements(int32_t user, const int32_t* indices, int32_t n) {
  // Outside kIdle, `active` and `overlapped` belong to a batch that is prepared, being sent or
  // just finished, so new work may only join the queue.
  if (state != kIdle) {
    BuildBatches(user, indices, n, false);
    return;
  }
  overlapped = OVERLAPPED{};
  BuildBatches(user, indices, n, true);
  lastUser = user;
  state = kReady;
}

// Requires a non-empty queue, which the caller checks. The first batch is copied out before the
// shift, since `next` refers to the very slot that the shift overwrites.
void AchievementWriter::TakeNextAchievementBatch() {
  active.Clear();
  const AchievementBatch& next = queue[0];
  for (uint32_t i = 0; i < next.Count() && i < pd::kBatchPairs; ++i)
    active.Append(next.UserAt(i), next.IdAt(i));
  // With three batches queued, 1 moves to 0, 2 moves to 1, and slot 2 is left cleared; the order
  // of submission is kept.
  for (int32_t i = 0; i < queued; ++i) {
    queue[i].Clear();
    if (i + 1 < queued) queue[i] = queue[i + 1];
  }
  --queued;
  state = kReady;
}

void AchievementWriter::SendAchievementBatch() {
  uint8_t block[pd::kAchievementBlockBytes];
  StoreBE32(block, active.Count());
  StoreBE32(block + 4, pairsHandle);
  // Any answer other than under way leaves the state at kSend, so the next update sends the same
  // batch again.
  if (XMsgStartIORequest(pd::kUserServiceApp, pd::kMessageAchievementWrite, &overlapped, block,
                         sizeof(block)) == pd::kWriteUnderWay) {
    state = kSending;
  }
}

void AchievementWriter::PollAchievementSend() {
  DWORD transferred = 0;
  // FALSE asks without waiting, so a slow write does not hold up the frame; the state stays
  // kSending until the result is in.
  const DWORD status = XGetOverlappedResult(&overlapped, &transferred, FALSE);
  if (status == pd::kWriteIncomplete) return;
  // A failed write is dropped like a written one, but not silently.
  if (status != ERROR_SUCCESS) {
    EngineLog().warn("achievement writer: a write of {} achievements failed ({})", active.Count(), status);
  }
  state = kFinished;
}

void AchievementWriter::UpdateAchievementWriter() {
  // A batch passes through kReady, kSend, kSending and kFinished, one state per call, so it takes
  // at least four updates before the next can begin.
  switch (state) {
    case kReady:
      state = kSend;
      break;
    case kSend:
      SendAchievementBatch();
      break;
    case kSending:
      PollAchievementSend();
      break;
    case kFinished:
      // Idle is set first because TakeNextAchievementBatch overrides it with kReady when a batch
      // is waiting.
      state = kIdle;
      if (queued != 0) TakeNextAchievementBatch();
      break;
    default:
      break;
  }
}

// A null `ref` only drops the flag and leaves the old bytes in place, so `content` counts only
// while `hasContent` is 1. A `ref` whose word is null sets the flag with zeroed content. The
// descriptor is copied and need not outlive the call.
void AchievementWriter::SetAchievementContentBlock(const uint8_t* const* ref) {
  if (ref == nullptr) {
    hasContent = 0;
    return;
  }
  hasContent = 1;
  if (*ref != nullptr) {
    std::memcpy(content, *ref, sizeof(content));
  } else {
    std::memset(content, 0, sizeof(content));
  }
}
