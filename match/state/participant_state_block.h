// The participant state block (the game state's StateRecordBlock): the
// working copy of the current item set (a state item table, the
// participant record, and its extra item record, the slot entry), the
// stored set exchanged with the screens and saved content (PlayerStateRecord),
// and two saved sets, one per participant index. A plain data block: the
// game-state singleton allocates it and frees it without a destructor. The
// records are the big-endian images of engine/records/state_records.h.
#pragma once

#include <cstdint>

#include "engine/records/state_records.h"

// Where the block's stored set came from (the values are the stored ones).
enum ParticipantSetMode : int32_t {
  kParticipantSetAdopted = 0,  // taken over by AdoptStateRecord
  kParticipantSetBuilt = 1,    // built at construction or by a reset
};

struct ParticipantStateBlock {
  int32_t mode;          // ParticipantSetMode
  int32_t stateId;       // the id given to AdoptStateRecord; -1 otherwise
  int32_t currentIndex;  // the participant index last loaded; -1 after a reset or adoption
  StateItemTable currentParticipant;
  ItemRecord currentSlot;
  PlayerStateRecord stateRecord;
  StateItemTable savedParticipants[2];
  ItemRecord savedSlots[2];
};

// mode 1, ids -1; every table cleared, every item record initialised, the
// stored set initialised. Answers the block.
ParticipantStateBlock* ConstructParticipantStateBlock(void* memory);
// stateId -1, mode 1, currentIndex -1; the stored set rebuilt from the
// selection `a` with mode `b` (ResetStateRecord21FromSelection).
void ResetParticipantStateBlock(ParticipantStateBlock* block, int32_t a, int32_t b);
// stateId := id, mode 0, currentIndex -1; the source copied into the stored set.
void AdoptStateRecord(ParticipantStateBlock* block, const uint8_t* source, int32_t id);
// The stored set's participant record takes the id (its table number) and
// the stored set's checksum is stored.
void RefreshStateRecordId(ParticipantStateBlock* block, int32_t id);
// Marks participant flag i of the working record, takes the four source
// bytes for i = 1 (the record's closing word), copies the working record
// into the stored set and the working slot entry into slot position i of
// the stored set.
void CommitParticipant(ParticipantStateBlock* block, int32_t i, const uint8_t* source);
// The stored set's participant i as the working copy (slot position i is
// initialised the first time its flag is set): TakeStoredRecord.
void LoadParticipantFromState(ParticipantStateBlock* block, int32_t i);
// The working copy into saved set i (SnapshotParticipant).
void SaveParticipant(ParticipantStateBlock* block, int32_t i);
// Saved set i into the state module's entries (the ten records, then saved
// slot i + the module's extra index as the eleventh) and the working copy.
void RestoreParticipant(ParticipantStateBlock* block, int32_t i, uint32_t flag);

uint8_t* GetCurrentParticipantRecord(ParticipantStateBlock* block);
uint8_t* GetCurrentSlotEntry(ParticipantStateBlock* block);
uint8_t* GetPlayerStateRecord(ParticipantStateBlock* block);
uint8_t* GetStateParticipantRecord(ParticipantStateBlock* block);

// The slot entry of a participant rebased on the module's extra index
// (RebaseSlotEntry): nothing is described of it; the entry is kept.
void RebaseSlotEntry(uint8_t* slotEntry, int32_t base);
// The participant record's ids: its table number (SetStateItemTableNumber).
void SetParticipantRecordIds(uint8_t* participantRecord, int32_t id);
