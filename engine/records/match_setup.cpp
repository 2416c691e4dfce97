/*
 * Prepares the next match in a block of bytes addressed by layout offsets, then copies it to where
 * the running game reads it. RebuildSlot stores the mode, rules and settings and empties the
 * slots; slots, extra slots, images and flags are filled in afterwards, since another rebuild
 * wipes them. CommitSlotChanges then publishes the result to the game statics, root slots, actor
 * records and the second root table. The state word follows this path: 0 after construction, 1
 * after a rebuild, 2 after a commit. Slot positions draw their values from the stored settings, so
 * those must be in place before ids are assigned.
 */
#include "engine/records/match_setup.h"

#include <cstring>

#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "engine/records/id_queries.h"
#include "engine/records/id_records.h"
#include "engine/records/match_result.h"
#include "engine/records/match_settings.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_store.h"
#include "engine/records/records_data.h"
#include "engine/records/slot_data.h"
#include "engine/text/string_utils.h"

// The functions below work on the set-up passed to them and do not read this pointer.
MatchSetup* gMatchSetup = nullptr;

namespace {

using S = SlotDataLayout;
using R = SlotRecordLayout;
using records_data::kNoId;

constexpr int32_t kExtraSlots = 3;
// Root slot for each actor record entry. Entries 0..5 equal their slot number, which lets the
// commit use the actor index to find a set-up slot's image; entries 6..8 map to root slots 30..32.
constexpr int32_t kActorSlots[kActorRecordEntries] = {0, 1, 2, 3, 4, 5, 30, 31, 32};

bool ValidSlot(int32_t i) { return i >= 0 && i < int32_t(MatchSetupLayout::kSlotCount); }

// Turns a bad index or a null set-up into null, which is how the slot setters below come to ignore
// such calls.
uint8_t* SlotDataOf(MatchSetup* setup, int32_t i) {
  uint8_t* record = GetSlotRecord(setup, i);
  return record ? record + R::kSlotData : nullptr;
}

const uint8_t* Settings(const MatchSetup* setup) { return setup->data() + MatchSetupLayout::kSettings; }

// Copies the position values a positioned slot takes from the match settings.
void SetPositionValues(uint8_t* slot, const uint8_t* settings, int32_t p) {
  // A, B and D hold one byte per position while C is shared by all positions. Nothing checks p
  // here, so callers must pass 0..5; position 2 reads A+2, B+2, C and D+2.
  slot[0] = settings[MatchSettingsLayout::kSlotValueA + size_t(p)];
  slot[1] = settings[MatchSettingsLayout::kSlotValueB + size_t(p)];
  slot[2] = settings[MatchSettingsLayout::kSlotValueC];
  slot[3] = settings[MatchSettingsLayout::kSlotValueD + size_t(p)];
}

void SetNoPositionValues(uint8_t* slot) {
  slot[0] = 0;
  slot[1] = 0;
  slot[2] = 2;
  slot[3] = 0;
  slot[S::kNoPosition] = 1;
}

// An id without a record yields 0, the same as a record whose own value is 0.
uint8_t OwnSlotValue(int32_t id) {
  const uint8_t* record = LookupIdRecord(id);
  return record ? record[IdRecordLayout::kOwnSlotValue] : 0;
}

// Also drops the image flag, so the next commit passes no player image for this slot. The image is
// zeroed here, whereas construction puts it through ResetPlayerRecord.
void ClearSlot(uint8_t* record) {
  InitSlotRecordData(record + R::kSlotData);
  StoreBE32(record + R::kAssignedId, records_data::kNoRecordIndex);
  StoreBE32(record + R::kImageFlag, 0);
  StoreBE32(record + R::kCleared, 1);
  std::memset(record + R::kImage, 0, PlayerRecordLayout::kSize);
}

}  // namespace

// Returns a pointer into the set-up itself, so writes through it change the pending match and it
// lives no longer than the set-up.
uint8_t* GetSlotRecord(MatchSetup* setup, int32_t i) {
  if (!setup || !ValidSlot(i)) return nullptr;
  return setup->data() + MatchSetupLayout::kSlotRecords + size_t(i) * R::kSize;
}

uint8_t* GetExtraSlotData(MatchSetup* setup, int32_t k) {
  if (!setup || k < 0 || k >= kExtraSlots) return nullptr;
  return setup->data() + MatchSetupLayout::kExtraSlotData + size_t(k) * S::kSize;
}

// Expects a non-null set-up. Zeroing comes first because the steps after it lay their starting
// values over the zeros.
void ConstructMatchSetup(MatchSetup* setup) {
  setup->Zero();
  setup->SetU32(MatchSetupLayout::kState, 0);
  setup->SetU32(MatchSetupLayout::kModeNumber, records_data::kDefaultModeNumber);
  for (int32_t k = 0; k < kExtraSlots; ++k) InitSlotRecordData(GetExtraSlotData(setup, k));
  for (int32_t i = 0; i < int32_t(MatchSetupLayout::kSlotCount); ++i) {
    uint8_t* record = GetSlotRecord(setup, i);
    InitSlotRecordData(record + R::kSlotData);
    ResetSlotTable(record + R::kImage + PlayerRecordLayout::kSlotEntries);
    ResetPlayerRecord(record + R::kImage);
  }
}

// Releases nothing and leaves gMatchSetup as it is; the set-up's memory stays with whoever created
// it.
void DestroyMatchSetup(MatchSetup*) {}

void SetSlotName(MatchSetup* setup, int32_t i, const char* text) {
  if (uint8_t* slot = SlotDataOf(setup, i))
    CopyStringSafe(reinterpret_cast<char*>(slot + S::kName), int32_t(S::kTextSize), text);
}

void SetSlotSecondName(MatchSetup* setup, int32_t i, const char* text) {
  if (uint8_t* slot = SlotDataOf(setup, i))
    CopyStringSafe(reinterpret_cast<char*>(slot + S::kSecondName), int32_t(S::kTextSize), text);
}

void SetSlotRecordData(MatchSetup* setup, int32_t i, int32_t a, int32_t b, int32_t c) {
  if (uint8_t* slot = SlotDataOf(setup, i)) SetSlotNumberTexts(slot, a, b, c);
}

// Copies a whole player record, so the source must hold PlayerRecordLayout::kSize bytes. The flag
// makes the commit use the copy, which it does for slots 0..5. A null image keeps the earlier
// image and flag.
void SetSlotRecordImage(MatchSetup* setup, int32_t i, const uint8_t* image) {
  uint8_t* record = GetSlotRecord(setup, i);
  if (!record || !image) return;
  std::memcpy(record + R::kImage, image, PlayerRecordLayout::kSize);
  StoreBE32(record + R::kImageFlag, 1);
}

// Words inside slot data are stored big-endian, so readers must go through LoadBE32 rather than a
// plain load.
void SetSlotWord8(MatchSetup* setup, int32_t i, uint32_t v) {
  if (uint8_t* slot = SlotDataOf(setup, i)) StoreBE32(slot + S::kSlotWord, v);
}
void SetSlotSide(MatchSetup* setup, int32_t i, uint8_t v) {
  if (uint8_t* slot = SlotDataOf(setup, i)) slot[S::kSide] = v;
}
void SetSlotByte(MatchSetup* setup, int32_t i, uint8_t v) {
  if (uint8_t* slot = SlotDataOf(setup, i)) slot[S::kSlotByte] = v;
}
void SetSlotUnlockThreshold(MatchSetup* setup, int32_t i, uint32_t v) {
  if (uint8_t* slot = SlotDataOf(setup, i)) StoreBE32(slot + S::kUnlockThreshold, v);
}
void SetSlotValueWord(MatchSetup* setup, int32_t i, uint32_t v) {
  if (uint8_t* slot = SlotDataOf(setup, i)) StoreBE32(slot + S::kSlotValue, v);
}
void SetSlotByteA(MatchSetup* setup, int32_t i, uint8_t v) {
  if (uint8_t* slot = SlotDataOf(setup, i)) slot[S::kSlotByteA] = v;
}

// Needs a non-null set-up; SetStoreRulesByte is the variant that checks. RebuildSlot overwrites
// the whole settings record, so a byte set before it is lost.
void SetSettingsRulesByte(MatchSetup* setup, uint8_t v) {
  setup->SetU8(MatchSetupLayout::kSettings + MatchSettingsLayout::kRulesByte, v);
}

// An index outside 0..3 is ignored here and reads as 0 in GetSetupValue, so a 0 read back does not
// prove the index was valid.
void SetSetupValue(MatchSetup* setup, int32_t k, int32_t v) {
  if (k >= 0 && k < 4) setup->SetS32(MatchSetupLayout::kSetupValues + 4 * size_t(k), v);
}

int32_t GetSetupValue(const MatchSetup* setup, int32_t k) {
  return k >= 0 && k < 4 ? setup->S32(MatchSetupLayout::kSetupValues + 4 * size_t(k)) : 0;
}

void SetWordA(MatchSetup* setup, uint32_t v) { setup->SetU32(MatchSetupLayout::kWordA, v); }
void SetWordB(MatchSetup* setup, uint32_t v) { setup->SetU32(MatchSetupLayout::kWordB, v); }

// Copies a fixed kSetupTextSize bytes without stopping at a terminator, so a shorter source must
// be padded to that size.
void SetSetupText(MatchSetup* setup, const uint8_t* text) {
  if (text) setup->CopyIn(MatchSetupLayout::kSetupText, {text, kSetupTextSize});
}

uint8_t* GetResultBlock(MatchSetup* setup) {
  return setup ? setup->data() + MatchSetupLayout::kResultBlock : nullptr;
}

void ResetMatchResult(MatchSetup* setup) {
  if (uint8_t* block = GetResultBlock(setup)) ResetResultBlock(block);
}

// Three kinds of id are told apart by comparison with kNoId: equal empties the slot, above it
// stores the id and initialises the slot data, below it fills in variant, record value and
// position. The last kind leaves the other slot fields and the player image untouched, so names,
// side and slot word set earlier survive.
void AssignSlotId(MatchSetup* setup, int32_t i, int32_t id, int32_t position, int32_t variant,
                  int32_t recordValue, int32_t flag) {
  uint8_t* record = GetSlotRecord(setup, i);
  if (!record) return;
  if (id == kNoId) {
    ClearSlot(record);
    return;
  }
  StoreBE32(record + R::kAssignedId, uint32_t(id));
  uint8_t* slot = record + R::kSlotData;
  if (id >= kNoId) {
    InitSlotRecordData(slot);
    return;
  }
  StoreBE32(slot + S::kVariantCode, ResolveVariantCode(id, variant, flag));
  // The value 2 is a request for the id's own value; other values are stored as their low byte, so
  // 1 stores 1 and 300 stores 44.
  slot[S::kRecordValue] = recordValue == 2 ? OwnSlotValue(id) : uint8_t(recordValue);
  // Positions index six-byte settings rows; anything but 0..5 counts as none.
  if (position < 0 || position > 5) {
    SetNoPositionValues(slot);
    return;
  }
  slot[S::kPosition] = uint8_t(position);
  slot[S::kNoPosition] = 0;
  SetPositionValues(slot, Settings(setup), position);
}

// The raw id is kept in the first extra id word even when it is kNoId. An id above kNoId gets the
// slot word 1 but no variant code, record value or position values.
void SetExtraSlotA(MatchSetup* setup, int32_t id) {
  setup->SetU32(MatchSetupLayout::kExtraIds, uint32_t(id));
  uint8_t* slot = GetExtraSlotData(setup, 0);
  InitSlotRecordData(slot);
  if (id == kNoId) return;
  StoreBE32(slot + S::kSlotWord, 1);
  if (id < kNoId) {
    StoreBE32(slot + S::kVariantCode, ResolveVariantCode(id, 0, 0));
    SetNoPositionValues(slot);
    slot[S::kRecordValue] = OwnSlotValue(id);
  }
}

// Fills extra slots 1 and 2. Unlike extra slot 0 they get slot word 4 and position 0, whose values
// come from the stored settings, so the settings must be written first.
void SetExtraSlotsB(MatchSetup* setup, int32_t idA, int32_t idB) {
  setup->SetU32(MatchSetupLayout::kExtraIds + 4, uint32_t(idA));
  setup->SetU32(MatchSetupLayout::kExtraIds + 8, uint32_t(idB));
  // Marks the pair as newly set: the next commit publishes 0 and then raises the word to 1, so a
  // second commit without another call here publishes 1.
  setup->SetU32(MatchSetupLayout::kExtraChange, 0);
  const int32_t ids[2] = {idA, idB};
  for (int32_t k = 0; k < 2; ++k) {
    uint8_t* slot = GetExtraSlotData(setup, k + 1);
    InitSlotRecordData(slot);
    int32_t id = ids[k];
    if (id == kNoId) continue;
    StoreBE32(slot + S::kSlotWord, 4);
    if (id < kNoId) {
      StoreBE32(slot + S::kVariantCode, ResolveVariantCode(id, 0, 0));
      slot[S::kRecordValue] = OwnSlotValue(id);
      slot[S::kNoPosition] = 0;
      slot[S::kPosition] = 0;
      SetPositionValues(slot, Settings(setup), 0);
    }
  }
}

void ClearSlotA(MatchSetup* setup) { SetExtraSlotA(setup, kNoId); }
void ClearSlotB(MatchSetup* setup) { SetExtraSlotsB(setup, kNoId, kNoId); }

// Works from the stage code already stored, so it must follow RebuildSlot or UpdateSlotFromEntry
// when the stage changes.
void RefreshExtraSlotA(MatchSetup* setup) {
  SetExtraSlotA(setup, ExtraSlotIdFor(setup->U32(MatchSetupLayout::kStageCode), 0));
}

void RefreshExtraSlotsB(MatchSetup* setup) {
  uint32_t stage = setup->U32(MatchSetupLayout::kStageCode);
  SetExtraSlotsB(setup, ExtraSlotIdFor(stage, 0), ExtraSlotIdFor(stage, 1));
}

// Stores the stage, then derives the extra slots from it. With kNoStageCode the stage comes from
// the mode index that RebuildSlot stored, and an index outside the mode table gives stage 0. Extra
// slots 0 and 1 receive the same id.
void UpdateSlotFromEntry(MatchSetup* setup, uint32_t stageCode) {
  int32_t modeIndex = setup->S32(MatchSetupLayout::kModeIndex);
  uint32_t stage = stageCode == records_data::kNoStageCode ? GetModeFixedStage(modeIndex) : stageCode;
  setup->SetU32(MatchSetupLayout::kStageCode, stage);
  SetExtraSlotA(setup, ExtraSlotIdFor(stage, 0));
  SetExtraSlotsB(setup, ExtraSlotIdFor(stage, 0), ExtraSlotIdFor(stage, 1));
}

void ResetSetupValues(MatchSetup* setup) {
  const uint8_t* statics = GetRecordStoreStatics();
  uint8_t compact[CompactSettingsLayout::kSize];
  if (statics)
    std::memcpy(compact, statics + RecordStaticsLayout::kCompactDefaults, sizeof compact);
  else
    CompactDefaultSettings(compact, 0);
  // The four values are bytes 3..6 of the compact settings, widened to words: value 0 is byte 3,
  // value 3 is byte 6.
  for (size_t k = 0; k < 4; ++k)
    setup->SetS32(MatchSetupLayout::kSetupValues + 4 * k, int32_t(compact[3 + k]));
}

void SetStoreRulesByte(MatchSetup* setup, uint8_t value) {
  if (setup != nullptr) SetSettingsRulesByte(setup, value);
}

void SetStoreDefaultName(MatchSetup* setup, const uint8_t* text) {
  if (setup != nullptr) SetSetupText(setup, text);
}

void SetSlotPlayerRecord(MatchSetup* setup, int32_t i, const uint8_t* playerRecord) {
  SetSlotRecordImage(setup, i, playerRecord);
}

// Writes the mode index but not the mode number, which is a separate word that IsValuePairMode and
// the commit read. Non-null settings must span MatchSettingsLayout::kSize bytes; null selects the
// store's defaults, or built-in ones when there are no store statics.
void RebuildSlot(MatchSetup* setup, int32_t modeIndex, const uint8_t* settings) {
  setup->SetU32(MatchSetupLayout::kModeIndex, uint32_t(modeIndex));
  // Declared outside the branch because settings may point into it until the copy into the set-up
  // further down.
  MatchSettings defaults;
  const uint8_t* statics = GetRecordStoreStatics();
  if (!settings) {
    if (statics)
      defaults.CopyIn(0, {statics + RecordStaticsLayout::kDefaultSettings, MatchSettingsLayout::kSize});
    else
      FillDefaultRecord(defaults.data(), 0);
    settings = defaults.data();
  }
  uint8_t rules[ModeTableLayout::kRulesSize];
  ApplyModeRules(modeIndex, rules, settings);
  setup->CopyIn(MatchSetupLayout::kRules, rules);
  setup->CopyIn(MatchSetupLayout::kSettings, {settings, MatchSettingsLayout::kSize});
  if (statics)
    setup->CopyIn(MatchSetupLayout::kSetupText, {statics + RecordStaticsLayout::kSetupText, kSetupTextSize});
  else
    FillDefaultNameDigits(setup->data() + MatchSetupLayout::kSetupText);

  setup->SetU8(174, 0);  // byte 174: read by nothing
  setup->SetU32(MatchSetupLayout::kWordA, 0);
  setup->SetU32(MatchSetupLayout::kWordB, 0);
  setup->SetU32(MatchSetupLayout::kValuePairFlag, 1);
  setup->Fill(MatchSetupLayout::kPairValueA, 4, 255);  // the pair values and bytes 182, 183
  setup->SetU32(MatchSetupLayout::kExitChoice, 0);
  setup->SetU8(MatchSetupLayout::kPublishedByte, 255);
  setup->SetU32(MatchSetupLayout::kFlagClearEnable, 1);
  setup->SetU32(196, 1);  // word 196: read by nothing
  setup->SetU32(MatchSetupLayout::kState, 1);
  ResetSetupValues(setup);
  for (size_t k = 0; k < 4; ++k) setup->SetU32(MatchSetupLayout::kSwitches + 4 * k, 1);
  setup->SetU32(MatchSetupLayout::kStageCode, GetModeFixedStage(modeIndex));
  SetExtraSlotA(setup, kNoId);
  SetExtraSlotsB(setup, kNoId, kNoId);
  // Must come before the loop below, since clearing initialises the slot data and the mode's side
  // and slot word are then written over it.
  for (int32_t i = 0; i < int32_t(MatchSetupLayout::kSlotCount); ++i) ClearSlot(GetSlotRecord(setup, i));
  // A mode entry describes six slots. For a mode index outside the table both lookups answer 0, so
  // the six slots get side 0 and slot word 0.
  for (int32_t k = 0; k < 6; ++k) {
    uint8_t* slot = SlotDataOf(setup, k);
    slot[S::kSide] = GetModeSideByte(modeIndex, k);
    StoreBE32(slot + S::kSlotWord, GetModeSlotWordByte(modeIndex, k));
  }
  ResetMatchResult(setup);
}

// Tests the mode number, not the mode index. A non-zero shared frame mode rules the pair out
// whatever the mode.
int32_t IsValuePairMode(const MatchSetup* setup) {
  if (RootSharedFrameMode() != 0) return 0;
  switch (setup->U32(MatchSetupLayout::kModeNumber)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 12:
    case 13:
      return 1;
    default:
      return 0;
  }
}

// The order matters: root slots are completed first, because the actor records and the second
// table are built from them and not from the set-up. Without a game root the function returns
// before changing anything, so the state word stays as it was.
void CommitSlotChanges(MatchSetup* setup) {
  // The commit publishes into the game root; without one there is nowhere to publish.
  if (!GetGameRoot()) return;
  uint8_t* g = GetGameStatics()->data();
  using G = GameStaticsLayout;
  StoreBE32(g + G::kModeNumber, setup->U32(MatchSetupLayout::kModeNumber));
  setup->CopyOut(MatchSetupLayout::kRules, {g + G::kRules, ModeTableLayout::kRulesSize});
  std::memset(g + G::kMatchRecord, 0, G::kMatchRecordSize);
  InitRecordA(g + G::kMatchRecord);
  setup->CopyOut(MatchSetupLayout::kSettings, {g + G::kSettings, MatchSettingsLayout::kSize});
  setup->CopyOut(MatchSetupLayout::kSetupText, {g + G::kSetupText, kSetupTextSize});
  StoreBE32(g + G::kStageCode, setup->U32(MatchSetupLayout::kStageCode));

  // Initialises and numbers every root slot, so those past the set-up's thirty hold no data from
  // an earlier match.
  for (int32_t k = 0; k < kRootSlotCount; ++k) {
    uint8_t* root = GetRootSlot(k)->data();
    InitSlotRecordData(root);
    root[S::kSlotNumber] = uint8_t(k);
  }
  for (int32_t k = 0; k < int32_t(MatchSetupLayout::kSlotCount); ++k) {
    uint8_t* slot = SlotDataOf(setup, k);
    // The number is written into the set-up's own slot, so the copy carries it to the root slot.
    slot[S::kSlotNumber] = uint8_t(k);
    std::memcpy(GetRootSlot(k)->data(), slot, S::kSize);
  }
  // The committed extra slot 0 is always the reset, numbered form.
  uint8_t* firstExtra = GetExtraSlotData(setup, 0);
  InitSlotRecordData(firstExtra);
  firstExtra[S::kSlotNumber] = 30;
  std::memcpy(GetRootSlot(30)->data(), firstExtra, S::kSize);

  g[G::kExtraChangeByte] = uint8_t(setup->U32(MatchSetupLayout::kExtraChange));
  setup->SetU32(MatchSetupLayout::kExtraChange, 1);
  g[70] = 0;  // statics bytes 70 and 96: cleared for each match, read by nothing
  g[96] = 0;
  // The published flag is inverted: it is 0 when all three conditions hold and 1 otherwise. With
  // the enable word 1, rules byte 2 at 3 and the settings byte 1 it is 0; a settings byte of 2
  // makes it 1.
  bool clears = setup->U32(MatchSetupLayout::kFlagClearEnable) != 0 &&
                setup->U8(MatchSetupLayout::kRules + 2) != 0 &&
                setup->U8(MatchSetupLayout::kSettings + MatchSettingsLayout::kRulesByteSourceB) == 1;
  g[G::kClearableFlag] = clears ? 0 : 1;
  g[72] = 0;  // statics byte 72: cleared for each match, read by nothing
  for (size_t k = 0; k < 4; ++k)
    g[G::kSwitchBytes + k] = setup->U32(MatchSetupLayout::kSwitches + 4 * k) != 0 ? 1 : 0;
  // 255 stands in both values when no pair applies. A rebuild also fills them with 255, so a pair
  // mode publishes 255 with the flag at 1 until real values are written.
  if (IsValuePairMode(setup) && setup->U32(MatchSetupLayout::kValuePairFlag) != 0) {
    g[G::kPairFlag] = 1;
    g[G::kPairValueA] = setup->U8(MatchSetupLayout::kPairValueA);
    g[G::kPairValueB] = setup->U8(MatchSetupLayout::kPairValueB);
  } else {
    g[G::kPairFlag] = 0;
    g[G::kPairValueA] = 255;
    g[G::kPairValueB] = 255;
  }
  StoreBE32(g + G::kWordA, setup->U32(MatchSetupLayout::kWordA));
  StoreBE32(g + G::kWordB, setup->U32(MatchSetupLayout::kWordB));
  g[G::kSkipTaskBuild] = 0;
  g[G::kExitChoice] = uint8_t(setup->U32(MatchSetupLayout::kExitChoice));
  g[G::kPublishedSetupByte] = setup->U8(MatchSetupLayout::kPublishedByte);

  uint8_t** holder = gActorRecordTableHolder;
  for (int32_t actor = 0; actor < kActorRecordEntries; ++actor) {
    const uint8_t* root = GetRootSlot(kActorSlots[actor])->data();
    uint32_t code = LoadBE32(root + S::kVariantCode);
    // A slot without a variant code is skipped, so this loop builds nothing for that actor's
    // entry.
    if (code == records_data::kNoVariantCode) continue;
    const uint8_t* image = nullptr;
    if (actor < 6) {
      const uint8_t* record = GetSlotRecord(setup, actor);
      if (LoadBE32(record + R::kImageFlag) != 0) image = record + R::kImage;
    }
    // Integer division drops the last two digits of the variant code: 10203 becomes 102. Actors
    // 6..8 always pass a null image, as do slots whose image flag is 0.
    BuildEntryA(holder, actor, int32_t(code / 100), image);
  }
  for (int32_t k = 0; k < kRootSlotCount; ++k)
    std::memcpy(GetEntryB(GetRootTable(), k)->data(), GetRootSlot(k)->data(), S::kSize);
  setup->SetU32(MatchSetupLayout::kState, 2);
  ResetRootVariantPart(GetRootVariantPart());
}

// The label needs at least 25 bytes and the code 7. Label bytes 3..20 keep their contents, and no
// terminator is added.
void InsertLabelCode(uint8_t* label, const uint8_t* code) {
  if (label == nullptr || code == nullptr) return;
  std::memcpy(label, code, 3);
  std::memcpy(label + 21, code + 3, 4);
}
