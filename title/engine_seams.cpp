// The engine area's seams: what the boot installs and what stays empty.
#include "engine/indexed_registry.h"
#include "engine/records/slot_records.h"
#include "engine/slots/game_data_members.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/resources/resource_pair_creator.h"
#include "screens/controller_registry_item.h"
#include "screens/records/id_record_loaders.h"
#include "screens/services/boot/record_store_setup.h"
#include "title/boot_seams.h"

namespace {

const BootSeam kEngineSeams[] = {
    // The graphics resource loader's client steps: the effect loaders'
    // frame swap and pass.
    {"SetResourceLoaderClientSteps", &EffectLoaderStepsInstalled, nullptr},
    // Installed before the pad input boot (title/boot_sequence.cpp).
    {"SetRegistryItemType", &IsRegistryItemInstalled, nullptr},
    {"gIdRecordStorePort", [] { return gIdRecordStorePort.loadPackIdRecords != nullptr; }, nullptr},
    // The rule set's resource pair is made by the renderer.
    {"gResourcePairCreator", [] { return gResourcePairCreator == &CreateResourcePairResource; }, nullptr},
    // The slot library reads the player records, the store's slot
    // assignments and the actor record table through the store's views.
    {"gSlotRecordStore", [] { return gSlotRecordStore == &kRecordStoreSlotView; }, nullptr},
};

}  // namespace

std::span<const BootSeam> EngineSeams() { return kEngineSeams; }

void InstallEngineSeams() {
  InstallEffectLoaderSteps();
  InstallRegistryItem();
  gResourcePairCreator = &CreateResourcePairResource;
  // The front end's record loader hands its pack to the record stores'
  // per-id defaults.
  gIdRecordStorePort.loadPackIdRecords = &LoadDefaultIdRecords;
  gIdRecordStorePort.resetAndLoadPackIdRecords = &ResetRecordStoreDefaults;
  gSlotRecordStore = &kRecordStoreSlotView;
}

void RemoveEngineSeams() {
  if (gSlotRecordStore == &kRecordStoreSlotView) gSlotRecordStore = nullptr;
  gIdRecordStorePort = IdRecordStorePort{};
  gResourcePairCreator = nullptr;
  SetRegistryItemType(nullptr);
  RemoveEffectLoaderSteps();
}
