// The front end's session and record requests: they convert between the
// session settings the screens edit (OnlineUserRecord, the settings record)
// and the library's session descriptor, fill and read the user record
// table's lists, and begin the library's requests in user 0's slot (one at a
// time; CallRootEntryForUser settles them). Every begin answers 0 while user
// 0's slot is pending or without the library, and builds nothing then.
#pragma once

#include <cstdint>

#include "online/online_user_records.h"
#include "online/service/operation_registry.h"

class GameSessionDescriptor;
class PayloadElement;
class OnlineRoot;
class SessionDescriptorList;
struct FrontEndState;

// The session settings as they travel with a session (the create request's
// data, a listed session's reply): an explicit big-endian image of
// kSetupRecordLength bytes: the source index, the 18 words, the name, the
// 64-bit value, the two extra words and the three floats.
void WriteSettingsImage(const OnlineUserRecord* settings, uint8_t* image);
// 1 when the data is exactly one image (the name's last byte forced to 0);
// 0 leaves the settings untouched.
uint32_t ReadSettingsImage(const uint8_t* data, uint32_t size, OnlineUserRecord* settings);

// The first float parameter of a session request, by its player count.
float SessionFloatForCount(int32_t count);

// --- Session descriptor requests -------------------------------------------

void FillDescriptorFromSettings(const OnlineUserRecord* settings, GameSessionDescriptor* descriptor);
// Entry i of the table's descriptor list from the settings (nothing for an
// entry the list does not have).
void FillListedDescriptor(const OnlineUserRecord* settings, uint32_t index);
// Creates a session from the settings (kept as the FrontEndState's current
// settings); their player count becomes the lobby's records in use.
uint32_t BeginRequestFromSettings(FrontEndState* state, const OnlineUserRecord* settings);
// 1 when entry i is below the list's used count: its fields (and, without
// fieldsOnly, its index and other properties) into the settings.
uint32_t ReadListedDescriptor(OnlineUserRecord* settings, uint32_t index, uint32_t fieldsOnly);
// Joins listed entry i: its player count becomes the lobby's records in use
// and the entry the current settings.
uint32_t BeginRequestForListedDescriptor(FrontEndState* state, uint32_t index);
// A search with the block's six values; the library fills the list.
uint32_t BeginPropertyListRequest(const OnlineEntryRecord* values);
uint32_t BeginHandoffRequest();

// --- Id-list and record requests (slot index c: 0 or 1) --------------------

uint32_t BeginIdRequest(uint32_t slot, uint64_t id, uint32_t further);
uint32_t BeginIdPairRequest(uint32_t slot, uint64_t value, uint32_t word);
uint32_t BeginStoredIdRequest(uint32_t slot);
// At most two records (the table holds two single records): more are
// refused with 0.
uint32_t BeginRecordWriteRequest(uint32_t slot, const OnlineRecord* records, uint32_t count);
uint32_t BeginIdRecordRequest(const IdValueRecord* records, uint32_t count);
// The record-array request over n records; a failed pointer-array growth
// answers a finished handle with the no-storage code instead.
OperationRecord BeginRecordArrayRequest(OnlineRoot* root, uint32_t target, PayloadElement* const* records,
                                        uint32_t count);
uint32_t FillLocalPlayerEntry(uint32_t slot, OnlineRecord* destination, uint32_t further);
uint32_t ReadListedRecord(uint32_t index, OnlineRecord* destination);

// --- List and record operations --------------------------------------------

uint32_t FillPlayerListHead(uint32_t index, const OnlineRecord* record, uint32_t further);
uint32_t GetRecordListCount();
uint32_t GetRecordListWord();
void ReleasePlayerLists();
uint32_t ClearStoredIds();
uint32_t GetStoredIdCount();
uint32_t GetDescriptorListCount();
uint32_t SessionEndFlagIfServiceOff();
uint32_t SessionEndFlagIfServiceOn();
uint32_t BeginUserWordRequest(uint32_t user, const OnlineRecord* record);
uint32_t BeginStoredIdArrayRequest();
uint32_t RunUserServiceOpA(FrontEndState* state);
uint32_t RunUserServiceOpB(FrontEndState* state);
GameSessionDescriptor* ListedDescriptorAt(SessionDescriptorList* list, uint32_t index);
void FillSetupRecordFromDescriptor(OnlineUserRecord* settings, GameSessionDescriptor* descriptor);
