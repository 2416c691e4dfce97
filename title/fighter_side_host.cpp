#include "title/fighter_side_host.h"

#include "base/blob.h"
#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "engine/records/id_queries.h"
#include "engine/records/id_records.h"
#include "engine/slots/category_ids.h"
#include "match/actor_system.h"
#include "match/actors/actor.h"
#include "match/actors/actor_runs.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/display_record.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/fighter/action_request.h"
#include "match/match_scene_data.h"
#include "match/motion/actor_lookups.h"
#include "match/scene_load_director.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/fighters/front_end_fighter_data.h"

namespace {

// The actor's own default motion id is its 'CPRO' entry 50.
constexpr int32_t kDefaultMotionEntry = 50;
// A fighter's boot entries sit on heaps 17/18 (short entry) and 29/30
// (actor entry), one per side.
constexpr uint32_t kShortEntryHeap = 17;
constexpr uint32_t kActorEntryHeap = 29;
// A record's two profile words that give a fighter's scales (u16 at 24 and
// 26 of its profile).
constexpr size_t kProfileWordA = 24;
constexpr size_t kProfileWordB = 26;

Actor* SideActor(int32_t side) {
  return gActorSlotManager != nullptr ? GetSlotStateEntry(gActorSlotManager, uint32_t(side)) : nullptr;
}

void SetDisplayWords(Actor* actor, uint32_t a, uint32_t b, bool g) {
  for (ActorStatusRecord* record : {&actor->statusRecord, &actor->savedStatusRecord}) {
    StoreWordAt(record, a);
    SetBodyPresent(record, b);
    if (g) StoreWordAtG(record, a);
  }
}

// The boot registry is the scene load director the boot makes: its slot
// load states, its second word table (the deferred builds) and its loads.
SceneLoadDirector* Registry() { return gSceneLoadDirector; }

// The cue service holds no sounds of a side of its own: it answers for a
// side once the registry has the side's data in use.
int32_t SideCueAnswer(int32_t side) { return IsSlotReady(side); }

// The side steps over what the game has of the boot's subsystems: the boot
// registry, the actor slot manager, the boot entry tables and the fighters'
// motion requests. Without the registry its queries answer "not yet" (0),
// so a requested side waits in its first state.
class BootFighterSideHost final : public FighterSideHost {
 public:
  // A slot the registry still counts as loading, whose figure load is over
  // without leaving its data in use (an item set's screens took the data
  // record back when they closed), has nothing more to wait for: it is
  // settled, so the side can ask for its fighter again.
  int32_t IsBootSlotSettled(int32_t side) override {
    if (Registry() == nullptr) return 0;
    if (IsSlotIdle(side) != 0) return 1;
    return gFigureResourceTable != nullptr && GetSlotState(side) == kSlotLoading &&
                   IsFigureLoadPending(gFigureResourceTable, side) == 0 && IsSlotReady(side) == 0
               ? 1
               : 0;
  }
  int32_t GetRegistrySideState(int32_t side) override {
    return Registry() != nullptr ? GetSlotState(side) : 0;
  }
  int32_t PickEntryFe5c(int32_t side) override {
    if (Registry() == nullptr) return 0;
    const ShortParamRecord* shortEntry = FindShortParamRecord(ActorSetupTable, side);
    if (CueBusyWord(side) != 0 || shortEntry == nullptr || shortEntry->codeWord == scene_data::kNoFigureId)
      return 1;
    return SideCueAnswer(side);
  }
  int32_t GetSlotWordA(int32_t side) override {
    return Registry() != nullptr ? ::GetSlotWordA(Registry(), side) : 0;
  }
  int32_t CheckRegistrySide(int32_t side) override { return Registry() != nullptr ? FinishSlot(side) : 0; }
  int32_t AreActorSlotsReady() override {
    return gActorSlotManager != nullptr ? ::AreActorSlotsReady(gActorSlotManager) : 0;
  }
  int32_t IsReleasePending(int32_t side) override {
    return gActorSlotManager != nullptr && side >= 0 && uint32_t(side) < kActorSlots
               ? (gActorSlotManager->releasedPending[side] != 0 ? 1 : 0)
               : 0;
  }
  int32_t CueBusyWord(int32_t) override { return 0; }
  // The front end's figure loads the registry starts do not finish yet (the
  // slots stay loading), so nothing waits for a side's fighter to be loaded.
  int32_t LoadsFighters() override { return 0; }

  // The side's two boot entries name its participant by its entry offset,
  // and the registry starts loading them.
  void SpawnSide(int32_t side, const SideIdRef& ref) override {
    const int32_t offset = CategoryEntryOffset(ref.participantId, ref.entryArgument, 1);
    const uint8_t participant = uint8_t(ref.participantWord & 0xFF);
    if (ShortParamRecord* shortEntry = FindShortParamRecord(ActorSetupTable, side)) {
      InitParamRecordShort(shortEntry);
      shortEntry->participant = participant;
      shortEntry->slot = uint8_t(side);
      if (ref.onlineWord == 0 && gActorRecordTableHolder != nullptr) {
        BuildEntryA(gActorRecordTableHolder, side, ref.participantId, nullptr);
        shortEntry->matchRecord = GetEntryC(gActorRecordTableHolder, side);
      }
      shortEntry->codeWord = uint32_t(offset);
      shortEntry->heapWord = kShortEntryHeap + uint32_t(side);
    }
    if (ParamRecord* entry = FindParamRecord(ActorSetupTable, side)) {
      InitParamRecord(entry);
      if (const uint8_t* profile = LookupIdRecord(ref.participantId)) {
        entry->floatA = float(LoadBE16(profile + kProfileWordA)) * fighter_data::kSideEntryScale;
        entry->floatB = float(LoadBE16(profile + kProfileWordB)) * fighter_data::kSideEntryScale;
      }
      entry->index = uint8_t(side);
      entry->rootSlotId = int8_t(side);
      entry->id = uint32_t(offset);
      entry->heapIndex = kActorEntryHeap + uint32_t(side);
      entry->participant = participant;
      // The side's fighter is the one the match takes over: it is built with
      // its parameter task (its action-id table), as the match's are.
      entry->taskVariant = 1;
      const Vector4 point{fighter_data::kDefaultPoint[0], fighter_data::kDefaultPoint[1],
                          fighter_data::kDefaultPoint[2], fighter_data::kPointW};
      entry->placementA = point;
      entry->placementB = point;
    }
    const GameRootPart* part = GetGameRoot() != nullptr ? GetGameRootPart() : nullptr;
    ScanEntries80B(Registry(), side, part != nullptr && part->sharedFrameMode != 0 ? 1 : 0);
  }
  // The side's actor is built from its entries; the registry's load of the
  // side is through once its data are in use.
  void BeginLoad(int32_t side) override {
    ApplySlotParamRecord(Registry(), side, 1, 1);
    if (Registry() != nullptr && IsSlotReady(side) != 0) FinishSlot(side);
  }
  void Attach(int32_t side) override {
    if (gActorSlotManager == nullptr) return;
    SlotManagerAssignActor(uint32_t(side), 1, 0);
    SlotManagerWalkDrtrSubm(uint32_t(side), 1);
    Actor* actor = SideActor(side);
    if (actor == nullptr) return;
    SetDisplayWords(actor, 1, 0, false);
    // The front end draws the side's fighter in its own draw groups.
    MoveActorDrawGroups(actor);
    movedActor_[side & 1] = actor;
  }
  void Enable(int32_t side) override {
    if (Actor* actor = SideActor(side)) {
      SetBodyPresent(&actor->statusRecord, 1);
      SetBodyPresent(&actor->savedStatusRecord, 1);
    }
  }
  void Detach(int32_t side) override {
    if (SideActor(side) == nullptr) return;
    SlotManagerAssignActor(uint32_t(side), 0, 0);
    SlotManagerWalkDrtrSubm(uint32_t(side), 0);
    SetDisplayWords(SideActor(side), 0, 0, false);
  }
  void ReleaseSlot(int32_t side) override {
    movedActor_[side & 1] = nullptr;
    if (gActorSlotManager != nullptr) ReleaseActorSlot(gActorSlotManager, uint32_t(side));
  }
  void ResetParams(int32_t side) override {
    if (ShortParamRecord* shortEntry = FindShortParamRecord(ActorSetupTable, side))
      InitParamRecordShort(shortEntry);
  }
  int32_t ActorDefaultMotion(int32_t side) override {
    const Actor* actor = SideActor(side);
    return actor != nullptr ? GetCproHalfword(actor, kDefaultMotionEntry) : -1;
  }
  int32_t SubmitMotion(int32_t side, int32_t motionId, int32_t argB, int32_t argC) override {
    Actor* actor = SideActor(side);
    if (actor == nullptr) return 0;
    RequestLMoGMotion(actor, uint32_t(motionId), argB, argC, ActionNotify::kNotify,
                      fighter_data::kSideEntryScale);
    return 1;
  }
  void ShowAgain(int32_t side) override {
    if (Actor* actor = SideActor(side)) SetDisplayWords(actor, 1, 1, true);
  }
  void RestoreSide(int32_t side, int32_t) override {
    Actor* actor = SideActor(side);
    if (actor == nullptr) return;
    // Only an actor the attach moved has groups of its own kept to go back to.
    if (movedActor_[side & 1] == actor) RestoreActorDrawGroups(actor);
    movedActor_[side & 1] = nullptr;
    SetDisplayWords(actor, 0, 0, true);
  }
  // The actor's first appearance block is its first placement vector in
  // memory order (PlacementB), the second its next (PlacementA).
  int32_t SetAppearance(int32_t side, const float* first, const float (&second)[4]) override {
    Actor* actor = SideActor(side);
    if (actor == nullptr) return 0;
    if (first != nullptr) {
      actor->PlacementB.x = first[0];
      actor->PlacementB.y = first[1];
      actor->PlacementB.z = first[2];
    }
    actor->PlacementA = Vector4{second[0], second[1], second[2], second[3]};
    return 1;
  }
  void ShowFirst() override {
    if (Actor* actor = SideActor(0)) SetDisplayWords(actor, 1, 1, true);
  }

 private:
  // The actor each side's attach moved into the front end's draw groups.
  Actor* movedActor_[2] = {};
};

BootFighterSideHost gBootFighterSideHost;
bool gKeyedRecordQueryInstalled = false;

// The keyed record service has no provider: offline, it holds no record,
// so every key answers "no record".
int32_t NoKeyedRecord(int32_t) { return 0; }

}  // namespace

void InstallFighterSideHost() {
  SetFighterSideHost(&gBootFighterSideHost);
  SetKeyedRecordQuery(&NoKeyedRecord);
  gKeyedRecordQueryInstalled = true;
}

void RemoveFighterSideHost() {
  SetKeyedRecordQuery(nullptr);
  gKeyedRecordQueryInstalled = false;
  SetFighterSideHost(nullptr);
}

bool FighterSideHostInstalled() { return GetFighterSideHost() == &gBootFighterSideHost; }

bool KeyedRecordQueryInstalled() { return gKeyedRecordQueryInstalled; }
