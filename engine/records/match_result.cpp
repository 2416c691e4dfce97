/*
 * Fills the result block once per match, copying six slots' data into its entries and then marking
 * how each came out. The copying must come first, because the marking steps read the assigned id
 * and side from the entries rather than from the slots. Result codes go both to the entry and to a
 * table by side: 1 for the deciding side, 2 for the others, 3 when no side decides. The block's
 * state word guards against a second recording until ResetResultBlock clears it.
 */
#include "engine/records/match_result.h"

#include <cstring>

#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "engine/records/record_store_ports.h"
#include "engine/records/records_data.h"
#include "engine/records/slot_data.h"

namespace {

using B = MatchResultBlockLayout;
using E = ResultEntryLayout;
using S = SlotDataLayout;
using R = SlotRecordLayout;
constexpr int32_t kRecordedSlots = 6;

uint8_t* Entry(uint8_t* block, int32_t k) { return block + B::kEntries + size_t(k) * E::kSize; }

// The root slot data r, or null when r names no slot of the table.
uint8_t* RootSlotOrNull(int32_t r) {
  return GetGameRoot() && r >= 0 && r < kRootSlotCount ? GetRootSlot(r)->data() : nullptr;
}

// Stores a result code in the entry and in the per-side table.
void StoreCode(uint8_t* block, uint8_t* entry, uint32_t code) {
  StoreBE32(entry + E::kResultCode, code);
  int32_t side = int32_t(LoadBE32(entry + E::kSide));
  // A side of -1, as the reset leaves it, has no place in the table, so just the entry gets the
  // code.
  if (side >= 0 && side < int32_t(B::kSideCount)) StoreBE32(block + B::kSideTable + 8 * size_t(side), code);
}

void MarkNamed(uint8_t* block, int8_t a, int8_t b) {
  for (int8_t k : {a, b}) {
    // Either number may be -1 for nobody; the range test skips it.
    if (k >= 0 && k < int8_t(B::kEntryCount)) StoreBE32(Entry(block, k) + E::kNamed, 1);
  }
}

}  // namespace

// Sides and positions go to all ones, not 0, because 0 is a real side and a real position.
void ResetResultBlock(uint8_t* block) {
  StoreBE32(block + B::kState, 0);
  StoreBE32(block + B::kModeIndex, uint32_t(records_data::kNoModeIndex));
  StoreBE32(block + B::kOutcome, 0);
  StoreBE32(block + B::kExtraSlotNumber, 0xFFFFFFFFu);
  for (int32_t k = 0; k < int32_t(B::kEntryCount); ++k) {
    uint8_t* e = Entry(block, k);
    StoreBE32(e + E::kAssignedId, records_data::kNoRecordIndex);
    StoreBE32(e + E::kSlotWord, 0);
    // The variant index keeps its value across a reset.
    StoreBE32(e + E::kSide, 0xFFFFFFFFu);
    StoreBE32(e + E::kResultCode, 0);
    StoreBE32(e + E::kSpare, 0);
    StoreBE32(e + E::kActorResult, 0);
    StoreBE32(e + E::kNamed, 0);
    StoreBE32(e + E::kPosition, 0xFFFFFFFFu);
    std::memset(e + E::kSlotValues, 0, 2 * S::kSlotValueCount);
    std::memset(e + E::kSubRecord, 0, E::kSubRecordSize);
  }
  std::memset(block + B::kSideTable, 0, 8 * B::kSideCount);
}

void MarkSides(MatchSetup* setup, int32_t side) {
  uint8_t* block = GetResultBlock(setup);
  for (int32_t k = 0; k < kRecordedSlots; ++k) {
    uint8_t* e = Entry(block, k);
    // Entries without an assigned id took no part and keep code 0.
    if (LoadBE32(e + E::kAssignedId) == records_data::kNoRecordIndex) continue;
    StoreCode(block, e, int32_t(LoadBE32(e + E::kSide)) == side ? 1 : 2);
  }
}

void MarkNoSide(MatchSetup* setup) {
  uint8_t* block = GetResultBlock(setup);
  for (int32_t k = 0; k < kRecordedSlots; ++k) {
    uint8_t* e = Entry(block, k);
    if (LoadBE32(e + E::kAssignedId) == records_data::kNoRecordIndex) continue;
    StoreCode(block, e, 3);
  }
}

void RecordMatchResult(MatchSetup* setup) {
  uint8_t* block = GetResultBlock(setup);
  // Nothing is recorded unless the set-up is in state 2 and the block has not been filled since
  // its reset.
  if (!block || setup->U32(MatchSetupLayout::kState) != 2 || LoadBE32(block + B::kState) != 0) return;
  const uint8_t* statics = GetGameStatics()->data();
  const uint8_t* match = statics + GameStaticsLayout::kMatchRecord;
  uint32_t outcome = LoadBE32(match);
  // Read as signed so that a byte of 0xFF becomes -1, the value tested for below.
  int8_t deciding = int8_t(match[8]);
  int8_t second = int8_t(match[9]);

  StoreBE32(block + B::kOutcome, outcome);
  StoreBE32(block + B::kModeIndex, setup->U32(MatchSetupLayout::kModeIndex));
  StoreBE32(block + B::kExtraSlotNumber, GetExtraSlotData(setup, 0)[S::kSlotNumber]);
  // Without the match's actor table no slot holds an actor.
  const ActorResultHook actorResult = GetActorResultHook();

  for (int32_t k = 0; k < kRecordedSlots; ++k) {
    const uint8_t* record = GetSlotRecord(setup, k);
    const uint8_t* slot = record + R::kSlotData;
    uint8_t* e = Entry(block, k);
    StoreBE32(e + E::kAssignedId, LoadBE32(record + R::kAssignedId));
    const uint8_t* root = RootSlotOrNull(ResolveRecordSlot(k));
    // Such a slot keeps its assigned id but gets no further data. After a reset its side is still
    // -1, so it can be given a code without reaching the side table.
    if (!root) continue;
    StoreBE32(e + E::kVariantIndex, TensDigit(LoadBE32(root + S::kVariantCode)));
    StoreBE32(e + E::kSlotWord, LoadBE32(slot + S::kSlotWord));
    // The double cast extends the sign: a side byte of 0xFF is stored as 0xFFFFFFFF, which reads
    // back as -1.
    StoreBE32(e + E::kSide, uint32_t(int32_t(int8_t(slot[S::kSide]))));
    StoreBE32(e + E::kPosition, slot[S::kNoPosition] == 1 ? 0xFFFFFFFFu : uint32_t(slot[S::kPosition]));
    uint8_t resultByte = 0;
    if (actorResult && actorResult(k, &resultByte)) StoreBE32(e + E::kActorResult, resultByte);
    std::memcpy(e + E::kSlotValues, root + S::kSlotValues, 2 * S::kSlotValueCount);
    // The match record holds the sub-records one after another from byte 12, in the order of the
    // recorded slots.
    std::memcpy(e + E::kSubRecord, match + 12 + size_t(k) * E::kSubRecordSize, E::kSubRecordSize);
  }

  auto sideOfRoot = [](int32_t r, int32_t& side) {
    const uint8_t* root = RootSlotOrNull(r);
    if (!root) return false;
    side = int8_t(root[S::kSide]);
    return true;
  };
  int32_t side = -1;
  // The deciding byte is read in two ways: outcomes 1 to 3 use it directly as a root slot number,
  // while 4 and 8 take it as a recorded slot and resolve it first. Other outcomes leave all result
  // codes as they were.
  switch (outcome) {
    case 1:
    case 2:
    case 3:
      // A deciding byte that names no root slot leaves the result unmarked.
      if (sideOfRoot(deciding, side)) {
        MarkSides(setup, side);
        MarkNamed(block, deciding, second);
      }
      break;
    case 4:
    case 8:
      if (deciding == -1) {
        MarkNoSide(setup);
      } else if (sideOfRoot(ResolveRecordSlot(deciding), side)) {
        MarkSides(setup, side);
        MarkNamed(block, deciding, second);
      }
      break;
    default:
      break;
  }
  // Set last, and also when no side was marked, so a later call does not record the match again.
  StoreBE32(block + B::kState, 1);
}
