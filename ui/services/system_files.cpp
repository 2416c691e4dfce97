/*
 * Loads the directory index either from a prebuilt image or from the listed index files, and
 * reports completion through an atomic flag. The two locked entry points test the flag and then
 * call the matching worker, which takes no lock itself. Clearing the flag allows another load.
 */
#include "ui/services/system_files.h"

#include <mutex>

#include "engine/core/log.h"
#include "engine/files/directory_index.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_system.h"
#include "engine/files/files_data.h"
#include "render/display_timing.h"

std::atomic<uint32_t> FileListsPreloaded{0};

namespace {

// The boot loader's thread and the service start step on the game thread
// can both reach the preload: whichever comes first does the work.
std::mutex gPreloadLock;

// The list and image names both follow this test: display mode code 0 picks the plain names, any
// other code the alternative ones.
bool UseNamesB() { return gDisplayTiming.displayModeCode != 0; }

const char* ListName() {
  return UseNamesB() ? files_data::kIndexNameListNameAlt : files_data::kIndexNameListName;
}

const char* BlobName() { return UseNamesB() ? files_data::kIndexImageNameAlt : files_data::kIndexImageName; }

}  // namespace

uint32_t TryPreloadFileListsNow() {
  DirectoryIndex* service = GetDirectoryIndex();
  // A missing index or a non-zero load result answers 0 with the flag untouched, so
  // PreloadFileLists can still load from the list.
  if (service == nullptr || DirectoryIndexLoadImage(service, BlobName()) != 0) return 0;
  DirectoryIndexReadNameList(service, ListName());
  DirectoryIndexSetWriteEnd(service);
  const uint32_t groups = DirectoryIndexBuildNodes(service, files_data::kIndexFolderPrefix);
  DirectoryIndexFreeNameList(service);
  EngineLog().info("boot loader: directory index loaded, {} index files from the prebuilt image", groups);
  // Release pairs with the acquire loads: a thread that reads 1 also sees the index contents
  // written before it.
  FileListsPreloaded.store(1, std::memory_order_release);
  return 1;
}

void PreloadFileListsNow() {
  DirectoryIndex* service = GetDirectoryIndex();
  if (service != nullptr) {
    DirectoryIndexReadNameList(service, ListName());
    // Counted now because the list is freed before the log line that reports the number.
    const uint32_t listed = CountListedIndexFiles(service->nameList);
    const uint32_t loaded = DirectoryIndexLoadListed(service, files_data::kIndexFolderPrefix);
    DirectoryIndexFreeNameList(service);
    EngineLog().info("boot loader: directory index loaded, {} index files of {} listed", loaded, listed);
  }
  // Set even when there is no directory index, so later calls return at once until the flag is
  // cleared.
  FileListsPreloaded.store(1, std::memory_order_release);
}

uint32_t TryPreloadFileLists() {
  std::lock_guard<std::mutex> lock(gPreloadLock);
  // 0 also means that an earlier call has already loaded the index; DirectoryIndexReady tells that
  // apart from a failed attempt.
  if (FileListsPreloaded.load(std::memory_order_acquire) != 0) return 0;
  return TryPreloadFileListsNow();
}

void PreloadFileLists() {
  // Held for the whole load: a second thread waits here, then finds the flag set and does not load
  // again.
  std::lock_guard<std::mutex> lock(gPreloadLock);
  if (FileListsPreloaded.load(std::memory_order_acquire) != 0) return;
  PreloadFileListsNow();
}

uint32_t DirectoryIndexReady() { return FileListsPreloaded.load(std::memory_order_acquire); }

void ClearDirectoryIndexReady() { FileListsPreloaded.store(0, std::memory_order_release); }
