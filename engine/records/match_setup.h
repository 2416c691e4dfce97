// The match set-up: the one object in which the front end and match control
// prepare the next match (mode, rules, settings, thirty slot records, three
// extra slot data, flags and the match result block), and its commit into
// the game statics, the game root's slot table and the actor record table.
#pragma once

#include <cstdint>

#include "engine/records/record_layouts.h"

using MatchSetup = RecordImage<MatchSetupLayout::kSize>;

// The boot-created set-up (null when absent).
extern MatchSetup* gMatchSetup;

void ConstructMatchSetup(MatchSetup* setup);
void DestroyMatchSetup(MatchSetup* setup);

// Slot index i is 0..29; an index outside is ignored (getters answer null).
uint8_t* GetSlotRecord(MatchSetup* setup, int32_t i);
uint8_t* GetExtraSlotData(MatchSetup* setup, int32_t k);
void SetSlotName(MatchSetup* setup, int32_t i, const char* text);
void SetSlotSecondName(MatchSetup* setup, int32_t i, const char* text);
void SetSlotRecordData(MatchSetup* setup, int32_t i, int32_t a, int32_t b, int32_t c);
void SetSlotRecordImage(MatchSetup* setup, int32_t i, const uint8_t* image);
void SetSlotWord8(MatchSetup* setup, int32_t i, uint32_t v);
void SetSlotSide(MatchSetup* setup, int32_t i, uint8_t v);
void SetSlotByte(MatchSetup* setup, int32_t i, uint8_t v);
void SetSlotUnlockThreshold(MatchSetup* setup, int32_t i, uint32_t v);
void SetSlotValueWord(MatchSetup* setup, int32_t i, uint32_t v);
void SetSlotByteA(MatchSetup* setup, int32_t i, uint8_t v);
void SetSettingsRulesByte(MatchSetup* setup, uint8_t v);
void SetSetupValue(MatchSetup* setup, int32_t k, int32_t v);
int32_t GetSetupValue(const MatchSetup* setup, int32_t k);
void SetWordA(MatchSetup* setup, uint32_t v);
void SetWordB(MatchSetup* setup, uint32_t v);
void SetSetupText(MatchSetup* setup, const uint8_t* text);
uint8_t* GetResultBlock(MatchSetup* setup);
void ResetMatchResult(MatchSetup* setup);

// The front end's commit of a mode set-up writes, besides the slots: the
// set-up's rules byte (byte 30 of its settings record), its 22-byte
// default-name field (the set-up text) and a player's record into slot i
// with the slot's record flag set. Nothing without a set-up or a source.
void SetStoreRulesByte(MatchSetup* setup, uint8_t value);
void SetStoreDefaultName(MatchSetup* setup, const uint8_t* text);
void SetSlotPlayerRecord(MatchSetup* setup, int32_t i, const uint8_t* playerRecord);

// The commit's further names: slot i's value word (the slot data's second
// free word, `kSlotValue`), and the two refreshes of the set-up's extra slots
// from its stage word (one conversion, then the pair).
inline void SetSlotValue(MatchSetup* setup, int32_t i, int32_t value) {
  SetSlotValueWord(setup, i, uint32_t(value));
}
void RefreshExtraSlotA(MatchSetup* setup);
void RefreshExtraSlotsB(MatchSetup* setup);

void RebuildSlot(MatchSetup* setup, int32_t modeIndex, const uint8_t* settings);
void AssignSlotId(MatchSetup* setup, int32_t i, int32_t id, int32_t position, int32_t variant,
                  int32_t recordValue, int32_t flag);
void ClearSlotA(MatchSetup* setup);
void ClearSlotB(MatchSetup* setup);
void RefreshExtraSlotA(MatchSetup* setup);
void RefreshExtraSlotsB(MatchSetup* setup);
void SetExtraSlotA(MatchSetup* setup, int32_t id);
void SetExtraSlotsB(MatchSetup* setup, int32_t idA, int32_t idB);
void UpdateSlotFromEntry(MatchSetup* setup, uint32_t stageCode);
int32_t IsValuePairMode(const MatchSetup* setup);
void ResetSetupValues(MatchSetup* setup);
void CommitSlotChanges(MatchSetup* setup);

// The set-up's four saved words are its four set-up values; the bout set-up
// takes them when a bout is begun and gives them back when it is applied.
// Refreshing them is left to the set-up values' own writers: nothing here.
inline void RefreshHolderSavedWords(MatchSetup*) {}
// A 76-byte settings label takes a mode's 7-byte code: code bytes 0..2 over
// label bytes 0..2, code bytes 3..6 over label bytes 21..24.
void InsertLabelCode(uint8_t* label, const uint8_t* code);
