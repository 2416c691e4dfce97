// The flow area's seams: what the boot installs and what stays empty.
#include "engine/records/state_records.h"
#include "engine/records/unlock_items.h"
#include "engine/storage/storage_manager.h"
#include "flow/manager/load_repair.h"
#include "title/boot_seams.h"

namespace {

// The storage code tests a slot's saved state record with the state
// module's own check (header and checksum); a record shorter than the
// stored form is refused before it is read.
bool CheckSavedStateRecord(const uint8_t* record, uint32_t size) {
  return record != nullptr && size >= PlayerStateRecordLayout::kSize && StateRecordCheck21(record) != 0;
}

const BootSeam kFlowSeams[] = {
    {"SetStorageServices", [] { return StorageServicesInstalled(); }, nullptr},
    {"InstallTableASelectability", [] { return TableASelectabilityInstalled(); }, nullptr},
    {"SetRepairPlayerRecordHook", [] { return GetRepairPlayerRecordHook() != nullptr; },
     "the player records' slot refresh and record composition"},
};

}  // namespace

std::span<const BootSeam> FlowSeams() { return kFlowSeams; }

void InstallFlowSeams() {
  StorageServices services;
  services.stateRecordCheck = &CheckSavedStateRecord;
  SetStorageServices(services);
  InstallTableASelectability();
}

void RemoveFlowSeams() {
  RemoveTableASelectability();
  ResetStorageServices();
}
