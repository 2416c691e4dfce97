/*
 * Creates and resumes the storage manager, keeping no pointer here, so the destroy call takes
 * none.
 */
#include "title/boot_storage.h"

#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "title/thread_params.h"

void CreateBootStorageManager() {
  // Static: built on the first call only, and the settings' data outlives this function.
  static const auto storageConfig = storage_data::MakeDefaultStorageConfig();
  if (StorageManager* storage =
          CreateStorageManager(GetThreadParams(kStorageManagerParams), storageConfig.data())) {
    storage->Resume();
  }
}

void DestroyBootStorageManager() { DestroyStorageManager(); }
