/*
 * Turns a bout won by the local player into a short list of award codes and passes it on through a
 * replaceable function pointer. FindLocalSlot must run first, because CheckMatchAwards indexes the
 * actor table with the slot it stores and gives up while that is -1. ReportMatchAwards then tests
 * each award's condition against the actors, the game statics and the root slot records, and hands
 * over only a non-empty list.
 */
#include "match/steps/match_awards.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/mode_table.h"
#include "engine/records/root_parts.h"
#include "engine/records/slot_data.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_control.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/bout_result.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/flow_statics.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/match_step_data.h"
#include "match/steps/screen_services_port.h"
#include "online/per_user_online_table.h"

namespace {

int32_t SequenceCode() { return GetGameStatics()->S32(GameStaticsLayout::kNextSequenceCode); }

// Word A or B of player i's root slot record; 0 without one.
int32_t PlayerSlotWord(int32_t player, size_t offset) {
  const SlotData* slot = GetRootSlot(ResolveRecordSlot(player));
  return slot != nullptr ? slot->S32(offset) : 0;
}

struct AwardList {
  int32_t codes[kMaxAwardCodes] = {};
  int32_t count = 0;
  // A code beyond the array's end is dropped silently. One report adds at most six, since the two
  // partner awards exclude each other.
  void Add(int32_t code) {
    if (count < kMaxAwardCodes) codes[count++] = code;
  }
};

}  // namespace

void HandAwardsToProfileManager(int32_t user, const int32_t* codes, int32_t count) {
  ScreenServices().SubmitAwards(user, codes, count);
}
// The codes pointer refers to a local array of ReportMatchAwards, so a replacement must copy what
// it needs before returning.
AwardHandOver gAwardHandOver = &HandAwardsToProfileManager;

void MatchAwardReporter::FindLocalSlot() {
  localSlot = -1;
  if (NetworkMatchWord() != 0) {
    networkMatch = 1;
    const OnlineLobby* table = GetGlobalContextEntry();
    localSlot = table != nullptr ? int32_t(table->localUserSlot) : -1;
    return;
  }
  // Outside a network match only sequence 12 yields a slot; in any other sequence it stays -1 and
  // nothing is reported.
  if (SequenceCode() == kAwardLadderSequence) {
    if (const Actor* first = ActorAt(0)) localSlot = first->tableIndex;
  }
}

void MatchAwardReporter::CheckMatchAwards() {
  const int32_t winner = GetBoutResult().winner;
  if (winner == -1) return;
  // The slot indexes the actor table: 0..8 only.
  if (localSlot < 0) return;
  Actor* actor = ActorAt(localSlot);
  if (actor == nullptr) return;
  if (CallStreamHandler(actor) != GetActiveUser(GetGameRoot())) return;
  if (actor->tableIndex != winner) return;
  ReportMatchAwards(this, actor);
}

int32_t ReportMatchAwards(MatchAwardReporter* reporter, Actor* actor) {
  AwardList list;
  const uint16_t counter = ReadActorCounter(int32_t(kAwardCounter), actor);
  if (SequenceCode() == kAwardLadderSequence) {
    list.Add(kAwardLadderWin);
    const int32_t wordA = PlayerSlotWord(0, kAwardSlotWordA);
    const Actor* partner = ActorAt(1);
    if ((wordA == 0 || wordA == 1) && partner != nullptr) {
      // Integer division drops the last two digits: a code of 11203 gives 112.
      const int32_t number = partner->characterCode / 100;
      if (number == kAwardPartnerCharacterA) list.Add(kAwardSpecialPartnerA);
      if (number == kAwardPartnerCharacterB) list.Add(kAwardSpecialPartnerB);
    }
  }
  if (counter == 0) list.Add(kAwardUntouched);
  if (const Actor* opponent = actor->opponent; opponent != nullptr &&
                                               opponent->stanceWordA == kAwardStanceValue &&
                                               opponent->stanceWordB == kAwardStanceValue)
    list.Add(kAwardStanceBreak);
  if (CurrentRoundIndex == 0) {
    const uint8_t* entry = GetModeEntry(int32_t(GetGameStatics()->U8(0)));
    if (entry != nullptr && LoadBE32(entry + kAwardEntryWordOffset) == kAwardEntryMark)
      list.Add(kAwardFirstRoundFinish);
  }
  const OnlineLobby* table = GetGlobalContextEntry();
  if (reporter->networkMatch != 0 && table != nullptr && table->identityGate == kAwardNetworkState) {
    const int32_t self = reporter->localSlot;
    const int32_t a = PlayerSlotWord(self, kAwardSlotWordB);
    // The other player is slot 1 when the local one is 0, and slot 0 otherwise.
    const int32_t b = PlayerSlotWord(self == 0 ? 1 : 0, kAwardSlotWordB);
    // Doubling in 64 bits keeps a large word from overflowing: with a at 100, b needs at least
    // 200.
    if (int64_t(b) >= 2 * int64_t(a)) list.Add(kAwardNetworkUnderdog);
  }
  // A null hand-over only skips the delivery; the count is still returned.
  if (list.count > 0 && gAwardHandOver != nullptr) {
    const int32_t user = GetActiveUser(GetGameRoot());
    EngineLog().debug(LOGLINE_MATCH_AWARDS({}, {}), user,
                      fmt::join(list.codes, list.codes + list.count, " "));
    gAwardHandOver(user, list.codes, list.count);
  }
  return list.count;
}
