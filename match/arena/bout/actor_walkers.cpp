/*
 * Walks the actor table in separate full passes and writes the sides, switches, flags and
 * opponents the actors start a bout with. A pass covers the whole table before the next one
 * begins, so a later pass may read what an earlier one wrote on any actor. Switches are kept in
 * two records, baseParams and currentParams, and a change has to reach both. The opponent search
 * compares sides and tests passive flags, so these must be set first.
 */
#include "match/arena/bout/actor_walkers.h"

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/slot_data.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_cope.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/bout_ports.h"
#include "match/arena/bout/task_ynav.h"
#include "match/camera/ring_camera.h"
#include "match/collision/task_refl.h"
#include "match/fighter/action_request.h"
#include "match/task_tags.h"
#include "match/ynav_manager.h"

namespace {

template <typename Visit>
void ForEachActor(Visit visit) {
  for (int32_t k = 0; k < kActorTableSize; ++k)
    if (Actor* actor = GetActorTableEntry(k)) visit(actor);
}

// The actor's entry of the game root's slot table, the root slot its set-up
// entry named (an index outside 0..32, -1 before any assignment included,
// reads entry 0); null without a game root.
const SlotData* SlotEntryOf(const Actor* actor) {
  if (gGameRoot == nullptr) return nullptr;
  return GetRootSlot(ClampSlotTableIndex(actor->rootSlot));
}

// Without an entry the side is 0. The byte is read as signed, so a stored -1 survives the unsigned
// side field and is -1 again where SearchOpponent casts it back.
int32_t SideOf(const SlotData* entry) { return entry != nullptr ? entry->S8(SlotDataLayout::kSide) : 0; }

void SetSwitch(Actor::ActorParamRecord& record, int32_t field, uint32_t value) {
  record.fields[field] = value;
}

}  // namespace

void SetupActorPlacement() {
  ForEachActor([](Actor* a) {
    // Actors in these modes keep their switch C and active flag, so a mode-6 actor keeps the C of
    // 0 that ActorPlacementRun gave it.
    if (a->mode == 3 || a->mode == 6 || a->mode == 7) return;
    SetSwitch(a->currentParams, kSwitchC, 1);
    SetSwitch(a->baseParams, kSwitchC, 1);
    a->activeFlag = 1;
    ScaleTimeForRefreshRate(a, 0);
  });
  // Parking comes second because it undoes the 1s the first pass has just written. It does not
  // look at the mode, so an actor in mode 3, 6 or 7 can be parked too.
  ForEachActor([](Actor* a) {
    const SlotData* entry = SlotEntryOf(a);
    if (entry == nullptr || entry->U32(SlotDataLayout::kVariantCode) != kParkCode) return;
    a->placementWord = 0;
    a->directorWord = 0;
    for (int32_t field : {kSwitchF, kSwitchA, kSwitchC}) {
      SetSwitch(a->currentParams, field, 0);
      SetSwitch(a->baseParams, field, 0);
    }
    a->activeFlag = 0;
    a->passiveFlagB = 1;
    a->passiveFlag = 1;
  });
}

// Each candidate is stored before its passive flag is tested, so a passive one stands until a
// later one replaces it. With other-side actors in slots 7 (passive), 4 (not passive) and 2, the
// opponent is first 7, then 4, and slot 2 is not reached.
void SearchOpponent(Actor* actor) {
  for (int32_t k = kActorTableSize - 1; k >= 0; --k) {
    Actor* candidate = GetActorTableEntry(k);
    if (candidate == nullptr || int32_t(candidate->side) == int32_t(actor->side)) continue;
    actor->opponent = candidate;
    actor->opponentSlot = candidate->tableIndex;
    if (candidate->passiveFlag == 0) return;
  }
}

// Turns switches on for every actor and takes the passive flag from the mode, which overwrites
// part of what parking set. An actor parked before this run has to be parked again after it, as
// ResetArenaScene does with its second SetupActorPlacement call.
void ActorPlacementRun() {
  ForEachActor([](Actor* a) {
    a->resetFloat = kPlacementResetFloat;
    a->side = uint32_t(SideOf(SlotEntryOf(a)));
  });
  ForEachActor([](Actor* a) {
    for (int32_t field : {kSwitchA, kSwitchC, kSwitchF}) {
      SetSwitch(a->baseParams, field, 1);
      SetSwitch(a->currentParams, field, 1);
    }
    const SlotData* entry = SlotEntryOf(a);
    a->sideKindFlag = entry != nullptr && entry->U8(SlotDataLayout::kNoPosition) == 0 ? 1 : 0;
    a->passiveFlag = a->mode > 0 ? 1 : 0;
    if (a->presetFlag == 0) a->presetFloat = kPresetFloatDefault;
  });
  ForEachActor([](Actor* a) { SearchOpponent(a); });
  ForEachActor([](Actor* a) {
    RebuildYNav(a);
    SearchOpponent(a);
    if (a->mode != 6) return;
    a->passiveFlag = 1;
    SetSwitch(a->baseParams, kSwitchB, 1);
    SetSwitch(a->baseParams, kSwitchD, 1);
    SetSwitch(a->baseParams, kSwitchE, 1);
    SetSwitch(a->baseParams, kSwitchC, 0);
    // The whole record is copied, so current values other than the switches set here are replaced
    // by the base ones as well.
    a->currentParams = a->baseParams;
  });
  ForEachActor([](const Actor* a) {
    EngineLog().debug(LOGLINE_BOUT_FACES({}, {}, {}), a->tableIndex, int32_t(a->side),
                      a->opponent != nullptr ? a->opponent->tableIndex : -1);
  });
}

void ClearActorPlacementFlags() {
  ForEachActor([](Actor* a) {
    if (a->mode == 4) return;
    SetSwitch(a->currentParams, kSwitchC, 0);
    SetSwitch(a->baseParams, kSwitchC, 0);
    a->activeFlag = 0;
  });
}

void RefreshActorSides() {
  ForEachActor([](Actor* a) { a->side = uint32_t(SideOf(SlotEntryOf(a))); });
}

void SetCopeValueForAllActors(uint32_t value) {
  ForEachActor([value](Actor* a) {
    TaskBase* member = FindTaskByTag(a->auxTaskList, kTagCOPE);
    if (member != nullptr && member->payload != nullptr)
      static_cast<TaskCOPE*>(member->payload)->copeValue = value;
  });
}

void FindActorsRefl() {
  ForEachActor([](Actor* a) {
    TaskBase* member = FindTaskByTag(&a->taskRoot, kTagREFL);
    if (member == nullptr || member->payload == nullptr) return;
    auto* refl = static_cast<TaskREFL*>(member->payload);
    refl->Restart();
    // Set after the restart, so the flag ends at 1 whatever the restart leaves in it.
    refl->active = 1;
  });
}

void ClearActorBoutWords() {
  for (int32_t slot = 0; slot < kActorTableSize; ++slot) {
    Actor* a = GetActorTableEntry(slot);
    if (a == nullptr || a->roleCode == 4) continue;
    a->boutRecordWords[0] = 0;
    a->boutRecordWords[1] = 0;
    a->roundEndWord = 0;
  }
}

void CallWithGlobalA() {
  if (gBoutPorts.arenaManagerStep != nullptr) gBoutPorts.arenaManagerStep(0, 1);
}

void NotifyRingListElement() {
  // The query runs twice, as the ring code has it: the second answer is the
  // element told.
  if (RingListQuery() == nullptr) return;
  if (RingCamera* camera = RingListQuery()) camera->PlaceNow();
}
