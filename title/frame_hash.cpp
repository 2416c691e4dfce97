#include "title/frame_hash.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/core/sequence.h"
#include "engine/random.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_image.h"
#include "engine/storage/storage_manager.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/condition/task_chp.h"
#include "online/frontend/online_match_machines.h"
#include "online/frontend/online_match_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "runtime/xapi/xtest_state.h"
#include "screens/ingame/in_game_flow_task.h"

namespace {

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001B3ull;

class StateHash {
 public:
  void Byte(uint8_t b) { value_ = (value_ ^ b) * kFnvPrime; }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(uint8_t(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void F32(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof(bits));
    U32(bits);
  }
  void Vector(const Vector4& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
    F32(v.w);
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = kFnvOffset;
};

void HashGenerator(StateHash& h, const MersenneTwister& mt) {
  for (uint32_t word : mt.state) h.U32(word);
  h.I32(mt.index);
}

void HashCondition(StateHash& h, const TaskCHP* chp) {
  h.U32(chp != nullptr ? 1 : 0);
  if (chp == nullptr) return;
  h.F32(chp->totalCurrent);
  h.F32(chp->totalCeiling);
  h.F32(chp->totalMaximum);
  h.F32(chp->gauge);
  h.F32(chp->gaugeMax);
  h.U32(chp->exhausted);
  for (const ChpPart& part : chp->parts) {
    h.F32(part.current);
    h.F32(part.maximum);
  }
}

void HashActor(StateHash& h, Actor* actor) {
  h.U32(actor != nullptr ? 1 : 0);
  if (actor == nullptr) return;
  h.Vector(actor->orientation);
  h.Vector(actor->position);
  h.I32(actor->actionId.load());
  h.I32(actor->actionSubState.load());
  h.I32(actor->actionParam.load());
  HashCondition(h, static_cast<const TaskCHP*>(actor->taskLinks[kTaskLinkCHP]));
}

// The front end's kept state: the record store as a save carries it (the
// player records with their names and counters, the inventory, the state
// records), the statics with the settings, the side block, and the save's
// state at the storage manager (its device and last answer).
void HashKeptState(StateHash& h) {
  static std::array<uint8_t, RecordStoreSectionLayout::kSize> section{};
  const bool store = GetPlayerRecord(0) != nullptr;
  h.U32(store ? 1 : 0);
  if (store) {
    CopyRecordStoreToSection(section.data());
    for (uint8_t b : section) h.Byte(b);
  }
  const uint8_t* statics = GetRecordStoreStatics();
  h.U32(statics != nullptr ? 1 : 0);
  for (size_t i = 0; statics != nullptr && i < RecordStaticsLayout::kSize; ++i) h.Byte(statics[i]);
  const uint8_t* side = gRecordStoreSideBlock;
  h.U32(side != nullptr ? 1 : 0);
  for (size_t i = 0; side != nullptr && i < kRecordStoreSideBlockBytes; ++i) h.Byte(side[i]);
  const StorageManager* storage = gStorageManager;
  h.U32(storage != nullptr ? 1 : 0);
  if (storage != nullptr) {
    h.U32(storage->deviceId);
    h.U32(storage->status.load());
  }
}

}  // namespace

uint64_t FrameStateHash() {
  StateHash h;
  h.I32(NoCurrentSequence() == 0 ? CurrentSequenceId() : -1);
  HashGenerator(h, MainRandom);
  // Not the secondary generator: only the effects draw from it, on the
  // render workers in whatever order they run; no frame state follows it.
  h.Byte(RandomByteIndex.load());
  for (int32_t k = 0; k < kActorTableSize; ++k) HashActor(h, GetActorTableEntry(k));
  h.I32(CurrentRoundIndex);
  h.U32(MatchClockFrames);
  for (int32_t k : {kFirstFighter, kSecondFighter}) {
    Actor* fighter = GetActorTableEntry(k);
    const TaskJdgP* card = fighter != nullptr ? GetTaskJdgP(fighter->auxTaskList) : nullptr;
    h.U32(card != nullptr ? 1 : 0);
    if (card == nullptr) continue;
    for (const JudgeRoundRecord& round : card->rounds) {
      for (int32_t count : round.classCount) h.I32(count);
      h.I32(round.roundPoints);
    }
  }
  // While an online match runs, its frames are the state both consoles
  // share: each console's own saves are not (after a first match the
  // winner's counters differ from the loser's).
  if (!SharedMatchClock().has_value()) HashKeptState(h);
  return h.Value();
}

std::string_view CurrentSequenceName() {
  const SequenceTracker* tracker = SequenceTrackerRef;
  if (tracker == nullptr || tracker->current == nullptr) return {};
  const char* name = tracker->current->name;
  return std::string_view(name, strnlen(name, kSequenceNameBytes));
}

std::optional<uint32_t> SharedMatchClock() {
  const OnlineMatchSession* session = gOnlineMatchSession;
  if (session == nullptr || session->state != kMatchRunning || session->sceneStarted == 0)
    return std::nullopt;
  return uint32_t(session->clock);
}

bool OnlineMatchHoldsFrame() {
  // As the match's frame gate reads the session: held while it runs with
  // its exchange paused, from the second frame after the scene started.
  const OnlineMatchSession* session = gOnlineMatchSession;
  return session != nullptr && session->state >= kMatchRunning && session->startFrames >= 2 &&
         session->paused != 0;
}

void RecordFrameHash(uint64_t frame) {
  if (zorn::xapi::StateRecordsWanted()) {
    // The sequence a frame ends in, once each time it changes.
    static std::string last;
    const std::string_view name = CurrentSequenceName();
    if (frame == 0 || name != last) {
      last = std::string(name);
      zorn::xapi::StateRecord(zorn::xapi::state_record::kSequence).Add("name", name);
    }
  }
  if (!zorn::xapi::FrameHashWanted()) return;
  zorn::xapi::WriteFrameHash(frame, CurrentSequenceName(), FrameStateHash(), SharedMatchClock());
}
