/*
 * Moves an item set between three places in one block: the working copy, the stored set and two
 * saved sets. Loading copies stored to working and committing copies back; saving and restoring
 * exchange the working copy with a saved set, and restoring also writes the module's entries. The
 * stored set has one participant record that both indexes share, while each index has its own slot
 * position. The functions that take a participant index ignore a null block and any index other
 * than 0 and 1.
 */
#include "match/state/participant_state_block.h"

#include <new>

#include "match/state/game_state_singleton.h"
#include "match/state/state_item_table.h"
#include "match/state/state_module.h"

namespace {

// Participant indexes name the block's two saved sets.
bool IndexValid(int32_t i) { return i == 0 || i == 1; }

// Slot position i of the stored set: the item record at 20 + 100 i.
uint8_t* SlotPosition(ParticipantStateBlock* block, int32_t i) {
  return block->stateRecord.data() + PlayerStateRecordLayout::kDetailEntry +
         size_t(i) * ItemRecordLayout::kSize;
}

// Participant flag i of a participant record: the table flag (i = 0) and
// the first byte of its 67-byte field (i = 1).
uint8_t* ParticipantFlag(uint8_t* record, int32_t i) {
  return record + StateItemTableLayout::kFlag + size_t(i);
}

}  // namespace

ParticipantStateBlock* ConstructParticipantStateBlock(void* memory) {
  if (!memory) return nullptr;
  // Placement new: the block lives in the caller's memory, so nothing is allocated for it here.
  auto* block = new (memory) ParticipantStateBlock();
  block->mode = kParticipantSetBuilt;
  block->stateId = -1;
  block->currentIndex = -1;
  ConstructStateItemTable(block->currentParticipant.data());
  ClearStateRecord(block->currentSlot.data());
  InitPlayerStateRecord(block->stateRecord.data());
  for (StateItemTable& t : block->savedParticipants) ConstructStateItemTable(t.data());
  for (ItemRecord& r : block->savedSlots) ClearStateRecord(r.data());
  return block;
}

void ResetParticipantStateBlock(ParticipantStateBlock* block, int32_t a, int32_t b) {
  if (!block) return;
  block->stateId = -1;
  block->mode = kParticipantSetBuilt;
  block->currentIndex = -1;
  // Of the item data only the stored set is rebuilt; the working copy and the saved sets keep
  // their contents.
  ResetStateRecord21FromSelection(block->stateRecord.data(), a, b);
}

void AdoptStateRecord(ParticipantStateBlock* block, const uint8_t* source, int32_t id) {
  if (!block) return;
  block->stateId = id;
  block->mode = kParticipantSetAdopted;
  block->currentIndex = -1;
  CopyPlayerStateRecord(block->stateRecord.data(), source);
}

void RefreshStateRecordId(ParticipantStateBlock* block, int32_t id) {
  if (!block) return;
  SetParticipantRecordIds(GetStateParticipantRecord(block), id);
  // Follows the id change so that the checksum is taken from the record with its new number.
  ComputePlayerStateRecordChecksum(block->stateRecord.data(), 1);
}

void CommitParticipant(ParticipantStateBlock* block, int32_t i, const uint8_t* source) {
  if (!block || !IndexValid(i)) return;
  // The flag and the source bytes go into the working record first, so that the copy into the
  // stored set comes after both.
  uint8_t* current = block->currentParticipant.data();
  *ParticipantFlag(current, i) = 1;
  // For i = 1 the target is kField + 67, the four bytes right behind the 67-byte field; for i = 0
  // the source is ignored.
  if (i != 0 && source)
    block->currentParticipant.CopyIn(
        StateItemTableLayout::kField + StateItemTableLayout::kFieldSize * size_t(i), {source, 4});
  CopyParticipantRecord(GetStateParticipantRecord(block), current);
  RebaseSlotEntry(block->currentSlot.data(), GetItemBaseIndex(GetCurrentStateModule()));
  CopySlotRecord(SlotPosition(block, i), block->currentSlot.data());
}

void LoadParticipantFromState(ParticipantStateBlock* block, int32_t i) {
  if (!block || !IndexValid(i)) return;
  uint8_t* stored = GetStateParticipantRecord(block);
  // Preparing the stored set before the copies below lets the working copy start from the
  // initialised slot.
  if (*ParticipantFlag(stored, i) == 0) {
    *ParticipantFlag(stored, i) = 1;
    InitItemRecord(SlotPosition(block, i));
  }
  CopyParticipantRecord(block->currentParticipant.data(), stored);
  CopySlotRecord(block->currentSlot.data(), SlotPosition(block, i));
  block->currentIndex = i;
}

void SaveParticipant(ParticipantStateBlock* block, int32_t i) {
  if (!block || !IndexValid(i)) return;
  CopyParticipantRecord(block->savedParticipants[i].data(), block->currentParticipant.data());
  CopySlotRecord(block->savedSlots[i].data(), block->currentSlot.data());
}

void RestoreParticipant(ParticipantStateBlock* block, int32_t i, uint32_t flag) {
  if (!block || !IndexValid(i)) return;
  StateModule* module = GetCurrentStateModule();
  const uint8_t* saved = block->savedParticipants[i].data();
  for (int32_t k = 0; k < 10; ++k)
    ReplaceEntryItemB(module, k, ItemRecordAt(saved + StateItemTableLayout::kItems, size_t(k)), flag);
  // The block has two saved slot entries: an index past them takes slot i.
  const int32_t v = i + GetItemBaseIndex(module);
  // Base 0 and i = 1 give v = 1, a valid slot; base 10 and i = 1 give 11, so slot 1 is taken.
  ReplaceEntryItemB(module, 10, block->savedSlots[IndexValid(v) ? v : i].data(), flag);
  CopyParticipantRecord(block->currentParticipant.data(), saved);
  CopySlotRecord(block->currentSlot.data(), block->savedSlots[i].data());
}

uint8_t* GetCurrentParticipantRecord(ParticipantStateBlock* block) {
  return block ? block->currentParticipant.data() : nullptr;
}
uint8_t* GetCurrentSlotEntry(ParticipantStateBlock* block) {
  return block ? block->currentSlot.data() : nullptr;
}
uint8_t* GetPlayerStateRecord(ParticipantStateBlock* block) {
  return block ? block->stateRecord.data() : nullptr;
}
// Points into the stored set, so a write through it changes that set and does not renew its
// checksum.
uint8_t* GetStateParticipantRecord(ParticipantStateBlock* block) {
  return block ? block->stateRecord.data() + PlayerStateRecordLayout::kExpandedRecord : nullptr;
}

void RebaseSlotEntry(uint8_t*, int32_t) {}

void SetParticipantRecordIds(uint8_t* participantRecord, int32_t id) {
  // A negative id is passed by its unsigned value: -1 becomes 0xFFFFFFFF.
  SetStateItemTableNumber(participantRecord, uint32_t(id));
}
