// The match data holder and the staged pack loader that fills it.
//
// The holder keeps the tables extracted from the numbered match data packs
// (pack keys 0..3 as tables of kind A, key 100 as the first table of kind
// B) and attaches them to the match's `PackedRecordTables` (the motion
// library the camera, the actors and the solvers read): keys 0..3 as block
// tables 0..3, key 100 as bare table 0. Its constructor makes that object
// and the three shared records of the match. The tables are published in
// `gPackedRecordTables` once a chain's last loader delivered and withdrawn
// when the holder is released. A loader is a resource handle
// that names one pack file, loads it in the background and, when the data
// has arrived, extracts the tables into the holder on the match data heap,
// then either starts the next loader of its chain or marks the holder done.
// File names come from match_scene_data.h: variants 0..3 of a chain started with
// the variant flag are tried (the first that exists is loaded) before the
// plain file of the number.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/resource_handle.h"
#include "match/data/packed_record_tables.h"
#include "match/fighter/keyed_tables.h"

struct PachHandle;

inline constexpr uint32_t kMatchDataTables = 4;
inline constexpr uint32_t kSharedRecordBytes = 6952;
// The part of a shared record that its construction clears.
inline constexpr uint32_t kSharedRecordClearedBytes = 272;

// One of the three shared records of the match: the match's three
// key-stream banks (motion tables of loaded banks). Its first part, which its
// construction clears, is the table of the banks; the rest is its users'.
// The first record's table is the default motion table (DefaultMotionTable)
// that a 'MoDt' task without a table of its own plays from; the second's is
// the one the 'CMOP' tracks and the channels' second default collection
// read (gKeyStreamBanks).
struct SharedRecord {
  MotionTable table;
  uint8_t bytes[kSharedRecordBytes - kSharedRecordClearedBytes];
};

// Null while absent (or when their allocation failed).
extern SharedRecord* SharedRecordA;
extern SharedRecord* SharedRecordB;
extern SharedRecord* SharedRecordC;

struct MatchDataHolder {
  uint8_t* tablesA[kMatchDataTables];  // extracted tables of pack keys 0..3
  uint8_t* tablesB[kMatchDataTables];  // the first from pack key 100; all released alike
  uint8_t* extraData;                  // a further block, released with the rest
  // The key-stream banks extracted for the shared records A, B and C (null
  // when the pack has none); the game thread attaches them to the records'
  // tables (AttachKeyStreamBanks).
  uint8_t* keyStreamBlocks[kKeyStreamBankCount];
  uint32_t keyStreamSizes[kKeyStreamBankCount];
  // 1 once the last loader of a chain delivered; written on the thread that
  // delivers files, read by the game thread.
  std::atomic<uint32_t> done;
};

// Null while absent; the actor system makes it at boot.
extern MatchDataHolder* gMatchDataHolder;

// Zeroes the holder, then makes SharedRecordA, SharedRecordB, the packed
// record tables and SharedRecordC in that order on the current heap (each
// absent when its allocation fails), each record with an empty bank table,
// and publishes the records' tables: DefaultMotionTable (A) and the three
// gKeyStreamBanks (A, B, C; an absent record's stays null). Returns the
// holder. The packed record tables are not published until a load
// completes.
MatchDataHolder* ConstructMatchDataHolder(MatchDataHolder* holder);
// The tables object the holder made (published or not); null when absent.
PackedRecordTables* HolderRecordTables();
// Withdraws the published tables, then frees every held table (detaching it:
// `SetBlockTable` with an empty view, `ClearBareTable`) and the extra block;
// `done` becomes 0.
void ReleaseItemList(MatchDataHolder* holder);
// The tear-down of the holder's shared objects: withdraws the records'
// tables (DefaultMotionTable and gKeyStreamBanks that name them), frees the
// three shared records and the loaded table set and clears their globals.
void DestroyMatchDataShared();

class StagedPackLoader final : public ResourceHandle {
 public:
  StagedPackLoader(MatchDataHolder* holder, uint32_t number, uint32_t carryA, uint32_t carryB,
                   int32_t startVariant, uint32_t variantFlag);
  ~StagedPackLoader() override;

  // The loaded file (null and 0 when it could not be read).
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  MatchDataHolder* holder;
  uint32_t number;       // the file number of this loader
  uint32_t firstNumber;  // the number the chain was started with
  int32_t variant;       // the next variant number to try
  uint32_t variantFlag;  // 1 while variant names are tried
  uint32_t carryA;       // handed unchanged along the chain
  uint32_t carryB;
};

// Constructs the loader in `memory` and starts its load: the first existing
// variant file from startVariant up to the last variant when variantFlag is
// 1 (the flag stays 1), else (or when none exists; the flag becomes 0) the
// plain file of `number`. Afterwards `variant` names the next variant to try.
StagedPackLoader* ConstructStagedPackLoader(void* memory, MatchDataHolder* holder, uint32_t number,
                                            uint32_t carryA, uint32_t carryB, int32_t startVariant,
                                            uint32_t variantFlag);
// Extracts the pack's tables into the holder on the calling thread's heap:
// keys 0..3 into `tablesA`, key 100 into `tablesB`[0], the key-stream bank
// keys into `keyStreamBlocks` (held only); each table attached to the
// holder's tables (a table shorter than its header is held, not attached). A key the pack lacks (or holds
// empty) leaves its slot as it was; a table that replaces a held one frees it first.
void ExtractMatchDataTables(MatchDataHolder* holder, const PachHandle* pack);
// The loader's data operation: extracts the tables of the pack on the match
// data heap, then starts the next loader (a loader of number 0 marks the
// holder done and publishes the tables instead). A file that could not be
// read ends a chain of
// non-zero numbers without marking the holder done. Answers 0.
uint32_t StagedPackLoaderOnLoaded(StagedPackLoader* loader, uint8_t* data, uint32_t size);
// Deleting destructor: bit 0 of flags frees the loader's block.
StagedPackLoader* DestroyStagedPackLoader(StagedPackLoader* loader, uint32_t flags);

// On the game thread, once the holder is done: each held key-stream block
// that is a bank becomes slot 0 of its shared record's table, so the
// 'MoDt' tasks (record A, the default motion table) and the 'CMOP' tracks
// (record B) play its streams. A block that is no bank attaches nothing
// (logged). ReleaseItemList takes the banks off the tables again.
void AttachKeyStreamBanks(MatchDataHolder* holder);

// The creator of loader chains: while the holder is not done, releases what
// it holds and starts a chain of number 0 with variants from 0, on the top of
// the last heap. Nothing without a holder or once it is done.
void EnsureStagedPackLoader();
