#include "ui/services/system_files.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_system.h"
#include "ui/services/boot_services_data.h"

namespace {
std::atomic<uint32_t> gIndexReady{0};
}  // namespace

uint32_t PrepareSystemFiles() { return gIndexReady.load(std::memory_order_acquire); }

void SetUpSystemFiles() {
  if (gIndexReady.load(std::memory_order_acquire) != 0) return;
  // The count is what this load read into the index, not the nodes the
  // index holds (which may include groups added before it).
  const DirectoryIndexBootLoad load = DirectoryIndexLoadAtBoot(GetDirectoryIndex(), kAlternativeIndexNames);
  if (load.fromImage) {
    EngineLog().info("boot loader: directory index loaded, {} index files from the prebuilt image",
                     load.indexFiles);
  } else {
    EngineLog().info("boot loader: directory index loaded, {} index files of {} listed", load.indexFiles,
                     load.listedFiles);
  }
  gIndexReady.store(1, std::memory_order_release);
}

uint32_t DirectoryIndexReady() { return gIndexReady.load(std::memory_order_acquire); }

void ClearDirectoryIndexReady() { gIndexReady.store(0, std::memory_order_release); }
