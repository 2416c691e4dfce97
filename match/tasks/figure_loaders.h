// The two figure loaders of a figure resource entry: the plain loader (ids
// the category test rejects) and the category loader. Each starts a load
// the way its callers see it (the record forgets the id it held, and the
// loader keeps what it was asked to load) and finishes it on the
// figure table's next frame step: the record then holds the id and is in
// use. Reading a fighter's own files into the record belongs to the model
// builds, which these loaders do not drive yet: a finished category load
// (a created fighter, drawn through its parts) gives the record the created
// fighters' parts read at boot, and a finished plain load leaves the record
// as it was constructed (its fighter takes the fighters' figure).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/slots/fighter_figure.h"
#include "match/actors/figure_resource.h"

struct FigurePlainLoader {
  const int32_t* idPointer = nullptr;  // where the id to load lies (the requester's record)
  FigureResource* record = nullptr;    // the record it fills
  uint32_t extraA = 0;
  uint32_t extraB = 0;
  uint32_t started = 0;  // number of loads started
  uint32_t pending = 0;  // 1 from a start until the load is finished
};

struct FigureCategoryLoader {
  const int32_t* idPointer = nullptr;
  FigureResource* record = nullptr;
  uint32_t started = 0;
  uint32_t pending = 0;
};

inline void StartPlainFigureLoad(FigurePlainLoader* loader, const int32_t* idPointer, FigureResource* record,
                                 uint32_t extraA, uint32_t extraB) {
  if (loader == nullptr) return;
  loader->idPointer = idPointer;
  loader->record = record;
  loader->extraA = extraA;
  loader->extraB = extraB;
  ++loader->started;
  loader->pending = record != nullptr && idPointer != nullptr ? 1 : 0;
  if (record != nullptr) record->sourceId = -1;
}

inline void StartCategoryFigureLoad(FigureCategoryLoader* loader, const int32_t* idPointer,
                                    FigureResource* record) {
  if (loader == nullptr) return;
  loader->idPointer = idPointer;
  loader->record = record;
  ++loader->started;
  loader->pending = record != nullptr && idPointer != nullptr ? 1 : 0;
  if (record != nullptr) record->sourceId = -1;
}

// The record's handle once a load finished: non-zero marks it in use.
inline constexpr uint32_t kFigureLoadedHandle = 1;

// What a finished load reads into its record (see above).
inline void ReadFigureFiles(FigurePlainLoader*) {}
inline void ReadFigureFiles(FigureCategoryLoader* loader) {
  const std::vector<uint8_t>& parts = FighterPartsData();
  TakeFigureParts(loader->record, parts.data(), uint32_t(parts.size()));
}

// The end of a pending load: the record takes the id the requester's
// record holds now and is in use; the loader is no longer pending. Answers
// 1 when a load finished, 0 when none was pending.
template <typename Loader>
int32_t FinishFigureLoad(Loader* loader) {
  if (loader == nullptr || loader->pending == 0) return 0;
  loader->pending = 0;
  if (loader->record == nullptr || loader->idPointer == nullptr) return 0;
  ReadFigureFiles(loader);
  loader->record->sourceId = *loader->idPointer;
  loader->record->handle = kFigureLoadedHandle;
  return 1;
}
