/*
 * Turns state codes into changes of the game's sound: mute flags, music, stream, cue slots, event
 * cues and bank cues. SetCueState is the way in; it stores the code, lets CueRunHandler apply the
 * effects of codes 5 to 81, then releases the sound system's loaded slots unless the code or the
 * phase keeps them. The players hang off the service and may be absent, so the handlers test each
 * pointer before using it. Some starts are only requests: the slot player's slots 0 and 5 get a
 * flag raised instead of being played. The stream functions at the end prepare and free the buffer
 * the stream works with.
 */
#include "match/sound/cue_state_service.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/log.h"
#include "engine/core/task_list.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/cue_service.h"
#include "match/flow_statics.h"
#include "match/sound/task_sfxe.h"
#include "match/task_tags.h"
#include "runtime/xapi/xmp.h"

int32_t CueConsoleRoutine() { return int32_t(XMPSoundStateRoutine()); }

void CueStateService::CutHook(uint32_t) {}
void CueStateService::LevelHook() {}

namespace {

uint32_t CueStaticsPhase() { return GetGameStatics()->U32(GameStaticsLayout::kPhaseWord); }

// Puts the service's level fields back to their starting values and passes the first level to the
// music. SetMusicLevel applies it only to the cue the selector names, so with another selector
// value no cue is changed.
void CueLevelReset(CueStateService* s) {
  s->levelWordA = 0;
  s->levelWordB = 0;
  s->levelB = kCueLevelR;
  s->levelA = kCueLevelL;
  s->LevelHook();
  if (s->musicPlayer != nullptr) SetMusicLevel(s->musicPlayer, s->levelA);
}

// Slot 0 holds the cue sequence switching keeps playing.
void StopKeptCueSlot(CueStateService* s) {
  if (s->slotPlayer == nullptr) return;
  // Raised even when slot 0 is silent; the stop itself goes out only if the slot reports that it
  // is playing.
  s->slotPlayer->stopMark = 1;
  if (IsCueSlotPlaying(s->slotPlayer, 0) != 0) StopCueSlot(s->slotPlayer, 0, 0);
}

void CueStreamOff(CueStateService* s) {
  if (s->streamPlayer == nullptr) return;
  s->streamPlayer->request = 0;
  SetStreamEnabled(s->streamPlayer, 0);
}

// One failing condition is enough to refuse the music: in phase 4 with next sequence code 9 the
// answer is false, and codes 8 and 9 then only mute reactions.
bool CueMusicGuard() {
  return CueStaticsPhase() != 1 && GetGameStatics()->U32(GameStaticsLayout::kNextSequenceCode) != 9 &&
         GameModeWord.load() != 6;
}

// Code 59, and codes 8 and 9 when the music guard fails: reaction cues
// muted, event cues and the mute mark free.
void CueMuteReactionsOnly(CueStateService* s) {
  // Worked on flags 0x22: clearing 0x2 and 0x20 leaves 0, and setting 0x8 gives 0x8. Other bits
  // are kept.
  s->flags = (s->flags & ~(kCueFlagEventMuted | kCueFlagReactionMuteMark)) | kCueFlagReactionMuted;
}

void CueStopAllSfxe() {
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    Actor* actor = GetActorTableEntry(k);
    if (actor == nullptr) continue;
    if (TaskSFXE* sfxe = PayloadOf<TaskSFXE>(FindTaskByTag(&actor->taskRoot, kTagSFXE))) sfxe->StopAll();
  }
}

void CueStreamEvent(CueStateService* s, uint32_t id, uint32_t on) {
  if (s->eventPlayer != nullptr) {
    // Starts out as the id itself, so an id the remapping leaves alone is played under its own
    // number.
    uint32_t mapped = id;
    RemapCueId(&mapped, id);
    CueName name;
    BuildEventCueName(&name, int32_t(mapped));
    s->eventPlayer->Play(&name);
  }
  if (s->streamPlayer != nullptr) s->streamPlayer->Switch(on);
}

// Codes 48 and 49: stop the other handle when active, then start this one
// unless it is still playing.
void CueSwapHandles(uint32_t CueStateService::*mine, uint32_t CueStateService::*other, uint32_t cue) {
  // Works on the global service, with member pointers choosing the handles: code 48 passes A as
  // its own and B as the other, code 49 the reverse.
  CueStateService* g = GetCueService();
  if (g == nullptr || g->bank == nullptr) return;
  // Only a handle stopped here is zeroed; an inactive one keeps its old value.
  if (g->*other != 0 && g->bank->HandleActive(&(g->*other)) != 0) {
    g->bank->StopHandle(&(g->*other));
    g->*other = 0;
  }
  // A cue that is still playing is left to run, so asking for it again does not restart it.
  if (g->bank->HandleActive(&(g->*mine)) != 0) return;
  PlayBankCueInto(&(g->*mine), cue);
}

void CueRunHandler(CueStateService* s, int32_t code) {
  MusicPlayer* music = s->musicPlayer;
  using C = CueStateCode;
  // The enum has a fixed underlying type, so converting a code that has no enumerator is well
  // defined; such a code lands in default and changes nothing.
  switch (C(code)) {
    case C::kMuteReactions:
    case C::kMuteReactionsLate:
      s->flags = (s->flags & ~kCueFlagEventMuted) | kCueFlagReactionMuted;
      break;
    case C::kUnmuteAll:
      s->flags &= ~(kCueFlagEventMuted | kCueFlagReactionMuted | kCueFlagReactionMuteMark);
      // A result of 0 clears the word and ends the calls. Any other result leaves it at 1, and the
      // routine is tried again the next time code 6 is applied, which takes a different code in
      // between.
      if (s->systemCallWord == 1 && s->systemRoutine != nullptr && s->systemRoutine() == 0)
        s->systemCallWord = 0;
      break;
    case C::kMuteEvents:
    case C::kMuteEventsAgain:
      s->flags |= kCueFlagEventMuted;
      break;
    case C::kIntroStart:
      if (!CueMusicGuard()) {
        CueMuteReactionsOnly(s);
        break;
      }
      if (music != nullptr) StartMusic(music, kMusicKindTitle);
      s->levelWordA = 0;
      s->levelWordB = 0;
      s->levelB = kCueLevelR;
      // The mute mark 0x20 survives here, whereas code 9 clears it as well.
      s->flags &= ~(kCueFlagEventMuted | kCueFlagReactionMuted);
      s->levelA = kCueLevelL;
      s->LevelHook();
      if (music != nullptr) SetMusicLevel(music, s->levelA);
      break;
    case C::kIntroFinished:
      if (!CueMusicGuard()) {
        CueMuteReactionsOnly(s);
        break;
      }
      s->flags &= ~(kCueFlagEventMuted | kCueFlagReactionMuted | kCueFlagReactionMuteMark);
      if (s->streamPlayer != nullptr) {
        // The request stays at 1 even if SetStreamEnabled returns early because the output is not
        // ready.
        s->streamPlayer->request = 1;
        SetStreamEnabled(s->streamPlayer, 1);
      }
      if (music != nullptr) StartMusic(music, kMusicKindMatch);
      CueLevelReset(s);
      break;
    case C::kResultMusic:
      RequestCueServiceBits(0x2);
      // Calls StartByKind directly, as the menu codes do, so the level and start-word reset of
      // StartMusic is not done. CheckMusicKind accepts every kind, which leaves the null test as
      // the only real condition.
      if (music != nullptr && CheckMusicKind(music, kMusicKindResult) != 0)
        music->StartByKind(kMusicKindResult);
      break;
    case C::kSessionEnd:
    case C::kStopMusic:
      s->variantMode = kVariantModeOff;
      StopKeptCueSlot(s);
      if (music != nullptr) StopMusicCues(music, 1);
      if (s->eventPlayer != nullptr) s->eventPlayer->StopAll();
      CueLevelReset(s);
      CueStreamOff(s);
      break;
    // Does all that code 11 does and also stops the cues of the actors. The level is reset before
    // the music is stopped here, and after it in code 11.
    case C::kStopEverything:
    case C::kFightEnd:
    case C::kStopEverythingAgain:
      s->variantMode = kVariantModeOff;
      CueLevelReset(s);
      StopKeptCueSlot(s);
      if (s->eventPlayer != nullptr) s->eventPlayer->StopAll();
      CueStreamOff(s);
      if (music != nullptr) StopMusicCues(music, 1);
      CueStopAllSfxe();
      break;
    case C::kSequenceSwitch:
      s->flags &= ~kCueFlagEventMuted;
      // For slot 0 this only raises the start request; the cue is not played by this call.
      if (s->slotPlayer != nullptr) StartCueSlot(s->slotPlayer, 0, 0);
      break;
    case C::kMuteReactionsMarked:
      s->flags = (s->flags & ~kCueFlagEventMuted) | kCueFlagReactionMuted | kCueFlagReactionMuteMark;
      break;
    case C::kStreamOn:
      CueStreamEvent(s, kStreamCueOn, 1);
      break;
    case C::kStreamOff:
      CueStreamEvent(s, kStreamCueOff, 0);
      break;
    // Close to code 11, but the event player is not told to stop, so event cues already sounding
    // may run on.
    case C::kCut:
      s->variantMode = kVariantModeOff;
      StopKeptCueSlot(s);
      CueLevelReset(s);
      if (music != nullptr) StopMusicCues(music, 1);
      s->CutHook(1);
      CueStreamOff(s);
      break;
    case C::kUnmuteEvents:
      s->flags &= ~kCueFlagEventMuted;
      break;
    case C::kSwapToBankCueA:
      CueSwapHandles(&CueStateService::bankHandleA, &CueStateService::bankHandleB, kBankCueA);
      break;
    case C::kSwapToBankCueB:
      CueSwapHandles(&CueStateService::bankHandleB, &CueStateService::bankHandleA, kBankCueB);
      break;
    case C::kVariantOn:
      s->variantMode = kVariantModeOn;
      break;
    case C::kVariantOff:
      s->variantMode = kVariantModeOff;
      break;
    case C::kMuteReactionsOnly:
      CueMuteReactionsOnly(s);
      break;
    case C::kMuteBoth:
    case C::kMuteBothAgain:
    case C::kMuteBothLate:
      s->flags |= kCueFlagEventMuted | kCueFlagReactionMuted;
      break;
    case C::kUnmuteBoth:
      s->flags &= ~(kCueFlagEventMuted | kCueFlagReactionMuted);
      break;
    case C::kRestartMusic:
      if (music != nullptr) StartMusic(music, kMusicKindTitle);
      break;
    case C::kMenuMusic:
      s->flags &= ~(kCueFlagEventMuted | kCueFlagReactionMuted);
      if (music != nullptr) music->StartByKind(kMusicKindMenuA);
      break;
    case C::kSecondMenuMusic:
      if (music != nullptr) music->StartByKind(kMusicKindMenuB);
      break;
    case C::kVariantMenuMusic:
      s->variantMode = kVariantModeMenu;
      if (music != nullptr) music->StartByKind(kMusicKindMenuC);
      break;
    case C::kLateVariant:
      s->variantMode = kVariantModeLate;
      break;
    default:
      break;
  }
}

}  // namespace

// Bits pile up with those already requested; nothing is cleared here. The service must not be
// null, which RequestCueServiceBits checks for its callers.
uint32_t AddCueServiceBits(CueStateService* service, uint32_t bits) {
  service->requestBits |= bits;
  return 1;
}

uint32_t RequestCueServiceBits(uint32_t bits) {
  CueStateService* s = GetCueService();
  if (s == nullptr) return 0;
  return AddCueServiceBits(s, bits);
}

// Answers 0 even when the service has no slot player, so callers have to test the pointer they
// receive.
uint32_t GetCueSlotPlayer(CueStateService* service, CueSlotPlayer** out) {
  *out = service->slotPlayer;
  return 0;
}

// A repeated code answers 1 and skips everything, the slot release included: code 7 set twice
// mutes once. Codes 66 and 75 go through each time, so 75 starts its menu music again. A null
// service or a missing sound system gives 0, though in the latter case the code is stored and its
// handler has run. Otherwise the result is that of StateHook.
int32_t SetCueState(CueStateService* service, int32_t code) {
  if (service == nullptr) return 0;
  const bool alwaysApplied = std::find(std::begin(kCueStateAlwaysApplied), std::end(kCueStateAlwaysApplied),
                                       code) != std::end(kCueStateAlwaysApplied);
  if (!alwaysApplied && code == service->code) return 1;
  service->code = code;
  if (code >= kCueStateHandledFirst && code <= kCueStateHandledLast) CueRunHandler(service, code);
  if (service->soundSystem == nullptr) return 0;
  ReleaseSoundSlotsForState(service->soundSystem, code);
  return service->soundSystem->StateHook(code);
}

uint32_t IsCueServiceBusy(CueStateService* service) {
  if (service->busy != 0) return 1;
  if (service->soundSystem == nullptr) return 0;
  uint32_t status = 0;
  // The status counts only if the query succeeded, which is result 0; a failed query reads as not
  // busy.
  return service->soundSystem->StatusQuery(&status) == 0 && status == 1 ? 1 : 0;
}

// Tests the playing bit alone. State bits 0x6 count as active for StopMusicCues but give 0 here,
// while 0xA gives 1.
uint32_t IsCueSlotPlaying(CueSlotPlayer* player, int32_t n) {
  if (player == nullptr || n < 0 || n >= kCueSlotCount) return 0;
  SoundCue* cue = player->slots[n];
  if (cue == nullptr) return 0;
  uint32_t stateBits = 0;
  return cue->QueryState(&stateBits) == 0 && (stateBits & kSoundCuePlayingBit) != 0 ? 1 : 0;
}

uint32_t StopCueSlot(CueSlotPlayer* player, int32_t n, uint32_t flags) {
  if (player == nullptr) return 1;
  // Pending requests are dropped before the range and cue tests, so a start still waiting for slot
  // 0 or 5 is cancelled even if the slot holds no cue.
  if (n == 0) player->slot0StartRequest = 0;
  if (n == 5) player->slot5StartRequest = 0;
  if (n < 0 || n >= kCueSlotCount) return 1;
  SoundCue* cue = player->slots[n];
  if (cue == nullptr) return 1;
  return cue->Stop(flags) != 0 ? 1 : 0;
}

// Answers 0 for success and 1 for failure. The cue is first given its parameter entry, then slots
// 0 and 5 leave with a request raised, while the other slots play at once. For 0 and 5 the value
// argument goes unused, and the answer is 0 even without a cue.
uint32_t StartCueSlot(CueSlotPlayer* player, int32_t n, uint32_t value) {
  if (player == nullptr || n < 0 || n >= kCueSlotCount) return 1;
  CueStateService* service = GetCueService();
  CueParamTable* table = service != nullptr ? service->paramTable : nullptr;
  SoundCue* cue = player->slots[n];
  if (cue != nullptr) {
    if (n == 0) {
      // If entry 24 is missing, the cue keeps the entry it had. The other slots take whatever the
      // lookup gives, null included.
      if (CueParamEntry* entry = GetCueParamEntry(table, 24)) {
        cue->useEntry = 1;
        entry->value = kCueParamP;
        cue->entry = entry;
      }
    } else {
      cue->useEntry = 1;
      cue->entry = GetCueParamEntry(table, 25);
    }
  }
  switch (n) {
    case 0:
      player->slot0StartRequest = 1;
      return 0;
    case 5:
      player->slot5StartRequest = 1;
      player->slot5Companion = 0;
      return 0;
    case 2:
      if (cue != nullptr) {
        cue->useEntry = 1;
        cue->entry = GetCueParamEntry(table, 25);
      }
      break;
    case 4:
      if (cue != nullptr) {
        // Slot 4 replaces the entry 25 set above: it takes entry 15, linked to entry 10, and turns
        // useEntry off again.
        CueParamEntry* e = GetCueParamEntry(table, 15);
        if (e != nullptr) e->link = GetCueParamEntry(table, 10);
        cue->useEntry = 0;
        cue->entry = e;
      }
      break;
    default:
      break;
  }
  if (cue == nullptr) return 1;
  if (value != 0) cue->Value(value);
  return cue->Play() != 0 ? 1 : 0;
}

CueParamEntry* GetCueParamEntry(CueParamTable* table, uint32_t n) {
  // Both limits apply: with a count of 40, n = 30 is still refused because the table is held to 28
  // entries. The entry returned can itself be null.
  if (table == nullptr || n >= table->count || n >= kCueParamEntryCount) return nullptr;
  return table->entries[n];
}

void StopMusicCues(MusicPlayer* player, uint32_t alsoSecond) {
  if (player == nullptr) return;
  player->firstLevel = kCueLevelL;
  player->active = 0;
  player->secondLevel = kCueLevelR;
  player->startWordB = 0;
  player->startWordA = 0;
  player->stopWord = 0;
  if (player->mainCue != nullptr) {
    // Starting from 0 means that a query which writes nothing reads as inactive, and the main cue
    // is then not stopped. The second cue is stopped without asking for its state.
    uint32_t stateBits = 0;
    player->mainCue->QueryState(&stateBits);
    if ((stateBits & kSoundCueActiveBits) != 0) player->mainCue->Stop(1);
  }
  if (alsoSecond != 0 && player->secondCue != nullptr) player->secondCue->Stop(1);
}

void StartMusic(MusicPlayer* player, uint32_t kind) {
  if (player == nullptr) return;
  player->startWordB = 0;
  player->firstLevel = kCueLevelL;
  player->active = 1;
  player->secondLevel = kCueLevelR;
  // The fields are reset before StartByKind runs, so the new music begins from the starting
  // levels.
  player->startWordA = 0;
  player->StartByKind(kind);
}

void SetMusicLevel(MusicPlayer* player, float level) {
  if (player == nullptr) return;
  // Selector 0 means the main cue and 254 the second; with another value, such as 3, the level is
  // dropped.
  SoundCue* cue = player->selector == kMusicSelectMain     ? player->mainCue
                  : player->selector == kMusicSelectSecond ? player->secondCue
                                                           : nullptr;
  if (cue != nullptr) cue->Level(level);
}

uint32_t CheckMusicKind(MusicPlayer*, uint32_t) { return 1; }

// Code 5 keeps the slots in every phase. Code 46 keeps them in phases 4 and 7, so in phase 3 it
// releases them, as does a code in neither list, such as 11.
uint32_t ReleaseSoundSlotsForState(CueSoundSystem* system, int32_t code) {
  auto listed = [code](const auto& codes) {
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
  };
  if (listed(kCueStatesKeepingSlots)) return 0;
  if (listed(kCueStatesKeepingSlotsInPhases)) {
    const uint32_t phase = CueStaticsPhase();
    if (phase == kCueKeepPhaseA || phase == kCueKeepPhaseB) return 0;
  }
  return ReleaseSoundSlots(system);
}

uint32_t ReleaseSoundSlots(CueSoundSystem* system) {
  if (system == nullptr) return 0;
  for (LoadedEntryRecord& r : system->loaded) {
    // A record in use but without handles is passed over and stays marked in use. Clearing both
    // fields after the release keeps a second pass from releasing the same handles twice.
    if (r.inUse == 0 || r.handles == nullptr) continue;
    system->Release(r.handles->first);
    if (r.handles->second != 0) system->Release(r.handles->second);
    r.inUse = 0;
    r.handles = nullptr;
  }
  return 0;
}

// On failure the answer is 3 and out is not written, so callers set their pointer to null
// beforehand.
uint32_t GetSoundOutput(CueSoundSystem* system, SoundOutput** out) {
  if (system == nullptr || system->output == nullptr) return 3;
  *out = system->output;
  return 0;
}

uint32_t GetStreamAvailability() {
  CueStateService* s = GetCueService();
  if (s == nullptr || s->soundSystem == nullptr) return 0;
  SoundOutput* output = nullptr;
  if (GetSoundOutput(s->soundSystem, &output) != 0) return 0;
  return output->ready;
}

void SetStreamEnabled(StreamPlayer* player, uint32_t on) {
  if (player == nullptr) return;
  if (GetStreamAvailability() != 1) {
    // With the output not ready, switching on is ignored, and switching off clears only the active
    // mark; the record and the enabled mark stay as they are.
    if (on == 0) player->active = 0;
    return;
  }
  if (on != 0) {
    // A stream already running must not have its record wiped under it, so a second switch-on does
    // nothing.
    if (player->active == 1) return;
    player->active = 1;
    ResetStreamRecord(player->record);
    player->enabled = 1;
    return;
  }
  player->Stop();
  if (player->record != nullptr && player->record->buffer != nullptr) player->record->lastWord = 0;
  player->active = 0;
  player->enabled = 0;
}

// Leaves buffer and bufferBytes alone so that the preparation can use the same memory again. The
// areas must be cleared first, because PrepareStreamRecord then writes the role word into them.
uint32_t ResetStreamRecord(StreamRecord* record) {
  if (record == nullptr) return 0;
  record->output = nullptr;
  std::memset(record->areaA, 0, sizeof record->areaA);
  std::memset(record->areaB, 0, sizeof record->areaB);
  std::memset(record->areaC, 0, sizeof record->areaC);
  std::memset(record->areaD, 0, sizeof record->areaD);
  std::memset(record->areaE, 0, sizeof record->areaE);
  std::memset(record->areaF, 0, sizeof record->areaF);
  record->spareWordA = 0;
  record->spareWordB = 0;
  record->spareWordC = 0;
  return PrepareStreamRecord(record);
}

uint32_t PrepareStreamRecord(StreamRecord* record) {
  if (record == nullptr) return 0;
  CueStateService* s = GetCueService();
  // Without the service or its sound system there is no output to size the
  // buffer by: not prepared.
  SoundOutput* output = nullptr;
  if (s == nullptr || GetSoundOutput(s->soundSystem, &output) != 0) return 0;
  record->output = output;
  uint32_t role = 0;
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    const Actor* a = GetActorTableEntry(k);
    if (a != nullptr && a->roleCode == 1) role = 1;
  }
  // The word offsets are counted from 12 before areaA, hence the subtraction: an offset of 20
  // lands at areaA + 8.
  std::memcpy(record->areaA + StreamRecord::kRoleWord - 12, &role, 4);
  for (uint32_t word : StreamRecord::kPrepareClearedWords) std::memset(record->areaA + word - 12, 0, 4);
  // Two bytes per unit: a unitCount of 512 asks for 1024 bytes.
  const uint32_t size = uint32_t(output->unitCount) * 2;
  // A buffer smaller than the current count asks for is replaced, so the
  // clearing never runs past it.
  if (record->buffer != nullptr && record->bufferBytes < size) FreeStreamRecordBuffer(record);
  if (record->buffer == nullptr) {
    record->buffer = static_cast<uint8_t*>(HeapAllocOn(uint32_t(SoundHeapIndex()), size, 0, kAllocArray));
    if (record->buffer == nullptr) {
      EngineLog().error("stream record: no buffer of {} bytes", size);
      return 0;
    }
    record->bufferBytes = size;
  }
  // A larger buffer is kept and cleared only up to the present size: with 2048 bytes held and 1024
  // needed, the second half keeps its old contents.
  std::memset(record->buffer, 0, size);
  return 1;
}

// Frees with the same kAllocArray kind the buffer was allocated with. Pointer and size are cleared
// together, so the next PrepareStreamRecord allocates anew, and a second call here does nothing.
void FreeStreamRecordBuffer(StreamRecord* record) {
  if (record == nullptr || record->buffer == nullptr) return;
  HeapFree(record->buffer, kAllocArray);
  record->buffer = nullptr;
  record->bufferBytes = 0;
}
