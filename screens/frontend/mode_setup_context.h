// The mode set-up context: the record through which the front end hands a
// chosen mode to the match set-up (record and category, players, rules), and
// its selection block, the search and selection words the screens fill.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screens/frontend/frontend_data.h"

// The selection block: every accessor answers its default until a screen
// sets `valid`, so the stored values take effect only once chosen.
struct SelectionBlock {
  int32_t valid;
  int32_t reserved;
  int32_t mode;
  int32_t optionA;
  int32_t onlineValueB;
  int32_t optionB;
  int32_t optionC;
  int32_t recordId;
  int32_t category;
  int32_t optionD;
  char modeText[4];
};
static_assert(sizeof(SelectionBlock) == 44);

SelectionBlock* InitSelectionBlock(SelectionBlock* block);
void ResetSelectionBlock(SelectionBlock* block);
// mode := value; modeText := its decimal text (at most 4 bytes, unterminated
// when all four are used).
void SetSelectionMode(SelectionBlock* block, int32_t value);
void ResetSelectionMode(SelectionBlock* block);
// valid := 1, optionC := 0, optionA := the game root part's session mode
// (0 without a game root).
void ResetSelectionFromRoot(SelectionBlock* block);
int32_t GetSelectionMode(const SelectionBlock* block);
int32_t GetSelectionOptionA(const SelectionBlock* block);
int32_t GetSelectionOptionB(const SelectionBlock* block);
int32_t GetSelectionOptionC(const SelectionBlock* block);
int32_t GetSelectionRecordId(const SelectionBlock* block);
int32_t GetSelectionCategory(const SelectionBlock* block);
int32_t GetSelectionOptionD(const SelectionBlock* block);

// The shared word setters, typed per caller: on a selection block they write
// optionA, onlineValueB, optionC and category.
void SetSelectionOptionA(SelectionBlock* block, int32_t value);
void SetSelectionEntryValue(SelectionBlock* block, int32_t value);
void SetSelectionOptionC(SelectionBlock* block, int32_t value);
void SetSelectionCategory(SelectionBlock* block, int32_t value);
int32_t ConstantTwo();
// On the game root part: byte 16 of the part, its option word (word 1 of
// its words).
struct GameRootPart;
void SetModeSixFlag(GameRootPart* part, int32_t value);

struct ModeSetupPlayer {
  int32_t userWord;  // the online user record word; kNoUserWord = none
  int32_t sideWord;  // kNoSide = none
};
inline constexpr int32_t kModeSetupPlayers = 2;

// The context record, filled while the player chooses.
struct ModeSetupRecord {
  int32_t recordId;
  int32_t categoryId;
  int32_t presetWord;
  uint32_t playerCount;
  uint8_t rules[frontend_data::kRulesBytes];
  ModeSetupPlayer players[kModeSetupPlayers];
};

class ModeSetupContext {
 public:
  // InitModeSetupContext: the selection block comes from the last heap;
  // the record starts at its defaults.
  ModeSetupContext();
  // ReleaseModeSetupContext.
  virtual ~ModeSetupContext();
  ModeSetupContext(const ModeSetupContext&) = delete;
  ModeSetupContext& operator=(const ModeSetupContext&) = delete;

  ModeSetupRecord record{};
  // Owned; null when the allocation failed.
  SelectionBlock* selection = nullptr;
  // Ten player slot records followed by a state record.
  uint8_t playerBlock[frontend_data::kModeSetupPlayerBlockBytes] = {};
};

// DestroyModeSetupContext: releases the block; frees the object (made with
// new) when flag bit 0 is set, else only runs its destructor.
void DestroyModeSetupContext(ModeSetupContext* context, uint32_t flags);

// The record's defaults; the selection block is left as it is.
void ResetContextRecord(ModeSetupContext* context);
// Takes a screen's selection (null: the context's own block as it is) and
// resets the record around it; record id and category come from the block.
void CopySelectionToContext(ModeSetupContext* context, const SelectionBlock* selection);
// The match rules from the defaults and the stored rules; the context is
// not used.
void FillContextRules(ModeSetupContext* context, uint8_t* rules);
// The players' user words and sides from the per-user online table: the
// own user's entry takes the active user's side, the other entries below
// playerCount side 2; every user word is the table's record word A. Only
// the two entries the record holds are written.
void FillContextPlayers(ModeSetupContext* context);
// Once the players are fixed: players, then rules, then the commit into the
// match set-up's slot records, then the statics' set-up record reset.
void PrepareMatchFromContext(ModeSetupContext* context);
// Writes the record, rules, players and match values into the match
// set-up and commits it (nothing without a set-up); the players walked are
// those below playerCount that the record holds.
void CommitContextToSlots(ModeSetupContext* context);
// Slot i's player record from online player j; for a session's player
// below the preset count whose record word names a player record, the
// context's player block is rebuilt from the table and stored back into the
// online list's entry j.
void FillSlotPlayerRecord(ModeSetupContext* context, int32_t i, int32_t j);
// The user commands with the block, while the command object exists; 0
// without it.
int32_t SubmitSelectionRecord(const SelectionBlock* block);
int32_t SubmitSelectionEntries(const SelectionBlock* block);
