// The two figure loaders of a figure resource entry: the plain loader (ids
// the category test rejects) and the category loader. This form starts a
// load the way its callers see it (the record forgets the id it held, and
// the loader keeps what it was asked to load); reading the figure's files
// into the record belongs to the figure loaders, which are not built yet.
#pragma once

#include <cstdint>

#include "match/actors/figure_resource.h"

struct FigurePlainLoader {
  const int32_t* idPointer = nullptr;  // where the id to load lies
  FigureResource* record = nullptr;    // the record it fills
  uint32_t extraA = 0;
  uint32_t extraB = 0;
  uint32_t started = 0;  // number of loads started
};

struct FigureCategoryLoader {
  const int32_t* idPointer = nullptr;
  FigureResource* record = nullptr;
  uint32_t started = 0;
};

inline void StartPlainFigureLoad(FigurePlainLoader* loader, const int32_t* idPointer, FigureResource* record,
                                 uint32_t extraA, uint32_t extraB) {
  if (loader == nullptr) return;
  loader->idPointer = idPointer;
  loader->record = record;
  loader->extraA = extraA;
  loader->extraB = extraB;
  ++loader->started;
  if (record != nullptr) record->sourceId = -1;
}

inline void StartCategoryFigureLoad(FigureCategoryLoader* loader, const int32_t* idPointer,
                                    FigureResource* record) {
  if (loader == nullptr) return;
  loader->idPointer = idPointer;
  loader->record = record;
  ++loader->started;
  if (record != nullptr) record->sourceId = -1;
}
