// The profile handler's two services that talk to the console's user
// service: the presence setter (what each local user is doing, as a small
// value the console shows to friends) and the achievement writer (batches
// of awarded achievements written one at a time, the rest queued).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/xapi/xapi_types.h"
#include "screens/profile/profile_data.h"

class ProfileServiceBase {
 public:
  explicit ProfileServiceBase(int32_t count) : count(count) {}
  virtual ~ProfileServiceBase() = default;
  ProfileServiceBase(const ProfileServiceBase&) = delete;
  ProfileServiceBase& operator=(const ProfileServiceBase&) = delete;

  int32_t count;  // presence values or achievement kinds
};

class PresenceSetter : public ProfileServiceBase {
 public:
  // PresenceSetterInit: sends value 4 for users 0 to 3 in turn.
  explicit PresenceSetter(int32_t count);
  ~PresenceSetter() override = default;

  // MapPresenceValue(value) for the game root's active user, 4 for any
  // other user; the request's status (0 = sent).
  virtual uint32_t SetActiveUserPresence(int32_t user, uint32_t value);
  // MapPresenceValue(value) for the user; the request's status.
  virtual uint32_t SetUserPresence(int32_t user, uint32_t value);
  // Value 4 for the user, nothing for the active user.
  virtual void ResetUserPresence(int32_t user);
};

PresenceSetter* CreatePresenceSetter(int32_t count);

// A batch of (user, achievement id) pairs, as the system reads it: 50 pairs
// of two big-endian words, then the count word.
struct AchievementBatch {
  uint8_t bytes[profile_data::kBatchBytes];
  uint32_t Count() const;
  void Clear();
  // Appends a pair; false when the batch is full.
  bool Append(uint32_t user, uint32_t id);
  uint32_t UserAt(size_t i) const;
  uint32_t IdAt(size_t i) const;
};
static_assert(sizeof(AchievementBatch) == profile_data::kBatchBytes);

class AchievementWriter : public ProfileServiceBase {
 public:
  // AchievementWriterInit: everything cleared, state 0.
  explicit AchievementWriter(int32_t count);
  // Cancels a write still under way, so the system writes nothing into the
  // freed record.
  ~AchievementWriter() override;

  virtual void SubmitAchievements(int32_t user, const int32_t* indices, int32_t n);
  virtual void UpdateAchievementWriter();
  // ref: null, or a record whose one word refers to a 308-byte descriptor.
  virtual void SetAchievementContentBlock(const uint8_t* const* ref);

  // States of the writer.
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kReady = 1;
  static constexpr int32_t kSend = 3;
  static constexpr int32_t kSending = 4;
  static constexpr int32_t kFinished = 5;

  AchievementBatch active;
  OVERLAPPED overlapped;
  uint8_t content[profile_data::kContentBytes];
  int32_t hasContent = 0;
  int32_t state = kIdle;
  int32_t lastUser = 0;
  AchievementBatch queue[profile_data::kBatchQueue];
  int32_t queued = 0;
  // The handle the write block carries for the active batch's pairs.
  uint32_t pairsHandle = 0;

 private:
  // Builds batches from the list into `active` (when `intoActive`) and the
  // queue: split at the batch size, bad indices skipped, dropped when the
  // queue is full.
  void BuildBatches(int32_t user, const int32_t* indices, int32_t n, bool intoActive);
  bool QueueAchievementBatch(const AchievementBatch& batch);
  void TakeNextAchievementBatch();
  void SendAchievementBatch();
  void PollAchievementSend();
};

AchievementWriter* CreateAchievementWriter(int32_t count);
