/*
 * Turns numeric cue ids into fixed-layout text names and plays them through the bank or the event
 * player. The play functions first pass the id through the remap table of the current sound data,
 * then format the name. They reach their players through GetCueService and do nothing when the
 * service or the player is missing. MarkActionSoundCue plays nothing and only leaves a request on
 * the task.
 */
#include <cstring>

#include "engine/game_root.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/sound/cue_state_service.h"
#include "match/sound/task_sfxe.h"

namespace {

bool CueInRange(int64_t id, int64_t low, int64_t high) { return id >= low && id <= high; }

}  // namespace

// A value too large for its field leaves the template's characters there, and the separators also
// come from the template. A first value of 40 is written as 0040.
void FormatCueName(CueName* name, uint32_t first, uint32_t second, uint32_t third) {
  std::memcpy(name->name, kCueNameTemplate, sizeof name->name);
  if (first < 10000) {
    name->name[0] = char('0' + first / 1000);
    name->name[1] = char('0' + first / 100 % 10);
    name->name[2] = char('0' + first / 10 % 10);
    name->name[3] = char('0' + first % 10);
  }
  if (second < 10) name->name[5] = char('0' + second);
  if (third < 10) name->name[7] = char('0' + third);
}

uint32_t BuildCueName(CueName* name, int32_t id) {
  CueStateService* s = GetCueService();
  if (s != nullptr && s->variantMode == 2) {
    // If the remap finds nothing, variant keeps kVariantCue, and the comparison uses the unmapped
    // id.
    uint32_t variant = uint32_t(kVariantCue);
    RemapCueId(&variant, kVariantCueKey);
    if (int32_t(variant) == id) {
      FormatCueName(name, uint32_t(id), 0, 1);
      return 1;
    }
  }
  if (id >= 10000) {
    // Id 12345 splits into 123, 4 and 5, so the first field reads 0123.
    FormatCueName(name, uint32_t(id / 100), uint32_t(id % 100 / 10), uint32_t(id % 10));
  } else {
    FormatCueName(name, uint32_t(id), 0, 0);
  }
  return 1;
}

uint32_t BuildEventCueName(CueName* name, int32_t id) {
  FormatCueName(name, uint32_t(id), 0, CueInRange(id, 9000, 9099) ? 2 : 0);
  return 1;
}

uint32_t GetSoundData(CueSoundSystem* system, CueSoundData** out) {
  // Only a null out is an error. Missing data still returns 0, so callers must test the pointer.
  if (out == nullptr) return 3;
  *out = system != nullptr ? system->data : nullptr;
  return 0;
}

uint32_t RemapCueId(uint32_t* out, uint32_t id) {
  // An id at or below the base is not remapped, and out keeps its value.
  if (id <= kCueRemapBase) return 0;
  CueStateService* s = GetCueService();
  if (s == nullptr || s->soundSystem == nullptr) return 0;
  CueSoundData* data = nullptr;
  GetSoundData(s->soundSystem, &data);
  if (data == nullptr) return 0;
  return LookupCueRemap(data->remap, out, id - kCueRemapBase);
}

uint32_t LookupCueRemap(const CueRemapTable* table, uint32_t* out, uint32_t n) {
  // Entries are pairs and n counts from 1, so n = 3 reads index 5, the second word of the third
  // pair.
  if (table == nullptr || out == nullptr || n == 0 || n > table->count || table->entries == nullptr) return 0;
  *out = table->entries[(n - 1) * 2 + 1];
  return 1;
}

void PlayBankCue(uint32_t id) {
  CueStateService* s = GetCueService();
  if (s == nullptr || s->bank == nullptr) return;
  RemapCueId(&id, id);
  CueName name;
  BuildCueName(&name, int32_t(id));
  s->bank->Play(&name);
}

void PlayBankCueInto(uint32_t* handle, uint32_t id) {
  CueStateService* s = GetCueService();
  if (s == nullptr || s->bank == nullptr) return;
  RemapCueId(&id, id);
  CueName name;
  BuildCueName(&name, int32_t(id));
  s->bank->PlayInto(handle, &name);
}

void PlayEventCue(uint32_t id) {
  RemapCueId(&id, id);
  CueStateService* s = GetCueService();
  if (s == nullptr || s->eventPlayer == nullptr) return;
  // When this flag is set, the event mute is not consulted at all.
  if ((s->flags & kCueFlagReactionMuted) != 0) {
    if (CueInRange(id, 9000, 9499)) return;
  } else {
    const uint32_t phase = GetGameStatics()->U32(GameStaticsLayout::kPhaseWord);
    const bool phaseCue = (phase == 4 || phase == 7) && id == kPhaseCue;
    if (!phaseCue && (s->flags & kCueFlagEventMuted) != 0) return;
  }
  CueName name;
  BuildEventCueName(&name, int32_t(id));
  // A non-zero result leads to one more try under the plain name, which differs only for ids 9000
  // to 9099.
  if (s->eventPlayer->Play(&name) != 0) {
    FormatCueName(&name, id, 0, 0);
    s->eventPlayer->Play(&name);
  }
}

void MarkActionSoundCue(TaskSFXE* sfxe, Actor* other) {
  if (sfxe == nullptr || sfxe->watchedActor == nullptr || other == nullptr) return;
  bool found = false;
  for (uint16_t id : kReactionActionIds) {
    if (sfxe->watchedActor->actionId == id) {
      found = true;
      break;
    }
  }
  CueStateService* s = GetCueService();
  // Either mute flag is enough to suppress the request.
  if (s == nullptr || (s->flags & (kCueFlagEventMuted | kCueFlagReactionMuted)) != 0 || !found) return;
  sfxe->reactionRequest = 1;
  sfxe->requestStamp = ModeCompanionWord;
}
