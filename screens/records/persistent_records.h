// The persistent record block: the set-up of the bout the front end is
// preparing (a definition, a label, an option id, up to six participants on
// two sides and who controls them), kept in memory only and handed to the
// match set-up's slot records when the match starts; and the choice-id
// lists the screens fill from it. Every operation works on the current
// record. Beside it, the persistent-record owner singleton of the front end.
#pragma once

#include <cstdint>

inline constexpr int32_t kPersistentRecordCount = 10;
inline constexpr int32_t kPersistentParticipants = 6;
inline constexpr int32_t kChoiceIdCapacity = 225;
inline constexpr int32_t kNoParticipantId = 225;
inline constexpr int32_t kPersistentLabelBytes = 76;
inline constexpr int32_t kPersistentNameBytes = 97;
inline constexpr int32_t kIndexTableWords = 135;
inline constexpr int32_t kTakenIdWords = 30;
inline constexpr int32_t kPersistentHooks = 10;

struct PersistentSubRecord {
  int32_t id;
  int32_t active;
  int32_t reserveActive;
  int32_t slotCode;
  int32_t assignArg;
  int32_t auxWord;
  int32_t beginWord;
  char name[kPersistentNameBytes];
  char secondName[kPersistentNameBytes];
  int32_t slotValue;
  uint8_t flagByte;
  int32_t slotData[3];
  int32_t spareA;
  int32_t spareB;
  int32_t controller;
  int32_t noController;
  int32_t spareC;
  int32_t markWord;
  int32_t choosing;
  uint32_t controlMask;
  int32_t leadFlag;
  int32_t hasLed;
  int32_t presentWord;
  int32_t taken;
  int32_t spareD;
  int32_t prepWordA;
  int32_t spareE;
  int32_t spareF;
  int32_t prepWordB;
  int32_t spareG;
  int32_t spareH;
  int32_t prepWordC;
  int32_t spareI;
  int32_t prepWordD;
  int32_t tailWord;
};

struct PersistentRecord {
  int32_t definitionId;
  int32_t tagWord;
  uint8_t label[kPersistentLabelBytes];
  int32_t optionId;
  int32_t sideCount[2];
  int32_t singleUserControl;
  int32_t wordA;
  int32_t wordB;
  int32_t savedSlotWords[4];
  PersistentSubRecord participants[kPersistentParticipants];
  int32_t definitionWord;
  const uint8_t* definition;  // the definition entry (GetModeEntry), null for none
};

// A list of ids the screens offer, each with its flag (1 selectable, 0 shown
// only); at most 225 entries.
struct ChoiceIdList {
  int32_t count;
  int32_t ids[kChoiceIdCapacity];
  int32_t flags[kChoiceIdCapacity];
};

using PersistentHook = void (*)();

// One allocation, freed without a destructor by whoever created it.
struct PersistentRecordBlock {
  PersistentRecord records[kPersistentRecordCount];
  uint32_t currentIndex;
  uint32_t begunA;
  uint32_t begunB;
  uint32_t keepOption;
  uint32_t participantsPrepared;
  uint32_t sharedControl;
  uint32_t listMode;
  uint32_t reserved[2];
  ChoiceIdList* choiceListRef;
  int32_t takenIds[kTakenIdWords];
  int32_t takenCount;
  uint32_t reservedB;
  int32_t indexTable[kIndexTableWords];
  int32_t slotModeWord;
  int32_t setupUser;
  int32_t variantSelector;
  PersistentHook hooks[kPersistentHooks];
  // The front-end sequence's notices to the block (a count; no Part of the
  // block reads it).
  uint32_t notifications;
};

// The persistent-record pointer (the front-end sequence's working copy);
// null while there is none.
extern PersistentRecordBlock* gWorkingRecordBlock;

// A new block: every word zero (takenIds too, which no operation writes),
// setupUser -1, then ResetPersistentRecords. The creators run it once on
// the allocation.
void InitPersistentRecordBlock(PersistentRecordBlock* block);
// Clears the block's state words (the records, sharedControl, takenIds,
// indexTable and setupUser keep theirs); slotModeWord 12, variantSelector 1.
void ResetPersistentRecords(PersistentRecordBlock* block);
void FillIndexTable(PersistentRecordBlock* block);
PersistentRecord* GetCurrentPersistentRecord(PersistentRecordBlock* block);
PersistentSubRecord* GetCurrentSubRecord(PersistentRecordBlock* block, int32_t j);
// Begins a bout set-up in the current record with the definition (label
// none: the default label).
void BeginRecord(PersistentRecordBlock* block, int32_t definitionId, const uint8_t* label,
                 int32_t keepOption);
void PersistentRecordOp(PersistentRecordBlock* block, int32_t definitionId, int32_t keepOption, int32_t = 0);
void SetDefaultRecordLabel(PersistentRecordBlock* block);
void SetRecordTag(PersistentRecordBlock* block, int32_t value);
void SetRecordWordA(PersistentRecordBlock* block, int32_t value);
void SetRecordWordB(PersistentRecordBlock* block, int32_t value);
void SetSharedControl(PersistentRecordBlock* block, int32_t value);
void SetRecordOptionId(PersistentRecordBlock* block, int32_t id, int32_t force);
void CollectAllowedOptionIds(PersistentRecordBlock* block, ChoiceIdList* list);
void PrepareControlMasks(PersistentRecordBlock* block);
// Hands the current record to the match set-up's slot records.
void ApplyRecordToSlots(PersistentRecordBlock* block);
int32_t GetTakenListEntry(PersistentRecordBlock* block, int32_t k);
int32_t GetFirstAssignArg(PersistentRecordBlock* block);
int32_t GetFirstAuxWord(PersistentRecordBlock* block);
void InitSubRecord(PersistentSubRecord* sub);
void SetSubRecordValue(PersistentRecordBlock* block, int32_t j, int32_t id);
void SetSubRecordLink(PersistentRecordBlock* block, int32_t j, int32_t controller);
void SetSubRecordName(PersistentRecordBlock* block, int32_t j, const char* text);
void SetSubRecordSecondName(PersistentRecordBlock* block, int32_t j, const char* text);
void SetSubRecordSlotValue(PersistentRecordBlock* block, int32_t j, int32_t value);
void SetSubRecordFlagByte(PersistentRecordBlock* block, int32_t j, int32_t value);
void SetSubRecordSlotData(PersistentRecordBlock* block, int32_t j, int32_t a, int32_t b, int32_t c);
void SetSubRecordMark(PersistentRecordBlock* block, int32_t j, int32_t value);
void SetSubRecordChoosing(PersistentRecordBlock* block, int32_t j, int32_t value);
void MarkSubRecordTaken(PersistentRecordBlock* block, int32_t j);
// 0: participant j cannot choose now; 1: its id clashes with a locked-in
// participant; 2: its id may be locked in.
int32_t CheckSubRecordChoice(PersistentRecordBlock* block, int32_t j);
int32_t TakeSubRecordChoice(PersistentRecordBlock* block, int32_t j);
void ReleaseSubRecordChoice(PersistentRecordBlock* block, int32_t j);
void MakeSingleChoiceList(PersistentRecordBlock* block, ChoiceIdList* list, int32_t id);
void BuildParticipantChoiceList(PersistentRecordBlock* block, ChoiceIdList* list, int32_t unused,
                                int32_t wide);
void BuildPlayerChoiceList(PersistentRecordBlock* block, ChoiceIdList* list);
void NotifyPersistentBlock(PersistentRecordBlock* block);

// The front-end sequence's persistent-record owner is the fighter slot
// controller (screens/fighters/fighter_slot_controller.h).
