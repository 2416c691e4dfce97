#include "match/tasks/figure_loaders.h"

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "match/actors/model_pack_loader.h"
#include "render/scene/render_node_b.h"

namespace {

// The figure builds post no computer-control request: a fighter's behaviour
// is asked for when its actor is built. A slot of 2 has no request slot.
constexpr uint8_t kFigureRequestSlot = 2;

bool SlotFree(const ModelBuildSlotB& slot) {
  return slot.state == ModelBuildSlotB::kIdle || slot.state == ModelBuildSlotB::kDone;
}

// The build of the pending load: the request from the id the requester's
// record holds now, on the heap current at the start; the model slot
// emptied first.
void StartBuild(FigurePlainLoader* loader) {
  loader->request = ModelRequestRecord{};
  loader->request.id = uint32_t(*loader->idPointer);
  loader->request.requestSlot = kFigureRequestSlot;
  loader->request.heapIndex = GetThreadHeap();
  ReleaseModelSlot(&loader->model);
  loader->modelData.bytes.clear();
  // The game gives no pack with a figure load: the build loads the
  // fighter's pack by name.
  StartModelBuildSlotB(&loader->slot, &loader->request, &loader->model, nullptr, 0);
  loader->buildStarted = 1;
}

// The record takes what it draws from the built model: the figure node its
// node data file (a pack without one leaves the node as it is).
void TakeBuiltModel(FigurePlainLoader* loader) {
  FigureResource* record = loader->record;
  const std::vector<uint8_t>& node = loader->modelData.bytes;
  const ModelPackLoader* pack = loader->slot.packLoader;
  if (!node.empty() && record->figureNode != nullptr) {
    if (record->figureNode->LoadData(node.data(), uint32_t(node.size())) == 0)
      EngineLog().warn("figure {}: the model pack's own data is no node data file", *loader->idPointer);
    else if (pack != nullptr && pack->failureWord == 0)
      EngineLog().debug(LOGLINE_FIGURE_MODEL_BUILT({}, {}), *loader->idPointer, pack->fileName);
  }
  ReleaseModelSlot(&loader->model);
  loader->modelData.bytes.clear();
}

}  // namespace

void FigureModelData::TakeModelData(const uint8_t* block, uint32_t size) {
  if (block == nullptr) {
    bytes.clear();
    return;
  }
  bytes.assign(block, block + size);
}

FigurePlainLoader::FigurePlainLoader() { model.modelObject = &modelData; }

FigurePlainLoader::~FigurePlainLoader() {
  // A build still reading its pack is let go first.
  CancelModelBuildSlotB(&slot);
  ReleaseModelSlot(&model);
}

void StartPlainFigureLoad(FigurePlainLoader* loader, const int32_t* idPointer, FigureResource* record,
                          uint32_t extraA, uint32_t extraB) {
  if (loader == nullptr) return;
  loader->idPointer = idPointer;
  loader->record = record;
  loader->extraA = extraA;
  loader->extraB = extraB;
  ++loader->started;
  loader->pending = record != nullptr && idPointer != nullptr ? 1 : 0;
  loader->buildStarted = 0;
  if (!SlotFree(loader->slot)) CancelModelBuildSlotB(&loader->slot);
  if (record != nullptr) record->sourceId = -1;
}

int32_t FinishFigureLoad(FigurePlainLoader* loader) {
  if (loader == nullptr || loader->pending == 0) return 0;
  if (loader->record == nullptr || loader->idPointer == nullptr) {
    loader->pending = 0;
    return 0;
  }
  if (loader->buildStarted == 0) {
    if (SlotFree(loader->slot)) StartBuild(loader);
    return 0;
  }
  if (IsModelBuildSlotBDone(&loader->slot) == 0) return 0;
  loader->pending = 0;
  TakeBuiltModel(loader);
  loader->record->sourceId = *loader->idPointer;
  loader->record->handle = kFigureLoadedHandle;
  return 1;
}
