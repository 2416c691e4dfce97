// The record id space: player records 0..6, id records 7..224 reached through
// the id index table, 225 for no id; variant codes id x 100 + variant x 10 +
// digit; and the flag and state queries on the records.
#pragma once

#include <cstdint>

// IsValidCategory and CategoryOfId live with the slot library,
// which reads categories too.
#include "engine/slots/category_ids.h"

// Record access. A record is returned as its address, null when there is none.
uint32_t IdRecordIndex(int32_t id);
uint32_t GetIdWordB(uint32_t recordIndex);
int32_t IsIdKindOne(int32_t id);
uint8_t* LookupIdRecord(int32_t id);
char* GetIdRecordName(int32_t id);
uint8_t* GetIdRecordSecondText(int32_t id);
int32_t GetIdRecordSmallValue(int32_t id);
const char* RecordNameOrDefault(const uint8_t* record);
const char* ValidNameOrDefault(const char* text, uint32_t maxChars);
void SetRecordName(uint8_t* record, const char* text);

// Flag and state queries.
int32_t TestIdRecordByteA(int32_t id);
int32_t TestRecordByteA(int32_t id);
int32_t IsBaseSetIdRecord(int32_t id);
int32_t IdKindCode(int32_t id);
int32_t TestIdRecordState(int32_t id);
int32_t TestIdRecordByteB(int32_t id);
int32_t CheckIdByHundreds(uint32_t code);
int32_t IdRecordsShareFieldA(int32_t a, int32_t b);

// Numbers and codes.
int32_t IsPlayerRecordCode(uint32_t code);
uint32_t TensDigit(uint32_t code);
uint32_t OnesDigit(uint32_t value);
uint32_t ComposeDigits(uint32_t a, uint32_t b, uint32_t c);
int32_t IsExcludedChoiceId(int32_t id);
int32_t PickIdByFlags(int32_t a, int32_t b);
int32_t ExtraSlotIdFor(uint32_t stageCode, int32_t which);
