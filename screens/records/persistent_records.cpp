/*
 * Holds the set-up of a bout while it is being chosen, then writes it to the match slots.
 * BeginRecord takes a definition, picks an option and gives the participants their defaults.
 * PrepareControlMasks works out which controllers steer whom, the setters and choice calls record
 * what is picked, and ApplyRecordToSlots copies the result into gMatchSetup. They share the
 * block's current record. PrepareControlMasks also sets participantsPrepared, after which
 * BeginRecord keeps the option and participants until ResetPersistentRecords clears that flag.
 */
#include "screens/records/persistent_records.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "engine/records/id_records.h"
#include "engine/records/match_setup.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_data.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/records_data.h"
#include "engine/records/stage_table.h"
#include "engine/records/unlock_store.h"
#include "engine/text/string_utils.h"

PersistentRecordBlock* gWorkingRecordBlock = nullptr;

namespace {

using ML = ModeEntryLayout;

// The bout definition's fields, read from its entry; a missing definition
// reads as an empty one (no positions, option mode 0, no default option).
int32_t DefinitionPositionCount(const uint8_t* definition) {
  if (definition == nullptr) return 0;
  // The count is a signed 16-bit word: 0xFFFF reads as -1 and is returned as 0, while 8 is logged
  // and held to 6.
  const int32_t n = int16_t(LoadBE16(definition + ML::kPositionCount));
  // More than six positions would index past the six participants.
  if (n > kPersistentParticipants) {
    EngineLog().warn("bout set-up: a definition with {} positions is held to six", n);
    return kPersistentParticipants;
  }
  return n < 0 ? 0 : n;
}
// Positions lie three bytes apart, so position 2 is read 6 bytes after position 0. The byte is
// signed: 0xFF gives -1, which IsPositionCode turns down before it can be used as an index.
int32_t DefinitionCode(const uint8_t* definition, int32_t p) {
  return definition != nullptr ? int8_t(definition[ML::kSideByte + 3 * size_t(p)]) : 0;
}
uint8_t DefinitionSide(const uint8_t* definition, int32_t p) {
  return definition != nullptr ? definition[ML::kSlotWordByte + 3 * size_t(p)] : 0;
}
uint32_t DefinitionWord(const uint8_t* definition, size_t offset) {
  return definition != nullptr ? LoadBE32(definition + offset) : 0;
}
// A code outside 0..5 names no participant position.
bool IsPositionCode(int32_t code) { return code >= 0 && code < kPersistentParticipants; }

// Gives null for a null block or an index outside 0..5. The setters below rely on this and do
// nothing in those cases.
PersistentSubRecord* Sub(PersistentRecordBlock* block, int32_t j) { return GetCurrentSubRecord(block, j); }

}  // namespace

// Returns the block to its state before a bout is begun. The records themselves, setupUser and
// sharedControl are left alone. Clearing participantsPrepared is what lets the next BeginRecord
// pick a new option and reset the participants.
void ResetPersistentRecords(PersistentRecordBlock* block) {
  if (block == nullptr) return;
  block->currentIndex = 0;
  block->begunA = 0;
  block->begunB = 0;
  block->keepOption = 0;
  block->participantsPrepared = 0;
  block->listMode = 0;
  block->reserved[0] = block->reserved[1] = 0;
  block->choiceListRef = nullptr;
  block->takenCount = 0;
  block->slotModeWord = record_data::kResetSlotModeWord;
  block->variantSelector = 1;
  for (PersistentHook& hook : block->hooks) hook = nullptr;
}

void InitPersistentRecordBlock(PersistentRecordBlock* block) {
  if (block == nullptr) return;
  // takenIds is never written by the block's operations: zero it once here.
  std::memset(static_cast<void*>(block), 0, sizeof(PersistentRecordBlock));
  // This must follow the memset, because 0 is a real user: PrepareControlMasks would turn it into
  // mask 1, whereas -1 gives mask 0. ResetPersistentRecords does not set this field.
  block->setupUser = -1;
  ResetPersistentRecords(block);
}

void FillIndexTable(PersistentRecordBlock* block) {
  if (block == nullptr) return;
  for (int32_t& word : block->indexTable) word = kIndexTableWords;
}

PersistentRecord* GetCurrentPersistentRecord(PersistentRecordBlock* block) {
  if (block == nullptr) return nullptr;
  const uint32_t i = block->currentIndex;
  // An index out of range falls back to record 0, so a block that is not null always yields a
  // record.
  return &block->records[i < uint32_t(kPersistentRecordCount) ? i : 0];
}

PersistentSubRecord* GetCurrentSubRecord(PersistentRecordBlock* block, int32_t j) {
  PersistentRecord* record = GetCurrentPersistentRecord(block);
  if (record == nullptr || j < 0 || j >= kPersistentParticipants) return nullptr;
  return &record->participants[j];
}

// Clears a participant but carries spareB and spareG across the memset. Fields where 0 is a usable
// value get -1 instead: controller 0 would otherwise own bit 0 of the control masks. The pair
// controller -1 and noController 1 matches what SetSubRecordLink keeps.
void InitSubRecord(PersistentSubRecord* sub) {
  if (sub == nullptr) return;
  const int32_t spareB = sub->spareB;
  const int32_t spareG = sub->spareG;
  std::memset(static_cast<void*>(sub), 0, sizeof(PersistentSubRecord));
  sub->spareB = spareB;
  sub->spareG = spareG;
  sub->id = kNoParticipantId;
  sub->auxWord = -1;
  sub->slotValue = -1;
  sub->slotData[0] = sub->slotData[1] = sub->slotData[2] = -1;
  sub->spareA = -1;
  sub->controller = -1;
  sub->noController = 1;
  sub->markWord = -1;
  sub->presentWord = 1;
  sub->tailWord = 1;
}

void SetDefaultRecordLabel(PersistentRecordBlock* block) {
  PersistentRecord* record = GetCurrentPersistentRecord(block);
  const uint8_t* statics = GetRecordStoreStatics();
  if (record == nullptr || statics == nullptr) return;
  // The whole default label goes in first, because the definition's code is then written into that
  // copy.
  std::memcpy(record->label, statics + RecordStaticsLayout::kDefaultSettings, kPersistentLabelBytes);
  // The definition's 7-byte code; a definition id without a code keeps the
  // default label as it is.
  const int32_t id = record->definitionId;
  if (id < 0 || id >= record_data::kDefinitionCount) return;
  const uint8_t* code =
      statics + RecordStaticsLayout::kCompactSettings + size_t(id) * CompactSettingsLayout::kSize;
  InsertLabelCode(record->label, code);
}

// Lists the stages the record's definition allows, in table order. A stage that is allowed but not
// available is still listed, with the answer of IsStageAvailable as its flag, so callers must test
// the flag before offering it.
void CollectAllowedOptionIds(PersistentRecordBlock* block, ChoiceIdList* list) {
  PersistentRecord* record = GetCurrentPersistentRecord(block);
  if (record == nullptr || list == nullptr) return;
  int32_t count = 0;
  for (int32_t i = 0; i < StageCount(); ++i) {
    const uint32_t id = StageCodeAtPosition(uint32_t(i));
    if (id == 0 || id == records_data::kNoStageCode) continue;
    if (IsStageAllowedForMode(id, record->definitionId) == 0) continue;
    // More allowed options than the list holds: the rest are not offered.
    if (count >= kChoiceIdCapacity) break;
    list->ids[count] = int32_t(id);
    list->flags[count] = IsStageAvailable(id);
    ++count;
  }
  list->count = count;
}

// Starts the current record on a definition. A null label asks for the default one. The option and
// the participants are chosen only while participantsPrepared is 0, so a second call after
// PrepareControlMasks changes the definition, label and side counts but keeps who was picked.
void BeginRecord(PersistentRecordBlock* block, int32_t definitionId, const uint8_t* label,
                 int32_t keepOption) {
  PersistentRecord* record = GetCurrentPersistentRecord(block);
  if (record == nullptr) return;
  block->keepOption = uint32_t(keepOption);
  record->definitionId = definitionId;
  // An id outside the table (135 among them) is an empty definition.
  record->definition = GetModeEntry(definitionId);
  record->tagWord = 0;
  block->begunB = 1;
  if (label != nullptr) {
    std::memcpy(record->label, label, kPersistentLabelBytes);
  } else {
    // This reads record->definitionId, so the id has to be stored before this point.
    SetDefaultRecordLabel(block);
  }
  const uint8_t* definition = record->definition;
  if (block->participantsPrepared == 0) {
    ChoiceIdList list{};
    CollectAllowedOptionIds(block, &list);
    int32_t gathered[kChoiceIdCapacity];
    int32_t n = 0;
    for (int32_t k = 0; k < list.count; ++k)
      if (list.flags[k] != 0) gathered[n++] = list.ids[k];
    // A random pick needs at least two available options: with five gathered, a random number of
    // 13 gives 13 % 5 = 3, the fourth one. With one or none, the definition's fixed stage is
    // taken, or 0 if there is no definition.
    record->optionId =
        n >= 2 ? gathered[NextRandom() % uint32_t(n)] : int32_t(DefinitionWord(definition, ML::kFixedStage));
  }
  record->definitionWord = int32_t(DefinitionWord(definition, ML::kCarryWord));
  const int32_t positions = DefinitionPositionCount(definition);
  int32_t sideOne = 0;
  // Side byte 2 puts a position on side one and any other value puts it on side zero. Six
  // positions with two such bytes give counts of 4 and 2.
  for (int32_t p = 0; p < positions; ++p) sideOne += DefinitionSide(definition, p) == 2 ? 1 : 0;
  record->sideCount[1] = sideOne;
  record->sideCount[0] = positions - sideOne;
  if (block->participantsPrepared == 0) {
    block->currentIndex = 0;
    record = GetCurrentPersistentRecord(block);
    block->setupUser = -1;
    // All six are cleared, not just the positions in use, so those past the definition's count
    // stay inactive and ApplyRecordToSlots passes over them.
    for (PersistentSubRecord& sub : record->participants) InitSubRecord(&sub);
    for (int32_t p = 0; p < positions; ++p) {
      PersistentSubRecord& sub = record->participants[p];
      InitSubRecord(&sub);
      sub.id = record_data::kDefaultParticipantIds[size_t(p)];
      sub.beginWord = 0;
      sub.assignArg = 0;
      sub.active = 1;
      sub.presentWord = 1;
      sub.taken = 0;
    }
  }
  if (MatchSetup* holder = gMatchSetup) {
    // The holder's saved words are refreshed before they are read. ApplyRecordToSlots later writes
    // the same four back; without a holder the record keeps the ones it had.
    RefreshHolderSavedWords(holder);
    for (int32_t k = 0; k < 4; ++k) record->savedSlotWords[k] = GetSetupValue(holder, k);
  }
  block->begunA = 1;
}

// Begins a record with the default label; the last argument is ignored.
void PersistentRecordOp(PersistentRecordBlock* block, int32_t definitionId, int32_t keepOption, int32_t) {
  BeginRecord(block, definitionId, nullptr, keepOption);
}

void SetRecordTag(PersistentRecordBlock* block, int32_t value) {
  if (PersistentRecord* record = GetCurrentPersistentRecord(block)) record->tagWord = value;
}

void SetRecordWordA(PersistentRecordBlock* block, int32_t value) {
  if (PersistentRecord* record = GetCurrentPersistentRecord(block)) record->wordA = value;
}

void SetRecordWordB(PersistentRecordBlock* block, int32_t value) {
  if (PersistentRecord* record = GetCurrentPersistentRecord(block)) record->wordB = value;
}

void SetSharedControl(PersistentRecordBlock* block, int32_t value) {
  if (block != nullptr) block->sharedControl = uint32_t(value);
}

// Changes the option only if the definition allows the new id; otherwise the old one stays. A
// nonzero force accepts a stage that is allowed but not available, yet not one the definition
// rules out. Nothing changes while keepOption is set or when the definition's stage rule is 2.
void SetRecordOptionId(PersistentRecordBlock* block, int32_t id, int32_t force) {
  PersistentRecord* record = GetCurrentPersistentRecord(block);
  if (record == nullptr || block->keepOption != 0) return;
  if (DefinitionWord(record->definition, ML::kStageRule) == 2) return;
  ChoiceIdList list{};
  CollectAllowedOptionIds(block, &list);
  for (int32_t k = 0; k < list.count; ++k) {
    if (list.ids[k] == id && (list.flags[k] != 0 || force != 0)) {
      record->optionId = id;
      return;
    }
  }
}

// Works out, for each participant, a bit mask of the controllers that may steer it. It uses the
// side counts and definition from BeginRecord and the controllers set by SetSubRecordLink, so it
// has to run after both. It also withdraws the choices made so far by clearing taken and choosing.
void PrepareControlMasks(PersistentRecordBlock* block) {
  PersistentRecord* record = GetCurrentPersistentRecord(block);
  if (record == nullptr) return;
  block->participantsPrepared = 1;
  const uint8_t* definition = record->definition;
  const int32_t sides[2] = {record->sideCount[0], record->sideCount[1]};
  const int32_t n =
      sides[0] + sides[1] > kPersistentParticipants ? kPersistentParticipants : sides[0] + sides[1];
  for (int32_t p = 0; p < n; ++p) {
    PersistentSubRecord& sub = record->participants[p];
    sub.taken = sub.choosing = 0;
    sub.controlMask = 0;
    sub.prepWordA = sub.prepWordB = sub.prepWordC = sub.prepWordD = 0;
    sub.markWord = -1;
    // Side zero takes its code from the definition, while side one is numbered from 0 within its
    // own side. With sides of 4 and 2, positions 4 and 5 get codes 0 and 1, and these later select
    // the matching leader.
    sub.slotCode = p < sides[0] ? DefinitionCode(definition, p) : p - sides[0];
  }
  if (block->sharedControl == 0 && record->singleUserControl != 0) {
    // One user steers everybody: user 2 gives mask 4. The range test keeps the shift below 32, and
    // a user of -1 gives an empty mask.
    const uint32_t mask =
        block->setupUser >= 0 && block->setupUser < 32 ? (1u << uint32_t(block->setupUser)) : 0u;
    for (PersistentSubRecord& sub : record->participants) sub.controlMask = mask;
    return;
  }
  uint32_t lead[kPersistentParticipants] = {};
  // Shared control starts from 15, the bits of controllers 0 to 3. Otherwise the mask is gathered
  // from side zero's own controllers: controllers 0 and 2 give 1 | 4 = 5.
  uint32_t allMask = block->sharedControl != 0 ? 15u : 0u;
  const auto controllerBit = [](int32_t c) { return c >= 0 && c < 32 ? (1u << uint32_t(c)) : 0u; };
  if (block->sharedControl == 0) {
    for (int32_t p = 0; p < sides[0] && p < n; ++p) {
      const PersistentSubRecord& sub = record->participants[p];
      if (sub.controller == -1) continue;
      allMask |= controllerBit(sub.controller);
      // The code is checked first because it indexes the lead array. If two leaders carry the same
      // code, the later position wins.
      if (sub.leadFlag != 0 && IsPositionCode(sub.slotCode))
        lead[sub.slotCode] = controllerBit(sub.controller);
    }
  }
  for (int32_t p = 0; p < n; ++p) {
    PersistentSubRecord& sub = record->participants[p];
    if (p < sides[0]) {
      // A side zero participant with a controller answers to that one alone, and one without
      // answers to all the gathered controllers.
      sub.controlMask = sub.controller != -1 ? controllerBit(sub.controller) : allMask;
    } else {
      // Side one follows the side zero leader with the same code, if there is one. Under shared
      // control no leaders are gathered, so the whole side gets 15.
      const uint32_t l = IsPositionCode(sub.slotCode) ? lead[sub.slotCode] : 0u;
      sub.controlMask = l != 0 ? l : allMask;
    }
  }
}

// Copies the finished record into the match setup and commits it. The slot is rebuilt from the
// definition first, and the saved words, option and participants are then laid over it, so the
// rebuild has to stay ahead of them. Without a holder nothing happens.
void ApplyRecordToSlots(PersistentRecordBlock* block) {
  PersistentRecord* record = GetCurrentPersistentRecord(block);
  MatchSetup* holder = gMatchSetup;
  if (record == nullptr || holder == nullptr) return;
  RebuildSlot(holder, record->definitionId, record->label);
  for (int32_t k = 0; k < 4; ++k) SetSetupValue(holder, k, record->savedSlotWords[k]);
  UpdateSlotFromEntry(holder, uint32_t(record->optionId));
  holder->SetU32(MatchSetupLayout::kModeNumber, uint32_t(block->slotModeWord));
  for (int32_t j = 0; j < kPersistentParticipants; ++j) {
    const PersistentSubRecord& sub = record->participants[j];
    // Reserve participants are assigned a slot too, but with slot word 2 instead of 0, and the
    // loop moves on before their names and slot data are copied.
    if (sub.active == 0 && sub.reserveActive == 0) continue;
    const uint32_t v = uint32_t(block->variantSelector);
    int32_t b = 2;
    // Selector 0 reads the record's first variant byte and 1 the second. Any other value,
    // including a negative one seen as unsigned, leaves variant 2.
    if (v <= 1) {
      // A participant without an id record takes variant 0.
      const uint8_t* idRecord = LookupIdRecord(sub.id);
      b = idRecord != nullptr
              ? idRecord[v == 0 ? record_data::kFirstVariantByte : record_data::kSecondVariantByte]
              : 0;
    }
    AssignSlotId(holder, j, sub.id, sub.controller, sub.assignArg, b, 1);
    SetSlotWord8(holder, j, sub.active != 0 ? 0u : 2u);
    SetSlotSide(holder, j, uint8_t(sub.slotCode));
    SetSlotByte(holder, j, 0);
    if (sub.active == 0) continue;
    SetSlotName(holder, j, sub.name);
    SetSlotSecondName(holder, j, sub.secondName);
    SetSlotByteA(holder, j, sub.flagByte);
    SetSlotRecordData(holder, j, sub.slotData[0], sub.slotData[1], sub.slotData[2]);
  }
  if (GameRoot* root = GetGameRoot()) root->head.words[4] = 0;
  // The hooks run when the slots are filled but not yet committed, so whatever they change in the
  // setup is still in time for CommitSlotChanges.
  for (PersistentHook hook : block->hooks)
    if (hook != nullptr) hook();
  SetWordA(holder, uint32_t(record->wordA));
  SetWordB(holder, uint32_t(record->wordB));
  CommitSlotChanges(holder);
  InitRecordA(GetGameStatics()->data() + GameStaticsLayout::kMatchRecord);
}

// An index out of range reads as 0, which a caller cannot tell apart from an entry holding 0.
int32_t GetTakenListEntry(PersistentRecordBlock* block, int32_t k) {
  if (block == nullptr || k < 0 || k >= kTakenIdWords) return 0;
  return block->takenIds[k];
}

int32_t GetFirstAssignArg(PersistentRecordBlock* block) {
  const PersistentSubRecord* sub = Sub(block, 0);
  return sub != nullptr ? sub->assignArg : 0;
}

int32_t GetFirstAuxWord(PersistentRecordBlock* block) {
  const PersistentSubRecord* sub = Sub(block, 0);
  return sub != nullptr ? sub->auxWord : 0;
}

void SetSubRecordValue(PersistentRecordBlock* block, int32_t j, int32_t id) {
  if (PersistentSubRecord* sub = Sub(block, j)) {
    // The assign argument went with the previous id, so a new id starts again from 0.
    sub->id = id;
    sub->assignArg = 0;
  }
}

void SetSubRecordLink(PersistentRecordBlock* block, int32_t j, int32_t controller) {
  if (PersistentSubRecord* sub = Sub(block, j)) {
    sub->controller = controller;
    // This flag mirrors the controller field, so change the two together: -1 sets it and any other
    // value clears it.
    sub->noController = controller == -1 ? 1 : 0;
  }
}

void SetSubRecordName(PersistentRecordBlock* block, int32_t j, const char* text) {
  if (PersistentSubRecord* sub = Sub(block, j)) CopyStringSafe(sub->name, kPersistentNameBytes, text);
}

void SetSubRecordSecondName(PersistentRecordBlock* block, int32_t j, const char* text) {
  if (PersistentSubRecord* sub = Sub(block, j)) CopyStringSafe(sub->secondName, kPersistentNameBytes, text);
}

void SetSubRecordSlotValue(PersistentRecordBlock* block, int32_t j, int32_t value) {
  if (PersistentSubRecord* sub = Sub(block, j)) sub->slotValue = value;
}

void SetSubRecordFlagByte(PersistentRecordBlock* block, int32_t j, int32_t value) {
  if (PersistentSubRecord* sub = Sub(block, j)) sub->flagByte = uint8_t(value);
}

void SetSubRecordSlotData(PersistentRecordBlock* block, int32_t j, int32_t a, int32_t b, int32_t c) {
  if (PersistentSubRecord* sub = Sub(block, j)) {
    sub->slotData[0] = a;
    sub->slotData[1] = b;
    sub->slotData[2] = c;
  }
}

void SetSubRecordMark(PersistentRecordBlock* block, int32_t j, int32_t value) {
  if (PersistentSubRecord* sub = Sub(block, j)) sub->markWord = value;
}

// Starts or ends a participant's choosing. The first to choose for a slot code becomes its leader,
// and later ones with that code choose without leading. Ending the choice gives up the lead but
// leaves hasLed set, so it still tells that the participant once led.
void SetSubRecordChoosing(PersistentRecordBlock* block, int32_t j, int32_t value) {
  PersistentSubRecord* sub = Sub(block, j);
  if (sub == nullptr) return;
  PersistentRecord* record = GetCurrentPersistentRecord(block);
  sub->choosing = value;
  if (value == 0) {
    sub->leadFlag = 0;
    return;
  }
  const int32_t sideZero =
      record->sideCount[0] > kPersistentParticipants ? kPersistentParticipants : record->sideCount[0];
  // The search covers the participant itself too, so a leader that starts choosing again returns
  // here with its lead unchanged.
  for (int32_t k = 0; k < sideZero; ++k)
    if (DefinitionCode(record->definition, k) == sub->slotCode && record->participants[k].leadFlag != 0)
      return;
  sub->hasLed = 1;
  sub->leadFlag = 1;
}

void MarkSubRecordTaken(PersistentRecordBlock* block, int32_t j) {
  if (PersistentSubRecord* sub = Sub(block, j)) sub->taken = 1;
}

// Answers 0 if the participant cannot choose now, because its id is unset or unavailable or it is
// not choosing. It answers 1 if the id clashes with one already taken, and 2 if the id is free.
// Nothing is changed here.
int32_t CheckSubRecordChoice(PersistentRecordBlock* block, int32_t j) {
  PersistentSubRecord* sub = Sub(block, j);
  if (sub == nullptr) return 0;
  const PersistentRecord* record = GetCurrentPersistentRecord(block);
  const int32_t id = sub->id;
  if (IsRecordAvailable(id) == 0 || sub->choosing == 0 || id == kNoParticipantId) return 0;
  const int32_t sideZero =
      record->sideCount[0] > kPersistentParticipants ? kPersistentParticipants : record->sideCount[0];
  for (int32_t k = 0; k < sideZero; ++k) {
    const PersistentSubRecord& other = record->participants[k];
    if (k != j && other.taken != 0 && IdRecordsShareFieldA(other.id, id) != 0) return 1;
  }
  const int32_t total = sideZero + record->sideCount[1] > kPersistentParticipants
                            ? kPersistentParticipants
                            : sideZero + record->sideCount[1];
  for (int32_t k = sideZero; k < total; ++k) {
    const PersistentSubRecord& other = record->participants[k];
    // On side one only reserve participants that have taken their choice can block an id. The
    // participant itself is skipped, so checking again after taking still gives 2.
    if (k == j || other.reserveActive == 0 || other.taken == 0) continue;
    if (other.id == id || IdRecordsShareFieldA(other.id, id) != 0) return 1;
  }
  return 2;
}

// Marks the choice as taken only when the check gives 2. The caller gets the check's answer either
// way and can tell a clash from a choice that was not possible.
int32_t TakeSubRecordChoice(PersistentRecordBlock* block, int32_t j) {
  const int32_t result = CheckSubRecordChoice(block, j);
  if (result == 2) MarkSubRecordTaken(block, j);
  return result;
}

// Frees the id for others by clearing taken. The id itself and the choosing state remain, so the
// participant can take it again at once.
void ReleaseSubRecordChoice(PersistentRecordBlock* block, int32_t j) {
  if (PersistentSubRecord* sub = Sub(block, j)) {
    sub->assignArg = 0;
    sub->taken = 0;
  }
}

// The single entry is flagged as available without asking the record store, so any check is up to
// the caller.
void MakeSingleChoiceList(PersistentRecordBlock*, ChoiceIdList* list, int32_t id) {
  if (list == nullptr) return;
  list->count = 1;
  list->ids[0] = id;
  list->flags[0] = 1;
}

namespace {

int32_t CountOrderedIdsFor(int32_t wide) { return wide != 0 ? 182 : 175; }

// The one list routine behind both choice lists.
void BuildChoiceList(ChoiceIdList* list, int32_t wide, bool players) {
  if (list == nullptr) return;
  // The players' list always walks the longer order of 182 ids; wide matters only for the
  // participants' list.
  const int32_t n = CountOrderedIdsFor(players ? 1 : wide);
  int32_t count = 0;
  for (int32_t i = 0; i < n && count < kChoiceIdCapacity; ++i) {
    const int32_t id = int32_t(GetIdWordB(uint32_t(i)));
    bool keep;
    if (players) {
      keep = IsValidCategory(id) != 0 && TestIdRecordState(id) != 0;
    } else {
      keep = TestRecordByteA(id) == 0 && id != record_data::kExcludedChoiceId && TestIdRecordState(id) != 0 &&
             (TestIdRecordByteA(id) == 0 || IsRecordAvailable(id) != 0);
    }
    if (!keep) continue;
    list->ids[count] = id;
    list->flags[count] = 1;
    ++count;
  }
  list->count = count;
  // A second pass settles the flags. Available ids get 1, unavailable ones are kept with 0 only
  // where TestIdRecordByteA gives 0, and the rest drop out. The scratch copy is also needed
  // because the sort below writes over the list's own entries.
  ChoiceIdList scratch{};
  for (int32_t k = 0; k < count; ++k) {
    const int32_t id = list->ids[k];
    if (IsRecordAvailable(id) != 0) {
      scratch.ids[scratch.count] = id;
      scratch.flags[scratch.count++] = 1;
    } else if (TestIdRecordByteA(id) == 0) {
      scratch.ids[scratch.count] = id;
      scratch.flags[scratch.count++] = 0;
    }
  }
  // Sorted by the records' sort keys; equal keys keep their order (each
  // entry's place also counts the equal keys before it).
  int32_t written = 0;
  // An entry's place is the number of entries that must stand before it: keys 5, 3, 5 get places
  // 1, 0 and 2. Ids without a record are skipped in both loops, so they leave no gaps and the
  // places run from 0 to written - 1.
  for (int32_t k = 0; k < scratch.count; ++k) {
    const uint8_t* record = LookupIdRecord(scratch.ids[k]);
    if (record == nullptr) continue;
    const int16_t key = int16_t(LoadBE16(record + record_data::kSortKey));
    int32_t place = 0;
    for (int32_t m = 0; m < scratch.count; ++m) {
      const uint8_t* other = LookupIdRecord(scratch.ids[m]);
      if (other == nullptr) continue;
      const int16_t otherKey = int16_t(LoadBE16(other + record_data::kSortKey));
      if (otherKey < key || (otherKey == key && m < k)) ++place;
    }
    list->ids[place] = scratch.ids[k];
    list->flags[place] = scratch.flags[k];
    ++written;
  }
  // Entries without a record are not written back.
  list->count = written;
}

}  // namespace

void BuildParticipantChoiceList(PersistentRecordBlock*, ChoiceIdList* list, int32_t, int32_t wide) {
  BuildChoiceList(list, wide, false);
}

void BuildPlayerChoiceList(PersistentRecordBlock*, ChoiceIdList* list) { BuildChoiceList(list, 1, true); }

void NotifyPersistentBlock(PersistentRecordBlock* block) {
  if (block != nullptr) ++block->notifications;
}
