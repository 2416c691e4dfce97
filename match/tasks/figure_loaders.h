// The two figure loaders of a figure resource entry: the plain loader (ids
// the category test rejects) and the category loader. Each starts a load
// the way its callers see it (the record forgets the id it held, and the
// loader keeps what it was asked to load) and finishes it on a later frame
// step of the figure table: the record then holds the id and is in use.
//
// The plain loader is a model build slot of kind B over a model slot of its
// own: on the table's first step after the start (the entry's release, if
// any, served), the slot is started with the loader's request, loads the
// fighter's model pack by name and builds the model from it
// (BuildModelFromPack) on its frames; once the slot is done, the record
// takes what it draws from the built model (the pack's own data, entry 0:
// the figure's node data file) and the model slot is emptied again. A pack
// that cannot be read builds nothing: the record then keeps its node
// without data (its fighter takes the fighters' figure).
//
// A finished category load (a created fighter, drawn through its parts)
// gives the record the created fighters' parts read at boot.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/slots/fighter_figure.h"
#include "match/actors/figure_resource.h"
#include "match/actors/model_build_slots.h"
#include "match/actors/model_slot.h"

// The model object of a figure's build: keeps the pack's own data until the
// load ends (the pack loader may build on the file thread).
class FigureModelData final : public ModelSlotObject {
 public:
  void TakeModelData(const uint8_t* block, uint32_t size) override;
  std::vector<uint8_t> bytes;
};

struct FigurePlainLoader {
  FigurePlainLoader();
  ~FigurePlainLoader();
  FigurePlainLoader(const FigurePlainLoader&) = delete;
  FigurePlainLoader& operator=(const FigurePlainLoader&) = delete;

  const int32_t* idPointer = nullptr;  // where the id to load lies (the requester's record)
  FigureResource* record = nullptr;    // the record it fills
  uint32_t extraA = 0;
  uint32_t extraB = 0;
  uint32_t started = 0;        // number of loads started
  uint32_t pending = 0;        // 1 from a start until the load is finished
  uint32_t buildStarted = 0;   // 1 once the build slot serves the pending load
  ModelRequestRecord request;  // what the build slot serves
  FigureModelData modelData;
  ModelSlot model;  // the build's target (its model object is modelData)
  ModelBuildSlotB slot;
};

struct FigureCategoryLoader {
  const int32_t* idPointer = nullptr;
  FigureResource* record = nullptr;
  uint32_t started = 0;
  uint32_t pending = 0;
};

// A new load for the plain loader. A build of an earlier load still running
// is cancelled where the slot allows it; the new build starts once the slot
// is free.
void StartPlainFigureLoad(FigurePlainLoader* loader, const int32_t* idPointer, FigureResource* record,
                          uint32_t extraA, uint32_t extraB);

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

// The plain loader's frame step (see above): starts the build when the slot
// is free, finishes the load when the build is done. Answers 1 when a load
// finished, 0 otherwise.
int32_t FinishFigureLoad(FigurePlainLoader* loader);

// The end of a pending category load: the record takes the created
// fighters' parts and the id the requester's record holds now and is in
// use; the loader is no longer pending. Answers 1 when a load finished, 0
// when none was pending.
inline int32_t FinishFigureLoad(FigureCategoryLoader* loader) {
  if (loader == nullptr || loader->pending == 0) return 0;
  loader->pending = 0;
  if (loader->record == nullptr || loader->idPointer == nullptr) return 0;
  const std::vector<uint8_t>& parts = FighterPartsData();
  TakeFigureParts(loader->record, parts.data(), uint32_t(parts.size()));
  loader->record->sourceId = *loader->idPointer;
  loader->record->handle = kFigureLoadedHandle;
  return 1;
}
