/*
 * Owns the game state's parts and guards access to them by a readiness flag. Construction makes
 * the parts and sets the global; Run then waits until both the slot catalogue and the module are
 * loaded, and from that point the ready-only functions act. Two participant slots pair an id with
 * data saved under the same slot index in the block, the drawing module and the state module.
 * After a change of records the module's entries are refreshed first and their keys assigned next.
 */
#include "match/state/game_state_singleton.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/slots/slot_catalogue.h"
#include "match/state/participant_state_block.h"
#include "match/state/state_director.h"
#include "match/state/state_module.h"
#include "render/appearance/appearance_snapshot.h"

GameStateSingleton* gGameStateSingleton = nullptr;

namespace {

GameStateSingleton* ReadySingleton() {
  GameStateSingleton* s = gGameStateSingleton;
  return s && s->Ready ? s : nullptr;
}

// The drawing side reads the current state record through
// gCurrentStateRecord (render may not call up into the game state): it is
// kept equal to GetCurrentStateModule whenever the global or the readiness
// changes.
void PublishCurrentStateRecord() {
  gCurrentStateRecord.store(GetCurrentStateModule(), std::memory_order_release);
}

}  // namespace

GameStateSingleton::GameStateSingleton(uint32_t partArgument, uint32_t withoutParts)
    : FrameHandler(kGameStateFrameGroup, 1), WithoutParts(withoutParts) {
  CreateGameStateParts(this, partArgument);
  gGameStateSingleton = this;
  // Ready is still 0, so this publishes null and withdraws any record of an earlier singleton.
  PublishCurrentStateRecord();
  if (WithoutParts == 0 && StateModule) CreateStateModuleEntries(StateModule);
  ParticipantIds[0] = ParticipantIds[1] = -1;
}

GameStateSingleton::~GameStateSingleton() {
  // A later singleton may have taken the global over; then it and the published record are left
  // alone. Otherwise the drawing side loses the record before the module is deleted below.
  if (gGameStateSingleton == this) {
    gGameStateSingleton = nullptr;
    PublishCurrentStateRecord();
  }
  if (StateRecordBlock) {
    StateRecordBlock->~ParticipantStateBlock();
    HeapFree(StateRecordBlock, kAllocObject);
  }
  StateRecordBlock = nullptr;
  // The director first: it waits for a build that is running, and the build
  // reads the module.
  if (StateDirector) DeleteStateDirector(StateDirector, 1);
  StateDirector = nullptr;
  if (StateModule) DeleteStateModule(StateModule, 1);
  StateModule = nullptr;
  if (StateDrawModule) DeleteAppearanceSnapshotHandler(StateDrawModule, 1);
  StateDrawModule = nullptr;
}

void GameStateSingleton::Run() { GameStateSingletonRun(this); }

GameStateSingleton* ConstructStateHandler(void* memory, uint32_t partArgument, uint32_t withoutParts) {
  return memory ? new (memory) GameStateSingleton(partArgument, withoutParts) : nullptr;
}

void CreateGameStateParts(GameStateSingleton* s, uint32_t partArgument) {
  if (!s || s->WithoutParts != 0) return;
  s->StateRecordBlock =
      ConstructParticipantStateBlock(NewObjectBlock(uint32_t(sizeof(ParticipantStateBlock))));
  s->StateDirector = ConstructStateDirector(NewObjectBlock(uint32_t(sizeof(StateDirector))));
  s->StateModule = ConstructStateModule(NewObjectBlock(uint32_t(sizeof(StateModule))), 0, partArgument);
  if (void* memory = NewObjectBlock(uint32_t(sizeof(AppearanceSnapshotHandler))))
    s->StateDrawModule = new (memory) AppearanceSnapshotHandler(LastHeapIndex(), LastHeapIndex());
}

void DestroyGameStateSingleton(GameStateSingleton* s) {
  if (s) s->~GameStateSingleton();
}

GameStateSingleton* DeleteGameStateSingleton(GameStateSingleton* s, uint32_t flags) {
  return DeleteHeapObject(s, flags);
}

void GameStateSingletonRun(GameStateSingleton* s) {
  // Ready is set once and not taken back here; a singleton without parts does not get that far.
  if (!s || s->WithoutParts != 0 || s->Ready == 1) return;
  if (gSlotCatalogue && gSlotCatalogue->Loaded != 0 && s->StateModule && s->StateModule->Loaded != 0) {
    s->Ready = 1;
    // Published only for the singleton the global names, since GetCurrentStateModule reads through
    // the global.
    if (gGameStateSingleton == s) PublishCurrentStateRecord();
  }
}

GameStateSingleton* CreateGameStateSingleton() {
  void* memory = AllocHeapBlock(uint32_t(sizeof(GameStateSingleton)), kAllocObject);
  return ConstructStateHandler(memory, 1, 0);
}

uint32_t IsGameStateReady() { return gGameStateSingleton ? gGameStateSingleton->Ready : 0; }

SlotCatalogue* GetStateGlobalA() { return ReadySingleton() ? gSlotCatalogue : nullptr; }

ParticipantStateBlock* GetParticipantStateBlock() {
  return gGameStateSingleton ? gGameStateSingleton->StateRecordBlock : nullptr;
}

StateDirector* GetCurrentStateDirector() {
  GameStateSingleton* s = ReadySingleton();
  return s ? s->StateDirector : nullptr;
}

StateModule* GetCurrentStateModule() {
  GameStateSingleton* s = ReadySingleton();
  return s ? s->StateModule : nullptr;
}

// A free slot holds -1, so asking for -1 answers 1 while one is free.
int32_t IsParticipantId(int32_t id) {
  GameStateSingleton* s = ReadySingleton();
  return s && (s->ParticipantIds[0] == id || s->ParticipantIds[1] == id) ? 1 : 0;
}

void StateFallbackScan() {
  if (gGameStateSingleton == nullptr) return;
  gGameStateSingleton->Fallback = StateFallbackRecord{};
}

// An id that already has a slot saves over it again. With ids {7, -1}, adding 9 takes slot 1 and
// adding 7 repeats the save in slot 0; with {7, 9}, adding 4 does nothing.
void AddParticipant(int32_t id) {
  GameStateSingleton* s = ReadySingleton();
  if (!s) return;
  int32_t slot = -1;
  // The id itself is looked for first, so that adding it twice does not take both slots.
  for (int32_t i = 0; i < 2 && slot < 0; ++i)
    if (s->ParticipantIds[i] == id) slot = i;
  if (slot < 0) {
    for (int32_t i = 0; i < 2 && slot < 0; ++i)
      if (s->ParticipantIds[i] == -1) slot = i;
    if (slot < 0) return;
    s->ParticipantIds[slot] = id;
  }
  // All three saves use one slot index; RemoveParticipant restores from the same index.
  SaveParticipant(s->StateRecordBlock, slot);
  SaveAppearanceSnapshot(s->StateDrawModule, slot);
  SaveSelectedEntry(s->StateModule, slot);
}

void RemoveParticipant(int32_t id, uint32_t restart) {
  GameStateSingleton* s = ReadySingleton();
  // -1 marks a free slot and would match one, restoring data for nobody.
  if (!s || id == -1) return;
  int32_t slot = -1;
  for (int32_t i = 0; i < 2 && slot < 0; ++i)
    if (s->ParticipantIds[i] == id) slot = i;
  if (slot < 0) return;
  s->ParticipantIds[slot] = -1;
  RestoreParticipant(s->StateRecordBlock, slot, restart);
  RestoreAppearanceSnapshot(s->StateDrawModule, slot);
  RestoreSelectedEntry(s->StateModule, slot);
  // The entries are brought up to date only after all three restores.
  RefreshStateModuleEntries(s->StateModule);
  AssignEntryKeys(s->StateModule);
}

// Gives the slot back without restoring what was saved, unlike RemoveParticipant. Id 2 is not
// released this way and keeps its slot.
void ReleaseParticipantId(int32_t id) {
  GameStateSingleton* s = ReadySingleton();
  if (!s || id == 2) return;
  for (int32_t i = 0; i < 2; ++i)
    if (s->ParticipantIds[i] == id) {
      s->ParticipantIds[i] = -1;
      return;
    }
}

void ClearParticipantIds() {
  GameStateSingleton* s = ReadySingleton();
  if (!s) return;
  s->ParticipantIds[0] = s->ParticipantIds[1] = -1;
}

void StateModuleStep(int32_t selection, int32_t mode, uint32_t restart) {
  GameStateSingleton* s = ReadySingleton();
  if (!s) return;
  // The used entries are reset before the block changes, and the entries are refreshed once
  // participant 0 has been loaded from it.
  ResetUsedEntries(s->StateModule);
  ResetParticipantStateBlock(s->StateRecordBlock, selection, mode);
  LoadParticipantFromState(s->StateRecordBlock, 0);
  RefreshStateModuleEntries(s->StateModule);
  AssignEntryKeys(s->StateModule);
  if (restart != 0) RestartModuleLoad(s->StateModule);
}

void LoadStateRecord21IntoState(const uint8_t* profile, uint8_t* record, int32_t value, int32_t index) {
  GameStateSingleton* s = ReadySingleton();
  if (!s) return;
  ResetUsedEntries(s->StateModule);
  // The profile goes into the record before the block adopts it; a null record has nowhere to take
  // it.
  if (record) CopyProfileIntoTable(profile, record + PlayerStateRecordLayout::kExpandedRecord);
  AdoptStateRecord(s->StateRecordBlock, record, value);
  LoadParticipantFromState(s->StateRecordBlock, index);
  RefreshStateModuleEntries(s->StateModule);
  AssignEntryKeys(s->StateModule);
  RestartModuleLoad(s->StateModule);
  // Makes the next SwapDirectorSlots reset the motion instead of carrying the old actor's on.
  if (s->StateDirector) s->StateDirector->ForceInitialMotion = 1;
}

int32_t IsGameStateSettled() {
  GameStateSingleton* s = ReadySingleton();
  if (!s) return 0;
  // A missing module or director does not hold the answer back; only work under way does.
  if (s->StateModule && s->StateModule->Loading.load() != 0) return 0;
  if (s->StateDirector && s->StateDirector->BuildComplete.load() == 0) return 0;
  if (IsAppearanceSnapshotStatusOne(s->StateDrawModule) != 0) return 0;
  return 1;
}
