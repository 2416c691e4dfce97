// A saved item set (PlayerStateRecord, 1748 bytes; shorter input is padded with
// zeros) as the player-record store keeps it: its check, the item array
// built from it for every tens digit, the source item loader's road through
// the store (the defaults when the check fails), and the participant block
// adopting it and taking each participant. Each input is also run with its
// checksum made right, so the paths behind the check are reached.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/foundation/heap_new.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/state_records.h"
#include "fuzz/fuzz_record_store.h"
#include "match/state/item_record.h"
#include "match/state/participant_state_block.h"
#include "match/state/source_item_loader.h"

namespace {

constexpr int32_t kCategory = 2;

void RunRecord(const uint8_t* record) {
  CheckPlayerStateRecord(record);
  std::vector<uint8_t> array(kItemRecords11Size);
  for (uint32_t k = 0; k < 10; ++k) {
    CopyPlayerStateRecordItems(array.data(), record, k);
    for (size_t r = 0; r < kItemRecordCount; ++r) {
      const uint8_t* item = ItemRecordAt(array.data(), r);
      CountUsedItemRecords(item);
      CountItemsBelowCodeLimit(item);
      CountItemsAtCodeLimit(item);
    }
    PromoteItemVariant(array.data(), int32_t(k));
  }

  // The loader's road: the stored set of category 2, tens digit 0..9.
  std::memcpy(GetPlayerStateRecords() + size_t(kCategory) * PlayerStateRecordLayout::kSize, record,
              PlayerStateRecordLayout::kSize);
  for (uint32_t tens = 0; tens < 10; tens += 3) {
    StateSourceRecord source;
    source.sourceId = uint32_t(kCategory) * 100 + tens * 10;
    source.heapIndex = 1;
    SourceItemLoader* loader =
        ConstructSourceItemLoader(NewObjectBlock(uint32_t(sizeof(SourceItemLoader))), &source);
    if (!loader) return;
    for (int frame = 0; frame < 4 && !IsSourceItemLoaderDone(loader); ++frame) SourceItemLoaderRun(loader);
    DeleteSourceItemLoader(loader, 1);
    if (source.itemArray) HeapFree(source.itemArray, kAllocObject);
  }

  // The participant block adopting the set.
  void* memory = NewObjectBlock(uint32_t(sizeof(ParticipantStateBlock)));
  ParticipantStateBlock* block = ConstructParticipantStateBlock(memory);
  if (!block) return;
  AdoptStateRecord(block, record, 5);
  for (int32_t i = 0; i < 2; ++i) {
    LoadParticipantFromState(block, i);
    SaveParticipant(block, i);
    CommitParticipant(block, i, record);
  }
  RefreshStateRecordId(block, 7);
  CheckPlayerStateRecord(GetPlayerStateRecord(block));
  block->~ParticipantStateBlock();
  HeapFree(block, kAllocObject);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureRecordStore();
  std::vector<uint8_t> record(PlayerStateRecordLayout::kSize, 0);
  std::memcpy(record.data(), data,
              size < PlayerStateRecordLayout::kSize ? size : PlayerStateRecordLayout::kSize);
  RunRecord(record.data());
  ComputePlayerStateRecordChecksum(record.data(), 1);
  RunRecord(record.data());
  return 0;
}
