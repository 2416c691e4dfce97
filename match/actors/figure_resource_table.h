// The figure resource table: the scene's twelve figure records, the two
// loaders of each entry, and the per-entry release requests that the frame
// step serves. The scene's set-up asks it to load a figure id into an entry;
// the actor builders take an actor's record at the actor's table index.
// Releasing a loaded entry sets the cue state kCueFigureReleased, a full
// release ends with kCueAllFiguresReleased, so the scene's cues follow the
// figures.
#pragma once

#include <cstdint>

#include "match/actors/figure_resource.h"

struct FigurePlainLoader;
struct FigureCategoryLoader;

inline constexpr int32_t kFigureTableEntries = 12;

// A note of the scene's slot scanners: an object and an index; {0, -1} is
// empty.
struct FigureScanNote {
  void* object = nullptr;
  int32_t index = -1;
};

struct FigureResourceTable {
  FigureResource* resources = nullptr;              // counted array of `entryCount` records
  FigurePlainLoader* plainLoaders = nullptr;        // counted array, one per entry
  FigureCategoryLoader* categoryLoaders = nullptr;  // counted array, one per entry
  uint32_t* loaderKinds = nullptr;  // per entry: 1 the plain loader serves it, 0 the category loader
  int32_t entryCount = 0;
  uint32_t releaseRequests[kFigureTableEntries] = {};  // 1: the frame step releases the entry
  FigureScanNote scanNotesA[kFigureTableEntries];
  FigureScanNote scanNotesB[kFigureTableEntries];
};

// Null while absent; the actor system makes it (sized kFigureResourceCount).
extern FigureResourceTable* gFigureResourceTable;

// The table on the current heap, sized kFigureResourceCount, in
// gFigureResourceTable (null when the allocation fails); and its teardown
// (ReleaseFigureArrays, then the block; null: only clears).
void CreateFigureResourceTable();
void DestroyFigureResourceTableSingleton();
// Every field to its initial value (no arrays, count 0, no requests, empty notes).
void InitFigureResourceTable(FigureResourceTable* table);
// Releases the arrays the table holds (ReleaseFigureArrays), then makes
// `count` constructed records, `count` plain loaders, `count` category
// loaders and `count` loader-kind words (all 1), and sets `entryCount`. An
// array that cannot be allocated stays null; the operations below then
// leave its entries alone.
void SizeFigureResourceTable(FigureResourceTable* table, int32_t count);
// Destroys the records from the last to the first (DestroyFigureResource),
// frees every array and clears the pointers and the count.
void ReleaseFigureArrays(FigureResourceTable* table);
// Loads the id at idPointer into entry `entry`: nothing when the entry
// holds loaded resources of that very id; a loaded entry holding another id
// is released first (RequestFigureRelease); then the category loader starts
// when the category test accepts the id, else the plain loader. An entry
// outside the table, or one without its record or loaders, is left alone.
void LoadFigure(FigureResourceTable* table, int32_t entry, const int32_t* idPointer, uint32_t extraA,
                uint32_t extraB);
// Asks the frame step to release a loaded entry and sets the cue state
// kCueFigureReleased (when the cue service exists).
void RequestFigureRelease(FigureResourceTable* table, int32_t entry);
// The same for every loaded entry (one cue state per entry), then the cue
// state kCueAllFiguresReleased.
void RequestAllFigureReleases(FigureResourceTable* table);
// The per-frame release step: for each entry whose request is set, clears
// the request, deletes the record's attachment and empties the record
// (ClearFigureResource). Twice in a row does nothing the second time.
void ReleaseMatchRecordAttachments(FigureResourceTable* table);
// The per-frame loader step, after the release step: the started load of
// each entry whose release is not pending is finished (the record holds
// the requested id and is in use). An entry awaiting its release keeps its
// load until the release step has emptied the record.
void StepFigureLoaders(FigureResourceTable* table);
// 1 while a load started for `entry` waits for the loader step (either
// loader); 0 otherwise, outside the table or without loaders.
int32_t IsFigureLoadPending(const FigureResourceTable* table, int32_t entry);
// The address of record `entry`; null outside the table or without records.
FigureResource* GetRecord96Entry(FigureResourceTable* table, int32_t entry);
// The record's `handle` word; 0 outside the table or without records.
uint32_t GetMatchRecordWord(FigureResourceTable* table, int32_t entry);
