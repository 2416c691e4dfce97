/*
 * Keeps a mode choice in a selection block and turns it into the record from which a match is set
 * up. The context owns one such block; CopySelectionToContext moves the choice into the record,
 * then FillContextPlayers and FillContextRules add the online table's users and the stored
 * settings. The block's `valid` word decides whether its getters answer the stored words or fixed
 * defaults. The submit functions instead hand a block to the front end's command object.
 */
#include "screens/frontend/mode_setup_context.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/game_root.h"
#include "engine/records/match_settings.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/state_records.h"
#include "online/per_user_online_table.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/online_user_commands.h"

using namespace frontend_data;

SelectionBlock* InitSelectionBlock(SelectionBlock* block) {
  ResetSelectionBlock(block);
  return block;
}

void ResetSelectionBlock(SelectionBlock* block) {
  // While `valid` is 0 the getters answer their own defaults, not the words stored below, so the
  // stored record id and category stay unseen until the block is marked valid.
  block->valid = 0;
  block->reserved = 0;
  SetSelectionMode(block, kSelectionModeDefault);
  block->optionA = 0;
  block->onlineValueB = 0;
  block->optionB = kSelectionOptionBStored;
  block->optionC = 0;
  block->recordId = kSelectionRecordIdStored;
  block->category = kSelectionCategoryStored;
  block->optionD = 0;
}

void SetSelectionMode(SelectionBlock* block, int32_t value) {
  block->mode = value;
  // The longest 32-bit number, -2147483648, takes 12 bytes with its ending zero, so 16 are enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  std::memset(block->modeText, 0, sizeof block->modeText);
  // Only the digits are copied over the zeroed field, cut at its size: mode 2 gives the digit 2
  // followed by zeros. Digits that fill the field leave no ending zero, so a reader must go by the
  // field's size.
  std::memcpy(block->modeText, text, std::min(std::strlen(text), sizeof block->modeText));
}

void ResetSelectionMode(SelectionBlock* block) { SetSelectionMode(block, ConstantTwo()); }

void ResetSelectionFromRoot(SelectionBlock* block) {
  // From here on the getters answer the stored words. Mode, option B, record id, category and
  // option D keep what an earlier reset or setter left in them.
  block->valid = 1;
  block->optionC = 0;
  const GameRoot* root = GetGameRoot();
  block->optionA = root ? int32_t(root->lastPart.words[GameRootPart::kSessionKind]) : 0;
}

int32_t GetSelectionMode(const SelectionBlock* block) {
  return block->valid ? block->mode : kSelectionModeDefault;
}
int32_t GetSelectionOptionA(const SelectionBlock* block) { return block->valid ? block->optionA : 0; }
int32_t GetSelectionOptionB(const SelectionBlock* block) { return block->valid ? block->optionB : 0; }
int32_t GetSelectionOptionC(const SelectionBlock* block) { return block->valid ? block->optionC : 0; }
int32_t GetSelectionRecordId(const SelectionBlock* block) {
  return block->valid ? block->recordId : kNoRecordId;
}
int32_t GetSelectionCategory(const SelectionBlock* block) {
  return block->valid ? block->category : kDefaultCategory;
}
int32_t GetSelectionOptionD(const SelectionBlock* block) { return block->valid ? block->optionD : 0; }

// The setters leave `valid` alone: a value set in an invalid block is kept, but its getter goes on
// answering the default until `valid` is set.
void SetSelectionOptionA(SelectionBlock* block, int32_t value) { block->optionA = value; }
void SetSelectionEntryValue(SelectionBlock* block, int32_t value) { block->onlineValueB = value; }
void SetSelectionOptionC(SelectionBlock* block, int32_t value) { block->optionC = value; }
void SetSelectionCategory(SelectionBlock* block, int32_t value) { block->category = value; }
int32_t ConstantTwo() { return 2; }

ModeSetupContext::ModeSetupContext() {
  ClearStateRecord(playerBlock + kModeSetupStateRecordOffset);
  uint32_t previousHeap = GetThreadHeap();
  // The selection block has to come from the last heap. The thread's heap is switched by hand, so
  // an early return added before the restoring call would leave the thread on the wrong heap.
  SetThreadHeap(LastHeapIndex());
  if (void* block = NewObjectBlock(sizeof(SelectionBlock)))
    selection = InitSelectionBlock(new (block) SelectionBlock);
  ResetContextRecord(this);
  SetThreadHeap(previousHeap);
}

ModeSetupContext::~ModeSetupContext() {
  if (selection) HeapDelete(selection);
  selection = nullptr;
}

void DestroyModeSetupContext(ModeSetupContext* context, uint32_t flags) {
  if (!context) return;
  // Only bit 0 counts: with flags 1 the context is destroyed and its memory freed, with 0 or 2 it
  // is destroyed in place and the memory stays the caller's.
  if (flags & 1)
    delete context;
  else
    context->~ModeSetupContext();
}

void ResetContextRecord(ModeSetupContext* context) {
  ModeSetupRecord& r = context->record;
  r.recordId = kNoRecordId;
  r.categoryId = kDefaultCategory;
  r.playerCount = 0;
  r.presetWord = 2;
  FillDefaultRecord(r.rules, 1);
  for (ModeSetupPlayer& player : r.players) player = {kNoUserWord, kNoSide};
}

void CopySelectionToContext(ModeSetupContext* context, const SelectionBlock* selection) {
  SelectionBlock* own = context->selection;
  // The block may be the context's own; it is then left as it is, since memcpy must not be given
  // overlapping memory.
  if (selection && own && selection != own) std::memcpy(own, selection, sizeof(SelectionBlock));
  ResetContextRecord(context);
  // A null selection reads the context's own block; without one (its
  // allocation failed) the words are those of no choice.
  const SelectionBlock* source = selection ? selection : own;
  ModeSetupRecord& r = context->record;
  r.recordId = source ? GetSelectionRecordId(source) : kNoRecordId;
  r.categoryId = source ? GetSelectionCategory(source) : kDefaultCategory;
  r.presetWord = ConstantTwo();
  // The reset above left the count at 0. Setting it to 2 is what makes FillContextPlayers and the
  // commit go through the player entries.
  r.playerCount = uint32_t(ConstantTwo());
}

// Builds the rules in layers over the defaults: cleared bytes, a run of twos, stored settings, the
// per-user bytes and the late fixed and stored bytes. Where two index lists name the same byte the
// later step wins, so the order of the steps is part of the result.
void FillContextRules(ModeSetupContext*, uint8_t* rules) {
  FillDefaultRecord(rules, 1);
  for (uint8_t index : kRulesClearedBytes) rules[index] = 0;
  for (size_t i = kRulesTwoFirst; i <= kRulesTwoLast; ++i) rules[i] = 2;
  // Without a record store the stored bytes read as the defaults'.
  uint8_t defaults[kRulesBytes];
  FillDefaultRecord(defaults, 1);
  const uint8_t* statics = GetRecordStoreStatics();
  const uint8_t* stored = statics ? statics + RecordStaticsLayout::kDefaultSettings : defaults;
  for (uint8_t index : kRulesStoredBytes) rules[index] = stored[index];
  const GameRoot* root = GetGameRoot();
  int32_t user = root ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
  // Only the active user's byte keeps its stored setting: with user 1, the byte at offset 1 is
  // copied and the others become 0. Without a game root the user is -1 and all of them become 0.
  for (int32_t i = 0; i < kRulesUserByteCount; ++i)
    rules[kRulesUserBytes + i] = i == user ? stored[kRulesUserBytes + i] : 0;
  rules[kRulesOneByte] = 1;
  for (uint8_t index : kRulesZeroLateBytes) rules[index] = 0;
  for (uint8_t index : kRulesStoredLateBytes) rules[index] = stored[index];
}

void FillContextPlayers(ModeSetupContext* context) {
  const OnlineLobby* table = GetGlobalContextEntry();
  ModeSetupRecord& record = context->record;
  // All entries are cleared, not just those within the player count, so nothing from an earlier
  // fill remains.
  for (ModeSetupPlayer& player : record.players)
    player = {frontend_data::kNoUserWord, frontend_data::kNoSide};
  const GameRoot* root = GetGameRoot();
  const int32_t k = root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
  // The own user's entry; an own-user index outside the two entries (or no
  // table) names none.
  const int64_t n = table != nullptr ? int64_t(table->localUserSlot) : -1;
  if (n >= 0 && n < kModeSetupPlayers) {
    record.players[n].sideWord = k;
    record.players[n].userWord = GetUserRecordWordA(table, int32_t(n));
  }
  const uint32_t count = std::min<uint32_t>(record.playerCount, uint32_t(kModeSetupPlayers));
  for (uint32_t i = 0; i < count; ++i) {
    ModeSetupPlayer& player = record.players[i];
    // The own entry, filled above, is known by the active user's index in its side word. Skipping
    // it keeps that index from being overwritten with the other player's side.
    if (player.sideWord == k) continue;
    player.sideWord = frontend_data::kOtherPlayerSide;
    player.userWord = GetUserRecordWordA(table, int32_t(i));
  }
}

// Answers 0 without starting anything when there is no command object, else whatever the start of
// the command answers.
int32_t SubmitSelectionRecord(const SelectionBlock* block) {
  if (HasFrontEndCommandObject() == 0) return 0;
  return StartUserRecordCommand(gFrontEndCommandObject, block);
}

int32_t SubmitSelectionEntries(const SelectionBlock* block) {
  if (HasFrontEndCommandObject() == 0) return 0;
  return StartUserEntriesCommand(gFrontEndCommandObject, block);
}

void SetModeSixFlag(GameRootPart* part, int32_t value) {
  // The value is stored as given and not reduced to 0 or 1.
  if (part != nullptr) part->words[GameRootPart::kModeSixFlag] = uint32_t(value);
}
