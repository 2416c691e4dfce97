#include "screens/services/system_files.h"

#include <fmt/format.h>

#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/files/directory_index.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/files/files_data.h"
#include "engine/records/records_game_data.h"
#include "render/display_timing.h"

std::atomic<uint32_t> FileListsPreloaded{0};

namespace {

// The boot loader's thread and the service start step on the game thread
// can both reach the preload: whichever comes first does the work.
std::mutex gPreloadLock;

bool UseNamesB() { return gDisplayTiming.displayModeCode != 0; }

const char* ListName() {
  return UseNamesB() ? files_data::kIndexNameListNameAlt : files_data::kIndexNameListName;
}

const char* BlobName() { return UseNamesB() ? files_data::kIndexImageNameAlt : files_data::kIndexImageName; }

// An index that does not hold every index file its lists name leaves the
// game's files without a container: a disc fault, shown before anything
// waits for such a file.
void EndOnIncompleteIndex(const std::string& what) {
  EngineLog().error(LOGLINE_BOOT_LOADER "{}; the disc is damaged", what);
  ShowDamagedDiscScreen();
}

}  // namespace

uint32_t TryPreloadFileListsNow() {
  DirectoryIndex* service = GetDirectoryIndex();
  if (service == nullptr) return 0;
  if (DirectoryIndexLoadImage(service, BlobName()) != 0) {
    // A missing image is the plain road's case; one that is there but
    // refused is named, and the plain road reads the listed files instead.
    if (GameDataFilePresent(BlobName())) {
      EngineLog().warn(LOGLINE_BOOT_LOADER
                       "the prebuilt index image \"{}\" is damaged; the listed index files are read",
                       BlobName());
    }
    return 0;
  }
  DirectoryIndexReadNameList(service, ListName());
  const uint32_t listed = CountListedIndexFiles(service->nameList);
  // The file layer's wrapper: the next appended file continues the image.
  SetIndexWriteEnd();
  const uint32_t groups = DirectoryIndexBuildNodes(service, files_data::kIndexFolderPrefix);
  DirectoryIndexFreeNameList(service);
  EngineLog().info(LOGLINE_BOOT_LOADER "directory index loaded, {} index files from the prebuilt image",
                   groups);
  // Without the list the image is all there is, as it always was.
  if (listed < groups && GameDataFilePresent(ListName())) {
    EndOnIncompleteIndex(
        fmt::format("the list \"{}\" names {} index files, the prebuilt image \"{}\" holds {}", ListName(),
                    listed, BlobName(), groups));
  } else {
    // Mended: a container overwritten beside a good image was read as if
    // its bytes were the files the image places there; its own header must
    // agree with the image, or the disc is damaged.
    std::lock_guard guard(service->lock);
    for (const DirectoryNode* node = service->nodes != nullptr ? service->nodes->head : nullptr;
         node != nullptr; node = node->next) {
      if (const char* mismatch = IndexFileImageMismatch(node)) {
        EndOnIncompleteIndex(fmt::format("the index file \"{}\" {}", node->name, mismatch));
        break;
      }
    }
  }
  FileListsPreloaded.store(1, std::memory_order_release);
  return 1;
}

void PreloadFileListsNow() {
  DirectoryIndex* service = GetDirectoryIndex();
  if (service != nullptr) {
    DirectoryIndexReadNameList(service, ListName());
    const uint32_t listed = CountListedIndexFiles(service->nameList);
    const uint32_t loaded = DirectoryIndexLoadListed(service, files_data::kIndexFolderPrefix);
    const uint32_t absent = CountAbsentListedIndexFiles(service, files_data::kIndexFolderPrefix);
    DirectoryIndexFreeNameList(service);
    EngineLog().info(LOGLINE_BOOT_LOADER "directory index loaded, {} index files of {} listed", loaded,
                     listed);
    // A list or listed file that is not there leaves the index as short as
    // it always did; one that is there but names nothing or is refused is
    // damaged.
    if (GameDataFilePresent(ListName()) && (listed == 0 || loaded + absent < listed))
      EndOnIncompleteIndex(fmt::format("the list \"{}\" names {} index files and {} of them loaded",
                                       ListName(), listed, loaded));
  }
  FileListsPreloaded.store(1, std::memory_order_release);
}

uint32_t TryPreloadFileLists() {
  std::lock_guard<std::mutex> lock(gPreloadLock);
  if (FileListsPreloaded.load(std::memory_order_acquire) != 0) return 0;
  return TryPreloadFileListsNow();
}

void PreloadFileLists() {
  std::lock_guard<std::mutex> lock(gPreloadLock);
  if (FileListsPreloaded.load(std::memory_order_acquire) != 0) return;
  PreloadFileListsNow();
}

uint32_t DirectoryIndexReady() { return FileListsPreloaded.load(std::memory_order_acquire); }

void ClearDirectoryIndexReady() { FileListsPreloaded.store(0, std::memory_order_release); }
