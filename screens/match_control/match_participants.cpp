/*
 * Seats the two fighters of a match and fills the parameter records their actors are built from.
 * Both halves read each fighter's id and variant afresh from the record store's statics, so the
 * second half still runs when there is no match setup to write to. The scene handler runs it once
 * before the sequence part is made and again when placement begins, so each pass resets the slots
 * and records before filling them.
 */
#include <cstring>

#include "base/blob.h"
#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "engine/records/id_records.h"
#include "engine/records/match_settings.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/root_parts.h"
#include "engine/slots/category_ids.h"
#include "match/actors/param_record.h"
#include "render/services/slot_remap_table.h"
#include "screens/frontend/frontend_data.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/match_session.h"

namespace mt = match_data;

namespace {

constexpr int32_t kNoParticipant = 225;
constexpr int32_t kParticipantSlots = 6;

struct Participant {
  int32_t id;
  int32_t variant;
};

// Reads big-endian fields straight from the statics block, with the index unchecked; the callers
// here pass 0 or 1. Without statics the result is id 225 with variant 0, the same id that marks an
// unfilled slot.
Participant ParticipantOf(int32_t fighter) {
  const uint8_t* statics = GetRecordStoreStatics();
  if (statics == nullptr) return {kNoParticipant, 0};
  const uint8_t* entry = statics + RecordStaticsLayout::kParticipantEntries +
                         size_t(fighter) * RecordStaticsLayout::kParticipantEntryBytes;
  return {int32_t(LoadBE16(entry)), int32_t(LoadBE32(entry + RecordStaticsLayout::kParticipantVariant))};
}

int32_t SideWord() {
  return gGameRoot != nullptr ? int32_t(GetGameRoot()->head.words[RootHeadWord::kActiveUser]) : 0;
}

}  // namespace

void SetupMatchParticipants() {
  MatchSetup* setup = gMatchSetup;
  if (setup != nullptr) {
    // The default participant record.
    uint8_t record[MatchSettingsLayout::kSize] = {};
    FillDefaultRecord(record, 0);
    record[4] = 2;
    record[6] = 0;
    record[8] = 0;
    record[15] = 0;
    record[16] = 0;
    record[17] = 1;
    record[25] = 0;
    RebuildSlot(setup, 0, record);
    UpdateSlotFromEntry(setup, 1);
    ClearSlotA(setup);
    ClearSlotB(setup);
    setup->SetU32(MatchSetupLayout::kModeNumber, 9);
    // All six slots get the no-participant id first, so slots 2 to 5 still hold it after the two
    // fighters take 0 and 1.
    for (int32_t slot = 0; slot < kParticipantSlots; ++slot)
      AssignSlotId(setup, slot, kNoParticipant, 0, 0, 2, 0);
    const Participant a = ParticipantOf(0);
    const Participant b = ParticipantOf(1);
    AssignSlotId(setup, 0, a.id, 0, a.variant, 2, 1);
    AssignSlotId(setup, 1, b.id, 1, b.variant, 2, 1);
    SetSlotSide(setup, 0, 0);
    SetSlotSide(setup, 1, 1);
    CommitSlotChanges(setup);
  }
  SetupFighterParams();
}

void SetupFighterParams() {
  ParamRecordTable* table = ActorSetupTable;
  // Every entry is initialised, not just the two filled below, so entries from 2 up keep nothing
  // from an earlier pass.
  for (int32_t i = 0; i < kActorSetupEntries; ++i)
    if (ParamRecord* r = FindParamRecord(table, i)) InitParamRecord(r);
  for (int32_t i = 0; i < kActorSetupEntries; ++i)
    if (ShortParamRecord* r = FindShortParamRecord(table, i)) InitParamRecordShort(r);
  const int32_t side = SideWord();
  for (int32_t i = 0; i < 2; ++i) {
    const Participant p = ParticipantOf(i);
    if (ShortParamRecord* s = FindShortParamRecord(table, i)) {
      InitParamRecordShort(s);
      s->slot = uint8_t(i);
      s->codeWord = uint32_t(CategoryEntryOffset(p.id, p.variant, 1));
      // Without a valid category or the record holder, matchRecord stays as the initialiser left
      // it.
      if (IsValidCategory(p.id) != 0 && gActorRecordTableHolder != nullptr)
        s->matchRecord = GetEntryC(gActorRecordTableHolder, i);
      s->heapWord = uint32_t(17 + i);
    }
    if (ParamRecord* r = FindParamRecord(table, i)) {
      InitParamRecord(r);
      r->index = uint8_t(i);
      const uint8_t* idRecord = LookupIdRecord(p.id);
      // The 16-bit value is signed, so a stored 0xFFFE scales as -2; an id with no record gives a
      // scale input of 0.
      const int16_t size = idRecord != nullptr ? int16_t(LoadBE16(idRecord + 24)) : 0;
      r->floatA = float(size) * frontend_data::kParticipantScale;
      r->rootSlotId = int8_t(i);
      r->id = uint32_t(CategoryEntryOffset(p.id, p.variant, 1));
      r->heapIndex = uint32_t(29 + i);
      // The first fighter takes the low byte of the side word and the second takes 1 only when
      // that word is 0: side 0 gives 0 and 1, side 1 gives 1 and 0.
      r->styleByte = i == 0 ? uint8_t(side & 0xFF) : uint8_t(side == 0 ? 1 : 0);
      // A fighter has its parameter task ('CPRO', with its action-id table)
      // and its event task, as the online match's fighters have: without
      // the table the fighter has no stance and no move to play.
      r->taskVariant = 1;
    }
  }
  SharedSlotTableInit(SlotRemapTable);
  if (gActorRecordTableHolder != nullptr) {
    BuildEntryA(gActorRecordTableHolder, 0, ParticipantOf(0).id, nullptr);
    BuildEntryA(gActorRecordTableHolder, 1, ParticipantOf(1).id, nullptr);
  }
  RefreshControllerPresence(GetGameRoot());
}
